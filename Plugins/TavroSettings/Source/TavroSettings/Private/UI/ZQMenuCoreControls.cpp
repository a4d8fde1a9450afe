// The settings menu's value controls: toggles (switch, segmented, checkbox, state text), choices
// (chevrons with position dots, or segments with a sliding highlight) and sliders (bar or
// segments), each with the pointer targets it offers.
#include "UI/ZQMenuCore.h"

#include "Rendering/DrawElements.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQEdgeFade.h"
#include "UI/ZQFill.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQPaintMarks.h"
#include "UI/ZQPaintShapes.h"
#include "UI/ZQRowDraws.h"
#include "UI/ZQStyleKey.h"
#include "ZQEasing.h"

namespace
{
	constexpr uint8 ControlOutCubic = static_cast<uint8>(zq::Easing::OutCubic);

	// Fades a colour for drawing. The alpha is clamped to 0..1 before the opacity multiplies it,
	// so an alpha of 1.5 at opacity 0.5 gives 0.5 and not 0.75. Opacity itself is not clamped.
	FLinearColor ControlAlpha(FLinearColor Colour, float Opacity)
	{
		Colour.A = FMath::Clamp(Colour.A, 0.0f, 1.0f) * Opacity;
		return Colour;
	}

	// Mixes all four channels linearly, alpha included. T is not clamped here, so a spring
	// position that may overshoot has to be clamped by the caller, as the segment labels do.
	FLinearColor ControlMix(const FLinearColor& A, const FLinearColor& B, float T)
	{
		return A + (B - A) * T;
	}

	FVector4f EqualCorners(float Radius)
	{
		return FVector4f(Radius, Radius, Radius, Radius);
	}

	// A plain box of one fill with another box's corners.
	FZQBoxStyle ControlBoxWithCorners(const FZQFill& Fill, const FZQBoxStyle& Shape)
	{
		// Only corner radii, chamfer and corner mask are taken over. Border and shadow keep the
		// defaults of a new style, so a highlight laid over a track does not repeat the track's
		// border or shadow.
		FZQBoxStyle Box;
		Box.Background = Fill;
		for (int32 Corner = 0; Corner < 4; ++Corner)
		{
			Box.Radius[Corner] = Shape.Radius[Corner];
		}
		Box.Chamfer = Shape.Chamfer;
		Box.CornerMask = Shape.CornerMask;
		return Box;
	}
}

// Writes the value text right-aligned between the left edge of the value cell and the control,
// ending 14 units before the control. A control that fills the cell leaves a width of 0, never a
// negative one. The style switch is checked here because the checkbox calls this unconditionally;
// the switch kind also checks its kept copy first.
void FZQMenuCore::PaintToggleValueLabel(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FZQSettingView& View, const FZQMenuRect& ValueRect,
	float ControlLeft, const FZQTextStyle& Style, float Opacity) const
{
	if (!Skin->GetStyleBool(FZQStyleParts::Get().Toggle, "show_value", false))
	{
		return;
	}
	FZQTextStyle Right = Style;
	Right.Align = 2;
	const float Width = FMath::Max(ControlLeft - 14.0f - ValueRect.X, 0.0f);
	DrawShownText(Elements, Layer, Geometry, FVector2f(ValueRect.X, ValueRect.Y), FVector2f(Width, FMath::Max(ValueRect.H, 0.0f)), GetStyledText(View.ValueText, Right, Width), Right,
		FontResolver, 1.0f, Opacity);
}

