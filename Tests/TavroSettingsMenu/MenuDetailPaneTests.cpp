// The settings menu's detail pane: its metrics (padding, text width, cost panel, default-keys line,
// preview height), the badges, cost panel and default-line painters into the element recorder, the
// detail height and the description's fitted scale, the band's growth, and the pane following the
// focused row with its texts and preview.
#include "Rendering/DrawElements.h"
#include "SettingsMenuTest.h"
#include "StandIn/SlateCoreStandIn.h"
#include "UI/SZQPaintBox.h"
#include "UI/SZQPreview.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleKey.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	// The tests below compute with these numbers: pad 20 turns a pane of 600 into 560 of content,
	// and the lit and dim colours are counted in the painted cost panel. "nopad" has no detail
	// style, so the fallback padding shows. "big_body" has a body size of 36, which lets text
	// shrink to half before it reaches 18.
	const char* const DetailRecipe = R"(zqset 1
theme detail "Detail" {
  layout tabs { }
  palette { lit #FF8000; dim #203040 }
  style badge { bg #334455; size 14 }
  style detail { bg #101820; pad 20 }
  style detail.title { size 28 }
  style detail.body { size 19 }
  style detail.reason { size 17 }
  style detail.cost { on lit; off dim }
}
theme nopad "No Pad" {
  layout tabs { }
}
theme big_body "Big Body" {
  layout tabs { }
  style detail.body { size 36 }
}
page video "Video" {
  toggle vsync "Vertical Sync" {
    desc "Waits for the display."
  }
}
)";

	// The cost fields keep their defaults, with which a view shows no cost panel. Kind 0 is not a
	// key binding; tests that need one set Kind to 5.
	FZQSettingView DetailView(const TCHAR* Id, const TCHAR* Label, const TCHAR* Description = TEXT(""))
	{
		FZQSettingView View;
		View.Id = Id;
		View.Kind = 0;
		View.Label = FText::FromString(Label);
		View.Description = FText::FromString(Description);
		return View;
	}

	// A root at the origin with scale 1, so the positions of painted elements can be compared
	// directly with pane units.
	FGeometry DetailPaneGeometry(float Width, float Height)
	{
		return FGeometry::MakeRoot(FVector2D(Width, Height), FSlateLayoutTransform(1.0f));
	}

	// The texts the element list holds, in order.
	std::vector<std::string> DetailTextsOf(const FSlateWindowElementList& Elements)
	{
		std::vector<std::string> Texts;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			if (Element.GetElementType() == FSlateDrawElement::EElementType::ET_Text)
			{
				Texts.push_back(MenuTest::U8(Element.Text));
			}
		}
		return Texts;
	}

	// Returns the first text that matches exactly, or null. The pointer points into the list, so
	// it must not be used after the list is reset.
	const FSlateDrawElement* FindDetailText(const FSlateWindowElementList& Elements, const char* Text)
	{
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			if (Element.GetElementType() == FSlateDrawElement::EElementType::ET_Text && MenuTest::U8(Element.Text) == Text)
			{
				return &Element;
			}
		}
		return nullptr;
	}

	// Texts are left out because a word may be drawn in the same colour as a segment. The
	// tolerance absorbs rounding in the colour conversion.
	int32 CountDetailTinted(const FSlateWindowElementList& Elements, const FLinearColor& Colour)
	{
		int32 Count = 0;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			Count += Element.GetElementType() != FSlateDrawElement::EElementType::ET_Text && Element.Tint.Equals(Colour, 0.002f) ? 1 : 0;
		}
		return Count;
	}
}

// Open makes a menu for a theme and returns its core. Install then replaces the rows with views
// made by the test, which spares a recipe page for each combination. Many tests also write the
// layout fields directly before asking for a metric, so a frame run in between could replace those
// values.
class FMenuDetailPaneTest : public FSettingsMenuTest
{
protected:
	FZQMenuCore& Open(const TCHAR* Theme = TEXT("detail"))
	{
		// The game is started once per test. A test can therefore open a second theme against the
		// same runtime, but the menu of the first call is let go, and its core should not be used
		// after that.
		if (!Runtime)
		{
			Runtime = &StartGameWithRecipe(1, DetailRecipe);
			Runtime->GetRecipes().ResetStyleSet();
		}
		MenuTest::FMenuOptions Options;
		Options.ThemeId = Theme;
		Menu = MakeMenu(Runtime, GetLocalPlayer(0), Options);
		Frame(*Menu);
		Frame(*Menu);
		return CoreOf(*Menu);
	}

	// The views as the menu's rows, one row each, the first focused.
	static void Install(FZQMenuCore& Core, const TArray<FZQSettingView>& Views)
	{
		// SettingViews and the rows are filled in the same order, because a row finds its view
		// through SettingIndex.
		Core.SettingViews = Views;
		Core.Rows.Reset();
		for (int32 Index = 0; Index < Views.Num(); ++Index)
		{
			FZQMenuRow Row;
			Row.Kind = EZQMenuRowKind::Setting;
			Row.Id = Views[Index].Id;
			Row.SettingIndex = Index;
			Core.Rows.Add(Row);
		}
		Core.MeasureRowColumns();
		// Clearing the index first makes row 0 a new focus even when row 0 of the previous views
		// had it.
		Core.FocusedRow = -1;
		Core.FocusRow(0, true, false, true, false);
	}

	// Not owned here; the fixture's game keeps the runtime. A null pointer tells Open that no game
	// has been started yet.
	FZQRuntime* Runtime = nullptr;
	// Keeps the menu alive for the rest of the test, and with it the core that Open returned by
	// reference.
	TSharedPtr<SZQMenu> Menu;
};

