// The input guards of a player's screens with test screens: what the first screen takes and the
// last one gives back (input mode, mouse settings, cursor, focus), key releases swallowed after a
// close, focus and input-mode take-backs with their limits, CommonUI's router, a second player, a
// new controller and a viewport that ignores input.
#include "AllocationCounter.h"
#include "Framework/Application/SlateUser.h"
#include "GameFramework/PlayerController.h"
#include "Input/ZQInputProcessors.h"
#include "InputCoreTypes.h"
#include "Players/ZQFocusGuard.h"
#include "PlayersTest.h"
#include "SlateTestWidgets.h"
#include "StandIn/EngineStandIn.h"
#include "StandIn/OptionalPluginsStandIn.h"
#include "Widgets/SViewport.h"
#include "ZQEngineCompat.h"

namespace
{
	// Expected once after six frames of stolen focus: the message belongs to giving up, not to
	// each take-back.
	const TCHAR* const FightMessage = TEXT(
		"Something keeps giving the focus or the mouse to the game viewport while a Tavro Settings screen is open; the screen stopped taking them back. Do not set the focus, the mouse capture or the input mode while a screen is open: do it in On Screen Closed.");
	// One test expects this text once and the CommonUI test expects it zero times. The zero proves
	// something only while the other test still finds the same wording.
	const TCHAR* const InputModeMessage = TEXT(
		"Something changed the input mode while a Tavro Settings screen was open; the screen took the input back. Change the input mode after the screen closes (On Screen Closed), or open the screen after yours.");
	const TCHAR* const RouterMessage = TEXT(
		"CommonUI's action router manages the input: the plugin's screens set the input mode once when they open and give it back when they close, and take back the focus the router gives to the game while they are open. A Screen Presenter puts them in your CommonUI stack instead.");

	// Builds a plain key event without modifiers, not a repeat, for the given Slate user.
	FKeyEvent KeyEvent(const FKey& Key, int32 User = 0)
	{
		return FKeyEvent(Key, FModifierKeysState(), uint32(User), false, 0, 0);
	}
}

// The tests compare the controller and viewport as one line of text before, during and after a
// screen. The helpers use the player's index as the Slate user index as well.
class FPlayerGuardsTest : public FPlayersTest
{
protected:
	// "<mode> <capture><lock><hide><ignore> cursor=<0|1>" of the player's controller and viewport.
	std::string DescribeInput(int32 PlayerIndex = 0) const
	{
		// The digits are the engine's enum values. "GameAndUI 3000 cursor=1" means capture during
		// mouse down (3), no lock (0), cursor not hidden during capture (0), input not ignored (0)
		// and the cursor shown. "GameOnly 1110" means permanent capture, lock on capture, cursor
		// hidden and input not ignored.
		APlayerController* Controller = GetPlayerController(PlayerIndex);
		const FZQMouseSettings Mouse = ZQViewport::ReadMouseSettings(*GetViewportClient());
		return PlayersTest::U8(FString::Printf(TEXT("%s %d%d%d%d cursor=%d"), *StandIn::GetInputModeName(Controller), Mouse.CaptureMode, Mouse.LockMode, Mouse.HideCursorDuringCapture,
			Mouse.IgnoreInput, Controller->bShowMouseCursor ? 1 : 0));
	}

	TSharedPtr<SWidget> FocusOf(int32 User = 0) const { return FSlateApplication::Get().GetUserFocusedWidget(uint32(User)); }
	bool IsFocusInScreens(int32 PlayerIndex = 0) const
	{
		// The guard can be null, and then the focus counts as outside the screens.
		const FZQFocusGuard* Guard = Screens(PlayerIndex).GetFocusGuard();
		return Guard && Guard->IsInsideScreens(FocusOf(PlayerIndex));
	}
	TSharedPtr<SWidget> ViewportWidget() const { return GetViewportClient()->GetGameViewportWidget(); }

