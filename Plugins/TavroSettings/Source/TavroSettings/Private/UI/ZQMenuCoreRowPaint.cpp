// The settings menu's row painter: a setting row's label, its reason lines in a colour that reads
// over the row's backdrop, the change marker, the lock or restart mark, the focused row's cost
// meter, and the value cell handed to the painter of the row's kind.
#include "UI/ZQMenuCore.h"

#include "UI/ZQBoxPaint.h"
#include "UI/ZQColor.h"
#include "UI/ZQIcons.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQPaintMarks.h"
#include "UI/ZQRowDraws.h"
#include "UI/ZQStyleKey.h"
#include "ZQEasing.h"

namespace
{
	// Hover and focus weights and the marker's progress use this curve; the press weight is used
	// as it is.
	constexpr uint8 RowOutCubic = static_cast<uint8>(zq::Easing::OutCubic);

	// The colour's alpha is clamped before it is multiplied, so an alpha of 1.5 at opacity 0.5
	// gives 0.5 and not 0.75. Opacity itself is taken as given.
	FLinearColor RowFaded(FLinearColor Colour, float Opacity)
	{
		Colour.A = FMath::Clamp(Colour.A, 0.0f, 1.0f) * Opacity;
		return Colour;
	}

	// The contrast a note needs over each possible backdrop.
	constexpr float NoteContrast = 4.8f;
}

// What is not set here, the colour included, stays as in the label's style; PaintRow then replaces
// the colour through GetNoteTextColor.
FZQTextStyle FZQMenuCore::MakeNoteTextStyle(const FZQTextStyle& LabelStyle) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	static const FName BodyRole(TEXT("body"));
	FZQTextStyle Note = LabelStyle;
	Note.Font = BodyRole;
	Note.bUpper = false;
	Note.Align = 0;
	// The smaller of the detail reason's size and 82% of the row label's, but at least 18. With a
	// reason size of 24, a label of 28 gives 22.96, and a label of 20 gives 16.4, raised to 18.
	// Both sizes are read without states, so a note does not grow or shrink with focus.
	Note.Size = FMath::Max(FMath::Min(Skin->GetTextStyle(Parts.DetailReason).Size, 0.82f * Skin->GetTextStyle(Parts.RowLabel).Size), 18.0f);
	return Note;
}

// Moves from Start towards the label's colour in steps of 5% and returns the first colour whose
// contrast reaches NoteContrast over all the collected backdrops. Start is kept when it already
// reads well enough.
FLinearColor FZQMenuCore::GetNoteTextColor(const FLinearColor& Start, uint32 States, float Hover, float Focus, float Press) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	FZQBackdropColors Backdrops;
	FLinearColor Ground = Look.GetColor("bg", FLinearColor::Black);
	// The ground is made opaque so that the layers above have a solid colour to be mixed with.
	Ground.A = 1.0f;
	Backdrops.Colors.Add(Ground);
	const auto Layer = [&Backdrops](const FZQBoxStyle& Box, float Weight) {
		if (Weight > 0.001f)
		{
			Backdrops.Composite(Box.Background, Box.Opacity * Weight);
		}
	};
	// The layers go in from back to front: ground, panel, list, row, focus box. Another order
	// would mix other colours than those the note is seen over.
	if (Layout.Panel.HasArea())
	{
		Layer(Look.GetBoxStyle(Parts.Panel), 1.0f);
	}
	Layer(Look.GetBoxStyle(Parts.List), 1.0f);
	Layer(Look.BlendBoxStyle(Parts.Row, States, Hover, Focus, Press), 1.0f);
	// The focus box counts only as far as it has faded in, so the note's colour can change while
	// focus moves.
	Layer(Look.GetBoxStyle(Parts.Focus), Focus);

	// With the disabled bit cleared, a disabled row's note moves towards the label colour the row
	// would have if enabled.
	const FLinearColor Target = Look.BlendTextStyle(Parts.RowLabel, States & ~uint32(EZQStyleState::Disabled), Hover, Focus, Press).Color;
	// Step 0 tests Start itself and step 20 the full target, since 0.05 * 20 is 1.
	for (int32 Step = 0; Step <= 20; ++Step)
	{
		const float T = 0.05f * float(Step);
		const FLinearColor Candidate = Start + (Target - Start) * T;
		const float Alpha = FMath::Clamp(Candidate.A, 0.0f, 1.0f);
		float Lowest = TNumericLimits<float>::Max();
		for (const FLinearColor& Back : Backdrops.Colors)
		{
			// Contrast is measured on the colour as it appears, the candidate mixed over the
			// backdrop by its alpha: white at alpha 0.5 over black counts as mid grey. The
			// backdrop with the least contrast decides.
			const FLinearColor Shown((1.0f - Alpha) * Back.R + Alpha * Candidate.R, (1.0f - Alpha) * Back.G + Alpha * Candidate.G, (1.0f - Alpha) * Back.B + Alpha * Candidate.B, 1.0f);
			Lowest = FMath::Min(Lowest, ZQColor::ContrastRatio(Shown, Back));
		}
		if (Lowest >= NoteContrast)
		{
			return Candidate;
		}
	}
	// No step reached the contrast, so the end of the path is used even though it falls short.
	return Target;
}

