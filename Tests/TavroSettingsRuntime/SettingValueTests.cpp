// Setting values and apply modes: the result, the driver calls, the announcements and what the
// stores keep for each apply mode, shared and per player, with and without bApplyNow; presets,
// change origins, values the engine kept, force rules and who may change shared values.
#include "CountingRuntimeTest.h"
#include "DriverTestSupport.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "RuntimeTestFixtures.h"
#include "ZQModel.h"
#include "ZQStore.h"
#include "ZQText.h"

namespace
{
	// Sliders from 0 to 1 at 0.25: shared ones through test.shared, per-player ones through
	// test.player, one of each apply mode.
	const char* const ApplyModeRecipe = R"(page s "S" {
  slider instant "Instant" {
    bind driver test.shared
    range 0 .. 1
    default 0.25
  }
  slider confirm "Confirm" {
    bind driver test.shared
    range 0 .. 1
    default 0.25
    apply confirm
  }
  slider restart "Restart" {
    bind driver test.shared
    range 0 .. 1
    default 0.25
    apply restart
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
  slider own_confirm "Own confirm" {
    bind driver test.player
    range 0 .. 1
    default 0.25
    apply confirm
  }
  slider own_pending "Own pending" {
    bind driver test.player
    range 0 .. 1
    default 0.25
    apply pending
  }
  button reset "Reset" {
    action reset_all
  }
  info version "Version" {
  }
  choice quality "Quality" {
    bind driver test.shared
    options {
      low "Low" {
        set s.instant 0
        set s.restart 0
      }
      high "High" {
        set s.instant 1
        set s.restart 1
      }
      custom "Custom"
    }
    fallback custom
  }
  choice mode "Mode" {
    options {
      a "A"
      b "B" {
        available when game.never
      }
    }
    default a
  }
}
)";
}

// Every test here reads the two counting drivers the base fixture holds, Shared and PerPlayer.
// Both record calls in the order they arrive, and a record grows until a test resets it or a new
// game starts, so an expected string covers everything since then.
class FTavroSettingValueTest : public FTavroCountingRuntimeTest
{
protected:
	// Both drivers' applies so far, shared ones first.
	FString Applies() const
	{
		// The two records are copied and joined, so the text shows order within one driver but not
		// between them. A per-player call made before a shared one is still listed after it, as "-
		// 1, p0 0".
		TArray<FString> All = Shared->Applies;
		All.Append(PerPlayer->Applies);
		return FString::Join(All, TEXT(", "));
	}
};

