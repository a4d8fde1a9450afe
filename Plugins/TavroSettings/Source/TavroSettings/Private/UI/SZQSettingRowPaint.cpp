// How the setting row measures and draws itself: its value cell's width, its layout, and the menu's
// row box, focus frame, marks and value controls drawn with the row's own state.
#include "Rendering/DrawElements.h"
#include "Styling/WidgetStyle.h"
#include "UI/SZQSettingRow.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQIcons.h"
#include "UI/ZQMenuCore.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQPaintMarks.h"
#include "UI/ZQStyleKey.h"
#include "ZQEasing.h"

namespace
{
	constexpr uint8 RowPaintOutCubic = static_cast<uint8>(zq::Easing::OutCubic);
	// Fitted texts kept before the cache starts again.
	constexpr int32 RowPaintMaxStyledTexts = 512;

	// Clamping the alpha before the multiply keeps a colour stored above 1 from cancelling part of
	// the fade: 1.6 at opacity 0.5 gives 0.5, not 0.8. Opacity itself is taken as given.
	FLinearColor RowPaintFaded(FLinearColor Colour, float Opacity)
	{
		Colour.A = FMath::Clamp(Colour.A, 0.0f, 1.0f) * Opacity;
		return Colour;
	}

	// Anything that is neither a chevron nor a segment counts as the slider's track, so a new hit
	// kind needs its own case here.
	uint8 RowZoneKind(uint8 HitKind)
	{
		switch (HitKind)
		{
		case EZQHitKind::PreviousValue:
			return FZQRowHitZone::PreviousChevron;
		case EZQHitKind::NextValue:
			return FZQRowHitZone::NextChevron;
		case EZQHitKind::Segment:
			return FZQRowHitZone::Segment;
		default:
			return FZQRowHitZone::SliderTrack;
		}
	}
}

// Takes the widest of both state words and the current value, each in plain and focused style, so
// the cell keeps its width when the value flips or focus arrives.
float SZQSettingRow::GetToggleTextWidth() const
{
	if (!Skin)
	{
		return 0.0f;
	}
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQTextStyle& Plain = Skin->GetTextStyle(Parts.RowValue);
	const FZQTextStyle& Focused = Skin->GetTextStyle(Parts.RowValue, EZQStyleState::Focus);
	float Widest = 0.0f;
	for (const FText& Text : {Painter->GetText(TEXT("on"), TEXT("On")), Painter->GetText(TEXT("off"), TEXT("Off")), View.ValueText})
	{
		Widest = FMath::Max(Widest, FMath::Max(Painter->MeasureLabelWidth(Text, Plain), Painter->MeasureLabelWidth(Text, Focused)));
	}
	return Widest;
}

// The array is emptied first, so a caller without a skin gets false and no stale widths.
bool SZQSettingRow::GetSegmentWidths(TArray<float>& OutWidths) const
{
	OutWidths.Reset();
	return Skin && Painter->MeasureChoiceSegments(View, OutWidths);
}

float SZQSettingRow::GetLabelWidth() const
{
	if (!Skin || !FontResolver)
	{
		return 0.0f;
	}
	return Painter->MeasureLabelWidth(View.Label, Skin->GetTextStyle(FZQStyleParts::Get().RowLabel));
}

