// The settings menu's row measures: the glyph style of key glyphs, a binding chip's width, the
// value column of each setting kind, segmented choices, the cost mark, the label and value cells
// of a row, its reason lines, and each row's place and height in the list.
#include "UI/ZQMenuCore.h"

#include "UI/ZQGlyphs.h"
#include "UI/ZQKeyGlyph.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQPadFamily.h"
#include "UI/ZQStyleKey.h"
#include "UI/ZQTextLines.h"
#include "ZQMotion.h"

namespace
{
	constexpr uint8 KeyboardGlyphFamily = 5;
	// Lies between neighbouring slots only, so a row with one slot adds none.
	constexpr float BindingSlotGap = 12.0f;
	constexpr TCHAR ReasonEllipsis = TCHAR(0x2026);

	// A reason's line ends without a trailing comma, semicolon or colon before its ellipsis.
	FString WithReasonEllipsis(FString Text)
	{
		Text.AppendChar(ReasonEllipsis);
		return Text;
	}

	FString TrimReasonPunctuation(FString Text)
	{
		// Loops so that a run such as ",:" goes completely; text made only of these marks comes
		// back empty.
		while (!Text.IsEmpty() && (Text[Text.Len() - 1] == TEXT(',') || Text[Text.Len() - 1] == TEXT(';') || Text[Text.Len() - 1] == TEXT(':')))
		{
			Text.LeftChopInline(1);
		}
		return Text;
	}
}

// Styles are kept in a small ring, found by requested size and look revision. A size of zero or
// less asks for the skin's default. The result is a copy, so callers may alter it without touching
// the kept one.
FZQGlyphStyle FZQMenuCore::MakeGlyphStyle(float Size) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	const uint32 LookRevision = Look.GetLookRevision();
	for (const FZQKeptGlyphStyle& Kept : KeptGlyphStyles)
	{
		// The revision is part of the match, so a style built from an earlier look is not reused.
		if (Kept.bKept && Kept.Size == Size && Kept.LookRevision == LookRevision)
		{
			return Kept.Style;
		}
	}
	// Overwrites the slots in turn, so the entry written longest ago goes first. The key takes the
	// size as requested, before the default replaces it below, so a repeated request for 0 is
	// found again.
	FZQKeptGlyphStyle& Keep = KeptGlyphStyles[NextKeptGlyphStyle];
	NextKeptGlyphStyle = (NextKeptGlyphStyle + 1) % int32(UE_ARRAY_COUNT(KeptGlyphStyles));
	Keep.Size = Size;
	Keep.LookRevision = LookRevision;
	Keep.bKept = true;
	FZQGlyphStyle& Style = Keep.Style;
	// The slot may hold an older style, so it is cleared before being filled.
	Style = FZQGlyphStyle();
	if (Size <= 0.0f)
	{
		Size = Look.GetNumber(Parts.Glyph, "size", Look.GetNumber(Parts.Prompt, "glyph_size", 30.0f));
	}
	Style.Size = Size;
	Style.Stroke = Look.GetNumber(Parts.Glyph, "stroke", 2.0f);
	Style.Color = Look.GetStyleColor(Parts.Glyph, "color", Look.GetTextStyle(Parts.Prompt).Color);
	FLinearColor Fill = Style.Color;
	// Without a fill of its own, the glyph gets its line colour at 12% of that colour's alpha.
	Fill.A *= 0.12f;
	Style.Fill = Look.GetStyleColor(Parts.Glyph, "fill", Fill);
	Style.Text = Look.GetTextStyle(Parts.Keycap);
	// Text takes 0.62 of the glyph, at most the keycap's size but never under 18: a glyph of 30
	// allows 18.6, while one of 20 would give 12.4 and is raised to 18.
	Style.Text.Size = FMath::Max(FMath::Min(0.62f * Size, Style.Text.Size), 18.0f);
	Style.NativeColors = Look.IsStyleWord(Parts.Glyph, "colors", "native", "ink");
	Style.OnAccent = Look.GetColor("on_accent", FLinearColor(0.004f, 0.004f, 0.006f, 1.0f));
	return Style;
}

