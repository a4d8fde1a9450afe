// The tab strip's offsets and its whole-tab scroll target.
#include "UI/ZQTabs.h"

namespace ZQTabs
{
	void ComputeOffsets(TArrayView<const float> Widths, float Gap, TArray<float>& OutOffsets, float& OutTotal)
	{
		OutOffsets.Reset(Widths.Num());
		float X = 0.0f;
		for (int32 Index = 0; Index < Widths.Num(); ++Index)
		{
			// Gaps go between tabs only. Widths 100, 50, 80 with a gap of 10 give offsets 0, 110,
			// 170 and a total of 250.
			X += Index > 0 ? Gap : 0.0f;
			OutOffsets.Add(X);
			X += Widths[Index];
		}
		OutTotal = X;
	}

	void FindVisibleRun(TArrayView<const float> Offsets, TArrayView<const float> Widths, float Scroll, float VisibleWidth, int32& OutFirst, int32& OutLast)
	{
		OutFirst = 0;
		// The half unit of slack keeps a tab that touches the edge from being lost to rounding.
		while (OutFirst < Offsets.Num() && Offsets[OutFirst] < Scroll - 0.5f)
		{
			++OutFirst;
		}
		OutLast = Offsets.Num() - 1;
		while (OutLast >= 0 && Offsets[OutLast] + Widths[OutLast] > Scroll + VisibleWidth + 0.5f)
		{
			--OutLast;
		}
	}

	float ComputeScrollTarget(float CurrentTarget, TArrayView<const float> Widths, float Gap, int32 Index, float VisibleWidth)
	{
		TArray<float, TInlineAllocator<32>> Offsets;
		Offsets.SetNumUninitialized(Widths.Num());
		float Total = 0.0f;
		for (int32 Tab = 0; Tab < Widths.Num(); ++Tab)
		{
			Total += Tab > 0 ? Gap : 0.0f;
			Offsets[Tab] = Total;
			Total += Widths[Tab];
		}
		const float MaxScroll = FMath::Max(Total - VisibleWidth, 0.0f);
		float Target = FMath::Clamp(CurrentTarget, 0.0f, MaxScroll);
		if (!Widths.IsValidIndex(Index))
		{
			return Target;
		}
		const float Before = Index > 0 ? Gap + Widths[Index - 1] : 0.0f;
		const float After = Index + 1 < Widths.Num() ? Gap + Widths[Index + 1] : 0.0f;
		// Both neighbours are brought in or neither is; an end tab counts its missing neighbour as
		// 0.
		const bool bNeighbours = Widths[Index] + Before + After <= VisibleWidth + 0.5f;
		const float End = Offsets[Index] + Widths[Index] + (bNeighbours ? After : 0.0f);
		if (End - Target > VisibleWidth)
		{
			Target = End - VisibleWidth;
		}
		// The left edge is settled after the right, so when the tab is wider than the view its
		// start wins.
		const float Start = Offsets[Index] - (bNeighbours ? Before : 0.0f);
		Target = FMath::Clamp(FMath::Min(Start, Target), 0.0f, MaxScroll);

		int32 First = 0;
		int32 Last = -1;
		FindVisibleRun(Offsets, Widths, Target, VisibleWidth, First, Last);
		// No tab lies wholly in view, as with one wider than the span, so there is no run to
		// centre.
		if (First > Last)
		{
			return Target;
		}
		// Grow the run by whole neighbours, left first in each round, while it fits.
		float RunWidth = Offsets[Last] + Widths[Last] - Offsets[First];
		for (bool bGrew = true; bGrew;)
		{
			bGrew = false;
			if (First > 0 && RunWidth + Gap + Widths[First - 1] <= VisibleWidth + 0.5f)
			{
				--First;
				RunWidth += Gap + Widths[First];
				bGrew = true;
			}
			if (Last + 1 < Widths.Num() && RunWidth + Gap + Widths[Last + 1] <= VisibleWidth + 0.5f)
			{
				++Last;
				RunWidth += Gap + Widths[Last];
				bGrew = true;
			}
		}
		// This is not clamped to the scroll range: the 250 wide strip above in a view of 300
		// returns -25, which leaves 25 free on each side.
		return Offsets[First] - (VisibleWidth - RunWidth) * 0.5f;
	}
}
