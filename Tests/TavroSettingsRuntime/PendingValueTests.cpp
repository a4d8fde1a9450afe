// Pending values applied, discarded and tested for each kind of player and the shared values; the
// resets of a setting, a page and everything with their binding requests and saves; the restart test.
#include "CountingRuntimeTest.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "ZQModel.h"
#include "ZQStore.h"
#include "ZQText.h"

namespace
{
	// Page s: shared and per-player sliders of each apply mode that waits, two binding blocks; page
	// t: one shared slider and a gamepad binding block.
	const char* const PendingRecipe = R"(page s "S" {
  bindings keys "Keys" {
    device kbm
  }
  bindings pad "Pad" {
    device gamepad
  }
  slider instant "Instant" {
    bind driver test.shared
    range 0 .. 1
    default 0.25
  }
  slider pending "Pending" {
    bind driver test.shared
    range 0 .. 1
    default 0.25
    apply pending
  }
  slider own "Own" {
    bind driver test.player
    range 0 .. 1
    default 0.25
  }
  slider own_pending "Own pending" {
    bind driver test.player
    range 0 .. 1
    default 0.25
    apply pending
  }
  slider own_confirm "Own confirm" {
    bind driver test.player
    range 0 .. 1
    default 0.25
    apply confirm
  }
}
page t "T" {
  bindings wheel "Wheel" {
    device gamepad
  }
  slider other "Other" {
    bind driver test.shared
    range 0 .. 1
    default 0.25
  }
}
)";

	// A driver whose engine needs a restart for any value above one half.
	class FRestartDriver final : public FZQSettingDriver
	{
	public:
		// One class serves both kinds of driver: the restart test registers it once as shared and
		// once as per player, under different keys.
		FRestartDriver(const TCHAR* InKey, bool bInPerPlayer) : Key(InKey), bPerPlayer(bInPerPlayer) {}

		FName GetKey() const override { return Key; }
		bool IsPerPlayer() const override { return bPerPlayer; }
		// Neither Read nor Apply keeps a value, so the number RequiresRestart judges can only come
		// from its argument.
		zq::Value Read(const FZQDriverContext&) const override { return zq::Value(); }
		bool Apply(const FZQDriverContext&, const zq::Value&) override { return true; }
		// The bound is strict: 0.75 needs a restart and 0.5 does not, and the steps of the restart
		// test rely on both. A value that is not a number asks for none.
		bool RequiresRestart(const FZQDriverContext&, const zq::Value& Value) const override { return Value.kind == zq::ValueKind::Number && Value.number > 0.5; }

	private:
		FName Key;
		bool bPerPlayer;
	};
}

// Three players: P0 (index 0, the shared values), P1 (index 1, own document) and G2 (the player of
// a second game, own values in memory).
class FTavroPendingValueTest : public FTavroCountingRuntimeTest
{
protected:
	// None stands for a call without a player: Get turns it into null. The tests expect such a
	// call to reach the shared values and P0's own ones, just as a call for P0 does.
	enum class EWho : uint8
	{
		None,
		P0,
		P1,
		G2,
	};

	// Starts a game of two players, then a play-in-editor game whose first player is G2. The case
	// tables expect an unset Access to leave the shared values read-only for P1, and Editable to
	// open them to P1 but not to G2. The tables call this once per case and end each case with
	// StopGame.
	FZQRuntime& StartThreePlayers(TOptional<ETavroSharedSettingsAccess> Access = {})
	{
		FZQRuntime& Runtime = StartWith(PendingRecipe, 2);
		StandIn::FGameStartOptions Second;
		Second.WorldType = EWorldType::PIE;
		SecondGame = StandIn::StartGame(Second);
		Runtime.GetMutableOptions().SharedSettingsAccess = Access;
		// A request becomes a text such as "P1 0" for one device or "P1 all" when no device is
		// given. The reset cases expect 0 for a kbm block and 1 for a gamepad block, so page s
		// gives both and page t, with its gamepad block alone, gives "P1 1".
		BindingsHandle = Runtime.OnBindingsChanged().AddLambda([this](ULocalPlayer* Player, TOptional<uint8> Device) {
			Bindings.Add(NameOf(Player) + TEXT(" ") + (Device.IsSet() ? FString::FromInt(Device.GetValue()) : FString(TEXT("all"))));
		});
		return Runtime;
	}

