// An idle frame of the demo on its main-menu map, in every shipped style: the main menu as the menu
// flow opens it there, the style overlay shown over it, the FPS counter on. Neither the plugin nor
// the demo allocates; the only heap blocks are the engine's own, the stops and points that its
// gradient and line elements take by value, one block an element.
#include "AllocationCounter.h"
#include "DemoTest.h"
#include "Drivers/ZQDriversOverlay.h"
#include "Rendering/DrawElements.h"
#include "Runtime/ZQRuntime.h"
#include "StandIn/EngineStandIn.h"
#include "ZQValue.h"

#include <gtest/gtest.h>

class FDemoIdleFrameTest : public FDemoTest
{
protected:
	void TearDown() override
	{
		GetMutableDefault<UTavroSettingsProjectSettings>()->MainMenuMap.Reset();
		FDemoTest::TearDown();
	}

	// The demo started on its main-menu map in that style with the FPS counter on, the overlay
	// asked for once the menu flow's main menu is up, then run for three seconds, so that every
	// paint of the idle menu (whole sweeps of the focus light among them) has been made before.
	void StartOnMainMenuMap(const FString& Style)
	{
		UTavroSettingsProjectSettings* Project = GetMutableDefault<UTavroSettingsProjectSettings>();
		Project->Theme = Style;
		Project->bMainMenu = true;
		Project->MainMenuMap = TSoftObjectPtr<UWorld>(FSoftObjectPath(TEXT("/Game/Maps/MainMenu.MainMenu")));
		StandIn::FGameStartOptions Options;
		Options.MapName = TEXT("/Game/Maps/MainMenu");
		StartGame(Options);
		RequireEngineRuntime().SetSettingValue(TEXT("display.fps_counter"), zq::Value::FromString("fps"), true, nullptr);
		TickFrames(120);
		RequestOverlay();
		TickFrames(180);
	}

	FString FpsCounterText() const
	{
		FZQSettingDriver* Driver = RequireEngineRuntime().FindDriverByName(FName(TEXT("display.fps_counter")));
		const FZQDriversOverlay& Drivers = static_cast<TZQCategoryDriver<FZQDriversOverlay>&>(*Driver).GetCategory();
		return Drivers.Counters.Num() == 1 && Drivers.Counters[0].Counter ? Drivers.Counters[0].Counter->GetText().ToString() : FString();
	}

	// Some idle frames: their heap blocks, their gradient and line elements, and how many of them
	// drew the focus light, a gradient clear at both ends.
	struct FTally
	{
		int64 Blocks = 0;
		int64 ByValueElements = 0;
		int32 SweepFrames = 0;
	};

	FTally MeasureFrames(int32 Frames)
	{
		using EType = FSlateDrawElement::EElementType;
		FTally Tally;
		const TSharedPtr<SWindow> Window = GetViewportClient()->GetWindow();
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			{
				const FAllocationCounter Counter;
				Tick();
				Tally.Blocks += Counter.GetCount();
			}
			const FSlateWindowElementList& Elements = *StandIn::GetLastDrawElements(*Window);
			bool bSweep = false;
			for (int32 Index = 0; Index < Elements.Num(); ++Index)
			{
				const FSlateDrawElement& Element = Elements.GetElement(Index);
				const TArray<FSlateGradientStop>& Stops = Element.GradientStops;
				Tally.ByValueElements += Element.GetElementType() == EType::ET_Gradient || Element.GetElementType() == EType::ET_Line ? 1 : 0;
				bSweep |= Element.GetElementType() == EType::ET_Gradient && Stops.Num() == 3 && Stops[0].Color.A == 0.0f && Stops[2].Color.A == 0.0f &&
					Stops[1].Color.A > 0.0f;
			}
			Tally.SweepFrames += bSweep ? 1 : 0;
		}
		return Tally;
	}
};

TEST_F(FDemoIdleFrameTest, AnIdleFrameOnTheMainMenuWithTheOverlayShownAllocatesOnlyTheEnginesElementBlocks)
{
	int32 StylesWithSweep = 0;
	for (const FTavroDemoStyle& Style : UTavroDemoSubsystem::GetStyleIds())
	{
		SCOPED_TRACE(DemoTest::U8(Style.Id));
		StartOnMainMenuMap(Style.Id);
		ASSERT_TRUE(Player().IsScreenOpen(ETavroScreen::MainMenu));
		ASSERT_TRUE(Overlay().IsShown());
		EXPECT_TRUE(Overlay().IsVersionBadgeShown());
		EXPECT_TRUE(FpsCounterText().EndsWith(TEXT(" FPS"))) << DemoTest::U8(FpsCounterText());
		// Two and a half seconds: longer than any style's sweep period, so the light crosses its row.
		const FTally Tally = MeasureFrames(150);
		EXPECT_EQ(Tally.Blocks, Tally.ByValueElements) << Tally.SweepFrames << " frames with the focus light";
		StylesWithSweep += Tally.SweepFrames > 0 ? 1 : 0;
		if (Style.Id == TEXT("noir"))
		{
			// The demo's own style: a gradient dim every frame, the focus light in some.
			EXPECT_GT(Tally.SweepFrames, 0);
			EXPECT_LT(Tally.SweepFrames, 150);
			EXPECT_EQ(Tally.ByValueElements, 150 + Tally.SweepFrames);
		}
		StopGame();
	}
	EXPECT_GE(StylesWithSweep, 8);
}
