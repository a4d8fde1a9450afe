// The settings menu's page painter: the layout kept to the paint size, the panel with its
// ornaments, the header with the title, restart notice and page title, the page strip, the lists of
// a page change and the prompts bar; and the painters later parts of the menu fill in.
#include "UI/ZQMenuCore.h"

#include "Layout/Geometry.h"
#include "Runtime/ZQRuntime.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQGlyphs.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleKey.h"
#include "ZQEasing.h"

namespace
{
	constexpr uint8 OutCubic = static_cast<uint8>(zq::Easing::OutCubic);

	int32 PaintLayoutBox(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FZQMenuRect& Rect, const FZQBoxStyle& Style, float Opacity)
	{
		// The result is never below the layer passed in, so callers can stack on it even when the
		// rectangle is empty and nothing is drawn.
		return Rect.HasArea() ? FMath::Max(Layer, ZQPaint::DrawBox(Elements, Layer, Geometry, FVector2f(Rect.X, Rect.Y), FVector2f(Rect.W, Rect.H), Style, Opacity)) : Layer;
	}
}

namespace
{
	// Under reduce motion a curve that overshoots eases out cubic instead.
	float EaseCurve(uint8 Curve, bool bReduceMotion, float Progress)
	{
		if (bReduceMotion && (Curve == static_cast<uint8>(zq::Easing::OutBack) || Curve == static_cast<uint8>(zq::Easing::Spring)))
		{
			Curve = OutCubic;
		}
		return zq::Ease(Curve, Progress);
	}

	// Reads the theme's page styles once per look revision and hands out the kept copy on later
	// paints. A value added here follows a theme change only if the skin's revision changes with
	// it.
	const FZQPageLook& KeepPageLook(FZQPageLook& Kept, const FZQMenuSkin& Look)
	{
		if (Kept.bKept && Kept.LookRevision == Look.GetLookRevision())
		{
			return Kept;
		}
		const FZQStyleParts& Parts = FZQStyleParts::Get();
		Kept.Panel = Look.GetBoxStyle(Parts.Panel);
		Kept.Header = Look.GetBoxStyle(Parts.Header);
		Kept.Title = Look.GetTextStyle(Parts.Title);
		Kept.Subtitle = Look.GetTextStyle(Parts.Subtitle);
		Kept.Badge = Look.GetTextStyle(Parts.Badge);
		Kept.BadgeBox = Look.GetBoxStyle(Parts.Badge);
		// Records whether the theme sets the alignment itself, since PaintHeader centres a framed
		// title only when it does not.
		Kept.bTitleAligned = Look.HasStyleValue(Parts.Title, "align");
		Kept.PageCurve = Look.GetMotion("page", 0.15f, OutCubic).Easing;
		// Limited so that a theme cannot slide a page further than 40 units.
		Kept.PageDistance = FMath::Clamp(Look.GetParam("page_distance", 20.0f), 0.0f, 40.0f);
		Kept.LookRevision = Look.GetLookRevision();
		Kept.bKept = true;
		return Kept;
	}
}

// Only the curve of the motion is used, so the duration given here as a default has no effect on
// the result.
float FZQMenuCore::EaseMotion(const std::string& MotionName, float Progress, uint8 DefaultCurve) const
{
	return EaseCurve(Skin->GetMotion(MotionName, 0.15f, DefaultCurve).Easing, bReduceMotion, Progress);
}

// Paints from back to front: chrome, leaving list, arriving list, prompts. The chrome has to come
// first because it may compute the layout anew and refreshes the kept page look, and both are read
// afterwards.
int32 FZQMenuCore::PaintPage(const FGeometry& Geometry, const FSlateRect&, FSlateWindowElementList& Elements, int32 Layer) const
{
	const int32 Next = PaintPageChrome(Geometry, Elements, Layer);
	// The chrome stops early under the same condition, and then the kept page look has not been
	// refreshed for use below.
	if (!Skin->HasTheme() || !Runtime)
	{
		return Layer;
	}

	// The page change: the leaving list slides out and fades first, the arriving one slides in.
	const FZQPageLook& PageLook = PageDraws.Page;
	const float Eased = EaseCurve(PageLook.PageCurve, bReduceMotion, PageT);
	// Reduced motion takes away the slide but leaves the fade.
	const float Distance = bReduceMotion ? 0.0f : PageLook.PageDistance;
	// Pages slide along the direction of their strip: sideways for tabs, up or down for a rail.
	const FVector2f Axis = Layout.bTabs ? FVector2f(1.0f, 0.0f) : FVector2f(0.0f, 1.0f);
	const float Direction = float(PageDirection);
	int32 ListLayer = Next;
	if (bPageTransition && PageT < 1.0f)
	{
		// Squared so that the old list clears before the new one is strong. Halfway through the
		// curve the old list is at 0.25 and the new one at 0.5; with a distance of 20 and
		// direction 1 they are moved by -10 and 10.
		const float Fade = (1.0f - Eased) * (1.0f - Eased);
		ListLayer = FMath::Max(ListLayer, PaintStaggeredList(Geometry, Elements, Next, OldRows, OldSettingViews, OldScroll, Fade, Axis * (-Direction * Distance * Eased), false));
	}
	// Both lists start from the same layer, and the higher of the two results goes on, so the
	// prompts lie above both. The prompts keep full opacity during the change.
	ListLayer = FMath::Max(ListLayer, PaintStaggeredList(Geometry, Elements, Next, Rows, SettingViews, Scroll.position, PageT < 1.0f ? Eased : 1.0f,
		Axis * (Direction * Distance * (1.0f - Eased)), true));
	return PaintPromptsBar(Geometry, Elements, ListLayer, 1.0f);
}

