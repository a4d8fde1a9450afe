// What a Blueprint call acts on: the local player behind a context object (widgets, owner chains,
// pawns, controllers, worlds, objects leading nowhere) and the values read and set for a player
// from code or as the player.
#include "Blueprint/UserWidget.h"
#include "Blueprint/ZQLibraryContext.h"
#include "Blueprint/ZQLibraryPlayer.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "PlayersTest.h"
#include "StandIn/EngineStandIn.h"
#include "UObject/Package.h"

namespace
{
	const char* const ValuesRecipe = R"(page p "P" {
  slider own "Own" {
    range -10 .. 10
    step 0.25
    default 0.25
  }
  slider size "Size" {
    range 0 .. 1
    step 0.25
    default 0.25
    scope machine
    apply confirm
  }
  toggle flag "Flag" {
    default false
  }
  choice mode "Mode" {
    options {
      off "Off"
      on "On"
    }
    default on
  }
}
)";

	FTavroSettingsValue NumberValue(double Number)
	{
		FTavroSettingsValue Value;
		Value.Type = ETavroSettingsValueType::Number;
		Value.Number = Number;
		return Value;
	}
}

class FLibraryContextTest : public FPlayersTest
{
protected:
	// "<game> P<index>" of a local player among the games started here; "none" for null.
	FString Describe(const ULocalPlayer* Player) const
	{
		if (!Player)
		{
			return TEXT("none");
		}
		for (const TPair<FString, UGameInstance*>& Game : Games)
		{
			if (Player->GetGameInstance() == Game.Value)
			{
				return FString::Printf(TEXT("%s P%d"), *Game.Key, Player->GetLocalPlayerIndex());
			}
		}
		return TEXT("?");
	}

	// Actors in the world, each owned by the next, the last owned by Owner; returns the first.
	static AActor* OwnerChain(UWorld& World, int32 Length, AActor* Owner)
	{
		AActor* Next = Owner;
		for (int32 Index = 0; Index < Length; ++Index)
		{
			FActorSpawnParameters Parameters;
			Parameters.Owner = Next;
			Next = World.SpawnActor<AActor>(AActor::StaticClass(), Parameters);
		}
		return Next;
	}

	TArray<TPair<FString, UGameInstance*>> Games;
};

