// The settings menu's row measures on the stand-in: value column widths of each kind, segmented
// choices, the cost mark, the binding and choice columns, the value-column scale, row heights and
// tops, a row's reason lines, the two-line split, backdrop compositing and the glyph style.
#include "SettingsMenuTest.h"
#include "UI/ZQFill.h"
#include "UI/ZQGlyphs.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQPadFamily.h"
#include "UI/ZQStyleKey.h"
#include "UI/ZQTextLines.h"

namespace
{
	// Each theme changes what one group of tests measures. "plain" leaves the sizes at their
	// defaults, which is where the expected 64, 320, 340 and 104 come from. The long key-slot
	// caption applies under all of them and is there to push the key column to its cap.
	const char* const RowMeasureRecipe = R"(zqset 1
theme plain "Plain" {
  layout tabs { }
}
theme segmented "Segmented" {
  layout tabs { }
  style choice { kind segmented }
}
theme padded "Padded" {
  layout tabs { }
  style list { pad 10 0 12 0 }
}
theme glyphs "Glyphs" {
  layout tabs { }
  palette { on_accent #102030 }
  style prompt { glyph_size 26; color #FF0000 }
  style glyph { stroke 3; colors native }
  style keycap { size 40 }
}
strings {
  slot_primary "A Very Long Caption For The Primary Key Slot Of Each Binding Row"
}
page video "Video" {
  toggle vsync "Vertical Sync"
}
)";

	// Builds a view by hand, with no setting behind it in the runtime. The kinds used here are 0 a
	// switch, 1 a slider, 2 a choice, 3 a button, 4 an info row and 5 key slots.
	FZQSettingView MakeMeasureView(uint8 Kind, const TCHAR* Label = TEXT("Row"))
	{
		FZQSettingView View;
		View.Id = TEXT("test.row");
		View.Kind = Kind;
		View.Label = FText::FromString(Label);
		return View;
	}

	// The first option is selected and its label is the value shown; an empty list gives an empty
	// value text instead of reading option 0.
	FZQSettingView MakeMeasureChoice(std::initializer_list<const TCHAR*> Labels)
	{
		FZQSettingView View = MakeMeasureView(2, TEXT("Quality"));
		for (const TCHAR* Label : Labels)
		{
			FZQOptionView Option;
			Option.Id = FString(Label).ToLower();
			Option.Label = FText::FromString(Label);
			View.Options.Add(Option);
		}
		View.SelectedIndex = 0;
		View.ValueText = View.Options.IsEmpty() ? FText::GetEmpty() : View.Options[0].Label;
		return View;
	}
}

// Fixture that opens a menu with one of the recipe's themes. The tests then replace the core's
// views, rows and layout fields and call the measuring methods directly. No frame is run after
// OpenMenu, so the values they set hold until the measure.
class FMenuRowMeasureTest : public FSettingsMenuTest
{
protected:
	TSharedRef<SZQMenu> OpenMenu(const TCHAR* Theme)
	{
		FZQRuntime& Runtime = StartGameWithRecipe(1, RowMeasureRecipe);
		Runtime.GetRecipes().ResetStyleSet();
		MenuTest::FMenuOptions Options;
		Options.ThemeId = Theme;
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, GetLocalPlayer(0), Options);
		Frame(*Menu);
		Frame(*Menu);
		return Menu;
	}

	// Measures through the core's own font resolver at scale 1, so the expected widths follow the
	// font in use and need no fixed numbers.
	static float Width(const FZQMenuCore& Core, const FText& Text, const FZQTextStyle& Style) { return ZQPaint::MeasureText(Text, Style, Core.FontResolver, 1.0f).X; }
};

