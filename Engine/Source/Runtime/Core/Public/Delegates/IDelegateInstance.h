// Mirrors the engine's Delegates/IDelegateInstance.h: FDelegateHandle.
#pragma once

#include "HAL/Platform.h"
#include "Templates/TypeHash.h"

// Names one binding of a delegate; a default handle names none.
class FDelegateHandle
{
public:
	enum EGenerateNewHandleType
	{
		GenerateNewHandle
	};

	FDelegateHandle() = default;
	explicit FDelegateHandle(EGenerateNewHandleType);

	bool IsValid() const { return ID != 0; }
	void Reset() { ID = 0; }
	bool operator==(const FDelegateHandle& Other) const { return ID == Other.ID; }
	friend uint32 GetTypeHash(const FDelegateHandle& Handle) { return GetTypeHash(Handle.ID); }

private:
	uint64 ID = 0;
};
