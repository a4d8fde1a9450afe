// The settings menu's row list through the page painter: row boxes in their states, one pointer
// region per row however many faded bands are painted, the focus frame, the advanced toggle's
// chevron, key-slot captions, the press squash, the staggered open, the leaving page and the
// scrollbar.
#include "Rendering/DrawElements.h"
#include "SettingsMenuTest.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleKey.h"

#include <set>
#include <string>

namespace
{
	// The first page has an advanced toggle and thirty rows, enough to overflow the list; the
	// second has a single row that fits. The "states" theme uses pure green and magenta so that
	// painted boxes can be found by their tint.
	std::string ListRecipe()
	{
		std::string Text = R"(zqset 1
theme states "States" {
  layout tabs { }
  style row {
    bg #101010
    changed { bg #00FF00 }
    disabled { opacity 0.5 }
  }
  style focus { bg #FF00FF }
}
theme ends "Ends" {
  layout tabs { }
  style focus { ends dot; ends_size 10 }
}
page video "Video" {
  section basics "Basics" {
    toggle hdr "HDR" {
      advanced
    }
)";
		for (int32 Row = 0; Row < 30; ++Row)
		{
			const std::string Id = "r" + std::to_string(Row);
			// Even rows are toggles and odd ones are choices, so row 3 becomes choice r3 "Choice
			// 3" with the options a and b. The choices give the list its value-step regions.
			Text += Row % 2 == 0 ? "    toggle " + Id + " \"Toggle " + std::to_string(Row) + "\"\n"
								 : "    choice " + Id + " \"Choice " + std::to_string(Row) + "\" {\n      options {\n        a \"A\"\n        b \"B\"\n      }\n      default a\n    }\n";
		}
		// Closes the section and the page before the short page starts, which makes "short" the
		// page at index 1.
		Text += "  }\n}\npage short \"Short\" {\n  toggle only \"Only\"\n}\n";
		return Text;
	}

	// A root at scale 1 without an offset, so local and absolute coordinates agree and the tests
	// can compare them directly.
	FGeometry ListPage()
	{
		return FGeometry::MakeRoot(FVector2D(1920.0, 1080.0), FSlateLayoutTransform(1.0f));
	}

	int32 CountRegionsOf(const FZQMenuCore& Core, uint8 Kind)
	{
		return Core.HitRegions.FilterByPredicate([Kind](const FZQHitRegion& Region) { return Region.Kind == Kind; }).Num();
	}

	// Boxes tinted close to the colour's red, green and blue.
	int32 CountTinted(const FSlateWindowElementList& Elements, const FLinearColor& Colour)
	{
		int32 Count = 0;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			const FLinearColor& Tint = Element.Tint;
			// Text and lines in the same colour are left out. Alpha is not compared either, so a
			// box faded by its opacity still counts.
			const bool bBox = Element.GetElementType() == FSlateDrawElement::EElementType::ET_Box || Element.GetElementType() == FSlateDrawElement::EElementType::ET_RoundedBox;
			Count += bBox && FMath::Abs(Tint.R - Colour.R) < 0.01f && FMath::Abs(Tint.G - Colour.G) < 0.01f && FMath::Abs(Tint.B - Colour.B) < 0.01f ? 1 : 0;
		}
		return Count;
	}
}

// Fixture that opens a menu, lets it settle, and then paints its page straight from the core.
// Tests set the core's fields by hand between paints and run no frame in between, so what they set
// is what gets painted.
class FMenuRowListTest : public FSettingsMenuTest
{
protected:
	TSharedRef<SZQMenu> OpenMenu(const TCHAR* Theme)
	{
		// The game is started by the first call in a test; later calls make further menus, with
		// other themes, on the same runtime.
		if (!Runtime)
		{
			Runtime = &StartGameWithRecipe(1, ListRecipe().c_str());
			Runtime->GetRecipes().ResetStyleSet();
		}
		// Every menu opens on the first page, not on the one the last menu switched to.
		Runtime->SetPlayerFact(GetLocalPlayer(0), TEXT("menu.last_page"), zq::Value());
		// The page is remembered both per player and for the runtime as a whole, so both facts are
		// cleared.
		Runtime->SetFactValue(TEXT("menu.last_page"), zq::Value());
		MenuTest::FMenuOptions Options;
		Options.ThemeId = Theme;
		const TSharedRef<SZQMenu> Menu = MakeMenu(Runtime, GetLocalPlayer(0), Options);
		// Forty frames give the opening time to end, so a test starts from rows at rest.
		for (int32 Step = 0; Step < 40; ++Step)
		{
			Frame(*Menu);
		}
		return Menu;
	}

	// Clears the elements first, so counts made afterwards belong to this one paint. PaintPage is
	// called without a frame and also refills the core's hit regions and row placements.
	static void Paint(FZQMenuCore& Core, FSlateWindowElementList& Elements)
	{
		Elements.ResetElementList();
		Core.PaintPage(ListPage(), FSlateRect(0.0f, 0.0f, 1920.0f, 1080.0f), Elements, 0);
	}

	static int32 FirstRowOfKind(const FZQMenuCore& Core, uint8 Kind)
	{
		return Core.Rows.IndexOfByPredicate([Kind](const FZQMenuRow& Row) { return Row.Kind == Kind; });
	}

	// Null until the first OpenMenu, which uses that to tell whether the game has been started.
	FZQRuntime* Runtime = nullptr;
};

TEST_F(FMenuRowListTest, ARowBoxTakesTheDisabledAndChangedStatesTogether)
{
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("states"));
	FZQMenuCore& Core = CoreOf(*Menu);
	FSlateWindowElementList Elements;
	// Taken from the skin rather than written as a number, so it has gone through the same colour
	// conversion as the painted box.
	const FLinearColor Green = Core.Skin->GetStyleColor(FZQStyleParts::Get().Row, "bg", FLinearColor::Black, EZQStyleState::Changed);
	ASSERT_GT(Green.G, 0.9f);
	Paint(Core, Elements);
	EXPECT_EQ(CountTinted(Elements, Green), 0);
	// The row after the focused one is used, so the focus look does not mix with the two states
	// under test. The view is edited directly and painted without a frame.
	FZQSettingView& View = Core.SettingViews[Core.Rows[Core.FocusedRow + 1].SettingIndex];
	View.bEnabled = false;
	View.bChanged = true;
	Paint(Core, Elements);
	// Exactly one match is required first; without it the loop below could pass by finding
	// nothing.
	ASSERT_EQ(CountTinted(Elements, Green), 1);
	for (int32 Index = 0; Index < Elements.Num(); ++Index)
	{
		const FSlateDrawElement& Element = Elements.GetElement(Index);
		if (FMath::Abs(Element.Tint.G - Green.G) < 0.01f && FMath::Abs(Element.Tint.R - Green.R) < 0.01f)
		{
			EXPECT_NEAR(Element.Tint.A, 0.5f, 0.01f) << "the disabled opacity over the changed colour";
		}
	}
}

// Rows are collected in multisets, which keep repeats. If row 5 were registered by both the middle
// and a faded strip, the multiset would hold two entries and the set one, and the sizes would
// differ.
TEST_F(FMenuRowListTest, EveryRowKeepsOneRegionWhenTheListIsPaintedInItsMiddleAndFadedStrips)
{
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("states"));
	FZQMenuCore& Core = CoreOf(*Menu);
	FSlateWindowElementList Elements;
	struct FCase
	{
		const char* Name;
		float Scroll;
	};
	const FCase Cases[] = {{"at the top, a faded bottom", 0.0f}, {"in the middle, both ends faded", 400.0f}, {"at the end, a faded top", Core.GetMaxScroll()}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Start and target are the same and the middle value is zero, so the list stands still at
		// this scroll.
		Core.Scroll = zq::Spring{Case.Scroll, 0.0f, Case.Scroll};
		Paint(Core, Elements);
		std::multiset<int32> Rows;
		std::multiset<int32> Steps;
		for (const FZQHitRegion& Region : Core.HitRegions)
		{
			if (Region.Kind == EZQHitKind::RowBody)
			{
				Rows.insert(Region.Row);
			}
			if (Region.Kind == EZQHitKind::NextValue)
			{
				Steps.insert(Region.Row);
			}
		}
		// Guards the comparisons below, which would hold for an empty list too.
		ASSERT_GT(Rows.size(), 8u);
		EXPECT_EQ(std::set<int32>(Rows.begin(), Rows.end()).size(), Rows.size());
		EXPECT_EQ(std::set<int32>(Steps.begin(), Steps.end()).size(), Steps.size());
		// Each region is a row of the list that takes focus.
		for (const int32 Row : Rows)
		{
			EXPECT_TRUE(Core.Rows[Row].IsFocusable());
		}
	}
}

