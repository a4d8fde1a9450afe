// The rebind button's Slate widget: its size, its text fitting, its paint with or without a theme
// and its pointer, focus and key input.
#include "UMG/ZQRebindButton.h"

#include "HAL/PlatformTime.h"
#include "Input/CursorReply.h"
#include "Input/Events.h"
#include "Input/Reply.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "Styling/WidgetStyle.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQMenuKeys.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQPaintOpacity.h"
#include "UI/ZQPaintShapes.h"
#include "UI/ZQStyleKey.h"
#include "UI/ZQUISettings.h"

namespace
{
	// Shows one key slot as a keycap chip and reports clicks through OnClicked. SetView stores the
	// skin and the view, and sizing and painting read from them; without a themed skin both fall
	// back to plain text at a fixed size. Pointer and focus events only flip flags through
	// SetFlag, which asks for a new layout when a flag changes. A mouse click needs a press and a
	// release over the button, while an accept key clicks at once. Helpers that read Skin directly
	// rely on their callers having checked HasThemedSkin.
	constexpr float TextOnlyWidth = 104.0f;
	constexpr float TextOnlyHeight = 40.0f;
	constexpr float TextOnlyContentWidth = 64.0f;
	constexpr float MinPadding = 6.0f;

	const FText& GetEllipsis()
	{
		// Kept static so that the returned reference stays valid after the call.
		static const FText Ellipsis = FText::FromString(FString(TEXT("\u2026")));
		return Ellipsis;
	}

	// The offsets at which a prefix ends on a whole code point: 0, then after each character, a
	// surrogate pair counting as one.
	TArray<int32, TInlineAllocator<64>> FindCodePointEnds(const FString& Text)
	{
		TArray<int32, TInlineAllocator<64>> Ends;
		Ends.Add(0);
		const int32 Len = Text.Len();
		for (int32 Index = 0; Index < Len; ++Index)
		{
			const TCHAR Char = Text[Index];
			// A high surrogate without a low one after it counts as a single character. For "A", a
			// surrogate pair and "B" the offsets are 0, 1, 3 and 4, so no cut can split the pair.
			const bool bPair = Char >= 0xD800 && Char <= 0xDBFF && Index + 1 < Len && Text[Index + 1] >= 0xDC00 && Text[Index + 1] <= 0xDFFF;
			if (bPair)
			{
				++Index;
			}
			Ends.Add(Index + 1);
		}
		return Ends;
	}

	// Used before the ellipsis is added, so a cut after "Left " reads "Left…" with no gap.
	FString TrimTrailing(const FString& Text)
	{
		int32 End = Text.Len();
		while (End > 0 && FChar::IsWhitespace(Text[End - 1]))
		{
			--End;
		}
		return Text.Left(End);
	}
}

void SZQRebindButton::Construct(const FArguments& InArgs)
{
	OnClicked = InArgs._OnClicked;
	// Gives text a resolver before the first SetView, and for as long as no skin is set.
	FontResolver = &ZQUI::DefaultFontResolver;
}

bool SZQRebindButton::HasThemedSkin() const
{
	return Skin.IsValid() && Skin->HasTheme();
}

void SZQRebindButton::SetView(const TSharedPtr<FZQMenuSkin>& InSkin, const FZQRebindButtonView& InView)
{
	// The resolver is replaced only when the skin changes, so one given through SetFontResolver
	// survives later calls with the same skin.
	if (InSkin != Skin)
	{
		Skin = InSkin;
		if (Skin)
		{
			FontResolver = Skin->MakeFontResolver();
		}
		else
		{
			FontResolver = &ZQUI::DefaultFontResolver;
		}
	}
	View = InView;
	if (!View.bEnabled)
	{
		// Drops a press in progress when the button is disabled, so the later release does not
		// click even if the button has been enabled again by then.
		bPressed = false;
	}
	UpdateVolatility();
	Invalidate(EInvalidateWidgetReason::Layout);
}

void SZQRebindButton::UpdateVolatility()
{
	// The pulse is computed from the clock inside OnPaint, so the widget must be volatile to be
	// repainted without other changes. With reduced motion the chip stays steady and can be
	// cached.
	const bool bPulse = View.bCapturing && !View.bReduceMotion;
	if (bPulse != bPulsing)
	{
		bPulsing = bPulse;
		ForceVolatile(bPulse);
		Invalidate(EInvalidateWidgetReason::PaintAndVolatility);
	}
}

