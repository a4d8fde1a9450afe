// The settings menu's page in its least form until the page and tab painters: the boxes of the
// layout's panel, page strip or rail, rows and prompts bar in the theme's styles, with the row
// bodies and page items recorded as pointer targets.
#include "UI/ZQMenuCore.h"

#include "Layout/Geometry.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleKey.h"

namespace
{
	constexpr float LeastRailItemHeight = 56.0f;

	int32 PaintLayoutBox(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FZQMenuRect& Rect, const FZQBoxStyle& Style)
	{
		return Rect.HasArea() ? FMath::Max(Layer, ZQPaint::DrawBox(Elements, Layer, Geometry, FVector2f(Rect.X, Rect.Y), FVector2f(Rect.W, Rect.H), Style, 1.0f)) : Layer;
	}
}

int32 FZQMenuCore::PaintPage(const FGeometry& Geometry, const FSlateRect&, FSlateWindowElementList& Elements, int32 Layer) const
{
	HitRegions.Reset();
	if (!Skin->HasTheme())
	{
		return Layer;
	}
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	int32 Next = PaintLayoutBox(Elements, Layer, Geometry, Layout.Panel, Look.GetBoxStyle(Parts.Panel));
	Next = PaintLayoutBox(Elements, Next, Geometry, Layout.Prompts, Look.GetBoxStyle(Parts.Prompts));

	// The pages: tabs share the strip, rail items stack down the rail.
	const int32 PageCount = PageList.Pages.Num();
	const FZQMenuRect& Strip = Layout.bTabs ? Layout.Tabs : Layout.Rail;
	Next = PaintLayoutBox(Elements, Next, Geometry, Strip, Look.GetBoxStyle(Layout.bTabs ? Parts.Tabs : Parts.Rail));
	int32 ItemLayer = Next;
	for (int32 Page = 0; Page < PageCount && Strip.HasArea(); ++Page)
	{
		FZQMenuRect Item = Layout.bTabs ? FZQMenuRect{Strip.X + Strip.W * Page / PageCount, Strip.Y, Strip.W / PageCount, Strip.H}
										: FZQMenuRect{Strip.X, Strip.Y + LeastRailItemHeight * Page, Strip.W, LeastRailItemHeight};
		if (Item.Bottom() > Strip.Bottom())
		{
			break;
		}
		const uint32 States = Page == CurrentPageIndex ? EZQStyleState::Selected : EZQStyleState::None;
		ItemLayer = FMath::Max(ItemLayer, PaintLayoutBox(Elements, Next, Geometry, Item, Look.GetBoxStyle(Layout.bTabs ? Parts.Tab : Parts.RailItem, States)));
		HitRegions.Add({EZQHitKind::PageItem, Item.X, Item.Y, Item.W, Item.H, -1, Page, NAME_None});
	}
	Next = ItemLayer;

	// The rows in the list's viewport, cut to it.
	const FZQMenuRect& List = Layout.List;
	int32 RowLayer = Next;
	for (int32 Index = 0; Index < Rows.Num() && List.HasArea(); ++Index)
	{
		const FZQMenuRow& Row = Rows[Index];
		const float Top = FMath::Max(List.Y, List.Y + Row.Top - Scroll.position);
		const float Bottom = FMath::Min(List.Bottom(), List.Y + Row.Top + Row.Height - Scroll.position);
		if (Bottom <= Top)
		{
			continue;
		}
		const FZQMenuRect Body{List.X, Top, List.W, Bottom - Top};
		if (Row.IsFocusable())
		{
			const uint32 States = Index == FocusedRow ? EZQStyleState::Focus : EZQStyleState::None;
			RowLayer = FMath::Max(RowLayer, PaintLayoutBox(Elements, Next, Geometry, Body, Look.GetBoxStyle(Parts.Row, States)));
		}
		HitRegions.Add({EZQHitKind::RowBody, Body.X, Body.Y, Body.W, Body.H, Index, -1, NAME_None});
	}
	return RowLayer;
}