TEST_F(FMenuRowListTest, TheFocusFrameIsDrawnUnlessAKeyIsBeingCaptured)
{
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("states"));
	FZQMenuCore& Core = CoreOf(*Menu);
	const FLinearColor Magenta = Core.Skin->GetBoxStyle(FZQStyleParts::Get().Focus).Background.Color;
	struct FCase
	{
		uint8 ModalKind;
		int32 Frames;
	};
	// Kinds 2 and 3 wait for a key or answer its conflict; 1 keeps the display.
	const FCase Cases[] = {{0, 1}, {1, 1}, {2, 0}, {3, 0}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(int32(Case.ModalKind));
		// Set directly, with no frame run, so the painter sees just this kind and no modal has to
		// be opened.
		Core.ModalKind = Case.ModalKind;
		FSlateWindowElementList Elements;
		Paint(Core, Elements);
		EXPECT_EQ(CountTinted(Elements, Magenta), Case.Frames);
	}
	Core.ModalKind = 0;
}

TEST_F(FMenuRowListTest, TheAdvancedRowPointsDownWhileHiddenAndUpWhenShown)
{
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("states"));
	FZQMenuCore& Core = CoreOf(*Menu);
	const int32 Advanced = FirstRowOfKind(Core, EZQMenuRowKind::Advanced);
	ASSERT_NE(Advanced, INDEX_NONE);
	// Scrolls the advanced row to about 100 below the list's top, held within the scroll range, so
	// that it is in view and gets painted.
	const float Shown = FMath::Clamp(Core.Rows[Advanced].Top - 100.0f, 0.0f, Core.GetMaxScroll());
	Core.Scroll = zq::Spring{Shown, 0.0f, Shown};
	for (const bool bExpanded : {false, true})
	{
		SCOPED_TRACE(bExpanded);
		Core.Rows[Advanced].bExpanded = bExpanded;
		FSlateWindowElementList Elements;
		Paint(Core, Elements);
		const FSlateDrawElement* Chevron = nullptr;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			// The chevron is recognised by its shape: a line of three points whose ends are level
			// and whose middle point is 7 to the right of the first.
			if (Element.GetElementType() == FSlateDrawElement::EElementType::ET_Line && Element.Points.Num() == 3 && FMath::Abs(Element.Points[0].Y - Element.Points[2].Y) < 0.01 &&
				FMath::Abs(Element.Points[1].X - Element.Points[0].X - 7.0) < 0.01)
			{
				Chevron = &Element;
			}
		}
		ASSERT_NE(Chevron, nullptr);
		// Y grows downwards, so a middle point 7 below the ends points down and one 7 above them
		// points up.
		EXPECT_NEAR(Chevron->Points[1].Y - Chevron->Points[0].Y, bExpanded ? -7.0 : 7.0, 0.01);
	}
}

