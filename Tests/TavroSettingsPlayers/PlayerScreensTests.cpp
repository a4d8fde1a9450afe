// The player's screen stack with test screens: where each screen goes, the host's place among the
// players, layers and fades, closing a kind, close reasons and the close fallback, a cleared
// viewport, the presenter's hand-off, opening without a viewport, and a picture of two players.
#include "Engine/GameInstance.h"
#include "Misc/App.h"
#include "PlayersTest.h"
#include "Rendering/DrawElements.h"
#include "StandIn/EngineStandIn.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "TavroScreenWidget.h"
#include "Widgets/SWindow.h"

#include <filesystem>

namespace
{
	// Short names for what a layer does in the stack. "drawn" is painted but lets no input reach
	// the layer or its children, "input" lets the children take it while the empty parts of the
	// layer do not, and "collapsed" is neither painted nor laid out. Anything else reads "other"
	// and fails the comparisons.
	const char* VisibilityName(EVisibility Visibility)
	{
		return Visibility == EVisibility::Collapsed ? "collapsed"
			: Visibility == EVisibility::HitTestInvisible ? "drawn"
			: Visibility == EVisibility::SelfHitTestInvisible ? "input"
			: "other";
	}
}

// Turns the stack's layers into one line of text, so a test can compare order, visibility and
// opacity together.
class FPlayerScreensTest : public FPlayersTest
{
protected:
	// "<name>:<visibility>:<opacity>" of every layer, oldest first.
	std::string DescribeLayers(int32 PlayerIndex = 0) const
	{
		TArray<FString> Parts;
		for (const TSharedRef<FZQScreenEntry>& Entry : Screens(PlayerIndex).GetEntries())
		{
			// The cast is unchecked. It holds because the screens in these tests are test screens;
			// a screen of another type in the stack would be read as the wrong class.
			const PlayersTest::FTestScreen* Screen = static_cast<const PlayersTest::FTestScreen*>(Entry->Screen.Get());
			Parts.Add(FString::Printf(TEXT("%s:%s:%.2f"), *Screen->Name, UTF8_TO_TCHAR(VisibilityName(Entry->Layer->GetVisibility())), Entry->Layer->GetRenderOpacity()));
		}
		return PlayersTest::U8(FString::Join(Parts, TEXT(" ")));
	}
};