void SZQRebindButton::SetFlag(bool& Flag, bool bValue)
{
	if (Flag != bValue)
	{
		Flag = bValue;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
}

FText SZQRebindButton::FitText(const FText& Text, const FZQTextStyle& Style, const FZQFontResolver& Resolver, float Width)
{
	const FText Shown = ZQPaint::ApplyCase(Text, Style);
	// A width that is zero, negative or not a number leaves the text uncut, as does text that
	// already fits.
	if (!(Width > 0.0f) || ZQPaint::MeasureText(Shown, Style, Resolver, 1.0f).X <= Width)
	{
		return Shown;
	}
	const FString Full = Shown.ToString();
	const TArray<int32, TInlineAllocator<64>> Ends = FindCodePointEnds(Full);
	const auto Candidate = [&Full, &Ends](int32 Count) { return FText::FromString(TrimTrailing(Full.Left(Ends[Count])) + GetEllipsis().ToString()); };
	// The longest count of whole code points whose cut text fits; the last count is the whole text.
	int32 Low = 0;
	// The whole text is already known not to fit, so the search stops one character short of it.
	// "Shift" has six offsets, which makes High 4. If two characters fit and three do not, Mid
	// goes 2, then 3, and Best stays 2.
	int32 High = Ends.Num() - 2;
	int32 Best = -1;
	while (Low <= High)
	{
		const int32 Mid = (Low + High) / 2;
		if (ZQPaint::MeasureText(Candidate(Mid), Style, Resolver, 1.0f).X <= Width)
		{
			Best = Mid;
			Low = Mid + 1;
		}
		else
		{
			High = Mid - 1;
		}
	}
	return Best > 0 ? Candidate(Best) : GetEllipsis();
}

float SZQRebindButton::GetChipHeight() const
{
	// Needs a valid Skin. A theme may set the height, but never below 24.
	return FMath::Max(Skin->GetNumber(FZQStyleParts::Get().Keycap, "height", 40.0f), 24.0f);
}

FZQGlyphStyle SZQRebindButton::MakeGlyphStyle(float IconSize) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQTextStyle& Keycap = Skin->GetTextStyle(Parts.Keycap);
	FZQGlyphStyle Style;
	Style.Size = IconSize;
	Style.Stroke = Skin->GetNumber(Parts.Glyph, "stroke", 2.0f);
	Style.Color = Keycap.Color;
	FLinearColor DefaultFill = Keycap.Color;
	// Unless the theme names a fill, the plate is the keycap's text colour at 12 percent of its
	// alpha.
	DefaultFill.A *= 0.12f;
	Style.Fill = Skin->GetStyleColor(Parts.Glyph, "fill", DefaultFill);
	Style.Text = Keycap;
	Style.NativeColors = Skin->IsStyleWord(Parts.Glyph, "colors", "native", "ink");
	Style.OnAccent = Skin->GetColor("on_accent", Style.OnAccent);
	return Style;
}

// Takes the cases in the same order as OnPaint: capture, then no key, then the key's label or
// icon. Keep the two in step, or the chip is sized for something other than what it shows.
float SZQRebindButton::MeasureContent() const
{
	if (!HasThemedSkin())
	{
		return TextOnlyContentWidth;
	}
	const FName Keycap = FZQStyleParts::Get().Keycap;
	if (View.bCapturing)
	{
		return ZQPaint::MeasureText(GetEllipsis(), Skin->GetTextStyle(Keycap, EZQStyleState::Capture), FontResolver, 1.0f).X;
	}
	if (!View.Key.IsValid())
	{
		return ZQPaint::MeasureText(View.UnboundText, Skin->GetTextStyle(Keycap, EZQStyleState::Empty), FontResolver, 1.0f).X;
	}
	const FZQKeyGlyph& Glyph = ZQGlyphs::ResolveKeyGlyph(View.Key, View.Family);
	if (Glyph.Icon.IsEmpty())
	{
		return ZQPaint::MeasureText(Glyph.Label, Skin->GetTextStyle(Keycap), FontResolver, 1.0f).X;
	}
	const float IconSize = GetIconSize(GetChipHeight());
	return Glyph.MeasureLabelWidth(IconSize, MakeGlyphStyle(IconSize), FontResolver);
}