TEST_F(FMenuRowListTest, KeySlotCaptionsAreCentredOverTheirColumns)
{
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("states"));
	FZQMenuCore& Core = CoreOf(*Menu);
	FZQMenuRow Columns;
	Columns.Kind = EZQMenuRowKind::Columns;
	Columns.Id = TEXT("columns");
	// A caption row is put in front by hand, so the focused index moves up by one to stay on the
	// same row, and the rows are measured again before painting.
	Core.Rows.Insert(Columns, 0);
	Core.CurrentPage.bBindings = true;
	Core.CurrentPage.Slots = 2;
	Core.FocusedRow += 1;
	Core.MeasureRowColumns();
	Core.Scroll = zq::Spring{0.0f, 0.0f, 0.0f};
	FSlateWindowElementList Elements;
	Paint(Core, Elements);
	const float Chip = Core.BindingColumnWidth;
	// Two chips with a gap of 12, shrunk by the page's value-column scale. A slot is then half of
	// what the gap leaves.
	const float Column = (2.0f * Chip + 12.0f) * Core.Layout.ValueColumnScale;
	const float Slot = (Column - 12.0f) / 2.0f;
	const float Right = Core.Layout.List.Right() - Core.Skin->GetBoxStyle(FZQStyleParts::Get().Row).Padding.Right;
	int32 Found = 0;
	for (int32 Index = 0; Index < Elements.Num(); ++Index)
	{
		const FSlateDrawElement& Element = Elements.GetElement(Index);
		const int32 Caption = Element.Text == TEXT("Primary") ? 0 : Element.Text == TEXT("Secondary") ? 1 : -1;
		if (Caption < 0)
		{
			continue;
		}
		++Found;
		const double Centre = Element.GetPosition().X + Element.GetLocalSize().X / 2.0;
		// With a chip of 104 and a scale of 1, the column is 220 and a slot 104, so the captions
		// are centred 168 and 52 to the left of the row's inner right edge.
		EXPECT_NEAR(Centre, Right - Column + float(Caption) * (Slot + 12.0f) + Slot / 2.0f, 1.0) << Caption;
	}
	EXPECT_EQ(Found, 2);
}

