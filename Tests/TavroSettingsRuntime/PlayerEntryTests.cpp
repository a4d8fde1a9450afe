// Player entries: the mode each local player joins with, leaving and joining again, document
// numbers, per-player ids that follow compiles and driver registration with set-aside values,
// player contexts, facts and key bindings, and the runtime's key-binding and UI-scale accessors.
#include "DriverTestSupport.h"
#include "Drivers/ZQDriverAdapter.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "ITavroSettingsDriver.h"
#include "Input/ZQInputService.h"
#include "Project/ZQProjectStyle.h"
#include "Views/ZQPageViews.h"
#include "RecipeFolderFixture.h"
#include "RuntimeTestFixtures.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQModel.h"
#include "ZQStore.h"
#include "ZQText.h"

namespace
{
	// "own" is per player (no binding, user scope); "machine" is not (machine scope); "late" waits
	// for a per-player driver; "cvar" is a console variable; the presets set per-player ids only,
	// or one shared id too.
	const char* const PlayerRecipe = R"(page p "P" {
  slider own "Own" {
    range 0 .. 1
    default 0.25
  }
  slider own2 "Own 2" {
    range 0 .. 1
    default 0.25
  }
  slider machine "Machine" {
    range 0 .. 1
    default 0.25
    scope machine
  }
  slider late "Late" {
    bind driver test.late
    range 0 .. 1
    default 0.25
  }
  toggle cvar "Console" {
    bind cvar t.PlayerEntryFlag
  }
  toggle local "Local" {
    bind reflect "/Script/TavroSettings.TavroSettingsPlayerSubsystem" get IsPrimaryPlayer set SetPauseMenuAllowed
  }
  toggle scoped "Scoped" {
    bind reflect "/Script/ReflectTestTypes.ReflectTestAudioSubsystem" get GetMuted set SetMuted scope localplayer
  }
  toggle game "Game" {
    bind reflect "/Script/ReflectTestTypes.ReflectTestAudioSubsystem" get GetMuted set SetMuted
  }
  choice both "Both" {
    options {
      low "Low" {
        set p.own 0
        set p.own2 0
      }
      custom "Custom"
    }
    fallback custom
  }
  choice mixed "Mixed" {
    options {
      low "Low" {
        set p.own 0
        set p.machine 0
      }
      custom "Custom"
    }
    fallback custom
  }
}
)";

	// DescribeEntry indexes this array with the numeric value of Entry->Mode, so the order of the
	// names has to follow the order of the enum, and a mode added there needs a name here or the
	// lookup reads past the end.
	const TCHAR* const ModeNames[] = {TEXT("shared"), TEXT("own document"), TEXT("in memory")};

	// Turns an entry into one comparable line such as "own document, index 1, primary false". The
	// index and primary parts come from the entry's facts and not from the player, so a comparison
	// also checks that the runtime stored those facts. A player without an entry gives "no entry"
	// instead of a crash in the test.
	FString DescribeEntry(const FZQRuntime& Runtime, const ULocalPlayer* Player)
	{
		const FZQRuntime::FZQPlayerEntry* Entry = Runtime.FindPlayerEntry(Player);
		if (!Entry)
		{
			return TEXT("no entry");
		}
		return FString::Printf(TEXT("%s, index %s, primary %s"), ModeNames[uint8(Entry->Mode)], *ZQText::ToFString(Entry->Facts.FindRef(TEXT("player.index")).ToText()),
			*ZQText::ToFString(Entry->Facts.FindRef(TEXT("player.primary")).ToText()));
	}
}

class FTavroPlayerEntryTest : public FTavroRuntimeTest
{
protected:
	// Starts the game before the recipe is compiled, so the players have already joined when their
	// per-player ids become known. The check on UseRecipe is an EXPECT because the ASSERT macros
	// of GoogleTest return without a value and cannot be used in a function that returns a
	// reference.
	FZQRuntime& StartWith(int32 NumPlayers)
	{
		StartGame(NumPlayers);
		FZQRuntime& Runtime = RequireEngineRuntime();
		EXPECT_TRUE(UseRecipe(Runtime, PlayerRecipe));
		return Runtime;
	}
};