// ComputeDesiredSize and OnPaint both take the cell's width from here, so a change for one kind of
// row alters its measured size and its drawing together.
float SZQSettingRow::GetControlWidth() const
{
	if (!Skin)
	{
		return 0.0f;
	}
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	switch (View.Kind)
	{
	case 0:
	{
		const float T = GetToggleTextWidth();
		if (Look.IsStyleWord(Parts.Toggle, "kind", "segmented", "switch"))
		{
			// Both halves must hold the widest word with 28 units to spare: a word of 70 gives
			// 196, while one of 50 gives 156 and the style's 176 wins.
			return FMath::Max(Look.GetNumber(Parts.Toggle, "width", 176.0f), 2.0f * T + 56.0f);
		}
		if (Look.IsStyleWord(Parts.Toggle, "kind", "text", "switch"))
		{
			return FMath::Max(T + 28.0f, 160.0f);
		}
		const bool bCheckbox = Look.IsStyleWord(Parts.Toggle, "kind", "checkbox", "switch");
		// A checkbox is square, so its height serves as its width. A shown value adds its text
		// plus 14, at least 96: a 64 wide switch with a 40 wide word becomes 160.
		const float Width = bCheckbox ? Look.GetNumber(Parts.Toggle, "height", 30.0f) : Look.GetNumber(Parts.Toggle, "width", 64.0f);
		return Look.GetStyleBool(Parts.Toggle, "show_value", false) ? Width + FMath::Max(T + 14.0f, 96.0f) : Width;
	}
	case 1:
		return Look.GetNumber(Parts.Slider, "width", 340.0f);
	case 2:
	{
		const float B = Look.GetNumber(Parts.Choice, "width", 320.0f);
		const float K = Look.GetNumber(Parts.Choice, "chevron_size", 12.0f);
		const FZQTextStyle& Focused = Look.GetTextStyle(Parts.RowValue, EZQStyleState::Focus);
		// All options are measured, not just the current one, so the cell doesn't resize as the
		// player steps through them. The current text starts the search in case it is wider than
		// the options or there are none.
		float L = Painter->MeasureLabelWidth(View.ValueText, Focused);
		for (const FZQOptionView& Option : View.Options)
		{
			L = FMath::Max(L, Painter->MeasureLabelWidth(Option.Label, Focused));
		}
		// Room for the chevrons and the longest text, between the style's width and one and a half
		// times it. With 320 and a chevron of 12, a text of 200 stays at 320, 300 gives 372, and
		// 500 is capped at 480.
		const float U = FMath::Max(FMath::Min(4.0f * K + L + 24.0f, 1.5f * B), B);
		// This is the painter's shared scratch array, borrowed to avoid an allocation on each
		// measure. Its contents last only until the next measure, so don't keep the reference.
		TArray<float>& Segments = Painter->MeasureSegments;
		if (GetSegmentWidths(Segments))
		{
			float Sum = 0.0f;
			for (const float Segment : Segments)
			{
				Sum += Segment;
			}
			// Segments may widen the cell only up to the same cap. If their sum goes past it, the
			// width falls back to the one worked out for a single text.
			if (Sum <= 1.5f * B)
			{
				return FMath::Max(Sum, U);
			}
		}
		return U;
	}
	case 4:
		// A value too long for the 300 limit is cut with an ellipsis when OnPaint draws it.
		return FMath::Clamp(Painter->MeasureLabelWidth(View.ValueText, Look.GetTextStyle(Parts.RowValue)) + 8.0f, 120.0f, 300.0f);
	default:
		return 40.0f;
	}
}

// Returns the text in the style's case, cut to MaxWidth. A MaxWidth of zero or less means no cut.
FText SZQSettingRow::GetStyledText(const FText& Text, const FZQTextStyle& Style, float MaxWidth) const
{
	if (Text.IsEmpty())
	{
		return Text;
	}
	// The key holds the style fields that shape the result. Colour is left out, so a hover or
	// focus fade reuses the same entry. A new style field that alters case or width must be added
	// here, or old results would be returned for it.
	const FString Key = FString::Printf(TEXT("%s|%s|%.1f|%d|%.0f|%.3f"), *Text.ToString(), *Style.Font.ToString(), Style.Size, Style.bUpper ? 1 : 0, Style.Tracking, MaxWidth);
	if (const FText* Cached = StyledTextCache.Find(Key))
	{
		return *Cached;
	}
	// The cache is emptied whole instead of dropping single entries. The test comes before the
	// add, so it can reach 513 entries.
	if (StyledTextCache.Num() > RowPaintMaxStyledTexts)
	{
		StyledTextCache.Reset();
	}
	// Case is applied before measuring because capitals usually take more room than the text as
	// written.
	FText Shown = ZQPaint::ApplyCase(Text, Style);
	if (MaxWidth > 0.0f && ZQPaint::MeasureText(Shown, Style, FontResolver, 1.0f).X > MaxWidth)
	{
		// The longest prefix that still fits with the ellipsis after it.
		const FString Full = Shown.ToString();
		const auto Cut = [&Full](int32 Count) {
			FString Prefix = Full.Left(Count);
			Prefix.AppendChar(TCHAR(0x2026));
			return FText::FromString(MoveTemp(Prefix));
		};
		int32 Low = 0;
		int32 High = Full.Len();
		while (Low < High)
		{
			// The middle is rounded up so that setting Low to it always moves forward. With Low 3
			// and High 4, rounding down would pick 3 again and the loop would never end. If not
			// even one character fits, the ellipsis alone remains.
			const int32 Middle = (Low + High + 1) / 2;
			if (ZQPaint::MeasureText(Cut(Middle), Style, FontResolver, 1.0f).X > MaxWidth)
			{
				High = Middle - 1;
			}
			else
			{
				Low = Middle;
			}
		}
		Shown = Cut(Low);
	}
	StyledTextCache.Add(Key, Shown);
	return Shown;
}

