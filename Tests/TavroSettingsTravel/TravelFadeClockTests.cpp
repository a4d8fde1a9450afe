// The travel fade on the virtual clock: its two ramps and their curves, the callback a frame after
// full black, the reveal two frames after the new world began play, reduced motion, the timeouts,
// travels and failures that arrive from elsewhere, and the mouse it swallows.
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "Flow/ZQMenuController.h"
#include "Flow/ZQTravelFade.h"
#include "Runtime/ZQRuntime.h"
#include "RuntimeTestFixtures.h"
#include "StandIn/EngineStandIn.h"
#include "TavroMenuSubsystem.h"
#include "TravelTest.h"
#include "UI/SZQTravelFadeLayer.h"
#include "UObject/Package.h"

using TravelTest::U8;

namespace
{
	const char* const MotionRecipe = "zqset 1\n"
									 "page access \"Accessibility\" {\n"
									 "  toggle motion \"Reduce motion\" {\n    bind driver access.reduce_motion\n  }\n"
									 "}\n";

	const char* StateName(FZQTravelFade::EState State)
	{
		const char* const Names[] = {"idle", "fading out", "held black", "revealing"};
		return Names[int32(State)];
	}
}

class FTravelFadeClockTest : public FTavroRuntimeTest
{
protected:
	void TearDown() override
	{
		OwnFade.Reset();
		FTavroRuntimeTest::TearDown();
	}

	// A fade of the game's own, which hears only what the test tells it; the menu controller's
	// fade follows the engine's travel events (GetControllerFade).
	FZQTravelFade& StartFadeGame(bool bReduceMotion = false, bool bBeginPlay = true)
	{
		OwnFade.Reset();
		StandIn::FGameStartOptions Options;
		Options.bBeginPlay = bBeginPlay;
		StartGame(Options);
		FZQRuntime& Runtime = RequireEngineRuntime();
		EXPECT_TRUE(UseRecipe(Runtime, MotionRecipe));
		Runtime.SetSettingValue(TEXT("access.motion"), zq::Value::FromBool(bReduceMotion), true, nullptr);
		OwnFade = MakeUnique<FZQTravelFade>(*GetGameInstance());
		return *OwnFade;
	}

	FZQTravelFade& GetControllerFade() const
	{
		UTavroMenuSubsystem* Menus = GetGameInstance()->GetSubsystem<UTavroMenuSubsystem>();
		check(Menus && Menus->GetMenuController() && Menus->GetMenuController()->GetTravelFade());
		return *Menus->GetMenuController()->GetTravelFade();
	}

	// One frame of that length, then the fade's own tick.
	void Frame(FZQTravelFade& Fade, float Seconds = 1.0f / 60.0f)
	{
		Tick(Seconds);
		Fade.Tick();
	}

	// Frames until the fade leaves that state (at most Limit), returning how many ran.
	int32 FramesWhile(FZQTravelFade& Fade, FZQTravelFade::EState State, int32 Limit = 2000)
	{
		int32 Frames = 0;
		while (Fade.GetState() == State && Frames < Limit)
		{
			Frame(Fade);
			++Frames;
		}
		return Frames;
	}

	// A fade whose callback counts its runs.
	bool BeginCounting(FZQTravelFade& Fade, int32& Runs, const FString& Url = TEXT("Arena"))
	{
		return Fade.Begin(Url, GetGameWorld(), [&Runs] { ++Runs; });
	}

	TUniquePtr<FZQTravelFade> OwnFade;
};