// A row for device 1 uses the pad family whatever its key; in other rows the key itself decides.
uint8 FZQMenuCore::GetKeyGlyphFamily(const FKey& Key, uint8 RowDevice) const
{
	return RowDevice == 1 || Key.IsGamepadKey() ? ZQGlyphs::ParseFamilyName(true, GlyphFamilyName, GlyphFamily) : KeyboardGlyphFamily;
}

// Gives the width of the chip's content alone; MeasureRowColumns adds the side padding.
float FZQMenuCore::MeasureBinding(const FKey& Key, uint8 RowDevice, float ChipHeight) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	if (!Key.IsValid())
	{
		return MeasureLabelWidth(GetText(TEXT("unbound"), TEXT("Unbound")), Skin->GetTextStyle(Parts.Keycap, EZQStyleState::Empty));
	}
	const FZQKeyGlyph& Glyph = ZQGlyphs::ResolveKeyGlyph(Key, GetKeyGlyphFamily(Key, RowDevice));
	const FZQTextStyle& KeyText = Skin->GetTextStyle(Parts.Keycap);
	if (!Glyph.Icon.IsEmpty())
	{
		// Leaves 3 units above and below the glyph, so a chip of 40 gives 34, held between 18 and
		// 44.
		const float Size = FMath::Clamp(ChipHeight - 6.0f, 18.0f, 44.0f);
		FZQGlyphStyle Style = MakeGlyphStyle(Size);
		// Replaces the text size that MakeGlyphStyle shrank to the glyph with the full keycap
		// style. Style is a copy, so the kept one stays as it was.
		Style.Text = KeyText;
		return Glyph.MeasureLabelWidth(Size, Style, FontResolver);
	}
	return MeasureLabelWidth(Glyph.Label, KeyText);
}

// The width before ValueColumnScale, which GetValueCellWidth applies. Kinds 2 and 5 read the
// column widths that MeasureRowColumns sets, so those must be set first for rows to line up.
float FZQMenuCore::MeasureValueWidth(const FZQSettingView& View) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	switch (View.Kind)
	{
	case 0:
	{
		// Measures both words in the plain and the focused style, so neither focus nor a change
		// between them resizes the cell.
		const auto LabelWidth = [this, &View, &Look, &Parts] {
			static const FString OnKey(TEXT("on"));
			static const FString OnText(TEXT("On"));
			static const FString OffKey(TEXT("off"));
			static const FString OffText(TEXT("Off"));
			float Widest = 0.0f;
			for (const uint32 States : {uint32(EZQStyleState::None), uint32(EZQStyleState::Focus)})
			{
				const FZQTextStyle& Style = Look.GetTextStyle(Parts.RowValue, States);
				Widest = FMath::Max3(Widest, MeasureLabelWidth(GetText(OnKey, OnText), Style), MeasureLabelWidth(GetText(OffKey, OffText), Style));
				Widest = FMath::Max(Widest, MeasureLabelWidth(View.ValueText, Style));
			}
			return Widest;
		};
		const bool bShowValue = Look.GetStyleBool(Parts.Toggle, "show_value", false);
		if (Look.IsStyleWord(Parts.Toggle, "kind", "checkbox", "switch"))
		{
			// A checkbox is square, so its height serves as its width.
			return Look.GetNumber(Parts.Toggle, "height", 30.0f) + (bShowValue ? FMath::Max(LabelWidth() + 14.0f, 96.0f) : 0.0f);
		}
		if (Look.IsStyleWord(Parts.Toggle, "kind", "text", "switch"))
		{
			return FMath::Max(LabelWidth() + 28.0f, 160.0f);
		}
		if (Look.IsStyleWord(Parts.Toggle, "kind", "segmented", "switch"))
		{
			// Two halves, each with 28 units of padding: a label of 50 needs 156 and stays at the
			// default 176, while one of 70 needs 196.
			return FMath::Max(2.0f * LabelWidth() + 56.0f, Look.GetNumber(Parts.Toggle, "width", 176.0f));
		}
		return Look.GetNumber(Parts.Toggle, "width", 64.0f) + (bShowValue ? FMath::Max(LabelWidth() + 14.0f, 96.0f) : 0.0f);
	}
	case 1:
		return Look.GetNumber(Parts.Slider, "width", 340.0f);
	case 2:
	{
		const float ChoiceWidth = Look.GetNumber(Parts.Choice, "width", 320.0f);
		// Before the first column measure there is no shared width yet, so the skin's width stands
		// in.
		float Width = ValueColumnWidth > 0.0f ? ValueColumnWidth : ChoiceWidth;
		// MeasureSegments is a member reused as scratch space and holds only the latest choice
		// measured.
		if (MeasureChoiceSegments(View, MeasureSegments))
		{
			float Sum = 0.0f;
			for (const float Segment : MeasureSegments)
			{
				Sum += Segment;
			}
			// Segments may widen the cell up to 1.5 times the skin's width. At 320, a sum of 450
			// is taken, but one of 500 leaves the column's width in place.
			if (Sum > Width && Sum <= 1.5f * ChoiceWidth)
			{
				Width = Sum;
			}
		}
		return Width;
	}
	case 4:
		return 300.0f;
	case 5:
	{
		// As many slots as the chips show: a default key past the bound ones has a chip too.
		const int32 Slots = FMath::Max(GetKeySlotCount(View), View.DefaultKeys.Num());
		// Rows with several slots share the measured column so that their chips line up under the
		// titles; a single slot needs only the minimum.
		const float Chip = Slots > 1 && BindingColumnWidth > 0.0f ? BindingColumnWidth : Look.GetNumber(Parts.Keycap, "min_width", 104.0f);
		return float(Slots) * Chip + float(Slots - 1) * BindingSlotGap;
	}
	default:
		return 40.0f;
	}
}

