// The settings menu's page strip: the rail of text or icon items and the tab strip with its key
// glyphs, overflow chevrons and whole-tab scroll; the animated indicator of both; page icons.
#include "UI/ZQMenuCore.h"

#include "InputCoreTypes.h"
#include "Layout/Geometry.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQEdgeFade.h"
#include "UI/ZQFill.h"
#include "UI/ZQFontCache.h"
#include "UI/ZQGlyphs.h"
#include "UI/ZQIcons.h"
#include "UI/ZQKeyGlyph.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQPaintMarks.h"
#include "UI/ZQPaintShapes.h"
#include "UI/ZQStyleKey.h"
#include "UI/ZQTabs.h"
#include "ZQEasing.h"

// What one paint of the rail or tab strip hands its item callback.
struct FZQStripPass
{
	// Both members are references, so a pass must not outlive the paint call that supplies them;
	// PaintRail and PaintTabs build it on the stack and finish with it before returning.
	FZQStripPass(const FGeometry& InGeometry, FSlateWindowElementList& InElements) : Geometry(InGeometry), Elements(InElements) {}

	const FGeometry& Geometry;
	FSlateWindowElementList& Elements;
	// The base of a small layer stack: an indicator behind the items draws at Layer, item boxes at
	// Layer + 1, icons and labels at Layer + 4, and an indicator on top at Layer + 5.
	int32 Layer = 0;
	// The highest layer the items used.
	int32 Highest = 0;
	// The opacity of the whole strip; the item painters multiply it by the opacity of the band
	// they are called for.
	float Opacity = 1.0f;
	// The indicator drawn behind the items ("block", "pill"), on top ("bar", "underline",
	// "notch"), or not at all.
	bool bBlock = false;
	bool bPill = false;
	bool bBar = false;
	bool bNotch = false;
	// The bar's width on the rail, where it stands upright, and its height on the tab strip, where
	// it lies along the bottom edge.
	float Thickness = 0.0f;
	// Trims the tab bar at both ends. PaintRail leaves it at zero, since the rail's bar has a
	// fixed trim of its own.
	float Inset = 0.0f;
	// The indicator's rectangle.
	FZQMenuRect Indicator;
	// The rail's item height and gap and first item top; the tabs' start x, icon size and squeeze.
	float ItemHeight = 0.0f;
	float Gap = 0.0f;
	float FirstTop = 0.0f;
	float IconSize = 0.0f;
	// How much width each tab gave up to fit the span. PaintTabItems takes half of it from each
	// side's padding, so the label keeps its room.
	float Squeeze = 0.0f;
	// When set, each tab except the current one is reduced to its page icon or initial.
	bool bCompact = false;
	bool bOverflow = false;
	// SpanX and SpanW bound the room left for tabs once the key glyph zones, and on overflow the
	// chevron zones, are taken off the strip.
	float SpanX = 0.0f;
	float SpanW = 0.0f;
};

namespace
{
	// Which of a page item's labels a kept label is, so that one never stands in for another.
	constexpr float TabLabel = 1.0f;
	constexpr float RailLabel = 2.0f;
	constexpr float RailNumberLabel = 3.0f;

	// Eases a page's raw ramp value. Missing is returned as it is when the ramp array has no entry
	// for the page.
	float Weight(const TArray<float>& Ramps, int32 Index, float Missing)
	{
		return Ramps.IsValidIndex(Index) ? zq::Ease(zq::Easing::OutCubic, Ramps[Index]) : Missing;
	}

	// A page item's look between its base, hover and selected looks, blended again only when its
	// weights or the look move.
	const FZQItemLook& KeepItemLook(FZQItemLook& Kept, const FZQMenuSkin& Look, FName Part, const TArray<float>& Selection, const TArray<float>& Hover, int32 Index,
		int32 Current)
	{
		// Without a ramp the current page counts as fully selected and the others as not selected,
		// so a strip still looks right before its ramps exist.
		const float S = Weight(Selection, Index, Index == Current ? 1.0f : 0.0f);
		const float H = Weight(Hover, Index, 0.0f);
		// The floats are compared exactly on purpose of the cache: a ramp at rest eases to the
		// same value each paint and hits, while the smallest movement misses and blends again.
		if (Kept.bKept && Kept.Part == Part && Kept.Selection == S && Kept.Hover == H && Kept.LookRevision == Look.GetLookRevision())
		{
			return Kept;
		}
		// Hover is blended in first and selection over that, so selection wins. With H = 1 and S =
		// 0.5 the result is half hover look and half selected look; with S = 1 hover no longer
		// shows.
		Kept.Box = FZQBoxStyle::Lerp(FZQBoxStyle::Lerp(Look.GetBoxStyle(Part), Look.GetBoxStyle(Part, EZQStyleState::Hover), H), Look.GetBoxStyle(Part, EZQStyleState::Selected), S);
		Kept.Text = FZQTextStyle::Lerp(FZQTextStyle::Lerp(Look.GetTextStyle(Part), Look.GetTextStyle(Part, EZQStyleState::Hover), H), Look.GetTextStyle(Part, EZQStyleState::Selected), S);
		Kept.bBoxVisible = Kept.Box.IsVisible();
		Kept.Part = Part;
		Kept.Selection = S;
		Kept.Hover = H;
		Kept.LookRevision = Look.GetLookRevision();
		Kept.bKept = true;
		return Kept;
	}

	// Springs jump to their targets on a snap or before the indicator has a size.
	void SnapStrip(zq::Spring (&Springs)[3], bool& bSnap)
	{
		// Spring 1 holds the indicator's size, which is zero until the strip has been laid out
		// once. Without the jump the first paint would show the indicator growing from nothing.
		// The negated test also catches a NaN.
		if (bSnap || !(Springs[1].position > 0.0f))
		{
			for (zq::Spring& Spring : Springs)
			{
				Spring.position = Spring.target;
				Spring.velocity = 0.0f;
			}
			// The request is used up here, so the next paint animates again.
			bSnap = false;
		}
	}

	// Takes 1.2 times the text size, rounds it to a whole number and keeps it within 22 to 32. A
	// text size of 20 gives 24, 15 gives 18 and is raised to 22, and 30 gives 36 and is lowered to
	// 32.
	float DefaultIconSize(float TextSize)
	{
		return FMath::Clamp(FMath::FloorToFloat(1.2f * TextSize + 0.5f), 22.0f, 32.0f);
	}