// Each row requests 0.5 for a setting whose default is 0.25 and checks the outcome from five
// sides: result, driver calls, announcements, store entry, and whether a save or a confirmation is
// due. A change to one apply mode should move only that mode's rows.
TEST_F(FTavroSettingValueTest, EachApplyModeGivesItsResultDriverCallsAnnouncementsAndStoredValues)
{
	struct FCase
	{
		const char* Id;
		bool bApplyNow;
		// The local player that asks; -1 for none.
		int32 Player;
		// Across these tests 0 means the value in force was asked for, 1 that the change was made,
		// 2 that the request was taken without settling a saved value, and 3 that it was refused.
		int32 Result;
		// Each driver call reads as a target and a value: "-" for the shared driver, "p0" or "p1"
		// for a local player's index.
		const TCHAR* Applies;
		const TCHAR* Announced;
		// The three places a store keeps a value. "saved none, current 0.25" is an untouched
		// setting running on its recipe default.
		std::string Stored;
		bool bSaveScheduled;
		// Ids waiting for the player to confirm, joined by commas; empty when nothing waits.
		const TCHAR* Confirmation;
	};
	// The two waiting modes differ in what is in force meanwhile. A shared confirm setting drives
	// the engine at once, so current becomes 0.5 while saved stays none; a pending one leaves
	// current at 0.25 and calls no driver. For player index 1 a confirm setting behaves like a
	// pending one: no driver call and no confirmation, just pending 0.5. With bApplyNow the
	// accepted rows all end at saved 0.5.
	const FCase Cases[] = {
		{"s.instant", false, -1, 1, TEXT("- 0.5"), TEXT("s.instant -"), "saved 0.5, current 0.5, pending none", true, TEXT("")},
		{"s.instant", true, -1, 1, TEXT("- 0.5"), TEXT("s.instant -"), "saved 0.5, current 0.5, pending none", true, TEXT("")},
		{"s.confirm", false, -1, 2, TEXT("- 0.5"), TEXT("s.confirm -"), "saved none, current 0.5, pending none", false, TEXT("s.confirm")},
		{"s.confirm", true, -1, 1, TEXT("- 0.5"), TEXT("s.confirm -"), "saved 0.5, current 0.5, pending none", true, TEXT("")},
		{"s.restart", false, -1, 1, TEXT("- 0.5"), TEXT("s.restart -"), "saved 0.5, current 0.5, pending none", true, TEXT("")},
		{"s.restart", true, -1, 1, TEXT("- 0.5"), TEXT("s.restart -"), "saved 0.5, current 0.5, pending none", true, TEXT("")},
		{"s.pending", false, -1, 2, TEXT(""), TEXT("s.pending -"), "saved none, current 0.25, pending 0.5", false, TEXT("")},
		{"s.pending", true, -1, 1, TEXT("- 0.5"), TEXT("s.pending -"), "saved 0.5, current 0.5, pending none", true, TEXT("")},
		// Player 1 (index 0) holds the shared values: a per-player driver applies them to every
		// player without values of its own, and the change is announced as player 1's.
		{"s.own", false, 0, 1, TEXT("p0 0.5"), TEXT("s.own p0"), "saved 0.5, current 0.5, pending none", true, TEXT("")},
		// Player index 1 keeps its own values of per-player settings.
		{"s.own", false, 1, 1, TEXT("p1 0.5"), TEXT("s.own p1"), "saved 0.5, current 0.5, pending none", true, TEXT("")},
		{"s.own", true, 1, 1, TEXT("p1 0.5"), TEXT("s.own p1"), "saved 0.5, current 0.5, pending none", true, TEXT("")},
		{"s.own_confirm", false, 1, 2, TEXT(""), TEXT("s.own_confirm p1"), "saved none, current 0.25, pending 0.5", false, TEXT("")},
		{"s.own_confirm", true, 1, 1, TEXT("p1 0.5"), TEXT("s.own_confirm p1"), "saved 0.5, current 0.5, pending none", true, TEXT("")},
		{"s.own_pending", false, 1, 2, TEXT(""), TEXT("s.own_pending p1"), "saved none, current 0.25, pending 0.5", false, TEXT("")},
		{"s.own_pending", true, 1, 1, TEXT("p1 0.5"), TEXT("s.own_pending p1"), "saved 0.5, current 0.5, pending none", true, TEXT("")},
		// A shared value that player index 1 may not change (read-only by default).
		{"s.instant", false, 1, 3, TEXT(""), TEXT(""), "saved none, current 0.25, pending none", false, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(std::string(Case.Id) + (Case.bApplyNow ? " now" : "") + " player " + std::to_string(Case.Player));
		// A new game per row is what makes the expected store texts valid: many rows save 0.5, and
		// a value carried over would turn the next request for 0.5 on that setting into an
		// unchanged one with result 0.
		FZQRuntime& Runtime = StartWith(ApplyModeRecipe, 2);
		// Fetched after StartWith, because the local players belong to the game it has just
		// started. A null player asks on nobody's behalf and reaches the shared values.
		ULocalPlayer* Player = Case.Player >= 0 ? GetLocalPlayer(Case.Player) : nullptr;
		{
			FValueEventLog Events(Runtime);
			EXPECT_EQ(Runtime.SetSettingValue(ZQText::ToFString(Case.Id), zq::Value::FromNumber(0.5), Case.bApplyNow, Player), Case.Result);
			EXPECT_EQ(U8(Applies()), U8(Case.Applies));
			EXPECT_EQ(U8(Events.Joined()), U8(Case.Announced));
			EXPECT_EQ(StoreEntryText(*Runtime.GetPlayerContext(Player).Store, Case.Id), Case.Stored);
			// A dirty document stands for a scheduled save, so it must agree with the saved part
			// of the entry above: rows that end at "saved none" schedule nothing.
			EXPECT_EQ(Runtime.GetSavedDocuments().IsDirty(), Case.bSaveScheduled);
			EXPECT_EQ(U8(FString::Join(Runtime.GetDisplayConfirmation().SettingIds, TEXT(","))), U8(Case.Confirmation));
		}
		StopGame();
	}
}

// Refusal (3) and no change (0) are told apart by the result alone; in both, drivers, listeners
// and saved documents must see nothing.
TEST_F(FTavroSettingValueTest, RefusedAndUnchangedRequestsStoreAndAnnounceNothing)
{
	struct FCase
	{
		const char* Name;
		const TCHAR* Id;
		zq::Value Value;
		int32 Result;
	};
	// The last row gives 0 because s.quality has no default and its options match only when
	// s.instant and s.restart are both 0 or both 1. At 0.25 neither matches, so the preset already
	// stands at its fallback, custom.
	const FCase Cases[] = {
		{"unknown id", TEXT("s.nothing"), zq::Value::FromNumber(1), 3},
		{"button", TEXT("s.reset"), zq::Value::FromBool(true), 3},
		{"info", TEXT("s.version"), zq::Value::FromString("2"), 3},
		{"not a number", TEXT("s.instant"), zq::Value::FromString("loud"), 3},
		{"option that is not available", TEXT("s.mode"), zq::Value::FromString("b"), 3},
		{"option that does not exist", TEXT("s.mode"), zq::Value::FromString("c"), 3},
		{"the value in force", TEXT("s.instant"), zq::Value::FromNumber(0.25), 0},
		{"the custom option of a preset", TEXT("s.quality"), zq::Value::FromString("custom"), 0},
	};
	// One runtime serves all rows, since none may change anything. A row that did leak a driver
	// call or a save would also fail the rows after it, so look at the first failing row.
	FZQRuntime& Runtime = StartWith(ApplyModeRecipe, 1);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FValueEventLog Events(Runtime);
		// bApplyNow is true so that a wrongly accepted value would be applied and saved straight
		// away instead of merely waiting, which the checks below would notice.
		EXPECT_EQ(Runtime.SetSettingValue(Case.Id, Case.Value, true, nullptr), Case.Result);
		EXPECT_EQ(Events.Settings.Num(), 0);
		// Counted apart from the per-setting announcements: the general signal that values changed
		// must stay silent as well.
		EXPECT_EQ(Events.ValuesChanged, 0);
		EXPECT_EQ(U8(Applies()), "");
		EXPECT_FALSE(Runtime.GetSavedDocuments().IsDirty());
	}
}

