// An idle frame of a settings page of 200 rows at 1920 x 1080: the frame update and the page paint
// into an element list whose storage is reused allocate nothing beyond the engine's own copy of
// each line's points.
#include "AllocationCounter.h"
#include "Rendering/DrawElements.h"
#include "SettingsMenuTest.h"
#include "UI/ZQIcons.h"
#include "ZQCompile.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
	// Builds 4 sections of 50 rows, with the kind chosen by the row number modulo 4: 52 toggles,
	// 52 sliders, 48 choices and 48 buttons. Labels count through all sections while ids restart
	// in each, so row 7 of section 2 is r2_7, "Setting 107".
	std::string IdleRecipe()
	{
		std::string Text = "zqset 1\ntheme idle \"Idle\" extends base { }\n"
						   "theme idle_marks \"Idle Marks\" extends base {\n"
						   "  style choice { dot_shape diamond }\n"
						   "  style row.marker { kind diamond }\n"
						   "  style toggle { kind checkbox; shape diamond }\n"
						   "  style focus { kind ring; ends diamond }\n"
						   "}\n"
						   "page video \"Video\" {\n";
		for (int32 Section = 0; Section < 4; ++Section)
		{
			Text += "  section s" + std::to_string(Section) + " \"Section " + std::to_string(Section) + "\" {\n";
			for (int32 Row = 0; Row < 50; ++Row)
			{
				const std::string Id = "r" + std::to_string(Section) + "_" + std::to_string(Row);
				const std::string Label = "\"Setting " + std::to_string(Section * 50 + Row) + "\"";
				switch (Row % 4)
				{
				case 0:
					Text += "    toggle " + Id + " " + Label + "\n";
					break;
				case 1:
					Text += "    slider " + Id + " " + Label + " {\n      range 0 .. 100\n      default 40\n    }\n";
					break;
				case 2:
					Text += "    choice " + Id + " " + Label + " {\n      options {\n        low \"Low\"\n        mid \"Medium\"\n        high \"High\"\n      }\n      default mid\n    }\n";
					break;
				default:
					Text += "    button " + Id + " " + Label + " {\n      action event \"Run\"\n    }\n";
					break;
				}
			}
			Text += "  }\n";
		}
		return Text + "}\n";
	}
}

class FMenuIdleFrameTest : public FSettingsMenuTest
{
};

// Warms up a menu until its storage has grown, then counts the allocations of one tick and paint
// and compares them with the line elements painted.
TEST_F(FMenuIdleFrameTest, AnIdleFrameOfTwoHundredRowsAllocatesOnlyTheEnginesPointsOfEachLine)
{
	StartGame(1);
	FZQRuntime& Runtime = RequireEngineRuntime();
	std::ifstream File(std::filesystem::path(TAVRO_THEMES_DIR) / "base.zqset");
	std::stringstream Base;
	Base << File.rdbuf();
	zq::SourceSet Sources;
	Sources.sources.push_back({"base.zqset", Base.str()});
	// Both idle themes extend base, so its source has to be compiled in the same set.
	Sources.sources.push_back({"idle.zqset", IdleRecipe()});
	zq::Compilation Compilation;
	ASSERT_TRUE(Sources.Compile(Compilation, zq::CompileOptions()));
	Runtime.UseCompilation(MoveTemp(Compilation), false);
	Runtime.GetRecipes().ResetStyleSet();
	struct FCase
	{
		const TCHAR* Theme;
		// Marks on some rows: changed, pending, locked, a restart, with the icons' drawn stand-ins.
		bool bMarks;
	};
	const FCase Cases[] = {{TEXT("idle"), false}, {TEXT("idle_marks"), true}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(MenuTest::U8(Case.Theme));
		MenuTest::FMenuOptions Options;
		Options.ThemeId = Case.Theme;
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, GetLocalPlayer(0), Options);
		FZQMenuCore& Core = CoreOf(*Menu);
		const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(1920.0, 1080.0), FSlateLayoutTransform(1.0f));
		// The list outlives the frames so that resetting it can reuse its storage; a new list for
		// each frame would allocate by itself.
		FSlateWindowElementList Elements;
		double Time = 100.0;
		const auto IdleFrame = [&] {
			Time += 1.0 / 60.0;
			Menu->Tick(Geometry, Time, 1.0f / 60.0f);
			Elements.ResetElementList();
			Core.PaintPage(Geometry, FSlateRect(0.0f, 0.0f, 1920.0f, 1080.0f), Elements, 0);
		};
		// The menu opens and every spring comes to rest; the middle of the list shows both fades.
		for (int32 Step = 0; Step < 90; ++Step)
		{
			Frame(*Menu);
		}
		// The loop below writes to views 20 to 39 by index, so the full count is required first.
		ASSERT_EQ(Core.SettingViews.Num(), 200);
		if (Case.bMarks)
		{
			FZQIconCache::Get().Empty();
			FZQIconCache::Get().IconsFolder = TEXT("/nonexistent/icons");
			FZQIconCache::Get().bIconsFolderSet = true;
			for (int32 Index = 20; Index < 40; ++Index)
			{
				// Each of the 20 rows gets exactly one mark: 20 is changed, 21 pending, 22 locked,
				// 23 needs a restart, and so on in turn.
				FZQSettingView& View = Core.SettingViews[Index];
				View.bChanged = Index % 4 == 0;
				View.bPending = Index % 4 == 1;
				View.bLocked = Index % 4 == 2;
				View.bRestartRequired = Index % 4 == 3;
			}
		}
		// Position and target are both 1500, so the list stands still there instead of scrolling
		// during the measured frame.
		Core.Scroll = zq::Spring{1500.0f, 0.0f, 1500.0f};
		// These frames take the allocations that the new scroll position and the marks cause once,
		// before counting starts.
		for (int32 Step = 0; Step < 3; ++Step)
		{
			IdleFrame();
		}
		const int32 Measures = Core.StyledTextMeasures;
		int64 Allocations = 0;
		{
			// The counter's scope holds just one frame; the count is read inside it, and the
			// elements are examined only afterwards.
			const FAllocationCounter Counter;
			IdleFrame();
			Allocations = Counter.GetCount();
		}
		int32 Lines = 0;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			Lines += Elements.GetElement(Index).GetElementType() == FSlateDrawElement::EElementType::ET_Line ? 1 : 0;
		}
		// These two checks keep the comparison from passing on an empty paint, where zero
		// allocations would equal zero lines.
		EXPECT_GT(Elements.Num(), 100);
		EXPECT_GT(Lines, 0);
		// Each line element may cost one allocation, for its copy of the points: 12 lines allow
		// exactly 12.
		EXPECT_EQ(Allocations, Lines);
		// An unchanged count means that the idle frame measured no styled text again.
		EXPECT_EQ(Core.StyledTextMeasures, Measures);
		FZQIconCache::Get().Empty();
	}
}
