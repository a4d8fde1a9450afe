// The keep-display countdown: its length and restarts, Keep, every road to Revert, what shutdown
// saves, the state handed to the dialog, and frames that wait without allocating.
#include "AllocationCounter.h"
#include "CountingRuntimeTest.h"
#include "Engine/Engine.h"
#include "GameFramework/GameUserSettings.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/GameUserSettingsStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsValueTypes.h"

#include <limits>

namespace
{
	// Two display sliders on a counting driver and the engine's window mode, each awaiting confirmation.
	const char* const DisplayRecipe = R"(page d "Display" {
  slider size "Size" {
    bind driver test.shared
    range 0 .. 1
    default 0.25
    apply confirm
  }
  slider scale "Scale" {
    bind driver test.shared
    range 0 .. 1
    default 0.25
    apply confirm
  }
  choice window "Window" {
    bind driver display.window_mode
    apply confirm
    options {
      fullscreen "Fullscreen"
      borderless "Borderless"
      windowed "Windowed"
    }
    default windowed
  }
}
)";

	// "waiting <ids> left <s> of <s>", or "idle left <s> of <s>".
	std::string DescribeConfirmation(const FTavroDisplayConfirmation& State)
	{
		// With nothing waiting the list of ids is empty and the text is just "idle". An id left
		// over would appear right behind that word and fail the comparison. %g drops trailing
		// zeros, so the times read "15" and "0.5".
		const FString Ids = FString::Join(State.SettingIds, TEXT(","));
		return U8(FString::Printf(TEXT("%s%s left %g of %g"), State.bWaiting ? TEXT("waiting ") : TEXT("idle"), *Ids, State.SecondsLeft, State.SecondsTotal));
	}

	UGameUserSettings* GameUserSettings()
	{
		return GEngine->GetGameUserSettings();
	}
}

class FTavroDisplayConfirmationTest : public FTavroCountingRuntimeTest
{
protected:
	void TearDown() override
	{
		// Both values outlive a test. The expected texts count on 15 seconds, and an exit request
		// left standing would make the next test's changes revert in their first frame.
		GetMutableDefault<UTavroSettingsProjectSettings>()->DisplayConfirmSeconds = 15.0f;
		StandIn::SetEngineExitRequested(false);
		FTavroCountingRuntimeTest::TearDown();
	}

	// The tests read the result as the outcome of the change: 2 when the new value is applied and
	// waits for confirmation, 1 when it goes back to the value in force and so has nothing to
	// confirm.
	static int32 Set(FZQRuntime& Runtime, const TCHAR* Id, const zq::Value& Value) { return Runtime.SetSettingValue(Id, Value, false, nullptr); }
};

TEST_F(FTavroDisplayConfirmationTest, EveryDisplayChangeRestartsTheCountdownAndTheDeadlineRevertsThemAll)
{
	FZQRuntime& Runtime = StartWith(DisplayRecipe, 1);
	struct FStep
	{
		const char* Name;
		// A change of that setting, or none: the frame lasts Seconds.
		const TCHAR* Id;
		double Value;
		float Seconds;
		std::string State;
		const TCHAR* Applies;
	};
	// Ten seconds leave 5 of 15, and the next change sets the full 15 again for both settings.
	// Then 14.5 seconds leave 0.5, and the last half second ends the wait. By then d.size has gone
	// from 0.25 to 0.5 and 0.75, and it must return to 0.25, not to 0.5.
	const FStep Steps[] = {
		{"the first change", TEXT("d.size"), 0.5, 0, "waiting d.size left 15 of 15", TEXT("- 0.5")},
		{"ten seconds", nullptr, 0, 10, "waiting d.size left 5 of 15", TEXT("")},
		{"a second setting restarts the countdown", TEXT("d.scale"), 1, 0, "waiting d.size,d.scale left 15 of 15", TEXT("- 1")},
		{"a setting that waits changes again", TEXT("d.size"), 0.75, 0, "waiting d.size,d.scale left 15 of 15", TEXT("- 0.75")},
		{"just before the deadline", nullptr, 0, 14.5f, "waiting d.size,d.scale left 0.5 of 15", TEXT("")},
		// Both go back to the values in force before their first unconfirmed change.
		{"the deadline", nullptr, 0, 0.5f, "idle left 0 of 15", TEXT("- 0.25, - 0.25")},
		{"nothing waits any more", nullptr, 0, 30, "idle left 0 of 15", TEXT("")},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		if (Step.Id)
		{
			EXPECT_EQ(Set(Runtime, Step.Id, zq::Value::FromNumber(Step.Value)), 2);
		}
		else
		{
			Tick(Step.Seconds);
		}
		EXPECT_EQ(DescribeConfirmation(Runtime.GetDisplayConfirmation()), Step.State);
		// Taking the applies also forgets them, so each step is compared with its own applies
		// only. An empty text means that the driver was not called in that step.
		EXPECT_EQ(U8(TakeApplies()), U8(Step.Applies));
	}
	EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), "d.size"), "saved none, current 0.25, pending none");
	EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), "d.scale"), "saved none, current 0.25, pending none");
	// Values that were never confirmed must not reach the save, so nothing is left to write after
	// the revert.
	EXPECT_FALSE(Runtime.GetSavedDocuments().IsDirty());
}

