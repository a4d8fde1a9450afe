// Confirmations the menus ask before they act: an item's confirmation and its answers, the host's
// warning, confirmations that wait for each other, the texts of quitting and returning, and the
// confirmation drawn over the pause menu.
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Flow/ZQMenuController.h"
#include "PlayersTest.h"
#include "Rendering/DrawElements.h"
#include "Screens/ZQDialogScreen.h"
#include "StandIn/EngineStandIn.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "TavroMenuSubsystem.h"
#include "UI/SZQDialog.h"
#include "UI/SZQPaintBox.h"
#include "Widgets/SWindow.h"

#include <filesystem>

namespace
{
	// Items are run as "<menu>.<item>", so the second Restart-style entry is pause.restart and the
	// unlabelled one pause.leave_game. Its empty label makes the dialog take its button text from
	// the id, "Leave game". The two quit items differ in label, question and style, which lets the
	// tests tell whose texts a dialog has used: main.quit is a plain "Quit", pause.quit a
	// destructive "Leave".
	const char* const ConfirmRecipe = R"(zqset 1
menu main {
  item quit "Quit" {
    action quit
    confirm "Quit to the desktop?"
  }
  item credits "Credits" {
    action event "credits"
    confirm "Watch the credits?"
  }
}
menu pause {
  item resume "Resume" {
    action resume
  }
  item restart "Restart" {
    action restart
    confirm "Restart the level?"
  }
  item main_menu "Main Menu" {
    action main_menu
    confirm "Back to the main menu?"
    destructive
  }
  item leave_game "" {
    action main_menu
    confirm "Leave this game?"
    destructive
  }
  item quit "Leave" {
    action quit
    confirm "Quit the game?"
    destructive
  }
}
)";

}

// Each test provokes a question, compares the dialog with one line of text from DescribeShown,
// answers it and then reads the engine calls recorded by then. TakeCalls empties the record as it
// reads, so an empty result between question and answer proves that nothing ran early.
class FMenuConfirmationTest : public FPlayersTest
{
protected:
	void SetUp() override
	{
		// The base set-up comes first, and what was recorded by the end of it is dropped, so that
		// a test reads only calls it caused itself.
		FPlayersTest::SetUp();
		StandIn::ClearRecordedCalls();
	}

	UTavroMenuSubsystem& Menus() const { return *GetGameInstance()->GetSubsystem<UTavroMenuSubsystem>(); }
	FZQMenuController& Controller() const { return *Menus().GetMenuController(); }

	// Returns the first dialog entry among the player's open screens, or null without one. Callers
	// that press a button go straight through the result, so a dialog has to be showing at that
	// point.
	FZQDialogScreen* ShownScreen(int32 PlayerIndex = 0) const
	{
		for (const TSharedRef<FZQScreenEntry>& Entry : Screens(PlayerIndex).GetEntries())
		{
			if (Entry->Kind == ETavroScreen::Dialog)
			{
				// The cast is unchecked and rests on the kind test above. The pointer does not
				// keep the screen alive, so it is fetched again for each use and not held across
				// an answer that closes the dialog.
				return static_cast<FZQDialogScreen*>(Entry->Screen.Get());
			}
		}
		return nullptr;
	}

	// "'<title>' '<message>' <id>:<label>:<style>, ... focus=<id>" of the dialog shown; "none".
	std::string DescribeShown(int32 PlayerIndex = 0) const
	{
		const FZQDialogScreen* Shown = ShownScreen(PlayerIndex);
		if (!Shown)
		{
			return "none";
		}
		const SZQDialog& Dialog = *Shown->GetDialog();
		TArray<FString> Parts;
		for (const FTavroDialogButton& Button : Dialog.GetButtons())
		{
			// FName ignores letter case, and its text can carry the casing of an earlier use of
			// the same name. Lowering it keeps the expected strings independent of what registered
			// the id first.
			Parts.Add(FString::Printf(TEXT("%s:%s:%s"), *Button.Id.ToString().ToLower(), *Button.Label.ToString(), PlayersTest::DialogStyleName(Button.Style)));
		}
		const int32 Focused = Dialog.GetFocusedButton();
		// A focus index outside the buttons reads as "-", so a dialog without focus still gives a
		// comparable line.
		const FString Focus = Dialog.GetButtons().IsValidIndex(Focused) ? Dialog.GetButtons()[Focused].Id.ToString().ToLower() : FString(TEXT("-"));
		return PlayersTest::U8(FString::Printf(TEXT("'%s' '%s' %s focus=%s"), *Dialog.GetTitle().ToString(), *Dialog.GetMessage().ToString(),
			*FString::Join(Parts, TEXT(", ")), *Focus));
	}

};