// Returns false, with OutWidths emptied, unless the skin asks for segments and the choice has two
// to five options.
bool FZQMenuCore::MeasureChoiceSegments(const FZQSettingView& View, TArray<float>& OutWidths) const
{
	OutWidths.Reset();
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	if (View.Options.Num() < 2 || View.Options.Num() > 5 || !Skin->IsStyleWord(Parts.Choice, "kind", "segmented", "chevrons"))
	{
		return false;
	}
	const FZQTextStyle& Plain = Skin->GetTextStyle(Parts.RowValue);
	const FZQTextStyle& Focused = Skin->GetTextStyle(Parts.RowValue, EZQStyleState::Focus);
	for (const FZQOptionView& Option : View.Options)
	{
		// Takes the wider of the plain and focused label, so moving focus does not shift the
		// segments.
		OutWidths.Add(FMath::Max(MeasureLabelWidth(Option.Label, Plain), MeasureLabelWidth(Option.Label, Focused)) + 28.0f);
	}
	return true;
}

// Must match the layout in PaintVramBar: 28 for the icon, three segments of 2.2 times the size and
// two gaps, which is 102 with the defaults.
float FZQMenuCore::GetRowCostWidth() const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	return 2.0f * Skin->GetNumber(Parts.DetailCost, "gap", 4.0f) + 6.6f * Skin->GetNumber(Parts.DetailCost, "size", 10.0f) + 28.0f;
}

// Toggles keep their full width while other kinds shrink by ValueColumnScale. Only kind 4 with
// text, on rows that show facts, can then grow into space its label leaves free.
float FZQMenuCore::GetValueCellWidth(const FZQSettingView& View, float RowWidth, uint32 States) const
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;
	const float Base = MeasureValueWidth(View) * (View.Kind == 0 ? 1.0f : Layout.ValueColumnScale);
	if (!Layout.bFactsOnRows || View.Kind != 4 || View.ValueText.IsEmpty())
	{
		return Base;
	}
	const float Need = FMath::Max(MeasureLabelWidth(View.ValueText, Look.GetTextStyle(Parts.RowValue, States)),
						   MeasureLabelWidth(View.ValueText, Look.GetTextStyle(Parts.RowValue, States | EZQStyleState::Focus))) + 2.0f;
	const FMargin& Pad = Look.GetBoxStyle(Parts.Row, States).Padding;
	// Reserves the larger label shift of the two states, so the label has room when focus slides
	// it. With reduced motion nothing is reserved.
	const float Offset = bReduceMotion ? 0.0f : FMath::Max(Look.GetNumber(Parts.RowLabel, "offset_x", 0.0f, States | EZQStyleState::Focus), Look.GetNumber(Parts.RowLabel, "offset_x", 0.0f, States));
	const float Label = MeasureLabelWidth(View.Label, Look.GetTextStyle(Parts.RowLabel));
	const float Status = View.bRestartRequired || !View.bEnabled || View.bLocked ? 32.0f : 0.0f;
	const float Slack = RowWidth - Pad.Left - Pad.Right - Offset - Label - 24.0f - Status;
	// With a base of 300 and a need of 380, slack of 420 gives 380 and slack of 350 gives 350.
	// Slack of 200, or a negative one, leaves 300.
	return FMath::Max(Base, FMath::Min(Slack, Need));
}

