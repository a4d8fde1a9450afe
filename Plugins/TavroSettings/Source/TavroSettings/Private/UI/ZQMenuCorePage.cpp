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
		return Rect.HasArea() ? FMath::Max(Layer, ZQPaint::DrawBox(Elements, Layer, Geometry, FVector2f(Rect.X, Rect.Y), FVector2f(Rect.W, Rect.H), Style, Opacity)) : Layer;
	}
}

float FZQMenuCore::EaseMotion(const std::string& MotionName, float Progress, uint8 DefaultCurve) const
{
	uint8 Curve = Skin->GetMotion(MotionName, 0.15f, DefaultCurve).Easing;
	if (bReduceMotion && (Curve == static_cast<uint8>(zq::Easing::OutBack) || Curve == static_cast<uint8>(zq::Easing::Spring)))
	{
		Curve = OutCubic;
	}
	return zq::Ease(Curve, Progress);
}

int32 FZQMenuCore::PaintPage(const FGeometry& Geometry, const FSlateRect&, FSlateWindowElementList& Elements, int32 Layer) const
{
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
	if (FMath::Abs(Size.X - Layout.ViewportSize.X) > 0.5f || FMath::Abs(Size.Y - Layout.ViewportSize.Y) > 0.5f)
	{
		Core.ComputeLayout(Size);
		Core.MeasureRowColumns();
		Core.bLayoutChanged = true;
		Core.bSnapTabs = true;
	}

	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	int32 Next = Layer;
	if (Layout.Panel.HasArea())
	{
		const int32 AfterPanel = PaintLayoutBox(Elements, Next, Geometry, Layout.Panel, Look.GetBoxStyle(Parts.Panel), 1.0f);
		Next = FMath::Max(AfterPanel, PaintOrnaments(Geometry, Elements, AfterPanel, Layout.Panel, 1.0f));
	}
	const FZQBoxStyle& HeaderBox = Look.GetBoxStyle(Parts.Header);
	if (HeaderBox.IsVisible())
	{
		Next = PaintLayoutBox(Elements, Next, Geometry, Layout.Header, HeaderBox, 1.0f);
	}
	Next = Core.PaintHeader(Geometry, Elements, Next, 1.0f);
	Next = Layout.bTabs ? Core.PaintTabs(Geometry, Elements, Next, 1.0f) : Core.PaintRail(Geometry, Elements, Next, 1.0f);

	// The page change: the leaving list slides out and fades first, the arriving one slides in.
	const float Eased = EaseMotion("page", PageT, OutCubic);
	const float Distance = bReduceMotion ? 0.0f : FMath::Clamp(Look.GetParam("page_distance", 20.0f), 0.0f, 40.0f);
	const FVector2f Axis = Layout.bTabs ? FVector2f(1.0f, 0.0f) : FVector2f(0.0f, 1.0f);
	const float Direction = float(PageDirection);
	int32 ListLayer = Next;
	if (bPageTransition && PageT < 1.0f)
	{
		const float Fade = (1.0f - Eased) * (1.0f - Eased);
		ListLayer = FMath::Max(ListLayer, PaintStaggeredList(Geometry, Elements, Next, OldRows, OldSettingViews, OldScroll, Fade, Axis * (-Direction * Distance * Eased), false));
	}
	ListLayer = FMath::Max(ListLayer, PaintStaggeredList(Geometry, Elements, Next, Rows, SettingViews, Scroll.position, PageT < 1.0f ? Eased : 1.0f,
		Axis * (Direction * Distance * (1.0f - Eased)), true));
	return PaintPromptsBar(Geometry, Elements, ListLayer, 1.0f);
}