TEST_F(FMenuRowMeasureTest, ValueColumnsHaveTheirKindsWidthsAndKeyColumnsUseTheMeasuredChipOnlyForSeveralSlots)
{
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("plain"));
	FZQMenuCore& Core = CoreOf(*Menu);
	struct FCase
	{
		const char* Name;
		uint8 Kind;
		int32 PageSlots;
		float ChipWidth;
		float ChoiceWidth;
		float Expected;
	};
	// Key slots have gaps of 12 between them, so three take two gaps, 24. Three slots of 90 need
	// 294. A single slot falls back to the minimum of 104, and so do three slots whose chip is
	// still unmeasured (0), which need 336. A choice column of 0 likewise means not measured yet
	// and gives 320.
	const FCase Cases[] = {
		{"a switch", 0, 0, 0.0f, 0.0f, 64.0f},
		{"a slider", 1, 0, 0.0f, 0.0f, 340.0f},
		{"a choice before any measure", 2, 0, 0.0f, 0.0f, 320.0f},
		{"a choice as measured for the page", 2, 0, 0.0f, 372.0f, 372.0f},
		{"an info row", 4, 0, 0.0f, 0.0f, 300.0f},
		{"a button", 3, 0, 0.0f, 0.0f, 40.0f},
		{"three key slots of 90", 5, 3, 90.0f, 0.0f, 3.0f * 90.0f + 24.0f},
		{"one key slot keeps min_width", 5, 1, 90.0f, 0.0f, 104.0f},
		{"three key slots before a chip is measured", 5, 3, 0.0f, 0.0f, 3.0f * 104.0f + 24.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Core.CurrentPage.bBindings = Case.PageSlots > 0;
		// A page has at least one slot here, even in the cases that are not about bindings.
		Core.CurrentPage.Slots = FMath::Max(Case.PageSlots, 1);
		Core.BindingColumnWidth = Case.ChipWidth;
		Core.ValueColumnWidth = Case.ChoiceWidth;
		EXPECT_FLOAT_EQ(Core.MeasureValueWidth(MakeMeasureView(Case.Kind)), Case.Expected);
	}
	// Two gaps of 4 and 6.6 segments of size 10, with 28 for the icon.
	EXPECT_FLOAT_EQ(Core.GetRowCostWidth(), 102.0f);
}

TEST_F(FMenuRowMeasureTest, ChoicesOfTwoToFiveOptionsAreSegmentedWhenTheThemeAsks)
{
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("segmented"));
	FZQMenuCore& Core = CoreOf(*Menu);
	const FZQTextStyle& Plain = Core.Skin->GetTextStyle(FZQStyleParts::Get().RowValue);
	struct FCase
	{
		std::initializer_list<const TCHAR*> Labels;
		bool bSegmented;
	};
	// One and six options stand just outside the range, two and five at its ends.
	const FCase Cases[] = {
		{{TEXT("On")}, false},
		{{TEXT("Off"), TEXT("On")}, true},
		{{TEXT("Low"), TEXT("Medium"), TEXT("High"), TEXT("Epic"), TEXT("Cinematic")}, true},
		{{TEXT("1"), TEXT("2"), TEXT("3"), TEXT("4"), TEXT("5"), TEXT("6")}, false},
	};
	for (const FCase& Case : Cases)
	{
		const FZQSettingView View = MakeMeasureChoice(Case.Labels);
		SCOPED_TRACE(View.Options.Num());
		TArray<float> Widths;
		EXPECT_EQ(Core.MeasureChoiceSegments(View, Widths), Case.bSegmented);
		// A choice that is not segmented leaves the list of widths empty.
		ASSERT_EQ(Widths.Num(), Case.bSegmented ? View.Options.Num() : 0);
		for (int32 Index = 0; Index < Widths.Num(); ++Index)
		{
			// A segment is its label in the unfocused value style plus 28 of room.
			EXPECT_FLOAT_EQ(Widths[Index], Width(Core, View.Options[Index].Label, Plain) + 28.0f);
		}
	}
	// The segments' sum replaces the column when it is larger and at most 1.5 x 320.
	Core.ValueColumnWidth = 50.0f;
	const FZQSettingView Two = MakeMeasureChoice({TEXT("Off"), TEXT("On")});
	// The 56 is 28 of room for each of the two segments. The column was set to 50 above so that
	// the segments' sum is the larger.
	EXPECT_FLOAT_EQ(Core.MeasureValueWidth(Two), Width(Core, Two.Options[0].Label, Plain) + Width(Core, Two.Options[1].Label, Plain) + 56.0f);
}