// What remains of the row after the value cell, paddings, label shift, the gap of 24 and the 32
// kept for a status mark. These amounts match GetValueCellWidth; the result can be negative in a
// narrow row.
float FZQMenuCore::GetRowLabelWidth(const FZQSettingView& View, float RowWidth, uint32 States, float LabelOffset, float ValueWidth) const
{
	const FMargin& Pad = Skin->GetBoxStyle(FZQStyleParts::Get().Row, States).Padding;
	const float Status = View.bRestartRequired || !View.bEnabled || View.bLocked ? 32.0f : 0.0f;
	return RowWidth - Pad.Right - ValueWidth - 24.0f - (Pad.Left + LabelOffset) - Status;
}

// The sample has a capital and a descender, so it spans the line. Heights go into LabelWidthCache,
// and StyledTextMeasures counts only the misses.
float FZQMenuCore::MeasureLineHeight(const FZQTextStyle& Style) const
{
	static const FText Sample = FText::FromString(TEXT("Ag"));
	const FZQStyledTextKey Key = FZQStyledTextKey::Make(Sample, Style, -1.0f);
	if (const float* Cached = LabelWidthCache.Find(Key))
	{
		return *Cached;
	}
	++StyledTextMeasures;
	const float Height = ZQPaint::MeasureText(Sample, Style, FontResolver, 1.0f).Y;
	LabelWidthCache.Add(Key, Height);
	return Height;
}

// Estimates the width of an 80-character line. The sample has 83 characters, hence the ratio;
// change its text and that number must follow. Upper case is turned off so that ordinary
// mixed-case text is measured.
float FZQMenuCore::MeasureSampleHelp(const FZQTextStyle& Style) const
{
	static const FText Sample = FText::FromString(TEXT("Sets how the game looks on this screen; lower it if the frame rate drops too often."));
	FZQTextStyle Plain = Style;
	Plain.bUpper = false;
	return MeasureLabelWidth(Sample, Plain) * 80.0f / 83.0f;
}