	// Default is the kind assumed for the calling strip: "bar" for the rail and "underline" for
	// the tabs, which both set bBar. If no word matches, all four flags stay false and neither
	// strip draws an indicator.
	void ReadIndicatorKind(const FZQMenuSkin& Look, const char* Default, bool& bBlock, bool& bPill, bool& bBar, bool& bNotch)
	{
		const FName Part = FZQStyleParts::Get().TabIndicator;
		bBlock = Look.IsStyleWord(Part, "kind", "block", Default);
		bPill = Look.IsStyleWord(Part, "kind", "pill", Default);
		bBar = Look.IsStyleWord(Part, "kind", "bar", Default) || Look.IsStyleWord(Part, "kind", "underline", Default);
		bNotch = Look.IsStyleWord(Part, "kind", "notch", Default);
	}

	// Reads the style again only when the look revision moves. Nothing here measures text, so
	// unlike the rail's kept look it does not depend on the font generation. The result refers to
	// Kept itself and changes with it.
	const FZQTabStripLook& KeepTabStripLook(FZQTabStripLook& Kept, const FZQMenuSkin& Look)
	{
		if (Kept.bKept && Kept.LookRevision == Look.GetLookRevision())
		{
			return Kept;
		}
		const FZQStyleParts& Parts = FZQStyleParts::Get();
		Kept.Strip = Look.GetBoxStyle(Parts.Tabs);
		Kept.Indicator = Look.GetBoxStyle(Parts.TabIndicator);
		Kept.Gap = Kept.Strip.Gap;
		// Only the word "left" turns centring off.
		Kept.bCentred = !Look.IsStyleWord(Parts.Tabs, "align", "left", "center");
		Kept.GlyphSize = Look.GetNumber(Parts.Glyph, "size", 30.0f);
		const FZQBoxStyle& Tab = Look.GetBoxStyle(Parts.Tab);
		// The left and right padding together, not per side. PaintTabs relies on the floor of 12
		// when it works out how far a tab may be squeezed.
		Kept.SidePadding = FMath::Max(Tab.Padding.Left + Tab.Padding.Right, 12.0f);
		Kept.MinWidth = Tab.MinWidth > 0.0f ? Tab.MinWidth : 64.0f;
		Kept.IconSize = Look.GetNumber(Parts.Tab, "icon_size", 0.0f);
		Kept.SelectedSize = Look.GetTextStyle(Parts.Tab, EZQStyleState::Selected).Size;
		Kept.ChevronSize = Look.GetNumber(Parts.Choice, "chevron_size", 12.0f);
		Kept.ChevronColor = Look.GetTextStyle(Parts.Tab).Color;
		ReadIndicatorKind(Look, "underline", Kept.bBlock, Kept.bPill, Kept.bBar, Kept.bNotch);
		Kept.Thickness = Look.GetNumber(Parts.TabIndicator, "thickness", 3.0f);
		Kept.Inset = Look.GetNumber(Parts.TabIndicator, "inset", 12.0f);
		// Records whether the style gives a radius at all, because a pill without one gets fully
		// round ends in PaintTabItems.
		Kept.bIndicatorRadius = Look.HasStyleValue(Parts.TabIndicator, "radius");
		Kept.LookRevision = Look.GetLookRevision();
		Kept.bKept = true;
		return Kept;
	}

	// Returns the highest layer used and never less than Layer, so callers can fold the result
	// straight into their running maximum.
	int32 DrawRect(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FZQMenuRect& Rect, const FZQBoxStyle& Style, float Opacity)
	{
		return FMath::Max(Layer, ZQPaint::DrawBox(Elements, Layer, Geometry, FVector2f(Rect.X, Rect.Y), FVector2f(Rect.W, Rect.H), Style, Opacity));
	}

	// Takes the style by value, so the kept indicator style is left unchanged for the next paint.
	FZQBoxStyle WithoutSidePadding(FZQBoxStyle Style)
	{
		Style.Padding.Left = 0.0f;
		Style.Padding.Right = 0.0f;
		return Style;
	}
}

// Returns Layer + 1 when it draws and Layer when it draws nothing, which happens for an invalid
// page or for a page with neither a usable icon nor a label.
int32 FZQMenuCore::PaintPageIcon(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, int32 Page, FVector2f Centre, float Size,
	const FZQTextStyle& TextStyle, float Opacity) const
{
	if (!PageList.Pages.IsValidIndex(Page))
	{
		return Layer;
	}
	const FZQPageView& View = PageList.Pages[Page];
	FLinearColor Tint = TextStyle.Color;
	Tint.A *= Opacity;
	// A named icon whose brush can't be found at this size falls through to the initial below
	// instead of leaving a hole.
	if (!View.Icon.IsNone() && ZQIcons::GetIconBrush(View.Icon, Size))
	{
		ZQPaint::DrawIcon(Elements, Layer, Geometry, View.Icon, Centre - FVector2f(0.5f * Size, 0.5f * Size), Size, Tint);
		return Layer + 1;
	}
	// Without an icon the page's initial stands in, centred in a square twice the size.
	const FString& Label = View.Label.ToString();
	if (Label.IsEmpty())
	{
		return Layer;
	}
	FZQTextStyle Initial = TextStyle;
	Initial.Align = 1;
	DrawShownText(Elements, Layer, Geometry, Centre - FVector2f(Size, Size), FVector2f(2.0f * Size, 2.0f * Size), GetStyledText(FText::FromString(Label.Left(1)), Initial, 0.0f),
		Initial, FontResolver, 1.0f, Opacity);
	return Layer + 1;
}

// Goes through the kept look, which fills itself on demand, so the value is valid even before the
// strip has been painted.
float FZQMenuCore::GetTabSidePadding() const
{
	return KeepTabStripLook(PageDraws.TabStrip, *Skin).SidePadding;
}

