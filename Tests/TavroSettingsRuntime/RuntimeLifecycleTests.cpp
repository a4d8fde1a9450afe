// The runtime object's lifecycle around the engine: waiting for every module to load, and what a
// runtime that is never started leaves untouched.
#include "Misc/CoreDelegates.h"
#include "RuntimeTestFixtures.h"

// Checks when a runtime binds itself to engine-wide delegates and when it lets go of them, with
// the delegates' own IsBound as the witness. The tests make a fresh runtime per case, set the
// loading flag or the options before it can start, and then look at the bindings, the broadcasts
// and a driver's journal. The delegates belong to the process, so a binding left behind by one
// case would disturb the next.
class FTavroRuntimeLifecycleTest : public FTavroRuntimeTest
{
};

TEST_F(FTavroRuntimeLifecycleTest, BeforeEveryModuleHasLoadedTheStartWaitsForTheEventAndShutdownDropsTheWait)
{
	struct FCase
	{
		const char* Name;
		bool bModulesLoaded;
		bool bShutdownFirst;
		bool bAwaitingAfterStart;
		// Values-changed broadcasts the all-modules-loaded event caused.
		int32 DeferredBroadcasts;
	};
	const FCase Cases[] = {
		{"modules loaded", true, false, false, 0},
		{"modules loading, event arrives", false, false, true, 1},
		{"modules loading, shut down first", false, true, true, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Has to be set before Start, which decides by it whether to wait for the event.
		StandIn::SetEngineStartupModuleLoadingComplete(Case.bModulesLoaded);
		const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
		Runtime->Start();
		EXPECT_EQ(Runtime->IsAwaitingAllModules(), Case.bAwaitingAfterStart);
		EXPECT_EQ(Runtime->IsBoundToAllModulesLoaded(), Case.bAwaitingAfterStart);
		if (Case.bShutdownFirst)
		{
			Runtime->Shutdown();
		}
		int32 Broadcasts = 0;
		// Attached after Start, so a broadcast made by Start itself is not counted.
		Runtime->OnValuesChanged().AddLambda([&Broadcasts] { ++Broadcasts; });
		FCoreDelegates::OnAllModuleLoadingPhasesComplete.Broadcast();
		// The second broadcast shows that the wait is used up by the first: the waiting case must
		// still count 1, not 2.
		FCoreDelegates::OnAllModuleLoadingPhasesComplete.Broadcast();
		EXPECT_EQ(Broadcasts, Case.DeferredBroadcasts);
		EXPECT_FALSE(Runtime->IsAwaitingAllModules());
		EXPECT_FALSE(Runtime->IsBoundToAllModulesLoaded());
		EXPECT_FALSE(FCoreDelegates::OnAllModuleLoadingPhasesComplete.IsBound());
	}
}

TEST_F(FTavroRuntimeLifecycleTest, ARuntimeConfiguredInACommandletAndDestroyedNeverTouchesItsDrivers)
{
	// Declared outside the block so that it outlives the runtime and also shows what destruction
	// does to the driver.
	TArray<FString> Journal;
	{
		FZQRuntimeOptions Options;
		Options.bCommandlet = true;
		const TSharedRef<FZQRuntime> Runtime = MakeRuntime(Options);
		Runtime->RegisterDriver(MakeShared<FJournalDriver>(TEXT("test.j"), TEXT("j"), Journal));
		EXPECT_FALSE(Runtime->IsStarted());
		// An exact count, so it has to be adjusted when the set of registered drivers changes.
		EXPECT_EQ(Runtime->GetDriverRegistry().GetDrivers().Num(), 50);
	}
	EXPECT_EQ(Journal, TArray<FString>());
	// The destroyed runtime leaves no binding behind.
	EXPECT_FALSE(FCoreDelegates::OnSystemResolutionChanged.IsBound());
	EXPECT_FALSE(FCoreDelegates::OnAllModuleLoadingPhasesComplete.IsBound());
}

TEST_F(FTavroRuntimeLifecycleTest, AStartedGameRuntimeWatchesTheSystemResolutionUntilShutdown)
{
	struct FCase
	{
		const char* Name;
		bool bCommandlet;
		const TCHAR* StorageFolder;
		bool bWatching;
	};
	const FCase Cases[] = {
		{"game", false, TEXT(""), true},
		{"commandlet", true, TEXT(""), false},
		{"host folder", false, TEXT("Host"), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FZQRuntimeOptions Options;
		Options.bCommandlet = Case.bCommandlet;
		Options.StorageFolder = Case.StorageFolder;
		const TSharedRef<FZQRuntime> Runtime = MakeRuntime(Options);
		Runtime->Start();
		EXPECT_EQ(FCoreDelegates::OnSystemResolutionChanged.IsBound(), Case.bWatching);
		Runtime->Shutdown();
		// Also holds for the two cases that never bound: their Shutdown has nothing to remove.
		EXPECT_FALSE(FCoreDelegates::OnSystemResolutionChanged.IsBound());
	}
}