// Six cases are crossed with five answers, thirty rounds in one running game. Each round sets the
// net mode, runs the item, checks the question and that no call was made yet, then answers and
// checks the calls.
TEST_F(FMenuConfirmationTest, AnItemsConfirmationAsksWithItsTextsStartsOnCancelAndRunsTheActionOnlyAfterConfirm)
{
	StartGameWithRecipe(1, ConfirmRecipe);
	struct FCase
	{
		const char* Name;
		const TCHAR* ItemId;
		ENetMode NetMode;
		const char* Shown;
		// Only the start of the recorded calls, so a level's name or options after it do not
		// matter.
		const char* Calls;
	};
	const FCase Cases[] = {
		{"a restart", TEXT("pause.restart"), NM_Standalone, "'Restart the level?' '' confirm:Restart:primary, cancel:Cancel:normal focus=cancel", "OpenLevel"},
		{"a destructive return", TEXT("pause.main_menu"), NM_Standalone, "'Back to the main menu?' '' confirm:Main Menu:destructive, cancel:Cancel:normal focus=cancel",
			"OpenLevel"},
		{"a return on a listen server", TEXT("pause.main_menu"), NM_ListenServer,
			"'Back to the main menu?' 'Everyone in your game will be disconnected.' confirm:Main Menu:destructive, cancel:Cancel:normal focus=cancel", "ReturnToMainMenu"},
		{"a quit on a listen server", TEXT("pause.quit"), NM_ListenServer,
			"'Quit the game?' 'Everyone in your game will be disconnected.' confirm:Leave:destructive, cancel:Cancel:normal focus=cancel", "QuitGame"},
		{"a restart on a listen server carries no warning", TEXT("pause.restart"), NM_ListenServer,
			"'Restart the level?' '' confirm:Restart:primary, cancel:Cancel:normal focus=cancel", "ServerTravel"},
		{"an item without a label is labelled from its id", TEXT("pause.leave_game"), NM_Standalone,
			"'Leave this game?' '' confirm:Leave game:destructive, cancel:Cancel:normal focus=cancel", "OpenLevel"},
	};
	struct FAnswer
	{
		const char* Name;
		TFunction<void()> Answer;
		bool bRuns;
	};
	// The lambdas look the dialog up when they run, since each round shows a new one. Button 0 is
	// Confirm and button 1 Cancel, the order in which DescribeShown lists them.
	const FAnswer Answers[] = {
		{"Cancel", [this] { ShownScreen()->GetDialog()->PressButton(1); }, false},
		{"back", [this] { Screens().HandleBack(-1); }, false},
		{"closed by code", [this] { Subsystem().CloseAllDialogs(); }, false},
		{"the player's screens closed", [this] { Subsystem().CloseAllScreens(); }, false},
		{"Confirm", [this] { ShownScreen()->GetDialog()->PressButton(0); }, true},
	};
	for (const FCase& Case : Cases)
	{
		for (const FAnswer& Answer : Answers)
		{
			SCOPED_TRACE(std::string(Case.Name) + ", " + Answer.Name);
			StandIn::SetNetMode(GetGameWorld(), Case.NetMode);
			// True means that the question was put, not that the action ran; the empty call record
			// below shows the difference.
			EXPECT_TRUE(Menus().RunMenuItem(FName(Case.ItemId)));
			EXPECT_EQ(DescribeShown(), Case.Shown);
			EXPECT_EQ(TakeCalls(), "");
			Answer.Answer();
			const std::string Calls = TakeCalls();
			// Searching backwards from position 0 can match only at the start. For a declined
			// restart the calls are "", the search gives npos, and the comparison yields false,
			// equal to bRuns.
			EXPECT_EQ(Calls.rfind(Case.Calls, 0) == 0, Answer.bRuns) << Calls;
			EXPECT_FALSE(Answer.bRuns && Calls.empty());
			if (!Answer.bRuns)
			{
				EXPECT_EQ(Calls, "");
			}
			EXPECT_FALSE(Subsystem().IsScreenOpen(ETavroScreen::Dialog));
			// The rounds share one game and no world is loaded between them, so the travel record
			// is reset by hand. Marks of a confirmed restart or return would otherwise be carried
			// into the next round.
			Controller().Flags = FZQTravelFlags();
		}
	}
}

