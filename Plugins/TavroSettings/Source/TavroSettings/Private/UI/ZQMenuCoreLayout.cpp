// The settings menu's layout and the row operations every input path shares: one arrangement (the
// safe part of the menu as its panel, a detail column at its right and the rows beside it; rows
// only when compact or with details on demand), rows stacked at their kind's height, focusing a
// row, scrolling it into view, and the menu scale. The theme's arrangements replace the one
// arrangement with the layout work.
#include "UI/ZQMenuCore.h"

#include "UI/ZQMenuSkin.h"
#include "ZQText.h"

namespace
{
	constexpr float LeastDetailWidth = 520.0f;
	constexpr float LeastColumnGap = 40.0f;
}

void FZQMenuCore::ComputeLayout(FVector2f ViewportSize)
{
	FZQMenuLayout Next;
	Next.ViewportSize = ViewportSize;
	Next.Kind = Skin->HasTheme() ? ZQText::ToFString(Skin->GetResolvedTheme().GetLayoutKind()) : FString(TEXT("tabs"));
	Next.ValueColumnScale = Layout.ValueColumnScale;
	const float Width = ViewportSize.X;
	const float Height = ViewportSize.Y;
	if (!(Width > 1.0f) || !(Height > 1.0f) || !Skin->HasTheme())
	{
		Layout = Next;
		bDetailDirty = true;
		return;
	}

	FMargin Insets;
	if (bFullScreen && !bFixedDesign)
	{
		Insets.Left = FMath::Clamp(Screen.SafeMargin.Left, 0.0f, Width / 4.0f);
		Insets.Right = FMath::Clamp(Screen.SafeMargin.Right, 0.0f, Width / 4.0f);
		Insets.Top = FMath::Clamp(Screen.SafeMargin.Top, 0.0f, Height / 4.0f);
		Insets.Bottom = FMath::Clamp(Screen.SafeMargin.Bottom, 0.0f, Height / 4.0f);
	}
	Next.Panel = FZQMenuRect{Insets.Left, Insets.Top, FMath::Max(Width - Insets.Left - Insets.Right, 1.0f), FMath::Max(Height - Insets.Top - Insets.Bottom, 1.0f)};
	const bool bHandheld = !bFixedDesign && Screen.bAdaptive && Screen.Profile == ETavroScreenProfile::Handheld;
	Next.bCompact = Next.Panel.W < 880.0f || Next.Panel.H < 560.0f;
	Next.bDetailsOnDemand = bHandheld && (bFixedDesign || Screen.bDetailsOnDemand);
	Next.bFactsOnRows = bHandheld && Next.bDetailsOnDemand;
	Next.bHandheld = bHandheld;
	// The compact menu and details on demand leave the rows the whole panel.
	const float DetailWidth = Next.bCompact || Next.bDetailsOnDemand ? 0.0f : FMath::Min(LeastDetailWidth, 0.4f * Next.Panel.W);
	const float Gap = DetailWidth > 0.0f ? LeastColumnGap : 0.0f;
	Next.Detail = DetailWidth > 0.0f ? FZQMenuRect{Next.Panel.X + Next.Panel.W - DetailWidth, Next.Panel.Y, DetailWidth, Next.Panel.H} : FZQMenuRect();
	Next.List = FZQMenuRect{Next.Panel.X, Next.Panel.Y, FMath::Max(Next.Panel.W - DetailWidth - Gap, 0.0f), Next.Panel.H};
	if (!Next.bDetailsOnDemand)
	{
		bDetailOpen = false;
		DetailOpenT = 0.0f;
	}
	Next.ColumnX = Next.List.X;
	Next.ColumnWidth = Next.List.W;
	Next.ColumnGap = Gap;
	Next.ContentX = Next.Panel.X;
	Next.ContentY = Next.Panel.Y;
	Next.ContentWidth = Next.Panel.W;
	Next.ContentHeight = Next.Panel.H;
	Layout = Next;
	bDetailDirty = true;
}

void FZQMenuCore::MeasureRowColumns()
{
	float Top = 0.0f;
	for (int32 Index = 0; Index < Rows.Num(); ++Index)
	{
		FZQMenuRow& Row = Rows[Index];
		Row.Top = Top;
		Row.Height = Row.IsFocusable() ? Layout.RowHeight : Layout.SectionHeight;
		Row.Ordinal = Index;
		Top += Row.Height + Layout.RowGap;
	}
	ContentHeight = Rows.IsEmpty() ? 0.0f : Top - Layout.RowGap;
}

void FZQMenuCore::FocusRow(int32 RowIndex, bool bSnap, bool bSound, bool bQuiet, bool bScroll)
{
	if (!Rows.IsValidIndex(RowIndex) || !Rows[RowIndex].IsFocusable())
	{
		return;
	}
	const int32 Previous = FocusedRow;
	FocusedRow = RowIndex;
	FocusedRowId = Rows[RowIndex].Id;
	bSnapFocus = bSnapFocus || bSnap;
	if (bScroll)
	{
		ScrollToFocused(bSnap);
	}
	if (RowIndex == Previous)
	{
		return;
	}
	RefreshDetailPane(false);
	if (bSound)
	{
		Sounds.Play(TEXT("move"), bQuiet ? 0.5f : 1.0f);
	}
}

float FZQMenuCore::ScrollTargetForRow(int32 RowIndex) const
{
	const float Viewport = GetListViewportHeight();
	if (!Rows.IsValidIndex(RowIndex) || !(Viewport > 0.0f))
	{
		return Scroll.target;
	}
	if (RowIndex == FirstFocusableRow())
	{
		return 0.0f;
	}
	const float Margin = FMath::Min(1.2f * Layout.RowHeight, 0.3f * Viewport);
	// A row is shown under the headings directly above it.
	int32 TopRow = RowIndex;
	while (TopRow > 0 && !Rows[TopRow - 1].IsFocusable())
	{
		--TopRow;
	}
	const float Top = Rows[TopRow].Top;
	const float Bottom = Rows[RowIndex].Top + Rows[RowIndex].Height + Margin;
	float Target = FMath::Min(Top - Margin, Scroll.target);
	if (Bottom > Target + Viewport)
	{
		Target = Bottom - Viewport;
	}
	return FMath::Clamp(Target, 0.0f, GetMaxScroll());
}

void FZQMenuCore::ScrollToFocused(bool bSnap)
{
	if (!Rows.IsValidIndex(FocusedRow) || !(GetListViewportHeight() > 0.0f))
	{
		return;
	}
	Scroll.target = ScrollTargetForRow(FocusedRow);
	if (bSnap)
	{
		Scroll.position = Scroll.target;
		Scroll.velocity = 0.0f;
	}
}

float FZQMenuCore::GetMenuScale() const
{
	if (HeldMenuScale > 0.0f)
	{
		return HeldMenuScale;
	}
	if (!bFixedDesign && Screen.bAdaptive && Screen.MenuScale > 0.05f)
	{
		return Screen.MenuScale;
	}
	return 0.0f;
}