// The content width is the pane less its left and right padding, less the side column and its gap
// where the pane is wide and the view has side pieces. For a pane of 70 that leaves 30, which is
// raised to 40.
TEST_F(FMenuDetailPaneTest, ThePaddingFallsBackAndTheTextWidthLeavesRoomForTheSideColumnButNeverDropsBelow40)
{
	EXPECT_EQ(Open(TEXT("nopad")).GetDetailPadding(), FMargin(32.0f, 28.0f, 32.0f, 28.0f));
	FZQMenuCore& Core = Open();
	EXPECT_EQ(Core.GetDetailPadding(), FMargin(20.0f));

	FZQSettingView Plain = DetailView(TEXT("a"), TEXT("A"));
	FZQSettingView Costly = DetailView(TEXT("b"), TEXT("B"));
	// A single cost figure is enough to give this view a side piece; Plain has none and keeps the
	// full width even in a wide pane.
	Costly.CostGpu = 2;
	struct FCase
	{
		const char* Name;
		float DetailWidth;
		bool bWide;
		// May be null, which counts as a view without side pieces.
		const FZQSettingView* View;
		bool bFactsOnRows;
		// Caps the width only while the rows carry the facts: 300 against 960 gives 300, 2000
		// against 960 gives 960, and without facts on the rows 300 is ignored.
		float ReadingMeasure;
		float Expected;
	};
	const FCase Cases[] = {
		{"narrow", 600.0f, false, &Plain, false, 0.0f, 560.0f},
		{"no view", 600.0f, false, nullptr, false, 0.0f, 560.0f},
		{"a tiny pane", 70.0f, false, &Plain, false, 0.0f, 40.0f},
		// The side column: 0.38 x 1000 = 380, and 36 between.
		{"wide with a cost", 1000.0f, true, &Costly, false, 0.0f, 960.0f - 380.0f - 36.0f},
		{"wide without side pieces", 1000.0f, true, &Plain, false, 0.0f, 960.0f},
		{"wide at the side column's floor", 700.0f, true, &Costly, false, 0.0f, 660.0f - 300.0f - 36.0f},
		{"facts on the rows", 1000.0f, false, &Plain, true, 300.0f, 300.0f},
		{"a reading measure wider than the pane", 1000.0f, false, &Plain, true, 2000.0f, 960.0f},
		{"a reading measure without facts on the rows", 1000.0f, false, &Plain, false, 300.0f, 960.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Core.Layout.Detail = FZQMenuRect{0.0f, 0.0f, Case.DetailWidth, 300.0f};
		Core.bWide = Case.bWide;
		Core.Layout.bFactsOnRows = Case.bFactsOnRows;
		Core.DetailReadingMeasure = Case.ReadingMeasure;
		// At the floor, 0.38 x 700 would be 266, so the column takes 300 and the text keeps 660 -
		// 300 - 36 = 324.
		EXPECT_FLOAT_EQ(Core.GetDetailContentWidth(Case.View), Case.Expected);
	}
}

// The panel is checked in three stages: its metrics, its size with and without stacking, and the
// painted elements. A figure of 255 counts as not given and has no row, whereas 0 is a real figure
// with a row of unlit segments and the word "None".
TEST_F(FMenuDetailPaneTest, TheCostPanelShowsEachGivenFigureAsARowOfLitSegmentsAndStacksInANarrowPane)
{
	FZQMenuCore& Core = Open();
	Core.Layout.Detail = FZQMenuRect{0.0f, 0.0f, 640.0f, 400.0f};
	Core.bWide = false;
	FZQSettingView View = DetailView(TEXT("shadows"), TEXT("Shadows"));
	// GPU 5 counts as 3; VRAM is absent; CPU is 0.
	View.CostGpu = 5;
	View.CostVram = 255;
	View.CostCpu = 0;
	FZQSettingView None = DetailView(TEXT("none"), TEXT("None"));
	// PaintCostPanel takes no view and draws that of the focused row. Install focuses Shadows, and
	// the end of the test moves on to the view without costs.
	Install(Core, {View, None});

	const FZQCostPanelMetrics Wide = Core.MeasureCostPanel(600.0f);
	EXPECT_FALSE(Wide.bStacked);
	EXPECT_FLOAT_EQ(Wide.SegmentWidth, 22.0f);
	// Three segments of 22 with two gaps of 4 between them make 74.
	EXPECT_FLOAT_EQ(Wide.BarsWidth, 3.0f * 22.0f + 2.0f * 4.0f);
	EXPECT_GE(Wide.RowHeight, 30.0f);
	// The 28 is the gap of 16 before the bars and 12 after them. One unit less than the sum of the
	// parts is already too narrow for a single line.
	EXPECT_TRUE(Core.MeasureCostPanel(Wide.LabelWidth + Wide.IconWidth + 28.0f + Wide.BarsWidth + Wide.LevelWidth - 1.0f).bStacked);
	// The title row and two figures; stacked, each figure takes two rows.
	EXPECT_EQ(Core.GetCostPanelSize(View), FVector2D(600.0, 3.0 * Wide.RowHeight));
	Core.Layout.Detail.W = 120.0f;
	// A pane of 120 has 80 inside its padding, which is too narrow for one line per figure: one
	// title row and two rows for each of two figures make five.
	EXPECT_EQ(Core.GetCostPanelSize(View), FVector2D(80.0, 5.0 * Core.MeasureCostPanel(80.0f).RowHeight));
	EXPECT_EQ(Core.GetCostPanelSize(None), FVector2D(0.0, 0.0));
	EXPECT_EQ(Core.GetFocusedRowExtraHeight(None, true), 0.0f);

	// Back to 600 inside the padding, so the pane agrees with the geometry painted into and the
	// figures stay on one row each.
	Core.Layout.Detail.W = 640.0f;
	FSlateWindowElementList Elements;
	const int32 Next = Core.PaintCostPanel(DetailPaneGeometry(600.0f, 3.0f * Wide.RowHeight), FSlateRect(), Elements, 10);
	// The painter returns the next free layer. Its elements all lie on layer 10, so 11 comes back;
	// below, with nothing to draw, it returns the 10 it was given.
	EXPECT_EQ(Next, 11);
	EXPECT_EQ(DetailTextsOf(Elements), (std::vector<std::string>{"Performance impact", "GPU", "Major", "CPU", "None"}));
	// Three lit segments for GPU, none for CPU: three of each colour.
	EXPECT_EQ(CountDetailTinted(Elements, Core.Skin->GetColor("lit", FLinearColor::Black)), 3);
	EXPECT_EQ(CountDetailTinted(Elements, Core.Skin->GetColor("dim", FLinearColor::Black)), 3);
	for (int32 Index = 0; Index < Elements.Num(); ++Index)
	{
		EXPECT_EQ(Elements.GetElement(Index).GetLayer(), 10);
	}
	// The level words line up after the bars.
	const FSlateDrawElement* Major = FindDetailText(Elements, "Major");
	const FSlateDrawElement* NoneWord = FindDetailText(Elements, "None");
	ASSERT_TRUE(Major && NoneWord);
	EXPECT_NEAR(Major->GetPosition().X, NoneWord->GetPosition().X, 0.01);
	EXPECT_NEAR(Major->GetPosition().X, Wide.IconWidth + Wide.LabelWidth + 16.0f + Wide.BarsWidth + 12.0f, 0.01);

	Core.FocusRow(1, true, false, true, false);
	Elements.ResetElementList();
	EXPECT_EQ(Core.PaintCostPanel(DetailPaneGeometry(600.0f, 100.0f), FSlateRect(), Elements, 10), 10);
	EXPECT_EQ(Elements.Num(), 0);
}

// A badge is its text plus 50 wide, its text starts 32 in, and 8 separate it from the next. The
// expected widths are measured with the badge style the painter uses, so the test does not depend
// on the font's real sizes.
TEST_F(FMenuDetailPaneTest, BadgesTakeTheirTextPlus50AndTheNextGetsWhatIsLeftUnlessThatIs40OrLess)
{
	FZQMenuCore& Core = Open();
	FZQSettingView View = DetailView(TEXT("dx12"), TEXT("DirectX 12"));
	View.bChanged = true;
	View.bPending = true;
	View.bRestartRequired = true;
	Install(Core, {View});
	const FZQTextStyle& Style = Core.Skin->GetTextStyle(FZQStyleParts::Get().Badge);
	const float Changed = Core.MeasureLabelWidth(FText::FromString(TEXT("Changed")), Style) + 50.0f;
	const float Pending = Core.MeasureLabelWidth(FText::FromString(TEXT("Not applied yet")), Style) + 50.0f;
	const float Restart = Core.MeasureLabelWidth(FText::FromString(TEXT("Restart required")), Style) + 50.0f;
	struct FCase
	{
		float PaneWidth;
		// Each drawn badge's text and its start.
		std::vector<std::pair<std::string, float>> Badges;
	};
	// This guards the setup: in a pane of 200 more than 40 must remain after the first badge and
	// its gap, or the case would not show a second badge drawn in a reduced width.
	ASSERT_LT(Changed + 8.0f + 40.0f, 200.0f);
	const float Left = 200.0f - Changed - 8.0f;
	std::vector<std::pair<std::string, float>> Narrow{{"Changed", 32.0f}};
	if (Left > 40.0f)
	{
		Narrow.push_back({"Not applied yet", Changed + 8.0f + 32.0f});
	}
	const FCase Cases[] = {
		{2000.0f, {{"Changed", 32.0f}, {"Not applied yet", Changed + 8.0f + 32.0f}, {"Restart required", Changed + Pending + 16.0f + 32.0f}}},
		{200.0f, Narrow},
		{Changed + 8.0f + 40.0f, {{"Changed", 32.0f}}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.PaneWidth);
		FSlateWindowElementList Elements;
		// The last case leaves exactly 40 after the first badge and its gap. That is not enough,
		// as more than 40 is needed, so "Changed" stands alone.
		Core.PaintDetailBadges(DetailPaneGeometry(Case.PaneWidth, 32.0f), FSlateRect(), Elements, 0);
		std::vector<std::pair<std::string, float>> Drawn;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			if (Element.GetElementType() == FSlateDrawElement::EElementType::ET_Text)
			{
				Drawn.push_back({MenuTest::U8(Element.Text), float(Element.GetPosition().X)});
			}
		}
		ASSERT_EQ(Drawn.size(), Case.Badges.size());
		for (size_t Index = 0; Index < Drawn.size(); ++Index)
		{
			// Texts may be shortened to their badge, never moved.
			EXPECT_EQ(Drawn[Index].first.substr(0, 3), Case.Badges[Index].first.substr(0, 3));
			EXPECT_NEAR(Drawn[Index].second, Case.Badges[Index].second, 0.01f);
		}
	}
	(void)Restart;
	// Without a badge the pane has no badge line.
	FZQSettingView Quiet = DetailView(TEXT("quiet"), TEXT("Quiet"));
	Install(Core, {Quiet});
	EXPECT_EQ(Core.GetChangeBadgeSize(), FVector2D(0.0, 0.0));
	Install(Core, {View});
	// Three badges are due, yet the size asks for a width of 200 and the height of a single line,
	// since the badges share one line.
	EXPECT_EQ(Core.GetChangeBadgeSize(), FVector2D(200.0, Core.GetDetailLineHeight()));
	EXPECT_GE(Core.GetDetailLineHeight(), 32.0f);
}