	// G2 is found through SecondGame, which is null until StartThreePlayers has run. A test that
	// starts its game with StartWith alone must not ask for G2, nor call NameOf, which may reach
	// G2 while it compares.
	ULocalPlayer* Get(EWho Who) const
	{
		switch (Who)
		{
		case EWho::P0:
			return GetLocalPlayer(0);
		case EWho::P1:
			return GetLocalPlayer(1);
		case EWho::G2:
			return SecondGame->GetLocalPlayers()[0];
		default:
			return nullptr;
		}
	}

	// Compares pointers with the three known players. Null or an unknown player gives "-", so a
	// request without a player would show up in Bindings as "- all" instead of being lost.
	FString NameOf(const ULocalPlayer* Player) const
	{
		for (const EWho Who : {EWho::P0, EWho::P1, EWho::G2})
		{
			if (Get(Who) == Player)
			{
				return Who == EWho::P0 ? TEXT("P0") : Who == EWho::P1 ? TEXT("P1") : TEXT("G2");
			}
		}
		return TEXT("-");
	}

	// With None this takes the store of the null player's context, which holds the shared values
	// together with P0's own. The reset test reads both from it: s.instant and t.other are shared,
	// s.own is P0's. The context must have a store, as the pointer is not checked.
	zq::Store& StoreOf(FZQRuntime& Runtime, EWho Who) const { return *Runtime.GetPlayerContext(Get(Who)).Store; }

	// The current values of the ids in that store, separated by spaces.
	std::string CurrentValues(FZQRuntime& Runtime, EWho Who, std::initializer_list<const char*> Ids) const
	{
		std::string Text;
		for (const char* Id : Ids)
		{
			// The separator goes before every value but the first: s.instant, s.own and t.other at
			// 0.5, 0.75 and 0.5 give "0.5 0.75 0.5".
			Text += (Text.empty() ? "" : " ") + ShownValue(StoreOf(Runtime, Who).GetCurrentValue(Id));
		}
		return Text;
	}

	UGameInstance* SecondGame = nullptr;
	// StartThreePlayers does not empty this, so requests pile up over the cases until a test
	// resets it.
	TArray<FString> Bindings;
	FDelegateHandle BindingsHandle;
};

// Each case puts three values aside, one shared, one of P1 and one of G2, acts once for a single
// player and then checks all three stores. An entry the player may not touch must still show its
// value waiting, which catches an action that reaches too far.
TEST_F(FTavroPendingValueTest, PendingValuesApplyOrAreDiscardedForThePlayerAndWhereAllowedTheSharedValues)
{
	struct FCase
	{
		const char* Name;
		bool bApply;
		EWho Who;
		TOptional<ETavroSharedSettingsAccess> Access;
		// Then the shared s.pending, P1's and G2's s.own_pending.
		std::string Shared;
		std::string OfP1;
		std::string OfG2;
		// Applies read "<player> <value>" and announcements "<id> <player>", with "-" for a shared
		// value. G2 appears as p0 in both, being the first player of its own game.
		const TCHAR* Applies;
		const TCHAR* Announced;
	};
	// Applying moves the pending 0.5 to both current and saved; discarding clears it and leaves
	// the default 0.25 in force with nothing saved. G2 waits with 0.75, so its value cannot be
	// mistaken for P1's.
	const std::string Waits = "saved none, current 0.25, pending 0.5";
	const std::string Applied = "saved 0.5, current 0.5, pending none";
	const std::string Dropped = "saved none, current 0.25, pending none";
	const std::string G2Waits = "saved none, current 0.25, pending 0.75";
	const FCase Cases[] = {
		{"apply, no player", true, EWho::None, {}, Applied, Waits, G2Waits, TEXT("- 0.5"), TEXT("s.pending -")},
		{"apply, player 1", true, EWho::P0, {}, Applied, Waits, G2Waits, TEXT("- 0.5"), TEXT("s.pending -")},
		{"apply, index 1, shared values read-only", true, EWho::P1, {}, Waits, Applied, G2Waits, TEXT("p1 0.5"), TEXT("s.own_pending p1")},
		{"apply, index 1, shared values editable", true, EWho::P1, ETavroSharedSettingsAccess::Editable, Applied, Applied, G2Waits, TEXT("- 0.5, p1 0.5"),
			TEXT("s.own_pending p1, s.pending -")},
		{"apply, another game's player", true, EWho::G2, ETavroSharedSettingsAccess::Editable, Waits, Waits, "saved 0.75, current 0.75, pending none",
			TEXT("p0 0.75"), TEXT("s.own_pending p0")},
		{"discard, no player", false, EWho::None, {}, Dropped, Waits, G2Waits, TEXT(""), TEXT("s.pending -")},
		{"discard, index 1, shared values read-only", false, EWho::P1, {}, Waits, Dropped, G2Waits, TEXT(""), TEXT("s.own_pending p1")},
		{"discard, index 1, shared values editable", false, EWho::P1, ETavroSharedSettingsAccess::Editable, Dropped, Dropped, G2Waits, TEXT(""),
			TEXT("s.own_pending p1, s.pending -")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FZQRuntime& Runtime = StartThreePlayers(Case.Access);
		// The answer 2 goes with a value kept as pending; the reset test gets 1 for values that
		// take effect at once. Asserting it makes sure that something waits in each store before
		// the action.
		ASSERT_EQ(Runtime.SetSettingValue(TEXT("s.pending"), zq::Value::FromNumber(0.5), false, nullptr), 2);
		ASSERT_EQ(Runtime.SetSettingValue(TEXT("s.own_pending"), zq::Value::FromNumber(0.5), false, Get(EWho::P1)), 2);
		ASSERT_EQ(Runtime.SetSettingValue(TEXT("s.own_pending"), zq::Value::FromNumber(0.75), false, Get(EWho::G2)), 2);
		{
			// Created after the values are put aside, the log holds only what the action
			// announces, and its block ends before StopGame.
			FValueEventLog Events(Runtime);
			if (Case.bApply)
			{
				Runtime.ApplyPending(Get(Case.Who));
			}
			else
			{
				Runtime.DiscardPending(Get(Case.Who));
			}
			// Nothing takes the applies between the sets above and this line, so the empty text of
			// the discard cases also shows that putting a value aside reaches no driver.
			EXPECT_EQ(U8(TakeApplies()), U8(Case.Applies));
			EXPECT_EQ(U8(Events.Joined()), U8(Case.Announced));
			// Only a lower bound: an action that touches both the shared and the player's own
			// values may announce more than once.
			EXPECT_GE(Events.ValuesChanged, 1);
		}
		EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), "s.pending"), Case.Shared);
		EXPECT_EQ(StoreEntryText(StoreOf(Runtime, EWho::P1), "s.own_pending"), Case.OfP1);
		EXPECT_EQ(StoreEntryText(StoreOf(Runtime, EWho::G2), "s.own_pending"), Case.OfG2);
		StopGame();
	}
}