// The first half leaves a quit question open across a map load, which has to count as declined.
// The second half queues two questions and answers them in turn.
TEST_F(FMenuConfirmationTest, AMapLoadClosesTheConfirmationWithoutItsActionAndASecondConfirmationWaitsForTheFirst)
{
	StartGameWithRecipe(1, ConfirmRecipe);
	EXPECT_TRUE(Menus().RunMenuItem(FName(TEXT("pause.quit"))));
	Travel(TEXT("Arena"));
	EXPECT_EQ(DescribeShown(), "none");
	EXPECT_EQ(TakeCalls(), "");

	UPlayersTestFlowRecorder* Flow = NewObject<UPlayersTestFlowRecorder>();
	// Delegates hold their objects weakly, so this reference is what keeps the recorder from
	// garbage collection.
	TStrongObjectPtr<UPlayersTestFlowRecorder> Keep(Flow);
	Menus().OnMenuEvent.AddDynamic(Flow, &UPlayersTestFlowRecorder::MenuEvent);
	EXPECT_TRUE(Menus().RunMenuItem(FName(TEXT("main.credits"))));
	EXPECT_TRUE(Menus().RunMenuItem(FName(TEXT("pause.restart"))));
	EXPECT_EQ(PlayersTest::U8(ShownScreen()->GetDialog()->GetTitle().ToString()), "Watch the credits?");
	// GetOpen counts the waiting confirmation as well as the shown one, hence two although only
	// the credits question is visible.
	EXPECT_EQ(Subsystem().GetDialogQueue()->GetOpen().Num(), 2);
	// Confirming runs the credits event and brings the restart question forward within the same
	// call; no frame is ticked before the two checks that follow.
	ShownScreen()->GetDialog()->PressButton(0);
	EXPECT_EQ(Take(Flow->Lines), "event credits player=0");
	EXPECT_EQ(PlayersTest::U8(ShownScreen()->GetDialog()->GetTitle().ToString()), "Restart the level?");
	ShownScreen()->GetDialog()->PressButton(1);
	// The credits event is a menu event and no engine call, so an empty record here also shows
	// that the cancelled restart did not run.
	EXPECT_EQ(TakeCalls(), "");
	EXPECT_EQ(DescribeShown(), "none");
}

TEST_F(FMenuConfirmationTest, NoConfirmationWithoutAPlayerAndNoActionWhenItCannotShow)
{
	StandIn::FGameStartOptions Options;
	// The game has a player but nothing to draw a dialog in, so the question cannot be shown.
	Options.bCreateViewport = false;
	StartGame(Options);
	UseRecipe(RequireEngineRuntime(), ConfirmRecipe);
	// The queue refuses without a viewport: nothing is queued and nothing runs.
	EXPECT_FALSE(Menus().RunMenuItem(FName(TEXT("pause.quit"))));
	bool bRan = false;
	// Asked directly and without a player, the controller has to return false and leave the
	// callback alone. Treating an impossible question as a yes would quit or travel without
	// consent.
	EXPECT_FALSE(Controller().ShowConfirmation(nullptr, FText::FromString(TEXT("?")), FText::GetEmpty(), FText::GetEmpty(), false, [&bRan] { bRan = true; }));
	EXPECT_FALSE(bRan);
	EXPECT_EQ(TakeCalls(), "");
}