TEST_F(FTavroSettingValueTest, PendingValuesAreDroppedByTheCurrentValueAndByADirectRequest)
{
	FZQRuntime& Runtime = StartWith(ApplyModeRecipe, 1);
	ASSERT_EQ(Runtime.SetSettingValue(TEXT("s.pending"), zq::Value::FromNumber(0.5), false, nullptr), 2);
	{
		// Back to the current value while another waits: the pending value goes, and that is news.
		FValueEventLog Events(Runtime);
		// Still result 2, although nothing waits afterwards and 0.25 is already in force. Without
		// bApplyNow a request for the current value answers the waiting one; the same request with
		// bApplyNow below gives 0.
		EXPECT_EQ(Runtime.SetSettingValue(TEXT("s.pending"), zq::Value::FromNumber(0.25), false, nullptr), 2);
		EXPECT_EQ(U8(Events.Joined()), "s.pending -");
		EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), "s.pending"), "saved none, current 0.25, pending none");
	}
	ASSERT_EQ(Runtime.SetSettingValue(TEXT("s.pending"), zq::Value::FromNumber(0.5), false, nullptr), 2);
	{
		// Applying the current value now drops the pending one, announces it, and changes nothing else.
		FValueEventLog Events(Runtime);
		EXPECT_EQ(Runtime.SetSettingValue(TEXT("s.pending"), zq::Value::FromNumber(0.25), true, nullptr), 0);
		EXPECT_EQ(U8(Events.Joined()), "s.pending -");
		EXPECT_EQ(Events.ValuesChanged, 1);
		// Saved stays none: asking for the current value with bApplyNow drops the waiting 0.5 but
		// does not write 0.25 as a choice of the player.
		EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), "s.pending"), "saved none, current 0.25, pending none");
		// The record has run since StartWith, so this covers the whole test: neither storing a
		// pending value nor dropping it in either way calls the driver.
		EXPECT_EQ(U8(Applies()), "");
	}
}