// Splits the reason into pieces that fit, wraps them, evens out a two-line result, then shortens
// any line still too wide. An empty result means the row needs no extra height.
TArray<FText> FZQMenuCore::WrapRowReason(const FZQSettingView& View, float AvailableWidth) const
{
	TArray<FText> Lines;
	// An enabled, unlocked row shows no reason, even if its text is set.
	if (!Layout.bFactsOnRows || View.DisabledReason.IsEmpty() || (View.bEnabled && !View.bLocked))
	{
		return Lines;
	}
	TArray<FString> Words;
	View.DisabledReason.ToString().ParseIntoArrayWS(Words);
	if (Words.IsEmpty())
	{
		return Lines;
	}
	FZQTextStyle Style = MakeNoteTextStyle(Skin->GetTextStyle(FZQStyleParts::Get().RowLabel, EZQStyleState::Disabled));
	const auto Measure = [this, &Style](const FString& Text) { return Text.IsEmpty() ? 0.0f : MeasureLabelWidth(FText::FromString(Text), Style); };
	const float Sample = MeasureSampleHelp(Style);
	// A line is limited by the row's free space and by about 80 characters, so it stays readable
	// on wide lists.
	const float Measure80 = FMath::Min(Sample, AvailableWidth);
	const float Room = FMath::Max(Measure80, 1.0f);

	// Words, and words too wide for a line cut into the longest runs that fit.
	TArray<FZQTextPiece> Pieces;
	float Widest = 0.0f;
	for (int32 Word = 0; Word < Words.Num(); ++Word)
	{
		const FString& Text = Words[Word];
		if (Measure(Text) <= Room)
		{
			// The flag is true for a word that follows another. Later pieces of a cut word get
			// false, as they continue the same word.
			Pieces.Add({Text, Word > 0});
			Widest = FMath::Max(Widest, Measure(Text));
			continue;
		}
		int32 Start = 0;
		bool bFirstPiece = true;
		while (Start < Text.Len())
		{
			// Each piece takes at least one character, even one wider than Room; otherwise Start
			// would not advance and the loop would not end.
			int32 Count = 1;
			while (Start + Count < Text.Len() && Measure(Text.Mid(Start, Count + 1)) <= Room)
			{
				++Count;
			}
			const FString Piece = Text.Mid(Start, Count);
			Widest = FMath::Max(Widest, Measure(Piece));
			Pieces.Add({Piece, bFirstPiece && Word > 0});
			bFirstPiece = false;
			Start += Count;
		}
	}

	TArray<FString> Wrapped;
	const bool bFits = ZQText::SplitTwoLines(Pieces, Measure80, Measure, Wrapped);
	if (bFits && Wrapped.Num() == 2)
	{
		// Balanced: the narrowest width that still wraps into two lines.
		float Low = Widest;
		// High always holds a width known to wrap. Each step halves the range and the search stops
		// within 2 units: from 100 to 400 that takes eight steps.
		float High = Measure80;
		TArray<FString> Trial;
		for (int32 Step = 0; Step < 10 && High - Low > 2.0f; ++Step)
		{
			const float Middle = (Low + High) / 2.0f;
			if (ZQText::SplitTwoLines(Pieces, Middle, Measure, Trial) && Trial.Num() <= Wrapped.Num())
			{
				High = Middle;
			}
			else
			{
				Low = Middle;
			}
		}
		// Trial may hold a failed attempt, so the lines are split once more at the width that
		// worked.
		ZQText::SplitTwoLines(Pieces, High, Measure, Wrapped);
	}

	for (const FString& Line : Wrapped)
	{
		// Lines that fit pass unchanged; the rest are cut back to whole words.
		if (Measure(Line) <= Room)
		{
			Lines.Add(FText::FromString(Line));
			continue;
		}
		TArray<FString> LineWords;
		Line.ParseIntoArrayWS(LineWords);
		FString Kept;
		for (const FString& Word : LineWords)
		{
			const FString Candidate = Kept.IsEmpty() ? Word : Kept + TEXT(" ") + Word;
			// Measures the line as it would be shown, trimmed and with its ellipsis. Kept stays
			// untrimmed, so a comma inside the line survives when another word follows.
			if (Measure(WithReasonEllipsis(TrimReasonPunctuation(Candidate))) > Room)
			{
				break;
			}
			Kept = Candidate;
		}
		// Not even the first word fits with an ellipsis, so the whole line goes to GetStyledText
		// with Room as its limit. It gets a copy of the style because Measure still reads the
		// original.
		if (Kept.IsEmpty())
		{
			FZQTextStyle Shown = Style;
			Lines.Add(GetStyledText(FText::FromString(Line), Shown, Room));
		}
		else
		{
			Lines.Add(FText::FromString(WithReasonEllipsis(TrimReasonPunctuation(Kept))));
		}
	}
	return Lines;
}

