// Leaving and travelling from the menus: what the net mode lets a travel do, the engine call each
// kind of travel makes, quitting, the texts of the confirmation that asks first and the host's warning.
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Flow/ZQMenuController.h"
#include "Flow/ZQTravelFade.h"
#include "Flow/ZQTravelPlan.h"
#include "PlayersTest.h"
#include "StandIn/EngineStandIn.h"
#include "TavroMenuSubsystem.h"

namespace
{
	// Both menus name an item quit, so a lookup has to go by menu and item together. Only main's
	// quit is marked destructive, and continue has no confirm line, which leaves the defaults
	// something to fill in.
	const char* const QuitRecipe = R"(zqset 1
menu main {
  item quit "Quit" {
    action quit
    confirm "Quit to the desktop?"
    destructive
  }
  item continue "Continue" {
    action event "go"
  }
}
menu pause {
  item quit "Leave" {
    action quit
    confirm "Quit the game?"
  }
}
)";

	// Names the net mode in failure messages only; no expected value depends on these words.
	const TCHAR* NetModeName(ENetMode NetMode)
	{
		switch (NetMode)
		{
		case NM_Standalone:
			return TEXT("standalone");
		case NM_ListenServer:
			return TEXT("listen server");
		case NM_Client:
			return TEXT("client");
		case NM_DedicatedServer:
			return TEXT("dedicated server");
		default:
			return TEXT("?");
		}
	}
}

class FMenuTravelTest : public FPlayersTest
{
protected:
	// The base fixture goes first, then the recorder is emptied, so that whatever the setup itself
	// made the engine do can't show up in a test's expected calls.
	void SetUp() override
	{
		FPlayersTest::SetUp();
		StandIn::ClearRecordedCalls();
	}

	// Looks the controller up again on each call instead of caching it, so it needs a started game
	// with the menu subsystem in it.
	FZQMenuController& Controller() const
	{
		UTavroMenuSubsystem* Menus = GetGameInstance() ? GetGameInstance()->GetSubsystem<UTavroMenuSubsystem>() : nullptr;
		FZQMenuController* Found = Menus ? Menus->GetMenuController() : nullptr;
		if (!Found)
		{
			// ADD_FAILURE only records the failure and carries on, and a reference can't be null,
			// so the run is aborted rather than letting the return below dereference a null
			// pointer.
			ADD_FAILURE() << "no menu controller";
			std::abort();
		}
		return *Found;
	}

};

TEST_F(FMenuTravelTest, TheNetModeDecidesWhetherAndHowAMenuTravels)
{
	struct FCase
	{
		EZQTravelRequest Request;
		ENetMode NetMode;
		// "<kind>" when allowed, else "refused".
		const char* Plan;
	};
	const FCase Cases[] = {
		{EZQTravelRequest::OpenLevel, NM_Standalone, "0"},
		{EZQTravelRequest::OpenLevel, NM_ListenServer, "1"},
		{EZQTravelRequest::OpenLevel, NM_Client, "refused"},
		{EZQTravelRequest::OpenLevel, NM_DedicatedServer, "refused"},
		{EZQTravelRequest::ReturnToMainMenu, NM_Standalone, "0"},
		{EZQTravelRequest::ReturnToMainMenu, NM_ListenServer, "2"},
		{EZQTravelRequest::ReturnToMainMenu, NM_Client, "2"},
		{EZQTravelRequest::ReturnToMainMenu, NM_DedicatedServer, "2"},
	};
	for (const FCase& Case : Cases)
	{
		// The plan follows from the request and the net mode alone, so no game is started here. A
		// listen server opening a level gets kind 1 where standalone gets 0; returning to the main
		// menu is allowed in all four modes.
		const FZQTravelPlan Plan = FZQTravelPlan::Make(Case.Request, Case.NetMode);
		// The kind is compared only when the travel is allowed. A refused row checks the refusal
		// and says nothing about the kind such a plan holds.
		const std::string Described = Plan.bAllowed ? std::to_string(int32(Plan.Kind)) : std::string("refused");
		EXPECT_EQ(Described, Case.Plan) << (Case.Request == EZQTravelRequest::OpenLevel ? "open level, " : "main menu, ")
										<< PlayersTest::U8(NetModeName(Case.NetMode));
	}
}

TEST_F(FMenuTravelTest, EachKindOfTravelMakesItsEngineCallWithTheUrlAsGiven)
{
	StartGame(1);
	struct FCase
	{
		const TCHAR* Url;
		EZQTravelKind Kind;
		const char* Calls;
	};
	// The empty url is expected as None because that is how an empty FName prints. The server
	// travel rows keep their url as text, with the query of "?restart" untouched.
	const FCase Cases[] = {
		{TEXT("/Game/Maps/Arena"), EZQTravelKind::OpenLevel, "OpenLevel /Game/Maps/Arena absolute=true options="},
		{TEXT(""), EZQTravelKind::OpenLevel, "OpenLevel None absolute=true options="},
		{TEXT("?restart"), EZQTravelKind::ServerTravel, "ServerTravel ?restart absolute=false notify=true"},
		{TEXT("/Game/Maps/Arena"), EZQTravelKind::ServerTravel, "ServerTravel /Game/Maps/Arena absolute=false notify=true"},
		// The game instance's own return loads the game default map; the url is not used.
		{TEXT("/Game/Maps/Arena"), EZQTravelKind::ReturnToMainMenu, "ReturnToMainMenu"},
	};
	for (const FCase& Case : Cases)
	{
		Controller().Travel(Case.Url, Case.Kind);
		// The calls are taken before the next row travels, so each expected text holds the one
		// call of its own row.
		EXPECT_EQ(TakeCalls(), Case.Calls) << PlayersTest::U8(Case.Url) << " kind " << int32(Case.Kind);
	}
}

