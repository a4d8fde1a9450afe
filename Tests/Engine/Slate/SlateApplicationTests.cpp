// The Slate application as the runtime uses it: it exists or not, keeps input pre-processors in
// order, knows its users, holds the custom and global safe zones, and passes colour-vision
// settings to its renderer.

#include "EngineTestHarness.h"
#include "Framework/Application/IInputProcessor.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Application/SlateUser.h"
#include "GenericPlatform/GenericApplication.h"
#include "Rendering/SlateRenderer.h"
#include "StandIn/ApplicationCoreStandIn.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateStandIn.h"
#include "Widgets/Layout/SSafeZone.h"

namespace
{
	// A processor that does nothing but carry a name, by which the tests tell registered
	// processors apart. The name pointer is kept as given, so it must outlive the processor;
	// string literals do.
	class FNamedProcessor : public IInputProcessor
	{
	public:
		explicit FNamedProcessor(const TCHAR* InName) : Name(InName) {}
		void Tick(const float, FSlateApplication&, TSharedRef<ICursor>) override {}
		const TCHAR* GetDebugName() const override { return Name; }

	private:
		const TCHAR* Name;
	};

	// Joins the debug names in registered order with single spaces, so one string comparison
	// checks both membership and order. An empty list gives an empty string.
	FString DescribeProcessors()
	{
		FString Text;
		for (const TSharedPtr<IInputProcessor>& Processor : StandIn::GetInputPreProcessors())
		{
			Text += Text.IsEmpty() ? FString() : FString(TEXT(" "));
			Text += Processor->GetDebugName();
		}
		return Text;
	}
}

class FSlateApplicationTest : public FEngineTest
{
};

TEST_F(FSlateApplicationTest, ExistsFromCreateUntilShutdownAndNotInAFreshWorld)
{
	// Checked before Create, so an application left over from another test would show up here.
	EXPECT_FALSE(FSlateApplication::IsInitialized());
	EXPECT_FALSE(FSlateApplicationBase::IsInitialized());

	FSlateApplication& Application = FSlateApplication::Create().Get();
	EXPECT_TRUE(FSlateApplication::IsInitialized());
	EXPECT_EQ(&FSlateApplication::Get(), &Application);
	// The cast converts to the base pointer first, so both accessors are shown to lead to the same
	// object.
	EXPECT_EQ(&FSlateApplicationBase::Get(), static_cast<FSlateApplicationBase*>(&Application));
	EXPECT_EQ(&FSlateApplication::Create().Get(), &Application) << "a second Create keeps the running application";
	EXPECT_NE(Application.GetRenderer(), nullptr);
	EXPECT_TRUE(Application.GetPlatformApplication().IsValid());

	// Application refers to the object being shut down, so nothing below may use it; the remaining
	// checks go through static functions.
	FSlateApplication::Shutdown();
	EXPECT_FALSE(FSlateApplication::IsInitialized());
	EXPECT_FALSE(FSlateApplicationBase::IsInitialized());
}