int32 FZQMenuCore::PaintPageChrome(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer) const
{
	// Emptied before the early return, so that a menu without a theme keeps no regions from an
	// earlier paint for the pointer to find.
	HitRegions.Reset();
	NamedRegions.Reset();
	TabOpacity.Reset();
	TabRects.Reset();
	if (!Skin->HasTheme() || !Runtime)
	{
		return Layer;
	}
	// The paint callback is the frame's word on the page's size and strip motion; the core that
	// owns the widget is never const itself.
	FZQMenuCore& Core = const_cast<FZQMenuCore&>(*this);
	const FVector2f Size(Geometry.GetLocalSize());
	// Differences up to half a unit are ignored, so rounding does not cause a new layout on each
	// paint. ComputeLayout records the size, which ends the mismatch for the next paint.
	if (FMath::Abs(Size.X - Layout.ViewportSize.X) > 0.5f || FMath::Abs(Size.Y - Layout.ViewportSize.Y) > 0.5f)
	{
		Core.ComputeLayout(Size);
		// Has to follow ComputeLayout, so that the columns are measured for the new layout.
		Core.MeasureRowColumns();
		Core.bLayoutChanged = true;
		Core.bSnapTabs = true;
	}

	const FZQPageLook& PageLook = KeepPageLook(PageDraws.Page, *Skin);
	int32 Next = Layer;
	if (Layout.Panel.HasArea())
	{
		const int32 AfterPanel = PaintLayoutBox(Elements, Next, Geometry, Layout.Panel, PageLook.Panel, 1.0f);
		// Ornaments go on the layer the panel ended on, and the header and page strip start from
		// the highest layer reached so far.
		Next = FMath::Max(AfterPanel, PaintOrnaments(Geometry, Elements, AfterPanel, Layout.Panel, 1.0f));
	}
	if (PageLook.Header.IsVisible())
	{
		Next = PaintLayoutBox(Elements, Next, Geometry, Layout.Header, PageLook.Header, 1.0f);
	}
	Next = Core.PaintHeader(Geometry, Elements, Next, 1.0f);
	return Layout.bTabs ? Core.PaintTabs(Geometry, Elements, Next, 1.0f) : Core.PaintRail(Geometry, Elements, Next, 1.0f);
}