FVector2D SZQSettingRow::ComputeDesiredSize(float) const
{
	if (!bHasView || !Skin || !FontResolver)
	{
		return FVector2D::ZeroVector;
	}
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQBoxStyle& Box = Skin->GetBoxStyle(Parts.Row);
	// The 56 is the 24 unit gap and the 32 unit mark room that OnPaint takes off the label, so at
	// this width a resting label is shown uncut.
	const float Width = GetControlWidth() + GetLabelWidth() + Box.Padding.Left + 56.0f + Box.Padding.Right;
	const float A = Painter->MeasureLineHeight(Skin->GetTextStyle(Parts.RowLabel));
	const float R = Box.Height > 0.0f ? Box.Height : 60.0f;
	// The tallest of three wins: a label line of 40 asks for 70 and beats the usual 60, and no row
	// goes below 44.
	return FVector2D(Width, FMath::Max3(1.75f * A, R, 44.0f));
}

int32 SZQSettingRow::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements, int32 LayerId,
	const FWidgetStyle& InWidgetStyle, bool) const
{
	// Both lists are cleared before the early return, so a row that can't draw leaves no zones
	// from an earlier paint to be hit.
	HitZones.Reset();
	Painter->HitRegions.Reset();
	if (!bHasView || !Skin || !FontResolver)
	{
		return LayerId;
	}
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	const FZQMenuCore& Paint = *Painter;
	const FGeometry& Geometry = AllottedGeometry;
	FSlateWindowElementList& Elements = OutDrawElements;

	const float Opacity = InWidgetStyle.GetColorAndOpacityTint().A;
	const FVector2D Size = Geometry.GetLocalSize();
	const float W = float(Size.X);
	const float H = float(Size.Y);
	float X = 0.0f;
	const float Y = 0.0f;
	if (!bReduceMotion && ShakeTime > 0.0f)
	{
		// The swing is 5 units while ShakeTime is at least 0.25 and shrinks evenly below that: at
		// 0.1 it is 2. It goes into X, so box, label and cell move together.
		X += FMath::Sin(70.0f * ShakeTime) * 5.0f * FMath::Clamp(4.0f * ShakeTime, 0.0f, 1.0f);
	}

	const bool bDisabled = !View.bEnabled || View.bLocked;
	// Hover, focus and press are not set as states here. They go to the blend calls as weights, so
	// the look moves gradually between styles.
	const uint32 States = (bDisabled ? uint32(EZQStyleState::Disabled) : 0u) | (View.bChanged ? uint32(EZQStyleState::Changed) : 0u);
	const float HoverWeight = zq::Ease(RowPaintOutCubic, Hover);
	const float FocusWeight = zq::Ease(RowPaintOutCubic, Focus);
	const float PressWeight = Press;
	int32 Highest = LayerId;

	FZQBoxStyle RowBox = Look.BlendBoxStyle(Parts.Row, States, HoverWeight, FocusWeight, PressWeight);
	if (bReduceMotion)
	{
		// Reduced motion drops only the box's scaling and shift; its colours still blend.
		RowBox.Scale = 1.0f;
		RowBox.Offset = FVector2f(0.0f, 0.0f);
	}
	Highest = FMath::Max(Highest, ZQPaint::DrawBox(Elements, LayerId, Geometry, FVector2f(X, Y), FVector2f(FMath::Max(W, 0.0f), FMath::Max(H, 0.0f)), RowBox, Opacity));
	const FZQMenuRect RowRect{X, Y, FMath::Max(W, 0.0f), FMath::Max(H, 0.0f)};
	if (FocusWeight > 0.001f)
	{
		Highest = FMath::Max(Highest, Paint.PaintRowFocus(Geometry, Elements, Highest, RowRect, FocusWeight * Opacity));
	}
	// Fixed once the box and focus frame are drawn, so everything after lies above them: the label
	// here, marks one layer up, the value control two up.
	const int32 Layer = Highest;

	// Padding comes from the style without hover, focus or press, so the content doesn't shift
	// while those blend.
	const FMargin& Pad = Look.GetBoxStyle(Parts.Row, States).Padding;
	const FZQTextStyle LabelStyle = Look.BlendTextStyle(Parts.RowLabel, States, HoverWeight, FocusWeight, PressWeight);
	float Offset = 0.0f;
	if (!bReduceMotion)
	{
		const float Rest = Look.GetNumber(Parts.RowLabel, "offset_x", 0.0f, States);
		// The resting offset is the fallback, so a theme that sets no focused one gets no shift.
		const float Focused = Look.GetNumber(Parts.RowLabel, "offset_x", Rest, States | EZQStyleState::Focus);
		Offset = Rest + (Focused - Rest) * FocusWeight;
	}

	// A long label takes room from a slider's or choice's cell, down to three quarters of it.
	float CellWidth = GetControlWidth();
	if (View.Kind != 0)
	{
		const float Room = W - Pad.Left - Pad.Right - 24.0f;
		const float LabelNatural = GetLabelWidth();
		if (Room > 0.0f && Room < LabelNatural + CellWidth && CellWidth > 0.0f)
		{
			// With 500 units of room and a cell of 320, a label of 250 shrinks the cell to 250. A
			// label of 300 would leave 200, so the cell stops at 240 and the label is cut instead.
			CellWidth *= FMath::Max((Room - LabelNatural) / CellWidth, 0.75f);
		}
	}
	const FZQMenuRect Cell{X + W - Pad.Right - CellWidth, Y, FMath::Max(CellWidth, 0.0f), FMath::Max(H, 0.0f)};
	const float LabelX = Pad.Left + X + Offset;
	// Keeps the label clear of the icon, which is centred 22 units left of the cell.
	const float MarkRoom = View.bRestartRequired || bDisabled ? 32.0f : 0.0f;
	const float LabelWidth = FMath::Max(Cell.X - 24.0f - LabelX - MarkRoom, 0.0f);
	Paint.DrawShownText(Elements, Layer, Geometry, FVector2f(LabelX, Y), FVector2f(LabelWidth, FMath::Max(H, 0.0f)), GetStyledText(View.Label, LabelStyle, LabelWidth), LabelStyle,
		FontResolver, 1.0f, Opacity);
	Highest = FMath::Max(Highest, Layer + 1);

	const float CentreY = Y + H / 2.0f;
	if (View.bChanged || View.bPending)
	{
		// The mark sits a little left of the middle of the padding, but at least 10 units in: a
		// padding of 40 puts it at 18, one of 20 at 10.
		const FVector2f Centre(X + FMath::Max(0.45f * Pad.Left, 10.0f), CentreY);
		Highest = FMath::Max(Highest, Paint.PaintRowMarkers(Geometry, Elements, Layer + 1, Centre, View.bPending && !View.bChanged, GetEasedMotion("marker", MarkerBlend), Opacity));
	}

	const FZQTextStyle ValueStyle = Look.BlendTextStyle(Parts.RowValue, States, HoverWeight, FocusWeight, PressWeight);
	const FLinearColor IconColour = RowPaintFaded(ValueStyle.Color, 0.9f * Opacity);
	const FVector2f IconCentre(Cell.X - 22.0f, CentreY);
	// The lock and the restart marker share one place, so a disabled row shows only the lock.
	if (bDisabled)
	{
		static const FName LockIcon(TEXT("lock"));
		if (ZQIcons::GetIconBrush(LockIcon, 18.0f))
		{
			ZQPaint::DrawIcon(Elements, Layer + 1, Geometry, LockIcon, IconCentre - FVector2f(9.0f, 9.0f), 18.0f, IconColour);
		}
		else
		{
			// Drawn: a padlock's body and its shackle.
			ZQPaint::FillRect(Elements, Layer + 1, Geometry, FVector2f(IconCentre.X - 6.48f, IconCentre.Y - 0.72f), FVector2f(12.96f, 9.36f), FZQFill::MakeSolid(IconColour),
				FVector4f(2.0f, 2.0f, 2.0f, 2.0f), 1.0f);
			ZQPaint::DrawArc(Elements, Layer + 1, Geometry, FVector2f(IconCentre.X, IconCentre.Y - 0.72f), 4.32f, -90.0f, 180.0f, 2.0f, IconColour);
		}
		Highest = FMath::Max(Highest, Layer + 2);
	}
	else if (View.bRestartRequired)
	{
		Highest = FMath::Max(Highest, Paint.PaintRestartMarker(Elements, Layer + 1, Geometry, IconCentre, 20.0f, IconColour));
	}

	// The painters read the row's animation state as the menu's row record.
	FZQValueState State;
	// State is a local copy, so whatever a painter writes into it is lost unless it is copied back
	// to the row after the call.
	State.Hover = Hover;
	State.Focus = Focus;
	State.Press = Press;
	State.NumberSpring = NumberSpring;
	State.PositionSpring = PositionSpring;
	State.ValueTextBlend = ValueTextBlend;
	State.ValueTextDirection = ValueTextDirection;
	State.PreviousValueText = PreviousValueText;
	State.MarkerBlend = MarkerBlend;
	State.TrackLeft = TrackStartX;
	State.TrackRight = TrackEndX;
	// Only the disabled state reaches the value control; the changed state affects just the row's
	// box and texts.
	const uint32 CellStates = States & uint32(EZQStyleState::Disabled);
	const int32 CellLayer = Layer + 2;
	switch (View.Kind)
	{
	case 0:
		Highest = FMath::Max(Highest, Paint.PaintToggleControl(Geometry, Elements, CellLayer, View, Cell, &State, CellStates, FocusWeight, Opacity, 0, true));
		break;
	case 1:
		Highest = FMath::Max(Highest, Paint.PaintSliderControl(Geometry, Elements, CellLayer, View, Cell, &State, CellStates, FocusWeight, Opacity, 0, true));
		// The slider's track ends are kept on the row, which hands them in again at the next
		// paint.
		TrackStartX = State.TrackLeft;
		TrackEndX = State.TrackRight;
		break;
	case 2:
		Highest = FMath::Max(Highest, Paint.PaintChoiceControl(Geometry, Elements, CellLayer, View, Cell, &State, CellStates, FocusWeight, Opacity, 0, true));
		break;
	case 4:
	{
		FZQTextStyle InfoStyle = ValueStyle;
		// Alignment 2 is right, so the text ends at the cell's right edge whatever the theme says.
		InfoStyle.Align = 2;
		Paint.DrawShownText(Elements, CellLayer, Geometry, FVector2f(Cell.X, Cell.Y), FVector2f(Cell.W, Cell.H), GetStyledText(View.ValueText, InfoStyle, Cell.W), InfoStyle,
			FontResolver, 1.0f, Opacity);
		Highest = FMath::Max(Highest, CellLayer + 1);
		break;
	}
	default:
	{
		// Full press and focus together push the chevron 7 units to the right, still inside the
		// cell, as its centre starts 10 units from the edge.
		const float Nudge = bReduceMotion ? 0.0f : 3.0f * PressWeight + 4.0f * FocusWeight;
		ZQPaint::DrawChevron(Elements, CellLayer, Geometry, FVector2f(Cell.X + Cell.W - 10.0f + Nudge, CentreY), 16.0f, 1.0f, 2.5f, RowPaintFaded(ValueStyle.Color, Opacity));
		Highest = FMath::Max(Highest, CellLayer + 1);
		break;
	}
	}

	// This must follow the switch, since it translates the regions gathered in the painter during
	// this paint into the row's own zones.
	for (const FZQHitRegion& Region : Painter->HitRegions)
	{
		HitZones.Add({RowZoneKind(Region.Kind), Region.X, Region.Y, Region.W, Region.H, Region.Index});
	}
	return Highest;
}
