// The glue between widgets and the runtime: the view of one row, value changes and actions as the
// UI makes them, and the subscription through which a widget follows the runtime's events.
#include "Blueprint/ZQLibraryValues.h"
#include "Input/ZQInputService.h"
#include "StandIn/ObjectStandIn.h"
#include "UI/ZQUI.h"
#include "UI/ZQWidgetSubscription.h"
#include "Views/ZQPageViews.h"
#include "WidgetTestSupport.h"

using namespace WidgetTest;

namespace
{
	FTavroSettingsValue Number(double Value)
	{
		FTavroSettingsValue Out;
		Out.Type = ETavroSettingsValueType::Number;
		Out.Number = Value;
		return Out;
	}

	FTavroSettingsValue Bool(bool bValue)
	{
		FTavroSettingsValue Out;
		Out.Type = ETavroSettingsValueType::Bool;
		Out.Bool = bValue;
		return Out;
	}
}

class FUIGlueTest : public FWidgetTest
{
protected:
	static double Volume(FZQRuntime& Runtime) { return Runtime.GetSettingValue(FString(TEXT("glue.volume")))->ToNumber(); }
};

TEST_F(FUIGlueTest, ARowViewSaysWhetherThePlayerSeesTheRowAndAlwaysCarriesItsValue)
{
	FZQRuntime& Runtime = StartRecipeGame(1);
	struct FCase
	{
		const TCHAR* Id;
		bool bShown;
		// The view's id and value text.
		const char* View;
	};
	const FCase Cases[] = {
		{TEXT("glue.volume"), true, "glue.volume 0.5"},
		{TEXT("glue.shown"), true, "glue.shown On"},
		// Filtered out by its condition: not shown, but the view is filled.
		{TEXT("glue.gated"), false, "glue.gated Off"},
		{TEXT("glue.nope"), false, " "},
		{TEXT(""), false, " "},
		{TEXT("GLUE.VOLUME"), false, " "},
	};
	for (ULocalPlayer* Player : {static_cast<ULocalPlayer*>(nullptr), GetLocalPlayer(0)})
	{
		for (const FCase& Case : Cases)
		{
			FZQSettingView View;
			View.Id = TEXT("stale");
			EXPECT_EQ(ZQUI::BuildRowView(&Runtime, Case.Id, Player, View), Case.bShown) << U8(Case.Id);
			EXPECT_EQ(U8(View.Id + TEXT(" ") + View.ValueText.ToString()), Case.View) << U8(Case.Id);
		}
	}
	FZQSettingView View;
	EXPECT_FALSE(ZQUI::BuildRowView(nullptr, TEXT("glue.volume"), nullptr, View));
}

TEST_F(FUIGlueTest, ValuesSetThroughTheGlueAreRefusedOnlyWhereTheRuntimeRefusesThem)
{
	FZQRuntime& Runtime = StartRecipeGame(1);
	struct FCase
	{
		const TCHAR* Id;
		FTavroSettingsValue Value;
		bool bAccepted;
		double VolumeAfter;
	};
	const FCase Cases[] = {
		{TEXT("glue.volume"), Number(0.25), true, 0.25},
		{TEXT("glue.volume"), Number(0.25), true, 0.25},
		{TEXT("glue.shown"), Bool(false), true, 0.25},
		{TEXT("glue.reset"), Bool(true), false, 0.25},
		{TEXT("glue.about"), Number(1.0), false, 0.25},
		{TEXT("glue.nope"), Number(1.0), false, 0.25},
		{TEXT(""), Number(1.0), false, 0.25},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(ZQUI::SetValueWithConfirmation(&Runtime, Case.Id, Case.Value, GetLocalPlayer(0)), Case.bAccepted) << U8(Case.Id);
		EXPECT_DOUBLE_EQ(Volume(Runtime), Case.VolumeAfter) << U8(Case.Id);
	}
	EXPECT_FALSE(ZQUI::SetValueWithConfirmation(nullptr, TEXT("glue.volume"), Number(0.5), nullptr));
}