TEST_F(FMenuRowListTest, APressedRowIsSquashedAboutItsCentreExceptUnderReducedMotion)
{
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("states"));
	FZQMenuCore& Core = CoreOf(*Menu);
	const FZQMenuRow& Row = Core.Rows[Core.FocusedRow];
	// FindChecked stops the test if the focused row has no state yet. The reference is kept
	// through both paints so the press can be set in place.
	FZQValueState& State = Core.ValueStates.FindChecked(Row.Id);
	for (const bool bReduceMotion : {false, true})
	{
		SCOPED_TRACE(bReduceMotion);
		Core.bReduceMotion = bReduceMotion;
		State.Press = 1.0f;
		FSlateWindowElementList Elements;
		Paint(Core, Elements);
		const FZQRowPlacement* Placement = Core.RowPlacements.FindByPredicate([&Core](const FZQRowPlacement& Each) { return Each.Row == Core.FocusedRow; });
		ASSERT_NE(Placement, nullptr);
		const FVector2D Centre(Placement->Rect.X + Placement->Rect.W / 2.0f, Placement->Rect.Y + Placement->Rect.H / 2.0f);
		const FVector2D Corner(Placement->Rect.X, Placement->Rect.Y);
		const FVector2D Drawn = Placement->Geometry.LocalToAbsolute(Corner);
		// press_scale 0.98: 0.992 across and 0.96 down, about the row's centre, which stays.
		EXPECT_NEAR(Placement->Geometry.LocalToAbsolute(Centre).X, Centre.X, 0.01);
		EXPECT_NEAR(Placement->Geometry.LocalToAbsolute(Centre).Y, Centre.Y, 0.01);
		// A corner 500 to the left of the centre is drawn 496 to its left, and one 30 above it is
		// drawn 28.8 above. Under reduced motion the corner stays put.
		EXPECT_NEAR(Drawn.X, bReduceMotion ? Corner.X : Centre.X - 0.992 * (Centre.X - Corner.X), 0.01);
		EXPECT_NEAR(Drawn.Y, bReduceMotion ? Corner.Y : Centre.Y - 0.96 * (Centre.Y - Corner.Y), 0.01);
	}
	State.Press = 0.0f;
}