TEST_F(FTavroDisplayConfirmationTest, GoingBackEndsTheWaitingWithoutARevert)
{
	FZQRuntime& Runtime = StartWith(DisplayRecipe, 1);
	ASSERT_EQ(Set(Runtime, TEXT("d.size"), zq::Value::FromNumber(0.5)), 2);
	// 0.25 is the recipe's default and was in force before the change. Setting it again leaves
	// nothing to confirm, so the result is 1 and the wait ends without an answer from the player.
	EXPECT_EQ(Set(Runtime, TEXT("d.size"), zq::Value::FromNumber(0.25)), 1);
	EXPECT_EQ(DescribeConfirmation(Runtime.GetDisplayConfirmation()), "idle left 0 of 15");
	// The countdown went with the last waiting setting: its deadline applies nothing.
	TickFrames(2);
	EXPECT_FALSE(Runtime.GetConfirmation().IsTickerArmed());
	Tick(20.0f);
	// The two applies are the two changes made above. A revert at the deadline would have added a
	// third.
	EXPECT_EQ(U8(TakeApplies()), "- 0.5, - 0.25");
}

TEST_F(FTavroDisplayConfirmationTest, TheCountdownLastsTheProjectsSecondsWithinOneToOneHundredTwenty)
{
	struct FCase
	{
		float Configured;
		// The countdown and the total the dialog shows.
		float Seconds;
	};
	const FCase Cases[] = {
		{15, 15}, {0, 1}, {0.5f, 1}, {-3, 1}, {600, 120}, {std::numeric_limits<float>::quiet_NaN(), 1}, {std::numeric_limits<float>::infinity(), 1},
	};
	FZQRuntime& Runtime = StartWith(DisplayRecipe, 1);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Configured);
		GetMutableDefault<UTavroSettingsProjectSettings>()->DisplayConfirmSeconds = Case.Configured;
		EXPECT_EQ(Runtime.GetDisplayConfirmation().SecondsTotal, Case.Seconds);
		ASSERT_EQ(Set(Runtime, TEXT("d.size"), zq::Value::FromNumber(0.5)), 2);
		EXPECT_EQ(Runtime.GetDisplayConfirmation().SecondsLeft, Case.Seconds);
		EXPECT_EQ(Runtime.GetDisplayConfirmation().SecondsTotal, Case.Seconds);
		// A quarter of a second is exact in binary, so 14.75 and 0.25 add up to the deadline
		// without rounding. The change must still wait before that last step and be reverted after
		// it.
		Tick(Case.Seconds - 0.25f);
		EXPECT_TRUE(Runtime.GetDisplayConfirmation().bWaiting);
		Tick(0.25f);
		EXPECT_FALSE(Runtime.GetDisplayConfirmation().bWaiting);
		// Back at 0.25, the next case's change to 0.5 is a real change again and starts a new
		// countdown.
		EXPECT_EQ(ShownValue(Runtime.GetSharedStore()->GetCurrentValue("d.size")), "0.25");
	}

	// Past the deadline, before the countdown's frame has run, no second is left, none below.
	ASSERT_EQ(Set(Runtime, TEXT("d.size"), zq::Value::FromNumber(0.5)), 2);
	// Moves the clock without running a frame, so the revert has not happened yet. The total is 1
	// because the last case configured infinity, and 200 seconds later the time left must read 0,
	// not a negative number.
	StandIn::AdvanceClock(200.0);
	EXPECT_EQ(DescribeConfirmation(Runtime.GetDisplayConfirmation()), "waiting d.size left 0 of 1");
}