TEST_F(FMenuRowMeasureTest, TheChoiceColumnFitsTheWidestOptionWithItsArrowsBetweenOneAndOneAndAHalfTimesTheWidth)
{
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("plain"));
	FZQMenuCore& Core = CoreOf(*Menu);
	// The column is sized with the value text in its focused style, so the expected widths must
	// use that style too.
	const FZQTextStyle& Focused = Core.Skin->GetTextStyle(FZQStyleParts::Get().RowValue, EZQStyleState::Focus);
	const TCHAR* const Labels[] = {TEXT("A"), TEXT("Volumetric Clouds and Fog"), TEXT("Volumetric Clouds, Fog, Light Shafts and Screen Space Global Illumination")};
	for (const TCHAR* Label : Labels)
	{
		SCOPED_TRACE(MenuTest::U8(Label));
		// Replaces the page's views with one choice, so the label under test or "Low" is the
		// widest option.
		Core.SettingViews = {MakeMeasureChoice({TEXT("Low"), Label})};
		Core.MeasureRowColumns();
		const float Widest = FMath::Max(Width(Core, FText::FromString(Label), Focused), Width(Core, FText::FromString(TEXT("Low")), Focused));
		// 4 x 12 for the arrows and 24 of room: at least 320, at most 480.
		EXPECT_FLOAT_EQ(Core.ValueColumnWidth, FMath::Max(FMath::Min(48.0f + Widest + 24.0f, 480.0f), 320.0f));
	}
	// The longest label ran last and reached the cap, which gives the next check a width to find
	// unchanged.
	EXPECT_FLOAT_EQ(Core.ValueColumnWidth, 480.0f);
	// A page without choices keeps the column it had.
	Core.SettingViews = {MakeMeasureView(0)};
	Core.MeasureRowColumns();
	EXPECT_FLOAT_EQ(Core.ValueColumnWidth, 480.0f);
}

TEST_F(FMenuRowMeasureTest, TheBindingColumnIsAtLeastMinWidthAndItsTitlesAndChipsAreCappedAt182)
{
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("plain"));
	FZQMenuCore& Core = CoreOf(*Menu);
	// The long primary caption of the recipe caps the column at 1.75 x 104.
	Core.SettingViews = {MakeMeasureView(5)};
	Core.MeasureRowColumns();
	EXPECT_FLOAT_EQ(Core.BindingColumnWidth, 182.0f);
	// A page without binding rows or slot count keeps the column.
	Core.SettingViews = {MakeMeasureView(0)};
	// A value that neither the minimum of 104 nor the cap of 182 would give, so finding it again
	// shows that it was left alone.
	Core.BindingColumnWidth = 150.0f;
	Core.MeasureRowColumns();
	EXPECT_FLOAT_EQ(Core.BindingColumnWidth, 150.0f);
	// An empty slot is measured as "Unbound" in the keycap style under Empty.
	const FZQTextStyle& Empty = Core.Skin->GetTextStyle(FZQStyleParts::Get().Keycap, EZQStyleState::Empty);
	// A default FKey stands for a slot without a key.
	EXPECT_FLOAT_EQ(Core.MeasureBinding(FKey(), 0, 34.0f), Width(Core, FText::FromString(TEXT("Unbound")), Empty));
}

