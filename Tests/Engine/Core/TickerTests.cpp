/*
 * Drives tickers, the clock and game-thread tasks by hand, frame by frame. Time passes only when a
 * test ticks, so the number and order of calls can be checked exactly. Callbacks write to a
 * counter or list in the test body, which is compared after the frames have run. A ticker stays
 * registered while its callback returns true, and its handle tells whether it is still there.
 */
#include "Async/Async.h"
#include "Containers/Ticker.h"
#include "EngineTestHarness.h"
#include "HAL/PlatformTime.h"
#include "Misc/App.h"
#include "Misc/DateTime.h"

namespace
{
	class FTickerTest : public FEngineTest
	{
	};
}

TEST_F(FTickerTest, DelaysDecideWhichFramesCallTheTicker)
{
	struct FCase
	{
		const char* Name;
		float Delay;
		float FrameSeconds;
		int32 Frames;
		int32 ExpectedCalls;
	};
	// The delay counts anew from the frame that made the call. With 0.25 s and frames of 0.1 s,
	// calls fall at 0.3, 0.6 and 0.9, which is three; counting from the due times would give a
	// fourth at 1.0.
	const FCase Cases[] = {
		{"no delay runs every frame", 0.0f, 0.1f, 10, 10},
		{"a quarter second at 10 frames a second", 0.25f, 0.1f, 10, 3},
		{"one second needs the time to pass", 1.0f, 0.1f, 9, 0},
		{"one second, then every second", 1.0f, 0.25f, 12, 3},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		int32 Calls = 0;
		const FTSTicker::FDelegateHandle Handle = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([&Calls](float) {
			++Calls;
			return true;
		}), Case.Delay);
		TickFrames(Case.Frames, Case.FrameSeconds);
		EXPECT_EQ(Calls, Case.ExpectedCalls);
		// The callback returns true and refers to this pass's Calls, so it must be gone before the
		// variable is.
		FTSTicker::RemoveTicker(Handle);
	}
}

TEST_F(FTickerTest, FalseRemovesTheTickerAndItsHandleGoesDead)
{
	TArray<float> Deltas;
	const FTSTicker::FDelegateHandle OneShot = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([&Deltas](float Delta) {
		Deltas.Add(Delta);
		return false;
	}));
	EXPECT_TRUE(OneShot.IsValid());
	Tick(0.5f);
	Tick(0.5f);
	// The callback gets the frame's length, and the second frame adds nothing because it returned
	// false in the first.
	EXPECT_EQ(Deltas, TArray<float>({0.5f}));
	EXPECT_FALSE(OneShot.IsValid());
	// Removing a handle that is already gone does nothing.
	FTSTicker::RemoveTicker(OneShot);

	int32 Calls = 0;
	const FTSTicker::FDelegateHandle Repeating = FTSTicker::GetCoreTicker().AddTicker(TEXT("Repeating"), 0.0f, [&Calls](float) {
		++Calls;
		return true;
	});
	Tick();
	FTSTicker::RemoveTicker(Repeating);
	EXPECT_FALSE(Repeating.IsValid());
	Tick();
	EXPECT_EQ(Calls, 1);
}

TEST_F(FTickerTest, TickersAddedOrRemovedDuringATickActFromTheNextOne)
{
	TArray<FString> Calls;
	FTSTicker::FDelegateHandle Second;
	// Captures by reference because Second gets its handle only after this lambda is made.
	FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([&](float) {
		Calls.Add(TEXT("first"));
		// The second ticker is due in this very frame, but removing it before its turn keeps it
		// from being called at all.
		FTSTicker::RemoveTicker(Second);
		// Registered in the middle of a frame, so it has to wait for the next one.
		FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([&Calls](float) {
			Calls.Add(TEXT("added"));
			return false;
		}));
		return false;
	}));
	Second = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([&Calls](float) {
		Calls.Add(TEXT("second"));
		return true;
	}));
	Tick();
	EXPECT_EQ(Calls, TArray<FString>({TEXT("first")}));
	Tick();
	EXPECT_EQ(Calls, TArray<FString>({TEXT("first"), TEXT("added")}));
}

TEST_F(FTickerTest, TheClockMovesOnlyWithFrames)
{
	EXPECT_EQ(FPlatformTime::Seconds(), 0.0);
	EXPECT_EQ(FApp::GetCurrentTime(), 0.0);
	EXPECT_FSTREQ(FDateTime::UtcNow().ToIso8601(), TEXT("2024-01-01T00:00:00.000Z"));
	TickFrames(3, 0.25f);
	// 1.1 s in steps of at most 0.5 makes frames of 0.5, 0.5 and 0.1. With three of 0.25 before
	// them that is 1.85 s and six frames, the last one 0.1 long.
	AdvanceTime(1.1, 0.5f);
	EXPECT_NEAR(FPlatformTime::Seconds(), 1.85, 1e-6);
	EXPECT_EQ(FApp::GetCurrentTime(), FPlatformTime::Seconds());
	EXPECT_NEAR(FApp::GetDeltaTime(), 0.1, 1e-6);
	EXPECT_EQ(GFrameCounter, 6u);
	EXPECT_FSTREQ(FDateTime::UtcNow().ToIso8601(), TEXT("2024-01-01T00:00:01.850Z"));
	EXPECT_FSTREQ(FDateTime(2024, 2, 29, 23, 59, 58, 7).ToString(TEXT("%Y-%m-%dT%H:%M:%S.%sZ")), TEXT("2024-02-29T23:59:58.007Z"));
}

TEST_F(FTickerTest, GameThreadTasksWaitForTheNextFrame)
{
	TArray<FString> Calls;
	// Starts as true so that the check fails if the worker never ran.
	bool bWorkerSawGameThread = true;
	RunOnOtherThread([&]() {
		bWorkerSawGameThread = IsInGameThread();
		AsyncTask(ENamedThreads::GameThread, [&Calls]() { Calls.Add(IsInGameThread() ? TEXT("game thread") : TEXT("other thread")); });
	});
	EXPECT_FALSE(bWorkerSawGameThread);
	EXPECT_TRUE(IsInGameThread());
	EXPECT_TRUE(Calls.IsEmpty());
	EXPECT_EQ(StandIn::GetNumPendingGameThreadTasks(), 1);

	FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([&Calls](float) {
		Calls.Add(TEXT("ticker"));
		return false;
	}));
	Tick();
	// Waiting tasks run before the tickers of the same frame, although this ticker was added after
	// the task.
	EXPECT_EQ(Calls, TArray<FString>({TEXT("game thread"), TEXT("ticker")}));
}

TEST_F(FTickerTest, ANewWorldDropsTickersAndTasks)
{
	int32 Calls = 0;
	const FTSTicker::FDelegateHandle Handle = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([&Calls](float) {
		++Calls;
		return true;
	}));
	AsyncTask(ENamedThreads::GameThread, [&Calls]() { ++Calls; });
	Tick(1.0f);
	StandIn::ResetWorld();
	EXPECT_FALSE(Handle.IsValid());
	EXPECT_EQ(FPlatformTime::Seconds(), 0.0);
	AsyncTask(ENamedThreads::GameThread, [&Calls]() { ++Calls; });
	StandIn::ResetWorld();
	Tick();
	// The ticker and the first task ran once each in the only frame before the reset. The second
	// task was still waiting when the world was reset, so it never ran.
	EXPECT_EQ(Calls, 2);
}