// Returns one layer above the topmost part drawn: a part on layer L counts as L + 1. ValueState
// may be null; the row is then painted at rest, with nothing kept and no hints. With a record, the
// looks, label draws and hint rectangles are written into it during the paint.
int32 FZQMenuCore::PaintRow(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, int32 RowIndex, const FZQMenuRow& Row, const FZQSettingView& View,
	const FZQMenuRect& RowRect, const FZQValueState* ValueState, float Opacity, bool bInteractive) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	const bool bDisabled = !View.bEnabled || View.bLocked;
	const bool bChanged = View.Kind == 5 ? AreBindingsChanged(View) : View.bChanged;
	const uint32 States = (bDisabled ? uint32(EZQStyleState::Disabled) : 0u) | (bChanged ? uint32(EZQStyleState::Changed) : 0u);
	const float Hover = ValueState ? zq::Ease(RowOutCubic, ValueState->Hover) : 0.0f;
	const float Focus = ValueState ? zq::Ease(RowOutCubic, ValueState->Focus) : 0.0f;
	const float Press = ValueState ? ValueState->Press : 0.0f;
	bInteractive = bInteractive && RowIndex >= 0;
	// Hints are kept in the row's record; a row painted without one has none.
	const bool bHints = bInteractive && ValueState;
	if (bHints)
	{
		// Cleared before the marks are painted, so a mark that is not drawn this time leaves no
		// area for FindHintRegion to find.
		ValueState->NoteHint = ValueState->LockHint = ValueState->RestartHint = ValueState->CostHint = FZQMenuRect();
	}

	// The row's styles are kept in its record while its states, weights and look stay.
	TOptional<FZQRowLook> FreshLook;
	// FreshLook is declared outside this expression so that the reference stays valid to the end
	// of the function when there is no record.
	FZQRowLook& RowLook = ValueState ? ValueState->Draws.Look : FreshLook.Emplace();
	const FVector3f Weights(Hover, Focus, Press);
	if (!RowLook.IsFor(States, Weights, Look.GetLookRevision(), bReduceMotion))
	{
		// The padding comes from the unblended style, so hover, focus and press do not move the
		// row's content; only the label moves, by Offset.
		RowLook.Padding = Look.GetBoxStyle(Parts.Row, States).Padding;
		RowLook.Label = Look.BlendTextStyle(Parts.RowLabel, States, Hover, Focus, Press);
		RowLook.Value = Look.BlendTextStyle(Parts.RowValue, States, Hover, Focus, Press);
		RowLook.Offset = 0.0f;
		if (!bReduceMotion)
		{
			const float Rest = Look.GetNumber(Parts.RowLabel, "offset_x", 0.0f, States);
			// The resting offset is the fallback, so a look without a focus offset gives no shift.
			// With 0 at rest and 8 focused, a focus weight of 0.5 gives 4.
			const float Focused = Look.GetNumber(Parts.RowLabel, "offset_x", Rest, States | EZQStyleState::Focus);
			RowLook.Offset = Rest + (Focused - Rest) * Focus;
		}
		// The values the look was made from are stored with it for the next IsFor test. Anything
		// new that the styles above depend on has to join both, or an old look would go on being
		// painted.
		RowLook.States = States;
		RowLook.Weights = Weights;
		RowLook.LookRevision = Look.GetLookRevision();
		RowLook.bReduceMotion = bReduceMotion;
		RowLook.bKept = true;
	}
	const FMargin& Pad = RowLook.Padding;
	const FZQTextStyle& LabelStyle = RowLook.Label;
	const float Offset = RowLook.Offset;

	const FZQLabelInputs FrameInputs = ZQLabelDraws::MakeInputs(Look);
	float ValueWidth = 0.0f;
	if (ValueState && (View.Kind == 0 || View.Kind == 1))
	{
		// A toggle's or slider's cell is as wide for any row width and states.
		FZQCellWidth& Cell = ValueState->Draws.Cell;
		// The kind is part of the inputs, so a width measured for a toggle is not reused if the
		// same record later serves a slider.
		const FZQLabelInputs CellInputs = FrameInputs.For(Layout.ValueColumnScale, FVector4f(float(View.Kind), 0.0f, 0.0f, 0.0f));
		if (!Cell.bKept || !(Cell.Inputs == CellInputs) || !Cell.ValueText.IdenticalTo(View.ValueText))
		{
			Cell.Width = GetValueCellWidth(View, RowRect.W, States);
			Cell.Inputs = CellInputs;
			Cell.ValueText = View.ValueText;
			Cell.bKept = true;
		}
		ValueWidth = Cell.Width;
	}
	else
	{
		// Other kinds are measured at each paint, as their width may depend on the row's width or
		// states; so is any row without a record.
		ValueWidth = GetValueCellWidth(View, RowRect.W, States);
	}
	// The cell ends at the row's right padding. A row at 100 with width 800, right padding 20 and
	// a cell of 300 has its cell from 580 to 880.
	const FZQMenuRect ValueRect{RowRect.X + RowRect.W - Pad.Right - ValueWidth, RowRect.Y, FMath::Max(ValueWidth, 0.0f), FMath::Max(RowRect.H, 0.0f)};
	const float LabelX = RowRect.X + Pad.Left + Offset;
	const float LabelWidth = GetRowLabelWidth(View, RowRect.W, States, Offset, ValueWidth);
	const float CentreY = RowRect.Y + RowRect.H / 2.0f;
	int32 Highest = Layer;

	const int32 Notes = Row.LabelLines.Num();
	if (Notes == 0 && ValueState)
	{
		// The label made ready is kept in the row's record with what chose its style and room.
		const float Room = FMath::Max(LabelWidth, 0.0f);
		const FZQLabelInputs Inputs = FrameInputs.For(Room, FVector4f(Hover, Focus, Press, float(States)));
		ZQLabelDraws::DrawLabel(ValueState->Draws.Label, Elements, Layer, Geometry, FVector2f(LabelX, RowRect.Y), FVector2f(Room, RowRect.H), View.Label, Inputs, Opacity,
			[&](FZQPreparedText& Out) { ZQLabelDraws::PrepareShown(Out, Geometry, GetStyledText(View.Label, LabelStyle, Room), LabelStyle, FontResolver); });
	}
	else if (Notes == 0)
	{
		DrawShownText(Elements, Layer, Geometry, FVector2f(LabelX, RowRect.Y), FVector2f(FMath::Max(LabelWidth, 0.0f), RowRect.H), GetStyledText(View.Label, LabelStyle, FMath::Max(LabelWidth, 0.0f)),
			LabelStyle, FontResolver, 1.0f, Opacity);
	}
	else
	{
		const FText Label = GetStyledText(View.Label, LabelStyle, FMath::Max(LabelWidth, 0.0f));
		const float Line = LabelLineHeight;
		const float Note = NoteLineHeight;
		// Label and notes are centred as one block with a gap of 2 below the label. In a row of
		// 80, a label line of 30 and one note of 22 make 54, so the label starts 13 down.
		const float LabelY = RowRect.Y + (RowRect.H - (float(Notes) * Note + Line + 2.0f)) / 2.0f;
		DrawShownText(Elements, Layer, Geometry, FVector2f(LabelX, LabelY), FVector2f(FMath::Max(LabelWidth, 0.0f), Line), Label, LabelStyle, FontResolver, 1.0f, Opacity);
		FZQTextStyle NoteStyle = MakeNoteTextStyle(LabelStyle);
		NoteStyle.Color = GetNoteTextColor(LabelStyle.Color, States, Hover, Focus, Press);
		for (int32 Index = 0; Index < Notes; ++Index)
		{
			const float NoteY = LabelY + Line + 2.0f + float(Index) * Note;
			DrawShownText(Elements, Layer, Geometry, FVector2f(LabelX, NoteY), FVector2f(FMath::Max(LabelWidth, 0.0f), Note), GetStyledText(Row.LabelLines[Index], NoteStyle, FMath::Max(LabelWidth, 0.0f)),
				NoteStyle, FontResolver, 1.0f, Opacity);
			// Only the first note line takes the hint, and its area covers the measured text, not
			// the whole label column.
			if (Index == 0 && bHints)
			{
				const float Width = MeasureLabelWidth(Row.LabelLines[0], NoteStyle);
				ValueState->NoteHint = FZQMenuRect{LabelX, NoteY, FMath::Max(FMath::Min(Width, LabelWidth), 0.0f), FMath::Max(Note, 0.0f)};
			}
		}
	}
	Highest = FMath::Max(Highest, Layer + 1);

	if (bChanged || View.bPending)
	{
		float Progress = 1.0f;
		if (ValueState)
		{
			// SyncValueState sets MarkerBlend to 0 when the marker appears, which starts this
			// motion. Without a record the marker is shown in full.
			Progress = EaseMotion("marker", ValueState->MarkerBlend, RowOutCubic);
		}
		// The marker's centre keeps at least 10 from the row's edge: a left padding of 32 gives
		// 14.4, one of 16 gives 7.2 and so 10.
		const FVector2f Centre(RowRect.X + FMath::Max(0.45f * Pad.Left, 10.0f), CentreY);
		// The pending look is used only when the value is not also changed; a changed row shows
		// the changed colour.
		Highest = FMath::Max(Highest, PaintRowMarkers(Geometry, Elements, Layer + 1, Centre, View.bPending && !bChanged, Progress, Opacity));
	}

	const FZQTextStyle& ValueStyle = RowLook.Value;
	const FLinearColor IconColour = RowFaded(ValueStyle.Color, Opacity * 0.9f);
	const FVector2f IconCentre(ValueRect.X - 22.0f, CentreY);
	// The lock and the restart mark share one place left of the value cell, so a disabled or
	// locked row shows the lock alone.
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
		if (bHints)
		{
			ValueState->LockHint = FZQMenuRect{IconCentre.X - 9.0f, IconCentre.Y - 9.0f, 18.0f, 18.0f};
		}
	}
	else if (View.bRestartRequired)
	{
		Highest = FMath::Max(Highest, PaintRestartMarker(Elements, Layer + 1, Geometry, IconCentre, 20.0f, IconColour));
		if (bHints)
		{
			ValueState->RestartHint = FZQMenuRect{IconCentre.X - 10.0f, IconCentre.Y - 10.0f, 20.0f, 20.0f};
		}
	}

	// The meter needs the label's line to itself, so a row with notes has none. It fades in with
	// focus.
	if (Focus > 0.001f && Notes == 0 && GetRowCostLevel(View) > 0)
	{
		FZQTextStyle AsShown = LabelStyle;
		// The text measured has already been through GetStyledText with the label's style, so
		// upper-casing is switched off for the measure.
		AsShown.bUpper = false;
		const float TextWidth = MeasureLabelWidth(GetStyledText(View.Label, LabelStyle, FMath::Max(LabelWidth, 0.0f)), AsShown);
		const float Meter = GetRowCostWidth();
		// The meter is left out when it does not fit; the label is not shortened for it. A text of
		// 200 and a meter of 60 need 276 of the label's width.
		if (Meter + TextWidth + 16.0f <= LabelWidth)
		{
			FLinearColor Off = ValueStyle.Color;
			Off.A *= 0.3f;
			const FVector2f Position(LabelX + TextWidth + 16.0f, CentreY);
			Highest = FMath::Max(Highest, PaintVramBar(Elements, Layer + 1, Geometry, Position, View, LabelStyle.Color, ValueStyle.Color, Off, Opacity * Focus));
			if (bHints)
			{
				ValueState->CostHint = FZQMenuRect{Position.X, CentreY - 10.0f, FMath::Max(Meter, 0.0f), 20.0f};
			}
		}
	}

	// The value painters get the disabled state only; the changed state shows in the marker and in
	// the row's own styles.
	const uint32 CellStates = States & uint32(EZQStyleState::Disabled);
	// Two layers up, so the cell lies above the marker and the icons, which start at Layer + 1.
	const int32 CellLayer = Layer + 2;
	switch (View.Kind)
	{
	case 0:
		return FMath::Max(Highest, PaintToggleControl(Geometry, Elements, CellLayer, View, ValueRect, ValueState, CellStates, Focus, Opacity, RowIndex, bInteractive));
	case 1:
		return FMath::Max(Highest, PaintSliderControl(Geometry, Elements, CellLayer, View, ValueRect, ValueState, CellStates, Focus, Opacity, RowIndex, bInteractive));
	case 2:
		return FMath::Max(Highest, PaintChoiceControl(Geometry, Elements, CellLayer, View, ValueRect, ValueState, CellStates, Focus, Opacity, RowIndex, bInteractive));
	case 5:
		return FMath::Max(Highest, PaintBindingColumns(Geometry, Elements, CellLayer, View, ValueRect, ValueState, CellStates, Focus, Opacity, RowIndex, bInteractive));
	case 4:
	{
		FZQTextStyle InfoStyle = ValueStyle;
		InfoStyle.Align = 2;
		DrawShownText(Elements, CellLayer, Geometry, FVector2f(ValueRect.X, ValueRect.Y), FVector2f(ValueRect.W, ValueRect.H), GetStyledText(View.ValueText, InfoStyle, ValueRect.W),
			InfoStyle, FontResolver, 1.0f, Opacity);
		return FMath::Max(Highest, CellLayer + 1);
	}
	default:
	{
		// The chevron moves right by 4 at full focus and by 7 when also fully pressed; with
		// reduced motion it stays still.
		const float Nudge = bReduceMotion ? 0.0f : 3.0f * Press + 4.0f * Focus;
		ZQPaint::DrawChevron(Elements, CellLayer, Geometry, FVector2f(ValueRect.Right() - 10.0f + Nudge, CentreY), 16.0f, 1.0f, 2.5f, RowFaded(ValueStyle.Color, Opacity));
		return FMath::Max(Highest, CellLayer + 1);
	}
	}
}

// The key is a row id, a bar and the hint's kind. The split is at the last bar, so an id may hold
// bars itself: "a|b|note" asks for the note of row "a|b". OutRect is written only on success.
bool FZQMenuCore::FindHintRegion(const FString& Key, FZQMenuRect& OutRect) const
{
	int32 Bar = INDEX_NONE;
	if (!Key.FindLastChar(TEXT('|'), Bar))
	{
		return false;
	}
	const FZQValueState* State = ValueStates.Find(Key.Left(Bar));
	if (!State)
	{
		return false;
	}
	const FString Kind = Key.Mid(Bar + 1);
	const FZQMenuRect* Hint = Kind == TEXT("note") ? &State->NoteHint : Kind == TEXT("lock") ? &State->LockHint : Kind == TEXT("restart") ? &State->RestartHint
		: Kind == TEXT("cost") ? &State->CostHint : nullptr;
	if (!Hint || !Hint->HasArea())
	{
		return false;
	}
	OutRect = *Hint;
	return true;
}
