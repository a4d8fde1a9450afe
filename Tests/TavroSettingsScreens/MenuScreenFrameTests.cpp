// An idle frame of the pause menu: once warm, its item refresh, tick and paint into a reused
// element list make no heap allocation of their own.
#include "AllocationCounter.h"
#include "Input/HittestGrid.h"
#include "ScreensTest.h"
#include "UI/ZQMenuSkin.h"

namespace
{
	// Six pause items; with conditions, each frame's refresh evaluates them, on facts whose names are
	// longer than a short string holds in place.
	std::string SixPauseItems(bool bConditions)
	{
		std::string Text = ScreensTest::Recipe;
		const size_t Start = Text.find("menu pause {");
		std::string Items = "menu pause {\n  title \"Paused\"\n";
		const char* Names[] = {"resume", "settings", "controls", "restart", "main_menu", "quit"};
		const char* Conditions[] = {"", "", "platform.desktop", "not net.standalone", "net.standalone", "platform.desktop or platform.console"};
		for (int32 Index = 0; Index < 6; ++Index)
		{
			Items += std::string("  item ") + Names[Index] + " \"" + Names[Index] + "\" {\n    action event \"" + Names[Index] + "\"\n" + (Index >= 4 ? "    destructive\n" : "");
			if (bConditions && Conditions[Index][0] != '\0')
			{
				Items += std::string("    enabled when ") + Conditions[Index] + "\n";
			}
			Items += "  }\n";
		}
		return Text.substr(0, Start) + Items + "}\n";
	}
}

class FMenuScreenFrameTest : public FScreensTest
{
};

TEST_F(FMenuScreenFrameTest, AWarmIdlePauseMenuFrameAllocatesNothing)
{
	const struct
	{
		bool bConditions;
		const char* What;
	} Cases[] = {
		{false, "plain items"},
		{true, "items with conditions on long fact names"},
	};
	FZQRuntime& Runtime = StartScreensGame();
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		ASSERT_TRUE(UseScreensRecipe(Runtime, SixPauseItems(Case.bConditions)));
		FScreenOptions Options;
		Options.Kind = ETavroScreen::PauseMenu;
		const TSharedRef<SZQMenuScreen> Screen = MakeScreen(&Runtime, Options);
		Screen->SetRecordSounds(false);
		ASSERT_EQ(Screen->GetItems().Num(), 6);
		const FGeometry Root = RootGeometry();
		FHittestGrid Grid;
		double Time = 100.0;
		const auto Frame = [&]() {
			Time += 1.0 / 60.0;
			StandIn::LayOutAndPaint(*Screen, Root, Elements, Grid, Time, 1.0f / 60.0f);
		};
		for (int32 Warm = 0; Warm < 60; ++Warm)
		{
			Frame();
		}
		int64 Allocations = 0;
		for (int32 Measured = 0; Measured < 10; ++Measured)
		{
			const FAllocationCounter Counter;
			Frame();
			Allocations += Counter.GetCount();
		}
		EXPECT_EQ(Allocations, 0);
	}
}