FVector2D SZQRebindButton::ComputeDesiredSize(float /*LayoutScaleMultiplier*/) const
{
	if (!HasThemedSkin())
	{
		return FVector2D(TextOnlyWidth, TextOnlyHeight);
	}
	const FName Keycap = FZQStyleParts::Get().Keycap;
	const float ChipHeight = GetChipHeight();
	const FMargin& Padding = Skin->GetBoxStyle(Keycap).Padding;
	// Each side gets at least MinPadding, plus 4 units of slack. Content of 100 with padding 6
	// gives 116; content of 50 gives 66, which the default minimum of 104 overrides.
	const float Content = MeasureContent() + FMath::Max(Padding.Left, MinPadding) + FMath::Max(Padding.Right, MinPadding) + 4.0f;
	return FVector2D(FMath::Max(Skin->GetNumber(Keycap, "min_width", 104.0f), Content), ChipHeight);
}

int32 SZQRebindButton::PaintTextOnly(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 LayerId) const
{
	FZQTextStyle Style;
	Style.Color = FLinearColor(1.0f, 1.0f, 1.0f, View.bEnabled ? 1.0f : 0.5f);
	Style.Align = 1;
	// The display name is a temporary, so the conditional yields a new FText whose life this
	// reference extends to the end of the function.
	const FText& Text = View.bCapturing ? GetEllipsis() : View.Key.IsValid() ? View.Key.GetDisplayName(true) : View.UnboundText;
	ZQPaint::DrawText(Elements, LayerId, Geometry, FVector2f(0.0f, 0.0f), FVector2f(Geometry.GetLocalSize()), Text, Style, FontResolver, 1.0f, 1.0f);
	return LayerId;
}

int32 SZQRebindButton::OnPaint(const FPaintArgs& /*Args*/, const FGeometry& AllottedGeometry, const FSlateRect& /*MyCullingRect*/, FSlateWindowElementList& OutDrawElements,
	int32 LayerId, const FWidgetStyle& InWidgetStyle, bool /*bParentEnabled*/) const
{
	const ZQPaint::FInheritedOpacityScope Inherited(InWidgetStyle.GetColorAndOpacityTint().A);
	if (!HasThemedSkin())
	{
		return PaintTextOnly(AllottedGeometry, OutDrawElements, LayerId);
	}
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	uint32 States = EZQStyleState::None;
	States |= (bHovered && View.bEnabled) ? EZQStyleState::Hover : 0u;
	States |= bFocused ? EZQStyleState::Focus : 0u;
	States |= bPressed ? EZQStyleState::Pressed : 0u;
	States |= !View.bEnabled ? EZQStyleState::Disabled : 0u;
	States |= (!View.Key.IsValid() && !View.bCapturing) ? EZQStyleState::Empty : 0u;
	States |= View.bCapturing ? EZQStyleState::Capture : 0u;

	const FVector2f Allotted = FVector2f(AllottedGeometry.GetLocalSize());
	const float ChipHeight = GetChipHeight();
	const FVector2f ChipSize(Allotted.X, FMath::Min(ChipHeight, Allotted.Y));
	// Centres the chip vertically when the slot is taller: a 40 unit chip in a 60 unit slot starts
	// at 10. In a lower slot the chip shrinks to fit and starts at 0.
	const FVector2f ChipPos(0.0f, (Allotted.Y - ChipSize.Y) * 0.5f);

	float BoxOpacity = 1.0f;
	if (View.bCapturing && !View.bReduceMotion)
	{
		// The floor of half a second also keeps a zero period out of the division below.
		const double Period = FMath::Max(static_cast<double>(Skin->GetMotionSeconds("pulse", 1.2f)), 0.5);
		const double Phase = FMath::Fmod(FPlatformTime::Seconds(), Period) / Period;
		// Swings between 1.0 at the start of a period and 0.7 halfway through it.
		BoxOpacity = 0.85f + 0.15f * static_cast<float>(FMath::Cos(2.0 * PI * Phase));
	}
	const FZQBoxStyle& Box = Skin->GetBoxStyle(Parts.Keycap, States);
	ZQPaint::DrawBox(OutDrawElements, LayerId, AllottedGeometry, ChipPos, ChipSize, Box, BoxOpacity);
	const int32 ContentLayer = LayerId + 3;

	const FZQTextStyle& Text = Skin->GetTextStyle(Parts.Keycap, States);
	// Read from the stateless style, as in ComputeDesiredSize, so the content does not shift when
	// a state's box has other padding.
	const FMargin& Padding = Skin->GetBoxStyle(Parts.Keycap).Padding;
	const float Left = FMath::Max(Padding.Left, MinPadding);
	const FVector2f ContentPos(ChipPos.X + Left, ChipPos.Y);
	const FVector2f ContentSize(FMath::Max(ChipSize.X - FMath::Max(Padding.Right, MinPadding) - Left, 0.0f), ChipSize.Y);
	const auto DrawFitted = [&](const FText& Label) {
		ZQPaint::DrawText(OutDrawElements, ContentLayer, AllottedGeometry, ContentPos, ContentSize, FitText(Label, Text, FontResolver, ContentSize.X), Text, FontResolver, 1.0f,
			1.0f);
	};
	if (View.bCapturing)
	{
		ZQPaint::DrawText(OutDrawElements, ContentLayer, AllottedGeometry, ContentPos, ContentSize, GetEllipsis(), Text, FontResolver, 1.0f, 1.0f);
	}
	else if (View.Key.IsValid())
	{
		const FZQKeyGlyph Glyph = ZQGlyphs::ResolveKeyGlyph(View.Key, View.Family);
		const float IconSize = GetIconSize(ChipHeight);
		const FZQGlyphStyle GlyphStyle = MakeGlyphStyle(IconSize);
		const FVector2f Centre = ChipPos + ChipSize * 0.5f;
		// The call draws the icon as part of the test, so success needs nothing more and the
		// branch is empty. When there is no icon or the call returns false, the label is used
		// below.
		if (!Glyph.Icon.IsEmpty()
			&& ZQGlyphs::DrawGlyphIcon(OutDrawElements, ContentLayer, AllottedGeometry, Glyph, Centre, IconSize, GlyphStyle, FontResolver, 1.0f, 0))
		{
		}
		else if (Glyph.AltIcon.IsEmpty())
		{
			DrawFitted(Glyph.Label);
		}
		else if (ZQPaint::MeasureText(Glyph.Label, Text, FontResolver, 1.0f).X > ContentSize.X
				 && ZQGlyphs::DrawGlyphIcon(OutDrawElements, ContentLayer, AllottedGeometry, Glyph, Centre, IconSize, GlyphStyle, FontResolver, 1.0f, 1))
		{
		}
		else
		{
			DrawFitted(Glyph.Label);
		}
	}
	else
	{
		DrawFitted(View.UnboundText);
	}
	int32 Top = ContentLayer + 2;
	if (bFocused && View.bEnabled)
	{
		// Starts above the content layers, so the focus mark is not covered by the chip's text or
		// icon.
		Top = FMath::Max(Top, PaintFocus(AllottedGeometry, OutDrawElements, Top, ChipPos, ChipSize));
	}
	return Top;
}