TEST_F(FTavroSettingValueTest, DisplayChangesAwaitConfirmationGoBackAndAreRefusedByTheEngine)
{
	// A replace of zero characters inserts the text in front of the restart slider. The search
	// includes that line's two leading spaces, so the new block starts on a line of its own; the
	// offset found in one copy holds for the other because both come from the same recipe.
	const std::string TwoConfirms = std::string(ApplyModeRecipe).replace(std::string(ApplyModeRecipe).find("  slider restart"), 0,
		"  slider confirm2 \"Confirm 2\" {\n    bind driver test.shared\n    range 0 .. 1\n    default 0.25\n    apply confirm\n  }\n");
	{
		SCOPED_TRACE("going back to the value in force before the first change");
		FZQRuntime& Runtime = StartWith(TwoConfirms.c_str(), 1);
		ASSERT_EQ(Runtime.SetSettingValue(TEXT("s.confirm"), zq::Value::FromNumber(0.5), false, nullptr), 2);
		ASSERT_EQ(Runtime.SetSettingValue(TEXT("s.confirm"), zq::Value::FromNumber(0.75), false, nullptr), 2);
		ASSERT_EQ(Runtime.SetSettingValue(TEXT("s.confirm2"), zq::Value::FromNumber(1), false, nullptr), 2);
		// The value to go back to is noted at the first unconfirmed change and kept through later
		// ones: after 0.25, 0.5, 0.75 it is still 0.25, not 0.5.
		EXPECT_EQ(ShownValue(Runtime.GetConfirmation().FindPreviousValue("s.confirm")), "0.25");
		FValueEventLog Events(Runtime);
		// Result 1 rather than 2, since asking for the noted value settles this setting and
		// nothing is left to confirm for it. s.confirm2 is independent and goes on waiting.
		EXPECT_EQ(Runtime.SetSettingValue(TEXT("s.confirm"), zq::Value::FromNumber(0.25), false, nullptr), 1);
		EXPECT_EQ(U8(FString::Join(Runtime.GetDisplayConfirmation().SettingIds, TEXT(","))), "s.confirm2");
		EXPECT_FALSE(Runtime.GetConfirmation().HasPreviousValue("s.confirm"));
		EXPECT_EQ(U8(Events.Joined()), "s.confirm -");
		EXPECT_EQ(Events.ConfirmationChanged, 1);
		// All four requests reached the driver when they were made, the return to 0.25 included,
		// because the engine has to show the old value again.
		EXPECT_EQ(U8(Applies()), "- 0.5, - 0.75, - 1, - 0.25");
		StopGame();
	}
	{
		SCOPED_TRACE("a change the engine refuses");
		FZQRuntime& Runtime = StartWith(ApplyModeRecipe, 1);
		ASSERT_EQ(Runtime.SetSettingValue(TEXT("s.confirm"), zq::Value::FromNumber(0.5), false, nullptr), 2);
		// Turned on only after 0.5 was accepted, so an unconfirmed change already exists when the
		// engine refuses the next one.
		Shared->bRefuse = true;
		FValueEventLog Events(Runtime);
		EXPECT_EQ(Runtime.SetSettingValue(TEXT("s.confirm"), zq::Value::FromNumber(0.75), false, nullptr), 3);
		// Back to the value before the first unconfirmed change, still waiting.
		EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), "s.confirm"), "saved none, current 0.25, pending none");
		// The driver records refused calls too. 0.75 is tried and refused, then 0.25 is sent to
		// restore the engine, skipping the unconfirmed 0.5.
		EXPECT_EQ(U8(Applies()), "- 0.5, - 0.75, - 0.25");
		EXPECT_EQ(U8(FString::Join(Runtime.GetDisplayConfirmation().SettingIds, TEXT(","))), "s.confirm");
		// A refused request is announced here despite result 3, because the current value did
		// move, from 0.5 back to 0.25.
		EXPECT_EQ(U8(Events.Joined()), "s.confirm -");
		StopGame();
	}
	{
		SCOPED_TRACE("applying the waiting value now keeps it");
		FZQRuntime& Runtime = StartWith(ApplyModeRecipe, 1);
		ASSERT_EQ(Runtime.SetSettingValue(TEXT("s.confirm"), zq::Value::FromNumber(0.5), false, nullptr), 2);
		FValueEventLog Events(Runtime);
		// The result is 0 because 0.5 is already current, yet the call does real work: it saves
		// the value, ends the wait and forgets the noted previous value. Callers cannot read 0 as
		// "nothing happened".
		EXPECT_EQ(Runtime.SetSettingValue(TEXT("s.confirm"), zq::Value::FromNumber(0.5), true, nullptr), 0);
		EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), "s.confirm"), "saved 0.5, current 0.5, pending none");
		EXPECT_EQ(Runtime.GetDisplayConfirmation().SettingIds.Num(), 0);
		EXPECT_EQ(Runtime.GetConfirmation().GetPreviousValues().size(), std::size_t(0));
		EXPECT_TRUE(Runtime.GetSavedDocuments().IsDirty());
		EXPECT_EQ(Events.ConfirmationChanged, 1);
		EXPECT_EQ(Events.ValuesChanged, 1);
		StopGame();
	}
}

// Choosing a preset writes its targets, and moving a target can in turn change the preset; both
// directions must stay one set with one announcement per setting.
TEST_F(FTavroSettingValueTest, APresetAndItsTargetsAreOneChangeSet)
{
	FZQRuntime& Runtime = StartWith(ApplyModeRecipe, 1);
	{
		FValueEventLog Events(Runtime);
		EXPECT_EQ(Runtime.SetSettingValue(TEXT("s.quality"), zq::Value::FromString("high"), false, nullptr), 1);
		// The preset's own driver is called first with the option name, then its targets in the
		// order of the set lines.
		EXPECT_EQ(U8(Applies()), "- high, - 1, - 1");
		EXPECT_EQ(U8(Events.Joined()), "s.quality -, s.instant -, s.restart -");
		// Three values were applied but the driver was told once that the set is complete, so work
		// done on finishing is not repeated for each value.
		EXPECT_EQ(Shared->Finishes, 1);
	}
	{
		// A target moved by hand takes the preset to its custom option, which is announced too.
		FValueEventLog Events(Runtime);
		// "high" needs s.instant at 1; at 0.5 no option matches any more and the preset falls
		// back. The target is announced first because it is what was changed.
		EXPECT_EQ(Runtime.SetSettingValue(TEXT("s.instant"), zq::Value::FromNumber(0.5), true, nullptr), 1);
		EXPECT_EQ(U8(Events.Joined()), "s.instant -, s.quality -");
		EXPECT_EQ(ShownValue(Runtime.GetSharedStore()->GetCurrentValue("s.quality")), "custom");
	}
	// Cleared so that the next check sees just the calls of the direct change set, not those of
	// the two requests above.
	Shared->Applies.Reset();
	// In a change set only the first id may be a preset: presets further down were applied
	// through their targets.
	Runtime.ApplyChangeSet(Runtime.GetSharedValues(), std::vector<std::string>{"s.instant", "s.quality", "S.INSTANT", "s.restart", "s.unknown"}, EZQChangeOrigin::Change);
	EXPECT_EQ(U8(Applies()), "- 0.5, - 1");
}