int32 FZQMenuCore::PaintHeader(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, float Opacity)
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	int32 Next = Layer;
	const FZQMenuRect& TitleRect = Layout.Title;
	if (TitleRect.HasArea())
	{
		static const FString TitleKey(TEXT("title"));
		static const FString TitleDefault(TEXT("Settings"));
		const FText TitleText = Title.IsEmpty() ? GetText(TitleKey, TitleDefault) : Title;
		FZQTextStyle TitleStyle = Look.GetTextStyle(Layout.bCompact ? Parts.Subtitle : Parts.Title);
		const bool bCentred = !Layout.bCompact && Layout.Kind.Equals(TEXT("frame"), ESearchCase::IgnoreCase) && !Look.HasStyleValue(Parts.Title, "align");
		if (bCentred)
		{
			TitleStyle.Align = 1;
		}
		const bool bRestart = Runtime && Runtime->IsRestartRequired();
		const FZQTextStyle& BadgeStyle = Look.GetTextStyle(Parts.Badge);
		FText Notice;
		float NoticeWidth = 0.0f;
		if (bRestart)
		{
			Notice = GetStyledText(GetText(TEXT("restart_required"), TEXT("Restart required")), BadgeStyle, 0.0f);
			NoticeWidth = MeasureLabelWidth(Notice, BadgeStyle) + 64.0f;
		}
		const float TitleWidth = bCentred ? TitleRect.W : FMath::Max(TitleRect.W - NoticeWidth, 0.0f);
		DrawShownText(Elements, Next, Geometry, FVector2f(TitleRect.X, TitleRect.Y), FVector2f(TitleWidth, TitleRect.H), GetStyledText(TitleText, TitleStyle, TitleWidth),
			TitleStyle, FontResolver, 1.0f, Opacity);
		++Next;
		if (bRestart)
		{
			const float Height = FMath::Max(MeasureStyleTextHeight(BadgeStyle) + 12.0f, 34.0f);
			const FVector2f BoxPosition(Layout.Header.Right() - NoticeWidth, TitleRect.Y + 0.5f * TitleRect.H - 0.5f * Height);
			Next = FMath::Max(Next, ZQPaint::DrawBox(Elements, Next, Geometry, BoxPosition, FVector2f(NoticeWidth, Height), Look.GetBoxStyle(Parts.Badge), Opacity));
			FLinearColor MarkColor = BadgeStyle.Color;
			MarkColor.A *= Opacity;
			Next = FMath::Max(Next, PaintRestartMarker(Elements, Next, Geometry, FVector2f(BoxPosition.X + 22.0f, BoxPosition.Y + 0.5f * Height), 18.0f, MarkColor));
			DrawShownText(Elements, Next, Geometry, FVector2f(BoxPosition.X + 40.0f, BoxPosition.Y), FVector2f(NoticeWidth - 50.0f, Height), Notice, BadgeStyle, FontResolver,
				1.0f, Opacity);
			++Next;
		}
	}

	const FZQMenuRect& PageRect = Layout.PageHeader;
	if (PageRect.HasArea() && PageList.Pages.IsValidIndex(CurrentPageIndex))
	{
		int32 Shown = CurrentPageIndex;
		float PageOpacity = Opacity * (PageT < 1.0f ? EaseMotion("page", PageT, OutCubic) : 1.0f);
		// An icon rail names the page under the mouse, since its items carry no labels.
		if (Layout.bIconRail && DeviceTracker.Method == 0 && bHoverValid && HoverTargetKind == EZQHitKind::PageItem && PageList.Pages.IsValidIndex(HoverTargetIndex))
		{
			Shown = HoverTargetIndex;
			PageOpacity = Opacity;
		}
		const FZQTextStyle& PageStyle = Look.GetTextStyle(Parts.Subtitle);
		DrawShownText(Elements, Next, Geometry, FVector2f(PageRect.X, PageRect.Y), FVector2f(PageRect.W, PageRect.H),
			GetStyledText(PageList.Pages[Shown].Label, PageStyle, PageRect.W), PageStyle, FontResolver, 1.0f, PageOpacity);
		++Next;
	}
	return Next;
}

int32 FZQMenuCore::PaintOrnaments(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FZQMenuRect& Rect, float Opacity) const
{
	return Skin->DrawOrnament(Elements, Layer, Geometry, FVector2f(Rect.X, Rect.Y), FVector2f(Rect.W, Rect.H), Opacity);
}

int32 FZQMenuCore::PaintStaggeredList(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const TArray<FZQMenuRow>& InRows,
	const TArray<FZQSettingView>&, float InScroll, float Opacity, FVector2f SlideOffset, bool bInteractive) const
{
	// Until the row list painter: each row's box in the list's viewport, cut to it, and the row
	// bodies as pointer targets.
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuRect& List = Layout.List;
	int32 RowLayer = Layer;
	const bool bVisible = Opacity > 0.001f;
	if (!bVisible && !bInteractive)
	{
		return Layer;
	}
	// An arriving list is a target from its first frame, while it is still invisible.
	for (int32 Index = 0; Index < InRows.Num() && List.HasArea(); ++Index)
	{
		const FZQMenuRow& Row = InRows[Index];
		const float Top = FMath::Max(List.Y, List.Y + Row.Top - InScroll);
		const float Bottom = FMath::Min(List.Bottom(), List.Y + Row.Top + Row.Height - InScroll);
		if (Bottom <= Top)
		{
			continue;
		}
		const FZQMenuRect Body{List.X + SlideOffset.X, Top + SlideOffset.Y, List.W, Bottom - Top};
		if (bVisible && Row.IsFocusable())
		{
			const uint32 States = bInteractive && Index == FocusedRow ? EZQStyleState::Focus : EZQStyleState::None;
			RowLayer = FMath::Max(RowLayer, PaintLayoutBox(Elements, Layer, Geometry, Body, Skin->GetBoxStyle(Parts.Row, States), Opacity));
		}
		if (bInteractive)
		{
			HitRegions.Add({EZQHitKind::RowBody, Body.X, Body.Y, Body.W, Body.H, Index, -1, NAME_None});
		}
	}
	return RowLayer;
}

FZQGlyphStyle FZQMenuCore::MakeGlyphStyle(float Size) const
{
	FZQGlyphStyle Style;
	Style.Size = Size > 0.0f ? Size : 30.0f;
	return Style;
}

int32 FZQMenuCore::PaintRestartMarker(FSlateWindowElementList&, int32 Layer, const FGeometry&, FVector2f, float, const FLinearColor&) const
{
	return Layer + 1;
}

uint8 FZQMenuCore::GetPromptGlyphFamily() const
{
	// The keyboard's family for the mouse and keyboard, the menu's pad family for the gamepad.
	constexpr uint8 KeyboardFamily = 5;
	return DeviceTracker.Method == 2 ? GlyphFamily : KeyboardFamily;
}