TEST_F(FTavroPlayerEntryTest, EachLocalPlayerJoinsWithTheModeOfItsGameAndIndex)
{
	// The log is emptied before the game starts, since the joins counted below happen during that
	// start. Clearing it any later would lose the lines.
	ClearLog();
	FZQRuntime& Runtime = StartWith(2);
	StandIn::FGameStartOptions Second;
	Second.WorldType = EWorldType::PIE;
	// The second game's player is also at index 0 and primary, yet is expected to be "in memory"
	// and not "shared". The pair shows that the mode depends on the game as well as on the index.
	UGameInstance* SecondGame = StandIn::StartGame(Second);
	EXPECT_EQ(U8(DescribeEntry(Runtime, GetLocalPlayer(0))), "shared, index 0, primary true");
	EXPECT_EQ(U8(DescribeEntry(Runtime, GetLocalPlayer(1))), "own document, index 1, primary false");
	EXPECT_EQ(U8(DescribeEntry(Runtime, SecondGame->GetLocalPlayers()[0])), "in memory, index 0, primary true");
	EXPECT_EQ(CountLogLines(TEXT("Local player 0 joined: player 1, the shared values.")), 1) << U8(DescribeLog());
	EXPECT_EQ(CountLogLines(TEXT("Local player 0 joined: own values in memory (another game of this process, nothing saved).")), 1);
	// The runtime had started when the player joined; its document number comes with the storage.
	EXPECT_EQ(CountLogLinesContaining(TEXT("Local player 1 joined: own values")), 1);
	// Two players of the first game and one of the second. The same count is checked again after
	// the repeated join and the null join, so neither may add an entry.
	EXPECT_EQ(Runtime.GetPlayerEntries().Num(), 3);
	// Joining again changes nothing; the store returned is the entry's.
	EXPECT_EQ(Runtime.AddPlayer(GetLocalPlayer(1)), Runtime.FindPlayerEntry(GetLocalPlayer(1))->Store.Get());
	EXPECT_EQ(Runtime.AddPlayer(nullptr), nullptr);
	EXPECT_EQ(Runtime.GetPlayerEntries().Num(), 3);
	EXPECT_EQ(UTavroSettingsPlayerSubsystem::Get(GetLocalPlayer(1))->GetLocalPlayer(), GetLocalPlayer(1));
}

TEST_F(FTavroPlayerEntryTest, PlayersThatLeaveTakeTheirEntriesAndTheOthersFactsFollow)
{
	FZQRuntime& Runtime = StartWith(2);
	UGameInstance* Game = GetGameInstance();
	ULocalPlayer* Second = GetLocalPlayer(1);
	// Removing index 0 moves the second player down from index 1, which is why its facts have to
	// be refreshed although nothing was done to that player itself.
	Game->RemoveLocalPlayer(GetLocalPlayer(0));
	EXPECT_EQ(Runtime.GetPlayerEntries().Num(), 1);
	// The remaining player is index 0 now; its mode stays.
	EXPECT_EQ(U8(DescribeEntry(Runtime, Second)), "own document, index 0, primary true");
	// Being primary at index 0 does not make a player the shared one. The mode was chosen at
	// joining, so after the first player has left nobody holds the shared values until a new
	// player joins at index 0.
	EXPECT_EQ(Runtime.FindSharedPlayer(), nullptr);
	Game->RemoveLocalPlayer(Second);
	EXPECT_EQ(Runtime.GetPlayerEntries().Num(), 0);

	// A player joining at index 0 later holds the shared values again.
	FString Error;
	ULocalPlayer* Joined = Game->CreateLocalPlayer(0, Error, true);
	ASSERT_NE(Joined, nullptr) << U8(Error);
	EXPECT_EQ(U8(DescribeEntry(Runtime, Joined)), "shared, index 0, primary true");
	EXPECT_EQ(Runtime.FindSharedPlayer(), Joined);
}

TEST_F(FTavroPlayerEntryTest, DocumentNumbersFollowThePlatformUserWithSlotsAndTheIndexWithFiles)
{
	FZQRuntime& Runtime = StartWith(3);
	FZQRuntime::FZQPlayerEntry& Second = *Runtime.FindPlayerEntry(GetLocalPlayer(1));
	FZQRuntime::FZQPlayerEntry& Third = *Runtime.FindPlayerEntry(GetLocalPlayer(2));
	// The platform user id 3 differs from the local index 1, so the number chosen below shows
	// which of the two it was taken from.
	GetLocalPlayer(1)->SetPlatformUserId(FPlatformUserId::CreateFromInternalId(3));
	struct FCase
	{
		const char* Name;
		bool bSlots;
		int32 ThirdsNumber;
		int32 Expected;
	};
	// The second player prefers number 3 with slots and 1 with files. With the third player at -1
	// neither is taken and the preference wins. If the third holds 3, the slot case falls back to
	// 1; if it holds 1, the file case goes on to 2. Number 0 is not handed out as a fallback.
	const FCase Cases[] = {
		{"slots: the platform user index", true, -1, 3},
		{"files: the local player index", false, -1, 1},
		{"slots, the platform user's number taken", true, 3, 1},
		{"files, the index taken: the smallest free number", false, 1, 2},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The number is written straight into the third player's entry, so a collision can be set
		// up without saving or loading a document.
		Third.DocumentNumber = Case.ThirdsNumber;
		EXPECT_EQ(Runtime.ChooseDocumentNumber(Second, Case.bSlots), Case.Expected);
	}
	StandIn::FGameStartOptions Other;
	Other.WorldType = EWorldType::PIE;
	UGameInstance* SecondGame = StandIn::StartGame(Other);
	// A player whose values stay in memory gets 0 whatever its index is. The entry is looked up
	// afresh here, and the two references taken above are no longer used once the second game has
	// added its player.
	EXPECT_EQ(Runtime.ChooseDocumentNumber(*Runtime.FindPlayerEntry(SecondGame->GetLocalPlayers()[0]), false), 0);
}

