// The menu flow's side of a map change: the menus closed for a travel with the dialogs kept,
// pending values dropped, the world a network failure belongs to, and the fade's travel target.
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "Flow/ZQTravelEvents.h"
#include "Framework/Application/SlateApplication.h"
#include "Players/ZQDialogQueue.h"
#include "Players/ZQPlayerScreens.h"
#include "RuntimeTestFixtures.h"
#include "Runtime/ZQRuntime.h"
#include "StandIn/EngineStandIn.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TravelTest.h"

using TravelTest::U8;

namespace
{
	// "apply pending" makes a changed value wait instead of taking effect at once. The setting's
	// id joins page and control: "p.volume".
	const char* const PendingRecipe = "zqset 1\npage p \"P\" {\n  slider volume \"Volume\" {\n    range 0 .. 1\n    default 0.5\n    apply pending\n  }\n}\n";

	const TCHAR* KindName(ETavroScreen Kind)
	{
		// Indexed by the enum's value without a bounds check, so the names must follow the order
		// of ETavroScreen, and a new kind needs its name here.
		const TCHAR* const Names[] = {TEXT("Settings"), TEXT("MainMenu"), TEXT("PauseMenu"), TEXT("Dialog")};
		return Names[int32(Kind)];
	}
}

class FTravelEventTest : public FTavroRuntimeTest
{
protected:
	void SetUp() override
	{
		FTavroRuntimeTest::SetUp();
		FSlateApplication::Create();
	}

	FZQPlayerScreens& Screens(int32 Index) const { return *UTavroSettingsPlayerSubsystem::Get(GetLocalPlayer(Index))->GetScreens(); }

	void Open(int32 PlayerIndex, ETavroScreen Kind)
	{
		FZQPlayerScreens& Stack = Screens(PlayerIndex);
		const TSharedRef<FZQScreenEntry> Entry = MakeShared<FZQScreenEntry>();
		Entry->Id = Stack.TakeNextId();
		Entry->Kind = Kind;
		Entry->Screen = MakeShared<TravelTest::FPlainScreen>(Kind);
		// A dialog is also registered in the player's queue, and MarkShown ties its dialog id to
		// the screen id. That is why the screen id is taken first and the link is made before the
		// push.
		if (Kind == ETavroScreen::Dialog)
		{
			FZQDialogQueue& Queue = *UTavroSettingsPlayerSubsystem::Get(GetLocalPlayer(PlayerIndex))->GetDialogQueue();
			Entry->DialogId = Queue.Add();
			Queue.MarkShown(Entry->DialogId, Entry->Id);
		}
		EXPECT_TRUE(Stack.Push(Entry));
	}

	FString DescribeStack(int32 PlayerIndex) const
	{
		// Entries come oldest first: a pause menu pushed before a dialog reads "PauseMenu Dialog".
		TArray<FString> Kinds;
		for (const TSharedRef<FZQScreenEntry>& Entry : Screens(PlayerIndex).GetEntries())
		{
			Kinds.Add(KindName(Entry->Kind));
		}
		return Kinds.IsEmpty() ? FString(TEXT("-")) : FString::Join(Kinds, TEXT(" "));
	}
};