TEST_F(FTavroDisplayConfirmationTest, KeepSavesTheValuesAndConfirmsTheVideoModeOnlyForEngineSavedSettings)
{
	struct FCase
	{
		const char* Name;
		bool bSize;
		bool bWindow;
		bool bGameUserSettings;
		// Calls of the engine's game user settings right after Keep, then once the poll ran.
		int32 ConfirmedAtKeep;
		int32 ConfirmedAfterPoll;
		int32 SavedAfterPoll;
		const TCHAR* Announced;
	};
	// Only the window mode involves the engine's game user settings: one confirmation at Keep
	// itself, then a second one and the save from the poll. The slider causes none of these calls,
	// and without game user settings the window mode is still kept but no call is made.
	const FCase Cases[] = {
		{"a slider of the game's own", true, false, true, 0, 0, 0, TEXT("d.size -")},
		{"the window mode", false, true, true, 1, 2, 1, TEXT("d.window -")},
		{"both", true, true, true, 1, 2, 1, TEXT("d.size -, d.window -")},
		{"the window mode without game user settings", false, true, false, 0, 0, 0, TEXT("d.window -")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FZQRuntime& Runtime = StartWith(DisplayRecipe, 1);
		if (Case.bSize)
		{
			ASSERT_EQ(Set(Runtime, TEXT("d.size"), zq::Value::FromNumber(0.5)), 2);
		}
		if (Case.bWindow)
		{
			ASSERT_EQ(Set(Runtime, TEXT("d.window"), zq::Value::FromString("fullscreen")), 2);
		}
		// Lets the calls caused by applying the window mode happen before the counters are
		// cleared, so the counts below belong to Keep and the poll.
		TickFrames(2);
		StandIn::ClearGameUserSettingsCalls(GameUserSettings());
		StandIn::SetGameUserSettingsAvailable(Case.bGameUserSettings);
		{
			// The log lives in a block of its own, so it hears just what Keep announces and is
			// gone before the game stops. Two kept settings still make one announcement of the
			// values and one of the confirmation.
			FValueEventLog Events(Runtime);
			Runtime.KeepDisplayChanges();
			EXPECT_EQ(U8(Events.Joined()), U8(Case.Announced));
			EXPECT_EQ(Events.ConfirmationChanged, 1);
			EXPECT_EQ(Events.ValuesChanged, 1);
		}
		EXPECT_EQ(StandIn::GetGameUserSettingsCalls(GameUserSettings()).ConfirmVideoMode, Case.ConfirmedAtKeep);
		EXPECT_EQ(StandIn::GetGameUserSettingsCalls(GameUserSettings()).SaveSettings, 0);
		EXPECT_EQ(DescribeConfirmation(Runtime.GetDisplayConfirmation()), "idle left 0 of 15");
		EXPECT_TRUE(Runtime.GetSavedDocuments().IsDirty());
		if (Case.bSize)
		{
			EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), "d.size"), "saved 0.5, current 0.5, pending none");
		}
		if (Case.bWindow)
		{
			EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), "d.window"), "saved fullscreen, current fullscreen, pending none");
		}
		// The display drivers' poll confirms and saves the engine's video mode after the answer.
		Tick(0.3f);
		EXPECT_EQ(StandIn::GetGameUserSettingsCalls(GameUserSettings()).ConfirmVideoMode, Case.ConfirmedAfterPoll);
		EXPECT_EQ(StandIn::GetGameUserSettingsCalls(GameUserSettings()).SaveSettings, Case.SavedAfterPoll);
		// Kept values stay past the deadline.
		Tick(20.0f);
		// Only d.size is bound to the counting driver, so a window mode on its own leaves the list
		// empty. One single "- 0.5" shows that the deadline reverted nothing.
		EXPECT_EQ(U8(TakeApplies()), Case.bSize ? "- 0.5" : "");
		// Restored for the next case, which starts its own game.
		StandIn::SetGameUserSettingsAvailable(true);
		StopGame();
	}
}

TEST_F(FTavroDisplayConfirmationTest, KeepAndRevertWithNothingWaitingDoNothing)
{
	FZQRuntime& Runtime = StartWith(DisplayRecipe, 1);
	// The log starts with nothing waiting, so each of the zero counts below shows that the call
	// ended before it announced, saved or applied something.
	FValueEventLog Events(Runtime);
	Runtime.KeepDisplayChanges();
	Runtime.RevertDisplayChanges();
	EXPECT_EQ(Events.Settings.Num(), 0);
	EXPECT_EQ(Events.ValuesChanged, 0);
	EXPECT_EQ(Events.ConfirmationChanged, 0);
	EXPECT_FALSE(Runtime.GetSavedDocuments().IsDirty());
	EXPECT_EQ(U8(TakeApplies()), "");
}