// Paints one toggle by the kind that ResolveToggleLook stored: 1, 2 and 3 have a branch each that
// returns, and the rest of the body is the switch. The result is at least one past the highest
// layer the method hands out itself. Only the segmented kind adds hit regions here. ValueState may
// be null; the toggle is then drawn at rest.
int32 FZQMenuCore::PaintToggleControl(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FZQSettingView& View, const FZQMenuRect& ValueRect,
	const FZQValueState* ValueState, uint32 States, float Focus, float Opacity, int32 RowIndex, bool bInteractive) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	const bool bOn = View.bValue;
	// The spring may overshoot; the knob follows it, the colours only the clamped part, and jump
	// at least 65 % of the way at once.
	const float Position = ValueState ? ValueState->PositionSpring.position : (bOn ? 1.0f : 0.0f);
	const float Clamped = FMath::Clamp(Position, 0.0f, 1.0f);
	// The colour share stays on the side of the new value: turning on starts at 0.65 although the
	// position is still 0, and turning off starts at 0.35 although it is still 1. At rest it is
	// exactly 1 or 0. A position of 0.8 while turning on passes through as 0.8.
	const float Colour = bOn ? FMath::Max(Clamped, 0.65f) : FMath::Min(Clamped, 0.35f);
	const float X = ValueRect.X;
	const float Y = ValueRect.Y;
	const float W = ValueRect.W;
	const float H = ValueRect.H;

	// The toggle's look is kept in the row's record while its states, focus, height and look stay.
	TOptional<FZQToggleLook> FreshLook;
	// With a value state the look lives in that state's record and survives between paints,
	// although this method is const. Without one, a local look is created and resolved for this
	// call; FreshLook has to stay in scope as long as Kept refers to it.
	FZQToggleLook& Kept = ValueState ? ValueState->Draws.Toggle : FreshLook.Emplace();
	if (!Kept.IsFor(States, bOn, Focus, H, Look.GetLookRevision()))
	{
		ResolveToggleLook(Kept, States, bOn, Focus, H);
	}
	const FZQFill& TrackOff = Kept.TrackOff;
	const FZQFill& TrackOn = Kept.TrackOn;
	const FZQTextStyle& ValueStyle = Kept.Value;
	int32 Highest = Layer;

	if (Kept.Kind == 1)
	{
		// A copy, because the background is replaced below. Writing to Kept.Track here would
		// change the resolved look for later paints.
		FZQBoxStyle Track = Kept.Track;
		// At least 4 units stay free above and below the track: a wanted height of 36 in a cell of
		// 30 becomes 22, starting 4 below the top of the cell.
		const float Height = FMath::Min(Look.GetNumber(Parts.Toggle, "height", 36.0f), H - 8.0f);
		const float Top = Y + H / 2.0f - Height / 2.0f;
		Track.Background = TrackOff;
		Highest = FMath::Max(Highest, ZQPaint::DrawBox(Elements, Layer, Geometry, FVector2f(X, Top), FVector2f(FMath::Max(W, 0.0f), FMath::Max(Height, 0.0f)), Track, Opacity));
		const float Half = W / 2.0f;
		const FZQBoxStyle Highlight = ControlBoxWithCorners(TrackOn, Track);
		// The highlight covers one half and travels by the clamped position, so a spring overshoot
		// cannot push it out of the track.
		Highest = FMath::Max(Highest, ZQPaint::DrawBox(Elements, Layer + 3, Geometry, FVector2f(X + Half * Clamped, Top), FVector2f(FMath::Max(Half, 0.0f), FMath::Max(Height, 0.0f)), Highlight, Opacity));
		static const FString OffKey(TEXT("off"));
		static const FString OffText(TEXT("Off"));
		static const FString OnKey(TEXT("on"));
		static const FString OnText(TEXT("On"));
		FZQTextStyle Label = ValueStyle;
		Label.Align = 1;
		const FLinearColor Selected = Look.GetStyleColor(Parts.Toggle, "text_on", FLinearColor(0.0f, 0.0f, 0.0f, 1.0f), States);
		const FLinearColor Other = Look.GetStyleColor(Parts.Toggle, "text_off", ValueStyle.Color, States);
		for (int32 Side = 0; Side < 2; ++Side)
		{
			// Side 0 is off and side 1 is on. The label colours swap with the value at once, while
			// the highlight is still sliding.
			Label.Color = (Side == 1) == bOn ? Selected : Other;
			const FText Text = GetStyledText(Side == 0 ? GetText(OffKey, OffText) : GetText(OnKey, OnText), Label, Half - 8.0f);
			DrawShownText(Elements, Layer + 6, Geometry, FVector2f(X + Half * float(Side), Top), FVector2f(Half, FMath::Max(Height, 0.0f)), Text, Label, FontResolver, 1.0f, Opacity);
			if (bInteractive)
			{
				// The region takes the full cell height, not just the track, and carries the side
				// as its index, so a hit on 1 stands for on.
				HitRegions.Add({EZQHitKind::Segment, X + Half * float(Side), Y, FMath::Max(Half, 0.0f), FMath::Max(H, 0.0f), RowIndex, Side, NAME_None});
			}
		}
		return FMath::Max(Highest, Layer + 7);
	}

	if (Kept.Kind == 2)
	{
		FZQBoxStyle Track = Kept.Track;
		const float Height = FMath::Min(Look.GetNumber(Parts.Toggle, "height", 30.0f), H - 8.0f);
		const float Box = FMath::Max(Height, 0.0f);
		const float Top = Y + H / 2.0f - Height / 2.0f;
		const float Left = X + W - Height;
		// The mark stays while the toggle is on and, after turning off, until the position has
		// fallen to 0.01, so that it shrinks away instead of vanishing at once.
		const bool bMark = bOn || Clamped > 0.01f;
		if (Look.IsStyleWord(Parts.Toggle, "shape", "diamond", "square"))
		{
			const FVector2f Centre(Left + Box / 2.0f, Top + Box / 2.0f);
			const float Half = Height / 2.0f;
			const FVector2f Outline[] = {{Centre.X, Centre.Y - Half}, {Centre.X + Half, Centre.Y}, {Centre.X, Centre.Y + Half}, {Centre.X - Half, Centre.Y}};
			const FZQBorderSide& Border = Track.Border;
			// The diamond has no filled track behind it, so its outline must always show: without
			// a visible border it takes the average colour of the on fill, and the line is never
			// thinner than 2.
			const FLinearColor Line = Border.Width > 0.0f && Border.Fill.IsVisible() ? Border.Fill.GetAverageColor() : TrackOn.GetAverageColor();
			ZQPaint::DrawPolyline(Elements, Layer, Geometry, MakeArrayView(Outline), FMath::Max(Border.Width, 2.0f), ControlAlpha(Line, Opacity), true);
			if (bMark)
			{
				// The inner diamond grows with the colour share: with a height of 30 its size is
				// 15.6 when fully on and about 10.1 at the first jump to 0.65.
				ZQPaint::DrawDiamond(Elements, Layer + 1, Geometry, Centre, 0.52f * Height * Colour, ControlAlpha(TrackOn.GetAverageColor(), Opacity));
			}
			Highest = FMath::Max(Highest, Layer + 2);
		}
		else
		{
			Track.Background = FZQFill::Lerp(TrackOff, TrackOn, Colour);
			Highest = FMath::Max(Highest, ZQPaint::DrawBox(Elements, Layer, Geometry, FVector2f(Left, Top), FVector2f(Box, Box), Track, Opacity));
			if (bMark)
			{
				const float N = Height;
				// The tick's three corners are fractions of the box size, so the mark scales with
				// the box: A is the left end, B the low corner and C the upper right end.
				const FVector2f A(Left + 0.24f * N, Top + 0.52f * N);
				const FVector2f B(Left + 0.43f * N, Top + 0.70f * N);
				const FVector2f C(Left + 0.77f * N, Top + 0.30f * N);
				const FLinearColor Tick = ControlAlpha(Look.GetStyleColor(Parts.Toggle, "knob_bg", FLinearColor::White, States), Opacity);
				const float Thickness = FMath::Max(0.11f * N, 2.5f);
				// The tick is drawn like a pen stroke: the first half of the share runs from A to
				// B, the second from B to C. Since the share jumps over the middle, turning on
				// starts with the second stroke at 2 * 0.65 - 1 = 0.3 of its length, and turning
				// off starts with the first at 2 * 0.35 = 0.7.
				if (Colour < 0.5f)
				{
					const FVector2f Points[] = {A, A + (B - A) * (2.0f * Colour)};
					ZQPaint::DrawPolyline(Elements, Layer + 3, Geometry, MakeArrayView(Points), Thickness, Tick, false);
				}
				else
				{
					const FVector2f Points[] = {A, B, B + (C - B) * (2.0f * Colour - 1.0f)};
					ZQPaint::DrawPolyline(Elements, Layer + 3, Geometry, MakeArrayView(Points), Thickness, Tick, false);
				}
				Highest = FMath::Max(Highest, Layer + 4);
			}
		}
		PaintToggleValueLabel(Geometry, Elements, Layer + 4, View, ValueRect, Left, ValueStyle, Opacity);
		return FMath::Max(Highest, Layer + 5);
	}

	if (Kept.Kind == 3)
	{
		static const FString OffKey(TEXT("off"));
		static const FString OffText(TEXT("Off"));
		static const FString OnKey(TEXT("on"));
		static const FString OnText(TEXT("On"));
		// A value text supplied by the view wins; the on and off texts are used only when it is
		// empty.
		const FText State = View.ValueText.IsEmpty() ? (bOn ? GetText(OnKey, OnText) : GetText(OffKey, OffText)) : View.ValueText;
		FZQTextStyle Right = ValueStyle;
		Right.Align = 2;
		const FText Shown = GetStyledText(State, Right, 0.0f);
		DrawShownText(Elements, Layer, Geometry, FVector2f(X, Y), FVector2f(FMath::Max(W, 0.0f), FMath::Max(H, 0.0f)), Shown, Right, FontResolver, 1.0f, Opacity);
		// The text measured has already been through GetStyledText, so the measuring style no
		// longer asks for capitals. The width must fit the drawn string, because the dot is placed
		// from it.
		FZQTextStyle AsShown = Right;
		AsShown.bUpper = false;
		const float TextWidth = MeasureLabelWidth(Shown, AsShown);
		const FLinearColor Ink = ControlAlpha(ValueStyle.Color, Opacity);
		FLinearColor Dot = Ink;
		// Only the fill fades with the share while the ring keeps the full ink, so off at rest is
		// a hollow ring and on a filled dot.
		Dot.A *= Colour;
		// The text ends at the right edge of the cell. The centre lies 19 before the text's start,
		// which with a radius of 5 leaves a gap of 14.
		ZQPaint::DrawCircle(Elements, Layer, Geometry, FVector2f(X + W - TextWidth - 19.0f, Y + H / 2.0f), 5.0f, Dot, 2.0f, Ink);
		return Layer + 1;
	}

	// The switch: its track's fill follows the colour position, its knob the spring.
	const float Height = Kept.Height;
	const float Top = Y + H / 2.0f - Height / 2.0f;
	// The width is limited at paint time because the cell's width is not among the values the kept
	// look is checked against; only its height is.
	const float Width = FMath::Min(Kept.Width, W);
	const float Left = X + W - Width;
	// The mixed fill is kept with the share it was made for, so a toggle at rest does no mixing. A
	// freshly resolved look holds -1, which no share in 0..1 equals, so its first paint always
	// mixes.
	if (Kept.TrackColour != Colour)
	{
		Kept.Track.Background = FZQFill::Lerp(TrackOff, TrackOn, Colour);
		Kept.TrackColour = Colour;
	}
	Highest = FMath::Max(Highest, ZQPaint::DrawBox(Elements, Layer, Geometry, FVector2f(Left, Top), FVector2f(FMath::Max(Width, 0.0f), FMath::Max(Height, 0.0f)), Kept.Track, Opacity));
	const float Knob = Kept.KnobSize;
	const float Gap = Height - Knob;
	// Half the gap between track and knob height stays free at each end. With height 32, knob 24
	// and width 64 the gap is 8, and the knob's left edge runs from 4 to 36, ending 4 before the
	// track's right edge. The unclamped position lets it overshoot.
	const FVector2f KnobAt(Left + Gap / 2.0f + (Width - Gap - Knob) * Position, Top + Gap / 2.0f);
	Highest = FMath::Max(Highest, ZQPaint::DrawBox(Elements, Layer + 3, Geometry, KnobAt, FVector2f(FMath::Max(Knob, 0.0f), FMath::Max(Knob, 0.0f)), Kept.Knob, Opacity));
	if (Kept.bShowValue)
	{
		PaintToggleValueLabel(Geometry, Elements, Layer + 6, View, ValueRect, Left, ValueStyle, Opacity);
	}
	return FMath::Max(Highest, Layer + 7);
}