TEST_F(FSlateApplicationTest, PreProcessorsKeepTheirRegisteredOrder)
{
	FSlateApplication& Application = FSlateApplication::Create().Get();
	// Held in local pointers because the same objects are registered, removed and looked up again
	// by identity further down.
	const TSharedPtr<IInputProcessor> Debug = MakeShared<FNamedProcessor>(TEXT("debug"));
	const TSharedPtr<IInputProcessor> Game = MakeShared<FNamedProcessor>(TEXT("game"));
	const TSharedPtr<IInputProcessor> Pad = MakeShared<FNamedProcessor>(TEXT("pad"));
	const TSharedPtr<IInputProcessor> Late = MakeShared<FNamedProcessor>(TEXT("late"));

	struct FStep
	{
		const TCHAR* Action;
		TSharedPtr<IInputProcessor> Processor;
		int32 Index;
		// Read for register steps only; the unregister call returns nothing to compare, so the
		// value in those rows has no effect.
		bool bRegistered;
		const TCHAR* Order;
	};
	// The steps share one application, so each expected order builds on the row before. INDEX_NONE
	// appends and 0 puts Pad in front. A second Debug and a null are refused and leave the order
	// alone. Index 7 is past the end of a list of three, so Late is appended. Removing Debug twice
	// changes nothing the second time, and once removed it can be registered again, here between
	// Pad and Game.
	const FStep Steps[] = {
		{TEXT("register"), Debug, INDEX_NONE, true, TEXT("debug")},
		{TEXT("register"), Game, INDEX_NONE, true, TEXT("debug game")},
		{TEXT("register"), Pad, 0, true, TEXT("pad debug game")},
		{TEXT("register"), Debug, 0, false, TEXT("pad debug game")},
		{TEXT("register"), nullptr, 0, false, TEXT("pad debug game")},
		{TEXT("register"), Late, 7, true, TEXT("pad debug game late")},
		{TEXT("unregister"), Debug, 0, true, TEXT("pad game late")},
		{TEXT("unregister"), Debug, 0, true, TEXT("pad game late")},
		{TEXT("register"), Debug, 1, true, TEXT("pad debug game late")},
	};
	for (const FStep& Step : Steps)
	{
		// The null row has no debug name to ask for, so the label is chosen before the pointer is
		// used.
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s %s at %d"), Step.Action, Step.Processor ? Step.Processor->GetDebugName() : TEXT("null"), Step.Index)));
		if (FString(Step.Action) == TEXT("register"))
		{
			EXPECT_EQ(Application.RegisterInputPreProcessor(Step.Processor, Step.Index), Step.bRegistered);
		}
		else
		{
			Application.UnregisterInputPreProcessor(Step.Processor);
		}
		EXPECT_FSTREQ(DescribeProcessors(), Step.Order);
	}
	// Follows from the final order "pad debug game late": Pad is at 0 and Late at 3, although Late
	// was registered with index 7.
	EXPECT_EQ(Application.FindInputPreProcessor(Pad), 0);
	EXPECT_EQ(Application.FindInputPreProcessor(Late), 3);
	// A new object that was never registered is not found.
	EXPECT_EQ(Application.FindInputPreProcessor(MakeShared<FNamedProcessor>(TEXT("other"))), INDEX_NONE);
}

TEST_F(FSlateApplicationTest, UsersAreFoundByIndexAndTheCursorUserStays)
{
	FSlateApplication& Application = FSlateApplication::Create().Get();
	// A new application already has one user, the cursor user at index 0.
	EXPECT_EQ(Application.GetNumUsers(), 1);
	EXPECT_EQ(Application.GetCursorUser()->GetUserIndex(), 0);
	// Index 2 is free and gives an invalid pointer rather than creating a user.
	EXPECT_FALSE(Application.GetUser(2).IsValid());

	const TSharedRef<FSlateUser> Second = Application.RegisterNewUser(2);
	EXPECT_EQ(Application.RegisterNewUser(2), Second) << "registering an index twice gives the same user";
	EXPECT_EQ(Application.GetUser(2), TSharedPtr<FSlateUser>(Second));
	// Index 0 and index 2 make two users: the count follows registered users, not the highest
	// index, and the repeated registration added none.
	EXPECT_EQ(Application.GetNumUsers(), 2);

	Application.UnregisterUser(2);
	// The same call that removes user 2 has no effect on the cursor user, as the last two checks
	// show.
	Application.UnregisterUser(0);
	EXPECT_FALSE(Application.GetUser(2).IsValid());
	EXPECT_TRUE(Application.GetUser(0).IsValid());
}

TEST_F(FSlateApplicationTest, SafeZonesAreSetAndResetAndGoWithTheWorld)
{
	FSlateApplication& Application = FSlateApplication::Create().Get();
	EXPECT_FALSE(Application.IsCustomSafeZoneSet());
	EXPECT_FALSE(SSafeZone::GetGlobalSafeZoneScale().IsSet());

	Application.SetCustomSafeZone(FMargin(0.1f));
	SSafeZone::SetGlobalSafeZoneScale(1.0f);
	EXPECT_TRUE(Application.IsCustomSafeZoneSet());
	// The single-value margin sets all four sides, so it equals the one written out in full.
	EXPECT_EQ(Application.GetCustomSafeZone(), FMargin(0.1f, 0.1f, 0.1f, 0.1f));
	// The fallback of 0.0 differs from the stored 1.0, so an unset scale could not pass as a set
	// one.
	EXPECT_EQ(SSafeZone::GetGlobalSafeZoneScale().Get(0.0f), 1.0f);

	Application.ResetCustomSafeZone();
	EXPECT_FALSE(Application.IsCustomSafeZoneSet());
	// After a reset the margin reads as zero on all sides, so IsCustomSafeZoneSet is what tells
	// unset from a zone set to zero.
	EXPECT_EQ(Application.GetCustomSafeZone(), FMargin());

	// The global scale is static and not a member of the application, so the test sets it again
	// just before the reset to show that it is cleared too.
	SSafeZone::SetGlobalSafeZoneScale(0.9f);
	StandIn::ResetWorld();
	EXPECT_FALSE(SSafeZone::GetGlobalSafeZoneScale().IsSet());
	EXPECT_FALSE(FSlateApplication::IsInitialized());
}

