#pragma once

#include "CoreMinimal.h"

// One user of the Slate application (a keyboard and mouse, or a gamepad), by index.
class FSlateUser : public TSharedFromThis<FSlateUser>
{
public:
	explicit FSlateUser(int32 InUserIndex, bool bInIsVirtual = false) : UserIndex(InUserIndex), bIsVirtual(bInIsVirtual) {}

	int32 GetUserIndex() const { return UserIndex; }
	bool IsVirtualUser() const { return bIsVirtual; }

private:
	int32 UserIndex;
	bool bIsVirtual;
};
