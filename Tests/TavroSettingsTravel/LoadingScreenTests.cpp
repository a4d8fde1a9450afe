// The loading-screen calls through the plugin's bridge and the watch that relays its visibility:
// no provider, bridges that cannot be used, every call reaching a bridge that keeps the contract,
// nesting, and the visibility event as the screen and the provider come and go.
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Flow/ZQLoadingScreen.h"
#include "Flow/ZQLoadingScreenWatch.h"
#include "GameFramework/PlayerController.h"
#include "RuntimeTestFixtures.h"
#include "StandIn/OptionalPluginsStandIn.h"
#include "TavroMenuSubsystem.h"
#include "TavroSettingsLibrary.h"
#include "TravelTest.h"
#include "TravelTestTypes.h"
#include "UObject/StrongObjectPtr.h"

using TravelTest::U8;

namespace
{
	// The first test counts this sentence in the log, so a change to the plugin's wording has to
	// be made here too.
	const FString NoProvider =
		TEXT("Show Loading Screen (or a loading screen hold) was called, but no loading screen provider is enabled in this project; nothing is shown.");

	// Reason goes in the middle of the sentence and the text after it brings the full stop, so the
	// cases pass their reasons without one. The result is compared with the logged warning as a
	// whole, punctuation included.
	FString Unusable(const FString& Reason)
	{
		return TEXT("Tavro Loading Screen draws the loading screens (its plugin is enabled), but its bridge /Script/TavroLoadingScreen.TavroLoadingScreenBridge "
					"cannot be used: ")
			+ Reason
			+ TEXT(". Show and Hide Loading Screen, the loading screen holds, the menus' wait for its screen and the travels behind it do nothing. Install "
				   "versions of Tavro Settings and Tavro Loading Screen made for each other.");
	}

	// "Function(object, text, kind)" for each call the bridge saw, joined by " | ".
	FString DescribeBridgeCalls()
	{
		TArray<FString> Lines;
		for (const StandIn::FLoadingScreenBridgeCall& Call : StandIn::GetLoadingScreenBridgeState().Calls)
		{
			// A call without an object prints "null" and an empty text leaves its place blank, so
			// a version question reads "GetBridgeVersion(null, , 0)". With no calls at all the
			// joined text is empty.
			Lines.Add(FString::Printf(TEXT("%s(%s, %s, %d)"), *Call.Function, Call.Object ? *Call.Object->GetName() : TEXT("null"), *Call.Text, int32(Call.Kind)));
		}
		return FString::Join(Lines, TEXT(" | "));
	}

	// Counts from the last reset of the bridge's Calls, not from the start of a test step; tests
	// that need a fresh count empty Calls first.
	int32 CountBridgeCalls(const TCHAR* Function)
	{
		int32 Count = 0;
		for (const StandIn::FLoadingScreenBridgeCall& Call : StandIn::GetLoadingScreenBridgeState().Calls)
		{
			Count += Call.Function == Function ? 1 : 0;
		}
		return Count;
	}
}

// Each test starts and ends with the loading screen state reset. That state is reached through
// ZQLoadingScreen's free-standing calls and not through the fixture, so without the resets a
// binding or an already reported problem could carry over into the next test.
class FLoadingScreenTest : public FTavroRuntimeTest
{
protected:
	void SetUp() override
	{
		FTavroRuntimeTest::SetUp();
		ZQLoadingScreen::ResetState();
	}
	void TearDown() override
	{
		FTavroRuntimeTest::TearDown();
		ZQLoadingScreen::ResetState();
	}

	// The reference belongs to the running game and must not be used after StopGame. A missing
	// subsystem or watch stops at the check, since a reference has no way to report it to the
	// caller.
	UTavroMenuSubsystem& StartMenus()
	{
		StartGame(1);
		UTavroMenuSubsystem* Menus = GetGameInstance()->GetSubsystem<UTavroMenuSubsystem>();
		check(Menus && Menus->GetLoadingScreenWatch());
		return *Menus;
	}