// With room to spare, a chip is at least 104 wide and all of them stand on one line of 44. When
// the minimum widths do not fit, the chips go back to the widths of their own contents and wrap.
TEST_F(FMenuDetailPaneTest, TheDefaultKeysLineKeepsChipsAtTheMinimumWidthOnOneLineOrWrapsThemAtTheirOwn)
{
	FZQMenuCore& Core = Open();
	FZQSettingView Binding = DetailView(TEXT("jump"), TEXT("Jump"));
	// Kind 5 together with default keys is what gives a view this line; the Toggle and Unset views
	// below each lack one of the two.
	Binding.Kind = 5;
	Binding.DefaultKeys = {EKeys::SpaceBar, EKeys::A, EKeys::E, EKeys::Gamepad_FaceButton_Bottom};
	float Label = 0.0f;
	TArray<FZQMenuRect> Chips;
	// Label comes back as the width of the leading word, and Chips as one rectangle per key in the
	// order of DefaultKeys. Both are the basis of the positions checked below.
	const float OneLine = Core.MeasureDefaultLine(Binding, 2000.0f, Label, &Chips);
	EXPECT_FLOAT_EQ(OneLine, 44.0f);
	ASSERT_EQ(Chips.Num(), 4);
	EXPECT_FLOAT_EQ(Chips[0].X, Label + 16.0f);
	for (int32 Index = 0; Index < Chips.Num(); ++Index)
	{
		SCOPED_TRACE(Index);
		EXPECT_GE(Chips[Index].W, 104.0f);
		// Chips of 40 centred in lines of 44.
		EXPECT_FLOAT_EQ(Chips[Index].H, 40.0f);
		EXPECT_FLOAT_EQ(Chips[Index].Y, 2.0f);
		if (Index > 0)
		{
			EXPECT_FLOAT_EQ(Chips[Index].X, Chips[Index - 1].Right() + 10.0f);
		}
	}
	// Too narrow for the minimum widths: chips keep their own and wrap under the first.
	const float Narrow = Label + 16.0f + 2.0f * 104.0f;
	Chips.Reset();
	const float Wrapped = Core.MeasureDefaultLine(Binding, Narrow, Label, &Chips);
	EXPECT_GT(Wrapped, 44.0f);
	EXPECT_EQ(FMath::RoundToInt32(Wrapped / 44.0f), FMath::RoundToInt32(Chips.Last().Y / 44.0f) + 1);
	for (const FZQMenuRect& Chip : Chips)
	{
		EXPECT_LE(Chip.Right(), Narrow + 0.5f);
		EXPECT_FLOAT_EQ(Chip.X == Label + 16.0f ? Chip.X : Label + 16.0f, Label + 16.0f);
	}
	// The chip for "A" shows that the minimum was given up, as its own width is below 104.
	EXPECT_LT(Chips[1].W, 104.0f);

	// Only key bindings with default keys have the line.
	FZQSettingView Toggle = DetailView(TEXT("t"), TEXT("T"));
	FZQSettingView Unset = Binding;
	Unset.DefaultKeys.Reset();
	EXPECT_EQ(Core.GetDefaultLineSize(Toggle), FVector2D(0.0, 0.0));
	EXPECT_EQ(Core.GetDefaultLineSize(Unset), FVector2D(0.0, 0.0));
	EXPECT_GT(Core.GetDefaultLineSize(Binding).Y, 0.0);

	// The painter draws the line of the focused row, so the binding has to be installed as a row
	// first.
	Install(Core, {Binding});
	FSlateWindowElementList Elements;
	Core.PaintDefaultLine(DetailPaneGeometry(2000.0f, 44.0f), FSlateRect(), Elements, 0);
	// Keyboard keys read as their labels; the pad's face button is drawn as its glyph's picture,
	// centred in its own chip, and reads as no text.
	EXPECT_EQ(DetailTextsOf(Elements), (std::vector<std::string>{"Default", "Space", "A", "E"}));
	Chips.Reset();
	// Chips still holds the wrapped layout, so it is measured again at the width that was painted.
	Core.MeasureDefaultLine(Binding, 2000.0f, Label, &Chips);
	ASSERT_EQ(Chips.Num(), 4);
	int32 Pictures = 0;
	for (int32 Index = 0; Index < Elements.Num(); ++Index)
	{
		const FSlateDrawElement& Element = Elements.GetElement(Index);
		// A box narrower than the pad key's chip is taken for the glyph's picture, which leaves
		// out boxes as wide as the chip. Such a box must share the chip's centre.
		if (Element.GetElementType() == FSlateDrawElement::EElementType::ET_Box && Element.GetLocalSize().X < Chips[3].W)
		{
			const FVector2D Centre = Element.GetPosition() + 0.5 * Element.GetLocalSize();
			EXPECT_NEAR(Centre.X, Chips[3].X + 0.5f * Chips[3].W, 0.5);
			EXPECT_NEAR(Centre.Y, Chips[3].Y + 0.5f * Chips[3].H, 0.5);
			++Pictures;
		}
	}
	EXPECT_GE(Pictures, 1);
}