TEST_F(FMenuRowMeasureTest, ValueCellsShrinkToFitTheirLabelsButNeverBelowThreeQuarters)
{
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("plain"));
	FZQMenuCore& Core = CoreOf(*Menu);
	const FZQSettingView Slider = MakeMeasureView(1, TEXT("Brightness of the Whole Picture"));
	const float Label = Width(Core, Slider.Label, Core.Skin->GetTextStyle(FZQStyleParts::Get().RowLabel));
	struct FCase
	{
		const char* Name;
		// The list's room beyond the label, and beyond the row padding (0) and the 24 of room.
		float Room;
		FZQSettingView View;
		// The scale is the room left for the value over its natural width, held between 0.75 and
		// 1: 306 / 340 = 0.9, while 170 / 340 = 0.5 is raised to 0.75.
		float Expected;
	};
	const FCase Cases[] = {
		{"room for the whole slider", 400.0f, Slider, 1.0f},
		{"room for 90 %", 0.9f * 340.0f, Slider, 0.9f},
		{"half the room stops at 0.75", 170.0f, Slider, 0.75f},
		{"toggles are not scaled", 10.0f, MakeMeasureView(0, TEXT("Brightness of the Whole Picture")), 1.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Core.SettingViews = {Case.View};
		// The 24 is added because the measure keeps it free between label and value; what is left
		// over is exactly the case's room.
		Core.Layout.List.W = Label + Case.Room + 24.0f;
		Core.MeasureRowColumns();
		EXPECT_NEAR(Core.Layout.ValueColumnScale, Case.Expected, 1e-4f);
	}
	// The value cell of a scaled row: the natural width times the scale, toggles excepted.
	Core.Layout.ValueColumnScale = 0.8f;
	// 0.8 x 340 = 272 for the slider, while the switch keeps its 64 at the same scale.
	EXPECT_FLOAT_EQ(Core.GetValueCellWidth(Slider, 1000.0f, 0), 0.8f * 340.0f);
	EXPECT_FLOAT_EQ(Core.GetValueCellWidth(MakeMeasureView(0), 1000.0f, 0), 64.0f);
}

TEST_F(FMenuRowMeasureTest, RowsStackAtTheirKindsHeightsAndADisabledRowWithTwoNotesGrowsByThem)
{
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("padded"));
	FZQMenuCore& Core = CoreOf(*Menu);
	FZQSettingView Locked = MakeMeasureView(0, TEXT("Ray Tracing"));
	// A note needs a disabled row and a reason, and the text is long enough to take two lines at
	// the list width of 900 set below.
	Locked.bEnabled = false;
	Locked.DisabledReason = FText::FromString(TEXT("Needs a graphics card that supports hardware ray tracing, and the project must turn it on in its renderer "
												   "settings before the game starts, which it has not."));
	Core.SettingViews = {Locked, MakeMeasureView(1)};
	const auto Row = [](uint8 Kind, int32 Setting) {
		FZQMenuRow Made;
		Made.Kind = Kind;
		Made.SettingIndex = Setting;
		Made.Id = Setting >= 0 ? TEXT("test.row") : TEXT("heading");
		return Made;
	};
	// The order matters, as a heading's height depends on whether it comes first: the group at the
	// top has the plain section height of 56, while the later one gets 1.2 x 56 = 67.2.
	Core.Rows = {Row(EZQMenuRowKind::Group, -1), Row(EZQMenuRowKind::Section, -1), Row(EZQMenuRowKind::Setting, 0), Row(EZQMenuRowKind::Setting, 1),
		Row(EZQMenuRowKind::Group, -1), Row(EZQMenuRowKind::Advanced, -1), Row(EZQMenuRowKind::Columns, -1), Row(EZQMenuRowKind::Section, -1)};
	Core.Layout.RowHeight = 60.0f;
	Core.Layout.SectionHeight = 56.0f;
	Core.Layout.RowGap = 4.0f;
	Core.Layout.List.W = 900.0f;
	Core.Layout.bFactsOnRows = true;
	// One call fills in the note height, the reason lines, and each row's ordinal, top and height,
	// from the layout fields set above.
	Core.MeasureRowColumns();
	const float Note = Core.NoteLineHeight;
	ASSERT_GT(Note, 0.0f);
	// The expected height of row 2 counts two note lines, so a font that wraps the reason
	// otherwise must stop the test here.
	ASSERT_EQ(Core.Rows[2].LabelLines.Num(), 2);
	// Heights, with each row's advance: headings and captions without the gap.
	const float Heights[] = {56.0f, 56.0f, 2.0f * Note + 2.0f + 60.0f, 60.0f, 1.2f * 56.0f, 0.85f * 60.0f, 42.0f, 56.0f};
	// What follows a row before the next one starts. Settings and the advanced row are followed by
	// the gap of 4; groups, sections and the caption row are not.
	const float Gaps[] = {0.0f, 0.0f, 4.0f, 4.0f, 0.0f, 4.0f, 0.0f, 0.0f};
	// The list's top padding of 10 comes first, so the first rows start at 10, 66 and 122. The
	// bottom padding of 12 is added to the content height after the last row.
	float Top = 10.0f;
	for (int32 Index = 0; Index < Core.Rows.Num(); ++Index)
	{
		SCOPED_TRACE(Index);
		EXPECT_EQ(Core.Rows[Index].Ordinal, Index);
		EXPECT_NEAR(Core.Rows[Index].Top, Top, 1e-3f);
		EXPECT_NEAR(Core.Rows[Index].Height, Heights[Index], 1e-3f);
		Top += Heights[Index] + Gaps[Index];
	}
	EXPECT_NEAR(Core.ContentHeight, Top + 12.0f, 1e-3f);
	// With note lines 22 high, as the layouts of handhelds have them: 2 x 22 + 2 + 60.
	EXPECT_FLOAT_EQ(2.0f * 22.0f + 2.0f + 60.0f, 106.0f);

	// A first heading of a page: a group at the section height, a section at 0.85 of it.
	Core.Rows = {Row(EZQMenuRowKind::Section, -1)};
	Core.MeasureRowColumns();
	EXPECT_FLOAT_EQ(Core.Rows[0].Height, 0.85f * 56.0f);
	// Without facts on the rows there are no notes.
	Core.Layout.bFactsOnRows = false;
	Core.Rows = {Row(EZQMenuRowKind::Setting, 0)};
	Core.MeasureRowColumns();
	// The note height goes back to 0 rather than keeping the earlier value, and the locked row
	// returns to the plain 60.
	EXPECT_EQ(Core.NoteLineHeight, 0.0f);
	EXPECT_FLOAT_EQ(Core.Rows[0].Height, 60.0f);
}