TEST_F(FTavroSettingValueTest, OriginsFourAndFiveNeverSaveAndTheEngineKeptValueIsReadBack)
{
	struct FCase
	{
		uint8 Origin;
		bool bRefuse;
		std::string Stored;
		bool bSaveScheduled;
		const TCHAR* Message;
	};
	// When the driver accepts, origins 4 and 5 leave saved at none. When it refuses, 5 does enter
	// the kept 0.75 as saved but schedules no write, whereas 4 changes only the current value. The
	// saved entry and the scheduled save must therefore be checked separately.
	const FCase Cases[] = {
		{0, false, "saved 0.5, current 0.5, pending none", true, nullptr},
		{1, false, "saved 0.5, current 0.5, pending none", true, nullptr},
		{3, false, "saved 0.5, current 0.5, pending none", true, nullptr},
		{4, false, "saved none, current 0.5, pending none", false, nullptr},
		{5, false, "saved none, current 0.5, pending none", false, nullptr},
		{0, true, "saved 0.75, current 0.75, pending none", true, TEXT("s.instant: the engine kept 0.75.")},
		// The start-up application makes the engine's value current without saving it.
		{4, true, "saved none, current 0.75, pending none", false, TEXT("s.instant: the engine kept 0.75.")},
		{5, true, "saved 0.75, current 0.75, pending none", false, TEXT("s.instant: the engine kept 0.75.")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(std::to_string(Case.Origin) + (Case.bRefuse ? " refused" : ""));
		FZQRuntime& Runtime = StartWith(ApplyModeRecipe, 1);
		Shared->bRefuse = Case.bRefuse;
		// Set in every row but read back only after a refusal: the accepted rows end at 0.5, not
		// 0.75.
		Shared->EngineValue = zq::Value::FromNumber(0.75);
		// The last argument, false, makes the value current without saving it. Any "saved 0.5" in
		// the table is thus the work of ApplyChangeSet.
		Runtime.GetSharedStore()->SetValue("s.instant", zq::Value::FromNumber(0.5), false);
		// The log counts below must cover this one application, not messages from starting the
		// game.
		ClearLog();
		Runtime.ApplyChangeSet(Runtime.GetSharedValues(), std::vector<std::string>{"s.instant"}, EZQChangeOrigin(Case.Origin));
		EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), "s.instant"), Case.Stored);
		EXPECT_EQ(Runtime.GetSavedDocuments().IsDirty(), Case.bSaveScheduled);
		// The broad count and the exact one together rule out a second message with other wording
		// or another value.
		EXPECT_EQ(CountLogLinesContaining(TEXT("the engine kept")), Case.Message ? 1 : 0);
		if (Case.Message)
		{
			EXPECT_EQ(CountLogLines(Case.Message), 1) << U8(DescribeLog());
		}
		StopGame();
	}
}

TEST_F(FTavroSettingValueTest, APlayersRefusedValueIsReadBackForThatPlayer)
{
	FZQRuntime& Runtime = StartWith(ApplyModeRecipe, 2);
	PerPlayer->bRefuse = true;
	PerPlayer->EngineValue = zq::Value::FromNumber(0.75);
	// Result 1 even though the driver refuses: for an instant setting the engine's own value is
	// taken over, unlike a display change awaiting confirmation, which goes back and gives 3.
	EXPECT_EQ(Runtime.SetSettingValue(TEXT("s.own"), zq::Value::FromNumber(0.5), false, GetLocalPlayer(1)), 1);
	EXPECT_EQ(StoreEntryText(*Runtime.GetPlayerContext(GetLocalPlayer(1)).Store, "s.own"), "saved 0.75, current 0.75, pending none");
	// The value read back goes to the store of the player who asked; player 1's shared entry keeps
	// its default.
	EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), "s.own"), "saved none, current 0.25, pending none");
	EXPECT_EQ(CountLogLines(TEXT("s.own: the engine kept 0.75 for local player 1.")), 1) << U8(DescribeLog());
}

