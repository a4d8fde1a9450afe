// The player subsystem of games with one to four local players: its start and stop, the relays of
// the runtime's and the input service's events, a controller change, a player's engine values
// applied again, the pause while screens are open, the opening rules, and the value conversions.
#include "Blueprint/ZQLibraryValues.h"
#include "Drivers/ZQSettingDriver.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Input/ZQInputService.h"
#include "HAL/FileManager.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "PlayersTest.h"
#include "StandIn/EngineStandIn.h"
#include "ZQModel.h"
#include "ZQStore.h"

#include <cmath>
#include <limits>

namespace
{
	// "own" is kept by player 2's own store; "machine" is read from the shared values by everyone.
	const char* const RelayRecipe = R"(page p "P" {
  slider own "Own" {
    range 0 .. 1
    default 0.25
  }
  slider machine "Machine" {
    range 0 .. 1
    default 0.25
    scope machine
  }
}
)";

	// A per-player driver (or one never available) that writes "read", "apply <id> <value>" and
	// "finish <key>" to a journal; its reads give nothing, so that every read of the engine asks again.
	class FPlayerJournalDriver final : public FZQSettingDriver
	{
	public:
		// The journal is kept by reference, so the array passed in must outlive each driver made
		// with it. Availability is fixed here for the driver's whole life.
		FPlayerJournalDriver(const TCHAR* InKey, bool bInAvailable, TArray<FString>& InJournal) : Key(InKey), bAvailable(bInAvailable), Journal(InJournal) {}

		FName GetKey() const override { return Key; }
		bool IsAvailable(const FZQDriverContext&) const override { return bAvailable; }
		bool IsPerPlayer() const override { return true; }
		// Records the question before answering with an empty value, so a test can see that the
		// engine was asked even though nothing came back.
		zq::Value Read(const FZQDriverContext& Context) const override
		{
			Journal.Add(TEXT("read ") + ZQText::ToFString(Context.Setting->id));
			return zq::Value();
		}
		// Reports success for whatever it gets and writes the value as text, so 0.75 for e.changed
		// becomes "apply e.changed 0.75". The tests compare these strings literally.
		bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
		{
			Journal.Add(TEXT("apply ") + ZQText::ToFString(Context.Setting->id) + TEXT(" ") + ZQText::ToFString(Value.ToText()));
			return true;
		}
		// Writes the driver's key rather than a setting's id, because one finish stands for all
		// the values applied through that driver before it.
		void FinishApply(IZQRuntimeServices&) override { Journal.Add(TEXT("finish ") + Key.ToString()); }

	private:
		FName Key;
		bool bAvailable;
		TArray<FString>& Journal;
	};

	// Each slider isolates one reason for applying or skipping a value. "saved", "unchanged" and
	// "changed" are declared alike and differ in what a test stores for them. "forced" depends on
	// the fact game.hard, "off" is bound to the second driver key, and "probe" has no default, so
	// its value has to be asked of the driver.
	const char* const EngineValuesRecipe = R"(page e "E" {
  slider saved "Saved" {
    bind driver test.pp
    range 0 .. 1
    default 0.25
  }
  slider unchanged "Unchanged" {
    bind driver test.pp
    range 0 .. 1
    default 0.25
  }
  slider changed "Changed" {
    bind driver test.pp
    range 0 .. 1
    default 0.25
  }
  slider forced "Forced" {
    bind driver test.pp
    range 0 .. 1
    default 0.25
    force 1 when game.hard
  }
  slider off "Off" {
    bind driver test.off
    range 0 .. 1
    default 0.25
  }
  slider probe "Probe" {
    bind driver test.pp
    range 0 .. 1
  }
}
)";
}