// Draws the title, the restart notice at the header's right edge and the page title, and returns
// the next free layer. The draws are kept in PageDraws between paints. The compact arrangement
// uses the subtitle style for the title.
int32 FZQMenuCore::PaintHeader(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, float Opacity)
{
	const FZQMenuSkin& Look = *Skin;
	const FZQPageLook& PageLook = KeepPageLook(PageDraws.Page, Look);
	const FZQLabelInputs FrameInputs = ZQLabelDraws::MakeInputs(Look);
	int32 Next = Layer;
	const FZQMenuRect& TitleRect = Layout.Title;
	if (TitleRect.HasArea())
	{
		static const FString TitleKey(TEXT("title"));
		static const FString TitleDefault(TEXT("Settings"));
		const FText TitleText = Title.IsEmpty() ? GetText(TitleKey, TitleDefault) : Title;
		FZQTextStyle TitleStyle = Layout.bCompact ? PageLook.Subtitle : PageLook.Title;
		const bool bCentred = !Layout.bCompact && Layout.Kind.Equals(TEXT("frame"), ESearchCase::IgnoreCase) && !PageLook.bTitleAligned;
		if (bCentred)
		{
			TitleStyle.Align = 1;
		}
		const bool bRestart = Runtime && Runtime->IsRestartRequired();
		const FZQTextStyle& BadgeStyle = PageLook.Badge;
		FZQNoticeDraw& Notice = PageDraws.Notice;
		FText NoticeText;
		if (bRestart)
		{
			static const FString NoticeKey(TEXT("restart_required"));
			static const FString NoticeDefault(TEXT("Restart required"));
			NoticeText = GetText(NoticeKey, NoticeDefault);
			// The notice is measured again only when its text or the look's inputs change, because
			// its width is needed in each paint to place the title.
			if (!Notice.bKept || !(Notice.Inputs == FrameInputs) || !ZQLabelDraws::IsSameText(Notice.Source, NoticeText))
			{
				Notice.Source = NoticeText;
				Notice.Inputs = FrameInputs;
				// The extra 64 holds the marker and the side spacing. A text 150 wide gives a box
				// of 214, whose label starts at 40 and is 164 wide, which leaves 10 at the right
				// edge.
				Notice.Width = MeasureLabelWidth(GetStyledText(NoticeText, BadgeStyle, 0.0f), BadgeStyle) + 64.0f;
				Notice.Height = FMath::Max(MeasureStyleTextHeight(BadgeStyle) + 12.0f, 34.0f);
				Notice.bKept = true;
			}
		}
		const float NoticeWidth = bRestart ? Notice.Width : 0.0f;
		// A centred title keeps the full width, so it does not shift when the notice appears. Any
		// other title gives up the notice's width: 800 becomes 586 beside a notice of 214.
		const float TitleWidth = bCentred ? TitleRect.W : FMath::Max(TitleRect.W - NoticeWidth, 0.0f);
		// Compact and centred are part of the inputs because they change the title's style even
		// where its width stays the same.
		const FZQLabelInputs TitleInputs = FrameInputs.For(TitleWidth, FVector4f(Layout.bCompact ? 1.0f : 0.0f, bCentred ? 1.0f : 0.0f, 0.0f, 0.0f));
		ZQLabelDraws::DrawLabel(PageDraws.Title, Elements, Next, Geometry, FVector2f(TitleRect.X, TitleRect.Y), FVector2f(TitleWidth, TitleRect.H), TitleText, TitleInputs, Opacity,
			[&](FZQPreparedText& Out) { ZQLabelDraws::PrepareShown(Out, Geometry, GetStyledText(TitleText, TitleStyle, TitleWidth), TitleStyle, FontResolver); });
		++Next;
		if (bRestart)
		{
			const float Height = Notice.Height;
			// Placed from the right edge of the header but centred on the height of the title, so
			// the two read as one line.
			const FVector2f BoxPosition(Layout.Header.Right() - NoticeWidth, TitleRect.Y + 0.5f * TitleRect.H - 0.5f * Height);
			Next = FMath::Max(Next, ZQPaint::DrawBox(Elements, Next, Geometry, BoxPosition, FVector2f(NoticeWidth, Height), PageLook.BadgeBox, Opacity));
			FLinearColor MarkColor = BadgeStyle.Color;
			// The marker takes a plain colour, so the opacity is worked into its alpha here.
			MarkColor.A *= Opacity;
			Next = FMath::Max(Next, PaintRestartMarker(Elements, Next, Geometry, FVector2f(BoxPosition.X + 22.0f, BoxPosition.Y + 0.5f * Height), 18.0f, MarkColor));
			ZQLabelDraws::DrawLabel(Notice.Label, Elements, Next, Geometry, FVector2f(BoxPosition.X + 40.0f, BoxPosition.Y), FVector2f(NoticeWidth - 50.0f, Height), NoticeText,
				FrameInputs, Opacity,
				[&](FZQPreparedText& Out) { ZQLabelDraws::PrepareShown(Out, Geometry, GetStyledText(NoticeText, BadgeStyle, 0.0f), BadgeStyle, FontResolver); });
			++Next;
		}
	}

	const FZQMenuRect& PageRect = Layout.PageHeader;
	if (PageRect.HasArea() && PageList.Pages.IsValidIndex(CurrentPageIndex))
	{
		int32 Shown = CurrentPageIndex;
		// The page title fades in on the same curve as the arriving list.
		float PageOpacity = Opacity * (PageT < 1.0f ? EaseCurve(PageLook.PageCurve, bReduceMotion, PageT) : 1.0f);
		// An icon rail names the page under the mouse, since its items carry no labels.
		if (Layout.bIconRail && DeviceTracker.Method == 0 && bHoverValid && HoverTargetKind == EZQHitKind::PageItem && PageList.Pages.IsValidIndex(HoverTargetIndex))
		{
			Shown = HoverTargetIndex;
			// A hovered page's name is shown in full at once, since the fade belongs to the page
			// being switched to.
			PageOpacity = Opacity;
		}
		const FText& PageLabel = PageList.Pages[Shown].Label;
		const FZQLabelInputs PageInputs = FrameInputs.For(PageRect.W, FVector4f(0.0f, 0.0f, 0.0f, 0.0f));
		ZQLabelDraws::DrawLabel(PageDraws.PageTitle, Elements, Next, Geometry, FVector2f(PageRect.X, PageRect.Y), FVector2f(PageRect.W, PageRect.H), PageLabel, PageInputs, PageOpacity,
			[&](FZQPreparedText& Out) {
				const FZQTextStyle& PageStyle = PageLook.Subtitle;
				ZQLabelDraws::PrepareShown(Out, Geometry, GetStyledText(PageLabel, PageStyle, PageRect.W), PageStyle, FontResolver);
			});
		++Next;
	}
	return Next;
}

int32 FZQMenuCore::PaintOrnaments(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FZQMenuRect& Rect, float Opacity) const
{
	return Skin->DrawOrnament(Elements, Layer, Geometry, FVector2f(Rect.X, Rect.Y), FVector2f(Rect.W, Rect.H), Opacity);
}

uint8 FZQMenuCore::GetPromptGlyphFamily() const
{
	// The keyboard's family for the mouse and keyboard, the menu's pad family for the gamepad.
	constexpr uint8 KeyboardFamily = 5;
	return DeviceTracker.Method == 2 ? GlyphFamily : KeyboardFamily;
}