TEST_F(FTavroSettingValueTest, APerPlayerDriverGetsTheSharedValueOnceForEachPlayerWithoutItsOwn)
{
	{
		SCOPED_TRACE("two players of one game and one of a second game");
		FZQRuntime& Runtime = StartWith(ApplyModeRecipe, 2);
		StandIn::FGameStartOptions Second;
		Second.WorldType = EWorldType::PIE;
		// The first game keeps running beside this one, so the runtime has three local players to
		// consider, and just one of them follows the shared values.
		StandIn::StartGame(Second);
		EXPECT_EQ(Runtime.SetSettingValue(TEXT("s.own"), zq::Value::FromNumber(0.5), false, nullptr), 1);
		// Index 1 and the second game's player keep their own values.
		EXPECT_EQ(U8(Applies()), "p0 0.5");
		EXPECT_EQ(PerPlayer->Finishes, 1);
		StopGame();
	}
	{
		SCOPED_TRACE("no local player at all");
		// Built without starting a game, so there are no local players. The fixture's drivers are
		// not used here, and the test registers its own before the recipe that binds to it.
		const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
		const TSharedRef<FCountingDriver> Driver = MakeShared<FCountingDriver>(TEXT("test.player"), true);
		Runtime->RegisterDriver(Driver);
		ASSERT_TRUE(UseRecipe(*Runtime, ApplyModeRecipe));
		// The change still succeeds and is saved with nobody to apply it to; the driver call is
		// made per player, so there is none.
		EXPECT_EQ(Runtime->SetSettingValue(TEXT("s.own"), zq::Value::FromNumber(0.5), false, nullptr), 1);
		EXPECT_EQ(Driver->Applies.Num(), 0);
		EXPECT_EQ(StoreEntryText(*Runtime->GetSharedStore(), "s.own"), "saved 0.5, current 0.5, pending none");
	}
}

// A forced value lies over the stored one without replacing it: when the rule stops holding, the
// drivers get the stored 0.25 again. Applying happens on the values-changed broadcast, which
// compares what is in force with what the last pass recorded.
TEST_F(FTavroSettingValueTest, ForcedValuesAreAppliedWhenTheirRuleStartsAndStopsHolding)
{
	const std::string Recipe = R"(page s "S" {
  slider limit "Limit" {
    bind driver test.shared
    range 0 .. 1
    default 0.25
    force 1 when game.hard
  }
  slider own "Own" {
    bind driver test.player
    range 0 .. 1
    default 0.25
    force 0 when game.hard
  }
}
)";
	FZQRuntime& Runtime = StartWith(Recipe.c_str(), 2);
	// The first pass records what is in force; no rule holds yet, so nothing is applied.
	Runtime.OnValuesChanged().Broadcast();
	EXPECT_EQ(U8(Applies()), "");
	struct FStep
	{
		bool bHard;
		const TCHAR* Applies;
		const TCHAR* Announced;
		const TCHAR* Message;
	};
	const FStep Steps[] = {
		// Player 1's value reaches it through the shared apply; index 1 keeps its own.
		{true, TEXT("- 1, p0 0, p1 0"), TEXT("s.limit -, s.own p0, s.own p1"), TEXT("s.limit: 1 in force.")},
		{false, TEXT("- 0.25, p0 0.25, p1 0.25"), TEXT("s.limit -, s.own p0, s.own p1"), TEXT("s.limit: 0.25 in force.")},
		// Nothing started or stopped holding.
		{false, TEXT(""), TEXT(""), nullptr},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.bHard);
		// Setting the fact comes before the records are cleared, and the expected calls still
		// appear afterwards, so it is the broadcast that applies forced values.
		Runtime.SetFactValue(TEXT("game.hard"), zq::Value::FromBool(Step.bHard));
		Shared->Applies.Reset();
		PerPlayer->Applies.Reset();
		ClearLog();
		FValueEventLog Events(Runtime);
		Runtime.OnValuesChanged().Broadcast();
		EXPECT_EQ(U8(Applies()), U8(Step.Applies));
		EXPECT_EQ(U8(Events.Joined()), U8(Step.Announced));
		// Two lines for three announcements: one is the s.limit message checked below, which
		// leaves a single line for s.own although two players are affected.
		EXPECT_EQ(CountLogLinesContaining(TEXT("in force.")), Step.Message ? 2 : 0) << U8(DescribeLog());
		if (Step.Message)
		{
			EXPECT_EQ(CountLogLines(Step.Message), 1) << U8(DescribeLog());
			// The follow-up's own broadcast does not start a second pass.
			EXPECT_EQ(Events.ValuesChanged, 2);
		}
	}

	// A forced value the engine refuses is reported once and counts as applied.
	Shared->bRefuse = true;
	// The last step left the rule off, so this starts it anew; had it still held, the pass would
	// find no difference and never reach the refusing driver.
	Runtime.SetFactValue(TEXT("game.hard"), zq::Value::FromBool(true));
	ClearLog();
	Runtime.OnValuesChanged().Broadcast();
	EXPECT_EQ(CountLogLines(TEXT("s.limit: the engine refused the forced value 1.")), 1) << U8(DescribeLog());
	EXPECT_TRUE(Runtime.HasNotice(TEXT("forced:s.limit")));
	// A refused forced value has its own message and is not read back into the store as an
	// ordinary refused value would be.
	EXPECT_EQ(CountLogLinesContaining(TEXT("the engine kept")), 0);
}