// Writes one width per page, and a total that includes the gaps between them. Widths of 100, 80
// and 90 with a gap of 8 give 286. PaintTabs calls it first for full tabs and again in compact
// form if those are too wide.
void FZQMenuCore::MeasureTabWidths(bool bCompact, TArray<float>& OutWidths, float& OutTotal) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	const FZQTabStripLook& StripLook = KeepTabStripLook(PageDraws.TabStrip, Look);
	const float Padding = StripLook.SidePadding;
	float IconSize = StripLook.IconSize;
	// Compact tabs need an icon size even if the style sets none. PaintTabs derives Pass.IconSize
	// by the same rule, and the two must agree or icons won't match the widths reserved for them.
	if (bCompact && !(IconSize > 0.0f))
	{
		IconSize = DefaultIconSize(StripLook.SelectedSize);
	}
	const float MinWidth = StripLook.MinWidth;
	const float Gap = StripLook.Gap;
	OutWidths.Reset();
	OutTotal = 0.0f;
	// Makes one kept entry per page, which the loop below and PaintTabItems index without a check.
	PageDraws.Items.SetNum(PageList.Pages.Num(), EAllowShrinking::No);
	const FZQLabelInputs Inputs = ZQLabelDraws::MakeInputs(Look);
	for (int32 Page = 0; Page < PageList.Pages.Num(); ++Page)
	{
		const FZQPageView& View = PageList.Pages[Page];
		float Width = 0.0f;
		// Only the current tab keeps its label in compact form. The others skip the minimum width,
		// so they can be narrower than a full tab is ever allowed to be.
		if (bCompact && Page != CurrentPageIndex)
		{
			Width = IconSize + Padding;
		}
		else
		{
			FZQPageItemDraw& Item = PageDraws.Items[Page];
			// Measuring text is kept per page and repeated only when the label or the inputs it
			// was measured with change.
			if (!Item.bMeasured || !(Item.MeasuredInputs == Inputs) || !ZQLabelDraws::IsSameText(Item.MeasuredLabel, View.Label))
			{
				// Measured as selected, so that a tab keeps its width when it is chosen.
				const FZQTextStyle& Selected = Look.GetTextStyle(Parts.Tab, EZQStyleState::Selected);
				Item.MeasuredWidth = MeasureLabelWidth(GetStyledText(View.Label, Selected, 0.0f), Selected);
				Item.MeasuredLabel = View.Label;
				Item.MeasuredInputs = Inputs;
				Item.bMeasured = true;
			}
			Width = Padding + Item.MeasuredWidth;
			// The 10 is the space between icon and label that PaintTabItems also uses. Padding of
			// 32, a label of 70 and an icon of 24 give 32 + 70 + 24 + 10 = 136.
			Width += IconSize > 0.0f && !View.Icon.IsNone() ? IconSize + 10.0f : 0.0f;
			Width = FMath::Max(Width, MinWidth);
		}
		OutWidths.Add(Width);
		OutTotal += Width + (Page > 0 ? Gap : 0.0f);
	}
}

// Sets the spring targets for the current page, then draws from the spring positions, so indicator
// and scroll trail behind a page change. Returns the first free layer above the rail, or Layer
// itself when there is no rail or no page.
int32 FZQMenuCore::PaintRail(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, float Opacity)
{
	const FZQMenuRect& Rail = Layout.Rail;
	const int32 Count = PageList.Pages.Num();
	if (!Rail.HasArea() || Count == 0)
	{
		return Layer;
	}
	const FZQMenuSkin& Look = *Skin;
	FZQRailLook& RailLook = PageDraws.Rail;
	// The font generation is part of the key because the item height below is measured from the
	// text.
	if (!RailLook.bKept || RailLook.LookRevision != Look.GetLookRevision() || RailLook.FontGeneration != FZQFontCache::Get().Generation)
	{
		const FZQStyleParts& Parts = FZQStyleParts::Get();
		RailLook.Rail = Look.GetBoxStyle(Parts.Rail);
		RailLook.Indicator = Look.GetBoxStyle(Parts.TabIndicator);
		RailLook.Text = Look.GetTextStyle(Parts.RailItem);
		const float BoxHeight = Look.GetBoxStyle(Parts.RailItem).Height;
		// An item is 1.8 times the text height, but at least the style's height or, without one,
		// 56. A text height of 25 gives 45 and so 56; a text height of 40 gives 72.
		RailLook.ItemHeight = FMath::Max(1.8f * MeasureStyleTextHeight(RailLook.Text), BoxHeight > 0.0f ? BoxHeight : 56.0f);
		RailLook.IconSize = Look.GetNumber(Parts.RailItem, "icon_size", 0.0f);
		RailLook.bIndex = Look.GetStyleBool(Parts.RailItem, "index", false);
		ReadIndicatorKind(Look, "bar", RailLook.bBlock, RailLook.bPill, RailLook.bBar, RailLook.bNotch);
		RailLook.Thickness = Look.GetNumber(Parts.TabIndicator, "thickness", 4.0f);
		RailLook.LookRevision = Look.GetLookRevision();
		RailLook.FontGeneration = FZQFontCache::Get().Generation;
		RailLook.bKept = true;
	}
	const FZQBoxStyle& RailBox = RailLook.Rail;
	const int32 Next = DrawRect(Elements, Layer, Geometry, Rail, RailBox, Opacity);
	// PaintRailItems indexes Items by page without a check, so it needs an entry for each page
	// before it runs.
	PageDraws.Items.SetNum(Count, EAllowShrinking::No);

	const float ItemHeight = RailLook.ItemHeight;
	const float Gap = RailBox.Gap;
	// There is one gap fewer than there are items: five items of 56 with a gap of 8 make 280 + 32
	// = 312.
	const float Content = float(Count) * ItemHeight + float(Count - 1) * Gap;
	const float Visible = FMath::Max(Rail.H - RailBox.Padding.Top - RailBox.Padding.Bottom, 0.0f);
	const float Overflow = Content - Visible;
	// The half unit of slack keeps rounding from turning on scrolling for a list that just fits.
	const bool bScrolls = Content > Visible + 0.5f;
	// The distance the current item is kept from either edge while scrolling, so that part of its
	// neighbour shows. With items of 56 and 250 visible it is the smaller of 42 and 50.
	const float Margin = FMath::Min(0.75f * ItemHeight, 0.2f * Visible);
	const float ItemTop = (ItemHeight + Gap) * float(CurrentPageIndex);
	float Target = 0.0f;
	if (bScrolls)
	{
		const float MaxScroll = FMath::Max(Overflow, 0.0f);
		// Starts from the last target and not from the moving position, so the rail scrolls only
		// when the current item would enter a margin. With 312 of content, 250 visible and a
		// margin of 42, item 3 spans 192 to 248 and moves the target from 0 to 248 - 208 = 40.
		Target = FMath::Clamp(TabSprings[2].target, 0.0f, MaxScroll);
		if (ItemTop + ItemHeight - Target > Visible - Margin)
		{
			Target = ItemTop + ItemHeight - (Visible - Margin);
		}
		// Tested against the target just changed, so when the visible height can't satisfy both
		// margins the one at the top wins.
		if (ItemTop - Target < Margin)
		{
			Target = ItemTop - Margin;
		}
		// The margins can push the target past either end: the first item asks for minus Margin
		// and gets 0, the last is held at MaxScroll.
		Target = FMath::Clamp(Target, 0.0f, MaxScroll);
	}
	// The offset is measured from the top of the content without the scroll, which FirstTop adds
	// for items and indicator alike. The tab strip uses the same three springs, for offset, size
	// and scroll, along its own axis.
	TabSprings[0].target = ItemTop;
	TabSprings[1].target = ItemHeight;
	TabSprings[2].target = Target;
	// Must follow all three targets and come before the first read of a position, or a snap would
	// show old values for one paint.
	SnapStrip(TabSprings, bSnapTabs);

	FZQStripPass Pass(Geometry, Elements);
	Pass.Layer = Next;
	Pass.Highest = Next;
	Pass.Opacity = Opacity;
	Pass.bBlock = RailLook.bBlock;
	Pass.bPill = RailLook.bPill;
	Pass.bBar = RailLook.bBar;
	Pass.bNotch = RailLook.bNotch;
	Pass.Thickness = RailLook.Thickness;
	Pass.ItemHeight = ItemHeight;
	Pass.Gap = Gap;
	const float ContentTop = Rail.Y + RailBox.Padding.Top;
	Pass.FirstTop = ContentTop - TabSprings[2].position;
	Pass.Indicator = FZQMenuRect{Rail.X, Pass.FirstTop + TabSprings[0].position, Rail.W, TabSprings[1].position};

	const float Scrolled = TabSprings[2].position;
	// Each fade is as deep as the content hidden beyond that edge, up to Margin: 10 scrolled gives
	// a fade of 10, and none at the very top. The lower bound of zero covers a spring that swings
	// past its end.
	const float StartFade = bScrolls ? FMath::Min(FMath::Max(Scrolled, 0.0f), Margin) : 0.0f;
	const float EndFade = bScrolls ? FMath::Min(FMath::Max(Overflow - Scrolled, 0.0f), Margin) : 0.0f;
	// The callback raises Pass.Highest as it draws, so the value returned below is only right once
	// this call is done.
	ZQPaint::PaintWithEdgeFade(Elements, Geometry, FZQMenuRect{Rail.X - 12.0f, ContentTop, Rail.W + 24.0f, Visible}, true, StartFade, EndFade,
		[this, &Pass](const FZQMenuRect& Clip, float BandOpacity) { PaintRailItems(Pass, Clip, BandOpacity); });

	for (int32 Page = 0; Page < Count; ++Page)
	{
		// The same formula places the items in PaintRailItems; change both together, or clicks
		// will miss what is drawn.
		const float Top = Pass.FirstTop + float(Page) * (ItemHeight + Gap);
		const float VisibleTop = FMath::Max(Top, ContentTop);
		const float VisibleBottom = FMath::Min(Top + ItemHeight, ContentTop + Visible);
		// Only the visible part of an item can be hit, and a sliver under 12 high can't be hit at
		// all. Items wholly out of view give a negative height and drop out here too.
		if (VisibleBottom - VisibleTop >= 12.0f)
		{
			HitRegions.Add({EZQHitKind::PageItem, Rail.X, VisibleTop, Rail.W, VisibleBottom - VisibleTop, -1, Page, NAME_None});
		}
	}
	return Pass.Highest + 1;
}