class FPlayerSubsystemTest : public FPlayersTest
{
protected:
	// Binds one recorder to both the dynamic and the native form of the player's events, so a
	// relay that serves just one of them shows up as a missing line. The glyph and binding events
	// are bound in their dynamic form alone, which is why the tests expect a single line for them.
	UPlayersTestRecorder* RecordValues(int32 PlayerIndex)
	{
		UPlayersTestRecorder* Recorder = NewObject<UPlayersTestRecorder>();
		// The lambdas below capture a raw pointer, which does not keep the object alive, so the
		// recorder is stored with the fixture before anything is bound to it.
		Recorders.Emplace(Recorder);
		UTavroSettingsPlayerSubsystem& Player = Subsystem(PlayerIndex);
		Player.OnSettingChanged.AddDynamic(Recorder, &UPlayersTestRecorder::Setting);
		Player.OnSettingsStateChanged.AddDynamic(Recorder, &UPlayersTestRecorder::State);
		Player.OnGlyphFamilyChanged.AddDynamic(Recorder, &UPlayersTestRecorder::Glyphs);
		Player.OnBindingsChanged.AddDynamic(Recorder, &UPlayersTestRecorder::Bindings);
		Player.OnSettingsLoaded.AddDynamic(Recorder, &UPlayersTestRecorder::Loaded);
		Player.OnDisplayConfirmationChanged.AddDynamic(Recorder, &UPlayersTestRecorder::Confirmation);
		Player.OnSettingsLoadedNative.AddLambda([Recorder]() { Recorder->Add(TEXT("native loaded")); });
		Player.OnDisplayConfirmationChangedNative.AddLambda([Recorder]() { Recorder->Add(TEXT("native confirmation")); });
		Player.OnSettingChangedNative.AddLambda([Recorder](const FString& Id, const FTavroSettingsValue& Value) { Recorder->Add(TEXT("native setting ") + Id + TEXT(" ") + Value.String); });
		Player.OnSettingsStateChangedNative.AddLambda([Recorder]() { Recorder->Add(TEXT("native state")); });
		return Recorder;
	}
};

// Runs a whole game for each player count and lets the last player go. With one player that is the
// first player itself, who has no document to check; with two to four it is a player whose own
// file must appear on leaving.
TEST_F(FPlayerSubsystemTest, EachPlayerJoinsTheRuntimeWithScreensAndLeavesItOnItsWay)
{
	const FString SavedFolder = FPaths::ProjectSavedDir() / TEXT("TavroSettings");
	for (const int32 NumPlayers : {1, 2, 3, 4})
	{
		SCOPED_TRACE(NumPlayers);
		// Each game starts without saved documents, so that what the last one wrote proves nothing here.
		IFileManager::Get().DeleteDirectory(*SavedFolder, false, true);
		FZQRuntime& Runtime = StartGameWithRecipe(NumPlayers, RelayRecipe);
		for (int32 Index = 0; Index < NumPlayers; ++Index)
		{
			UTavroSettingsPlayerSubsystem& Player = Subsystem(Index);
			EXPECT_NE(Runtime.FindPlayerEntry(GetLocalPlayer(Index)), nullptr);
			EXPECT_NE(Player.GetScreens(), nullptr);
			EXPECT_NE(Player.GetDialogQueue(), nullptr);
			EXPECT_EQ(Player.GetLocalPlayerIndex(), Index);
		}
		// The last player leaves while a screen and a dialog are open: the dialog closes first.
		ULocalPlayer* Leaving = GetLocalPlayer(NumPlayers - 1);
		Push(NumPlayers - 1, ETavroScreen::Settings, TEXT("settings"));
		Push(NumPlayers - 1, ETavroScreen::Dialog, TEXT("ask"));
		// Attached after both pushes, so the lines taken below hold the closings without the
		// openings. Their order shows that the screens close from the top down.
		UPlayersTestRecorder* Recorder = RecordScreens(NumPlayers - 1);
		// A player after the first keeps a document of its own: it is written as the player leaves.
		FString Document;
		// The number differs for each player count, for example "p.own": 0.3 with three players,
		// and none equals the default 0.25. The text is looked up as a substring, so it still
		// matches if 0.1 * 3 is written out as 0.30000000000000004.
		const FString Value = FString::Printf(TEXT("\"p.own\": 0.%d"), NumPlayers);
		if (NumPlayers > 1)
		{
			const FZQRuntime::FZQPlayerEntry* Entry = Runtime.FindPlayerEntry(Leaving);
			ASSERT_NE(Entry, nullptr);
			ASSERT_EQ(Entry->Mode, FZQRuntime::EZQPlayerMode::OwnDocument);
			// The file is named after the entry's document number, not the player's index. The
			// path is built now because the entry is gone once the player has left.
			Document = SavedFolder / FString::Printf(TEXT("User%d.json"), Entry->DocumentNumber);
			ASSERT_EQ(Runtime.SetSettingValue(TEXT("p.own"), zq::Value::FromNumber(0.1 * NumPlayers), true, Leaving), 1);
			FString Before;
			// The result is ignored on purpose: the folder was deleted above, so the file may not
			// exist yet. Before then stays empty and the check below holds as well.
			FFileHelper::LoadFileToString(Before, *Document);
			EXPECT_FALSE(Before.Contains(Value)) << "not saved before the player leaves";
		}
		// Removing the player drives the rest of the test: its screens close, its entry leaves the
		// runtime and its document is written, all before this call returns. Afterwards Leaving
		// serves just as a key for the lookup.
		ASSERT_TRUE(GetGameInstance()->RemoveLocalPlayer(Leaving));
		EXPECT_EQ(Take(Recorder->Lines), "closed Dialog Cleared, closed Settings Cleared");
		EXPECT_EQ(Runtime.FindPlayerEntry(Leaving), nullptr);
		if (NumPlayers > 1)
		{
			FString After;
			EXPECT_TRUE(FFileHelper::LoadFileToString(After, *Document)) << PlayersTest::U8(Document);
			EXPECT_TRUE(After.Contains(Value)) << PlayersTest::U8(After);
		}
		// The game must end inside the loop, so that the next round can delete the folder and
		// start with its own number of players.
		StopGame();
	}
}