TEST_F(FMenuRowListTest, OpeningRowsFadeInByTheirSlotAndRowsFromSlotTenStartTogether)
{
	const TSharedRef<SZQMenu> Menu = OpenMenu(TEXT("states"));
	FZQMenuCore& Core = CoreOf(*Menu);
	// One row and its gap. A row's slot is its top divided by this, rounded down, so slots follow
	// the position on the list and headings count by the room they take.
	const float Pitch = Core.Layout.RowHeight + Core.Layout.RowGap;
	// Open 0.24 s: each row rises over 0.192 s, 0.02 s after the row above.
	const float Rise = 0.8f * 0.24f;
	struct FCase
	{
		const char* Name;
		float Elapsed;
		bool bReduceMotion;
		float Slot0;
		float Slot10;
	};
	// Slot 10 starts at 10 x 0.02 = 0.2 s, just after the first row is in at 0.192 s, so it is
	// still at 0 in the first case. In the second, 0.2 + 0.192 = 0.392 s brings it to 1.
	const FCase Cases[] = {
		{"the first row is in after its rise", Rise, false, 1.0f, 0.0f},
		{"slot 10 is in after ten steps and its rise", 10.0f * 0.02f + Rise, false, 1.0f, 1.0f},
		{"reduced motion does not stagger", 0.0f, true, 1.0f, 1.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Core.bOpening = true;
		Core.bClosing = false;
		Core.OpenElapsed = Case.Elapsed;
		Core.bReduceMotion = Case.bReduceMotion;
		Core.Scroll = zq::Spring{0.0f, 0.0f, 0.0f};
		FSlateWindowElementList Elements;
		Paint(Core, Elements);
		int32 Deep = 0;
		for (const FZQRowPlacement& Placement : Core.RowPlacements)
		{
			const int32 Slot = FMath::FloorToInt32(Core.Rows[Placement.Row].Top / Pitch);
			if (Slot == 0)
			{
				EXPECT_NEAR(Placement.Opacity, Case.Slot0, 1e-4f);
			}
			else if (Slot >= 10)
			{
				++Deep;
				// Slots past 10 share its delay. At 0.392 s slot 12 is fully in, where a delay of
				// its own, 12 x 0.02 s, would not bring it in before 0.432 s.
				EXPECT_NEAR(Placement.Opacity, Case.Slot10, 1e-4f) << Slot;
			}
		}
		// Makes sure rows that deep were in view, as the check above would otherwise never have
		// run.
		EXPECT_GT(Deep, 0);
	}
	Core.bOpening = false;
	Core.bReduceMotion = false;

	// A page being left is never staggered and leaves no regions.
	Core.bOpening = true;
	Core.OpenElapsed = 0.0f;
	Core.HitRegions.Reset();
	FSlateWindowElementList Elements;
	// The opening is at 0 s here, so a staggered row would have an opacity of 0; finding the 0.5
	// passed in shows that the stagger was skipped.
	Core.PaintStaggeredList(ListPage(), Elements, 0, Core.Rows, Core.SettingViews, 0.0f, 0.5f, FVector2f(0.0f, 0.0f), false);
	EXPECT_EQ(Core.HitRegions.Num(), 0);
	ASSERT_FALSE(Core.RowPlacements.IsEmpty());
	for (const FZQRowPlacement& Placement : Core.RowPlacements)
	{
		EXPECT_FLOAT_EQ(Placement.Opacity, 0.5f);
	}
	Core.bOpening = false;
}

TEST_F(FMenuRowListTest, TheScrollbarShowsOnlyForAnOverflowingListAndMovesOutForFocusEndMarks)
{
	struct FCase
	{
		const TCHAR* Theme;
		float Gap;
	};
	// The ends' dots of 10 take max(1.4 x 10 + 8, 14) = 22.
	const FCase Cases[] = {{TEXT("states"), 14.0f}, {TEXT("ends"), 22.0f}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(MenuTest::U8(Case.Theme));
		const TSharedRef<SZQMenu> Menu = OpenMenu(Case.Theme);
		FZQMenuCore& Core = CoreOf(*Menu);
		FSlateWindowElementList Elements;
		Paint(Core, Elements);
		const FZQHitRegion* Track = Core.HitRegions.FindByPredicate([](const FZQHitRegion& Region) { return Region.Kind == EZQHitKind::ScrollTrack; });
		ASSERT_NE(Track, nullptr);
		// The track's region starts 10 before the end of the gap: 4 to the right of the list for a
		// gap of 14, and 12 for a gap of 22.
		EXPECT_FLOAT_EQ(Track->X, Core.Layout.List.Right() + Case.Gap - 10.0f);
		EXPECT_EQ(CountRegionsOf(Core, EZQHitKind::ScrollThumb), 1);
		// The short page fits: no scrollbar.
		Core.SwitchPage(1, 1);
		// Ends the page change at once, so the paint below shows the short page at rest without
		// running frames.
		Core.PageT = 1.0f;
		Core.bPageTransition = false;
		Paint(Core, Elements);
		EXPECT_EQ(CountRegionsOf(Core, EZQHitKind::ScrollTrack) + CountRegionsOf(Core, EZQHitKind::ScrollThumb), 0);
	}
}