TEST_F(FTavroSettingValueTest, WhoMayChangeSharedValues)
{
	struct FCase
	{
		const char* Name;
		TOptional<ETavroSharedSettingsAccess> Access;
		// 0 and 1 the first game's local players, 2 the second game's.
		int32 Player;
		bool bCanEdit;
		int32 Result;
		bool bReadOnly;
		bool bHidden;
	};
	// Read-only and hidden exclude each other, and both give the same refusal, 3. The access
	// option widens rights only within the first game: Editable lets index 1 change shared values
	// but leaves the second game's player read-only.
	const FCase Cases[] = {
		{"player 1", {}, 0, true, 1, false, false},
		{"index 1, read-only by default", {}, 1, false, 3, true, false},
		{"index 1, read-only", ETavroSharedSettingsAccess::ReadOnly, 1, false, 3, true, false},
		{"index 1, hidden", ETavroSharedSettingsAccess::Hidden, 1, false, 3, false, true},
		{"index 1, editable", ETavroSharedSettingsAccess::Editable, 1, true, 1, false, false},
		{"second game, editable", ETavroSharedSettingsAccess::Editable, 2, false, 3, true, false},
		{"second game, hidden", ETavroSharedSettingsAccess::Hidden, 2, false, 3, false, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FZQRuntime& Runtime = StartWith(ApplyModeRecipe, 2);
		StandIn::FGameStartOptions Second;
		Second.WorldType = EWorldType::PIE;
		UGameInstance* SecondGame = StandIn::StartGame(Second);
		// Changed after both games have started, so access has to be worked out when it is asked
		// for, not fixed at the start.
		Runtime.GetMutableOptions().SharedSettingsAccess = Case.Access;
		ULocalPlayer* Player = Case.Player < 2 ? GetLocalPlayer(Case.Player) : SecondGame->GetLocalPlayers()[0];
		EXPECT_EQ(Runtime.CanPlayerEditSharedValues(Player), Case.bCanEdit);
		const FZQPlayerContext Context = Runtime.GetPlayerContext(Player);
		EXPECT_EQ(Context.bSharedReadOnly, Case.bReadOnly);
		EXPECT_EQ(Context.bSharedHidden, Case.bHidden);
		EXPECT_EQ(Runtime.SetSettingValue(TEXT("s.instant"), zq::Value::FromNumber(0.5), false, Player), Case.Result);
		StopGame();
	}
}

// The recipe's range, 0 to 10, is deliberately wider than the scale the screen accepts, so the
// limits seen here come from the runtime and not from the slider.
TEST_F(FTavroSettingValueTest, TheUiScaleFollowsTheSettingBoundToItsDriver)
{
	FZQRuntime& Runtime = StartWith(R"(page s "S" {
  slider scale "Scale" {
    bind driver display.ui_scale
    range 0 .. 10
    default 1
  }
}
)", 1);
	struct FCase
	{
		double Value;
		float UiScale;
	};
	// 5 is held at 3 and 0.2 raised to 0.5, while 1.5 passes unchanged. These floats are exact in
	// binary, so plain equality is enough.
	const FCase Cases[] = {{5, 3.0f}, {0.2, 0.5f}, {1.5, 1.5f}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Value);
		EXPECT_EQ(Runtime.SetSettingValue(TEXT("s.scale"), zq::Value::FromNumber(Case.Value), false, nullptr), 1);
		EXPECT_EQ(Runtime.GetScreenUiScale(), Case.UiScale);
	}
}