TEST_F(FPlayerScreensTest, ScreensGoBelowTheRunOfDialogsAndTheirLayersTakeTheirIdsDialogsAMillionAbove)
{
	struct FStep
	{
		ETavroScreen Kind;
		const TCHAR* Name;
	};
	struct FCase
	{
		const char* Name;
		TArray<FStep> Steps;
		const char* Stack;
		TArray<int32> ZOrders;
	};
	// The number after "#" is the entry's id, given in push order. A layer's z-order is its id,
	// plus 1,000,000 for a dialog: settings 1, ask 2 and pause 3 end up as settings, pause, ask
	// with z-orders 1, 3 and 1000002. A screen pushed later thus lies above older screens but
	// below every dialog, without renumbering the layers already there.
	const FCase Cases[] = {
		{"screens in push order", {{ETavroScreen::PauseMenu, TEXT("pause")}, {ETavroScreen::Settings, TEXT("settings")}}, "pause#1 settings#2", {1, 2}},
		{"a screen below a dialog", {{ETavroScreen::Settings, TEXT("settings")}, {ETavroScreen::Dialog, TEXT("ask")}, {ETavroScreen::PauseMenu, TEXT("pause")}}, "settings#1 pause#3 ask#2",
			{1, 3, 1000002}},
		{"below a run of dialogs", {{ETavroScreen::Dialog, TEXT("one")}, {ETavroScreen::Dialog, TEXT("two")}, {ETavroScreen::MainMenu, TEXT("main")}}, "main#3 one#1 two#2", {3, 1000001, 1000002}},
		{"a dialog always last", {{ETavroScreen::Dialog, TEXT("ask")}, {ETavroScreen::Settings, TEXT("settings")}, {ETavroScreen::Dialog, TEXT("again")}}, "settings#2 ask#1 again#3",
			{2, 1000001, 1000003}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		StartGameWithRecipe(1, "zqset 1\n");
		for (const FStep& Step : Case.Steps)
		{
			EXPECT_TRUE(Push(0, Step.Kind, Step.Name).IsValid());
		}
		EXPECT_EQ(DescribeStack(), Case.Stack);
		TArray<int32> ZOrders;
		for (const TSharedRef<FZQScreenEntry>& Entry : Screens().GetEntries())
		{
			ZOrders.Add(ZOrderOf(Entry->Layer));
		}
		EXPECT_EQ(ZOrders, Case.ZOrders);
		Subsystem().CloseAllScreens();
		// Test screens finish their close at once unless told otherwise, so a single frame must
		// leave nothing in the closing list.
		TickFrames(1);
		EXPECT_EQ(Screens().GetClosing().Num(), 0);
		StopGame();
	}
}

TEST_F(FPlayerScreensTest, ADialogWithoutAShownRecordIsRefused)
{
	StartGameWithRecipe(1, "zqset 1\n");
	const TSharedRef<FZQScreenEntry> Entry = MakeShared<FZQScreenEntry>();
	// The entry is put together by hand to reach a state between two steps: its dialog is in the
	// queue but not yet marked as shown.
	Entry->Id = Screens().TakeNextId();
	Entry->Kind = ETavroScreen::Dialog;
	Entry->Screen = MakeShared<PlayersTest::FTestScreen>(ETavroScreen::Dialog, TEXT("ask"), Journal);
	Entry->DialogId = Subsystem().GetDialogQueue()->Add();
	EXPECT_FALSE(Screens().Push(Entry));
	// Ties the queue's record to this entry's id. The same entry, refused just before, is then
	// accepted.
	Subsystem().GetDialogQueue()->MarkShown(Entry->DialogId, Entry->Id);
	EXPECT_TRUE(Screens().Push(Entry));
	// A single open in the journal shows that the refused push never opened the screen.
	EXPECT_EQ(TakeJournal(), "ask open, ask focus 0");
}

TEST_F(FPlayerScreensTest, EachPlayersHostLiesOneLowerOnTheSharedViewport)
{
	for (const int32 NumPlayers : {1, 2, 3, 4})
	{
		SCOPED_TRACE(NumPlayers);
		StartGameWithRecipe(NumPlayers, "zqset 1\n");
		TArray<int32> ZOrders;
		for (int32 Index = 0; Index < NumPlayers; ++Index)
		{
			ASSERT_TRUE(Push(Index, ETavroScreen::PauseMenu, TEXT("pause")).IsValid());
			ZOrders.Add(ZOrderOf(Screens(Index).GetHost()));
			EXPECT_EQ(Screens(Index).GetHostZOrder(), ZOrders.Last());
			// The region carries its player's index as the user index, so input and focus go to
			// the right player.
			EXPECT_EQ(Screens(Index).GetHost()->GetRegion()->GetUserIndex(), Index);
		}
		// The z-order is 240 minus the player's index. The list is written for four players and
		// cut to the number in the game, so two players expect 240 and 239.
		const TArray<int32> Expected = TArray<int32>({240, 239, 238, 237});
		EXPECT_EQ(ZOrders, TArray<int32>(Expected.GetData(), NumPlayers));
		StopGame();
	}
}

TEST_F(FPlayerScreensTest, ACoveredScreenFadesOnceTheNewOneIsOpenThenCollapsesAndComesBack)
{
	StartGameWithRecipe(1, "zqset 1\n");
	Push(0, ETavroScreen::PauseMenu, TEXT("pause"));
	const TSharedPtr<PlayersTest::FTestScreen> Settings = Push(0, ETavroScreen::Settings, TEXT("settings"));
	// Pushed before its first frame the settings screen counts as open; start it opening again.
	Settings->OpenProgress = 0.4f;
	// A negative time stands for "not fully open yet", so the fade of the screen below must wait
	// for a new start.
	Screens().GetEntries().Last()->FullyOpenSince = -1.0;
	Screens().UpdateInputMode();
	TakeJournal();
	struct FStep
	{
		const char* Name;
		float Progress;
		double Seconds;
		const char* Layers;
	};
	// The fade starts once the upper screen is fully open and lasts 0.15 s: 0.075 s gives an
	// opacity of 0.50, and 0.1 s more passes the end. Half a second while still opening changes
	// nothing. At the end the layer collapses and its opacity goes back to 1.00, so it is ready to
	// be shown again.
	const FStep Steps[] = {
		{"still opening", 0.4f, 0.5, "pause:drawn:1.00 settings:input:1.00"},
		{"just open", 1.0f, 0.0, "pause:drawn:1.00 settings:input:1.00"},
		{"halfway", 1.0f, 0.075, "pause:drawn:0.50 settings:input:1.00"},
		{"faded", 1.0f, 0.1, "pause:collapsed:1.00 settings:input:1.00"},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		Settings->OpenProgress = Step.Progress;
		if (Step.Seconds > 0.0)
		{
			// The clock and the frame's delta advance by the same amount, so the fade comes out
			// the same whichever of the two it uses.
			AdvanceTime(Step.Seconds, float(Step.Seconds));
		}
		else
		{
			// A frame of zero length notices that the screen is open and starts the fade without
			// any of it passing.
			Tick(0.0f);
		}
		EXPECT_EQ(DescribeLayers(), Step.Layers);
	}
	// The covered screen's pending focus is dropped; closing the top one gives it back the input.
	EXPECT_NE(TakeJournal().find("pause cancel focus"), std::string::npos);
	Subsystem().CloseScreensOfKind(ETavroScreen::Settings, ETavroScreenCloseReason::Player);
	EXPECT_EQ(DescribeLayers(), "pause:input:1.00");
	// The screen below gets its focus before the closed one is told to close, so there is no
	// moment without a focused screen.
	EXPECT_EQ(TakeJournal(), "pause focus 0, settings close");
	EXPECT_EQ(Screens().GetHost()->GetLayerState(), 1);
	Subsystem().CloseScreensOfKind(ETavroScreen::PauseMenu, ETavroScreenCloseReason::Player);
	EXPECT_EQ(Screens().GetHost()->GetLayerState(), 0);
}

TEST_F(FPlayerScreensTest, ClosingAKindTakesTheScreensAboveItButNotTheDialogs)
{
	StartGameWithRecipe(1, "zqset 1\n");
	using enum ETavroScreen;
	struct FCase
	{
		const char* Name;
		TArray<TPair<ETavroScreen, const TCHAR*>> Steps;
		ETavroScreen Close;
		bool bClosed;
		const char* Left;
		const char* Events;
	};
	// Closing a kind takes its newest screen and the screens above it, top first, and skips the
	// dialogs. With settings, pause and a dialog, closing the settings removes pause and then
	// settings. An older screen of the same kind further down stays.
	const FCase Cases[] = {
		{"the settings screen under a dialog", {{PauseMenu, TEXT("pause")}, {Settings, TEXT("settings")}, {Dialog, TEXT("ask")}}, Settings, true, "pause ask", "closed Settings Code"},
		{"the newest of two", {{PauseMenu, TEXT("pause")}, {Settings, TEXT("first")}, {Settings, TEXT("second")}}, Settings, true, "pause first", "closed Settings Code"},
		{"a screen above it too", {{Settings, TEXT("settings")}, {PauseMenu, TEXT("pause")}, {Dialog, TEXT("ask")}}, Settings, true, "ask", "closed PauseMenu Code, closed Settings Code"},
		{"none of the kind", {{PauseMenu, TEXT("pause")}}, MainMenu, false, "pause", ""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		for (const TPair<ETavroScreen, const TCHAR*>& Step : Case.Steps)
		{
			Push(0, Step.Key, Step.Value);
		}
		// Attached after the pushes, so the lines hold only what the close itself caused.
		UPlayersTestRecorder* Recorder = RecordScreens();
		EXPECT_EQ(Subsystem().CloseScreensOfKind(Case.Close, ETavroScreenCloseReason::Code), Case.bClosed);
		EXPECT_EQ(DescribeNames(), Case.Left);
		EXPECT_EQ(Take(Recorder->Lines), Case.Events);
		// All cases run in one game. Without dropping the listeners and emptying the stack, a case
		// would start with the screens of the one before, and old recorders would keep listening.
		Subsystem().OnScreenOpened.Clear();
		Subsystem().OnScreenClosed.Clear();
		Subsystem().CloseAllScreens();
		TickFrames(1);
	}
}

TEST_F(FPlayerScreensTest, ClosesCarryTheirReasonAndAScreenThatNeverFinishesLeavesAfterOneSecond)
{
	StartGameWithRecipe(1, "zqset 1\n");
	UPlayersTestRecorder* Recorder = RecordScreens();
	// The engine subsystem's menu events follow the settings screen alone.
	GetSubsystem()->OnMenuOpened.AddDynamic(Recorder, &UPlayersTestRecorder::MenuOpened);
	GetSubsystem()->OnMenuClosed.AddDynamic(Recorder, &UPlayersTestRecorder::MenuClosed);
	const TSharedPtr<PlayersTest::FTestScreen> Pause = Push(0, ETavroScreen::PauseMenu, TEXT("pause"));
	const TSharedPtr<PlayersTest::FTestScreen> Settings = Push(0, ETavroScreen::Settings, TEXT("settings"));
	const TSharedPtr<PlayersTest::FTestScreen> Main = Push(0, ETavroScreen::MainMenu, TEXT("main"));
	// For the settings screen, the engine subsystem's menu event comes before the player's own
	// event, on opening as on closing.
	EXPECT_EQ(Take(Recorder->Lines), "opened PauseMenu, menu opened, opened Settings, opened MainMenu");

	// Back on the main menu is handled by it; back on the settings screen closes it as the player's.
	Main->bBackHandled = true;
	// The top screen is asked first. The main menu says it has handled the back, so nothing is
	// closed.
	Screens().HandleBack(-1);
	EXPECT_EQ(DescribeStack(), "pause#1 settings#2 main#3");
	Subsystem().CloseScreensOfKind(ETavroScreen::MainMenu, ETavroScreenCloseReason::Travel);
	// From here on the settings screen keeps its close pending instead of finishing, which is what
	// the one-second fallback is for.
	Settings->bClosesAtOnce = false;
	Screens().HandleBack(-1);
	EXPECT_EQ(Take(Recorder->Lines), "closed MainMenu Travel, menu closed, closed Settings Player");
	// The entry leaves the stack and its event is sent as soon as the close starts; only the layer
	// lingers in the closing list.
	EXPECT_EQ(DescribeStack(), "pause#1");

	// The settings screen's close animation never reports its end: its layer stays for one second.
	const TSharedPtr<SWidget> Layer = Screens().GetClosing().Last()->Layer;
	// A closing layer is still painted but takes no more input, so a click during the animation
	// can't reach it.
	EXPECT_EQ(VisibilityName(Layer->GetVisibility()), std::string("drawn"));
	AdvanceTime(0.9);
	EXPECT_EQ(Screens().GetClosing().Num(), 1);
	EXPECT_TRUE(Layer->GetParentWidget().IsValid());
	// 0.9 s and 0.2 s add up to 1.1 s, just past the limit of one second, and the layer is taken
	// off its parent.
	AdvanceTime(0.2);
	EXPECT_EQ(Screens().GetClosing().Num(), 0);
	EXPECT_FALSE(Layer->GetParentWidget().IsValid());
	// Its late completion finds nothing to finish.
	Settings->PendingClose();

	Subsystem().CloseAllScreens();
	EXPECT_EQ(Take(Recorder->Lines), "closed PauseMenu Code");
}

TEST_F(FPlayerScreensTest, AClearedViewportClosesEveryScreenAndTheNextOpenMakesANewHost)
{
	StartGameWithRecipe(1, "zqset 1\n");
	Push(0, ETavroScreen::PauseMenu, TEXT("pause"));
	// Keeps its close pending, so the clearing below meets a screen in the closing list as well as
	// open ones.
	Push(0, ETavroScreen::Settings, TEXT("settings"))->bClosesAtOnce = false;
	Push(0, ETavroScreen::Dialog, TEXT("ask"));
	// One still closing from before.
	Subsystem().CloseScreensOfKind(ETavroScreen::Settings, ETavroScreenCloseReason::Code);
	// Attached after the settings screen was closed, so only the two closes caused by the clearing
	// are recorded.
	UPlayersTestRecorder* Recorder = RecordScreens();
	// Keeping the old host alive also makes sure that the new one can't get the same address,
	// which the comparison below relies on.
	const TSharedPtr<SZQScreenHost> Old = Screens().GetHost();
	ClearLog();

	GetViewportClient()->RemoveAllViewportWidgets();
	TickFrames(1);
	EXPECT_EQ(CountLogLines(TEXT("The player's Tavro Settings screens closed because the viewport's widgets were cleared (Remove All Widgets).")), 1);
	EXPECT_EQ(Take(Recorder->Lines), "closed Dialog Cleared, closed PauseMenu Cleared");
	// The stack, the closing list and the dialog queue must all be empty. A record left in the
	// queue would leave a dialog waiting that no longer has a screen.
	EXPECT_EQ(Screens().GetEntries().Num() + Screens().GetClosing().Num() + Subsystem().GetDialogQueue()->GetOpen().Num(), 0);
	EXPECT_FALSE(Screens().GetHost().IsValid());

	Push(0, ETavroScreen::PauseMenu, TEXT("again"));
	ASSERT_TRUE(Screens().GetHost().IsValid());
	EXPECT_NE(Screens().GetHost(), Old);
	EXPECT_EQ(ZOrderOf(Screens().GetHost()), 240);
}

TEST_F(FPlayerScreensTest, AClearedViewportWithOnlyAnEmptyHostWarnsOfNothingAndTheNextOpenMakesANewHost)
{
	StartGameWithRecipe(1, "zqset 1\n");
	Push(0, ETavroScreen::PauseMenu, TEXT("pause"));
	Subsystem().CloseAllScreens();
	// The host stays on the viewport after its last screen has closed, so it can be cleared away
	// while empty.
	ASSERT_TRUE(Screens().GetHost().IsValid());
	ClearLog();

	GetViewportClient()->RemoveAllViewportWidgets();
	TickFrames(1);
	// No screen was lost, so there is nothing to warn about. The test before this one expects the
	// same text once, which shows that the wording matches.
	EXPECT_EQ(CountLogLines(TEXT("The player's Tavro Settings screens closed because the viewport's widgets were cleared (Remove All Widgets).")), 0);
	EXPECT_FALSE(Screens().GetHost().IsValid());

	Push(0, ETavroScreen::PauseMenu, TEXT("again"));
	EXPECT_TRUE(Screens().GetHost().IsValid());
}

TEST_F(FPlayerScreensTest, APresenterThatTakesAScreenGetsItsWidgetAndDismissesItOneThatDeclinesLeavesItToTheHost)
{
	// Set before the games start, so each case's player finds the presenter class in the project
	// settings.
	GetMutableDefault<UTavroSettingsProjectSettings>()->ScreenPresenterClass = UPlayersTestPresenter::StaticClass();
	struct FCase
	{
		const char* Name;
		bool bTake;
		bool bLayer;
		int32 Declined;
		const char* Journal;
	};
	// The presenter is asked in both cases. When it takes the screen there is no layer and the
	// entry is marked as presented; when it declines, the host gets a layer, one line is logged
	// and nothing is dismissed later.
	const FCase Cases[] = {
		{"takes", true, false, 0, "present Settings player=yes widget=yes, dismiss Settings player=yes widget=yes"},
		{"declines", false, true, 1, "present Settings player=yes widget=yes"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		StartGameWithRecipe(1, "zqset 1\n");
		// The presenter's switch and lists are static and outlive a game, so they are set again
		// for each case.
		UPlayersTestPresenter::bTake = Case.bTake;
		UPlayersTestPresenter::Widgets.Reset();
		UPlayersTestRecorder* Recorder = RecordScreens();
		ClearLog();
		const TSharedPtr<PlayersTest::FTestScreen> Screen = Push(0, ETavroScreen::Settings, TEXT("settings"));
		ASSERT_TRUE(Screen.IsValid());
		const TSharedRef<FZQScreenEntry> Entry = Screens().GetEntries()[0];
		EXPECT_TRUE(Screens().GetHost().IsValid());
		EXPECT_EQ(Entry->Layer.IsValid(), Case.bLayer);
		EXPECT_EQ(Entry->bPresented, Case.bTake);
		EXPECT_EQ(CountLogLines(TEXT("The Screen Presenter declined a screen: the plugin drew it in its own layer.")), Case.Declined);
		UTavroScreenWidget* Widget = Entry->PresentedWidget;
		EXPECT_EQ(Widget != nullptr, Case.bTake);
		if (Widget)
		{
			// The presented widget shows the screen's own widget and sends back to it.
			EXPECT_EQ(Widget->GetScreen(), ETavroScreen::Settings);
			EXPECT_EQ(Widget->GetContent(), Screen->GetWidget());
			// The pause key has no screen of the player's own layer to send back to.
			EXPECT_FALSE(Subsystem().HandlePauseKey());
			// The player's subsystem keeps the presenter and the widget from the collector.
			const TWeakObjectPtr<UTavroScreenWidget> WeakWidget(Widget);
			CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
			ASSERT_TRUE(WeakWidget.IsValid());
			// A back request from the presented widget closes the screen with the reason Player.
			// The declined case closes with the same reason directly, so both end with the same
			// events.
			Widget->RequestBack();
		}
		else
		{
			Subsystem().CloseScreensOfKind(ETavroScreen::Settings, ETavroScreenCloseReason::Player);
		}
		TickFrames(1);
		EXPECT_EQ(Take(UPlayersTestPresenter::Journal), Case.Journal);
		EXPECT_EQ(Take(Recorder->Lines), "opened Settings, closed Settings Player");
		if (Widget)
		{
			// Dismissed with the widget it was shown with, its set-up cleared.
			EXPECT_EQ(UPlayersTestPresenter::Widgets, TArray<const UTavroScreenWidget*>({Widget, Widget}));
			EXPECT_FALSE(Widget->GetContent().IsValid());
		}
		StopGame();
	}
}

TEST_F(FPlayerScreensTest, OpeningBeforeTheGameHasAViewportIsRefusedWithItsMessage)
{
	StandIn::FGameStartOptions Options;
	Options.bCreateViewport = false;
	StartGame(Options);
	ClearLog();
	EXPECT_FALSE(Subsystem().OpenMainMenu());
	EXPECT_FALSE(Push(0, ETavroScreen::Settings, TEXT("settings")).IsValid());
	// Two lines: one from the subsystem's own open function and one from pushing straight to the
	// stack, so both ways lead through the same check.
	EXPECT_EQ(CountLogLines(TEXT("A Tavro Settings screen was asked for before the game had a viewport (Game Instance Init?). Call it after Begin Play.")), 2);
	EXPECT_FALSE(Subsystem().IsAnyScreenOpen());
}

TEST_F(FPlayerScreensTest, TwoPlayersHostsDrawTheirScreensInTheirOwnHalves)
{
	StartGameWithRecipe(2, "zqset 1\n");
	// One colour is strong in red and the other in blue, so a single pixel tells whose screen was
	// drawn there.
	const FLinearColor Colors[] = {FLinearColor(0.9f, 0.2f, 0.1f), FLinearColor(0.1f, 0.3f, 0.9f)};
	for (int32 Index = 0; Index < 2; ++Index)
	{
		ASSERT_TRUE(Push(Index, ETavroScreen::PauseMenu, TEXT("pause"), false, Colors[Index]).IsValid());
	}
	const TSharedPtr<SWindow> Window = GetViewportClient()->GetWindow();
	ASSERT_TRUE(Window.IsValid());
	const FVector2D Size(960.0, 540.0);
	FSlateWindowElementList Elements;
	// Lays out and paints the window's widgets into a list of draw elements, which the software
	// renderer below turns into pixels.
	StandIn::LayOutAndPaint(*Window, Size, 1.0f, Elements);
	StandIn::FRenderOptions Options;
	Options.ClearColor = FLinearColor::Black;
	StandIn::FRenderedImage Image;
	ASSERT_TRUE(StandIn::RenderFrame(Elements, int32(Size.X), int32(Size.Y), Options, Image));
	const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "players";
	std::filesystem::create_directories(Folder);
	// Written before the pixels are checked, so the picture is there to look at when one of those
	// checks fails.
	EXPECT_TRUE(StandIn::WritePng(FString(UTF8_TO_TCHAR((Folder / "two-players-hosts.png").string().c_str())), Image.Width, Image.Height, Image.Pixels));
	// Player 1 has the top half, player 2 the bottom half.
	const FColor Top = Image.GetPixel(480, 135);
	const FColor Bottom = Image.GetPixel(480, 405);
	// The limits leave room for colour conversion: a channel of 0.9 is about 230 of 255 stored
	// linearly and 243 as sRGB, and one of 0.1 is about 26 or 89.
	EXPECT_TRUE(Top.R > 150 && Top.B < 120) << PlayersTest::U8(Top.ToString());
	EXPECT_TRUE(Bottom.B > 150 && Bottom.R < 120) << PlayersTest::U8(Bottom.ToString());
}