// Fills a look with the style values that need not be looked up on each paint. Everything passed
// in is stored beside the results, together with the look revision, so that the painter can tell
// when they no longer hold. A new input that affects the look must join both this record and the
// painter's check.
void FZQMenuCore::ResolveToggleLook(FZQToggleLook& Out, uint32 States, bool bOn, float Focus, float CellHeight) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	Out.TrackOff = Look.GetStyleFill(Parts.Toggle, "track_off", FZQFill::MakeSolid(FLinearColor(1.0f, 1.0f, 1.0f, 0.12f)), States);
	Out.TrackOn = Look.GetStyleFill(Parts.Toggle, "track_on", FZQFill::MakeSolid(Look.GetColor("accent", FLinearColor::White)), States);
	// The on or off state is added for the track box only; the two track fills, the value text and
	// the knob are resolved with the plain states.
	Out.Track = Look.BlendBoxStyle(Parts.Toggle, States | (bOn ? EZQStyleState::On : EZQStyleState::Off), 0.0f, Focus, 0.0f);
	Out.Value = Look.BlendTextStyle(Parts.RowValue, States, 0.0f, Focus, 0.0f);
	Out.Kind = 0;
	if (Look.IsStyleWord(Parts.Toggle, "kind", "segmented", "switch"))
	{
		Out.Kind = 1;
	}
	else if (Look.IsStyleWord(Parts.Toggle, "kind", "checkbox", "switch"))
	{
		Out.Kind = 2;
	}
	else if (Look.IsStyleWord(Parts.Toggle, "kind", "text", "switch"))
	{
		Out.Kind = 3;
	}
	// No valid share is negative, so this marks the track's background as not yet mixed.
	Out.TrackColour = -1.0f;
	Out.States = States;
	Out.bOn = bOn;
	Out.Focus = Focus;
	Out.CellHeight = CellHeight;
	Out.LookRevision = Look.GetLookRevision();
	Out.bKept = true;
	// The values below serve the switch alone. The record of inputs has to be complete before this
	// return, since the other kinds are kept by it too.
	if (Out.Kind != 0)
	{
		return;
	}

	// The switch, also for a kind the painter does not know.
	const float Height = FMath::Min(Look.GetNumber(Parts.Toggle, "height", 32.0f), CellHeight - 8.0f);
	Out.Height = Height;
	Out.Width = Look.GetNumber(Parts.Toggle, "width", 64.0f);
	FZQBoxStyle& Track = Out.Track;
	// Ends become half circles only when the style gives neither a chamfer nor a radius. An
	// explicit radius of 0 therefore keeps square corners.
	if (Track.Chamfer <= 0.0f && !Look.HasStyleValue(Parts.Toggle, "radius"))
	{
		for (float& Corner : Track.Radius)
		{
			Corner = Height / 2.0f;
		}
	}
	const float Knob = FMath::Min(Look.GetNumber(Parts.Toggle, "knob", Height - 8.0f), Height);
	Out.KnobSize = Knob;
	FZQBoxStyle KnobBox;
	KnobBox.Background = Look.GetStyleFill(Parts.Toggle, "knob_bg", FZQFill::MakeSolid(FLinearColor::White), States);
	KnobBox.Border = Look.GetStyleBorder(Parts.Toggle, "knob_border", FZQBorderSide(), States);
	for (float& Corner : KnobBox.Radius)
	{
		// The knob is no rounder than its track: a knob of 24 in a track with radius 16 gets 12
		// and is a circle, while a track radius of 4 gives the knob 4.
		Corner = FMath::Min(Knob / 2.0f, Track.Radius[0]);
	}
	// A chamfered track gets a knob cut in proportion, but by at least 2: a chamfer of 10 gives 6,
	// and one of 3 gives 2 rather than 1.8.
	KnobBox.Chamfer = Track.Chamfer > 0.0f ? FMath::Max(0.6f * Track.Chamfer, 2.0f) : 0.0f;
	KnobBox.CornerMask = Track.CornerMask;
	KnobBox.ShadowOffset = FVector2f(0.0f, 2.0f);
	KnobBox.ShadowBlur = 4.0f;
	KnobBox.ShadowColor = FLinearColor(0.0f, 0.0f, 0.0f, 0.25f);
	Out.Knob = KnobBox;
	Out.bShowValue = Look.GetStyleBool(Parts.Toggle, "show_value", false);
}