TEST_F(FTravelEventTest, ATravelClosesEveryMenuButTheDialogsAndAPlayTravelOnlyTheMainMenu)
{
	StartGameWithRecipe(2, PendingRecipe);
	// Closing main menus also takes the settings screen opened above player 2's main menu, leaving
	// "Dialog", while player 1's pause menu stays because no main menu lies under it.
	const struct
	{
		const char* Name;
		void (*Close)(UGameInstance*);
		const TCHAR* Player1;
		const TCHAR* Player2;
	} Cases[] = {
		{"all screens", &ZQTravelEvents::CloseAllScreens, TEXT("Dialog"), TEXT("Dialog")},
		{"main menus only", &ZQTravelEvents::CloseMainMenus, TEXT("PauseMenu Dialog"), TEXT("Dialog")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Open(0, ETavroScreen::PauseMenu);
		Open(0, ETavroScreen::Dialog);
		Open(1, ETavroScreen::MainMenu);
		Open(1, ETavroScreen::Settings);
		Open(1, ETavroScreen::Dialog);
		Case.Close(GetGameInstance());
		EXPECT_FSTREQ(DescribeStack(0), Case.Player1);
		EXPECT_FSTREQ(DescribeStack(1), Case.Player2);
		for (int32 Index = 0; Index < 2; ++Index)
		{
			// The cases share one game, so both stacks must be empty before the next one opens its
			// screens. The call is repeated because dialogs or lower screens may remain after one
			// pass.
			while (Screens(Index).GetEntries().Num() > 0)
			{
				UTavroSettingsPlayerSubsystem::Get(GetLocalPlayer(Index))->CloseAllScreens();
			}
		}
		Tick();
	}
}

TEST_F(FTravelEventTest, PendingValuesAreDroppedBeforeATravel)
{
	FZQRuntime& Runtime = StartGameWithRecipe(2, PendingRecipe);
	// 0.8 is inside the range and differs from the default 0.5, so there is a real change to hold
	// back. It is set for player 1 only, and the checks below show that pending values are kept
	// per player.
	ASSERT_EQ(Runtime.SetSettingValue(TEXT("p.volume"), zq::Value::FromNumber(0.8), false, GetLocalPlayer(0)), 2);
	ASSERT_TRUE(Runtime.HasPending(GetLocalPlayer(0)));
	EXPECT_FALSE(Runtime.HasPending(GetLocalPlayer(1)));
	// Takes the game instance and not a player, so one call covers everyone in the game.
	ZQTravelEvents::DiscardPendingBeforeTravel(GetGameInstance());
	EXPECT_FALSE(Runtime.HasPending(GetLocalPlayer(0)));
	EXPECT_FALSE(Runtime.HasPending(GetLocalPlayer(1)));
}

TEST_F(FTravelEventTest, ANetworkFailureBelongsToTheWorldThatRunsTheGamesDriver)
{
	StartGame(1);
	UWorld* World = GetGameWorld();
	UNetDriver* Client = StandIn::AddNetDriver(World, NAME_GameNetDriver, false);
	// Runs in the same world as the client's driver but under another name, which is all that sets
	// the two apart in the table.
	UNetDriver* Beacon = StandIn::AddNetDriver(World, FName(TEXT("BeaconNetDriver")), false);
	FWorldContext& Context = *GetGameInstance()->GetWorldContext();
	// This driver belongs to the join pending in the world context, not to the world itself. With
	// no world given, the failure is therefore traced through the context to the game's current
	// world; with a world given that does not run it, the answer is null.
	UNetDriver* Joining = StandIn::SetPendingNetGame(Context);
	const struct
	{
		const char* Name;
		UWorld* World;
		UNetDriver* Driver;
		ENetworkFailure::Type Type;
		UWorld* Expected;
	} Cases[] = {
		{"a client's timeout", World, Client, ENetworkFailure::ConnectionTimeout, World},
		{"a client's lost connection", World, Client, ENetworkFailure::ConnectionLost, World},
		{"a beacon's failure", World, Beacon, ENetworkFailure::ConnectionLost, nullptr},
		{"no driver", World, nullptr, ENetworkFailure::ConnectionLost, nullptr},
		{"a join that fails, without a world", nullptr, Joining, ENetworkFailure::PendingConnectionFailure, World},
		{"the joining driver named for a world that does not run it", World, Joining, ENetworkFailure::PendingConnectionFailure, nullptr},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(ZQTravelEvents::FindNetworkFailureWorld(Case.World, Case.Driver, Case.Type), Case.Expected) << Case.Name;
	}
	// A listen server's own timeout concerns no one.
	StopGame();
	// World and its drivers belong to the game just stopped, so everything below asks for the new
	// game's world.
	StandIn::FGameStartOptions Listen;
	Listen.NetMode = NM_ListenServer;
	StartGame(Listen);
	UNetDriver* Server = StandIn::AddNetDriver(GetGameWorld(), NAME_GameNetDriver, true);
	EXPECT_EQ(ZQTravelEvents::FindNetworkFailureWorld(GetGameWorld(), Server, ENetworkFailure::ConnectionTimeout), nullptr);
	// Same world and driver as the line above: only the failure type differs, and a server that
	// cannot listen does concern its own world.
	EXPECT_EQ(ZQTravelEvents::FindNetworkFailureWorld(GetGameWorld(), Server, ENetworkFailure::NetDriverListenFailure), GetGameWorld());
}

TEST_F(FTravelEventTest, AnOptionOnlyUrlGivesTheFadeTheMapsName)
{
	// Unreal prefixes map package names during play in the editor, and the expected
	// "/Game/Maps/Arena" carries no such prefix.
	StartGame(1, EWorldType::PIE);
	UWorld* Arena = Travel(TEXT("Arena"));
	// Only a URL that begins with "?" is replaced, by the current map's full name and without the
	// option. "Other?listen" names a map itself and is kept whole, and an empty URL stays empty.
	const struct
	{
		const TCHAR* Url;
		const TCHAR* Target;
	} Cases[] = {
		{TEXT("?restart"), TEXT("/Game/Maps/Arena")},
		{TEXT("/Game/Maps/Other"), TEXT("/Game/Maps/Other")},
		{TEXT("Other?listen"), TEXT("Other?listen")},
		{TEXT(""), TEXT("")},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_FSTREQ(ZQTravelEvents::MakeFadeTarget(*Arena, Case.Url), Case.Target) << U8(Case.Url);
	}
}
