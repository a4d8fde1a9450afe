// Mirrors the engine's Input/HittestGrid.h: FHittestGrid, here only the user its areas answer to.
#pragma once

#include "CoreMinimal.h"

// The hit-test areas of a window's last paint. Widgets painted while a user index is set answer
// only that user's pointer; INDEX_NONE answers every user.
class FHittestGrid
{
public:
	void SetUserIndex(int32 UserIndex) { CurrentUserIndex = UserIndex; }
	int32 GetUserIndex() const { return CurrentUserIndex; }

private:
	int32 CurrentUserIndex = INDEX_NONE;
};
