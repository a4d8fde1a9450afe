// Mirrors the engine's Input/HittestGrid.h: FHittestGrid, the areas of a window's last paint that pointers hit.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Geometry.h"
#include "Layout/SlateRect.h"

class SWidget;

// The hit-test areas of a window's last paint, in painting order: each hit-testable widget's
// geometry within the culling rect it was painted under. Widgets painted while a user index is set
// answer only that user's pointer (while Slate.AllowPerUserHitTesting is on); INDEX_NONE answers
// every user. Painting records the areas (StandIn/SlateCoreStandIn.h reads and hit-tests them).
class FHittestGrid
{
public:
	void SetUserIndex(int32 UserIndex) { CurrentUserIndex = UserIndex; }
	int32 GetUserIndex() const { return CurrentUserIndex; }
	// Forgets the areas; the next paint records them again. Keeps the buffer's capacity.
	void Clear() { Areas.Reset(); }

private:
	friend class SWidget;
	friend struct FHittestGridAccess;

	struct FArea
	{
		TWeakPtr<SWidget> Widget;
		FGeometry Geometry;
		FSlateRect CullingRect;
		int32 UserIndex = INDEX_NONE;
	};

	void AddArea(const SWidget& Widget, const FGeometry& Geometry, const FSlateRect& CullingRect);

	TArray<FArea> Areas;
	int32 CurrentUserIndex = INDEX_NONE;
};