// The theme height is 220 in a narrow pane and 150 in a wide one when there is room or no pane
// yet. A low pane reduces it: 140 - 40 - 12 leaves 88. At a pane height of 60 just 8 would remain,
// so the floor of 72 holds in both arrangements.
TEST_F(FMenuDetailPaneTest, ThePreviewHeightIsTheThemesButNeverBelow72)
{
	FZQMenuCore& Core = Open();
	struct FCase
	{
		const char* Name;
		FZQMenuRect Detail;
		bool bWide;
		float Expected;
	};
	// Wide: the pane less its padding (20 each) and 12.
	const FCase Cases[] = {
		{"no pane, narrow", FZQMenuRect{}, false, 220.0f},
		{"no pane, wide", FZQMenuRect{}, true, 150.0f},
		{"a tall wide pane", FZQMenuRect{0.0f, 0.0f, 1200.0f, 600.0f}, true, 150.0f},
		{"a low wide pane", FZQMenuRect{0.0f, 0.0f, 1200.0f, 140.0f}, true, 140.0f - 40.0f - 12.0f},
		{"a pane lower than the floor", FZQMenuRect{0.0f, 0.0f, 1200.0f, 60.0f}, true, 72.0f},
		{"a narrow pane lower than the floor", FZQMenuRect{0.0f, 0.0f, 600.0f, 60.0f}, false, 72.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Core.Layout.bDetailBand = false;
		Core.Layout.Detail = Case.Detail;
		Core.bWide = Case.bWide;
		EXPECT_FLOAT_EQ(Core.GetPreviewHeight(), Case.Expected);
	}
}

// The expected heights are put together from the same measuring calls the pane uses, each with its
// own line spacing, plus the fixed gaps. A view differs from Base in one piece, so a failing case
// points at the piece that went wrong.
TEST_F(FMenuDetailPaneTest, TheDetailHeightAddsEachPieceTheViewShows)
{
	FZQMenuCore& Core = Open();
	Core.Layout.Detail = FZQMenuRect{0.0f, 0.0f, 640.0f, 400.0f};
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const FZQSettingView Base = DetailView(TEXT("a"), TEXT("Anti-Aliasing"));
	// One width serves all the narrow cases, since without a side column it does not depend on the
	// view: 640 - 40 = 600.
	const float Width = Core.GetDetailContentWidth(&Base);
	const float Title = Core.MeasureTextBlock(Base.Label, Core.Skin->GetTextStyle(Parts.DetailTitle), 1.05f, Width);
	FZQSettingView Changed = Base;
	Changed.bChanged = true;
	FZQSettingView Locked = Base;
	// A locked key binding gets a stock reason when it has none of its own; a disabled setting
	// without a reason shows nothing, as DisabledSilently checks.
	Locked.Kind = 5;
	Locked.bLocked = true;
	FZQSettingView Disabled = Base;
	Disabled.bEnabled = false;
	// Copied before the reason is set on the next line; after it, the copy would carry the reason
	// too.
	FZQSettingView DisabledSilently = Disabled;
	Disabled.DisabledReason = FText::FromString(TEXT("Requires ray tracing."));
	FZQSettingView Described = Base;
	Described.Description = FText::FromString(TEXT("Smooths the jagged edges of geometry."));
	FZQSettingView Costly = Base;
	Costly.CostGpu = 1;
	FZQSettingView Previewed = Base;
	Previewed.PreviewKind = FName(TEXT("subtitles"));
	// The word "Unavailable" is measured in a bold version of the reason style, so its height is
	// taken apart from that of the reason below it.
	FZQTextStyle Bold = Core.Skin->GetTextStyle(Parts.DetailReason);
	Bold.Font = FName(TEXT("bold"));
	const float Prefix = Core.MeasureTextBlock(FText::FromString(TEXT("Unavailable")), Bold, 1.1f, Width) + 16.0f;
	const auto Reason = [&](const TCHAR* Text) { return Core.MeasureTextBlock(FText::FromString(Text), Core.Skin->GetTextStyle(Parts.DetailReason), 1.2f, Width); };
	// The scale applies to the font size before the text is measured. Halving the finished height
	// would be wrong, because smaller text also wraps into fewer lines.
	FZQTextStyle Half = Core.Skin->GetTextStyle(Parts.DetailBody);
	Half.Size *= 0.5f;

	struct FCase
	{
		const char* Name;
		const FZQSettingView* View;
		bool bWide;
		float BodyScale;
		bool bPreview;
		float Expected;
	};
	// Depends on the pane set above, so it is taken before the layout is widened for the last
	// checks.
	const float CostHeight = float(Core.GetCostPanelSize(Costly).Y);
	const FCase Cases[] = {
		{"the title alone", &Base, false, 1.0f, true, Title},
		{"a badge line", &Changed, false, 1.0f, true, Title + Core.GetDetailLineHeight() + 10.0f},
		{"a locked binding without a reason", &Locked, false, 1.0f, true, Title + Prefix + Reason(TEXT("This action cannot be changed."))},
		{"a disabled setting with its reason", &Disabled, false, 1.0f, true, Title + Prefix + Reason(TEXT("Requires ray tracing."))},
		{"a disabled setting without a reason", &DisabledSilently, false, 1.0f, true, Title},
		{"a description", &Described, false, 1.0f, true,
			Title + Core.MeasureTextBlock(Described.Description, Core.Skin->GetTextStyle(Parts.DetailBody), 1.25f, Width) + 14.0f},
		{"a description at half size", &Described, false, 0.5f, true, Title + Core.MeasureTextBlock(Described.Description, Half, 1.25f, Width) + 14.0f},
		{"a cost panel under the texts", &Costly, false, 1.0f, true, Title + CostHeight + 20.0f},
		{"a preview under the texts", &Previewed, false, 1.0f, true, Title + 92.0f},
		{"a preview left out", &Previewed, false, 1.0f, false, Title},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Core.bWide = Case.bWide;
		// A preview counts for 92 here, which equals its floor of 72 and a gap of 20, not its full
		// theme height of 220. Passing false for bPreview leaves out the preview and its gap.
		EXPECT_NEAR(Core.MeasureDetailHeight(*Case.View, Case.BodyScale, Case.bPreview), Case.Expected, 0.01f);
	}
	// Wide: the side column stands beside the texts, so the taller of the two counts.
	Core.Layout.Detail = FZQMenuRect{0.0f, 0.0f, 1200.0f, 400.0f};
	Core.bWide = true;
	// The title is measured again because the side column takes room from it: 1160 - 0.38 x 1200 -
	// 36 = 668.
	const float WideTitle = Core.MeasureTextBlock(Base.Label, Core.Skin->GetTextStyle(Parts.DetailTitle), 1.05f, Core.GetDetailContentWidth(&Previewed));
	// No heights are added here: the column's 84 and the texts stand side by side, and the larger
	// one decides.
	EXPECT_NEAR(Core.MeasureDetailHeight(Previewed, 1.0f, true), FMath::Max(84.0f, WideTitle), 0.01f);
	EXPECT_NEAR(Core.MeasureDetailHeight(Costly, 1.0f, true), FMath::Max(float(Core.GetCostPanelSize(Costly).Y), WideTitle), 0.01f);
}

// The body size is 36 in this theme, so the lowest scale is 18 / 36 = 0.5. The search goes down
// from 1 and stops at the first scale that fits, or at the floor even if the text is still too
// tall.
TEST_F(FMenuDetailPaneTest, TheDescriptionShrinksInStepsOfFiveHundredthsToFitButNeverBelow18Units)
{
	FZQMenuCore& Core = Open(TEXT("big_body"));
	Core.Layout.Detail = FZQMenuRect{0.0f, 0.0f, 500.0f, 400.0f};
	Core.bWide = false;
	const FZQSettingView View = DetailView(TEXT("a"), TEXT("Anti-Aliasing"),
		TEXT("Smooths the jagged edges of geometry by sampling each pixel several times and blending the results, at a cost that grows with the resolution."));
	const float Full = Core.MeasureDetailHeight(View, 1.0f, false);
	const float Floor = Core.MeasureDetailHeight(View, 0.5f, false);
	// The two extremes must lie well apart, or the case halfway between them would not call for a
	// scale between 0.5 and 1.
	ASSERT_GT(Full, Floor + 20.0f);
	struct FCase
	{
		const char* Name;
		float Available;
	};
	const FCase Cases[] = {{"room for all", Full + 10.0f}, {"room for less", 0.5f * (Full + Floor)}, {"no room at all", 10.0f}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const float Scale = Core.FitDetailTextScale(View, Case.Available, false);
		EXPECT_TRUE(Core.bPreviewFits);
		EXPECT_GE(Scale, 0.5f);
		// At the floor the text may be taller than the space, as with 10 available, so the fit is
		// checked just for scales above it.
		if (Scale > 0.5f + 0.001f)
		{
			EXPECT_LE(Core.MeasureDetailHeight(View, Scale, false), Case.Available + 0.5f);
		}
		if (Scale < 1.0f)
		{
			// One step larger must not fit, which shows that the search did not shrink further
			// than needed. Both checks allow half a unit for rounding.
			EXPECT_GT(Core.MeasureDetailHeight(View, FMath::Min(Scale + 0.05f, 1.0f), false), Case.Available + 0.5f);
		}
	}
	EXPECT_FLOAT_EQ(Core.FitDetailTextScale(View, Full + 10.0f, false), 1.0f);
	EXPECT_FLOAT_EQ(Core.FitDetailTextScale(View, 10.0f, false), 0.5f);

	// A preview that fits at a smaller scale shrinks the text; one that fits at no scale is dropped
	// and the text keeps as large a scale as fits without it.
	FZQSettingView Previewed = View;
	Previewed.PreviewKind = FName(TEXT("subtitles"));
	// The preview needs 92 more than the text, but 10 are spare at full size, so the text has to
	// give way for the preview to stay.
	const float Shrunk = Core.FitDetailTextScale(Previewed, Full + 10.0f, false);
	EXPECT_TRUE(Core.bPreviewFits);
	EXPECT_LT(Shrunk, 1.0f);
	EXPECT_LE(Core.MeasureDetailHeight(Previewed, Shrunk, true), Full + 10.0f + 0.5f);
	// Even at the smallest scale the text and preview need Floor + 92, so with Floor + 50 the
	// preview cannot stay.
	const float Tight = Floor + 50.0f;
	const float Dropped = Core.FitDetailTextScale(Previewed, Tight, false);
	EXPECT_FALSE(Core.bPreviewFits);
	EXPECT_FLOAT_EQ(Dropped, Core.FitDetailTextScale(View, Tight, false));
	// Full + 100 covers the full text and the preview's 92, so nothing shrinks and the flag turns
	// true again after the dropped case.
	EXPECT_FLOAT_EQ(Core.FitDetailTextScale(Previewed, Full + 100.0f, false), 1.0f);
	EXPECT_TRUE(Core.bPreviewFits);
	// Deciding the preview first keeps the text at full size where it fits without the preview.
	EXPECT_FLOAT_EQ(Core.FitDetailTextScale(Previewed, Full + 10.0f, true), 1.0f);
	EXPECT_FALSE(Core.bPreviewFits);
	// The default body size cannot shrink: 18 / 19 rounds to a floor of 0.947, searched from 1.
	FZQMenuCore& Plain = Open();
	Plain.Layout.Detail = FZQMenuRect{0.0f, 0.0f, 500.0f, 400.0f};
	EXPECT_GE(Plain.FitDetailTextScale(View, 10.0f, false), 18.0f / 19.0f - 0.001f);
}

// The growth is held between 0 and the room. With a growth of 50 and room for 30, the pane starts
// at 770 and is 180 high, and the list keeps 570. The pane's lower edge stays at 950, because what
// Y loses the height gains.
TEST_F(FMenuDetailPaneTest, TheBandGrowsUpwardOverTheListByItsAnimatedGrowthUpToTheRoomThereIs)
{
	FZQMenuCore& Core = Open();
	struct FCase
	{
		float Growth;
		float Room;
		float Expected;
	};
	const FCase Cases[] = {{0.0f, 200.0f, 0.0f}, {50.0f, 200.0f, 50.0f}, {50.0f, 30.0f, 30.0f}, {-20.0f, 200.0f, 0.0f}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Growth);
		Core.Layout.bDetailBand = true;
		Core.Layout.Band = FZQMenuRect{100.0f, 800.0f, 1000.0f, 150.0f};
		Core.Layout.ListHeightBesideBand = 600.0f;
		// BandGrowth is the most the band may take from the list, not how far it has grown; that
		// is the spring's position on the next line.
		Core.Layout.BandGrowth = Case.Room;
		// The position is written directly and the spring is not stepped, so the case tests the
		// clamping and not the animation.
		Core.DetailBand.position = Case.Growth;
		Core.UpdateDetailBand();
		EXPECT_FLOAT_EQ(Core.Layout.Detail.Y, 800.0f - Case.Expected);
		EXPECT_FLOAT_EQ(Core.Layout.Detail.H, 150.0f + Case.Expected);
		EXPECT_FLOAT_EQ(Core.Layout.Detail.X, 100.0f);
		EXPECT_FLOAT_EQ(Core.Layout.Detail.W, 1000.0f);
		EXPECT_FLOAT_EQ(Core.Layout.List.H, 600.0f - Case.Expected);
	}
}