// Draws the items that touch Clip and may be called for a band at partial opacity. It is const,
// yet it refreshes the kept looks and labels in PageDraws.
void FZQMenuCore::PaintRailItems(FZQStripPass& Pass, const FZQMenuRect& Clip, float BandOpacity) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	const FZQMenuRect& Rail = Layout.Rail;
	const float Opacity = Pass.Opacity * BandOpacity;
	// Accepts items up to 8 outside the clip, so that drawing which reaches a little past an
	// item's rectangle is not lost at the edge of a band.
	const auto Overlaps = [&Clip](float Top, float Height) { return Top < Clip.Bottom() + 8.0f && Top + Height > Clip.Y - 8.0f; };
	const FZQMenuRect& Indicator = Pass.Indicator;
	const bool bIndicatorShown = Overlaps(Indicator.Y, Indicator.H);
	const FZQRailLook& RailLook = PageDraws.Rail;
	const FZQBoxStyle& IndicatorBox = RailLook.Indicator;
	const bool bBehind = Pass.bBlock || Pass.bPill;
	const bool bOnTop = Pass.bBar || Pass.bNotch;
	const int32 Layer = Pass.Layer;
	if (bBehind && bIndicatorShown)
	{
		Pass.Highest = FMath::Max(Pass.Highest, DrawRect(Pass.Elements, Layer, Pass.Geometry, Indicator, IndicatorBox, Opacity));
	}

	const FZQLabelInputs FrameInputs = ZQLabelDraws::MakeInputs(Look);
	const FZQTextStyle& BaseText = RailLook.Text;
	const float IconSetting = RailLook.IconSize;
	const bool bIndex = RailLook.bIndex;
	for (int32 Page = 0; Page < PageList.Pages.Num(); ++Page)
	{
		const float Top = Pass.FirstTop + float(Page) * (Pass.ItemHeight + Pass.Gap);
		if (!Overlaps(Top, Pass.ItemHeight))
		{
			continue;
		}
		FZQPageItemDraw& Draw = PageDraws.Items[Page];
		// Done after the overlap test, so items out of view are not blended. Their kept look may
		// be out of date, but its key is checked again when they return.
		const FZQItemLook& Item = KeepItemLook(Draw.Look, Look, Parts.RailItem, TabRamps, TabHoverRamps, Page, CurrentPageIndex);
		const FZQMenuRect ItemRect{Rail.X, Top, Rail.W, Pass.ItemHeight};
		if (Item.bBoxVisible)
		{
			Pass.Highest = FMath::Max(Pass.Highest, DrawRect(Pass.Elements, Layer + 1, Pass.Geometry, ItemRect, Item.Box, Opacity));
		}
		const int32 ContentLayer = Layer + 4;
		// The style's sideways shift of an item counts as motion and is dropped when motion is
		// reduced.
		const float OffsetX = bReduceMotion ? 0.0f : Item.Box.Offset.X;
		const float CentreY = Top + 0.5f * Pass.ItemHeight;
		FZQTextStyle Text = Item.Text;
		Text.Align = 0;
		if (Layout.bIconRail)
		{
			// Leaves at least 6 above and below the icon within the item.
			const float Size = FMath::Min(IconSetting > 0.0f ? IconSetting : DefaultIconSize(Text.Size), Pass.ItemHeight - 12.0f);
			Pass.Highest = FMath::Max(Pass.Highest, PaintPageIcon(Pass.Geometry, Pass.Elements, ContentLayer, Page, FVector2f(Rail.X + 0.5f * Rail.W + OffsetX, CentreY), Size, Text, Opacity));
			continue;
		}
		float X = Rail.X + FMath::Max(Item.Box.Padding.Left, 16.0f) + OffsetX;
		if (bIndex)
		{
			// The text depends only on the page's position, which is also the index of its entry,
			// so it is made once: page 0 reads "01".
			if (Draw.Number.IsEmpty())
			{
				Draw.Number = FText::FromString(FString::Printf(TEXT("%02d"), Page + 1));
			}
			// Both weights are in the key because the number's colour follows them, and
			// RailNumberLabel keeps it apart from the page label.
			const FZQLabelInputs NumberInputs = FrameInputs.For(0.0f, FVector4f(Item.Selection, Item.Hover, 0.0f, RailNumberLabel));
			ZQLabelDraws::DrawLabel(Draw.NumberLabel, Pass.Elements, ContentLayer, Pass.Geometry, FVector2f(X, Top), FVector2f(44.0f, Pass.ItemHeight), Draw.Number, NumberInputs,
				Opacity, [&](FZQPreparedText& Out) {
					static const FName Mono(TEXT("mono"));
					FZQTextStyle Number = BaseText;
					Number.Font = Mono;
					Number.Size = FMath::Max(0.75f * BaseText.Size, 18.0f);
					// Moves from the base colour to the item's blended colour by selection alone,
					// so hovering an unselected item leaves its number unchanged.
					Number.Color = FMath::Lerp(BaseText.Color, Text.Color, Item.Selection);
					Number.Align = 0;
					ZQLabelDraws::PrepareShown(Out, Pass.Geometry, GetStyledText(Draw.Number, Number, 0.0f), Number, FontResolver);
				});
			// The number's box of 44 plus a space of 4. It is a fixed step, so labels line up
			// whatever the digits.
			X += 48.0f;
		}
		const FZQPageView& View = PageList.Pages[Page];
		// A text rail shows icons only if the style sets a size; the default size serves just the
		// icon rail above.
		if (IconSetting > 0.0f && !View.Icon.IsNone())
		{
			FLinearColor Tint = Text.Color;
			Tint.A *= Opacity;
			ZQPaint::DrawIcon(Pass.Elements, ContentLayer, Pass.Geometry, View.Icon, FVector2f(X, CentreY - 0.5f * IconSetting), IconSetting, Tint);
			X += IconSetting + 12.0f;
		}
		// The label gets what remains up to the right padding, which is at least 12. In a rail 280
		// wide at x 0 with the label starting at 64, that is 280 - 12 - 64 = 204.
		const float Width = FMath::Max(Rail.X + Rail.W - FMath::Max(Item.Box.Padding.Right, 12.0f) - X, 0.0f);
		const FZQLabelInputs Inputs = FrameInputs.For(Width, FVector4f(Item.Selection, Item.Hover, float(Text.Align), RailLabel));
		ZQLabelDraws::DrawLabel(Draw.Label, Pass.Elements, ContentLayer, Pass.Geometry, FVector2f(X, Top), FVector2f(Width, Pass.ItemHeight), View.Label, Inputs, Opacity,
			[&](FZQPreparedText& Out) { ZQLabelDraws::PrepareShown(Out, Pass.Geometry, GetStyledText(View.Label, Text, Width), Text, FontResolver); });
		Pass.Highest = FMath::Max(Pass.Highest, ContentLayer);
	}

	if (bOnTop && bIndicatorShown)
	{
		// An upright bar on the rail's left edge, 6 short of the item at both ends and at least 4
		// high; an item of 56 gives 44. On the rail "notch" draws this same bar.
		const FZQMenuRect Bar{Rail.X, Indicator.Y + 6.0f, Pass.Thickness, FMath::Max(Indicator.H - 12.0f, 4.0f)};
		Pass.Highest = FMath::Max(Pass.Highest, DrawRect(Pass.Elements, Layer + 5, Pass.Geometry, Bar, WithoutSidePadding(IndicatorBox), Opacity));
	}
}

