// One value path for every scope: each operation over a value scope runs once for the shared values
// and once for a player's own values through the same table, and gives the same outcome for the
// scope's player.
#include "CountingRuntimeTest.h"
#include "ZQModel.h"
#include "ZQStore.h"

#include <functional>

namespace
{
	// Sliders bound to the per-player driver: each local player with values of its own keeps them.
	const char* const ScopeRecipe = R"(page v "V" {
  slider instant "Instant" {
    bind driver test.player
    range 0 .. 1
    default 0.25
  }
  slider pending "Pending" {
    bind driver test.player
    range 0 .. 1
    default 0.25
    apply pending
  }
  slider confirm "Confirm" {
    bind driver test.player
    range 0 .. 1
    default 0.25
    apply confirm
  }
}
)";

	zq::Value Number(double Value)
	{
		return zq::Value::FromNumber(Value);
	}

	// The text with "{P}" as the scope's player in the counting driver's and the event log's form,
	// and "{For}" as the player part of the engine-kept message.
	std::string ForScope(std::string Text, const std::string& Player, const std::string& For)
	{
		for (const auto& [Mark, Replacement] : {std::pair<std::string, std::string>{"{P}", Player}, {"{For}", For}})
		{
			for (size_t At = Text.find(Mark); At != std::string::npos; At = Text.find(Mark, At + Replacement.size()))
			{
				Text.replace(At, Mark.size(), Replacement);
			}
		}
		return Text;
	}
}

class FTavroValueScopeTest : public FTavroCountingRuntimeTest
{
protected:
	// A game of two players: player 0 holds the shared values, player 1 values of its own.
	FZQRuntime& StartTwoPlayers()
	{
		return StartWith(ScopeRecipe, 2);
	}

	static const zq::Setting& SettingOf(FZQRuntime& Runtime, const char* Id) { return *Runtime.GetModel().FindSetting(Id); }
};