int32 SZQRebindButton::PaintFocus(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 LayerId, const FVector2f& ChipPos, const FVector2f& ChipSize) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FString Kind = Skin->GetString(Parts.Focus, "kind", TEXT("fill"));
	const float Thickness = FMath::Max(Skin->GetNumber(Parts.Focus, "width", 3.0f), 2.0f);
	FLinearColor Color = Skin->GetStyleColor(Parts.Focus, "color", FLinearColor::Transparent);
	// Zero alpha stands for a theme that names no focus colour. The focus box's visible border
	// colour comes next, then the accent.
	if (!(Color.A > 0.0f))
	{
		const FZQBoxStyle& FocusBox = Skin->GetBoxStyle(Parts.Focus);
		Color = FocusBox.Border.IsVisible() ? FocusBox.Border.Fill.Color : Skin->GetColor("accent", FLinearColor::White);
	}
	// The painters multiply by the inherited opacity themselves.
	if (Kind.Equals(TEXT("brackets"), ESearchCase::IgnoreCase))
	{
		const float Grow = 6.0f;
		// Growing by 6 on each side turns a 104 by 40 chip into a 116 by 52 frame around the same
		// centre.
		ZQPaint::DrawCornerBrackets(Elements, LayerId, Geometry, ChipPos - FVector2f(Grow, Grow), ChipSize + FVector2f(2.0f * Grow, 2.0f * Grow),
			Skin->GetNumber(Parts.Focus, "length", 14.0f), Thickness, Color);
		return LayerId + 1;
	}
	if (Kind.Equals(TEXT("bar"), ESearchCase::IgnoreCase) || Kind.Equals(TEXT("underline"), ESearchCase::IgnoreCase))
	{
		FZQFill Fill;
		Fill.Kind = FZQFill::KindSolid;
		Fill.Color = Color;
		ZQPaint::FillRect(Elements, LayerId, Geometry, FVector2f(ChipPos.X, ChipPos.Y + ChipSize.Y + 4.0f), FVector2f(ChipSize.X, Thickness), Fill, FVector4f(0.0f, 0.0f, 0.0f, 0.0f),
			1.0f);
		return LayerId + 1;
	}
	// Any other kind, the default "fill" included, gets a ring that follows the keycap's corner
	// shape.
	const FZQBoxStyle& Keycap = Skin->GetBoxStyle(Parts.Keycap);
	FZQBoxStyle Ring;
	Ring.Border.Width = Thickness;
	Ring.Border.Fill.Kind = FZQFill::KindSolid;
	Ring.Border.Fill.Color = Color;
	for (int32 Corner = 0; Corner < 4; ++Corner)
	{
		Ring.Radius[Corner] = Keycap.Radius[Corner] + 4.0f;
	}
	// Square or rounded corners stay free of a chamfer; only an existing one is widened.
	Ring.Chamfer = Keycap.Chamfer > 0.0f ? Keycap.Chamfer + 2.0f : 0.0f;
	Ring.CornerMask = Keycap.CornerMask;
	// A thickness of 3 puts the ring's outer edge 7 units beyond the chip on each side.
	const float Grow = Thickness + 4.0f;
	return ZQPaint::DrawBox(Elements, LayerId, Geometry, ChipPos - FVector2f(Grow, Grow), ChipSize + FVector2f(2.0f * Grow, 2.0f * Grow), Ring, 1.0f);
}