TEST_F(FTavroPlayerEntryTest, OnlyUserValuesThatLiveInTheStoreOrPerLocalPlayerArePerPlayer)
{
	FZQRuntime& Runtime = StartWith(1);
	// The ids are joined in the order the runtime iterates them, so the expected text fixes their
	// alphabetical order too. p.scoped and p.game bind the same functions and differ in "scope
	// localplayer" alone, which is what puts the first in the list. p.both qualifies because both
	// ids it sets do, while p.machine keeps p.mixed out.
	TArray<FString> Ids;
	for (const std::string& Id : Runtime.GetPerPlayerIds())
	{
		Ids.Add(ZQText::ToFString(Id));
	}
	// Not machine, not a console variable, not a game-instance reflection, not p.late without its
	// driver, not a preset that sets a shared id.
	EXPECT_EQ(U8(FString::Join(Ids, TEXT(" "))), "p.both p.local p.own p.own2 p.scoped");
}

TEST_F(FTavroPlayerEntryTest, RegisteringAPerPlayerDriverGivesEachPlayerItsOwnValue)
{
	FZQRuntime& Runtime = StartWith(2);
	ULocalPlayer* Second = GetLocalPlayer(1);
	// The shared value 0.75, the set-aside value 0.5 and the recipe default 0.25 all differ, so
	// each reading below tells which source it came from.
	Runtime.GetSharedStore()->LoadValues({{"p.late", zq::Value::FromNumber(0.75)}});
	FZQRuntime::FZQPlayerEntry& Entry = *Runtime.FindPlayerEntry(Second);
	// Read from its document while the id was shared.
	Entry.AsideValues["p.late"] = zq::Value::FromNumber(0.5);
	// The recipe has no p.removed. Registering the driver must leave this value where it is,
	// because it takes back just the values whose ids have become per player.
	Entry.AsideValues["p.removed"] = zq::Value::FromNumber(1);
	// Until the driver is there p.late is a shared id, so the second player reads the shared 0.75
	// even though 0.5 is waiting in its entry.
	EXPECT_EQ(ShownValue(Runtime.GetSettingValueForPlayer(TEXT("p.late"), Second)), "0.75");

	Runtime.RegisterDriver(MakeShared<FCountingDriver>(TEXT("test.late"), true));
	EXPECT_TRUE(Runtime.GetPerPlayerIds().count("p.late"));
	EXPECT_EQ(ShownValue(Runtime.GetSettingValueForPlayer(TEXT("p.late"), Second)), "0.5");
	EXPECT_EQ(ShownValue(Runtime.GetSettingValueForPlayer(TEXT("p.late"), GetLocalPlayer(0))), "0.75");
	// The value of p.late has moved from the aside values into the player's store and p.removed is
	// what remains. A copy left behind would make the size 2.
	EXPECT_EQ(Entry.AsideValues.size(), 1u);
	EXPECT_TRUE(Entry.AsideValues.count("p.removed"));
}