// Fits the tabs in steps, each used only if the one before was not enough: full width, squeezed
// padding, compact tabs, then scrolling between chevrons. Rectangles are appended to TabRects and
// read back by tab index, so it must be empty on entry.
int32 FZQMenuCore::PaintTabs(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, float Opacity)
{
	const FZQMenuRect& Strip = Layout.Tabs;
	const int32 Count = PageList.Pages.Num();
	if (!Strip.HasArea() || Count == 0)
	{
		return Layer;
	}
	const FZQTabStripLook& StripLook = KeepTabStripLook(PageDraws.TabStrip, *Skin);
	int32 Next = DrawRect(Elements, Layer, Geometry, Strip, StripLook.Strip, Opacity);

	MeasureTabWidths(false, TabWidths, TabTotal);
	const float Gap = StripLook.Gap;
	const bool bCentred = StripLook.bCentred;

	// The previous and next page keys keep a zone at each end.
	const bool bGamepad = DeviceTracker.Method == 2;
	const FKey PreviousKey = bGamepad ? EKeys::Gamepad_LeftShoulder : EKeys::Q;
	const FKey NextKey = bGamepad ? EKeys::Gamepad_RightShoulder : EKeys::E;
	FZQGlyphStyle GlyphStyle = MakeGlyphStyle(StripLook.GlyphSize);
	// Keeps the key glyph at least 8 clear of the strip's top and bottom.
	GlyphStyle.Size = FMath::Min(GlyphStyle.Size, Strip.H - 16.0f);
	const uint8 Family = GetPromptGlyphFamily();
	// A single page has nothing to step to, so no room is held for the keys.
	const float GlyphZone = Count >= 2 ? MeasureTabGlyphZone(PreviousKey, NextKey, Family, GlyphStyle) : 0.0f;

	float SpanX = Strip.X + GlyphZone;
	float SpanW = FMath::Max(Strip.W - 2.0f * GlyphZone, 0.0f);
	const float Padding = StripLook.SidePadding;
	float Squeeze = 0.0f;
	if (Count > 1 && TabTotal > SpanW + 0.5f)
	{
		const float Shrink = (TabTotal - SpanW) / float(Count);
		// Tabs may be squeezed only while their padding keeps half its size and at least 12. With
		// padding of 32, five tabs totalling 640 in a span of 600 need 8 each, within the limit of
		// 16, and then fit exactly. Beyond the limit no tab is changed.
		if (Shrink <= Padding - FMath::Max(0.5f * Padding, 12.0f) + 0.01f)
		{
			Squeeze = Shrink;
			for (float& Width : TabWidths)
			{
				Width -= Shrink;
			}
			TabTotal -= Shrink * float(Count);
		}
	}
	const float ChevronSize = StripLook.ChevronSize;
	// Room for a chevron 0.7 times its size wide, with 6 on the outer side and 12 towards the
	// tabs; a size of 12 gives 26.4.
	const float ChevronZone = 0.7f * ChevronSize + 18.0f;
	bool bCompact = false;
	if (Count > 2 && TabTotal > SpanW + 0.5f)
	{
		for (int32 Tab = 0; Tab < Count && !bCompact; ++Tab)
		{
			const float Before = Tab > 0 ? TabWidths[Tab - 1] + Gap : 0.0f;
			const float After = Tab + 1 < Count ? TabWidths[Tab + 1] + Gap : 0.0f;
			// Scrolling with full labels is acceptable only if any tab fits between the chevrons
			// together with both neighbours. With a span of 400, chevron zones of 26.4 and a gap
			// of 8, three tabs of 120 need 376 but have 347.2, so the strip turns compact.
			bCompact = TabWidths[Tab] + Before + After > SpanW - 2.0f * ChevronZone + 0.5f;
		}
		if (bCompact)
		{
			MeasureTabWidths(true, TabWidths, TabTotal);
			Squeeze = 0.0f;
		}
	}
	// Tested after the compact widths are in, since these may fit without scrolling.
	const bool bOverflow = TabTotal > SpanW + 0.5f;
	if (bOverflow)
	{
		SpanX += ChevronZone;
		SpanW = FMath::Max(SpanW - 2.0f * ChevronZone, 0.0f);
	}

	float Total = 0.0f;
	ZQTabs::ComputeOffsets(TabWidths, Gap, TabOffsets, Total);
	const bool bValid = TabWidths.IsValidIndex(CurrentPageIndex);
	// Offsets count from the first tab, so the indicator stays on its tab while the strip scrolls.
	// An invalid page gives a width of zero, and PaintTabItems then draws no indicator.
	TabSprings[0].target = bValid ? TabOffsets[CurrentPageIndex] : 0.0f;
	TabSprings[1].target = bValid ? TabWidths[CurrentPageIndex] : 0.0f;
	// The previous target is handed in as the starting point, and it returns to zero once
	// everything fits.
	TabSprings[2].target = bOverflow ? ZQTabs::ComputeScrollTarget(TabSprings[2].target, TabWidths, Gap, CurrentPageIndex, SpanW) : 0.0f;
	SnapStrip(TabSprings, bSnapTabs);

	const float Scrolled = TabSprings[2].position;
	// An overflowing strip follows the scroll and ignores the alignment. A centred one splits the
	// spare room: 400 of tabs in a span of 600 start 100 in.
	const float StartX = bOverflow ? SpanX - Scrolled : (bCentred ? SpanX + 0.5f * (SpanW - Total) : SpanX);
	for (int32 Tab = 0; Tab < Count; ++Tab)
	{
		TabRects.Add(FZQMenuRect{StartX + TabOffsets[Tab], Strip.Y, TabWidths[Tab], Strip.H});
	}

	// Tabs fade out of and into the span as the scroll moves between targets.
	float StartChevron = 0.0f;
	float EndChevron = 0.0f;
	TabOpacity.Reset(Count);
	for (int32 Tab = 0; Tab < Count; ++Tab)
	{
		TabOpacity.Add(1.0f);
	}
	if (bOverflow)
	{
		int32 TargetFirst = 0;
		int32 TargetLast = -1;
		int32 NowFirst = 0;
		int32 NowLast = -1;
		ZQTabs::FindVisibleRun(TabOffsets, TabWidths, TabSprings[2].target, SpanW, TargetFirst, TargetLast);
		ZQTabs::FindVisibleRun(TabOffsets, TabWidths, Scrolled, SpanW, NowFirst, NowLast);
		// Now is 1 while the scroll is 32 or more from its target and falls to 0 on arrival. At a
		// distance of 8 it is 0.25, so a tab only in the present run shows at 0.25, one only in
		// the target run at 0.75, and one in both at full opacity.
		const float Now = FMath::Clamp(FMath::Abs(Scrolled - TabSprings[2].target) / 32.0f, 0.0f, 1.0f);
		const float AtTarget = 1.0f - Now;
		const auto Blend = [Now, AtTarget](bool bTarget, bool bNow) { return bTarget && bNow ? 1.0f : (bTarget ? AtTarget : (bNow ? Now : 0.0f)); };
		for (int32 Tab = 0; Tab < Count; ++Tab)
		{
			// The current tab is left at full opacity throughout the scroll.
			if (Tab != CurrentPageIndex)
			{
				TabOpacity[Tab] = Blend(Tab >= TargetFirst && Tab <= TargetLast, Tab >= NowFirst && Tab <= NowLast);
			}
		}
		// A chevron shows while tabs lie beyond its end, and fades by the same rule as the tabs.
		StartChevron = Blend(TargetFirst >= 1, NowFirst >= 1);
		EndChevron = Blend(TargetLast < Count - 1, NowLast < Count - 1);
	}

	int32 Highest = Next;
	if (Count >= 2)
	{
		const float CentreY = Strip.Y + 0.5f * Strip.H;
		// When left-aligned tabs fit, the next key follows directly after the last tab; otherwise
		// it sits at the strip's end.
		const float EndZoneX = bOverflow || bCentred ? Strip.Right() - GlyphZone : FMath::Min(Strip.Right() - GlyphZone, StartX + Total);
		const auto Hovered = [this](uint8 Kind) { return bHoverValid && HoverTargetKind == Kind; };
		const uint32 LookRevision = Skin->GetLookRevision();
		ZQGlyphs::DrawKeptKeyGlyph(PageDraws.PreviousKey, LookRevision, Elements, Next, Geometry, PreviousKey, Family, FVector2f(Strip.X + 0.5f * GlyphZone, CentreY),
			GlyphStyle, FontResolver, Opacity * (Hovered(EZQHitKind::PreviousPage) ? 1.0f : 0.85f));
		ZQGlyphs::DrawKeptKeyGlyph(PageDraws.NextKey, LookRevision, Elements, Next, Geometry, NextKey, Family, FVector2f(EndZoneX + 0.5f * GlyphZone, CentreY), GlyphStyle,
			FontResolver, Opacity * (Hovered(EZQHitKind::NextPage) ? 1.0f : 0.85f));
		// Sets aside layers up to Next + 4 for the key glyphs, so that the items start above them.
		Highest = FMath::Max(Highest, Next + 4);

		const FLinearColor ChevronColor = StripLook.ChevronColor;
		const float Inside = 0.35f * ChevronSize + 6.0f;
		const struct
		{
			float Opacity;
			float CentreX;
			float Direction;
			const TCHAR* Name;
		} Chevrons[2] = {
			{StartChevron, Strip.X + GlyphZone + Inside, -1.0f, TEXT("tabs|start")},
			{EndChevron, Strip.Right() - GlyphZone - Inside, 1.0f, TEXT("tabs|end")},
		};
		for (const auto& Chevron : Chevrons)
		{
			if (!(Chevron.Opacity > 0.001f))
			{
				continue;
			}
			FLinearColor Color = ChevronColor;
			Color.A *= Chevron.Opacity * Opacity;
			ZQPaint::DrawChevron(Elements, Next, Geometry, FVector2f(Chevron.CentreX, CentreY), 1.4f * ChevronSize, Chevron.Direction, FMath::Max(0.2f * ChevronSize, 2.0f), Color);
			// A chevron less than half visible gets no named region, the same threshold as for
			// tabs below.
			if (Chevron.Opacity >= 0.5f)
			{
				AddNamedRegion(Chevron.Name, FZQMenuRect{Chevron.CentreX - 0.35f * ChevronSize, CentreY - 0.7f * ChevronSize, 0.7f * ChevronSize, 1.4f * ChevronSize});
			}
		}
		// On overflow the page key's region takes in the chevron beside it, so pressing either
		// steps the page.
		const float ZoneWidth = GlyphZone + (bOverflow ? ChevronZone : 0.0f);
		HitRegions.Add({EZQHitKind::PreviousPage, Strip.X, Strip.Y, ZoneWidth, Strip.H, -1, -1, NAME_None});
		HitRegions.Add({EZQHitKind::NextPage, EndZoneX - (bOverflow ? ChevronZone : 0.0f), Strip.Y, ZoneWidth, Strip.H, -1, -1, NAME_None});
	}

	FZQStripPass Pass(Geometry, Elements);
	Pass.Layer = Highest + 1;
	Pass.Highest = Pass.Layer;
	Pass.Opacity = Opacity;
	Pass.bBlock = StripLook.bBlock;
	Pass.bPill = StripLook.bPill;
	Pass.bBar = StripLook.bBar;
	Pass.bNotch = StripLook.bNotch;
	Pass.Thickness = StripLook.Thickness;
	Pass.Inset = StripLook.Inset;
	Pass.Indicator = FZQMenuRect{StartX + TabSprings[0].position, Strip.Y, TabSprings[1].position, Strip.H};
	const float IconSetting = StripLook.IconSize;
	Pass.IconSize = bCompact && !(IconSetting > 0.0f) ? DefaultIconSize(StripLook.SelectedSize) : IconSetting;
	Pass.Squeeze = Squeeze;
	Pass.bCompact = bCompact;
	Pass.bOverflow = bOverflow;
	Pass.SpanX = SpanX;
	Pass.SpanW = SpanW;
	// On overflow the clip ends exactly at the span, which keeps scrolled tabs out of the chevron
	// zones. Otherwise it leaves 4 at the sides, and in both cases 12 above and below.
	const FZQMenuRect ItemClip = bOverflow ? FZQMenuRect{SpanX, Strip.Y - 12.0f, SpanW, Strip.H + 24.0f} : FZQMenuRect{SpanX - 4.0f, Strip.Y - 12.0f, SpanW + 8.0f, Strip.H + 24.0f};
	ZQPaint::PaintClippedBand(Elements, Geometry, ItemClip, 1.0f, [this, &Pass](const FZQMenuRect& Clip, float BandOpacity) { PaintTabItems(Pass, Clip, BandOpacity); });

	for (int32 Tab = 0; Tab < Count; ++Tab)
	{
		const FZQMenuRect& Rect = TabRects[Tab];
		const float Left = FMath::Max(Rect.X, SpanX);
		const float Right = FMath::Min(Rect.Right(), SpanX + SpanW);
		// Regions are cut to the span, and a tab that is under 12 wide there or more than half
		// faded can't be hit.
		if (Right - Left >= 12.0f && TabOpacity[Tab] >= 0.5f)
		{
			HitRegions.Add({EZQHitKind::PageItem, Left, Strip.Y, Right - Left, Strip.H, -1, Tab, NAME_None});
		}
	}
	return Pass.Highest + 1;
}

