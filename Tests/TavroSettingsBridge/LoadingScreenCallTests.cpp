// The call that tells a loading-screen plugin its look changed: made only through a bridge that
// keeps the contract, on the game thread, while a provider is present.
#include "EngineTestHarness.h"
#include "Flow/ZQLoadingScreen.h"
#include "StandIn/OptionalPluginsStandIn.h"

class FLoadingScreenCallTest : public FEngineTest
{
};

TEST_F(FLoadingScreenCallTest, NotifyLookChangedReachesOnlyABridgeThatKeepsTheContract)
{
	// The last row uses a conforming bridge, so only the missing provider can stop the call. The
	// rejected variants have a provider, so there it is the bridge that fails the contract.
	const struct
	{
		const char* Name;
		StandIn::ELoadingScreenBridge Variant;
		bool bProvider;
		bool bMade;
	} Cases[] = {
		{"conforming", StandIn::ELoadingScreenBridge::Conforming, true, true},
		{"names differing in letter case only", StandIn::ELoadingScreenBridge::LetterCase, true, true},
		{"a reason of another type", StandIn::ELoadingScreenBridge::StringReason, true, false},
		{"version 1", StandIn::ELoadingScreenBridge::Version1, true, false},
		{"no provider announced", StandIn::ELoadingScreenBridge::Conforming, false, false},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Clears what the previous row registered; a provider left over from an earlier row would
		// let the last row's call go through.
		StandIn::ResetWorld();
		ASSERT_TRUE(StandIn::RegisterLoadingScreenBridge(Case.Variant));
		if (Case.bProvider)
		{
			StandIn::RegisterLoadingScreenOwnerFeature();
		}
		EXPECT_EQ(ZQLoadingScreen::CallNotifyLookChanged(), Case.bMade);
		// Counts what the bridge recorded, because the return value alone would not reveal a call
		// that never arrived or one made twice.
		int32 Notified = 0;
		for (const StandIn::FLoadingScreenBridgeCall& Call : StandIn::GetLoadingScreenBridgeState().Calls)
		{
			Notified += Call.Function == TEXT("NotifyLookChanged") ? 1 : 0;
		}
		EXPECT_EQ(Notified, Case.bMade ? 1 : 0);
	}
}

TEST_F(FLoadingScreenCallTest, OffTheGameThreadNothingIsCalled)
{
	ASSERT_TRUE(StandIn::RegisterLoadingScreenBridge(StandIn::ELoadingScreenBridge::Conforming));
	StandIn::RegisterLoadingScreenOwnerFeature();
	// Starts as true, so the false checked below must have been written by the other thread. It is
	// captured by reference and read right afterwards, which relies on RunOnOtherThread returning
	// only when the work is done.
	bool bMade = true;
	RunOnOtherThread([&bMade] { bMade = ZQLoadingScreen::CallNotifyLookChanged(); });
	EXPECT_FALSE(bMade);
	EXPECT_EQ(StandIn::GetLoadingScreenBridgeState().Calls.Num(), 0);
	// The same setup succeeds on the game thread, so the refusal above is due to the thread and
	// not to a bridge that failed to register.
	EXPECT_TRUE(ZQLoadingScreen::CallNotifyLookChanged());
}