	// Call this before the step whose events matter, as only changes after the binding are written
	// down. A second call puts a new recorder in Recorder's place.
	UTravelTestRecorder& Record(UTavroMenuSubsystem& Menus)
	{
		Recorder.Reset(NewObject<UTravelTestRecorder>());
		Menus.OnLoadingScreenVisibilityChanged.AddDynamic(Recorder.Get(), &UTravelTestRecorder::Visible);
		return *Recorder;
	}

	// Dynamic delegates hold their object weakly, so this strong pointer is what keeps the
	// recorder from being garbage collected between frames.
	TStrongObjectPtr<UTravelTestRecorder> Recorder;
};

// Calls that would change the screen warn on every use, while queries stay silent and give their
// resting values: false, 0 and Hidden. This differs from an unusable bridge, which is reported
// once.
TEST_F(FLoadingScreenTest, WithoutAProviderTheCallsWarnEachTimeAndTheQueriesAnswerNothing)
{
	UTavroMenuSubsystem& Menus = StartMenus();
	UObject* Holder = GetGameInstance();
	ClearLog();
	const struct
	{
		const char* Name;
		TFunction<void()> Call;
		// Expected for a single call, not for both repeats together.
		int32 Warnings;
	} Cases[] = {
		{"subsystem show", [&] { Menus.ShowLoadingScreen(FText::FromString(TEXT("Loading"))); }, 1},
		{"subsystem hide", [&] { Menus.HideLoadingScreen(); }, 1},
		{"subsystem add hold", [&] { Menus.AddLoadingScreenHold(Holder, TEXT("streaming")); }, 1},
		{"subsystem remove hold", [&] { Menus.RemoveLoadingScreenHold(Holder); }, 1},
		{"library show", [&] { UTavroSettingsLibrary::ShowLoadingScreen(GetGameWorld(), FText::FromString(TEXT("Loading"))); }, 1},
		{"library hide", [&] { UTavroSettingsLibrary::HideLoadingScreen(GetGameWorld()); }, 1},
		{"library add hold", [&] { UTavroSettingsLibrary::AddLoadingScreenHold(Holder, TEXT("streaming")); }, 1},
		{"library remove hold", [&] { UTavroSettingsLibrary::RemoveLoadingScreenHold(Holder); }, 1},
		{"visible query", [&] { EXPECT_FALSE(Menus.IsLoadingScreenVisible()); }, 0},
		{"raw phase query", [&] { EXPECT_EQ(Menus.GetLoadingPhase(), 0); }, 0},
		{"phase query", [&] { EXPECT_EQ(Menus.GetLoadingScreenPhase(), ETavroSettingsLoadingPhase::Hidden); }, 0},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		for (int32 Repeat = 1; Repeat <= 2; ++Repeat)
		{
			// Clearing before each repeat makes the second call prove itself: a warning given only
			// once would count 1 on the first pass and 0 on the second.
			ClearLog();
			Case.Call();
			EXPECT_EQ(CountLogLines(NoProvider), Case.Warnings) << "call " << Repeat << "\n" << U8(DescribeLog());
		}
	}
	// With no provider there is nothing to ask, so the queries above must not have started the
	// watch either.
	EXPECT_FALSE(Menus.GetLoadingScreenWatch()->IsPolling());
}