FReply SZQRebindButton::OnFocusReceived(const FGeometry& /*MyGeometry*/, const FFocusEvent& /*InFocusEvent*/)
{
	SetFlag(bFocused, true);
	return FReply::Handled();
}

void SZQRebindButton::OnFocusLost(const FFocusEvent& /*InFocusEvent*/)
{
	SetFlag(bFocused, false);
}

void SZQRebindButton::OnMouseEnter(const FGeometry& /*MyGeometry*/, const FPointerEvent& /*MouseEvent*/)
{
	SetFlag(bHovered, true);
}

void SZQRebindButton::OnMouseLeave(const FPointerEvent& /*MouseEvent*/)
{
	SetFlag(bHovered, false);
}

FReply SZQRebindButton::OnMouseButtonDown(const FGeometry& /*MyGeometry*/, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !View.bEnabled || View.bCapturing)
	{
		return FReply::Unhandled();
	}
	SetFlag(bPressed, true);
	// Capturing the mouse brings the release here even when the pointer has left the button, so
	// the press can be ended.
	return FReply::Handled().CaptureMouse(SharedThis(this));
}

FReply SZQRebindButton::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !bPressed)
	{
		return FReply::Unhandled();
	}
	// Cleared before OnClicked runs, so a handler that pushes a new view finds the press already
	// over.
	SetFlag(bPressed, false);
	if (View.bEnabled && MyGeometry.IsUnderLocation(MouseEvent.GetScreenSpacePosition()))
	{
		OnClicked.ExecuteIfBound();
	}
	return FReply::Handled().ReleaseMouseCapture();
}

void SZQRebindButton::OnMouseCaptureLost(const FCaptureLostEvent& /*CaptureLostEvent*/)
{
	// No release may follow a lost capture, so the press ends here without a click.
	SetFlag(bPressed, false);
}

FReply SZQRebindButton::OnKeyDown(const FGeometry& /*MyGeometry*/, const FKeyEvent& InKeyEvent)
{
	// Repeats are ignored so that holding the accept key clicks once. During a capture the key is
	// left unhandled here.
	if (!View.bEnabled || View.bCapturing || InKeyEvent.IsRepeat() || !ZQKeys::IsAcceptKey(InKeyEvent))
	{
		return FReply::Unhandled();
	}
	OnClicked.ExecuteIfBound();
	return FReply::Handled();
}

FCursorReply SZQRebindButton::OnCursorQuery(const FGeometry& /*MyGeometry*/, const FPointerEvent& /*CursorEvent*/) const
{
	return View.bEnabled ? FCursorReply::Cursor(EMouseCursor::Hand) : FCursorReply::Unhandled();
}