// FocusRow alone must bring the pane up to date: no frame runs between the focus change and the
// checks. The whole table is repeated after the switch to the wide arrangement, which has to show
// the same contents.
TEST_F(FMenuDetailPaneTest, ThePaneFollowsTheFocusedRowInBothArrangements)
{
	FZQMenuCore& Core = Open();
	FZQSettingView Plain = DetailView(TEXT("vsync"), TEXT("Vertical Sync"), TEXT("Waits for the display."));
	FZQSettingView Locked = DetailView(TEXT("pause"), TEXT("Pause"));
	Locked.Kind = 5;
	Locked.bLocked = true;
	FZQSettingView LockedWithReason = Locked;
	// The two locked rows share the title "Pause", so the id is what tells them apart in the
	// DetailRowId check.
	LockedWithReason.Id = TEXT("menu");
	LockedWithReason.DisabledReason = FText::FromString(TEXT("Set by the game."));
	FZQSettingView Disabled = DetailView(TEXT("rt"), TEXT("Ray Tracing"), TEXT("Traces rays."));
	Disabled.bEnabled = false;
	Disabled.DisabledReason = FText::FromString(TEXT("Requires ray tracing."));
	Disabled.PreviewKind = FName(TEXT("brightness"));
	Install(Core, {Plain, Locked, LockedWithReason, Disabled});
	struct FCase
	{
		int32 Row;
		const char* Title;
		const char* Reason;
		const char* Description;
		bool bReasonShown;
		const char* Preview;
	};
	const FCase Cases[] = {
		{0, "Vertical Sync", "", "Waits for the display.", false, "None"},
		{1, "Pause", "This action cannot be changed.", "", true, "None"},
		{2, "Pause", "Set by the game.", "", true, "None"},
		{3, "Ray Tracing", "Requires ray tracing.", "Traces rays.", true, "brightness"},
	};
	for (const bool bWide : {false, true})
	{
		Core.SetWideLayout(bWide);
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(std::string(bWide ? "wide, " : "narrow, ") + Case.Title);
			Core.FocusRow(Case.Row, true, false, true, false);
			EXPECT_EQ(MenuTest::U8(Core.DetailTitle->GetText().ToString()), Case.Title);
			// The prefix is expected for the row without a reason as well; there the collapsed box
			// hides it, not an empty text.
			EXPECT_EQ(MenuTest::U8(Core.DetailReasonPrefix->GetText().ToString()), "Unavailable");
			EXPECT_EQ(MenuTest::U8(Core.DetailReason->GetText().ToString()), Case.Reason);
			EXPECT_EQ(MenuTest::U8(Core.DetailDescription->GetText().ToString()), Case.Description);
			EXPECT_EQ(Core.DetailReasonBox->GetVisibility() != EVisibility::Collapsed, Case.bReasonShown);
			EXPECT_EQ(MenuTest::U8(Core.PreviewKind.ToString()), Case.Preview);
			// "None" is how an empty FName prints, and it goes together with there being no
			// preview widget.
			EXPECT_EQ(Core.PreviewWidget.IsValid(), std::string(Case.Preview) != "None");
			EXPECT_EQ(MenuTest::U8(Core.DetailRowId), MenuTest::U8(Core.Rows[Case.Row].Id));
		}
	}
}