TEST_F(FTavroDisplayConfirmationTest, RevertAnnouncesEveryWaitingSettingButAppliesOnlyKnownOnesWithAPreviousValue)
{
	FZQRuntime& Runtime = StartWith(DisplayRecipe, 1);
	ASSERT_EQ(Set(Runtime, TEXT("d.size"), zq::Value::FromNumber(0.5)), 2);
	ASSERT_EQ(Set(Runtime, TEXT("d.scale"), zq::Value::FromNumber(1)), 2);
	TakeApplies();
	// The recipes no longer know d.size, and d.scale lost its previous value.
	ASSERT_TRUE(UseRecipe(Runtime, std::string(DisplayRecipe).replace(std::string(DisplayRecipe).find("slider size"), 11, "slider width")));
	Runtime.GetConfirmation().ForgetPreviousValue("d.scale");
	FValueEventLog Events(Runtime);
	Runtime.RevertDisplayChanges();
	EXPECT_EQ(U8(TakeApplies()), "");
	// Both settings are announced and the wait ends even though neither could be put back. A menu
	// that shows them learns that they no longer wait.
	EXPECT_EQ(U8(Events.Joined()), "d.size -, d.scale -");
	EXPECT_EQ(Events.ConfirmationChanged, 1);
	EXPECT_FALSE(Runtime.GetDisplayConfirmation().bWaiting);
}

TEST_F(FTavroDisplayConfirmationTest, EveryRoadToRevertPutsBackTheValuesInForceBeforeTheFirstChange)
{
	struct FCase
	{
		const char* Name;
		// Gets the fixture as well as the runtime, because some roads lead through the passing of
		// time and not through a call on the runtime.
		TFunction<void(FTavroDisplayConfirmationTest&, FZQRuntime&)> Trigger;
		// What the driver is asked after the revert; whether the recipe in use is still the test's.
		const TCHAR* Applies;
		bool bSameRecipe;
	};
	const FCase Cases[] = {
		{"Revert", [](FTavroDisplayConfirmationTest&, FZQRuntime& Runtime) { Runtime.RevertDisplayChanges(); }, TEXT("- 0.25, - 0.25"), true},
		{"the deadline", [](FTavroDisplayConfirmationTest& Test, FZQRuntime&) { Test.Tick(15.0f); }, TEXT("- 0.25, - 0.25"), true},
		{"the first frame after an exit request",
			[](FTavroDisplayConfirmationTest& Test, FZQRuntime&) {
				StandIn::SetEngineExitRequested(true);
				Test.Tick();
			},
			TEXT("- 0.25, - 0.25"), true},
		// The reset of a waiting setting reverts every waiting one first, then applies its default.
		{"a reset of a waiting setting", [](FTavroDisplayConfirmationTest&, FZQRuntime& Runtime) { Runtime.ResetSetting(TEXT("d.scale"), nullptr); },
			TEXT("- 0.25, - 0.25, - 0.25"), true},
		{"a reset of the page", [](FTavroDisplayConfirmationTest&, FZQRuntime& Runtime) { Runtime.ResetPage(TEXT("d"), nullptr); }, TEXT("- 0.25, - 0.25"), true},
		{"a reset of everything", [](FTavroDisplayConfirmationTest&, FZQRuntime& Runtime) { Runtime.ResetAll(nullptr); }, TEXT("- 0.25, - 0.25"), true},
		{"a reload", [](FTavroDisplayConfirmationTest&, FZQRuntime& Runtime) { Runtime.ReloadRecipes(); }, TEXT("- 0.25, - 0.25"), false},
		{"shutdown", [](FTavroDisplayConfirmationTest&, FZQRuntime& Runtime) { Runtime.Shutdown(); }, TEXT("- 0.25, - 0.25"), true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FZQRuntime& Runtime = StartWith(DisplayRecipe, 1);
		ASSERT_EQ(Set(Runtime, TEXT("d.size"), zq::Value::FromNumber(0.5)), 2);
		// A second change before any answer. The value to return to is fixed by the first change,
		// so the expected revert is 0.25 and not 0.5.
		ASSERT_EQ(Set(Runtime, TEXT("d.size"), zq::Value::FromNumber(0.75)), 2);
		ASSERT_EQ(Set(Runtime, TEXT("d.scale"), zq::Value::FromNumber(1)), 2);
		TakeApplies();
		{
			FValueEventLog Events(Runtime);
			Case.Trigger(*this, Runtime);
			EXPECT_EQ(U8(TakeApplies()), U8(Case.Applies));
			// At least one and not exactly one, because a road may announce more than the revert.
			// For the same reason only the first announced setting is checked, which must be the
			// one that has waited longest.
			EXPECT_GE(Events.ConfirmationChanged, 1);
			EXPECT_EQ(Events.Settings.Num() > 0 ? U8(Events.Settings[0]) : std::string(), "d.size -");
		}
		EXPECT_EQ(DescribeConfirmation(Runtime.GetDisplayConfirmation()), "idle left 0 of 15");
		// After a reload the test's recipe is no longer in use, so its settings cannot be expected
		// in the store.
		if (Case.bSameRecipe)
		{
			EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), "d.size"), "saved none, current 0.25, pending none");
			EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), "d.scale"), "saved none, current 0.25, pending none");
		}
		// Withdrawn before the next case starts its game, where a standing request would revert
		// the changes in the first frame.
		StandIn::SetEngineExitRequested(false);
		StopGame();
	}
}