TEST_F(FTavroPlayerEntryTest, ADriverRegisteredWhileRunningGetsTheSavedValuesOfItsSettings)
{
	const char* const LateRecipe = R"(page r "R" {
  slider shared "Shared" {
    bind driver test.shared
    range 0 .. 1
    default 0.25
  }
  slider mine "Mine" {
    bind driver test.mine
    range 0 .. 1
    default 0.25
  }
  slider unsaved "Unsaved" {
    bind driver test.unsaved
    range 0 .. 1
    default 0.25
  }
  slider refused "Refused" {
    bind driver test.refused
    range 0 .. 1
    default 0.25
  }
}
)";
	StartGame(2);
	FZQRuntime& Runtime = RequireEngineRuntime();
	ASSERT_TRUE(UseRecipe(Runtime, LateRecipe));
	const zq::Value Saved = zq::Value::FromNumber(0.75);
	// r.unsaved is left out on purpose, so its driver has nothing to receive and its setting stays
	// at the default 0.25.
	Runtime.GetSharedStore()->LoadValues({{"r.shared", Saved}, {"r.mine", Saved}, {"r.refused", Saved}});
	// Read from the second player's document while no driver made the id per player.
	Runtime.FindPlayerEntry(GetLocalPlayer(1))->AsideValues["r.mine"] = zq::Value::FromNumber(0.5);
	// Applies lists what the driver received, as the player followed by the value: "p1 0.5" is the
	// player at index 1, and "-" stands for an apply without a player. Finishes counts the
	// FinishApply calls, which come to one for a shared driver and one per player for a per-player
	// driver, and to none when nothing was applied.
	struct FCase
	{
		const TCHAR* Key;
		bool bPerPlayer;
		bool bRefuse;
		const TCHAR* Applies;
		int32 Finishes;
		// The shared value afterwards: saved, current, pending.
		const char* Id;
		const char* Shared;
	};
	const FCase Cases[] = {
		{TEXT("test.shared"), false, false, TEXT("- 0.75"), 1, "r.shared", "saved 0.75, current 0.75, pending none"},
		// Keys match ignoring case; the second player keeps its own value, the first gets the shared one.
		{TEXT("TEST.Mine"), true, false, TEXT("p0 0.75, p1 0.5"), 2, "r.mine", "saved 0.75, current 0.75, pending none"},
		{TEXT("test.unsaved"), false, false, TEXT(""), 0, "r.unsaved", "saved none, current 0.25, pending none"},
		// The engine keeps its own value: it is in force, the saved one stays for the next start.
		{TEXT("test.refused"), false, true, TEXT("- 0.75"), 1, "r.refused", "saved 0.75, current 0.4, pending none"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.Key));
		const TSharedRef<FCountingDriver> Driver = MakeShared<FCountingDriver>(Case.Key, Case.bPerPlayer);
		Driver->bRefuse = Case.bRefuse;
		// The engine value 0.4 is neither the saved 0.75 nor the default 0.25, so a current value
		// of 0.4 in the refused case can only have been read back from the driver. It and bRefuse
		// are set before registration, because registering is what triggers the apply.
		Driver->EngineValue = zq::Value::FromNumber(0.4);
		// The event log has to listen before the driver is registered, since the change event is
		// raised during that call. It is expected for the unsaved setting too, where no value was
		// applied.
		FValueEventLog Events(Runtime);
		Runtime.RegisterDriver(Driver);
		EXPECT_EQ(U8(FString::Join(Driver->Applies, TEXT(", "))), U8(Case.Applies));
		EXPECT_EQ(Driver->Finishes, Case.Finishes);
		EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), Case.Id), Case.Shared);
		EXPECT_GE(Events.ValuesChanged, 1);
	}
	StopGame();

	// A runtime that may not serve the engine, or has not started, leaves a new driver alone.
	FZQRuntimeOptions HostOptions;
	HostOptions.StorageFolder = TEXT("Host");
	for (const bool bHostFolder : {false, true})
	{
		SCOPED_TRACE(bHostFolder ? "host folder" : "not started");
		const TSharedRef<FZQRuntime> Other = MakeRuntime(bHostFolder ? HostOptions : FZQRuntimeOptions());
		ASSERT_TRUE(UseRecipe(*Other, LateRecipe));
		Other->GetSharedStore()->LoadValues({{"r.shared", Saved}});
		const TSharedRef<FCountingDriver> Driver = MakeShared<FCountingDriver>(TEXT("test.shared"), false);
		Other->RegisterDriver(Driver);
		// The host-folder runtime is also asked outright to reapply the driver's settings. The
		// saved 0.75 must still not reach the driver, so the restriction holds for this call as
		// well as for registration.
		if (bHostFolder)
		{
			Other->ReapplyDriverSettings(TEXT("test.shared"));
		}
		EXPECT_TRUE(Driver->Applies.IsEmpty());
	}
}

TEST_F(FTavroPlayerEntryTest, AValueWhoseIdStopsBeingPerPlayerWaitsAsideAcrossCompiles)
{
	FZQRuntime& Runtime = StartWith(2);
	ULocalPlayer* Second = GetLocalPlayer(1);
	// The second player's own 0.5 differs from the default 0.25, which the first player keeps, so
	// later readings show whose value is returned.
	ASSERT_EQ(Runtime.SetSettingValue(TEXT("p.own"), zq::Value::FromNumber(0.5), true, Second), 1);

	// The next recipes make p.own a machine setting, then a user setting again.
	std::string Machine = PlayerRecipe;
	// The default line occurs in several sliders, so the search includes the start of own2 to hit
	// the one belonging to p.own. Replacing zero characters inserts the scope line in front of it.
	// If the recipe text is changed and the pattern no longer matches, the position is npos and
	// replace is out of range.
	Machine.replace(Machine.find("    default 0.25\n  }\n  slider own2"), 0, "    scope machine\n");
	ASSERT_TRUE(UseRecipe(Runtime, Machine, true));
	// The entry is fetched after the compile, and again after the next one, instead of being kept
	// across them.
	FZQRuntime::FZQPlayerEntry& Entry = *Runtime.FindPlayerEntry(Second);
	EXPECT_EQ(ShownValue(Entry.AsideValues["p.own"]), "0.5");
	// While p.own is a machine setting the second player reads the shared store, which still has
	// the default 0.25. Its own 0.5 is out of force but not lost.
	EXPECT_EQ(ShownValue(Runtime.GetSettingValueForPlayer(TEXT("p.own"), Second)), "0.25");

	ASSERT_TRUE(UseRecipe(Runtime, PlayerRecipe, true));
	EXPECT_EQ(ShownValue(Runtime.GetSettingValueForPlayer(TEXT("p.own"), Second)), "0.5");
	// Taking the value back also removes it from the aside values, so the same value is never held
	// in two places.
	EXPECT_TRUE(Runtime.FindPlayerEntry(Second)->AsideValues.empty());
	EXPECT_EQ(ShownValue(Runtime.GetSettingValueForPlayer(TEXT("p.own"), GetLocalPlayer(0))), "0.25");
}