// The steps depend on each other: the binding and choice columns come first, then the scale that
// uses them, the line heights, and last the rows, whose reasons wrap beside the scaled value
// cells.
void FZQMenuCore::MeasureRowColumns()
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQMenuSkin& Look = *Skin;

	// One key-binding column: its titles and every chip, at least min_width and at most 1.75 x.
	const float MinWidth = Look.GetNumber(Parts.Keycap, "min_width", 104.0f);
	const float ChipHeight = FMath::Min(Look.GetNumber(Parts.Keycap, "height", 40.0f), Layout.RowHeight - 10.0f);
	const FMargin& KeyPad = Look.GetBoxStyle(Parts.Keycap).Padding;
	const float SidePad = FMath::Max(KeyPad.Left, 6.0f) + FMath::Max(KeyPad.Right, 6.0f);
	// Stops one long key name from widening every chip: with a minimum of 104 the column ends at
	// 182.
	const float Cap = 1.75f * MinWidth;
	const int32 PageSlots = CurrentPage.bBindings ? CurrentPage.Slots : 0;
	float Column = MinWidth;
	const FZQTextStyle& SectionStyle = Look.GetTextStyle(Parts.Section);
	// At least two titles are measured, even on a page without binding slots.
	for (int32 Slot = 0; Slot < FMath::Max(PageSlots, 2); ++Slot)
	{
		Column = FMath::Max(Column, FMath::Min(MeasureLabelWidth(GetBindingSlotLabel(Slot), SectionStyle) + 16.0f, Cap));
	}
	bool bBindingRows = false;
	for (const FZQSettingView& View : SettingViews)
	{
		if (View.Kind != 5)
		{
			continue;
		}
		bBindingRows = true;
		const int32 Slots = FMath::Max3(View.Keys.Num(), View.DefaultKeys.Num(), FMath::Max(CurrentPage.bBindings ? CurrentPage.Slots : 1, 1));
		for (int32 Slot = 0; Slot < Slots; ++Slot)
		{
			// A slot with no key is measured as an invalid key, so the column also has room for
			// the unbound text.
			const FKey Key = View.Keys.IsValidIndex(Slot) ? View.Keys[Slot] : FKey();
			Column = FMath::Max(Column, FMath::Min(MeasureBinding(Key, View.Device, ChipHeight) + SidePad + 4.0f, Cap));
		}
	}
	// A page without bindings keeps the column from before and only fills it in when there is none
	// yet.
	if (bBindingRows || CurrentPage.bBindings || !(BindingColumnWidth > 0.0f))
	{
		BindingColumnWidth = Column;
	}

	// The value column of choices: the widest value or option label with room for the arrows.
	const float ChoiceWidth = Look.GetNumber(Parts.Choice, "width", 320.0f);
	const float Chevron = Look.GetNumber(Parts.Choice, "chevron_size", 12.0f);
	const FZQTextStyle& ValueStyle = Look.GetTextStyle(Parts.RowValue, EZQStyleState::Focus);
	// Stays at -1 when no choice row is found, which differs from choices whose labels are empty
	// and measure 0.
	float Widest = -1.0f;
	for (const FZQSettingView& View : SettingViews)
	{
		if (View.Kind != 2)
		{
			continue;
		}
		Widest = FMath::Max(Widest, MeasureLabelWidth(View.ValueText, ValueStyle));
		for (const FZQOptionView& Option : View.Options)
		{
			Widest = FMath::Max(Widest, MeasureLabelWidth(Option.Label, ValueStyle));
		}
	}
	if (Widest >= 0.0f || !(ValueColumnWidth > 0.0f))
	{
		// Room for the arrows is four chevrons plus 24. With a chevron of 12, a label of 300 gives
		// 372; the result stays between 320 and 480 for a skin width of 320. Without choice rows
		// an earlier width is kept.
		ValueColumnWidth = FMath::Max(FMath::Min(4.0f * Chevron + FMath::Max(Widest, 0.0f) + 24.0f, 1.5f * ChoiceWidth), ChoiceWidth);
	}

	// Value cells shrink, down to 0.75, where a label and its value would not fit side by side.
	Layout.ValueColumnScale = 1.0f;
	const FMargin& RowPad = Look.GetBoxStyle(Parts.Row).Padding;
	const float Room = Layout.List.W - RowPad.Left - RowPad.Right - 24.0f;
	if (Room > 0.0f)
	{
		const FZQTextStyle& LabelStyle = Look.GetTextStyle(Parts.RowLabel);
		for (const FZQSettingView& View : SettingViews)
		{
			// Toggles are left out because GetValueCellWidth does not scale them.
			if (View.Kind == 0)
			{
				continue;
			}
			const float Value = MeasureValueWidth(View);
			const float Label = MeasureLabelWidth(View.Label, LabelStyle);
			if (Room < Label + Value && Value > 0.0f)
			{
				// The tightest row sets one scale for all, so the cells stay aligned. With room
				// 600, label 320 and value 340, the scale is 280 / 340, about 0.82.
				Layout.ValueColumnScale = FMath::Min(Layout.ValueColumnScale, FMath::Max((Room - Label) / Value, 0.75f));
			}
		}
	}

	LabelLineHeight = MeasureStyleTextHeight(Look.GetTextStyle(Parts.RowLabel));
	NoteLineHeight = Layout.bFactsOnRows ? MeasureStyleTextHeight(MakeNoteTextStyle(Look.GetTextStyle(Parts.RowLabel, EZQStyleState::Disabled))) : 0.0f;

	const FZQBoxStyle& ListBox = Look.GetBoxStyle(Parts.List);
	float Y = ListBox.Padding.Top;
	for (int32 Index = 0; Index < Rows.Num(); ++Index)
	{
		FZQMenuRow& Row = Rows[Index];
		Row.Ordinal = Index;
		// Rows are measured again in place, so lines from the last pass must go before the height
		// is worked out.
		Row.LabelLines.Reset();
		Row.Top = Y;
		switch (Row.Kind)
		{
		case EZQMenuRowKind::Group:
			// A group below the first row is a fifth taller, which sets it apart from the rows
			// above.
			Row.Height = Index == 0 ? Layout.SectionHeight : 1.2f * Layout.SectionHeight;
			Y += Row.Height;
			break;
		case EZQMenuRowKind::Section:
			Row.Height = Index == 0 ? 0.85f * Layout.SectionHeight : Layout.SectionHeight;
			Y += Row.Height;
			break;
		case EZQMenuRowKind::Advanced:
			Row.Height = 0.85f * Layout.RowHeight;
			// Only this kind and the setting rows below add RowGap; headings sit directly on what
			// follows them.
			Y += Row.Height + Layout.RowGap;
			break;
		case EZQMenuRowKind::Columns:
			Row.Height = FMath::Max(0.75f * Layout.SectionHeight, 40.0f);
			Y += Row.Height;
			break;
		default:
		{
			// A row without a valid setting, or a list that does not show facts, gets no reason
			// lines and keeps the plain height.
			if (Layout.bFactsOnRows && SettingViews.IsValidIndex(Row.SettingIndex))
			{
				const FZQSettingView& View = SettingViews[Row.SettingIndex];
				const uint32 States = !View.bEnabled || View.bLocked ? uint32(EZQStyleState::Disabled) : uint32(EZQStyleState::None);
				const float Slide = bReduceMotion ? 0.0f
												  : FMath::Max(Look.GetNumber(Parts.RowLabel, "offset_x", 0.0f, States | EZQStyleState::Focus),
														Look.GetNumber(Parts.RowLabel, "offset_x", 0.0f, States));
				const FMargin& Pad = Look.GetBoxStyle(Parts.Row, States).Padding;
				const float Status = View.bRestartRequired || !View.bEnabled || View.bLocked ? 32.0f : 0.0f;
				// Mirrors GetRowLabelWidth with the larger label shift, so the reason wraps to the
				// narrowest space the label can have. Change both together.
				const float LabelWidth = Layout.List.W - Pad.Right - GetValueCellWidth(View, Layout.List.W, States) - 24.0f - (Pad.Left + Slide) - Status;
				Row.LabelLines = WrapRowReason(View, LabelWidth);
			}
			const int32 Notes = Row.LabelLines.Num();
			// Reason lines add to the normal height: two lines of 20 on a row of 56 make 98,
			// including 2 units of spacing.
			Row.Height = Notes == 0 ? Layout.RowHeight : float(Notes) * NoteLineHeight + 2.0f + Layout.RowHeight;
			Y += Row.Height + Layout.RowGap;
			break;
		}
		}
	}
	ContentHeight = Y + ListBox.Padding.Bottom;
	// If the list got shorter, the scroll target is pulled back to the new end; content that fits
	// entirely puts it at 0.
	Scroll.target = FMath::Clamp(Scroll.target, 0.0f, FMath::Max(ContentHeight - Layout.List.H, 0.0f));
}