// Broadcasts the runtime's and the input service's events by hand and compares what each of two
// players passes on. A null player in a setting event means a change of the shared values, which
// concerns a player only for ids it reads from there.
TEST_F(FPlayerSubsystemTest, RuntimeEventsReachThePlayersThatReadThem)
{
	FZQRuntime& Runtime = StartGameWithRecipe(2, RelayRecipe);
	UPlayersTestRecorder* First = RecordValues(0);
	UPlayersTestRecorder* Second = RecordValues(1);
	// Written straight into the shared store, so player 2's own p.own stays at 0.25. The event
	// carries just an id, and each relay looks the value up for its player: the same id therefore
	// gives 0.5 for player 1 and 0.25 for player 2. The first case would show extra lines if these
	// writes announced themselves.
	Runtime.GetSharedStore()->SetValue("p.own", zq::Value::FromNumber(0.5), false);
	Runtime.GetSharedStore()->SetValue("p.machine", zq::Value::FromNumber(0.75), false);
	struct FCase
	{
		const char* Name;
		TFunction<void()> Event;
		const char* First;
		const char* Second;
	};
	// The rows run in order on one game, and the last three build on each other: taking the
	// gamepad gives glyphs 3, taking it again changes nothing and stays silent, and returning to
	// the keyboard gives glyphs 2.
	const FCase Cases[] = {
		{"a shared change of an id player 2 keeps", [&] { Runtime.OnSettingChanged().Broadcast(TEXT("p.own"), nullptr); }, "setting p.own 0.5, native setting p.own 0.5", ""},
		{"a shared change of an id both read from the shared values", [&] { Runtime.OnSettingChanged().Broadcast(TEXT("p.machine"), nullptr); },
			"setting p.machine 0.75, native setting p.machine 0.75", "setting p.machine 0.75, native setting p.machine 0.75"},
		{"a change for player 2", [&] { Runtime.OnSettingChanged().Broadcast(TEXT("p.own"), GetLocalPlayer(1)); }, "", "setting p.own 0.25, native setting p.own 0.25"},
		{"values changed", [&] { Runtime.OnValuesChanged().Broadcast(); }, "state, native state", "state, native state"},
		{"recipes reloaded", [&] { Runtime.OnRecipesReloaded().Broadcast(); }, "state, native state", "state, native state"},
		{"settings started", [&] { Runtime.OnStarted().Broadcast(); }, "loaded, native loaded", "loaded, native loaded"},
		{"display confirmation", [&] { Runtime.OnDisplayConfirmationChanged().Broadcast(); }, "confirmation, native confirmation", "confirmation, native confirmation"},
		{"bindings changed for none", [&] { Runtime.GetInputService().OnPlayerBindingsChanged.Broadcast(nullptr); }, "bindings", ""},
		{"bindings changed for player 2", [&] { Runtime.GetInputService().OnPlayerBindingsChanged.Broadcast(GetLocalPlayer(1)); }, "", "bindings"},
		{"player 2 takes a gamepad", [&] { Runtime.GetInputService().SetUserDevice(GetLocalPlayer(1)->GetPlatformUserId().GetInternalId(), 1, 1); }, "", "glyphs 3"},
		{"the same gamepad again", [&] { Runtime.GetInputService().SetUserDevice(GetLocalPlayer(1)->GetPlatformUserId().GetInternalId(), 1, 1); }, "", ""},
		{"back to the keyboard", [&] { Runtime.GetInputService().SetUserDevice(GetLocalPlayer(1)->GetPlatformUserId().GetInternalId(), 0, 0); }, "", "glyphs 2"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Case.Event();
		// Taking the lines also empties the recorder, so each row is compared with its own lines
		// alone.
		EXPECT_EQ(Take(First->Lines), Case.First);
		EXPECT_EQ(Take(Second->Lines), Case.Second);
	}
}

// Puts the glyph event, the screen's focus call, the driver's calls and the state event into one
// journal, then compares their positions. The second half repeats the change with a null
// controller, which must leave no read, apply or finish behind.
TEST_F(FPlayerSubsystemTest, AControllerChangeRebindsGuardsReadsAndAppliesInThatOrderAndANullOneStopsAfterTheGuards)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, EngineValuesRecipe);
	Runtime.RegisterDriver(MakeShared<FPlayerJournalDriver>(TEXT("test.pp"), true, Journal));
	// Gives the player a value away from its default, so that applying the engine values has
	// something to send: this is the "apply e.changed 0.75" searched for below.
	Runtime.SetSettingValue(TEXT("e.changed"), zq::Value::FromNumber(0.75), true, GetLocalPlayer(0));
	Push(0, ETavroScreen::PauseMenu, TEXT("pause"));
	UPlayersTestRecorder* Recorder = RecordValues(0);
	// Sends the recorder's lines into the journal that the driver and the screens write to. With
	// separate lists, the order between them could not be compared.
	Recorder->Sink = &Journal;
	// The player's device changes unannounced: only the rebind's glyph refresh sees it.
	Runtime.GetInputService().OnUserDeviceChanged.Clear();
	Runtime.GetInputService().SetUserDevice(GetLocalPlayer(0)->GetPlatformUserId().GetInternalId(), 1, 1);
	// Drops what the set-up wrote, including lines from setting the value and pushing the screen,
	// which would otherwise be found first by the searches below.
	TakeJournal();
	// The input bridge last saw the player without a controller: attaching records the new one,
	// and the key profile applied on the next tick announces the values as changed.
	FZQInputService& Input = Runtime.GetInputService();
	ASSERT_TRUE(Input.Bridge.bManaged);
	// Adding a key that a TMap already holds replaces its value, so this overwrites the controller
	// recorded at the start. Without it the attach would find nothing new to record.
	Input.Bridge.PlayerControllers.Add(GetLocalPlayer(0), nullptr);

	Subsystem().PlayerControllerChanged(GetPlayerController(0));
	EXPECT_EQ(Input.Bridge.PlayerControllers.FindRef(GetLocalPlayer(0)).Get(), GetPlayerController(0));
	// Attaching just queues the player; the work is done on the following tick. That is why the
	// state line comes last, after the driver has finished.
	EXPECT_TRUE(Input.Bridge.PendingPlayers.Contains(GetLocalPlayer(0)));
	Tick();
	const std::string Order = TakeJournal();
	const size_t Glyphs = Order.find("glyphs 3");
	const size_t Guards = Order.find("pause focus 0");
	const size_t Read = Order.find("read e.probe");
	const size_t Apply = Order.find("apply e.changed 0.75");
	const size_t Finish = Order.find("finish test.pp");
	// Searches from the finish onwards, since a state line written earlier would say nothing about
	// the tick. "native state" contains the same word and would match too.
	const size_t Attached = Order.find("state", Finish);
	// A missing line gives npos, the largest size_t, which is less than nothing, so the strict
	// chain fails for any missing line but the last. That one needs its own test against npos.
	EXPECT_TRUE(Glyphs < Guards && Guards < Read && Read < Apply && Apply < Finish && Finish < Attached && Attached != std::string::npos) << Order;

	Runtime.GetInputService().SetUserDevice(GetLocalPlayer(0)->GetPlatformUserId().GetInternalId(), 0, 0);
	// The first half recorded the real controller here. It is cleared again so that the check at
	// the end can tell an attach from no attach.
	Input.Bridge.PlayerControllers.Add(GetLocalPlayer(0), nullptr);
	Subsystem().PlayerControllerChanged(nullptr);
	Tick();
	// The whole journal is compared this time: the glyph refresh and the focus call still happen,
	// and an exact match rules out anything after them.
	EXPECT_EQ(TakeJournal(), "glyphs 2, pause focus 0");
	EXPECT_EQ(Input.Bridge.PlayerControllers.FindRef(GetLocalPlayer(0)).Get(), nullptr) << "nothing is attached";
}