// Here the subsystem's own quit and return calls are made instead of running an item, so the
// controller has to choose which item's texts to borrow.
TEST_F(FMenuConfirmationTest, QuittingAndReturningAskWithTheirItemsTextsOrTheDefaults)
{
	struct FCase
	{
		const char* Name;
		const char* Recipe;
		ENetMode NetMode;
		// Selects the quit item: with the main menu open the texts come from main.quit, otherwise
		// from pause.quit.
		bool bMainMenuOpen;
		bool bQuit;
		const char* Shown;
		const char* Calls;
	};
	// A standalone return borrows from pause.main_menu, while a client or a host borrows from
	// pause.leave_game. The recipe "zqset 1" declares no items, so those rows expect the default
	// question and a destructive Confirm.
	const FCase Cases[] = {
		{"quit from the main menu", ConfirmRecipe, NM_Standalone, true, true, "'Quit to the desktop?' '' confirm:Quit:primary, cancel:Cancel:normal focus=cancel",
			"QuitGame Quit ignorerestrictions=false, ConsoleCommand quit"},
		{"quit from the game", ConfirmRecipe, NM_Standalone, false, true, "'Quit the game?' '' confirm:Leave:destructive, cancel:Cancel:normal focus=cancel",
			"QuitGame Quit ignorerestrictions=false, ConsoleCommand quit"},
		{"quit without the items", "zqset 1\n", NM_Standalone, false, true, "'Are you sure?' '' confirm:Confirm:destructive, cancel:Cancel:normal focus=cancel",
			"QuitGame Quit ignorerestrictions=false, ConsoleCommand quit"},
		{"quit as a host", ConfirmRecipe, NM_ListenServer, false, true,
			"'Quit the game?' 'Everyone in your game will be disconnected.' confirm:Leave:destructive, cancel:Cancel:normal focus=cancel",
			"QuitGame Quit ignorerestrictions=false, ConsoleCommand quit"},
		{"return standalone", ConfirmRecipe, NM_Standalone, false, false,
			"'Back to the main menu?' '' confirm:Main Menu:destructive, cancel:Cancel:normal focus=cancel", "OpenLevel"},
		{"return as a client", ConfirmRecipe, NM_Client, false, false, "'Leave this game?' '' confirm:Leave game:destructive, cancel:Cancel:normal focus=cancel",
			"ReturnToMainMenu"},
		{"return as a host", ConfirmRecipe, NM_ListenServer, false, false,
			"'Leave this game?' 'Everyone in your game will be disconnected.' confirm:Leave game:destructive, cancel:Cancel:normal focus=cancel", "ReturnToMainMenu"},
		{"return without the items", "zqset 1\n", NM_Standalone, false, false, "'Are you sure?' '' confirm:Confirm:destructive, cancel:Cancel:normal focus=cancel",
			"OpenLevel"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Each row starts and stops its own game because the recipe, net mode and open screens
		// differ between rows.
		StartGameWithRecipe(1, Case.Recipe);
		StandIn::SetNetMode(GetGameWorld(), Case.NetMode);
		if (Case.bMainMenuOpen)
		{
			Push(0, ETavroScreen::MainMenu, TEXT("main"));
		}
		if (Case.bQuit)
		{
			Menus().QuitGame(true);
		}
		else
		{
			Menus().ReturnToMainMenu(true);
		}
		EXPECT_EQ(DescribeShown(), Case.Shown);
		EXPECT_EQ(TakeCalls(), "");
		ShownScreen()->GetDialog()->PressButton(0);
		const std::string Calls = TakeCalls();
		// The result has to be exactly 0; a missing prefix gives npos and fails, with the real
		// calls printed.
		EXPECT_EQ(Calls.rfind(Case.Calls, 0), 0u) << Calls;
		StopGame();
	}
}

// Paints the window with the confirmation open, keeps the picture, and then checks colours at
// places computed from the dialog's own painted geometry, so the checks follow the layout.
TEST_F(FMenuConfirmationTest, AnItemsConfirmationIsDrawnOverThePauseMenu)
{
	StartGameWithRecipe(1, ConfirmRecipe);
	ASSERT_TRUE(Subsystem().OpenPauseMenu());
	TickFrames(30);
	ASSERT_TRUE(Menus().RunMenuItem(FName(TEXT("pause.quit"))));
	TickFrames(90);
	const FZQDialogScreen* Shown = ShownScreen();
	ASSERT_NE(Shown, nullptr);
	const SZQDialog& Dialog = *Shown->GetDialog();

	const TSharedPtr<SWindow> Window = GetViewportClient()->GetWindow();
	ASSERT_TRUE(Window.IsValid());
	const FVector2D Size(1280.0, 720.0);
	FSlateWindowElementList Elements;
	StandIn::LayOutAndPaint(*Window, Size, 1.0f, Elements);
	StandIn::FRenderOptions Options;
	Options.ClearColor = FLinearColor(0.2f, 0.3f, 0.25f);
	StandIn::FRenderedImage Image;
	ASSERT_TRUE(StandIn::RenderFrame(Elements, int32(Size.X), int32(Size.Y), Options, Image));
	const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "players";
	std::filesystem::create_directories(Folder);
	EXPECT_TRUE(StandIn::WritePng(FString(UTF8_TO_TCHAR((Folder / "item-confirmation-over-pause.png").string().c_str())), Image.Width, Image.Height, Image.Pixels));

	// The colour comparison below relies on Cancel holding the focus and on both button rectangles
	// existing, so these stop the test before anything is indexed.
	ASSERT_EQ(Dialog.GetFocusedButton(), 1);
	ASSERT_TRUE(Dialog.GetButtonRowPaint().IsValid() && Dialog.GetButtonRects().Num() == 2);
	const FGeometry& Row = Dialog.GetButtonRowPaint()->GetPaintedGeometry();
	// Samples one pixel 6 units inside a button's top left corner, a spot taken as fill. The
	// rectangle is local to the button row, so it goes through the row's geometry first; the
	// window was laid out at scale 1 and the result is used directly as an image pixel.
	const auto Fill = [&](int32 Index) {
		const FZQDialogButtonRect& Rect = Dialog.GetButtonRects()[Index];
		const FVector2D At = Row.LocalToAbsolute(FVector2D(Rect.Left + 6.0f, Rect.Top + 6.0f));
		return Image.GetPixel(int32(At.X), int32(At.Y));
	};
	// The destructive Confirm and the focused Cancel are drawn apart.
	EXPECT_NE(Fill(0), Fill(1)) << PlayersTest::U8(Fill(0).ToString()) << " " << PlayersTest::U8(Fill(1).ToString());
	// The title band of the frame holds text: pixels of more than one colour.
	const FGeometry& Frame = Dialog.GetFramePaint()->GetPaintedGeometry();
	const FVector2D TopLeft = Frame.LocalToAbsolute(FVector2D(0.0, 0.0));
	const FVector2D FrameSize = Frame.GetLocalSize();
	// Taken 8 pixels inside the frame's corner, outside the band scanned below, which starts 16
	// pixels in.
	const FColor Background = Image.GetPixel(int32(TopLeft.X + 8.0), int32(TopLeft.Y + 8.0));
	// The band is 80 rows high and stops 16 pixels short of the frame's right edge. A frame 400
	// wide would give 368 x 80 = 29440 pixels, so the threshold of 100 asks for little more than a
	// few strokes while an empty band still fails.
	int32 Inked = 0;
	for (int32 Y = int32(TopLeft.Y + 16.0); Y < int32(TopLeft.Y + 96.0); ++Y)
	{
		for (int32 X = int32(TopLeft.X + 16.0); X < int32(TopLeft.X + FrameSize.X - 16.0); ++X)
		{
			Inked += Image.GetPixel(X, Y) != Background ? 1 : 0;
		}
	}
	EXPECT_GT(Inked, 100);
}