// Relies on PaintTabs having filled TabRects, TabOpacity, the kept strip look and one Items entry
// per page.
void FZQMenuCore::PaintTabItems(FZQStripPass& Pass, const FZQMenuRect& Clip, float BandOpacity) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	const FZQMenuRect& Strip = Layout.Tabs;
	const float Opacity = Pass.Opacity * BandOpacity;
	const auto Overlaps = [&Clip](float X, float Width) { return X < Clip.Right() + 16.0f && X + Width > Clip.X - 16.0f; };
	const FZQMenuRect& Indicator = Pass.Indicator;
	const bool bIndicatorShown = Indicator.W > 0.0f && Overlaps(Indicator.X, Indicator.W);
	const FZQTabStripLook& StripLook = PageDraws.TabStrip;
	const FZQBoxStyle& IndicatorBox = StripLook.Indicator;
	const int32 Layer = Pass.Layer;
	if (bIndicatorShown && Pass.bBlock)
	{
		Pass.Highest = FMath::Max(Pass.Highest, DrawRect(Pass.Elements, Layer, Pass.Geometry, Indicator, IndicatorBox, Opacity));
	}
	else if (bIndicatorShown && Pass.bPill)
	{
		// A strip 64 high gives a pill of 48 by default; a style height of 60 is held to 52.
		const float Height = FMath::Min(Strip.H - 12.0f, IndicatorBox.Height > 0.0f ? IndicatorBox.Height : Strip.H - 16.0f);
		FZQBoxStyle Pill = IndicatorBox;
		if (!StripLook.bIndicatorRadius)
		{
			for (float& Radius : Pill.Radius)
			{
				Radius = 0.5f * Height;
			}
		}
		const FZQMenuRect Rect{Indicator.X, Strip.Y + 0.5f * (Strip.H - Height), Indicator.W, Height};
		Pass.Highest = FMath::Max(Pass.Highest, DrawRect(Pass.Elements, Layer, Pass.Geometry, Rect, Pill, Opacity));
	}

	const FZQLabelInputs FrameInputs = ZQLabelDraws::MakeInputs(Look);
	const float HalfSqueeze = 0.5f * Pass.Squeeze;
	for (int32 Tab = 0; Tab < TabRects.Num() && Tab < PageList.Pages.Num(); ++Tab)
	{
		const FZQMenuRect& Rect = TabRects[Tab];
		const float TabAlpha = TabOpacity.IsValidIndex(Tab) ? TabOpacity[Tab] : 1.0f;
		if (!Overlaps(Rect.X, Rect.W) || !(TabAlpha > 0.001f))
		{
			continue;
		}
		const float ItemOpacity = TabAlpha * Opacity;
		FZQPageItemDraw& Draw = PageDraws.Items[Tab];
		const FZQItemLook& Item = KeepItemLook(Draw.Look, Look, Parts.Tab, TabRamps, TabHoverRamps, Tab, CurrentPageIndex);
		if (Item.bBoxVisible)
		{
			Pass.Highest = FMath::Max(Pass.Highest, DrawRect(Pass.Elements, Layer + 1, Pass.Geometry, Rect, Item.Box, ItemOpacity));
		}
		const int32 ContentLayer = Layer + 4;
		FZQTextStyle Text = Item.Text;
		Text.Align = 1;
		const FVector2f Centre(Rect.X + 0.5f * Rect.W, Rect.Y + 0.5f * Rect.H);
		const FZQPageView& View = PageList.Pages[Tab];
		if (Pass.bCompact && Tab != CurrentPageIndex)
		{
			Pass.Highest = FMath::Max(Pass.Highest, PaintPageIcon(Pass.Geometry, Pass.Elements, ContentLayer, Tab, Centre, Pass.IconSize, Text, ItemOpacity));
			continue;
		}
		// The tab is narrower by the whole squeeze, so taking half from each side leaves the
		// label's width unchanged: padding of 16 a side with a squeeze of 8 becomes 12.
		const float PadLeft = FMath::Max(Item.Box.Padding.Left - HalfSqueeze, 0.0f);
		const float PadRight = FMath::Max(Item.Box.Padding.Right - HalfSqueeze, 0.0f);
		float LabelX = Rect.X + PadLeft;
		float LabelWidth = FMath::Max(Rect.W - PadLeft - PadRight, 0.0f);
		if (Pass.IconSize > 0.0f && !View.Icon.IsNone())
		{
			const float Measured = MeasureLabelWidth(GetStyledText(View.Label, Text, 0.0f), Text);
			// Centres icon, space and label as one group. An icon of 24, a space of 10 and a label
			// of 70 make 104, so the icon starts 35 + 12 + 5 = 52 left of the centre.
			const float IconX = Centre.X - (0.5f * Measured + 0.5f * Pass.IconSize + 5.0f);
			FLinearColor Tint = Text.Color;
			Tint.A *= ItemOpacity;
			ZQPaint::DrawIcon(Pass.Elements, ContentLayer, Pass.Geometry, View.Icon, FVector2f(IconX, Centre.Y - 0.5f * Pass.IconSize), Pass.IconSize, Tint);
			LabelX = IconX + Pass.IconSize + 10.0f;
			LabelWidth = Measured + 2.0f;
			Text.Align = 0;
		}
		const float Room = Pass.SpanW - Item.Box.Padding.Left - Item.Box.Padding.Right;
		if (Tab == CurrentPageIndex && Pass.bOverflow && LabelWidth > Room)
		{
			// A current tab wider than the span keeps its label in view.
			LabelX = FMath::Max(Pass.SpanX + Item.Box.Padding.Left, LabelX);
			LabelWidth = FMath::Max(Room, 0.0f);
		}
		// The alignment is in the key because a label beside an icon is left-aligned and one alone
		// is centred.
		const FZQLabelInputs Inputs = FrameInputs.For(LabelWidth, FVector4f(Item.Selection, Item.Hover, float(Text.Align), TabLabel));
		ZQLabelDraws::DrawLabel(Draw.Label, Pass.Elements, ContentLayer, Pass.Geometry, FVector2f(LabelX, Rect.Y), FVector2f(LabelWidth, Rect.H), View.Label, Inputs, ItemOpacity,
			[&](FZQPreparedText& Out) { ZQLabelDraws::PrepareShown(Out, Pass.Geometry, GetStyledText(View.Label, Text, LabelWidth), Text, FontResolver); });
		Pass.Highest = FMath::Max(Pass.Highest, ContentLayer);
	}

	if (!bIndicatorShown)
	{
		return;
	}
	if (Pass.bBar)
	{
		// Lies along the strip's bottom edge, shortened by Inset at both ends but never under 4
		// wide: 120 with an inset of 12 leaves 96.
		const FZQMenuRect Bar{Indicator.X + Pass.Inset, Strip.Bottom() - Pass.Thickness, FMath::Max(Indicator.W - 2.0f * Pass.Inset, 4.0f), Pass.Thickness};
		Pass.Highest = FMath::Max(Pass.Highest, DrawRect(Pass.Elements, Layer + 5, Pass.Geometry, Bar, WithoutSidePadding(IndicatorBox), Opacity));
	}
	else if (Pass.bNotch)
	{
		// A diamond and a line have no box to fill, so the background is reduced to one colour, or
		// the accent colour if there is no visible background.
		FLinearColor Color = IndicatorBox.Background.IsVisible() ? IndicatorBox.Background.GetAverageColor() : Look.GetColor("accent", FLinearColor::White);
		Color.A *= Opacity;
		const float CentreX = Indicator.X + 0.5f * Indicator.W;
		const float Y = Strip.Bottom() - Pass.Thickness;
		ZQPaint::DrawDiamond(Pass.Elements, Layer + 5, Pass.Geometry, FVector2f(CentreX, Y), FMath::Max(3.0f * Pass.Thickness, 8.0f), Color);
		FLinearColor Line = Color;
		Line.A *= 0.7f;
		// The thin line spans 60 percent of the indicator, centred on the diamond: 72 for a tab of
		// 120.
		const float LineWidth = 0.6f * Indicator.W;
		ZQPaint::FillRect(Pass.Elements, Layer + 5, Pass.Geometry, FVector2f(CentreX - 0.5f * LineWidth, Y - 0.5f - 0.5f), FVector2f(LineWidth, 1.0f), FZQFill::MakeSolid(Line),
			FVector4f(0.0f, 0.0f, 0.0f, 0.0f), 1.0f);
		Pass.Highest = FMath::Max(Pass.Highest, Layer + 5);
	}
}
