// The tab strip's arithmetic: where each tab starts, and the scroll that keeps the current tab and
// as many whole tabs beside it as fit in view, centred.
#pragma once

#include "CoreMinimal.h"

namespace ZQTabs
{
	// Each tab's start with the gap between neighbours; the total width.
	void ComputeOffsets(TArrayView<const float> Widths, float Gap, TArray<float>& OutOffsets, float& OutTotal);
	// The scroll that shows the tab of the index with its neighbours when they fit, then centres the
	// whole tabs visible in the span; the current target clamped when the index is not valid.
	float ComputeScrollTarget(float CurrentTarget, TArrayView<const float> Widths, float Gap, int32 Index, float VisibleWidth);
	// The first and last tab lying wholly inside the span at the scroll; First > Last when none does.
	void FindVisibleRun(TArrayView<const float> Offsets, TArrayView<const float> Widths, float Scroll, float VisibleWidth, int32& OutFirst, int32& OutLast);
}