// Prepares one slider for each rule in player 2's own store, then applies that player's values
// once and compares the complete journal.
TEST_F(FPlayerSubsystemTest, APlayersEngineValuesAreAppliedWhenSavedChangedOrForcedAndEachDriverFinishesOnce)
{
	FZQRuntime& Runtime = StartGameWithRecipe(2, EngineValuesRecipe);
	Runtime.RegisterDriver(MakeShared<FPlayerJournalDriver>(TEXT("test.pp"), true, Journal));
	Runtime.RegisterDriver(MakeShared<FPlayerJournalDriver>(TEXT("test.off"), false, Journal));
	ULocalPlayer* Player = GetLocalPlayer(1);
	zq::Store& Store = *Runtime.FindPlayerStore(Player);
	// The last argument marks the value as saved. 0.25 equals the default, so being saved is the
	// sole reason to apply e.saved, while e.changed at 0.5 is not saved and qualifies by its
	// difference.
	Store.SetValue("e.saved", zq::Value::FromNumber(0.25), true);
	Store.SetValue("e.changed", zq::Value::FromNumber(0.5), false);
	Store.SetValue("e.off", zq::Value::FromNumber(0.5), true);
	// Makes the condition of "force 1 when game.hard" true, so e.forced is applied as 1 although
	// nothing was stored for it.
	Runtime.SetFactValue(TEXT("game.hard"), zq::Value::FromBool(true));
	// Clears whatever the registrations and changes above caused, so that the next comparison sees
	// the explicit call alone.
	TakeJournal();

	Runtime.ApplyPlayerEngineValues(Player);
	// Saved at its default, changed, forced; neither the unchanged one nor the unavailable driver's.
	EXPECT_EQ(TakeJournal(), "apply e.saved 0.25, apply e.changed 0.5, apply e.forced 1, finish test.pp");
	// A null player is accepted and does nothing, not even a finish.
	Runtime.ApplyPlayerEngineValues(nullptr);
	EXPECT_EQ(TakeJournal(), "");
}