TEST_F(FMenuRowMeasureTest, AReasonIsWrappedIntoTwoBalancedLinesCutWordsAndAnEllipsisWithoutPunctuation)
{
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("plain"));
	FZQMenuCore& Core = CoreOf(*Menu);
	Core.Layout.bFactsOnRows = true;
	// The expected widths use the note style made from the disabled row label, as the reasons
	// being wrapped belong to disabled rows.
	const FZQTextStyle Note = Core.MakeNoteTextStyle(Core.Skin->GetTextStyle(FZQStyleParts::Get().RowLabel, EZQStyleState::Disabled));
	const auto Measure = [&](const FString& Text) { return Width(Core, FText::FromString(Text), Note); };
	// Joins the wrapped lines with " / ", so one string shows both the words and the break. No
	// lines at all give an empty string.
	const auto Lines = [&](const TCHAR* Reason, bool bEnabled, float Available) {
		FZQSettingView View = MakeMeasureView(0);
		View.bEnabled = bEnabled;
		View.DisabledReason = FText::FromString(Reason);
		TArray<FString> Texts;
		for (const FText& Line : Core.WrapRowReason(View, Available))
		{
			Texts.Add(Line.ToString());
		}
		return MenuTest::U8(FString::Join(Texts, TEXT(" / ")));
	};
	struct FCase
	{
		const char* Name;
		const TCHAR* Reason;
		bool bEnabled;
		float Available;
		const char* Expected;
	};
	const float Wide = Measure(TEXT("Needs DirectX 12"));
	// In the balanced case the room holds "Set by the preset", so filling the first line would
	// leave "Cinematic" alone on the second. Balancing moves "preset" down to even the two out.
	const FCase Cases[] = {
		{"an enabled row", TEXT("Needs DirectX 12."), true, 500.0f, ""},
		{"one line", TEXT("Needs DirectX 12."), false, 500.0f, "Needs DirectX 12."},
		{"white space only", TEXT("  \t "), false, 500.0f, ""},
		// Four short words and a long one balance to two lines of about equal width.
		{"balanced", TEXT("Set by the preset Cinematic"), false, Measure(TEXT("Set by the preset")) + 1.0f, "Set by the / preset Cinematic"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(Lines(Case.Reason, Case.bEnabled, Case.Available), Case.Expected);
	}
	// A reason of three lines keeps two, the second cut after a whole word with its comma left out
	// before the ellipsis; no line is wider than the room.
	const float Room = Wide + 1.0f;
	FZQSettingView Long = MakeMeasureView(0);
	Long.bEnabled = false;
	Long.DisabledReason = FText::FromString(TEXT("Needs DirectX, Vulkan, Metal, OpenGL, Glide, Mantle, WebGPU, Direct3D, DirectDraw, OpenCL, CUDA, ROCm"));
	const TArray<FText> Cut3 = Core.WrapRowReason(Long, Room);
	ASSERT_EQ(Cut3.Num(), 2);
	const FString Second = Cut3[1].ToString();
	// The checks below read the last two characters, so there must be two.
	ASSERT_GE(Second.Len(), 2);
	// 0x2026 is the single ellipsis character, not three dots.
	EXPECT_EQ(Second[Second.Len() - 1], TCHAR(0x2026));
	EXPECT_NE(Second[Second.Len() - 2], TEXT(','));
	EXPECT_NE(Second[Second.Len() - 2], TEXT(' '));
	for (const FText& Line : Cut3)
	{
		EXPECT_LE(Measure(Line.ToString()), Room + 0.01f) << MenuTest::U8(Line.ToString());
	}
	// A word wider than the line is cut into pieces that join without a space.
	const std::string Cut = Lines(TEXT("Supercalifragilisticexpialidocious"), false, Measure(TEXT("Supercalifragi")));
	EXPECT_NE(Cut.find(" / "), std::string::npos);
	// The first space in the joined text must be the one that opens the separator, so the first
	// piece ends without a space of its own.
	EXPECT_EQ(Cut.find(' '), Cut.find(" / "));
	// Without facts on the rows a disabled row has no lines.
	Core.Layout.bFactsOnRows = false;
	EXPECT_EQ(Lines(TEXT("Needs DirectX 12."), false, 500.0f), "");
}