TEST_F(FTavroPlayerEntryTest, ReadersGetTheirPlayersStoreForPerPlayerIdsAndTheSharedOneForTheRest)
{
	FZQRuntime& Runtime = StartWith(2);
	// The shared store gets 0.75 for both ids and the second player then gets 0.5 for p.own alone.
	// In the cases below 0.5 therefore means the player's store and 0.75 the shared one.
	Runtime.GetSharedStore()->LoadValues({{"p.own", zq::Value::FromNumber(0.75)}, {"p.machine", zq::Value::FromNumber(0.75)}});
	ASSERT_EQ(Runtime.SetSettingValue(TEXT("p.own"), zq::Value::FromNumber(0.5), true, GetLocalPlayer(1)), 1);
	struct FCase
	{
		const TCHAR* Id;
		int32 Player;
		const char* Value;
	};
	// Player -1 becomes a null player, which reads the shared value like player 0 does. The second
	// player gets 0.75 for p.machine because that id is not per player, and an id the recipe lacks
	// gives no value instead of a default.
	const FCase Cases[] = {
		{TEXT("p.own"), 1, "0.5"},
		{TEXT("p.own"), 0, "0.75"},
		{TEXT("p.own"), -1, "0.75"},
		{TEXT("p.machine"), 1, "0.75"},
		{TEXT("p.nothing"), 1, "none"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.Id) + " " + std::to_string(Case.Player));
		ULocalPlayer* Player = Case.Player >= 0 ? GetLocalPlayer(Case.Player) : nullptr;
		EXPECT_EQ(ShownValue(Runtime.GetSettingValueForPlayer(Case.Id, Player)), Case.Value);
	}
}