// Follows who owns the pause as two players open and close pausing screens. In the handed-over
// case player 1 pauses, player 2 opens without taking ownership, player 1's close passes it on
// with the game still paused, and player 2's close resumes the game.
TEST_F(FPlayerSubsystemTest, PausingScreensPauseAStandaloneGameAndHandThePauseOn)
{
	struct FStep
	{
		int32 Player;
		bool bOpen;
		bool bPaused;
		// The owners after the step, with "1 -" for the first player, "- 2" for the second and "-
		// -" for none. Player above counts from 0, so its 1 is the "2" here.
		const char* Owners;
	};
	struct FCase
	{
		const char* Name;
		ENetMode NetMode;
		bool bPausedBefore;
		TArray<FStep> Steps;
	};
	const FCase Cases[] = {
		{"one player", NM_Standalone, false, {{0, true, true, "1 -"}, {0, false, false, "- -"}}},
		{"handed to the other player", NM_Standalone, false, {{0, true, true, "1 -"}, {1, true, true, "1 -"}, {0, false, true, "- 2"}, {1, false, false, "- -"}}},
		{"paused beforehand", NM_Standalone, true, {{0, true, true, "- -"}, {0, false, true, "- -"}}},
		{"networked", NM_ListenServer, false, {{0, true, false, "- -"}, {0, false, false, "- -"}}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		StandIn::FGameStartOptions Options;
		Options.NumLocalPlayers = 2;
		Options.NetMode = Case.NetMode;
		StartGame(Options);
		if (Case.bPausedBefore)
		{
			// Pauses the game with no screen involved. No player may then own the pause, so
			// closing the screen must leave the game paused.
			UGameplayStatics::SetGamePaused(GetGameWorld(), true);
		}
		for (const FStep& Step : Case.Steps)
		{
			if (Step.bOpen)
			{
				Push(Step.Player, ETavroScreen::Settings, TEXT("settings"), true);
			}
			else
			{
				Subsystem(Step.Player).CloseScreensOfKind(ETavroScreen::Settings, ETavroScreenCloseReason::Player);
			}
			EXPECT_EQ(UGameplayStatics::IsGamePaused(GetGameWorld()), Step.bPaused);
			const std::string Owners = std::string(Screens(0).IsPauseOwned() ? "1" : "-") + " " + (Screens(1).IsPauseOwned() ? "2" : "-");
			EXPECT_EQ(Owners, Step.Owners);
		}
		StopGame();
	}
}

// Opens screens one after another without closing any, so each row is judged against the stack
// that the earlier rows left.
TEST_F(FPlayerSubsystemTest, TheOpeningRulesRefuseASecondMainMenuOrSettingsScreenAndThePauseMenuOverAnyScreen)
{
	// Replaces the settings screen with the test's own one, so OpenSettings runs its real rules
	// without building the real screen.
	ZQScreens::SetSettingsScreenMaker([this](const FZQScreenContext&, const FTavroSettingsOpenOptions&) { return MakeShared<PlayersTest::FTestScreen>(ETavroScreen::Settings, TEXT("settings"), Journal); });
	GetMutableDefault<UTavroSettingsProjectSettings>()->bPauseByDefault = true;
	StartGameWithRecipe(1, "zqset 1\n");
	UTavroSettingsPlayerSubsystem& Player = Subsystem();
	struct FCase
	{
		const char* Name;
		TFunction<bool()> Open;
		bool bOpened;
		// The kinds open after the attempt, from the bottom to the top. A refused attempt must
		// leave this list as it was in the row before.
		const char* Open_;
	};
	const FCase Cases[] = {
		{"the pause menu over nothing", [&] { return Player.OpenPauseMenu() && UGameplayStatics::IsGamePaused(GetGameWorld()); }, true, "PauseMenu"},
		{"the pause menu again", [&] { return Player.OpenPauseMenu(); }, false, "PauseMenu"},
		{"settings over it", [&] { return Player.OpenSettings(FTavroSettingsOpenOptions()); }, true, "PauseMenu Settings"},
		{"a second settings screen", [&] { return Player.OpenSettings(FTavroSettingsOpenOptions()); }, false, "PauseMenu Settings"},
		{"the main menu", [&] { return Player.OpenMainMenu(); }, true, "PauseMenu Settings MainMenu"},
		{"a second main menu", [&] { return Player.OpenMainMenu(); }, false, "PauseMenu Settings MainMenu"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(Case.Open(), Case.bOpened);
		TArray<FString> Kinds;
		for (const TSharedRef<FZQScreenEntry>& Entry : Screens().GetEntries())
		{
			Kinds.Add(PlayersTest::KindName(Entry->Kind));
		}
		EXPECT_EQ(PlayersTest::U8(FString::Join(Kinds, TEXT(" "))), Case.Open_);
	}
	// The settings screen asks for the pause by the project's default, and knows it came from no
	// main menu.
	const TSharedRef<FZQScreenEntry> Settings = Screens().GetEntries()[1];
	// Entry 1 is the settings screen, as the rows end with PauseMenu, Settings, MainMenu. The main
	// menu was opened after it, so the settings screen must not count as opened from there.
	EXPECT_TRUE(Settings->bPauseGame);
	EXPECT_FALSE(Settings->bFromMainMenu);
	EXPECT_TRUE(Player.IsScreenOpen(ETavroScreen::Settings));
	EXPECT_FALSE(Player.IsScreenOpen(ETavroScreen::Dialog));
	Player.CloseAllScreens();
	EXPECT_FALSE(Player.IsAnyScreenOpen());
	// Set after all screens are closed: with one still open, the pause menu would be refused for
	// that reason and the check would prove nothing about this switch.
	Player.SetPauseMenuAllowed(false);
	EXPECT_FALSE(Player.OpenPauseMenu());
}

// Presses the key four times. The first opens the pause menu, the second is consumed by the
// settings screen, the third closes that screen and the fourth closes the pause menu.
TEST_F(FPlayerSubsystemTest, ThePauseKeyOpensThePauseMenuAndElseGoesBackOnTheTopScreen)
{
	StandIn::FGameStartOptions Options;
	Options.NetMode = NM_ListenServer;
	StartGame(Options);
	ClearLog();
	UTavroSettingsPlayerSubsystem& Player = Subsystem();
	// In a networked game the pause menu opens without pausing, and says so.
	EXPECT_TRUE(Player.HandlePauseKey());
	EXPECT_EQ(CountLogLines(TEXT("The pause menu does not pause a networked game.")), 1);
	EXPECT_TRUE(Player.IsScreenOpen(ETavroScreen::PauseMenu));
	EXPECT_FALSE(Screens().GetEntries()[0]->bPauseGame);
	const TSharedPtr<PlayersTest::FTestScreen> Settings = Push(0, ETavroScreen::Settings, TEXT("settings"));
	// Decides whether the test screen consumes the back call. While it does, the screen stays
	// open; once it is false, the same key press closes the screen.
	Settings->bBackHandled = true;
	TakeJournal();
	EXPECT_TRUE(Player.HandlePauseKey());
	EXPECT_EQ(TakeJournal(), "settings focus 0, settings back");
	Settings->bBackHandled = false;
	EXPECT_TRUE(Player.HandlePauseKey());
	// The pause menu's own back closes it.
	EXPECT_TRUE(Player.HandlePauseKey());
	EXPECT_FALSE(Player.IsAnyScreenOpen());
}

// Converts each core value to its settings form, checks every member, and converts it back. The
// members beside the type are filled too: 0.5 also reads as true and "0.5", while a text such as
// "abc" has the number 0.
TEST_F(FPlayerSubsystemTest, SettingsValuesAndCoreValuesConvertBothWays)
{
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	struct FCase
	{
		const char* Name;
		zq::Value Core;
		ETavroSettingsValueType Type;
		bool bBool;
		double Number;
		const TCHAR* String;
	};
	const FCase Cases[] = {
		{"a half", zq::Value::FromNumber(0.5), ETavroSettingsValueType::Number, true, 0.5, TEXT("0.5")},
		{"zero", zq::Value::FromNumber(0.0), ETavroSettingsValueType::Number, false, 0.0, TEXT("0")},
		{"NaN", zq::Value::FromNumber(NaN), ETavroSettingsValueType::Number, false, NaN, TEXT("nan")},
		{"a text", zq::Value::FromString("abc"), ETavroSettingsValueType::String, true, 0.0, TEXT("abc")},
		{"an empty text", zq::Value::FromString(""), ETavroSettingsValueType::String, false, 0.0, TEXT("")},
		{"true", zq::Value::FromBool(true), ETavroSettingsValueType::Bool, true, 1.0, TEXT("true")},
		{"false", zq::Value::FromBool(false), ETavroSettingsValueType::Bool, false, 0.0, TEXT("false")},
		{"none", zq::Value(), ETavroSettingsValueType::None, false, 0.0, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FTavroSettingsValue Value = ZQLibrary::ToSettingsValue(Case.Core);
		EXPECT_EQ(Value.Type, Case.Type);
		EXPECT_EQ(Value.Bool, Case.bBool);
		// NaN is not equal to itself, so that row has to be tested with isnan; a plain comparison
		// would fail even for a correct result.
		EXPECT_TRUE(std::isnan(Case.Number) ? std::isnan(Value.Number) : Value.Number == Case.Number);
		EXPECT_EQ(Value.String, FString(Case.String));
		// Every core value comes back as it was.
		const zq::Value Back = ZQLibrary::FromSettingsValue(Value);
		EXPECT_EQ(Back.kind, Case.Core.kind);
		EXPECT_TRUE(std::isnan(Case.Number) ? std::isnan(Back.number) : zq::Value::Equals(Back, Case.Core));
	}
	// None ignores the members beside it.
	FTavroSettingsValue NoneWithNumber;
	// The type is left at its initial None, so the 3 must not turn the result into a number.
	NoneWithNumber.Number = 3.0;
	EXPECT_EQ(ZQLibrary::FromSettingsValue(NoneWithNumber).kind, zq::ValueKind::None);
}

// Sends key events through Slate as a keyboard would and expects the first player's screen to open
// and close, while the second player's recorder stays empty throughout.
TEST_F(FPlayerSubsystemTest, TheDebugKeyOpensAndClosesTheViewportPlayersSettingsScreen)
{
	// The key is written to the configuration before the game starts, so that it is in place when
	// the settings are read.
	WriteProjectFile(TEXT("Config/DefaultGame.ini"), TEXT("[/Script/TavroSettings.TavroSettingsProjectSettings]\nDebugOpenKey=F10\n"));
	ZQScreens::SetSettingsScreenMaker([this](const FZQScreenContext&, const FTavroSettingsOpenOptions&) { return MakeShared<PlayersTest::FTestScreen>(ETavroScreen::Settings, TEXT("settings"), Journal); });
	StartGameWithRecipe(2, "zqset 1\n");
	UPlayersTestRecorder* First = RecordScreens(0);
	UPlayersTestRecorder* Second = RecordScreens(1);
	struct FCase
	{
		const char* Name;
		FKey Key;
		bool bRepeat;
		bool bHandled;
		const char* First;
	};
	const FCase Cases[] = {
		{"the key opens", EKeys::F10, false, true, "opened Settings"},
		// The open screen's region takes the player's other keys.
		{"its repeat does nothing", EKeys::F10, true, true, ""},
		{"another key does nothing", EKeys::F9, false, true, ""},
		{"the key closes", EKeys::F10, false, true, "closed Settings Code"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The third argument is the user index, 0 for the first player; the fourth marks a held
		// key's repeat. A repeat that counted as a new press would close the screen again while
		// the key is still down.
		const FKeyEvent Event(Case.Key, FModifierKeysState(), 0, Case.bRepeat, 0, 0);
		EXPECT_EQ(FSlateApplication::Get().ProcessKeyDownEvent(Event), Case.bHandled);
		EXPECT_EQ(Take(First->Lines), Case.First);
		EXPECT_EQ(Take(Second->Lines), "");
	}
}

// Takes the runtime away and then adds a second player. Its subsystem must still have its screens
// and dialog queue, refuse to open anything with one log line, and let the player leave normally.
TEST_F(FPlayerSubsystemTest, APlayerThatJoinsWithoutARuntimeHasScreensThatCannotOpen)
{
	StartGameWithRecipe(1, RelayRecipe);
	// The engine's runtime gone, as before the engine subsystem had made one.
	GetSubsystem()->Deinitialize();
	ASSERT_EQ(GetEngineRuntime(), nullptr);
	FString Error;
	ULocalPlayer* Late = GetGameInstance()->CreateLocalPlayer(1, Error, true);
	ASSERT_NE(Late, nullptr) << PlayersTest::U8(Error);
	UTavroSettingsPlayerSubsystem& Player = Subsystem(Late);
	EXPECT_NE(Player.GetScreens(), nullptr);
	EXPECT_NE(Player.GetDialogQueue(), nullptr);
	// Drops messages from the start and the player's joining, so the count of 1 belongs to the
	// refused call.
	ClearLog();
	EXPECT_FALSE(Player.OpenMainMenu());
	EXPECT_EQ(CountLogLines(TEXT("A Tavro Settings screen was asked for before the game had a viewport (Game Instance Init?). Call it after Begin Play.")), 1);
	// Leaving is part of the test: the player's shutdown must also get by without a runtime.
	EXPECT_TRUE(GetGameInstance()->RemoveLocalPlayer(Late));
}