TEST_F(FSlateApplicationTest, TheRendererKeepsExactlyTheLastColourVisionSettings)
{
	// The reference stays valid because the running application, not the temporary reference
	// returned by Create, keeps the renderer.
	FSlateRenderer& Renderer = *FSlateApplication::Create()->GetRenderer();
	struct FCase
	{
		EColorVisionDeficiency Type;
		int32 Severity;
		bool bCorrect;
		bool bShow;
	};
	// Type, severity and both flags change between rows, so a setting kept from an earlier call
	// would show. The last row returns to normal vision with severity 0.
	const FCase Cases[] = {
		{EColorVisionDeficiency::Deuteranope, 10, true, false},
		{EColorVisionDeficiency::Tritanope, 5, false, true},
		{EColorVisionDeficiency::Protanope, 14, true, false},
		{EColorVisionDeficiency::NormalVision, 0, true, false},
	};
	int32 Calls = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("type %d severity %d"), int32(Case.Type), Case.Severity)));
		Renderer.SetColorVisionDeficiencyType(Case.Type, Case.Severity, Case.bCorrect, Case.bShow);
		const StandIn::FColorVisionState State = StandIn::GetColorVisionState(Renderer);
		EXPECT_EQ(State.Type, Case.Type);
		EXPECT_EQ(State.Severity, Case.Severity);
		EXPECT_EQ(State.bCorrectDeficiency, Case.bCorrect);
		EXPECT_EQ(State.bShowCorrectionWithDeficiency, Case.bShow);
		// Calls goes up before the comparison, so the first case expects 1 and the fourth 4: each
		// call counts once.
		EXPECT_EQ(State.NumCalls, ++Calls);
	}
}

TEST_F(FSlateApplicationTest, InvalidatingAllWidgetsIsCounted)
{
	FSlateApplication& Application = FSlateApplication::Create().Get();
	Application.InvalidateAllWidgets(false);
	Application.InvalidateAllWidgets(true);
	// Both values of the argument count, so the total is 2.
	EXPECT_EQ(StandIn::GetNumInvalidateAllWidgets(Application), 2);
}

TEST_F(FSlateApplicationTest, DisplayMetricsComeFromThePlatformAndTheirChangeReachesListeners)
{
	FSlateApplication& Application = FSlateApplication::Create().Get();
	// Two monitors side by side: the first is primary and covers x from 0 to 2560, the second
	// starts at 2560 and is 1920 wide.
	StandIn::SetMonitors({
		StandIn::MakeMonitorInfo(TEXT("A"), TEXT("Left"), FPlatformRect(0, 0, 2560, 1440), true, 1),
		StandIn::MakeMonitorInfo(TEXT("B"), TEXT("Right"), FPlatformRect(2560, 0, 4480, 1080), false, 2),
	});
	FDisplayMetrics Metrics;
	Application.GetInitialDisplayMetrics(Metrics);
	// An assertion, because the next line indexes element 1 and must not run on a shorter list.
	ASSERT_EQ(Metrics.MonitorInfo.Num(), 2);
	EXPECT_FSTREQ(Metrics.MonitorInfo[1].FriendlyName, TEXT("Right"));
	// The width comes from the primary monitor, 2560 - 0, and not from the whole desktop of 4480.
	EXPECT_EQ(Metrics.PrimaryDisplayWidth, 2560);

	int32 HeardMonitors = 0;
	const TSharedPtr<GenericApplication> Platform = Application.GetPlatformApplication();
	// The lambda writes to a local by reference, which is sound while the broadcast happens inside
	// this test.
	Platform->OnDisplayMetricsChanged().AddLambda([&HeardMonitors](const FDisplayMetrics& Changed) { HeardMonitors = Changed.MonitorInfo.Num(); });
	Platform->OnDisplayMetricsChanged().Broadcast(Metrics);
	EXPECT_EQ(HeardMonitors, 2);
}