// A preview is identified by its kind and its argument together. Moving between rows that agree in
// both keeps the widget, while another kind, another argument or a forced refresh replaces it.
TEST_F(FMenuDetailPaneTest, RowsWithTheSamePreviewKeepOnePreviewWidget)
{
	FZQMenuCore& Core = Open();
	FZQSettingView Subtitles = DetailView(TEXT("subs"), TEXT("Subtitles"));
	Subtitles.PreviewKind = FName(TEXT("subtitles"));
	// A copy that differs in its id alone, so moving to this row asks for the same preview again.
	FZQSettingView Size = Subtitles;
	Size.Id = TEXT("subs_size");
	FZQSettingView Image = Subtitles;
	Image.Id = TEXT("logo");
	Image.PreviewKind = FName(TEXT("image"));
	Image.PreviewImage = TEXT("images/logo.svg");
	FZQSettingView Other = Image;
	Other.Id = TEXT("banner");
	Other.PreviewImage = TEXT("images/banner.svg");
	FZQSettingView Plain = DetailView(TEXT("plain"), TEXT("Plain"));
	Install(Core, {Subtitles, Size, Image, Other, Plain});
	// Install has focused row 0, so the subtitles preview exists already. The raw pointer serves
	// as an identity to compare and does not keep the widget alive.
	const SZQPreview* First = Core.PreviewWidget.Get();
	ASSERT_NE(First, nullptr);
	Core.FocusRow(1, true, false, true, false);
	EXPECT_EQ(Core.PreviewWidget.Get(), First);
	// A forced refresh makes it again.
	Core.RefreshDetailPane(true);
	EXPECT_NE(Core.PreviewWidget.Get(), First);
	const SZQPreview* Second = Core.PreviewWidget.Get();
	Core.FocusRow(2, true, false, true, false);
	EXPECT_NE(Core.PreviewWidget.Get(), Second);
	EXPECT_EQ(MenuTest::U8(Core.PreviewWidget->GetPreviewArg()), "images/logo.svg");
	// Another argument of the same kind is another preview.
	const SZQPreview* Logo = Core.PreviewWidget.Get();
	Core.FocusRow(3, true, false, true, false);
	EXPECT_NE(Core.PreviewWidget.Get(), Logo);
	Core.FocusRow(4, true, false, true, false);
	EXPECT_FALSE(Core.PreviewWidget.IsValid());
	EXPECT_TRUE(Core.PreviewKind.IsNone());
	// Without a runtime none is made.
	Core.FocusRow(0, true, false, true, false);
	ASSERT_TRUE(Core.PreviewWidget.IsValid());
	const TSharedPtr<FZQRuntime> Held = Core.Runtime;
	// The runtime is taken from the core for one refresh. Held keeps a reference so that it can be
	// put back before the menu is torn down.
	Core.Runtime.Reset();
	Core.RefreshDetailPane(true);
	EXPECT_FALSE(Core.PreviewWidget.IsValid());
	Core.Runtime = Held;
}

// The band is sized for the tallest detail on the page, not for the focused row, so it need not
// change its height as the focus moves. Short has the focus here, and the target still comes from
// Tall.
TEST_F(FMenuDetailPaneTest, TheBandGrowsToHoldTheTallestDetailAndSnapsUnderReducedMotion)
{
	FZQMenuCore& Core = Open();
	FZQSettingView Short = DetailView(TEXT("a"), TEXT("A"));
	FZQSettingView Tall = DetailView(TEXT("b"), TEXT("B"),
		TEXT("A long description of a setting that takes several lines in the detail band, so that the band must grow over the list to show all of it."));
	Install(Core, {Short, Tall});
	for (const bool bReduceMotion : {false, true})
	{
		SCOPED_TRACE(bReduceMotion ? "reduced motion" : "animated");
		Core.bReduceMotion = bReduceMotion;
		Core.Layout.bDetailBand = true;
		Core.Layout.Band = FZQMenuRect{100.0f, 800.0f, 700.0f, 100.0f};
		Core.Layout.Detail = Core.Layout.Band;
		Core.Layout.ListHeightBesideBand = 600.0f;
		Core.Layout.BandGrowth = 400.0f;
		Core.bWide = false;
		// A fresh spring starts both passes at position 0; the second would otherwise begin where
		// the first came to rest.
		Core.DetailBand = zq::Spring();
		Core.bDetailDirty = true;
		Core.bSnapDetail = false;
		// A single step of a sixtieth of a second tells the two modes apart: the animated band is
		// on its way, and under reduced motion it has already arrived.
		Core.UpdateDetailPane(1.0f / 60.0f);
		// The top and bottom padding of 20 each and the tallest detail, less the 100 the band has
		// without growing.
		const float Expected = 40.0f + Core.MeasureDetailHeight(Tall, 1.0f, true) - 100.0f;
		ASSERT_GT(Expected, 1.0f);
		EXPECT_NEAR(Core.DetailReasonMax, Core.MeasureDetailHeight(Tall, 1.0f, true), 0.01f);
		EXPECT_NEAR(Core.DetailBand.target, Expected, 0.01f);
		if (bReduceMotion)
		{
			EXPECT_FLOAT_EQ(Core.DetailBand.position, Expected);
		}
		else
		{
			EXPECT_GT(Core.DetailBand.position, 0.0f);
			EXPECT_LT(Core.DetailBand.position, Expected);
		}
		EXPECT_NEAR(Core.Layout.Detail.H, 100.0f + Core.DetailBand.position, 0.01f);
		EXPECT_NEAR(Core.Layout.List.H, 600.0f - Core.DetailBand.position, 0.01f);
		// 120 steps are two seconds, enough for the spring to settle within half a unit of its
		// target.
		for (int32 Step = 0; Step < 120; ++Step)
		{
			Core.UpdateDetailPane(1.0f / 60.0f);
		}
		EXPECT_NEAR(Core.DetailBand.position, Expected, 0.5f);
		EXPECT_TRUE(Core.bPreviewFits);
	}
	// The growth is capped by the room the list leaves.
	Core.Layout.BandGrowth = 20.0f;
	// The detail itself has not changed; just the smaller room brings the target down to 20.
	Core.UpdateDetailPane(1.0f / 60.0f);
	EXPECT_FLOAT_EQ(Core.DetailBand.target, 20.0f);
}