	// A focusable widget of the game's HUD on the viewport.
	TSharedRef<SRecordingWidget> AddHud()
	{
		// The HUD records into a list of its own, so its lines never mix with the screens'
		// `Journal` that the tests compare.
		const TSharedRef<SRecordingWidget> Hud = SNew(SRecordingWidget, MakeShared<TArray<FString>>()).Name(TEXT("hud"));
		GetViewportClient()->AddViewportWidgetContent(Hud, 10);
		Tick();
		return Hud;
	}
};

TEST_F(FPlayerGuardsTest, TheFirstScreenTakesTheInputAndTheLastGivesBackWhatWasSavedAtArming)
{
	struct FCase
	{
		const char* Name;
		EMouseCaptureMode Capture;
		EMouseLockMode Lock;
		bool bHide;
		bool bCursor;
		bool bHudFocused;
		const char* After;
	};
	// The rows set mouse settings, cursor and focus but no input mode, yet expect "GameOnly" or
	// "GameAndUI" back. The mode given back therefore follows from the state found when the first
	// screen opened. The lock and hide values differ from those of an open screen, so a close that
	// restored nothing would fail in every row.
	const FCase Cases[] = {
		{"mouse look, capture mouse-down consumed", EMouseCaptureMode::CapturePermanently, EMouseLockMode::LockOnCapture, true, false, false, "GameOnly 1110 cursor=0"},
		{"mouse look, capture mouse-down passed on", EMouseCaptureMode::CapturePermanently_IncludingInitialMouseDown, EMouseLockMode::LockAlways, true, false, false, "GameOnly 2210 cursor=0"},
		{"game and UI with a focused HUD", EMouseCaptureMode::CaptureDuringMouseDown, EMouseLockMode::LockInFullscreen, true, true, true, "GameAndUI 3310 cursor=1"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		StartGameWithRecipe(1, "zqset 1\n");
		UGameViewportClient* Client = GetViewportClient();
		// All of this must be in place before the first push, since that is when the guard saves
		// what it will give back.
		Client->SetMouseCaptureMode(Case.Capture);
		Client->SetMouseLockMode(Case.Lock);
		Client->SetHideCursorDuringCapture(Case.bHide);
		GetPlayerController()->bShowMouseCursor = Case.bCursor;
		TSharedPtr<SRecordingWidget> Hud;
		if (Case.bHudFocused)
		{
			Hud = AddHud();
			ASSERT_TRUE(FSlateApplication::Get().SetUserFocus(0, Hud));
		}
		// Baselines: the counters may already have moved while the game started, so the checks
		// below use the difference.
		const int32 Clears = ZQEngineCompat::GetViewportCaptureCursorClears();
		const int32 Flushes = StandIn::GetFlushPressedKeysCount(GetPlayerController());

		ASSERT_TRUE(Push(0, ETavroScreen::PauseMenu, TEXT("pause")).IsValid());
		EXPECT_EQ(DescribeInput(), "GameAndUI 3000 cursor=1");
		// The focus target handed to the input mode is the host's region, the player's own part of
		// the viewport, not a single screen.
		EXPECT_EQ(StandIn::GetInputModeWidgetToFocus(GetPlayerController()), Screens().GetHost()->GetRegion());
		EXPECT_TRUE(IsFocusInScreens());
		EXPECT_EQ(ZQEngineCompat::GetViewportCaptureCursorClears(), Clears + 1);
		// A second screen over the first arms nothing again.
		Push(0, ETavroScreen::Settings, TEXT("settings"));
		// An absolute count: the first push made the one change. If the second push armed again,
		// it would save the menu's own settings as the game's and the close would give those back.
		EXPECT_EQ(StandIn::GetInputModeChangeCount(GetPlayerController()), 1);

		Subsystem().CloseAllScreens();
		EXPECT_EQ(DescribeInput(), Case.After);
		// Two flushes over the whole span from the first push to the last close; the second screen
		// adds none.
		EXPECT_EQ(StandIn::GetFlushPressedKeysCount(GetPlayerController()), Flushes + 2);
		if (Hud)
		{
			// A focused game widget gets the focus back. Without one, it is enough that the focus
			// has left the screens.
			EXPECT_EQ(FocusOf(), Hud);
		}
		else
		{
			EXPECT_FALSE(IsFocusInScreens());
		}
		StopGame();
	}
}

TEST_F(FPlayerGuardsTest, AKeyPressedOnAScreenHasItsReleaseSwallowedAfterTheCloseUntilReleasedOrTimedOut)
{
	struct FCase
	{
		const char* Name;
		bool bReleased;
		double Wait;
		bool bSwallowed;
	};
	// The limit lies at 1.5 s, so a wait of 1.6 s is just past it. In the last row no release is
	// sent at all, so there is nothing to swallow, and the processor must still go away.
	const FCase Cases[] = {
		{"released right after the close", true, 0.0, true},
		{"released after 1.5 s: the game's again", true, 1.6, false},
		{"never released: gone after 1.5 s", false, 1.6, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		StartGameWithRecipe(1, "zqset 1\n");
		Push(0, ETavroScreen::PauseMenu, TEXT("pause"));
		// Holding a reference keeps the processor alive after the guard drops its own, so it can
		// still be looked up among Slate's preprocessors below.
		const TSharedPtr<FZQKeyReleaseProcessor> Processor = Screens().GetFocusGuard()->KeyRelease;
		ASSERT_TRUE(Processor.IsValid());
		EXPECT_NE(FSlateApplication::Get().FindInputPreProcessor(Processor), INDEX_NONE);
		// Enter goes down while the screen is open and is still held when it closes. Without the
		// processor, the game would get a release for a press it never saw.
		FSlateApplication::Get().ProcessKeyDownEvent(KeyEvent(EKeys::Enter));
		Subsystem().CloseAllScreens();
		// Without a wait no frame passes between the close and the release, so the first row
		// covers a release in the same frame.
		if (Case.Wait > 0.0)
		{
			AdvanceTime(Case.Wait);
		}
		if (Case.bReleased)
		{
			FSlateApplication::Get().ProcessKeyUpEvent(KeyEvent(EKeys::Enter));
		}
		const TArray<FString> Received = StandIn::GetReceivedInput(GetPlayerController());
		// The release reaches the controller only when it was sent and not swallowed: false for
		// the first row, true for the second, false for the third.
		EXPECT_EQ(Received.Contains(TEXT("Released Enter")), Case.bReleased && !Case.bSwallowed);
		// One frame later the processor must be unregistered and dropped by the guard, whether the
		// key was released or timed out.
		Tick();
		EXPECT_EQ(FSlateApplication::Get().FindInputPreProcessor(Processor), INDEX_NONE);
		EXPECT_FALSE(Screens().GetFocusGuard()->KeyRelease.IsValid());
		// Releases reach the game again.
		FSlateApplication::Get().ProcessKeyDownEvent(KeyEvent(EKeys::Enter));
		FSlateApplication::Get().ProcessKeyUpEvent(KeyEvent(EKeys::Enter));
		EXPECT_TRUE(StandIn::GetReceivedInput(GetPlayerController()).Contains(TEXT("Released Enter")));
		StopGame();
	}
}

TEST_F(FPlayerGuardsTest, FocusGivenToTheViewportEveryFrameIsTakenBackThreeTimesThenLeftWithOneMessage)
{
	StartGameWithRecipe(1, "zqset 1\n");
	Push(0, ETavroScreen::PauseMenu, TEXT("pause"));
	// The log and journal lines of the opening would otherwise count towards the first frame.
	ClearLog();
	TakeJournal();
	TArray<FString> Taken;
	for (int32 Frame = 0; Frame < 6; ++Frame)
	{
		// Plays a game that grabs the focus each frame. The guard answers in the tick that
		// follows, so each round is one theft and at most one take-back.
		ASSERT_TRUE(FSlateApplication::Get().SetUserFocus(0, ViewportWidget()));
		Tick();
		// The newest screen is asked to take the focus back.
		Taken.Add(TakeJournal() == "pause focus 0" ? TEXT("back") : TEXT("left"));
	}
	EXPECT_EQ(PlayersTest::U8(FString::Join(Taken, TEXT(" "))), "back back back left left left");
	EXPECT_EQ(CountLogLines(FightMessage), 1);

	// A forced check (an input-method change) takes it back once more.
	Screens().CheckFocus(true);
	// The focus is still on the viewport from the last round, where the guard had given up.
	// Passing true gets past that limit.
	EXPECT_EQ(TakeJournal(), "pause focus 0");
	Subsystem().CloseAllScreens();

	// A focus given to another widget of the game is not fought.
	const TSharedRef<SRecordingWidget> Hud = AddHud();
	Push(0, ETavroScreen::PauseMenu, TEXT("again"));
	// Only the game viewport counts as an unwanted focus target. A widget of the game, such as a
	// text box it opens on purpose, keeps the focus over several frames.
	ASSERT_TRUE(FSlateApplication::Get().SetUserFocus(0, Hud));
	TakeJournal();
	TickFrames(3);
	EXPECT_EQ(FocusOf(), Hud);
	EXPECT_EQ(TakeJournal(), "");
}

TEST_F(FPlayerGuardsTest, AnInputModeChangeByTheGameIsTakenBackOnceWithItsMessage)
{
	StartGameWithRecipe(1, "zqset 1\n");
	Push(0, ETavroScreen::PauseMenu, TEXT("pause"));
	ClearLog();
	APlayerController* Controller = GetPlayerController();
	// The first change is undone within a frame, the second stays. The cursor remains 1 in the
	// second because `SetInputMode` leaves `bShowMouseCursor` alone.
	const char* const Steps[] = {"GameAndUI 3000 cursor=1", "GameOnly 1110 cursor=1"};
	for (const char* Expected : Steps)
	{
		Controller->SetInputMode(FInputModeGameOnly());
		Tick();
		EXPECT_EQ(DescribeInput(), Expected);
	}
	EXPECT_EQ(CountLogLines(InputModeMessage), 1);
	// The game's newer mode stays on close.
	Subsystem().CloseAllScreens();
	// Since the game changed the mode itself while the screen was open, the close must not put the
	// older saved mode over it.
	EXPECT_EQ(StandIn::GetInputModeName(Controller), TEXT("GameOnly"));
}

TEST_F(FPlayerGuardsTest, WithCommonUIsRouterOnlyTheFocusIsGuarded)
{
	// Registered before the game starts, so the router is already there when the first screen
	// opens.
	StandIn::RegisterOptionalPlugin(StandIn::EOptionalPlugin::CommonUI);
	StartGameWithRecipe(1, "zqset 1\n");
	ClearLog();
	Push(0, ETavroScreen::PauseMenu, TEXT("pause"));
	EXPECT_EQ(CountLogLines(RouterMessage), 1);
	EXPECT_EQ(DescribeInput(), "GameAndUI 3000 cursor=1");
	APlayerController* Controller = GetPlayerController();
	// Mode and focus are both taken in the same frame to show the difference: the mode is left to
	// the router without a message, and the focus comes back.
	Controller->SetInputMode(FInputModeGameOnly());
	ASSERT_TRUE(FSlateApplication::Get().SetUserFocus(0, ViewportWidget()));
	TakeJournal();
	Tick();
	EXPECT_EQ(StandIn::GetInputModeName(Controller), TEXT("GameOnly"));
	EXPECT_EQ(CountLogLines(InputModeMessage), 0);
	EXPECT_EQ(TakeJournal(), "pause focus 0");
}

TEST_F(FPlayerGuardsTest, ASecondPlayerKeepsItsInputModeAndGetsOnlyTheFocusAndItsKeysFlushed)
{
	StartGameWithRecipe(2, "zqset 1\n");
	APlayerController* Second = GetPlayerController(1);
	// Counted before the push, so the checks show what opening and closing a screen changed for
	// this controller.
	const int32 Flushes = StandIn::GetFlushPressedKeysCount(Second);
	const int32 Modes = StandIn::GetInputModeChangeCount(Second);
	Push(1, ETavroScreen::PauseMenu, TEXT("pause"));
	EXPECT_EQ(StandIn::GetInputModeChangeCount(Second), Modes);
	EXPECT_EQ(StandIn::GetFlushPressedKeysCount(Second), Flushes + 1);
	EXPECT_FALSE(Second->bShowMouseCursor);
	EXPECT_TRUE(IsFocusInScreens(1));
	// The guard remembers that it took no input mode, and so the close changes none either.
	EXPECT_FALSE(Screens(1).GetFocusGuard()->bInputModeTaken);
	Subsystem(1).CloseAllScreens();
	EXPECT_EQ(StandIn::GetInputModeChangeCount(Second), Modes);
	EXPECT_FALSE(IsFocusInScreens(1));
}

TEST_F(FPlayerGuardsTest, ANewControllerGetsTheMenuInputModeAndOnCloseItsOwnCursorBack)
{
	StartGameWithRecipe(1, "zqset 1\n");
	Push(0, ETavroScreen::PauseMenu, TEXT("pause"));
	APlayerController* Old = GetPlayerController();
	SeamlessTravel(TEXT("/Game/Arena"), true);
	APlayerController* New = GetPlayerController();
	// The rest proves something only if the travel really replaced the controller; the screen
	// itself stays open across it.
	ASSERT_NE(New, Old);
	ASSERT_TRUE(Subsystem().IsScreenOpen(ETavroScreen::PauseMenu));
	EXPECT_EQ(DescribeInput(), "GameAndUI 3000 cursor=1");
	Subsystem().CloseAllScreens();
	// The new controller never had the cursor on by itself, so it must end up hidden, not carry
	// over the shown cursor of the menu.
	EXPECT_FALSE(New->bShowMouseCursor);
	EXPECT_NE(StandIn::GetInputModeName(New), TEXT("GameAndUI"));
}

TEST_F(FPlayerGuardsTest, AViewportThatIgnoresInputAtArmingIsLeftAlone)
{
	StartGameWithRecipe(1, "zqset 1\n");
	// Must come before the push: the guard looks at this flag when it arms.
	GetViewportClient()->SetIgnoreInput(true);
	const int32 Modes = StandIn::GetInputModeChangeCount(GetPlayerController());
	Push(0, ETavroScreen::PauseMenu, TEXT("pause"));
	EXPECT_EQ(StandIn::GetInputModeChangeCount(GetPlayerController()), Modes);
	EXPECT_TRUE(GetViewportClient()->IgnoreInput());
	// The focus is still taken; only the input mode and the viewport's flag are left as they are.
	EXPECT_TRUE(IsFocusInScreens());
	Subsystem().CloseAllScreens();
	EXPECT_TRUE(GetViewportClient()->IgnoreInput());
	EXPECT_EQ(StandIn::GetInputModeChangeCount(GetPlayerController()), Modes);
}

TEST_F(FPlayerGuardsTest, AnIdleFrameOfFourPlayersWithOpenScreensMakesNoHeapAllocationInTheStacks)
{
	StartGameWithRecipe(4, "zqset 1\n");
	for (int32 Index = 0; Index < 4; ++Index)
	{
		ASSERT_TRUE(Push(Index, ETavroScreen::PauseMenu, TEXT("pause")).IsValid());
	}
	// Lets the openings settle, so that one-time work of the first frames is not counted.
	TickFrames(30);
	Journal.Reserve(64);
	// `Reset` keeps the memory reserved one line above, so the array itself need not grow while
	// allocations are counted.
	Journal.Reset();
	int64_t Allocations = 0;
	for (int32 Frame = 0; Frame < 10; ++Frame)
	{
		// A new counter for each frame, read before it goes out of scope, so only the calls in
		// between are measured.
		const FAllocationCounter Counter;
		for (int32 Index = 0; Index < 4; ++Index)
		{
			// The three per-frame calls are made directly on the stacks instead of through `Tick`,
			// which keeps the rest of the engine's frame out of the count.
			Screens(Index).Tick();
			Screens(Index).CheckFocus(false);
			Screens(Index).GuardInputMode();
		}
		Allocations += Counter.GetCount();
	}
	EXPECT_EQ(Allocations, 0);
	for (int32 Index = 0; Index < 4; ++Index)
	{
		// An unarmed guard could return early and allocate nothing, so the zero counts only if all
		// four were armed.
		EXPECT_TRUE(Screens(Index).GetFocusGuard()->bArmed) << Index;
	}
}