// Eight different calls are made against each bad bridge, and together they may log one warning
// and ask the bridge for no more than its version.
TEST_F(FLoadingScreenTest, ABridgeThatCannotBeUsedIsReportedOnceWithItsReasonAndNeverCalled)
{
	const struct
	{
		const char* Name;
		// Registered at the class path; none for a provider without its bridge class.
		TOptional<StandIn::ELoadingScreenBridge> Bridge;
		// The part of the warning that changes from case to case, handed to Unusable.
		const TCHAR* Reason;
		// The calls the bridge saw: only the version question of a bridge whose functions match.
		const TCHAR* Calls;
	} Cases[] = {
		{"no bridge class", {}, TEXT("its class is not loaded"), TEXT("")},
		{"a reason of type string", StandIn::ELoadingScreenBridge::StringReason,
			TEXT("ShowLoadingScreen: expected ShowLoadingScreen(WorldContextObject: object Object, Reason: text) -> void; found "
				 "ShowLoadingScreen(WorldContextObject: object Object, Reason: string) -> void"),
			TEXT("")},
		{"version 1", StandIn::ELoadingScreenBridge::Version1, TEXT("GetBridgeVersion gives 1, expected 2 or later"), TEXT("GetBridgeVersion(null, , 0)")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		StandIn::ResetWorld();
		// The report is given once per state, so each case needs a fresh one; otherwise the second
		// case would find its warning already spent.
		ZQLoadingScreen::ResetState();
		StandIn::RegisterLoadingScreenOwnerFeature();
		if (Case.Bridge)
		{
			ASSERT_TRUE(StandIn::RegisterLoadingScreenBridge(*Case.Bridge));
		}
		UObject* Context = GetTransientPackage();
		// Both outputs start at values the test does not expect, true and 9, so the later checks
		// for false and 0 show that a failed query overwrites them instead of leaving them alone.
		bool bVisible = true;
		uint8 Phase = 9;
		EXPECT_FALSE(ZQLoadingScreen::CallShow(Context, FText::FromString(TEXT("Travel"))));
		EXPECT_FALSE(ZQLoadingScreen::CallHide(Context));
		EXPECT_FALSE(ZQLoadingScreen::CallAddHold(Context, TEXT("streaming")));
		EXPECT_FALSE(ZQLoadingScreen::CallRemoveHold(Context));
		EXPECT_FALSE(ZQLoadingScreen::CallIsVisible(Context, bVisible));
		EXPECT_FALSE(ZQLoadingScreen::CallGetPhase(Context, Phase));
		EXPECT_FALSE(ZQLoadingScreen::CallTravelBehindLoadingScreen(nullptr, TEXT("Arena"), 0));
		EXPECT_FALSE(ZQLoadingScreen::CallNotifyLookChanged());
		EXPECT_FALSE(bVisible);
		EXPECT_EQ(Phase, 0);
		const TArray<FString> Warnings = GetLogMessages();
		// One line for all eight calls. The log is cleared at the end of each case, so an earlier
		// case's warning cannot be counted here.
		ASSERT_EQ(Warnings.Num(), 1) << U8(DescribeLog());
		EXPECT_FSTREQ(Warnings[0], Unusable(Case.Reason));
		// The mismatched signature is found before anything is called, hence no calls in that
		// case. The version 1 bridge passes that check and is asked its version a single time, so
		// the answer is remembered over the eight calls.
		EXPECT_FSTREQ(DescribeBridgeCalls(), Case.Calls);
		ClearLog();
	}
}

// Each row checks three things at once: the answer handed back, the bridge function reached and
// the arguments it received.
TEST_F(FLoadingScreenTest, EveryCallReachesABridgeThatKeepsTheContractWhateverTheLetterCaseOfItsNames)
{
	for (const StandIn::ELoadingScreenBridge Variant : {StandIn::ELoadingScreenBridge::Conforming, StandIn::ELoadingScreenBridge::LetterCase})
	{
		SCOPED_TRACE(int32(Variant));
		StandIn::ResetWorld();
		ZQLoadingScreen::ResetState();
		UTavroMenuSubsystem& Menus = StartMenus();
		ASSERT_TRUE(StandIn::RegisterLoadingScreenBridge(Variant));
		StandIn::RegisterLoadingScreenOwnerFeature();
		StandIn::FLoadingScreenBridgeState& Bridge = StandIn::GetLoadingScreenBridgeState();
		Bridge.bTravelAnswer = true;
		// The holder is deliberately a different object from the game instance and the world, so
		// the name in the recorded call shows which one was passed on: the subsystem gives the
		// game instance, the library its world context, and a hold its holder.
		UObject* Holder = GetPlayerController();
		const FString Game = GetGameInstance()->GetName();
		const FString World = GetGameWorld()->GetName();
		const FString Player = Holder->GetName();
		const struct
		{
			const char* Name;
			// Calls that return nothing answer with an empty string, which is why their expected
			// texts begin with " | ".
			TFunction<FString()> Call;
			// What the call answered, then the bridge's one new call.
			FString Expected;
		} Cases[] = {
			{"show", [&] { Menus.ShowLoadingScreen(FText::FromString(TEXT("Travel"))); return FString(); },
				FString::Printf(TEXT(" | ShowLoadingScreen(%s, Travel, 0)"), *Game)},
			{"visible", [&] { return LexToString(Menus.IsLoadingScreenVisible()); }, FString::Printf(TEXT("true | IsLoadingScreenVisible(%s, , 0)"), *Game)},
			{"phase", [&] { return FString::FromInt(int32(Menus.GetLoadingScreenPhase())); }, FString::Printf(TEXT("2 | GetLoadingPhase(%s, , 0)"), *Game)},
			{"hold", [&] { Menus.AddLoadingScreenHold(Holder, TEXT("streaming")); return FString(); },
				FString::Printf(TEXT(" | AddLoadingScreenHold(%s, streaming, 0)"), *Player)},
			{"release", [&] { Menus.RemoveLoadingScreenHold(Holder); return FString(); }, FString::Printf(TEXT(" | RemoveLoadingScreenHold(%s, , 0)"), *Player)},
			{"hide", [&] { Menus.HideLoadingScreen(); return FString(); }, FString::Printf(TEXT(" | HideLoadingScreen(%s, , 0)"), *Game)},
			{"library show", [&] { UTavroSettingsLibrary::ShowLoadingScreen(GetGameWorld(), FText::FromString(TEXT("Level"))); return FString(); },
				FString::Printf(TEXT(" | ShowLoadingScreen(%s, Level, 0)"), *World)},
			{"library hold", [&] { UTavroSettingsLibrary::AddLoadingScreenHold(Holder, TEXT("assets")); return FString(); },
				FString::Printf(TEXT(" | AddLoadingScreenHold(%s, assets, 0)"), *Player)},
			{"travel", [&] { return LexToString(ZQLoadingScreen::CallTravelBehindLoadingScreen(GetGameWorld(), TEXT("/Game/Maps/Arena"), 2)); },
				FString::Printf(TEXT("true | TravelBehindLoadingScreen(%s, /Game/Maps/Arena, 2)"), *World)},
			{"look", [&] { return LexToString(ZQLoadingScreen::CallNotifyLookChanged()); }, TEXT("true | NotifyLookChanged(null, , 0)")},
		};
		// The version question comes first, once.
		Tick();
		Bridge.Calls.Reset();
		// The rows share one bridge and run in order, so a row can rely on an earlier one:
		// "visible" expects true with the screen shown by "show" and not yet hidden by "hide".
		for (const auto& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			// The watch's own questions between calls are left out.
			Bridge.Calls.Reset();
			const FString Answer = Case.Call();
			EXPECT_FSTREQ(Answer + TEXT(" | ") + DescribeBridgeCalls(), Case.Expected);
		}
		for (const FCapturedLogLine& Line : GetLogLines())
		{
			// Larger verbosity values are less severe, so greater than Warning means that no
			// warning or error was logged.
			EXPECT_GT(Line.Verbosity, ELogVerbosity::Warning) << U8(Line.Message);
		}
		// The next variant starts a game of its own, so this one has to end first.
		StopGame();
	}
}

// The typed query maps unknown bytes to Covering while the raw query passes them through: for 5
// the first gives Covering and the second still gives 5.
TEST_F(FLoadingScreenTest, ThePhaseByteReadsAsItsPhaseAndAnythingLargerCovers)
{
	UTavroMenuSubsystem& Menus = StartMenus();
	ASSERT_TRUE(StandIn::RegisterLoadingScreenBridge(StandIn::ELoadingScreenBridge::Conforming));
	StandIn::RegisterLoadingScreenOwnerFeature();
	const struct
	{
		uint8 Raw;
		ETavroSettingsLoadingPhase Phase;
	} Cases[] = {
		{0, ETavroSettingsLoadingPhase::Hidden},
		{1, ETavroSettingsLoadingPhase::Opening},
		{2, ETavroSettingsLoadingPhase::Covering},
		{3, ETavroSettingsLoadingPhase::Holding},
		{4, ETavroSettingsLoadingPhase::Closing},
		{5, ETavroSettingsLoadingPhase::Covering},
		{7, ETavroSettingsLoadingPhase::Covering},
		{255, ETavroSettingsLoadingPhase::Covering},
	};
	for (const auto& Case : Cases)
	{
		StandIn::GetLoadingScreenBridgeState().Phase = Case.Raw;
		// The cast makes a failure print a number, since a uint8 would be streamed as a character.
		EXPECT_EQ(Menus.GetLoadingScreenPhase(), Case.Phase) << int32(Case.Raw);
		EXPECT_EQ(Menus.GetLoadingPhase(), Case.Raw);
	}
}

TEST_F(FLoadingScreenTest, CallsNestFourDeepAndTheFifthIsRefused)
{
	// Each NotifyLookChanged of the plugin calls back into the framework, which calls the plugin again.
	TArray<bool> Nested;
	ASSERT_TRUE(StandIn::RegisterLoadingScreenBridge(StandIn::ELoadingScreenBridge::Nesting, [&Nested](const FString& Function) {
		if (Function == TEXT("NotifyLookChanged"))
		{
			// The inner call finishes before its result is added, so results are stored as the
			// calls return, from the deepest outwards. The test's own outermost call is not in the
			// list.
			Nested.Add(ZQLoadingScreen::CallNotifyLookChanged());
		}
	}));
	StandIn::RegisterLoadingScreenOwnerFeature();
	EXPECT_TRUE(ZQLoadingScreen::CallNotifyLookChanged());
	// The outer call and three nested ones reach the bridge; the fifth is turned away before it,
	// so it leaves no record.
	EXPECT_EQ(CountBridgeCalls(TEXT("NotifyLookChanged")), 4);
	// Innermost first: the call made four deep was refused, the three around it went through.
	EXPECT_EQ(Nested, (TArray<bool>{false, true, true, true}));
	// Once every call returned the count is back at zero.
	Nested.Reset();
	EXPECT_TRUE(ZQLoadingScreen::CallNotifyLookChanged());
	// Calls was not emptied in between, so this is 4 from the first round plus 4 from the second.
	// A depth count left above zero would have let fewer through.
	EXPECT_EQ(CountBridgeCalls(TEXT("NotifyLookChanged")), 8);
}

TEST_F(FLoadingScreenTest, TheWatchRelaysEachChangeOfVisibilityOnceAndFalseWhenTheProviderLeaves)
{
	UTavroMenuSubsystem& Menus = StartMenus();
	UTravelTestRecorder& Events = Record(Menus);
	FZQLoadingScreenWatch& Watch = *Menus.GetLoadingScreenWatch();
	ASSERT_TRUE(StandIn::RegisterLoadingScreenBridge(StandIn::ELoadingScreenBridge::Conforming));
	Tick();
	// The bridge class alone does not start polling; the provider's feature does.
	EXPECT_FALSE(Watch.IsPolling());

	// The provider announces itself from a worker thread: polling starts on the game thread.
	RunOnOtherThread([] { StandIn::RegisterLoadingScreenOwnerFeature(); });
	// The registration made on the other thread is taken up only by the next tick, so nothing has
	// changed yet.
	EXPECT_FALSE(Watch.IsPolling());
	Tick();
	EXPECT_TRUE(Watch.IsPolling());

	struct FStep
	{
		const char* Name;
		TFunction<void()> Act;
		// The events relayed by the frames after the step, and whether the watch still polls.
		const TCHAR* Events;
		bool bPolling;
	};
	StandIn::FLoadingScreenBridgeState& Bridge = StandIn::GetLoadingScreenBridgeState();
	// The steps build on one another. "Shown again" is there so that the provider leaves while the
	// screen is visible; from a hidden screen there would be no change to relay.
	const FStep Steps[] = {
		{"nothing yet", [] {}, TEXT(""), true},
		{"shown", [&] { Menus.ShowLoadingScreen(FText::FromString(TEXT("Travel"))); }, TEXT("visible true"), true},
		{"a hold changes the revision, not the visibility", [&] { Menus.AddLoadingScreenHold(GetGameInstance(), TEXT("streaming")); }, TEXT(""), true},
		{"hidden", [&] { Menus.HideLoadingScreen(); }, TEXT("visible false"), true},
		{"shown again", [&] { Menus.ShowLoadingScreen(FText::FromString(TEXT("Travel"))); }, TEXT("visible true"), true},
		{"the provider leaves", [] { StandIn::UnregisterLoadingScreenOwnerFeature(); }, TEXT("visible false"), false},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		Events.Journal.Reset();
		Step.Act();
		// Several frames are run so that an event repeated on each poll would show up as "visible
		// true, visible true".
		TickFrames(3);
		EXPECT_FSTREQ(FString::Join(Events.Journal, TEXT(", ")), Step.Events);
		EXPECT_EQ(Watch.IsPolling(), Step.bPolling);
	}

	// While the revision stays, the watch asks only for the revision.
	StandIn::RegisterLoadingScreenOwnerFeature();
	Tick();
	ASSERT_TRUE(Watch.IsPolling());
	// These frames let the watch take in the current revision after the provider's return, before
	// the counting starts.
	TickFrames(2);
	Bridge.Calls.Reset();
	TickFrames(5);
	EXPECT_EQ(CountBridgeCalls(TEXT("GetLoadingRevision")), 5);
	EXPECT_EQ(CountBridgeCalls(TEXT("IsLoadingScreenVisible")), 0);
	// A new revision is what makes the watch ask for the visibility again, and it asks once, not
	// on each later frame.
	++Bridge.Revision;
	Tick();
	EXPECT_EQ(CountBridgeCalls(TEXT("IsLoadingScreenVisible")), 1);
}

TEST_F(FLoadingScreenTest, AProviderPresentAtStartIsPolledAndTheWatchStopsWithItsSubsystem)
{
	ASSERT_TRUE(StandIn::RegisterLoadingScreenBridge(StandIn::ELoadingScreenBridge::Conforming));
	StandIn::RegisterLoadingScreenOwnerFeature();
	UTavroMenuSubsystem& Menus = StartMenus();
	// Polling is already on before the first tick, unlike for a provider that registers later from
	// another thread.
	EXPECT_TRUE(Menus.GetLoadingScreenWatch()->IsPolling());
	Tick();
	EXPECT_GT(CountBridgeCalls(TEXT("GetLoadingRevision")), 0);
	StopGame();
	// Drops the calls made while the game ran, so anything counted below would come from a watch
	// that outlived its subsystem. Menus is not used past this point.
	StandIn::GetLoadingScreenBridgeState().Calls.Reset();
	TickFrames(3);
	EXPECT_EQ(StandIn::GetLoadingScreenBridgeState().Calls.Num(), 0);
	// A later registration reaches no watch.
	StandIn::UnregisterLoadingScreenOwnerFeature();
	RunOnOtherThread([] { StandIn::RegisterLoadingScreenOwnerFeature(); });
	TickFrames(2);
	EXPECT_EQ(StandIn::GetLoadingScreenBridgeState().Calls.Num(), 0);
}