TEST_F(FLibraryContextTest, TheContextWalkFindsThePlayerBehindAnObjectElseItsWorldsFirstPlayerElseTheFirstGameWorlds)
{
	// Three games in this order: "A" without players, "B" a play-in-editor game, "C" the game under test.
	StandIn::FGameStartOptions Options;
	Options.NumLocalPlayers = 0;
	Options.bCreateViewport = false;
	Games.Emplace(TEXT("A"), StartGame(Options));
	Options.NumLocalPlayers = 2;
	Options.WorldType = EWorldType::PIE;
	Games.Emplace(TEXT("B"), StartGame(Options));
	Games.Emplace(TEXT("C"), StartGame(2));
	UWorld& World = *GetGameWorld();
	APlayerController* Second = GetPlayerController(1);
	ASSERT_NE(Second, nullptr);

	UPlayersTestUserWidget* Widget = CreateWidget<UPlayersTestUserWidget>(Second);
	APawn* Pawn = World.SpawnActor<APawn>();
	Second->Possess(Pawn);
	// A controller of a remote player, as a server has one.
	APlayerController* Remote = World.SpawnActor<APlayerController>();
	APawn* RemotePawn = World.SpawnActor<APawn>();
	Remote->Possess(RemotePawn);
	AActor* Loose = World.SpawnActor<AActor>();
	UObject* Nowhere = NewObject<UPlayersTestRecorder>(GetTransientPackage());

	struct FCase
	{
		const char* Name;
		const UObject* Context;
		const APlayerController* Player;
		const TCHAR* Found;
		const TCHAR* Resolved;
	};
	const FCase Cases[] = {
		{"a local player", GetLocalPlayer(1), nullptr, TEXT("C P1"), TEXT("C P1")},
		{"player 2's widget", Widget, nullptr, TEXT("C P1"), TEXT("C P1")},
		{"player 2's controller", Second, nullptr, TEXT("C P1"), TEXT("C P1")},
		{"player 2's pawn", Pawn, nullptr, TEXT("C P1"), TEXT("C P1")},
		{"an owner chain that reaches the controller at the 16th object", OwnerChain(World, 15, Second), nullptr, TEXT("C P1"), TEXT("C P1")},
		{"an owner chain that needs a 17th", OwnerChain(World, 16, Second), nullptr, TEXT("C P0"), TEXT("C P0")},
		{"an owner chain through a pawn", OwnerChain(World, 3, Pawn), nullptr, TEXT("C P1"), TEXT("C P1")},
		{"a remote controller: its world's first player", Remote, nullptr, TEXT("C P0"), TEXT("C P0")},
		{"a remote player's pawn", RemotePawn, nullptr, TEXT("C P0"), TEXT("C P0")},
		{"an actor without an owner", Loose, nullptr, TEXT("C P0"), TEXT("C P0")},
		{"the world itself", &World, nullptr, TEXT("C P0"), TEXT("C P0")},
		{"an object of no world: the first game world with a player", Nowhere, nullptr, TEXT("none"), TEXT("B P0")},
		{"no object", nullptr, nullptr, TEXT("none"), TEXT("B P0")},
		{"a controller with a local player wins", Loose, Second, TEXT("C P0"), TEXT("C P1")},
		{"a remote controller is passed over for the context", Widget, Remote, TEXT("C P1"), TEXT("C P1")},
		{"a remote controller and no context", nullptr, Remote, TEXT("none"), TEXT("B P0")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(Describe(ZQLibrary::FindLocalPlayer(Case.Context)), Case.Found);
		EXPECT_EQ(Describe(ZQLibrary::ResolveLocalPlayer(Case.Context, Case.Player)), Case.Resolved);
		UTavroSettingsPlayerSubsystem* Found = ZQLibrary::FindPlayerSubsystem(Case.Context, Case.Player);
		EXPECT_EQ(Describe(Found ? Found->GetLocalPlayerChecked() : nullptr), Case.Resolved);
	}
}

TEST_F(FLibraryContextTest, ValuesReadAndSetFromCodeOrAsThePlayerForThePlayerBehindTheContext)
{
	FZQRuntime& Runtime = StartGameWithRecipe(2, ValuesRecipe);
	Games.Emplace(TEXT("C"), GetGameInstance());
	APlayerController* First = GetPlayerController(0);
	APlayerController* Second = GetPlayerController(1);
	auto Own = [](ULocalPlayer* Player) { return ZQLibrary::GetSettingCoreValueForPlayer(TEXT("p.own"), Player).ToNumber(); };
	auto Size = [&Runtime]() { return Runtime.GetSettingValue(std::string("p.size"))->ToNumber(); };
	auto Waiting = [&Runtime]() { return Runtime.GetDisplayConfirmation().bWaiting; };

	// Player 2's own value, set through a context that stands for player 2; player 1 keeps the default.
	EXPECT_TRUE(ZQLibrary::SetSettingCoreValue(Second, TEXT("p.own"), zq::Value::FromNumber(2.5), nullptr, true));
	EXPECT_DOUBLE_EQ(Own(GetLocalPlayer(1)), 2.5);
	EXPECT_DOUBLE_EQ(Own(GetLocalPlayer(0)), 0.25);
	EXPECT_DOUBLE_EQ(ZQLibrary::GetSettingCoreValue(nullptr, TEXT("p.own"), Second).ToNumber(), 2.5);
	// An id the model does not declare reads as none and is refused.
	EXPECT_EQ(ZQLibrary::GetSettingCoreValue(First, TEXT("p.nope"), nullptr).kind, zq::ValueKind::None);
	EXPECT_FALSE(ZQLibrary::SetSettingCoreValue(First, TEXT("p.nope"), zq::Value::FromNumber(1.0), nullptr, true));

	// A Confirm setting set as the player starts the countdown; set from code it applies at once and
	// the confirmation is left.
	EXPECT_TRUE(ZQLibrary::SetSettingCoreValue(First, TEXT("p.size"), zq::Value::FromNumber(0.75), nullptr, false));
	EXPECT_TRUE(Waiting());
	EXPECT_DOUBLE_EQ(Size(), 0.75);
	EXPECT_TRUE(ZQLibrary::SetSettingCoreValue(First, TEXT("p.size"), zq::Value::FromNumber(0.5), nullptr, true));
	EXPECT_FALSE(Waiting());
	EXPECT_DOUBLE_EQ(Size(), 0.5);
	// The countdown that was left reverts nothing.
	AdvanceTime(30.0);
	EXPECT_DOUBLE_EQ(Size(), 0.5);
}

TEST_F(FLibraryContextTest, ThePlayerSubsystemsValueFunctionsActForItsOwnPlayer)
{
	FZQRuntime& Runtime = StartGameWithRecipe(2, ValuesRecipe);
	UTavroSettingsPlayerSubsystem& First = Subsystem(0);
	UTavroSettingsPlayerSubsystem& Second = Subsystem(1);
	auto Waiting = [&Runtime]() { return Runtime.GetDisplayConfirmation().bWaiting; };
	auto Size = [&Runtime]() { return Runtime.GetSettingValue(std::string("p.size"))->ToNumber(); };

	EXPECT_TRUE(First.AreSettingsLoaded());
	EXPECT_TRUE(Second.AreSettingsLoaded());

	// Typed reads for each kind, with the rounding of GetSettingInt; an unknown id gives Fallback.
	struct FRead
	{
		double Own;
		float Float;
		int32 Int;
		const TCHAR* String;
		bool bBool;
	};
	const FRead Reads[] = {
		{2.5, 2.5f, 3, TEXT("2.5"), true},
		{-2.5, -2.5f, -2, TEXT("-2.5"), true},
		{0.0, 0.0f, 0, TEXT("0"), false},
	};
	for (const FRead& Read : Reads)
	{
		SCOPED_TRACE(Read.Own);
		EXPECT_TRUE(Second.SetSettingFloat(TEXT("p.own"), float(Read.Own)));
		EXPECT_EQ(Second.GetSettingFloat(TEXT("p.own"), -1.0f), Read.Float);
		EXPECT_EQ(Second.GetSettingInt(TEXT("p.own"), -1), Read.Int);
		EXPECT_EQ(Second.GetSettingString(TEXT("p.own"), TEXT("?")), Read.String);
		EXPECT_EQ(Second.GetSettingBool(TEXT("p.own"), !Read.bBool), Read.bBool);
		EXPECT_EQ(Second.GetSettingValue(TEXT("p.own")).Number, Read.Own);
		// The first player's own value stays.
		EXPECT_EQ(First.GetSettingFloat(TEXT("p.own"), -1.0f), 0.25f);
	}
	EXPECT_EQ(First.GetSettingFloat(TEXT("p.nope"), -1.0f), -1.0f);
	EXPECT_EQ(First.GetSettingInt(TEXT("p.nope"), 7), 7);
	EXPECT_EQ(First.GetSettingString(TEXT("p.nope"), TEXT("fallback")), TEXT("fallback"));
	EXPECT_TRUE(First.GetSettingBool(TEXT("p.nope"), true));
	EXPECT_EQ(First.GetSettingValue(TEXT("p.nope")).Type, ETavroSettingsValueType::None);
	EXPECT_FALSE(First.SetSettingBool(TEXT("p.nope"), true));
	EXPECT_TRUE(First.SetSettingBool(TEXT("p.flag"), true));
	EXPECT_TRUE(First.GetSettingBool(TEXT("p.flag"), false));
	EXPECT_TRUE(First.SetSettingString(TEXT("p.mode"), TEXT("off")));
	EXPECT_EQ(First.GetSettingString(TEXT("p.mode"), TEXT("?")), TEXT("off"));

	// Resets for the subsystem's own player only.
	First.SetSettingFloat(TEXT("p.own"), 5.0f);
	Second.ResetSetting(TEXT("p.own"));
	EXPECT_EQ(Second.GetSettingFloat(TEXT("p.own"), -1.0f), 0.25f);
	EXPECT_EQ(First.GetSettingFloat(TEXT("p.own"), -1.0f), 5.0f);
	First.ResetPage(TEXT("p"));
	EXPECT_EQ(First.GetSettingFloat(TEXT("p.own"), -1.0f), 0.25f);
	EXPECT_FALSE(First.GetSettingBool(TEXT("p.flag"), true));

	// The keep-display confirmation: only a player who may edit the shared values sees or answers it.
	struct FStep
	{
		const char* Name;
		TFunction<void()> Do;
		bool bWaiting;
		double Size;
		bool bFirstSees;
	};
	const FStep Steps[] = {
		{"the second player cannot change the shared value", [&] { EXPECT_FALSE(Second.SetSettingValueAsPlayer(TEXT("p.size"), NumberValue(0.75))); }, false, 0.25, false},
		{"set as the first player", [&] { EXPECT_TRUE(First.SetSettingValueAsPlayer(TEXT("p.size"), NumberValue(0.75))); }, true, 0.75, true},
		{"the second player's revert does nothing", [&] { Second.RevertDisplayChanges(); }, true, 0.75, true},
		{"the second player's keep does nothing", [&] { Second.KeepDisplayChanges(); }, true, 0.75, true},
		{"the first player reverts", [&] { First.RevertDisplayChanges(); }, false, 0.25, false},
		{"set as the first player again", [&] { EXPECT_TRUE(First.SetSettingValueAsPlayer(TEXT("p.size"), NumberValue(0.5))); }, true, 0.5, true},
		{"the first player keeps", [&] { First.KeepDisplayChanges(); }, false, 0.5, false},
		{"set as the player, then from code", [&] {
			 EXPECT_TRUE(First.SetSettingValueAsPlayer(TEXT("p.size"), NumberValue(0.75)));
			 EXPECT_TRUE(First.SetSettingValue(TEXT("p.size"), NumberValue(1.0)));
		 }, false, 1.0, false},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		Step.Do();
		EXPECT_EQ(Waiting(), Step.bWaiting);
		EXPECT_DOUBLE_EQ(Size(), Step.Size);
		EXPECT_EQ(First.GetDisplayConfirmation().bWaiting, Step.bFirstSees);
		EXPECT_FALSE(Second.GetDisplayConfirmation().bWaiting);
	}
}