// Draws one position dot around its centre. Colour must already contain the opacity, as none is
// applied here. The diamond gets a size factor of 1.3, and bDiamond wins if both flags are set.
void FZQMenuCore::PaintChoiceDot(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, bool bDiamond, bool bSquare, FVector2f Centre, float Size,
	const FLinearColor& Colour) const
{
	if (bDiamond)
	{
		ZQPaint::DrawDiamond(Elements, Layer, Geometry, Centre, 1.3f * Size, Colour);
	}
	else if (bSquare)
	{
		ZQPaint::FillRect(Elements, Layer, Geometry, Centre - FVector2f(Size, Size) / 2.0f, FVector2f(Size, Size), FZQFill::MakeSolid(Colour), EqualCorners(0.0f), 1.0f);
	}
	else
	{
		ZQPaint::DrawCircle(Elements, Layer, Geometry, Centre, Size / 2.0f, Colour, 0.0f, FLinearColor::Transparent);
	}
}

// Paints a choice as segments if they fit, otherwise as chevrons, text and position dots.
// PositionSpring counts in options, so 1.25 is a quarter of the way from option 1 to option 2;
// highlight, label colours and dots all read this one number. The result is at least one past the
// highest layer handed out here.
int32 FZQMenuCore::PaintChoiceControl(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FZQSettingView& View, const FZQMenuRect& ValueRect,
	const FZQValueState* ValueState, uint32 States, float Focus, float Opacity, int32 RowIndex, bool bInteractive) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	const float X = ValueRect.X;
	const float Y = ValueRect.Y;
	const float W = ValueRect.W;
	const float H = ValueRect.H;
	const int32 Count = View.Options.Num();
	// An index outside the options, such as -1, leaves out the sliding highlight and the selected
	// dot or thumb.
	const bool bCurrent = View.Options.IsValidIndex(View.SelectedIndex);
	const float Position = ValueState ? ValueState->PositionSpring.position : float(FMath::Max(View.SelectedIndex, 0));
	FZQTextStyle ValueStyle = Look.BlendTextStyle(Parts.RowValue, States, 0.0f, Focus, 0.0f);
	ValueStyle.Align = 1;
	// Colours that follow the focus are looked up twice, with the row's states and with focus
	// added, and then mixed by the focus amount, so they fade instead of switching.
	const uint32 Focused = States | EZQStyleState::Focus;

	// Segments when every option has a natural width and they fit side by side.
	bool bSegmented = MeasureChoiceSegments(View, PaintSegments) && Count >= 2;
	float Sum = 0.0f;
	for (const float Segment : PaintSegments)
	{
		Sum += Segment;
	}
	bSegmented = bSegmented && Sum <= W + 0.5f;

	if (bSegmented)
	{
		// Spare width is shared equally on top of the natural widths: 80 and 100 in a cell of 300
		// leave 120, giving 140 and 160. The array must be widened before the highlight and the
		// labels read it. A sum up to 0.5 too wide still counts as fitting and adds nothing.
		const float Extra = FMath::Max(W - Sum, 0.0f) / float(Count);
		float Start = X;
		for (float& Segment : PaintSegments)
		{
			Segment += Extra;
		}
		const float Height = FMath::Min(Look.GetNumber(Parts.Toggle, "height", 36.0f), H - 8.0f);
		const float Top = Y + H / 2.0f - Height / 2.0f;
		FZQBoxStyle Track = Look.BlendBoxStyle(Parts.Toggle, States, 0.0f, Focus, 0.0f);
		// A choice without segment fills of its own falls back on the toggle's track fills, so
		// both controls match unless the style says otherwise.
		const FZQFill TrackDefault = Look.GetStyleFill(Parts.Toggle, "track_off", FZQFill::MakeSolid(FLinearColor(1.0f, 1.0f, 1.0f, 0.10f)));
		const FZQFill OnDefault = Look.GetStyleFill(Parts.Toggle, "track_on", FZQFill::MakeSolid(Look.GetColor("accent", FLinearColor::White)));
		const FZQFill OnFill = Look.GetStyleFill(Parts.Choice, "segment_on", OnDefault, States);
		Track.Background = Look.GetStyleFill(Parts.Choice, "segment_bg", TrackDefault, States);
		int32 Highest = ZQPaint::DrawBox(Elements, Layer, Geometry, FVector2f(X, Top), FVector2f(FMath::Max(W, 0.0f), FMath::Max(Height, 0.0f)), Track, Opacity);
		if (bCurrent)
		{
			// Left stops at the last but one segment so that Left + 1 exists. With three options
			// at rest on the last, the position 2 gives Left 1 and fraction 1, which is exactly
			// segment 2. On overshoot the fraction leaves 0..1 and the highlight passes its goal a
			// little.
			const int32 Left = FMath::Clamp(FMath::FloorToInt32(Position), 0, Count - 2);
			const float Fraction = Position - float(Left);
			float LeftX = X;
			for (int32 Index = 0; Index < Left; ++Index)
			{
				LeftX += PaintSegments[Index];
			}
			const float RightX = LeftX + PaintSegments[Left];
			const float HighlightX = LeftX + (RightX - LeftX) * Fraction;
			// The width changes between the two neighbours' widths as the highlight moves, and is
			// never less than the track height.
			const float HighlightW = FMath::Max(PaintSegments[Left] + (PaintSegments[Left + 1] - PaintSegments[Left]) * Fraction, Height);
			Highest = FMath::Max(Highest, ZQPaint::DrawBox(Elements, Layer + 3, Geometry, FVector2f(HighlightX, Top), FVector2f(HighlightW, FMath::Max(Height, 0.0f)),
											  ControlBoxWithCorners(OnFill, Track), Opacity));
		}
		const FLinearColor TextOn = Look.GetStyleColor(Parts.Choice, "text_on", Look.GetStyleColor(Parts.Toggle, "text_on", FLinearColor(0.0f, 0.0f, 0.0f, 1.0f)), States);
		FZQTextStyle Label = ValueStyle;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			const float SegmentW = PaintSegments[Index];
			// Each label takes the selected colour by its nearness to the position: at 1.25, label
			// 1 has 0.75 of it, label 2 has 0.25 and the others none.
			Label.Color = ControlMix(ValueStyle.Color, TextOn, FMath::Clamp(1.0f - FMath::Abs(Position - float(Index)), 0.0f, 1.0f));
			const FZQOptionView& Option = View.Options[Index];
			DrawShownText(Elements, Layer + 6, Geometry, FVector2f(Start, Top), FVector2f(SegmentW, FMath::Max(Height, 0.0f)), GetStyledText(Option.Label, Label, SegmentW - 12.0f), Label,
				FontResolver, 1.0f, Option.bEnabled ? Opacity : 0.4f * Opacity);
			if (bInteractive)
			{
				HitRegions.Add({EZQHitKind::Segment, Start, Y, FMath::Max(SegmentW, 0.0f), FMath::Max(H, 0.0f), RowIndex, Index, NAME_None});
			}
			Start += SegmentW;
		}
		return FMath::Max(Highest, Layer + 7);
	}

	// Chevrons round the value text, position dots under it.
	const float Chevron = Look.GetNumber(Parts.Choice, "chevron_size", 12.0f);
	FLinearColor Arrow = ControlMix(Look.GetStyleColor(Parts.Choice, "chevron_color", ValueStyle.Color, States), Look.GetStyleColor(Parts.Choice, "chevron_color", ValueStyle.Color, Focused), Focus);
	// With fewer than two options there is nothing to step to, so the chevrons are dimmed to 0.35.
	Arrow = ControlAlpha(Arrow, Opacity * (Count < 2 ? 0.35f : 1.0f));
	const float Blend = ValueState ? ValueState->ValueTextBlend : 1.0f;
	const int32 Direction = ValueState ? ValueState->ValueTextDirection : 0;
	const bool bChanging = ValueState && Blend < 1.0f;
	// The chevron on the side of the change jumps 4 units outwards and returns as the blend
	// reaches 1; at a blend of 0.25 it is still 3 out. Reduced motion keeps it in place.
	const float Nudge = bChanging && !bReduceMotion ? 4.0f * (1.0f - Blend) : 0.0f;
	const float CentreY = Y + H / 2.0f;
	ZQPaint::DrawChevron(Elements, Layer, Geometry, FVector2f(X + Chevron - (Direction < 0 ? Nudge : 0.0f), CentreY), 1.4f * Chevron, -1.0f, FMath::Max(0.2f * Chevron, 2.0f), Arrow);
	ZQPaint::DrawChevron(Elements, Layer, Geometry, FVector2f(X + W - Chevron + (Direction > 0 ? Nudge : 0.0f), CentreY), 1.4f * Chevron, 1.0f, FMath::Max(0.2f * Chevron, 2.0f), Arrow);
	if (bInteractive)
	{
		// A target is at least 44 wide whatever the chevron size: a chevron of 12 would give only
		// 36. Both targets reach 8 past the cell's edges.
		const float Target = FMath::Max(3.0f * Chevron, 44.0f);
		HitRegions.Add({EZQHitKind::PreviousValue, X - 8.0f, Y, Target, FMath::Max(H, 0.0f), RowIndex, -1, NAME_None});
		HitRegions.Add({EZQHitKind::NextValue, X + W - Target + 8.0f, Y, Target, FMath::Max(H, 0.0f), RowIndex, -1, NAME_None});
	}

	const float DotSize = Look.GetNumber(Parts.Choice, "dot_size", 6.0f);
	const bool bDots = Look.GetStyleBool(Parts.Choice, "dots", true) && Count >= 2;
	// The text leaves the same room on both sides: with a chevron of 12 it starts 32 in and is 64
	// narrower than the cell.
	const FZQMenuRect TextRect{X + 8.0f + 2.0f * Chevron, Y, FMath::Max(W - 4.0f * Chevron - 16.0f, 0.0f), FMath::Max(H, 0.0f)};
	const float Lift = bDots ? 0.9f * DotSize : 0.0f;
	// The clip keeps the sliding texts off the chevrons. It must be popped on both paths below,
	// before the return for a choice without dots.
	ZQPaint::PushClipRect(Elements, Geometry, TextRect);
	if (!bChanging)
	{
		DrawShownText(Elements, Layer + 1, Geometry, FVector2f(TextRect.X, TextRect.Y - Lift), FVector2f(TextRect.W, TextRect.H), GetStyledText(View.ValueText, ValueStyle, TextRect.W),
			ValueStyle, FontResolver, 1.0f, Opacity);
	}
	else
	{
		// Old and new text slide the same way while they cross-fade, and their opacities always
		// add up to the full one. With direction 1, a slide of 14 and an eased value of 0.5, the
		// old text is 7 to the left at 0.25 and the new one 7 to the right at 0.75. The new text
		// starts at half opacity, so it can be read at once.
		const float Eased = EaseMotion("value", Blend, ControlOutCubic);
		const float Slide = bReduceMotion ? 0.0f : Look.GetParam("value_slide", 14.0f);
		const float D = float(Direction);
		DrawShownText(Elements, Layer + 1, Geometry, FVector2f(TextRect.X - D * Slide * Eased, TextRect.Y - Lift), FVector2f(TextRect.W, TextRect.H),
			GetStyledText(ValueState->PreviousValueText, ValueStyle, TextRect.W), ValueStyle, FontResolver, 1.0f, (1.0f - Eased) * 0.5f * Opacity);
		DrawShownText(Elements, Layer + 1, Geometry, FVector2f(TextRect.X + D * Slide * (1.0f - Eased), TextRect.Y - Lift), FVector2f(TextRect.W, TextRect.H),
			GetStyledText(View.ValueText, ValueStyle, TextRect.W), ValueStyle, FontResolver, 1.0f, (1.0f + Eased) * 0.5f * Opacity);
	}
	Elements.PopClip();
	if (!bDots)
	{
		return Layer + 2;
	}

	FLinearColor Faint = ValueStyle.Color;
	Faint.A *= 0.3f;
	const FLinearColor OnDefault = Look.GetStyleColor(Parts.Choice, "chevron_color", ValueStyle.Color, Focused);
	const FLinearColor DotOn = ControlAlpha(ControlMix(Look.GetStyleColor(Parts.Choice, "dot_on", OnDefault, States), Look.GetStyleColor(Parts.Choice, "dot_on", OnDefault, Focused), Focus), Opacity);
	const FLinearColor DotOff = ControlAlpha(ControlMix(Look.GetStyleColor(Parts.Choice, "dot_off", Faint, States), Look.GetStyleColor(Parts.Choice, "dot_off", Faint, Focused), Focus), Opacity);
	// Half a line height below the cell's middle plus 0.4 of a dot. The text was lifted by 0.9 of
	// a dot to make room for this row.
	const float DotY = (MeasureLineHeight(ValueStyle) + H) / 2.0f + Y + 0.4f * DotSize;
	const float Last = float(Count - 1);
	const float At = FMath::Clamp(Position, 0.0f, Last);
	const float CentreX = TextRect.X + TextRect.W / 2.0f;
	// Above twelve options a thin bar with a thumb replaces the dots. The thumb is one option's
	// share of the bar but at least 10: with 20 options on a bar of 160 it is 10 wide and travels
	// 150. Last cannot be 0 here, since dots need two options.
	if (Count > 12)
	{
		const float Bar = FMath::Min(0.6f * TextRect.W, 160.0f);
		ZQPaint::FillRect(Elements, Layer + 2, Geometry, FVector2f(CentreX - Bar / 2.0f, DotY - 1.0f), FVector2f(Bar, 2.0f), FZQFill::MakeSolid(DotOff), EqualCorners(0.0f), 1.0f);
		if (bCurrent)
		{
			const float Thumb = FMath::Max(Bar / float(Count), 10.0f);
			ZQPaint::FillRect(Elements, Layer + 3, Geometry, FVector2f(CentreX - Bar / 2.0f + (Bar - Thumb) * At / Last, DotY - 2.0f), FVector2f(Thumb, 4.0f), FZQFill::MakeSolid(DotOn),
				EqualCorners(2.0f), 1.0f);
		}
		return Layer + 4;
	}
	const bool bDiamond = Look.IsStyleWord(Parts.Choice, "dot_shape", "diamond", "circle");
	const bool bSquare = Look.IsStyleWord(Parts.Choice, "dot_shape", "square", "circle");
	for (int32 Index = 0; Index < Count; ++Index)
	{
		// Disabled options keep their place in the row but get a smaller dot.
		const float Size = View.Options[Index].bEnabled ? DotSize : 0.6f * DotSize;
		// Dots stand two dot sizes apart and centred: three dots of size 6 lie at -12, 0 and 12.
		// The selected dot below uses the same formula with the clamped position, so it glides
		// between them.
		PaintChoiceDot(Geometry, Elements, Layer + 2, bDiamond, bSquare, FVector2f(CentreX - DotSize * Last + 2.0f * DotSize * float(Index), DotY), Size, DotOff);
	}
	if (bCurrent)
	{
		PaintChoiceDot(Geometry, Elements, Layer + 3, bDiamond, bSquare, FVector2f(CentreX - DotSize * Last + 2.0f * DotSize * At, DotY), 1.15f * DotSize, DotOn);
	}
	return Layer + 4;
}

