// The widths of a row of dialog buttons in its cell, shared by the dialog widget and the menu's
// inline modal so that both lay their buttons out alike.
#pragma once

#include "CoreMinimal.h"

namespace ZQButtonRow
{
	// Stacked: every button takes the cell's width. Side by side: the measured widths, shrunk
	// together when they and their gaps do not fit. Returns the row's width.
	inline float FitWidths(TArray<float>& Widths, float CellWidth, float Gap, bool bStacked)
	{
		if (bStacked)
		{
			for (float& Width : Widths)
			{
				Width = CellWidth;
			}
			return CellWidth;
		}
		float Sum = 0.0f;
		for (const float Width : Widths)
		{
			Sum += Width;
		}
		const float Gaps = Gap * float(FMath::Max(Widths.Num() - 1, 0));
		if (CellWidth >= Sum + Gaps)
		{
			return Sum + Gaps;
		}
		const float Factor = (CellWidth - Gaps) / FMath::Max(Sum, 1.0f);
		for (float& Width : Widths)
		{
			Width *= Factor;
		}
		return CellWidth;
	}
}