TEST_F(FTavroValueScopeTest, EveryOperationOverAScopeActsTheSameForTheSharedValuesAndForAPlayer)
{
	using FStep = std::function<int32(FZQRuntime&, FZQValueScope&)>;
	struct FCase
	{
		const char* Name;
		// The driver's state before the step: it refuses and keeps 0.75.
		bool bRefuse;
		FStep Step;
		// The step's result; -1 for a step without one.
		int32 Result;
		const char* Applies;
		const char* Events;
		const char* Id;
		const char* Entry;
		bool bSaveScheduled;
		// The warning the step writes, if any.
		const char* Warning;
	};
	const auto Set = [](const char* Id, double Value, bool bApplyNow) {
		return [=](FZQRuntime& Runtime, FZQValueScope& Scope) { return Runtime.SetScopeValue(Scope, SettingOf(Runtime, Id), Number(Value), bApplyNow); };
	};
	const auto Then = [](FStep First, std::function<void(FZQRuntime&, FZQValueScope&)> Second) {
		return [=](FZQRuntime& Runtime, FZQValueScope& Scope) {
			First(Runtime, Scope);
			Runtime.GetSavedDocuments().SetDirty(false);
			Second(Runtime, Scope);
			return -1;
		};
	};
	const FCase Cases[] = {
		{"an instant value", false, Set("v.instant", 0.5, false), 1, "{P} 0.5", "v.instant {P}", "v.instant", "saved 0.5, current 0.5, pending none", true, nullptr},
		{"a pending value", false, Set("v.pending", 0.5, false), 2, "", "v.pending {P}", "v.pending", "saved none, current 0.25, pending 0.5", false, nullptr},
		{"a pending value applied now", false, Set("v.pending", 0.5, true), 1, "{P} 0.5", "v.pending {P}", "v.pending", "saved 0.5, current 0.5, pending none", true, nullptr},
		{"the same value again", false, Set("v.instant", 0.25, false), 0, "", "", "v.instant", "saved none, current 0.25, pending none", false, nullptr},
		{"a value the engine refuses", true, Set("v.instant", 0.5, false), 1, "{P} 0.5", "v.instant {P}", "v.instant", "saved 0.75, current 0.75, pending none", true,
			"v.instant: the engine kept 0.75{For}."},
		{"pending values applied", false,
			Then(Set("v.pending", 0.5, false), [](FZQRuntime& Runtime, FZQValueScope& Scope) { Runtime.ApplyScopePending(Scope); }), -1, "{P} 0.5",
			"v.pending {P}, v.pending {P}", "v.pending", "saved 0.5, current 0.5, pending none", true, nullptr},
		{"pending values discarded", false,
			Then(Set("v.pending", 0.5, false), [](FZQRuntime& Runtime, FZQValueScope& Scope) { Runtime.DiscardScopePending(Scope); }), -1, "",
			"v.pending {P}, v.pending {P}", "v.pending", "saved none, current 0.25, pending none", false, nullptr},
		{"pending values tested", false,
			[](FZQRuntime& Runtime, FZQValueScope& Scope) {
				const bool bBefore = FZQRuntime::ScopeHasPending(Scope);
				Runtime.SetScopeValue(Scope, SettingOf(Runtime, "v.pending"), Number(0.5), false);
				return int32(bBefore) * 10 + int32(FZQRuntime::ScopeHasPending(Scope));
			},
			1, "", "v.pending {P}", "v.pending", "saved none, current 0.25, pending 0.5", false, nullptr},
		{"a setting reset", false,
			Then(Set("v.instant", 0.5, false), [](FZQRuntime& Runtime, FZQValueScope& Scope) { Runtime.ResetScopeSetting(Scope, SettingOf(Runtime, "v.instant")); }), -1,
			"{P} 0.5, {P} 0.25", "v.instant {P}, v.instant {P}", "v.instant", "saved none, current 0.25, pending none", true, nullptr},
		{"the saved values of a late driver", false,
			[](FZQRuntime& Runtime, FZQValueScope& Scope) {
				Scope.Store->SetValue("v.instant", Number(0.5), true);
				Runtime.ApplyScopeSavedValues(Scope, FName(TEXT("test.player")));
				return -1;
			},
			-1, "{P} 0.5", "", "v.instant", "saved 0.5, current 0.5, pending none", false, nullptr},
		{"a start-up value the engine refuses", true,
			[](FZQRuntime& Runtime, FZQValueScope& Scope) {
				Scope.Store->SetValue("v.instant", Number(0.5), true);
				Runtime.ApplyChangeSet(Scope, std::vector<std::string>{"v.instant"}, EZQChangeOrigin::Startup);
				return -1;
			},
			-1, "{P} 0.5", "v.instant {P}", "v.instant", "saved 0.5, current 0.75, pending none", false, "v.instant: the engine kept 0.75{For}."},
		{"the engine's value taken", false,
			[](FZQRuntime& Runtime, FZQValueScope& Scope) {
				return int32(Runtime.TakeEngineValue(Scope, SettingOf(Runtime, "v.instant"), EZQChangeOrigin::EngineReread).ToNumber() * 100);
			},
			75, "", "", "v.instant", "saved 0.75, current 0.75, pending none", false, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		for (const bool bShared : {true, false})
		{
			SCOPED_TRACE(std::string(Case.Name) + (bShared ? ", shared values" : ", player 1"));
			FZQRuntime& Runtime = StartTwoPlayers();
			FZQValueScope& Scope = bShared ? Runtime.GetSharedValues() : static_cast<FZQValueScope&>(*Runtime.FindPlayerEntry(GetLocalPlayer(1)));
			// The shared values' per-player settings are player 0's.
			const std::string Player = bShared ? "p0" : "p1";
			const std::string For = bShared ? "" : " for local player 1";
			PerPlayer->EngineValue = Number(0.75);
			PerPlayer->bRefuse = Case.bRefuse;
			ClearLog();
			TakeApplies();
			FValueEventLog Events(Runtime);
			const int32 Result = Case.Step(Runtime, Scope);
			EXPECT_EQ(Result, Case.Result);
			EXPECT_EQ(U8(TakeApplies()), ForScope(Case.Applies, Player, For));
			EXPECT_EQ(U8(Events.Joined()), ForScope(Case.Events, Player, For));
			EXPECT_EQ(StoreEntryText(*Scope.Store, Case.Id), Case.Entry);
			EXPECT_EQ(Runtime.GetSavedDocuments().IsDirty(), Case.bSaveScheduled);
			EXPECT_EQ(CountLogLinesContaining(TEXT("the engine kept")), Case.Warning ? 1 : 0) << U8(DescribeLog());
			if (Case.Warning)
			{
				EXPECT_EQ(CountLogLines(ZQText::ToFString(ForScope(Case.Warning, Player, For))), 1) << U8(DescribeLog());
			}
			StopGame();
		}
	}
}

// The one difference the Parts give the scopes: a shared Confirm-mode change awaits the keep-display
// confirmation, a player's waits as a pending value.
TEST_F(FTavroValueScopeTest, AConfirmModeChangeAwaitsConfirmationForTheSharedValuesAndWaitsAsPendingForAPlayer)
{
	struct FCase
	{
		bool bShared;
		const char* Applies;
		const char* Entry;
		const char* Confirmation;
	};
	const FCase Cases[] = {
		{true, "p0 0.5", "saved none, current 0.5, pending none", "v.confirm"},
		{false, "", "saved none, current 0.25, pending 0.5", ""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.bShared ? "shared values" : "player 1");
		FZQRuntime& Runtime = StartTwoPlayers();
		FZQValueScope& Scope = Case.bShared ? Runtime.GetSharedValues() : static_cast<FZQValueScope&>(*Runtime.FindPlayerEntry(GetLocalPlayer(1)));
		TakeApplies();
		EXPECT_EQ(Runtime.SetScopeValue(Scope, SettingOf(Runtime, "v.confirm"), Number(0.5), false), 2);
		EXPECT_EQ(U8(TakeApplies()), Case.Applies);
		EXPECT_EQ(StoreEntryText(*Scope.Store, "v.confirm"), Case.Entry);
		EXPECT_EQ(U8(FString::Join(Runtime.GetDisplayConfirmation().SettingIds, TEXT(","))), Case.Confirmation);
		Runtime.RevertDisplayChanges();
		StopGame();
	}
}