// Paints the track, its filled part and the value text in a column at the right edge. Fill and
// knob use the clamped fraction, so a spring overshoot never leaves the track. The text goes on
// the layer above the knob or segments, and the result is one past it.
int32 FZQMenuCore::PaintSliderControl(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FZQSettingView& View, const FZQMenuRect& ValueRect,
	const FZQValueState* ValueState, uint32 States, float Focus, float Opacity, int32 RowIndex, bool bInteractive) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	const uint32 Focused = States | EZQStyleState::Focus;
	const float X = ValueRect.X;
	const float Y = ValueRect.Y;
	const float W = ValueRect.W;
	const float H = ValueRect.H;
	const float Fraction = ValueState ? ValueState->NumberSpring.position : float(View.Fraction);
	const float Filled = FMath::Clamp(Fraction, 0.0f, 1.0f);
	const float ValueWidth = Look.GetNumber(Parts.Slider, "value_width", 72.0f);
	const float Thickness = FMath::Max(Look.GetNumber(Parts.Slider, "track_height", 6.0f), 2.0f);
	const float Radius = Look.GetNumber(Parts.Slider, "radius", Thickness / 2.0f, States);
	// The track gets what the value column and a gap of 16 leave, but at least 40: a cell of 300
	// with a column of 72 gives 212.
	const float Bar = FMath::Max(FMath::Max(W - ValueWidth - 16.0f, 40.0f), 0.0f);
	const float Top = Y + H / 2.0f - Thickness / 2.0f;
	const FZQFill TrackFill = Look.GetStyleFill(Parts.Slider, "track_bg", FZQFill::MakeSolid(FLinearColor(1.0f, 1.0f, 1.0f, 0.15f)), States);
	const FZQFill AccentFill = FZQFill::MakeSolid(Look.GetColor("accent", FLinearColor::White));
	const FZQFill Fill = FZQFill::Lerp(Look.GetStyleFill(Parts.Slider, "fill", AccentFill, States), Look.GetStyleFill(Parts.Slider, "fill", AccentFill, Focused), Focus);
	int32 Highest = Layer + 1;

	if (Look.IsStyleWord(Parts.Slider, "kind", "segments", "bar"))
	{
		const float Wanted = Look.GetNumber(Parts.Slider, "segments", 20.0f);
		// The segment count is kept within 2 to 64: 1 becomes 2, 20.7 becomes 20 and 100 becomes
		// 64. This also keeps the divisions below away from zero.
		const int32 Count = Wanted < 3.0f ? 2 : FMath::Min(FMath::FloorToInt32(Wanted), 64);
		const float Gap = Look.GetNumber(Parts.Slider, "segment_gap", 3.0f);
		const float SegmentW = (Bar - float(Count - 1) * Gap) / float(Count);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			const FVector2f At(X + float(Index) * (SegmentW + Gap), Top);
			ZQPaint::FillRect(Elements, Layer, Geometry, At, FVector2f(SegmentW, Thickness), TrackFill, EqualCorners(Radius), Opacity);
			// Each segment shows its own share of the fill. A fraction of 0.53 over 10 segments
			// lights 0 to 4 fully, gives segment 5 a share of 0.3 and an opacity of 0.35 + 0.65 *
			// 0.3 = 0.545, and leaves the rest unlit.
			const float Part = FMath::Clamp(Filled * float(Count) - float(Index), 0.0f, 1.0f);
			if (Part > 0.0f)
			{
				ZQPaint::FillRect(Elements, Layer + 1, Geometry, At, FVector2f(SegmentW, Thickness), Fill, EqualCorners(Radius), (Part >= 1.0f ? 1.0f : 0.35f + 0.65f * Part) * Opacity);
			}
		}
		Highest = Layer + 2;
	}
	else
	{
		ZQPaint::FillRect(Elements, Layer, Geometry, FVector2f(X, Top), FVector2f(Bar, Thickness), TrackFill, EqualCorners(Radius), Opacity);
		if (Filled > 0.0f)
		{
			// A small but non-zero value still fills at least a piece as long as the track is
			// thick, so that its rounded ends have room.
			ZQPaint::FillRect(Elements, Layer + 1, Geometry, FVector2f(X, Top), FVector2f(FMath::Max(Filled * Bar, Thickness), Thickness), Fill, EqualCorners(Radius), Opacity);
		}
		if (!Look.IsStyleWord(Parts.Slider, "knob", "none", "circle"))
		{
			// Focus enlarges the knob by up to 12 %. Its centre sits on the end of the fill, so at
			// 0 and 1 half of it reaches past the track.
			const float Knob = Look.GetNumber(Parts.Slider, "knob_size", 18.0f) * (1.0f + 0.12f * Focus);
			const FVector2f Centre(X + Filled * Bar, Top + Thickness / 2.0f);
			const FLinearColor KnobColour = ControlAlpha(Look.GetStyleColor(Parts.Slider, "knob_bg", FLinearColor::White, States), Opacity);
			if (Look.IsStyleWord(Parts.Slider, "knob", "diamond", "circle"))
			{
				ZQPaint::DrawDiamond(Elements, Layer + 2, Geometry, Centre, Knob, KnobColour);
			}
			else if (Look.IsStyleWord(Parts.Slider, "knob", "bar", "circle"))
			{
				ZQPaint::FillRect(Elements, Layer + 2, Geometry, Centre - FVector2f(2.0f, Knob / 2.0f), FVector2f(4.0f, Knob), FZQFill::MakeSolid(KnobColour), EqualCorners(1.0f), 1.0f);
			}
			else
			{
				const FZQBorderSide Ring = Look.GetStyleBorder(Parts.Slider, "knob_border", FZQBorderSide(), States);
				const bool bRing = Ring.Width > 0.0f && Ring.Fill.IsVisible();
				ZQPaint::DrawCircle(Elements, Layer + 2, Geometry, Centre, Knob / 2.0f, KnobColour, bRing ? Ring.Width : 0.0f,
					bRing ? ControlAlpha(Ring.Fill.GetAverageColor(), Opacity) : FLinearColor::Transparent);
			}
			Highest = Layer + 3;
		}
	}

	FZQTextStyle ValueStyle = Look.BlendTextStyle(Parts.RowValue, States, 0.0f, Focus, 0.0f);
	ValueStyle.Align = 2;
	DrawShownText(Elements, Highest, Geometry, FVector2f(X + W - ValueWidth, Y), FVector2f(ValueWidth, H), GetStyledText(View.ValueText, ValueStyle, 0.0f), ValueStyle, FontResolver, 1.0f,
		Opacity);
	if (bInteractive && RowIndex >= 0)
	{
		if (ValueState)
		{
			// The painted bar's ends are stored without the margin of 12 by which the region below
			// reaches past each end. That margin lets the knob be grabbed at 0 and 1.
			ValueState->TrackLeft = X;
			ValueState->TrackRight = X + Bar;
		}
		HitRegions.Add({EZQHitKind::SliderTrack, X - 12.0f, Y, FMath::Max(Bar + 24.0f, 0.0f), FMath::Max(H, 0.0f), RowIndex, -1, NAME_None});
	}
	return Highest + 1;
}