TEST_F(FUIGlueTest, ActionsRunUnlessTheyNeedAConfirmationAndLeaveNoRequestBehind)
{
	FZQRuntime& Runtime = StartRecipeGame(1);
	ULocalPlayer* Player = GetLocalPlayer(0);
	struct FCase
	{
		const TCHAR* Id;
		// The volume after the action, from 0.25, and the page the open-page callable was asked for.
		double Volume;
		const char* OpenedPage;
	};
	const FCase Cases[] = {
		// Reset the page: the volume is back to its default.
		{TEXT("glue.reset"), 0.5, ""},
		// Asks for a confirmation, which needs a dialog of the player's: nothing runs.
		{TEXT("glue.wipe"), 0.25, ""},
		// Not buttons, or no setting at all.
		{TEXT("glue.volume"), 0.25, ""},
		{TEXT("glue.nope"), 0.25, ""},
		{TEXT(""), 0.25, ""},
		// An open_page action is handed to the caller's callable.
		{TEXT("glue.video"), 0.25, "v"},
	};
	for (const FCase& Case : Cases)
	{
		ASSERT_TRUE(ZQUI::SetValueWithConfirmation(&Runtime, TEXT("glue.volume"), Number(0.25), Player));
		FString Opened;
		ZQUI::RunActionWithConfirmation(&Runtime, Case.Id, Player, [&Opened](const FString& PageId) { Opened = PageId; });
		EXPECT_DOUBLE_EQ(Volume(Runtime), Case.Volume) << U8(Case.Id);
		EXPECT_EQ(U8(Opened), Case.OpenedPage) << U8(Case.Id);
		EXPECT_TRUE(Runtime.GetMenuRequest().Kind.IsNone()) << U8(Case.Id);
	}
	// Without a callable and with no menu open the page request is dropped, not left for later.
	ZQUI::RunActionWithConfirmation(&Runtime, TEXT("glue.video"), Player);
	EXPECT_TRUE(Runtime.GetMenuRequest().Kind.IsNone());
}

TEST_F(FUIGlueTest, ASubscriptionForwardsThePlayersEventsOnceAndNeverReentersItsCallback)
{
	StartRecipeGame(2);
	FZQRuntime& Runtime = RequireEngineRuntime();
	const TSharedPtr<FZQRuntime> Shared = Runtime.AsShared();
	TArray<FString> Calls;
	const TSharedRef<FZQWidgetSubscription> Subscription = MakeShared<FZQWidgetSubscription>();
	bool bBroadcastInside = false;
	Subscription->Bind(Shared, GetLocalPlayer(0), [&](uint8 Reason, const FString& Id) {
		Calls.Add(FString::Printf(TEXT("%d %s"), Reason, *Id));
		if (bBroadcastInside)
		{
			// From inside: recorded, then run once more after this call.
			bBroadcastInside = false;
			Runtime.OnRecipesReloaded().Broadcast();
			Runtime.OnValuesChanged().Broadcast();
		}
	});
	struct FStep
	{
		TFunction<void()> Event;
		const char* Calls;
	};
	const FStep Steps[] = {
		{[&] { Runtime.OnSettingChanged().Broadcast(TEXT("glue.volume"), GetLocalPlayer(0)); }, "0 glue.volume"},
		{[&] { Runtime.OnSettingChanged().Broadcast(TEXT("glue.volume"), nullptr); }, "0 glue.volume"},
		// Another player's change is not this widget's.
		{[&] { Runtime.OnSettingChanged().Broadcast(TEXT("glue.volume"), GetLocalPlayer(1)); }, ""},
		{[&] { Runtime.OnValuesChanged().Broadcast(); }, "1 "},
		{[&] { Runtime.OnRecipesReloaded().Broadcast(); }, "2 "},
		{[&] { Runtime.OnChanged().Broadcast(); }, "2 "},
		{[&] { Runtime.GetInputService().OnPlayerBindingsChanged.Broadcast(GetLocalPlayer(0)); }, "3 "},
		{[&] { Runtime.GetInputService().OnPlayerBindingsChanged.Broadcast(GetLocalPlayer(1)); }, ""},
		// Events from inside the callback: one more call, a full refresh since a reload was among them.
		{[&] {
			 bBroadcastInside = true;
			 Runtime.OnValuesChanged().Broadcast();
		 },
			"1 |2 "},
		// While garbage is collected: nothing now, one call on the next tick.
		{[&] {
			 // The runtime's own deferred work of the steps above is done first.
			 TickFrames(5);
			 Calls.Reset();
			 StandIn::SetGarbageCollecting(true);
			 Runtime.OnValuesChanged().Broadcast();
			 Runtime.OnRecipesReloaded().Broadcast();
			 StandIn::SetGarbageCollecting(false);
		 },
			""},
		{[&] { FTSTicker::GetCoreTicker().Tick(0.0f); }, "2 "},
	};
	for (const FStep& Step : Steps)
	{
		Calls.Reset();
		Step.Event();
		EXPECT_EQ(U8(FString::Join(Calls, TEXT("|"))), Step.Calls) << int32(&Step - Steps);
	}

	// A callback that unbinds its subscription from inside runs to its end and is not called again.
	Subscription->Bind(Shared, nullptr, [&](uint8, const FString&) {
		Calls.Add(TEXT("unbinding"));
		Subscription->Unbind();
	});
	Calls.Reset();
	Runtime.OnValuesChanged().Broadcast();
	Runtime.OnValuesChanged().Broadcast();
	EXPECT_EQ(U8(FString::Join(Calls, TEXT("|"))), "unbinding");
	EXPECT_FALSE(Subscription->IsBound());

	// Its handlers are bound with the subscription as owner, and Unbind removes every one of them.
	const auto BoundEvents = [&] {
		const void* Owner = &Subscription.Get();
		return FString::Printf(TEXT("%d%d%d%d%d"), Runtime.OnSettingChanged().IsBoundToObject(Owner), Runtime.OnValuesChanged().IsBoundToObject(Owner),
			Runtime.OnRecipesReloaded().IsBoundToObject(Owner), Runtime.OnChanged().IsBoundToObject(Owner),
			Runtime.GetInputService().OnPlayerBindingsChanged.IsBoundToObject(Owner));
	};
	Subscription->Bind(Shared, GetLocalPlayer(0), [](uint8, const FString&) {});
	EXPECT_EQ(U8(BoundEvents()), "11111");
	Subscription->Unbind();
	EXPECT_EQ(U8(BoundEvents()), "00000");
}