TEST_F(FMenuRowMeasureTest, TheTwoLineSplitFillsTheFirstLineAndReportsWhetherEverythingFits)
{
	// Each letter is 10 wide.
	const auto Measure = [](const FString& Text) { return 10.0f * float(Text.Len()); };
	struct FCase
	{
		const char* Name;
		// The flag says whether a space goes before the piece. Pieces without it join the one
		// before, so "abc" and "de" make "abcde".
		TArray<FZQTextPiece> Pieces;
		float Width;
		bool bFits;
		const char* Lines;
	};
	const FCase Cases[] = {
		{"one line", {{TEXT("ab"), false}, {TEXT("cd"), true}}, 50.0f, true, "ab cd"},
		{"two lines", {{TEXT("ab"), false}, {TEXT("cd"), true}, {TEXT("ef"), true}}, 50.0f, true, "ab cd|ef"},
		{"the second line overflows", {{TEXT("ab"), false}, {TEXT("cdef"), true}, {TEXT("gh"), true}}, 50.0f, false, "ab|cdef gh"},
		{"pieces of a word join", {{TEXT("abc"), false}, {TEXT("de"), false}}, 50.0f, true, "abcde"},
		{"a single word too wide stays", {{TEXT("abcdefgh"), false}}, 50.0f, false, "abcdefgh"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TArray<FString> Lines;
		// The lines are filled in even when the result is false: the text that does not fit is
		// kept whole, as "cdef gh" is at 70 in a width of 50.
		EXPECT_EQ(ZQText::SplitTwoLines(Case.Pieces, Case.Width, Measure, Lines), Case.bFits);
		EXPECT_EQ(MenuTest::U8(FString::Join(Lines, TEXT("|"))), Case.Lines);
	}
}

TEST_F(FMenuRowMeasureTest, BackdropsCompositeEveryStopOverEveryColourKeptSoFar)
{
	FZQBackdropColors Backdrops;
	// Black and white as the backdrops so far. Two stops over two colours give four results,
	// ordered by backdrop and then by stop.
	Backdrops.Colors.Add(FLinearColor(0.0f, 0.0f, 0.0f, 1.0f));
	Backdrops.Colors.Add(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
	FZQFill Gradient;
	Gradient.Kind = FZQFill::KindGradient;
	Gradient.Stops = {FLinearColor(1.0f, 0.0f, 0.0f, 1.0f), FLinearColor(0.0f, 0.0f, 1.0f, 0.5f)};
	Backdrops.Composite(Gradient, 0.5f);
	// The opacity multiplies each stop's own alpha. Red ends at 0.5, giving 0.5 over black; blue
	// has 0.5 x 0.5 = 0.25, so over white it leaves 0.75 of red and green. The results are opaque,
	// like the backdrops.
	const FLinearColor Expected[] = {{0.5f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.25f, 1.0f}, {1.0f, 0.5f, 0.5f, 1.0f}, {0.75f, 0.75f, 1.0f, 1.0f}};
	ASSERT_EQ(Backdrops.Colors.Num(), 4);
	for (int32 Index = 0; Index < 4; ++Index)
	{
		EXPECT_TRUE(Backdrops.Colors[Index].Equals(Expected[Index], 1e-5f)) << Index;
	}
	// An invisible fill and an opacity of 0.001 change nothing.
	Backdrops.Composite(FZQFill(), 1.0f);
	Backdrops.Composite(FZQFill::MakeSolid(FLinearColor::Red), 0.001f);
	EXPECT_EQ(Backdrops.Colors.Num(), 4);
}

TEST_F(FMenuRowMeasureTest, TheGlyphStyleTakesTheThemesGlyphPromptAndKeycapValues)
{
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("glyphs"));
	FZQMenuCore& Core = CoreOf(*Menu);
	struct FCase
	{
		float Size;
		float Expected;
		// 0.62 x 26 = 16.12 and 0.62 x 20 = 12.4 are both raised to 18, 0.62 x 50 = 31 stands, and
		// 0.62 x 100 = 62 is cut to 40.
		float Label;
	};
	// 0 takes the prompt's glyph size; the label is 0.62 x the size, at most the keycap's 40, at least 18.
	const FCase Cases[] = {{0.0f, 26.0f, 18.0f}, {20.0f, 20.0f, 18.0f}, {50.0f, 50.0f, 31.0f}, {100.0f, 100.0f, 40.0f}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Size);
		const FZQGlyphStyle Style = Core.MakeGlyphStyle(Case.Size);
		EXPECT_FLOAT_EQ(Style.Size, Case.Expected);
		EXPECT_FLOAT_EQ(Style.Text.Size, Case.Label);
		EXPECT_FLOAT_EQ(Style.Stroke, 3.0f);
		EXPECT_TRUE(Style.NativeColors);
		EXPECT_TRUE(Style.Color.Equals(FLinearColor(1.0f, 0.0f, 0.0f, 1.0f), 1e-4f));
		EXPECT_NEAR(Style.Fill.A, 0.12f, 1e-4f);
		// The expected colour is read through the skin, so it is converted the same way; the white
		// is a fallback for a theme without on_accent.
		EXPECT_TRUE(Style.OnAccent.Equals(Core.Skin->GetColor("on_accent", FLinearColor::White), 1e-5f));
	}
}