TEST_F(FMenuTravelTest, AMenuTravelWaitsBehindTheFadeAndRunsOnAFrameAfterFullBlack)
{
	StartGame(1);
	Controller().Travel(TEXT("/Game/Maps/Arena"), EZQTravelKind::OpenLevel);
	FZQTravelFade* Fade = Controller().GetTravelFade();
	ASSERT_NE(Fade, nullptr);
	EXPECT_TRUE(Fade->IsCovering());
	// Travel has returned and the fade covers the screen, but the engine has not been asked for
	// anything yet.
	EXPECT_TRUE(StandIn::GetRecordedCalls().IsEmpty());
	bool bSawBlackWithoutTravel = false;
	// Stops at the first recorded call, or after 60 frames so that a fade that never ends fails
	// the test instead of hanging it.
	for (int32 Frame = 0; Frame < 60 && StandIn::GetRecordedCalls().IsEmpty(); ++Frame)
	{
		Tick();
		// Looks after each frame for full black with no call yet. If the travel ran in the very
		// frame that reaches alpha 1, the flag would stay false and the test would fail.
		bSawBlackWithoutTravel |= Fade->GetAlpha() >= 1.0f && StandIn::GetRecordedCalls().IsEmpty();
	}
	EXPECT_TRUE(bSawBlackWithoutTravel);
	// A second travel while the first holds the screen black is dropped.
	EXPECT_TRUE(Fade->IsCovering());
	Controller().Travel(TEXT("/Game/Maps/Other"), EZQTravelKind::OpenLevel);
	// Thirty more frames give the second travel time to show itself if it had been kept; only the
	// call for Arena may be there.
	TickFrames(30);
	EXPECT_EQ(TakeCalls(), "OpenLevel /Game/Maps/Arena absolute=true options=");
}

TEST_F(FMenuTravelTest, QuittingAtOnceGoesThroughTheEnginesQuitWithoutADialog)
{
	StartGameWithRecipe(2, QuitRecipe);
	// One recording serves all four routes below: the quit for a given player, for none, the
	// unasked form of Quit, and the subsystem's own QuitGame. The recipe's confirm lines play no
	// part in them.
	const char* const Quit = "QuitGame Quit ignorerestrictions=false, ConsoleCommand quit";
	Controller().QuitNow(GetLocalPlayer(1));
	EXPECT_EQ(TakeCalls(), Quit);
	Controller().QuitNow(nullptr);
	EXPECT_EQ(TakeCalls(), Quit);
	Controller().Quit(nullptr, false);
	EXPECT_EQ(TakeCalls(), Quit);
	GetGameInstance()->GetSubsystem<UTavroMenuSubsystem>()->QuitGame(false);
	EXPECT_EQ(TakeCalls(), Quit);
	EXPECT_FALSE(Subsystem(0).IsScreenOpen(ETavroScreen::Dialog));
}

TEST_F(FMenuTravelTest, TheConfirmationTextsComeFromTheItemElseTheDefaultsAndTheHostIsWarned)
{
	StartGameWithRecipe(1, QuitRecipe);
	struct FCase
	{
		const TCHAR* ItemId;
		const char* Texts;
	};
	const FCase Cases[] = {
		{TEXT("main.quit"), "'Quit to the desktop?' 'Quit' destructive"},
		{TEXT("pause.quit"), "'Quit the game?' 'Leave' safe"},
		// An item without a confirmation text asks the default question with its own label.
		{TEXT("main.continue"), "'Are you sure?' 'Continue' safe"},
		{TEXT("pause.main_menu"), "'Are you sure?' '' destructive"},
		{TEXT("quit"), "'Are you sure?' '' destructive"},
	};
	for (const FCase& Case : Cases)
	{
		FText Question;
		FText Label;
		// Starts as false, so a row that expects "destructive" passes only when the call has set
		// it. The last two rows name no item of the recipe, and they come out destructive with an
		// empty label.
		bool bDestructive = false;
		Controller().GetConfirmTexts(Case.ItemId, Question, Label, bDestructive);
		EXPECT_EQ(PlayersTest::U8(FString::Printf(TEXT("'%s' '%s' %s"), *Question.ToString(), *Label.ToString(), bDestructive ? TEXT("destructive") : TEXT("safe"))),
			Case.Texts)
			<< PlayersTest::U8(Case.ItemId);
	}

	const struct
	{
		ENetMode NetMode;
		const char* Warning;
	} Warnings[] = {
		{NM_Standalone, ""},
		{NM_ListenServer, "Everyone in your game will be disconnected."},
		{NM_Client, ""},
		{NM_DedicatedServer, ""},
	};
	for (const auto& Case : Warnings)
	{
		// The mode changes under a running game and the same controller, so the warning has to be
		// worked out when asked for and can't be remembered from the start.
		StandIn::SetNetMode(GetGameWorld(), Case.NetMode);
		EXPECT_EQ(PlayersTest::U8(Controller().HostWarning().ToString()), Case.Warning) << PlayersTest::U8(NetModeName(Case.NetMode));
	}
}