// One value waits per case, so a true answer has a single possible source. Editable changes the
// answer for P1 but not for G2, whose game is not the one that sets the shared values.
TEST_F(FTavroPendingValueTest, HasPendingSeesTheSharedValuesOnlyWhereThePlayerMayChangeThem)
{
	struct FCase
	{
		const char* Name;
		// Whose value waits: the shared one, or P1's own.
		bool bSharedWaits;
		EWho Who;
		TOptional<ETavroSharedSettingsAccess> Access;
		bool bPending;
	};
	const FCase Cases[] = {
		{"shared, no player", true, EWho::None, {}, true},
		{"shared, player 1", true, EWho::P0, {}, true},
		{"shared, index 1, read-only", true, EWho::P1, {}, false},
		{"shared, index 1, editable", true, EWho::P1, ETavroSharedSettingsAccess::Editable, true},
		{"shared, another game's player", true, EWho::G2, ETavroSharedSettingsAccess::Editable, false},
		{"index 1's own, index 1", false, EWho::P1, {}, true},
		{"index 1's own, no player", false, EWho::None, {}, false},
		{"index 1's own, another game's player", false, EWho::G2, {}, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FZQRuntime& Runtime = StartThreePlayers(Case.Access);
		// Whichever value is set must answer 2. If nothing waited, the cases that expect false
		// would pass without proving anything.
		ASSERT_EQ(Case.bSharedWaits ? Runtime.SetSettingValue(TEXT("s.pending"), zq::Value::FromNumber(0.5), false, nullptr)
									: Runtime.SetSettingValue(TEXT("s.own_pending"), zq::Value::FromNumber(0.5), false, Get(EWho::P1)),
			2);
		EXPECT_EQ(Runtime.HasPending(Get(Case.Who)), Case.bPending);
		StopGame();
	}
}

TEST_F(FTavroPendingValueTest, NothingPendingAppliesNothingAndAPlayersHeldDisplayValueStartsNoCountdown)
{
	FZQRuntime& Runtime = StartThreePlayers();
	{
		FValueEventLog Events(Runtime);
		Runtime.ApplyPending(nullptr);
		Runtime.ApplyPending(Get(EWho::P1));
		// Applying with nothing pending must leave no trace: no setting announced, no general
		// change event and no save scheduled. The dirty flag is not cleared first, so the start of
		// the games must not set it either.
		EXPECT_EQ(Events.Settings.Num(), 0);
		EXPECT_EQ(Events.ValuesChanged, 0);
		EXPECT_FALSE(Runtime.GetSavedDocuments().IsDirty());
	}
	// A Confirm-mode value kept per player waits as a pending value and is saved once applied.
	ASSERT_EQ(Runtime.SetSettingValue(TEXT("s.own_confirm"), zq::Value::FromNumber(0.5), false, Get(EWho::P1)), 2);
	Runtime.ApplyPending(Get(EWho::P1));
	EXPECT_EQ(StoreEntryText(StoreOf(Runtime, EWho::P1), "s.own_confirm"), "saved 0.5, current 0.5, pending none");
	EXPECT_EQ(U8(TakeApplies()), "p1 0.5");
	// The apply alone settles the value: it is already saved in the store, so there must be
	// neither a confirmation waiting nor a ticker armed.
	EXPECT_FALSE(Runtime.GetDisplayConfirmation().bWaiting);
	EXPECT_FALSE(Runtime.GetConfirmation().IsTickerArmed());
	EXPECT_TRUE(Runtime.GetSavedDocuments().IsDirty());
}

TEST_F(FTavroPendingValueTest, ResetsReachThePlayersOwnValuesAndTheSharedOnesOnlyWhereAllowed)
{
	enum class EReset : uint8
	{
		Setting,
		Page,
		All,
	};
	struct FCase
	{
		const char* Name;
		EReset Reset;
		// Null for a reset of everything, which takes no id.
		const TCHAR* Id;
		EWho Who;
		TOptional<ETavroSharedSettingsAccess> Access;
		// Afterwards: the shared s.instant, s.own (player 1's) and t.other; P1's and G2's s.own;
		// P1's set-aside ids; the binding requests; whether a save is scheduled; whether the reset did
		// anything, which then ends in OnValuesChanged.
		std::string Shared;
		std::string OfP1;
		std::string OfG2;
		const TCHAR* Aside;
		const TCHAR* Bindings;
		bool bSave;
		// Kept apart from bSave because a reset can act without a save: G2's s.own goes back to
		// 0.25 in memory, which raises OnValuesChanged but leaves the documents clean.
		bool bActs;
	};
	const FCase Cases[] = {
		{"a setting, no player", EReset::Setting, TEXT("s.instant"), EWho::None, {}, "0.25 0.75 0.5", "0.5", "0.5", TEXT("s.instant,t.other"), TEXT(""), true, true},
		{"a setting, player 1", EReset::Setting, TEXT("s.instant"), EWho::P0, {}, "0.25 0.75 0.5", "0.5", "0.5", TEXT("s.instant,t.other"), TEXT(""), true, true},
		{"a shared setting, index 1, read-only", EReset::Setting, TEXT("s.instant"), EWho::P1, {}, "0.5 0.75 0.5", "0.5", "0.5", TEXT("s.instant,t.other"), TEXT(""), false, false},
		{"a shared setting, index 1, editable", EReset::Setting, TEXT("s.instant"), EWho::P1, ETavroSharedSettingsAccess::Editable, "0.25 0.75 0.5", "0.5", "0.5",
			TEXT("s.instant,t.other"), TEXT(""), true, true},
		{"an own setting, index 1", EReset::Setting, TEXT("s.own"), EWho::P1, {}, "0.5 0.75 0.5", "0.25", "0.5", TEXT("s.instant,t.other"), TEXT(""), true, true},
		// Values kept in memory are never saved.
		{"an own setting, another game's player", EReset::Setting, TEXT("s.own"), EWho::G2, {}, "0.5 0.75 0.5", "0.5", "0.25", TEXT("s.instant,t.other"), TEXT(""), false, true},
		{"a per-player setting, no player", EReset::Setting, TEXT("s.own"), EWho::None, {}, "0.5 0.25 0.5", "0.5", "0.5", TEXT("s.instant,t.other"), TEXT(""), true, true},
		{"an unknown setting", EReset::Setting, TEXT("s.nothing"), EWho::None, {}, "0.5 0.75 0.5", "0.5", "0.5", TEXT("s.instant,t.other"), TEXT(""), false, false},
		{"a page, no player", EReset::Page, TEXT("s"), EWho::None, {}, "0.25 0.25 0.5", "0.5", "0.5", TEXT("s.instant,t.other"), TEXT(""), true, true},
		{"a page, player 1", EReset::Page, TEXT("s"), EWho::P0, {}, "0.25 0.25 0.5", "0.5", "0.5", TEXT("s.instant,t.other"), TEXT(""), true, true},
		{"a page, index 1, read-only", EReset::Page, TEXT("s"), EWho::P1, {}, "0.5 0.75 0.5", "0.25", "0.5", TEXT("t.other"), TEXT("P1 0, P1 1"), true, true},
		// Player 1's values of per-player settings are its own.
		{"a page, index 1, editable", EReset::Page, TEXT("s"), EWho::P1, ETavroSharedSettingsAccess::Editable, "0.25 0.75 0.5", "0.25", "0.5", TEXT("t.other"),
			TEXT("P1 0, P1 1"), true, true},
		// The key-binding reset commits, and a commit schedules a save, which writes nothing of a
		// player whose values are kept in memory.
		{"a page, another game's player", EReset::Page, TEXT("s"), EWho::G2, {}, "0.5 0.75 0.5", "0.5", "0.25", TEXT("s.instant,t.other"), TEXT("G2 0, G2 1"), true, true},
		// Nothing of the player's changes, but a set-aside value of its document went.
		{"a page without own settings, index 1", EReset::Page, TEXT("t"), EWho::P1, {}, "0.5 0.75 0.5", "0.5", "0.5", TEXT("s.instant"), TEXT("P1 1"), true, true},
		{"an unknown page, index 1", EReset::Page, TEXT("u"), EWho::P1, {}, "0.5 0.75 0.5", "0.5", "0.5", TEXT("s.instant,t.other"), TEXT(""), false, false},
		{"an unknown page, no player", EReset::Page, TEXT("u"), EWho::None, {}, "0.5 0.75 0.5", "0.5", "0.5", TEXT("s.instant,t.other"), TEXT(""), false, false},
		{"everything, no player", EReset::All, nullptr, EWho::None, {}, "0.25 0.25 0.25", "0.5", "0.5", TEXT("s.instant,t.other"), TEXT(""), true, true},
		{"everything, player 1", EReset::All, nullptr, EWho::P0, {}, "0.25 0.25 0.25", "0.5", "0.5", TEXT("s.instant,t.other"), TEXT(""), true, true},
		{"everything, index 1, read-only", EReset::All, nullptr, EWho::P1, {}, "0.5 0.75 0.5", "0.25", "0.5", TEXT(""), TEXT("P1 all"), true, true},
		{"everything, index 1, editable", EReset::All, nullptr, EWho::P1, ETavroSharedSettingsAccess::Editable, "0.25 0.75 0.25", "0.25", "0.5", TEXT(""),
			TEXT("P1 all"), true, true},
		{"everything, another game's player", EReset::All, nullptr, EWho::G2, {}, "0.5 0.75 0.5", "0.5", "0.25", TEXT("s.instant,t.other"), TEXT("G2 all"), true, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FZQRuntime& Runtime = StartThreePlayers(Case.Access);
		// Every value starts away from the default 0.25, so a 0.25 in a result means that the
		// reset reached it.
		const zq::Value Half = zq::Value::FromNumber(0.5);
		ASSERT_EQ(Runtime.SetSettingValue(TEXT("s.instant"), Half, true, nullptr), 1);
		ASSERT_EQ(Runtime.SetSettingValue(TEXT("t.other"), Half, true, nullptr), 1);
		// P0 gets 0.75 where P1 and G2 get 0.5, so values read from or reset in the wrong store
		// stand out.
		ASSERT_EQ(Runtime.SetSettingValue(TEXT("s.own"), zq::Value::FromNumber(0.75), true, Get(EWho::P0)), 1);
		ASSERT_EQ(Runtime.SetSettingValue(TEXT("s.own"), Half, true, Get(EWho::P1)), 1);
		ASSERT_EQ(Runtime.SetSettingValue(TEXT("s.own"), Half, true, Get(EWho::G2)), 1);
		FZQRuntime::FZQPlayerEntry& EntryOfP1 = *Runtime.FindPlayerEntry(Get(EWho::P1));
		// Puts one shared id from each page among P1's set-aside values. For P1, ResetPage drops
		// the one of its page and ResetAll drops both, even while the shared values are read-only;
		// ResetSetting leaves them, and so does a reset for another player.
		EntryOfP1.AsideValues = {{"s.instant", Half}, {"t.other", Half}};
		// The sets above may have scheduled a save and logged requests. Clearing both here makes
		// the later checks speak of the reset alone.
		Runtime.GetSavedDocuments().SetDirty(false);
		Bindings.Reset();
		{
			FValueEventLog Events(Runtime);
			switch (Case.Reset)
			{
			case EReset::Setting:
				Runtime.ResetSetting(Case.Id, Get(Case.Who));
				break;
			case EReset::Page:
				Runtime.ResetPage(Case.Id, Get(Case.Who));
				break;
			case EReset::All:
				Runtime.ResetAll(Get(Case.Who));
				break;
			}
			EXPECT_EQ(Events.ValuesChanged > 0, Case.bActs);
		}
		// For example, resetting page s without a player gives "0.25 0.25 0.5": s.instant and P0's
		// s.own are back at their default, while t.other lies on the other page and keeps its 0.5.
		EXPECT_EQ(CurrentValues(Runtime, EWho::None, {"s.instant", "s.own", "t.other"}), Case.Shared);
		EXPECT_EQ(CurrentValues(Runtime, EWho::P1, {"s.own"}), Case.OfP1);
		EXPECT_EQ(CurrentValues(Runtime, EWho::G2, {"s.own"}), Case.OfG2);
		TArray<FString> Aside;
		for (const auto& [Id, Value] : EntryOfP1.AsideValues)
		{
			Aside.Add(ZQText::ToFString(Id));
		}
		EXPECT_EQ(Joined(Aside), U8(Case.Aside));
		EXPECT_EQ(U8(FString::Join(Bindings, TEXT(", "))), U8(Case.Bindings));
		EXPECT_EQ(Runtime.GetSavedDocuments().IsDirty(), Case.bSave);
		StopGame();
	}
}

TEST_F(FTavroPendingValueTest, ARestartIsRequiredByAChangedRestartValueOrByASharedDriverThatAsksForOne)
{
	FZQRuntime& Runtime = StartWith(R"(page r "R" {
  slider restart "Restart" {
    range 0 .. 1
    default 0.25
    apply restart
  }
  slider engine "Engine" {
    bind driver test.restart
    range 0 .. 1
    default 0.25
  }
  slider held "Held" {
    bind driver test.restart
    range 0 .. 1
    default 0.25
    apply pending
  }
  slider flagged "Flagged" {
    bind driver test.restart
    range 0 .. 1
    default 0.75
    apply restart
  }
  slider player "Player" {
    bind driver test.restart_player
    range 0 .. 1
    default 0.25
  }
}
)", 1);
	// The recipe is already loaded when the drivers arrive, and the steps expect its settings to
	// use them all the same. The keys must match the driver names in the recipe.
	Runtime.RegisterDriver(MakeShared<FRestartDriver>(TEXT("test.restart"), false));
	Runtime.RegisterDriver(MakeShared<FRestartDriver>(TEXT("test.restart_player"), true));
	// A Restart-mode setting answers by its flag alone: at its start value, its driver is not asked.
	EXPECT_FALSE(Runtime.IsRestartRequired());
	struct FStep
	{
		const char* Name;
		const TCHAR* Id;
		double Value;
		bool bRestart;
	};
	// The steps share one running game, so their order matters: r.restart returns to its start
	// value and r.engine drops to 0.5 before the next setting is tried. A true answer can then
	// come only from the setting just changed.
	const FStep Steps[] = {
		{"a Restart-mode value changed since start", TEXT("r.restart"), 0.5, true},
		{"and set back", TEXT("r.restart"), 0.25, false},
		{"a value the driver needs a restart for", TEXT("r.engine"), 0.75, true},
		{"and one it does not", TEXT("r.engine"), 0.5, false},
		// The driver judges the current value: a pending one is not in force yet.
		{"a pending value", TEXT("r.held"), 0.75, false},
		{"a per-player driver", TEXT("r.player"), 0.75, false},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		Runtime.SetSettingValue(Step.Id, zq::Value::FromNumber(Step.Value), false, nullptr);
		EXPECT_EQ(Runtime.IsRestartRequired(), Step.bRestart);
	}
	// This puts the 0.75 waiting in r.held in force, and its driver now asks for a restart. By now
	// r.restart is back at 0.25, r.engine is at 0.5 and r.player does not count, so the answer can
	// come only from r.held.
	Runtime.ApplyPending(nullptr);
	EXPECT_TRUE(Runtime.IsRestartRequired());
}