// A step must land on a value the player could have picked by hand: within range, on the grid, not
// disabled and not a preset's fallback.
TEST_F(FTavroSettingValueTest, SteppingMovesToTheNextValueAPlayerMayChoose)
{
	FZQRuntime& Runtime = StartWith(R"(page s "S" {
  toggle flag "Flag" {
    default false
  }
  slider wide "Wide" {
    range 0 .. 100
    default 50
  }
  slider stepped "Stepped" {
    range 0 .. 1
    step 0.25
    default 1
  }
  choice level "Level" {
    options {
      low "Low"
      mid "Mid" {
        enabled when game.never
      }
      high "High"
    }
    default low
  }
  choice preset "Preset" {
    options {
      low "Low" {
        set s.wide 0
      }
      high "High" {
        set s.wide 100
      }
      custom "Custom"
    }
    fallback custom
  }
  slider halves "Halves" {
    range 0.5 .. 10.5
    step 0.5
    format int
    default 2
  }
  slider odd "Odd" {
    range 0.5 .. 5.5
    step 0.4
    format int
    default 2
  }
  button go "Go" {
    action open_page s
  }
  info about "About"
}
)", 1);
	struct FCase
	{
		const char* Name;
		const TCHAR* Id;
		// A value stored first (none: nothing), in the setting of that id.
		const TCHAR* StartId;
		zq::Value Start;
		int32 Direction;
		const char* Expected;
	};
	// Rows depend on their order, each starting where the last left that setting. s.wide goes 50,
	// 55, 50; stepping s.preset then moves it as a target, and from 97 a 5 % step would give 102,
	// so it stops at 100. s.halves goes 2, 1, then stays at 1 because 0 lies below its range.
	// Inserting or moving a row can change later results.
	const FCase Cases[] = {
		{"a toggle flips", TEXT("s.flag"), nullptr, zq::Value(), 1, "true"},
		{"a toggle flips back", TEXT("s.flag"), nullptr, zq::Value(), -1, "false"},
		{"a slider without a step moves by 5 % of its range", TEXT("s.wide"), nullptr, zq::Value(), 1, "55"},
		{"and back", TEXT("s.wide"), nullptr, zq::Value(), -1, "50"},
		{"a slider moves by its step and stays in range", TEXT("s.stepped"), nullptr, zq::Value(), 1, "1"},
		{"down by its step", TEXT("s.stepped"), nullptr, zq::Value(), -1, "0.75"},
		{"a disabled option is skipped", TEXT("s.level"), nullptr, zq::Value(), 1, "high"},
		{"the last option wraps to the first", TEXT("s.level"), nullptr, zq::Value(), 1, "low"},
		{"back from the first wraps to the last", TEXT("s.level"), nullptr, zq::Value(), -1, "high"},
		{"a preset never lands on its fallback", TEXT("s.preset"), TEXT("s.preset"), zq::Value::FromString("high"), 1, "low"},
		// A target moved by hand puts the preset at its fallback, which is no option to step from.
		{"a preset at its fallback steps back to the last", TEXT("s.preset"), TEXT("s.wide"), zq::Value::FromNumber(30), -1, "high"},
		{"a slider near its end stops there", TEXT("s.wide"), TEXT("s.wide"), zq::Value::FromNumber(97), 1, "100"},
		// Whole numbers every second step of 0.5: a step moves to the next of them.
		{"a whole-number slider steps by the whole points of its grid", TEXT("s.halves"), nullptr, zq::Value(), -1, "1"},
		{"and stays within its range", TEXT("s.halves"), nullptr, zq::Value(), -1, "1"},
		{"up again", TEXT("s.halves"), nullptr, zq::Value(), 1, "2"},
		// A grid of 0.5, 0.9, 1.3 ... holds no whole number: the slider steps by whole numbers.
		{"a whole-number slider whose grid holds no whole number", TEXT("s.odd"), nullptr, zq::Value(), 1, "3"},
		{"and back", TEXT("s.odd"), nullptr, zq::Value(), -1, "2"},
		{"an info row has nothing to step", TEXT("s.about"), nullptr, zq::Value(), 1, "none"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		if (Case.StartId)
		{
			// Result 1 requires a start value that differs from the one in force; an equal one
			// would give 0 and end the test.
			ASSERT_EQ(Runtime.SetSettingValue(Case.StartId, Case.Start, true, nullptr), 1);
		}
		Runtime.StepSettingValue(Case.Id, Case.Direction, false, nullptr);
		// Reads the waiting value first, if there is one, so the check would also hold for a
		// setting whose step does not take effect at once.
		EXPECT_EQ(ShownValue(Runtime.GetSharedStore()->GetPendingOrCurrentValue(ZQText::ToStdString(Case.Id))), Case.Expected);
	}
	// An id that names no setting does nothing; a button runs its action.
	Runtime.StepSettingValue(TEXT("s.none"), 1, false, nullptr);
	// Confirms that no earlier step left a menu request, so the one checked next can only come
	// from the button.
	EXPECT_TRUE(Runtime.GetMenuRequest().Kind.IsNone());
	Runtime.StepSettingValue(TEXT("s.go"), 1, false, nullptr);
	EXPECT_EQ(U8(Runtime.GetMenuRequest().Kind.ToString()), "open_page");
	EXPECT_EQ(U8(Runtime.GetMenuRequest().Argument), "s");
}