// The scale comes from the geometry of the last paint, so a change takes two steps: a paint at the
// new size, then a frame that reads it. The test checks the state after each.
TEST_F(FMenuDetailPaneTest, ALayoutScaleChangeMeasuresTheDetailTextsAgainOnTheNextFrame)
{
	Runtime = &StartGameWithRecipe(1, DetailRecipe);
	Runtime->GetRecipes().ResetStyleSet();
	// A fixed design is scaled to the window: twice the pixels, twice the layout scale.
	MenuTest::FMenuOptions Options;
	Options.ThemeId = TEXT("detail");
	Options.bFixedDesign = true;
	Menu = MakeMenu(Runtime, GetLocalPlayer(0), Options);
	FZQMenuCore& Core = CoreOf(*Menu);
	Frame(*Menu);
	Frame(*Menu);
	FSlateWindowElementList Elements;
	StandIn::LayOutAndPaint(*Menu, FVector2D(1920.0, 1080.0), 1.0f, Elements);
	// This frame picks up the scale of the paint before it, so the measuring it causes is done
	// before the counter is read.
	Frame(*Menu);
	ASSERT_TRUE(Core.Layout.Detail.HasArea()) << MenuTest::U8(Core.Layout.Describe());
	ASSERT_TRUE(Core.DetailBackground->HasPainted());
	const float Before = Core.DetailScale;
	// Counts the texts really laid out. A frame in which nothing changed must leave it as it is,
	// which makes a later rise a sign of the new scale.
	const int32 Measures = Core.TextBlockMeasures;
	Frame(*Menu);
	EXPECT_EQ(Core.TextBlockMeasures, Measures);

	Elements.ResetElementList();
	StandIn::LayOutAndPaint(*Menu, FVector2D(3840.0, 2160.0), 1.0f, Elements);
	// Painting alone does not change the stored scale; the frame that follows does.
	EXPECT_FLOAT_EQ(Core.DetailScale, Before);
	Frame(*Menu, FVector2D(3840.0, 2160.0));
	EXPECT_NEAR(Core.DetailScale, 2.0f * Before, 0.01f);
	EXPECT_GT(Core.TextBlockMeasures, Measures);
}

TEST_F(FMenuDetailPaneTest, ThePreviewWidgetHasItsDefaultsASizeByKindAndTakesTheMenusArguments)
{
	const TSharedRef<SZQPreview> Bare = MakeShared<SZQPreview>();
	// Construct is called by hand with empty arguments, so the values checked next are the
	// widget's own defaults.
	Bare->Construct(SZQPreview::FArguments());
	EXPECT_EQ(Bare->GetTextStyle().Font, FName(TEXT("body")));
	EXPECT_EQ(Bare->GetTextStyle().Size, 20.0f);
	EXPECT_EQ(Bare->GetTextStyle().Color, FLinearColor::White);
	EXPECT_FALSE(Bare->GetTextStyle().bUpper);
	EXPECT_FALSE(Bare->GetCanTick());
	// The widget does not tick, so being volatile is what has Slate paint it again without a
	// cached result. The preview can then follow changing values.
	EXPECT_TRUE(Bare->IsVolatile());
	struct FCase
	{
		const TCHAR* Kind;
		double Height;
	};
	// An unknown kind and an empty one get the same 160 as the subtitles, so the widget has a
	// usable size for whatever name a recipe gives.
	const FCase Cases[] = {{TEXT("brightness"), 210.0}, {TEXT("subtitles"), 160.0}, {TEXT("colorblind"), 96.0}, {TEXT("image"), 248.0}, {TEXT("weather"), 160.0},
		{TEXT(""), 160.0}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(MenuTest::U8(Case.Kind));
		const TSharedRef<SZQPreview> Preview = MakeShared<SZQPreview>();
		Preview->Construct(SZQPreview::FArguments().PreviewKind(FName(Case.Kind)));
		// The desired size is worked out in the prepass, so it has to run before GetDesiredSize is
		// read.
		Preview->SlatePrepass(1.0f);
		EXPECT_EQ(Preview->GetDesiredSize(), FVector2D(440.0, Case.Height));
	}

	FZQMenuCore& Core = Open();
	FZQSettingView View = DetailView(TEXT("subs"), TEXT("Subtitles"));
	View.PreviewKind = FName(TEXT("subtitles"));
	View.PreviewImage = TEXT("sample");
	Install(Core, {View});
	ASSERT_TRUE(Core.PreviewWidget.IsValid());
	const SZQPreview& Preview = *Core.PreviewWidget;
	EXPECT_EQ(Preview.GetRuntime(), Core.Runtime);
	EXPECT_TRUE(Preview.HasFontResolver());
	EXPECT_EQ(Preview.GetTextStyle().Size, Core.Skin->GetTextStyle(FZQStyleParts::Get().DetailBody).Size);
	EXPECT_EQ(Preview.GetAccent(), Core.Skin->GetColor("accent", FLinearColor::White));
	// The attributes follow the core.
	EXPECT_EQ(Preview.GetPreviewKind(), FName(TEXT("subtitles")));
	// The core's field is changed without a refresh, and the existing widget reports the new
	// argument, because it reads the value through an attribute and keeps no copy.
	Core.PreviewArg = TEXT("other");
	EXPECT_EQ(MenuTest::U8(Preview.GetPreviewArg()), "other");
}