TEST_F(FTravelFadeClockTest, TheRampsFollowTheirCurvesAndReducedMotionMakesBothLinearAndShort)
{
	struct FCase
	{
		bool bReduceMotion;
		// Seconds after the ramp began, and the alpha then.
		double Seconds;
		float FadeOutAlpha;
		float RevealAlpha;
	};
	const FCase Cases[] = {
		// (t / 0.18)^3 out; back from there by (1 - t / 0.24)^3 of it.
		{false, 0.045, 0.015625f, 0.536377f},
		{false, 0.09, 0.125f, 0.244141f},
		{false, 0.135, 0.421875f, 0.083740f},
		{false, 0.18, 1.0f, 0.015625f},
		// Linear both ways over 0.1 s.
		{true, 0.025, 0.25f, 0.75f},
		{true, 0.05, 0.5f, 0.5f},
		{true, 0.075, 0.75f, 0.25f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(::testing::Message() << (Case.bReduceMotion ? "reduced " : "full ") << Case.Seconds);
		StandIn::ResetWorld();
		FZQTravelFade& Fade = StartFadeGame(Case.bReduceMotion);
		int32 Runs = 0;
		ASSERT_TRUE(BeginCounting(Fade, Runs));
		EXPECT_EQ(Fade.GetAlpha(), 0.0f);
		Frame(Fade, float(Case.Seconds));
		EXPECT_NEAR(Fade.GetAlpha(), Case.FadeOutAlpha, 1e-4f);
		EXPECT_NEAR(Fade.GetLayer()->Alpha, Case.FadeOutAlpha, 1e-4f);

		// The reveal from full black, counted from the frame that starts it.
		Fade.Start();
		EXPECT_EQ(Fade.GetState(), FZQTravelFade::EState::Revealing);
		Frame(Fade, float(Case.Seconds));
		EXPECT_NEAR(Fade.GetAlpha(), Case.RevealAlpha * Case.FadeOutAlpha, 1e-4f);
		StopGame();
	}
}

TEST_F(FTravelFadeClockTest, TheCallbackRunsOnceOnTheFrameAfterFullBlackAndTheRevealWaitsTwoFramesAfterBeginPlay)
{
	FZQTravelFade& Fade = StartFadeGame();
	int32 Runs = 0;
	ASSERT_TRUE(BeginCounting(Fade, Runs));
	// 60 frames a second: the ramp reaches 1 on its eleventh frame (0.183 s).
	int32 Frames = 0;
	while (Fade.GetAlpha() < 1.0f && Frames < 100)
	{
		Frame(Fade);
		++Frames;
		EXPECT_EQ(Runs, 0) << "frame " << Frames;
	}
	EXPECT_EQ(Frames, 11);
	EXPECT_EQ(Fade.GetState(), FZQTravelFade::EState::FadingOut);
	EXPECT_EQ(Runs, 0);
	Frame(Fade);
	EXPECT_EQ(Fade.GetState(), FZQTravelFade::EState::HeldBlack);
	EXPECT_EQ(Runs, 1);
	// The travel happens; the new world begins play as the map loads.
	Fade.HandleTravelStarted();
	UWorld* Arena = Travel(TEXT("Arena"));
	Fade.HandleMapLoaded(Arena);
	Frame(Fade);
	EXPECT_EQ(Fade.GetState(), FZQTravelFade::EState::HeldBlack);
	EXPECT_EQ(Fade.GetAlpha(), 1.0f);
	// The layer went with the old world's viewport widgets and is back over the new one.
	EXPECT_TRUE(Fade.GetLayer()->IsParentValid());
	Frame(Fade);
	EXPECT_EQ(Fade.GetState(), FZQTravelFade::EState::Revealing);
	EXPECT_EQ(FramesWhile(Fade, FZQTravelFade::EState::Revealing), 15);
	EXPECT_EQ(Fade.GetLayer(), nullptr);
	EXPECT_EQ(Runs, 1);
}

TEST_F(FTravelFadeClockTest, TheLayerSwallowsClicksOnlyWhileTheScreenGoesOrStaysBlack)
{
	FZQTravelFade& Fade = StartFadeGame();
	int32 Runs = 0;
	ASSERT_TRUE(BeginCounting(Fade, Runs));
	struct FStep
	{
		const char* Name;
		TFunction<void()> Act;
		const char* State;
		bool bBlocks;
	};
	const FStep Steps[] = {
		{"fading out", [&] { Frame(Fade); }, "fading out", true},
		{"held black", [&] { FramesWhile(Fade, FZQTravelFade::EState::FadingOut); }, "held black", true},
		{"revealing", [&] { Fade.Start(); Frame(Fade); }, "revealing", false},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		Step.Act();
		EXPECT_STREQ(StateName(Fade.GetState()), Step.State);
		const TSharedPtr<SZQTravelFadeLayer> Layer = Fade.GetLayer();
		ASSERT_TRUE(Layer.IsValid());
		EXPECT_EQ(Layer->bBlockInput, Step.bBlocks);
		EXPECT_EQ(Layer->GetVisibility(), Step.bBlocks ? EVisibility::Visible : EVisibility::HitTestInvisible);
		const FReply Reply = Layer->OnMouseButtonDown(FGeometry::MakeRoot(FVector2D(100.0, 100.0), FSlateLayoutTransform()), FPointerEvent());
		EXPECT_EQ(Reply.IsEventHandled(), Step.bBlocks);
	}
}

TEST_F(FTravelFadeClockTest, BeginContinuesAReveal_RefusesWhileCovering_AndNeedsAGameWindow)
{
	FZQTravelFade& Fade = StartFadeGame();
	int32 Runs = 0;
	ASSERT_TRUE(BeginCounting(Fade, Runs));
	FramesWhile(Fade, FZQTravelFade::EState::FadingOut);
	ASSERT_EQ(Runs, 1);

	// A second fade while black is refused and its callback dropped without running.
	const TSharedRef<int32> Dropped = MakeShared<int32>(0);
	EXPECT_FALSE(Fade.Begin(TEXT("Other"), GetGameWorld(), [Dropped] { ++*Dropped; }));
	EXPECT_EQ(Dropped.GetSharedReferenceCount(), 1);
	EXPECT_FSTREQ(Fade.GetUrl(), TEXT("Arena"));

	// Halfway back (alpha 0.5) a new fade begins from there, not from 0.
	Fade.Start();
	while (Fade.GetAlpha() > 0.5f)
	{
		Frame(Fade, 0.001f);
	}
	const float From = Fade.GetAlpha();
	EXPECT_NEAR(From, 0.5f, 0.01f);
	int32 SecondRuns = 0;
	ASSERT_TRUE(BeginCounting(Fade, SecondRuns, TEXT("Second")));
	EXPECT_EQ(Fade.GetState(), FZQTravelFade::EState::FadingOut);
	EXPECT_EQ(Fade.GetAlpha(), From);
	Frame(Fade, 0.09f);
	EXPECT_NEAR(Fade.GetAlpha(), From + (1.0f - From) * 0.125f, 1e-4f);
	Fade.End();
	EXPECT_EQ(SecondRuns, 0);

	// Without the game's window there is nothing to fade: refused, the callback dropped.
	StandIn::SetGameWindow(GetViewportClient(), nullptr);
	const TSharedRef<int32> NoWindow = MakeShared<int32>(0);
	EXPECT_FALSE(Fade.Begin(TEXT("Arena"), GetGameWorld(), [NoWindow] { ++*NoWindow; }));
	EXPECT_EQ(NoWindow.GetSharedReferenceCount(), 1);
	EXPECT_EQ(Fade.GetState(), FZQTravelFade::EState::Idle);
}

TEST_F(FTravelFadeClockTest, TheScreenNeverStaysBlack)
{
	struct FCase
	{
		const char* Name;
		bool bBeginPlay;
		// What happens once the screen is black; the fade then runs until it reveals.
		TFunction<void(FZQTravelFade&)> Act;
		// Seconds black before the reveal, within a frame, and the log's note.
		double Seconds;
		const TCHAR* Note;
	};
	const FCase Cases[] = {
		{"the travel never starts", true, [](FZQTravelFade&) {}, 10.0, TEXT("Travel fade to Arena revealed the screen early: timeout.")},
		{"the map loads but its world never begins play", false,
			[this](FZQTravelFade& Fade) {
				Fade.HandleTravelStarted();
				Fade.HandleMapLoaded(GetGameWorld());
			},
			10.0, TEXT("Travel fade to Arena revealed the screen early: timeout.")},
		{"the travel fails", true, [](FZQTravelFade& Fade) { Fade.HandleTravelFailure(); }, 0.0, TEXT("Travel fade to Arena revealed the screen early: failure.")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		StandIn::ResetWorld();
		FZQTravelFade& Fade = StartFadeGame(false, Case.bBeginPlay);
		int32 Runs = 0;
		ASSERT_TRUE(BeginCounting(Fade, Runs));
		FramesWhile(Fade, FZQTravelFade::EState::FadingOut);
		ASSERT_EQ(Fade.GetState(), FZQTravelFade::EState::HeldBlack);
		ClearLog();
		Case.Act(Fade);
		double Black = 0.0;
		while (Fade.GetState() == FZQTravelFade::EState::HeldBlack && Black < 20.0)
		{
			Frame(Fade, 0.1f);
			Black += 0.1;
		}
		EXPECT_EQ(Fade.GetState(), FZQTravelFade::EState::Revealing);
		EXPECT_NEAR(Black, Case.Seconds, 0.11);
		EXPECT_EQ(CountLogLines(Case.Note), 1) << U8(DescribeLog());
		for (const FCapturedLogLine& Line : GetLogLines())
		{
			EXPECT_EQ(Line.Verbosity, ELogVerbosity::Log) << U8(Line.Message);
		}
		StopGame();
	}
}

TEST_F(FTravelFadeClockTest, ATravelFromElsewhereGoesBlackAtOnceAndAGoneWorldAbandonsTheFade)
{
	FZQTravelFade& Fade = StartFadeGame();
	int32 Runs = 0;
	ASSERT_TRUE(BeginCounting(Fade, Runs));
	Frame(Fade);
	ASSERT_LT(Fade.GetAlpha(), 0.1f);
	Fade.HandleTravelStarted();
	EXPECT_EQ(Fade.GetState(), FZQTravelFade::EState::HeldBlack);
	EXPECT_EQ(Fade.GetAlpha(), 1.0f);
	EXPECT_EQ(Fade.GetLayer()->Alpha, 1.0f);
	TickFrames(30);
	Fade.Tick();
	EXPECT_EQ(Runs, 0);

	// A fade whose world is replaced before it went black ends at once; its travel never runs.
	Fade.End();
	ASSERT_TRUE(BeginCounting(Fade, Runs));
	Frame(Fade);
	Travel(TEXT("Elsewhere"));
	ClearLog();
	Frame(Fade);
	EXPECT_EQ(Fade.GetState(), FZQTravelFade::EState::Idle);
	EXPECT_EQ(Fade.GetLayer(), nullptr);
	EXPECT_EQ(CountLogLines(TEXT("Travel fade to Arena revealed the screen early: end.")), 1) << U8(DescribeLog());
	TickFrames(30);
	EXPECT_EQ(Runs, 0);
}

TEST_F(FTravelFadeClockTest, ASeamlessTravelRevealsOnItsDestinationNotOnTheTransitionMap)
{
	WriteProjectFile(TEXT("Config/DefaultEngine.ini"), TEXT("[/Script/EngineSettings.GameMapsSettings]\nTransitionMap=/Game/Maps/Transit.Transit\n"));
	FZQTravelFade& Fade = StartFadeGame();
	int32 Runs = 0;
	ASSERT_TRUE(BeginCounting(Fade, Runs));
	FramesWhile(Fade, FZQTravelFade::EState::FadingOut);
	Fade.HandleTravelStarted();
	// The transition map begins play while the travel is under way.
	UWorld* Transit = nullptr;
	const FDelegateHandle Transition = FWorldDelegates::OnSeamlessTravelTransition.AddLambda([&](UWorld*) {
		Transit = UWorld::CreateWorld(EWorldType::Game, false, FName(TEXT("Transit")), CreatePackage(TEXT("/Game/Maps/Transit")));
		Transit->SetGameInstance(GetGameInstance());
		Fade.HandleWorldBeginPlay(Transit);
	});
	UWorld* Destination = SeamlessTravel(TEXT("Arena"));
	FWorldDelegates::OnSeamlessTravelTransition.Remove(Transition);
	ASSERT_NE(Transit, nullptr);
	TickFrames(5);
	Fade.Tick();
	EXPECT_EQ(Fade.GetState(), FZQTravelFade::EState::HeldBlack);
	Fade.HandleWorldBeginPlay(Destination);
	Frame(Fade);
	EXPECT_EQ(Fade.GetState(), FZQTravelFade::EState::HeldBlack);
	Frame(Fade);
	EXPECT_EQ(Fade.GetState(), FZQTravelFade::EState::Revealing);
}

TEST_F(FTravelFadeClockTest, TheMenuControllersFadeFollowsTheEnginesTravelEvents)
{
	StartFadeGame();
	FZQTravelFade& Fade = GetControllerFade();
	struct FCase
	{
		const char* Name;
		// Frames of the fade-out before the map load starts; past full black the fade's own
		// callback has run.
		int32 FramesBefore;
		int32 Runs;
	};
	const FCase Cases[] = {
		{"a travel from elsewhere during the fade-out", 2, 0},
		{"the fade's own travel", 20, 1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		int32 Runs = 0;
		ASSERT_TRUE(BeginCounting(Fade, Runs));
		TickFrames(Case.FramesBefore);
		EXPECT_EQ(Runs, Case.Runs);
		// The map load goes black at once; its world begins play as it loads.
		Travel(TEXT("Arena"));
		EXPECT_EQ(Fade.GetState(), FZQTravelFade::EState::HeldBlack);
		EXPECT_EQ(Fade.GetAlpha(), 1.0f);
		Tick();
		EXPECT_EQ(Fade.GetState(), FZQTravelFade::EState::HeldBlack);
		Tick();
		EXPECT_EQ(Fade.GetState(), FZQTravelFade::EState::Revealing);
		TickFrames(20);
		EXPECT_EQ(Fade.GetState(), FZQTravelFade::EState::Idle);
		EXPECT_EQ(Runs, Case.Runs);
	}
}