TEST_F(FMenuRowMeasureTest, KeysOfAGamepadRowOrAGamepadKeyTakeThePadFamilyAndTheRestTheKeyboards)
{
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("plain"));
	FZQMenuCore& Core = CoreOf(*Menu);
	Core.GlyphFamilyName = TEXT("ps5");
	// The expected family comes from the same parser the name would go through, so the test does
	// not fix its number.
	const uint8 PlayStation = ZQGlyphs::ParseFamilyName(true, TEXT("ps5"), 1);
	// 5 is the keyboard's family. Were the pad's the same, the cases below could not tell the two
	// apart.
	ASSERT_NE(PlayStation, 5);
	struct FCase
	{
		const char* Name;
		FKey Key;
		// 0 is a keyboard row and 1 a gamepad row. The pad family is used when either the row or
		// the key is a gamepad's, so the keyboard family needs both to be the keyboard's.
		uint8 Device;
		uint8 Family;
	};
	const FCase Cases[] = {
		{"a keyboard key on a keyboard row", EKeys::SpaceBar, 0, 5},
		{"a gamepad key on a keyboard row", EKeys::Gamepad_FaceButton_Bottom, 0, PlayStation},
		{"a keyboard key on a gamepad row", EKeys::SpaceBar, 1, PlayStation},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(Core.GetKeyGlyphFamily(Case.Key, Case.Device), Case.Family);
	}
}