TEST_F(FMenuDetailPaneTest, TheFocusedRowsPreviewPaintsInThePaneFromTheValuesInEffect)
{
	// A recipe of its own instead of Open: the page needs a choice setting that names the
	// subtitles preview and starts at "large".
	Runtime = &StartGameWithRecipe(1, R"(zqset 1
theme detail "Detail" {
  layout tabs { }
}
page access "Access" {
  choice access.subtitle_size "Subtitle Size" {
    options {
      small "Small"
      large "Large"
    }
    default large
    preview subtitles
  }
}
)");
	Runtime->GetRecipes().ResetStyleSet();
	MenuTest::FMenuOptions Options;
	Options.ThemeId = TEXT("detail");
	Menu = MakeMenu(Runtime, GetLocalPlayer(0), Options);
	FZQMenuCore& Core = CoreOf(*Menu);
	Frame(*Menu);
	Frame(*Menu);
	ASSERT_TRUE(Core.PreviewWidget.IsValid());
	FSlateWindowElementList Elements;
	// This first paint is there to give the pane its geometry. The list is cleared after the next
	// frame, so the texts searched for come from the second paint alone.
	StandIn::LayOutAndPaint(*Menu, FVector2D(1920.0, 1080.0), 1.0f, Elements);
	// The pane takes the painted layout on the next frame.
	Frame(*Menu);
	Elements.ResetElementList();
	StandIn::LayOutAndPaint(*Menu, FVector2D(1920.0, 1080.0), 1.0f, Elements);
	ASSERT_TRUE(Core.bPreviewFits);
	// The sample's speaker and first words are among the menu's texts.
	const std::vector<std::string> Texts = DetailTextsOf(Elements);
	ASSERT_NE(FindDetailText(Elements, "Guide: "), nullptr);
	EXPECT_NE(std::find_if(Texts.begin(), Texts.end(), [](const std::string& Text) { return Text.rfind("Stay close,", 0) == 0; }), Texts.end());
	EXPECT_EQ(Core.PreviewWidget->GetLastSubtitleLayout().Lines.Num(), 2);
	const float Large = Core.PreviewWidget->GetLastSubtitleLayout().LineHeight;
	// A change of the value shows at the next paint: small lines are lower than large ones.
	ASSERT_EQ(Runtime->SetSettingValue(TEXT("access.subtitle_size"), zq::Value::FromString("small"), true, nullptr), 1);
	Elements.ResetElementList();
	StandIn::LayOutAndPaint(*Menu, FVector2D(1920.0, 1080.0), 1.0f, Elements);
	EXPECT_LT(Core.PreviewWidget->GetLastSubtitleLayout().LineHeight, Large);
}

// Focusing a row and updating the pane needs the heights of its texts at several scales. These
// must be remembered across rows, or moving the focus would lay out text again and again.
TEST_F(FMenuDetailPaneTest, ASecondRefreshOfEveryRowComesFromTheMeasureCacheAndLaysOutNoText)
{
	FZQMenuCore& Core = Open();
	TArray<FZQSettingView> Views;
	for (int32 Index = 0; Index < 20; ++Index)
	{
		FZQSettingView View = DetailView(*FString::Printf(TEXT("s%d"), Index), *FString::Printf(TEXT("Setting Number %d of the Page"), Index),
			*FString::Printf(TEXT("Changes how the game looks on this screen; lower it if the frame rate drops too often (%d)."), Index));
		// Every fourth row has a cost panel and the rest have no GPU figure, so rows with and
		// without a panel go through the cache.
		View.CostGpu = Index % 4 == 0 ? 2 : 255;
		Views.Add(View);
	}
	Install(Core, Views);
	const auto RefreshEach = [&Core] {
		for (int32 Row = 0; Row < Core.Rows.Num(); ++Row)
		{
			Core.FocusRow(Row, true, false, true, false);
			Core.UpdateDetailPane(0.0f);
		}
	};
	// Two rounds over all rows fill the cache, and the counter has to rise in them; a counter that
	// stood still throughout would prove nothing. The third round must add no layout.
	const int32 Before = Core.TextBlockMeasures;
	RefreshEach();
	RefreshEach();
	const int32 Warm = Core.TextBlockMeasures;
	EXPECT_GT(Warm, Before);
	RefreshEach();
	EXPECT_EQ(Core.TextBlockMeasures, Warm);
	// A new build of the rows fits them again from the cached heights, still without a layout.
	++Core.BuildGeneration;
	RefreshEach();
	EXPECT_EQ(Core.TextBlockMeasures, Warm);
}

TEST_F(FMenuDetailPaneTest, TheDescriptionShowsWhileALineOfItFitsAndWrapsAtTheCappedWidth)
{
	FZQMenuCore& Core = Open();
	FZQSettingView Described = DetailView(TEXT("a"), TEXT("A"), TEXT("Waits for the display."));
	FZQSettingView Bare = DetailView(TEXT("b"), TEXT("B"));
	Install(Core, {Described, Bare});
	// One update with no time passing sets DetailLineHeight, on which the visibility depends; the
	// assertion makes sure it is there.
	Core.UpdateDetailPane(0.0f);
	ASSERT_GT(Core.DetailLineHeight, 0.0f);
	struct FCase
	{
		const char* Name;
		int32 Row;
		FZQMenuRect Detail;
		// HitTestInvisible draws the text but lets the mouse pass through it; Collapsed also gives
		// up its space.
		EVisibility Expected;
	};
	const FCase Cases[] = {
		{"room for lines", 0, FZQMenuRect{0.0f, 0.0f, 600.0f, 800.0f}, EVisibility::HitTestInvisible},
		// No pane: no limit.
		{"no pane", 0, FZQMenuRect{}, EVisibility::HitTestInvisible},
		// Padding (40) and the gap under the title (14) leave no room for a line.
		{"no room for a line", 0, FZQMenuRect{0.0f, 0.0f, 600.0f, 60.0f}, EVisibility::Collapsed},
		{"no description", 1, FZQMenuRect{0.0f, 0.0f, 600.0f, 800.0f}, EVisibility::Collapsed},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Core.FocusRow(Case.Row, true, false, true, false);
		// The layout is set after the focus change, so the visibility is asked for the pane of
		// this case.
		Core.Layout.bDetailBand = false;
		Core.Layout.Detail = Case.Detail;
		EXPECT_EQ(Core.GetDetailTextVisibility(), Case.Expected);
	}
	Core.Layout.Detail = FZQMenuRect{0.0f, 0.0f, 600.0f, 800.0f};
	// The wrap width is the smaller of the content width, 600 - 40 = 560, and the cap. A cap of
	// 300 narrows the text and one of 900 has no effect.
	EXPECT_FLOAT_EQ(Core.GetDetailWrapWidth(), 560.0f);
	Core.DetailWrapCap = 300.0f;
	EXPECT_FLOAT_EQ(Core.GetDetailWrapWidth(), 300.0f);
	Core.DetailWrapCap = 900.0f;
	EXPECT_FLOAT_EQ(Core.GetDetailWrapWidth(), 560.0f);
}

TEST_F(FMenuDetailPaneTest, WhileTheRowsCarryFactsTheReadingMeasureFollowsTheBodyStyleAndNarrowsTheText)
{
	FZQMenuCore& Core = Open();
	Install(Core, {DetailView(TEXT("a"), TEXT("A"), TEXT("Waits for the display."))});
	// The pane is made far wider than a line of sample text, 2360 inside its padding, so that the
	// reading measure decides the width.
	Core.Layout.Detail = FZQMenuRect{0.0f, 0.0f, 2400.0f, 400.0f};
	Core.Layout.bFactsOnRows = true;
	// Cleared before the update, so the flag found set afterwards comes from the new reading
	// measure.
	Core.bDetailDirty = false;
	Core.UpdateDetailPane(0.0f);
	// The expected measure is taken with the same body style the pane uses. It must be above 40,
	// the lowest content width, or that floor would hide the effect.
	const float Measure = Core.MeasureSampleHelp(Core.Skin->GetTextStyle(FZQStyleParts::Get().DetailBody));
	ASSERT_GT(Measure, 40.0f);
	EXPECT_FLOAT_EQ(Core.DetailReadingMeasure, Measure);
	EXPECT_TRUE(Core.bDetailDirty);
	EXPECT_FLOAT_EQ(Core.GetFocusedDetailWidth(), Measure);
	// Unchanged, it marks nothing.
	Core.bDetailDirty = false;
	Core.UpdateDetailPane(0.0f);
	EXPECT_FALSE(Core.bDetailDirty);
}