TEST_F(FTavroPlayerEntryTest, PlayerFactsAreThatPlayersAndTheGamepadFactSetsItsOpposites)
{
	FZQRuntime& Runtime = StartWith(2);
	ULocalPlayer* Second = GetLocalPlayer(1);
	// Without a fact of its own the player's store reads the runtime's: no gamepad, so keyboard and mouse.
	struct FCase
	{
		zq::Value Gamepad;
		const char* Keyboard;
		const char* StoreGamepad;
		const char* StoreKeyboard;
	};
	// The last row passes an empty value, which takes the fact away instead of setting it to
	// false. The player's own facts then show "none" for the opposites, while its store falls back
	// to the runtime's facts and shows no gamepad. It follows the two set states, so it also
	// proves that the derived keyboard and mouse facts are cleared.
	const FCase Cases[] = {
		{zq::Value::FromBool(true), "false", "true", "false"},
		{zq::Value::FromBool(false), "true", "false", "true"},
		{zq::Value(), "none", "false", "true"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(ShownValue(Case.Gamepad));
		// The name is given in mixed case and read back in lower case, so facts are matched
		// without regard to case.
		Runtime.SetPlayerFact(Second, TEXT("Input.Gamepad"), Case.Gamepad);
		zq::Store& Store = *Runtime.FindPlayerEntry(Second)->Store;
		EXPECT_EQ(ShownValue(Store.GetFact("input.gamepad")), Case.StoreGamepad);
		EXPECT_EQ(ShownValue(Store.GetFact("input.keyboard")), Case.StoreKeyboard);
		EXPECT_EQ(ShownValue(Store.GetFact("input.mouse")), Case.StoreKeyboard);
		EXPECT_EQ(ShownValue(Runtime.FindPlayerEntry(Second)->Facts.FindRef(TEXT("input.mouse"))), Case.Keyboard);
		// Both players are in one game, so this guards against the derived facts being written for
		// the wrong player.
		EXPECT_FALSE(Runtime.FindPlayerEntry(GetLocalPlayer(0))->Facts.Contains(TEXT("input.keyboard")));
	}
	// The player's facts survive the rebuild of its store by a compile.
	Runtime.SetPlayerFact(Second, TEXT("menu.compact"), zq::Value::FromBool(true));
	// The compile replaces the player's store, so both a fact set by a caller and the player.index
	// given at joining must be copied from the entry into the new store.
	ASSERT_TRUE(UseRecipe(Runtime, PlayerRecipe, true));
	EXPECT_EQ(ShownValue(Runtime.FindPlayerEntry(Second)->Store->GetFact("menu.compact")), "true");
	EXPECT_EQ(ShownValue(Runtime.FindPlayerEntry(Second)->Store->GetFact("player.index")), "1");
}

TEST_F(FTavroPlayerEntryTest, KeyBindingsAreKeptForPlayersWithValuesOfTheirOwn)
{
	FZQRuntime& Runtime = StartWith(2);
	zq::BindingOverrides Overrides;
	Overrides["jump"] = {"SpaceBar"};
	// The dirty flag is cleared first, so that a later change of it can only come from the key
	// bindings set below.
	Runtime.GetSavedDocuments().SetDirty(false);
	Runtime.SetPlayerKeyBindings(GetLocalPlayer(0), Overrides);
	// The shared player's bindings are not kept in its entry, so the call above has no effect:
	// nothing is found afterwards and nothing is marked for saving.
	EXPECT_EQ(Runtime.FindPlayerKeyBindings(GetLocalPlayer(0)), nullptr);
	EXPECT_FALSE(Runtime.GetSavedDocuments().IsDirty());
	Runtime.SetPlayerKeyBindings(GetLocalPlayer(1), Overrides);
	ASSERT_NE(Runtime.FindPlayerKeyBindings(GetLocalPlayer(1)), nullptr);
	EXPECT_EQ(Runtime.FindPlayerKeyBindings(GetLocalPlayer(1))->Find("jump")->front(), "SpaceBar");
	EXPECT_TRUE(Runtime.GetSavedDocuments().IsDirty());
	EXPECT_EQ(Runtime.FindPlayerKeyBindings(nullptr), nullptr);

	// The input service's entries: the shared player is primary, a player of its own is not; the
	// rows Enhanced Input keeps in its own key profile are not saved by the plugin.
	FZQInputService& Input = Runtime.GetInputService();
	EXPECT_TRUE(Input.Bridge.IsPrimaryPlayer(nullptr));
	EXPECT_TRUE(Input.Bridge.IsPrimaryPlayer(GetLocalPlayer(0)));
	EXPECT_FALSE(Input.Bridge.IsPrimaryPlayer(GetLocalPlayer(1)));
	// A null player addresses the primary entry, the same one player 0 uses, so the bindings
	// restored here are visible when player 0 is asked below.
	Input.RestoreSavedBindings(Overrides, nullptr);
	EXPECT_EQ(Input.Bridge.PrimaryEntry.Overrides.count("jump"), 1u);
	Input.Bridge.PrimaryEntry.ProfileRows["jump"] = {"J"};
	Input.Bridge.PrimaryEntry.Overrides["crouch"] = {"C"};
	// The primary entry now overrides jump and crouch, and jump also has a profile row. Leaving
	// that one out makes one binding to save, crouch.
	EXPECT_EQ(Input.GetSavedBindings(GetLocalPlayer(0)).size(), 1u);
	EXPECT_EQ(Input.GetSavedBindings(GetLocalPlayer(0)).count("crouch"), 1u);
	// The bindings given to the runtime for the second player earlier are not in the input
	// service. They appear there once RestoreSavedBindings is called for that player.
	EXPECT_TRUE(Input.GetSavedBindings(GetLocalPlayer(1)).empty());
	Input.RestoreSavedBindings(Overrides, GetLocalPlayer(1));
	EXPECT_EQ(Input.GetSavedBindings(GetLocalPlayer(1)).count("jump"), 1u);
}

TEST_F(FTavroPlayerEntryTest, TheUiScaleAndKeyBindingAccessorsFollowTheHostThenTheProject)
{
	// The class default object and the look override are shared by the whole process, so the end
	// of the test puts both back. The checks in between are EXPECTs, which let those last lines
	// run even when one of them fails.
	UTavroSettingsProjectSettings* ProjectSettings = GetMutableDefault<UTavroSettingsProjectSettings>();
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	EXPECT_EQ(Runtime->GetUiScale(), 1.0f);
	EXPECT_TRUE(Runtime->ManagesKeyBindings());
	ProjectSettings->FontScale = 1.25f;
	ProjectSettings->bManageKeyBindings = false;
	EXPECT_EQ(Runtime->GetUiScale(), 1.25f);
	EXPECT_FALSE(Runtime->ManagesKeyBindings());
	// An option set by the host wins over the project setting, which is still false at this point.
	Runtime->GetMutableOptions().ManageKeyBindings = true;
	EXPECT_TRUE(Runtime->ManagesKeyBindings());
	ZQLookOverride::Get().FontScale = 2.0f;
	ZQLookOverride::Get().bSet = true;
	// An override that is set has no effect until the runtime's options ask for it, so the
	// project's 1.25 stays in force here and 2.0 follows once bUseLookOverride is true.
	EXPECT_EQ(Runtime->GetUiScale(), 1.25f);
	Runtime->GetMutableOptions().bUseLookOverride = true;
	EXPECT_EQ(Runtime->GetUiScale(), 2.0f);
	ZQLookOverride::Get() = ZQLookOverride();
	ProjectSettings->FontScale = 1.0f;
	ProjectSettings->bManageKeyBindings = true;
}

namespace
{
	// A driver a game registers for the whole process: two options, one of them not available.
	class FProcessWideChoiceDriver final : public ITavroSettingsDriver
	{
	public:
		FName GetKey() const override { return TEXT("test.process"); }
		// Availability hangs on the "mode" parameter written after the driver key in the recipe,
		// so one driver is available for p.speed and unavailable for p.mixed.
		bool IsAvailable(const FTavroDriverContext& Context) const override { return Context.Parameters.FindRef(TEXT("mode")) == TEXT("on"); }
		// The setting id is part of the text so that a test can see the context was passed on for
		// the right setting. The reason is given whether or not the driver is available.
		FText GetUnavailableReason(const FTavroDriverContext& Context) const override { return FText::FromString(TEXT("Off for ") + Context.SettingId); }
		FTavroSettingsValue Read(const FTavroDriverContext&) const override { return FTavroSettingsValue(); }
		bool Apply(const FTavroDriverContext&, const FTavroSettingsValue&) override { return true; }
		void GetOptions(const FTavroDriverContext&, TArray<FTavroSettingOption>& OutOptions) const override
		{
			FTavroSettingOption& Fast = OutOptions.AddDefaulted_GetRef();
			Fast.Id = TEXT("fast");
			Fast.Label = FText::FromString(TEXT("Fast"));
			Fast.bEnabled = true;
			FTavroSettingOption& Slow = OutOptions.AddDefaulted_GetRef();
			Slow.Id = TEXT("slow");
			Slow.Label = FText::FromString(TEXT("Slow"));
			Slow.bEnabled = false;
			Slow.DisabledReason = FText::FromString(TEXT("Not on this machine."));
		}
		bool IsPerPlayer() const override { return false; }
		bool GetAuxFlag() const override { return false; }
		void FinishApply() override {}
	};
}

TEST_F(FTavroPlayerEntryTest, AProcessWideDriversOptionsAndReasonReachTheOptionRows)
{
	// The driver is registered before the runtime is made and is never handed to it, so finding it
	// by its key shows that process-wide drivers are picked up.
	ITavroSettingsDriver::RegisterProcessWide(MakeShared<FProcessWideChoiceDriver>());
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	ASSERT_TRUE(UseRecipe(*Runtime, R"(page p "P" {
  choice speed "Speed" {
    bind driver test.process mode=on
    options from test.process
  }
  choice mixed "Mixed" {
    bind driver test.process mode=off
    options from test.process
    options {
      slow "Slow in the recipe"
    }
  }
}
)"));
	struct FCase
	{
		const char* Id;
		const TCHAR* Rows;
		bool bAvailable;
		const TCHAR* Reason;
	};
	// For p.mixed the recipe's slow row replaces the driver's, so it is enabled and the driver's
	// disabled reason is gone with it; fast is then added after it. Availability does not affect
	// the rows: p.mixed lists its options although its driver is off.
	const FCase Cases[] = {
		{"p.speed", TEXT("fast Fast on; slow Slow off (Not on this machine.)"), true, TEXT("Off for p.speed")},
		// Recipe options come first and win over a source row of the same id.
		{"p.mixed", TEXT("slow Slow in the recipe on; fast Fast on"), false, TEXT("Off for p.mixed")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Id);
		const zq::Setting& Setting = *Runtime->GetModel().FindSetting(Case.Id);
		TArray<FString> Rows;
		for (const FZQOptionView& Row : Runtime->BuildSettingOptions(Setting, *Runtime->GetSharedStore()))
		{
			Rows.Add(FString::Printf(TEXT("%s %s %s"), *Row.Id, *Row.Label.ToString(), Row.bEnabled ? TEXT("on") : TEXT("off")) +
				(Row.Reason.IsEmpty() ? FString() : TEXT(" (") + Row.Reason.ToString() + TEXT(")")));
		}
		EXPECT_EQ(U8(FString::Join(Rows, TEXT("; "))), U8(Case.Rows));
		FZQSettingDriver& Driver = *Runtime->FindDriver(Setting);
		// The player is null because the driver serves the whole process. The call goes through
		// the runtime's driver interface, so the parameters, the setting id and the reason must
		// all be carried over to the game's driver.
		const FZQDriverContext Context{&*Runtime, &Setting, nullptr};
		EXPECT_EQ(Driver.IsAvailable(Context), Case.bAvailable);
		EXPECT_EQ(U8(Driver.GetUnavailableReason(Context).ToString()), U8(Case.Reason));
	}
	// Only enabled rows are values the setting takes.
	EXPECT_EQ(Runtime->SetSettingValue(TEXT("p.speed"), zq::Value::FromString("slow"), true, nullptr), 3);
}

// Here the recipes are files in the project's recipe folder, so changes arrive through
// ReloadRecipes and not through UseRecipe.
class FTavroPlayerRecompileTest : public FTavroRecipeFolderTest
{
};

TEST_F(FTavroPlayerRecompileTest, APlayersValuesSurviveReloadsAndWaitAsideWhileTheirIdIsShared)
{
	const std::string UserRecipe = "zqset 1\npage p \"P\" {\n  slider own \"Own\" {\n    range 0 .. 1\n    default 0.25\n  }\n}\n";
	std::string MachineRecipe = UserRecipe;
	// This recipe has one default line, so the plain search is enough to insert the scope in front
	// of it.
	MachineRecipe.replace(MachineRecipe.find("    default"), 0, "    scope machine\n");
	WriteFile(ProjectRecipeDir() + TEXT("a.zqset"), UserRecipe);
	StartGame(2);
	FZQRuntime& Runtime = RequireEngineRuntime();
	ULocalPlayer* Second = GetLocalPlayer(1);
	ASSERT_EQ(Runtime.SetSettingValue(TEXT("p.own"), zq::Value::FromNumber(0.5), false, Second), 1);
	struct FStep
	{
		const char* Name;
		const std::string* Recipe;
		const char* Value;
		const char* Aside;
	};
	// The steps build on each other and their order matters: the value set once before the loop
	// has to survive a reload of the same text, step aside when the id becomes shared, and return
	// in the last step without being set again.
	const FStep Steps[] = {
		{"an unchanged reload", &UserRecipe, "0.5", "none"},
		{"the setting is a machine setting", &MachineRecipe, "0.25", "0.5"},
		{"and a user setting again", &UserRecipe, "0.5", "none"},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		WriteFile(ProjectRecipeDir() + TEXT("a.zqset"), *Step.Recipe);
		Runtime.ReloadRecipes();
		const FZQRuntime::FZQPlayerEntry& Entry = *Runtime.FindPlayerEntry(Second);
		EXPECT_EQ(ShownValue(Runtime.GetSettingValueForPlayer(TEXT("p.own"), Second)), Step.Value);
		// A lookup with find leaves the map as it is, so looking for a value that is not aside
		// does not create an empty one.
		const auto Aside = Entry.AsideValues.find("p.own");
		EXPECT_EQ(Aside == Entry.AsideValues.end() ? "none" : ShownValue(Aside->second), Step.Aside);
		EXPECT_EQ(ShownValue(Runtime.GetSettingValueForPlayer(TEXT("p.own"), GetLocalPlayer(0))), "0.25");
	}
	StopGame();
}

TEST_F(FTavroPlayerRecompileTest, APlayersSavedValuesEngineDefaultsAndRestartFlagsSurviveAReload)
{
	const std::string Recipe = "zqset 1\npage p \"P\" {\n"
							   "  slider own \"Own\" {\n    range 0 .. 1\n    default 0.25\n  }\n"
							   "  slider restart \"Restart\" {\n    range 0 .. 1\n    default 0.25\n    apply restart\n  }\n"
							   "  slider unchanged \"Unchanged\" {\n    range 0 .. 1\n    default 0.25\n    apply restart\n  }\n"
							   "  slider gamma \"Gamma\" {\n    range 0 .. 5\n  }\n}\n";
	WriteFile(ProjectRecipeDir() + TEXT("a.zqset"), Recipe);
	StartGame(2);
	FZQRuntime& Runtime = RequireEngineRuntime();
	ULocalPlayer* Second = GetLocalPlayer(1);
	Runtime.RecordEngineDefault("p.gamma", zq::Value::FromNumber(3));
	// p.gamma has no default in the recipe, so the 3 expected after the reload can only be the
	// recorded engine default. It is given to the runtime and to the second player's store, as
	// both are checked.
	Runtime.FindPlayerEntry(Second)->Store->SetEngineDefault("p.gamma", zq::Value::FromNumber(3));
	ASSERT_EQ(Runtime.SetSettingValue(TEXT("p.own"), zq::Value::FromNumber(0.5), false, Second), 1);
	ASSERT_NE(Runtime.SetSettingValue(TEXT("p.restart"), zq::Value::FromNumber(0.75), false, Second), 3);
	// A changed file: the reload compiles a new set and rebuilds every store.
	WriteFile(ProjectRecipeDir() + TEXT("b.zqset"), "zqset 1\npage h \"H\" { }\n");
	// The added page has no settings, so the reload changes no definition and any value that
	// differs afterwards was lost in rebuilding the stores.
	Runtime.ReloadRecipes();

	struct FCase
	{
		const char* Id;
		const char* Value;
		bool bRestart;
		const char* FirstPlayerValue;
	};
	// p.unchanged also applies on restart but was never set, so its flag must stay false: the
	// reload has to carry over the flags that were raised and not raise one for every restart
	// setting.
	const FCase Cases[] = {
		{"p.own", "0.5", false, "0.25"},
		{"p.restart", "0.75", true, "0.25"},
		{"p.unchanged", "0.25", false, "0.25"},
		{"p.gamma", "3", false, "3"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Id);
		const zq::StoreEntry* Entry = Runtime.FindPlayerEntry(Second)->Store->FindOwnEntry(Case.Id);
		ASSERT_NE(Entry, nullptr);
		EXPECT_EQ(ShownValue(Entry->Current), Case.Value);
		EXPECT_EQ(Entry->bRestartRequired, Case.bRestart);
		EXPECT_EQ(ShownValue(Runtime.GetSettingValueForPlayer(ZQText::ToFString(Case.Id), GetLocalPlayer(0))), Case.FirstPlayerValue);
	}
	// Setting the value the player started with again asks for no restart.
	Runtime.SetSettingValue(TEXT("p.restart"), zq::Value::FromNumber(0.25), false, Second);
	// The start value 0.25 must have survived the reload as well. Had the rebuilt store taken the
	// current 0.75 as its starting point, going back to 0.25 would count as a change and the flag
	// would stay up.
	EXPECT_FALSE(Runtime.FindPlayerEntry(Second)->Store->FindOwnEntry("p.restart")->bRestartRequired);
	StopGame();
}