TEST_F(FUIGlueTest, ADescriptionMadeIntoOneUsedBeforeIsTheOneMadeAfresh)
{
	FZQRuntime& Runtime = StartRecipeGame(1);
	// Every field of the description, options included.
	const auto Describe = [](const FTavroSettingInfo& Info) {
		FString Options;
		for (const FTavroSettingOption& Option : Info.Options)
		{
			Options += FString::Printf(TEXT(" [%s %s %d %s]"), *Option.Id, *Option.Label.ToString(), Option.bEnabled ? 1 : 0, *Option.DisabledReason.ToString());
		}
		return U8(FString::Printf(TEXT("%s %d %s|%s|%s|%s|%g %g %g %s|%d %d|%d%d%d|%s|%d %d %d|%d %d %g %s|%s|%d%d%d%d%d|%s"), *Info.Id, int32(Info.Kind),
			*Info.Label.ToString(), *Info.Description.ToString(), *Info.PageId, *Info.SectionId, Info.Min, Info.Max, Info.Step, *Info.Format, int32(Info.Scope),
			int32(Info.ApplyMode), Info.bAdvanced, Info.bVisible, Info.bEnabled, *Info.DisabledReason.ToString(), Info.CostGpu, Info.CostVram, Info.CostCpu,
			int32(Info.Value.Type), Info.Value.Bool, Info.Value.Number, *Info.Value.String, *Info.ValueText.ToString(), Info.bChanged, Info.bPending,
			Info.bRestartRequired, Info.bPerPlayer, Info.bSetByOtherPlayer, *Options));
	};
	// A choice with options, a slider, a toggle, a button and an info row, each made after each.
	const TCHAR* const Ids[] = {TEXT("v.counter"), TEXT("glue.volume"), TEXT("glue.shown"), TEXT("glue.wipe"), TEXT("glue.about")};
	for (const TCHAR* Before : Ids)
	{
		for (const TCHAR* After : Ids)
		{
			SCOPED_TRACE(U8(FString(Before) + TEXT(" then ") + After));
			const zq::Setting* First = Runtime.GetModel().FindSetting(U8(Before));
			const zq::Setting* Second = Runtime.GetModel().FindSetting(U8(After));
			ASSERT_TRUE(First && Second);
			FTavroSettingInfo Used;
			ZQUI::MakeSettingInfo(Used, Runtime, *First, Runtime.BuildRowView(Before, nullptr), true, nullptr);
			ZQUI::MakeSettingInfo(Used, Runtime, *Second, Runtime.BuildRowView(After, nullptr), true, nullptr);
			FTavroSettingInfo Fresh;
			ZQUI::MakeSettingInfo(Fresh, Runtime, *Second, Runtime.BuildRowView(After, nullptr), true, nullptr);
			EXPECT_EQ(Describe(Used), Describe(Fresh));
		}
	}
}