TEST_F(FTavroDisplayConfirmationTest, ShutdownSavesTheEnginesUserSettingsOnlyAfterRevertingAnEngineSavedChange)
{
	struct FCase
	{
		const char* Name;
		const TCHAR* Id;
		zq::Value Value;
		int32 Saved;
		std::string Stored;
	};
	// Both changes are undone at shutdown and nothing is stored as saved. Only the window mode had
	// also reached the engine's own settings, which must be written once more with the old value,
	// hence one save against none for the slider.
	const FCase Cases[] = {
		{"a slider of the game's own", TEXT("d.size"), zq::Value::FromNumber(0.5), 0, "saved none, current 0.25, pending none"},
		{"the window mode", TEXT("d.window"), zq::Value::FromString("fullscreen"), 1, "saved none, current windowed, pending none"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FZQRuntime& Runtime = StartWith(DisplayRecipe, 1);
		ASSERT_EQ(Set(Runtime, Case.Id, Case.Value), 2);
		TickFrames(2);
		// Cleared after two frames, so a save counted below can only come from the shutdown.
		StandIn::ClearGameUserSettingsCalls(GameUserSettings());
		Runtime.Shutdown();
		EXPECT_EQ(StandIn::GetGameUserSettingsCalls(GameUserSettings()).SaveSettings, Case.Saved);
		EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), U8(Case.Id)), Case.Stored);
		StopGame();
	}
}

TEST_F(FTavroDisplayConfirmationTest, AFrameWhileChangesWaitAllocatesNoMoreThanAnIdleFrame)
{
	FZQRuntime& Runtime = StartWith(DisplayRecipe, 1);
	// Counts the allocations of 30 frames. The same function measures the waiting and the idle
	// state, so both go through the same warm-up and the same number of frames.
	auto CountFrames = [this] {
		// Buffers take their size in the first frames.
		TickFrames(10);
		const FAllocationCounter Counter;
		TickFrames(30);
		return Counter.GetCount();
	};
	ASSERT_EQ(Set(Runtime, TEXT("d.window"), zq::Value::FromString("fullscreen")), 2);
	ASSERT_EQ(Set(Runtime, TEXT("d.size"), zq::Value::FromNumber(0.5)), 2);
	// Past any save armed before; the countdown runs for 15 seconds.
	Tick(2.0f);
	const int64_t Waiting = CountFrames();
	// Makes sure that the countdown was still running during the measurement. Had it ended, both
	// counts would be of idle frames and the comparison would prove nothing.
	ASSERT_TRUE(Runtime.GetDisplayConfirmation().bWaiting);
	Runtime.KeepDisplayChanges();
	// The video-mode poll ends once it confirmed, and Keep's save is written.
	Tick(2.0f);
	const int64_t Idle = CountFrames();
	// Compared with idle frames instead of zero, since an idle frame may allocate for reasons that
	// have nothing to do with the countdown.
	EXPECT_LE(Waiting, Idle);
}
