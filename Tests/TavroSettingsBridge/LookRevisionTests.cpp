// The look revision and its export cache, the NotifyLookChanged call, and the bridge object's six
// functions as a loading-screen plugin calls them.
#include "Flow/ZQLoadingExportCache.h"
#include "Flow/ZQLoadingExportLook.h"
#include "RecipeFolderFixture.h"
#include "StandIn/OptionalPluginsStandIn.h"
#include "TavroSettingsBridge.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQText.h"

namespace
{
	// The subtitles toggle is bound to a driver key that the revision does not watch, so changing
	// it must leave the revision alone. The tip gives the layers text something to hold.
	const char* const LookRecipe = "zqset 1\n"
								   "page access \"Accessibility\" {\n"
								   "  toggle motion \"Reduce motion\" {\n    bind driver access.reduce_motion\n  }\n"
								   "  toggle subtitles \"Subtitles\" {\n    bind driver access.subtitles\n  }\n"
								   "  slider scale \"UI scale\" {\n    bind driver display.ui_scale\n    range 0.5 .. 3\n    default 1\n  }\n"
								   "}\n"
								   "loading {\n  tip \"First\"\n}\n";

	// Counts over the whole recorded list, which grows during a test, so callers compare with a
	// count taken before their change.
	int32 CountNotifications()
	{
		int32 Count = 0;
		for (const StandIn::FLoadingScreenBridgeCall& Call : StandIn::GetLoadingScreenBridgeState().Calls)
		{
			Count += Call.Function == TEXT("NotifyLookChanged") ? 1 : 0;
		}
		return Count;
	}
}

class FLookRevisionTest : public FTavroRecipeFolderTest
{
protected:
	void TearDown() override
	{
		// One case sets the project's font scale to 1.5; it is put back here so that later tests
		// start from 1.
		ProjectSettings().FontScale = 1.0f;
		FTavroRecipeFolderTest::TearDown();
	}

	// A game whose runtime compiles the recipe from the project's recipe folder, with the
	// loading-screen plugin present.
	FZQRuntime& StartLookGame()
	{
		WriteFile(ProjectRecipeDir() + TEXT("look.zqset"), LookRecipe);
		// EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot
		// stand in a function that returns a reference.
		EXPECT_TRUE(StandIn::RegisterOptionalPlugin(StandIn::EOptionalPlugin::TavroLoadingScreen));
		StandIn::RegisterLoadingScreenOwnerFeature();
		StartGame(1);
		return RequireEngineRuntime();
	}
};

TEST_F(FLookRevisionTest, VersionAndCapabilitiesAnswerBeforeAnyRuntimeAndTheRestRefuses)
{
	// The checks below mean something only while no game has started; with a runtime present the
	// revision would be above 0.
	ASSERT_EQ(GetEngineRuntime(), nullptr);
	EXPECT_EQ(UTavroSettingsBridge::GetBridgeVersion(), 2);
	EXPECT_EQ(UTavroSettingsBridge::GetBridgeCapabilities(),
		TArray<FName>({FName(TEXT("YieldsLoading")), FName(TEXT("ExportLook")), FName(TEXT("ExportLayers")), FName(TEXT("ExportFacts")), FName(TEXT("SetupHost"))}));
	EXPECT_EQ(UTavroSettingsBridge::GetLookRevision(), 0);
	EXPECT_FSTREQ(UTavroSettingsBridge::ExportLoadingLook(FString()), TEXT(""));
}

TEST_F(FLookRevisionTest, FromAWorkerThreadEveryExportIsEmptyAndTheRevisionZero)
{
	StartLookGame();
	// Shows that a real revision exists on the game thread, so the zero read from the worker comes
	// from the thread and not from a missing runtime.
	ASSERT_GT(UTavroSettingsBridge::GetLookRevision(), 0);
	// The starting values are ones no expected answer has, so a variable the worker failed to
	// write makes its check fail.
	FString Facts = TEXT("x"), Layers = TEXT("x"), Look = TEXT("x");
	int32 Revision = -1, Version = 0;
	TArray<FName> Capabilities;
	RunOnOtherThread([&] {
		Facts = UTavroSettingsBridge::ExportLoadingFacts(GetPlayerController(0));
		Layers = UTavroSettingsBridge::ExportLoadingLayers();
		Look = UTavroSettingsBridge::ExportLoadingLook(TEXT("noir"));
		Revision = UTavroSettingsBridge::GetLookRevision();
		Version = UTavroSettingsBridge::GetBridgeVersion();
		Capabilities = UTavroSettingsBridge::GetBridgeCapabilities();
	});
	EXPECT_FSTREQ(Facts, TEXT(""));
	EXPECT_FSTREQ(Layers, TEXT(""));
	EXPECT_FSTREQ(Look, TEXT(""));
	EXPECT_EQ(Revision, 0);
	// Version and capabilities need no runtime, so they answer on any thread, unlike the exports
	// and the revision.
	EXPECT_EQ(Version, 2);
	EXPECT_EQ(Capabilities.Num(), 5);
}

TEST_F(FLookRevisionTest, TheRevisionMovesWithTheSignatureAndNotifiesOncePerFrame)
{
	FZQRuntime& Runtime = StartLookGame();
	// Moves counts revision steps and Notifications counts calls to the plugin; the two need not
	// agree. A new project font scale moves the revision when it is next asked for, but notifies
	// nobody. Two setting changes in one frame move it by 2, though it is not queried between
	// them, and share one notification. The rows run on one runtime, so motion must be on from an
	// earlier row for turning it off to count as a change.
	const struct
	{
		const char* Name;
		TFunction<void(FZQRuntime&)> Change;
		int32 Moves;
		int32 Notifications;
	} Cases[] = {
		{"nothing", [](FZQRuntime&) {}, 0, 0},
		{"the project's font scale", [](FZQRuntime&) { ProjectSettings().FontScale = 1.5f; }, 1, 0},
		{"reduced motion", [](FZQRuntime& R) { R.SetSettingValue(TEXT("access.motion"), zq::Value::FromBool(true), true, nullptr); }, 1, 1},
		{"a setting outside the signature", [](FZQRuntime& R) { R.SetSettingValue(TEXT("access.subtitles"), zq::Value::FromBool(true), true, nullptr); }, 0, 0},
		{"two changes in one frame",
			[](FZQRuntime& R) {
				R.SetSettingValue(TEXT("access.motion"), zq::Value::FromBool(false), true, nullptr);
				R.SetSettingValue(TEXT("access.scale"), zq::Value::FromNumber(2.0), true, nullptr);
			},
			2, 1},
		{"a recipes reload that changes nothing visible", [](FZQRuntime& R) { R.ReloadRecipes(); }, 1, 1},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const int32 Before = UTavroSettingsBridge::GetLookRevision();
		// Asking must not itself move the revision, or the differences measured below would be
		// wrong.
		EXPECT_EQ(UTavroSettingsBridge::GetLookRevision(), Before) << "a second query with nothing changed";
		const int32 NotifiedBefore = CountNotifications();
		Case.Change(Runtime);
		EXPECT_EQ(CountNotifications(), NotifiedBefore) << "the notification waits for the next tick";
		// The new revision can be read before the notification has gone out.
		EXPECT_EQ(UTavroSettingsBridge::GetLookRevision(), Before + Case.Moves);
		// Two frames, so that a repeated notification in the frame after the first would be
		// counted as well.
		TickFrames(2);
		EXPECT_EQ(CountNotifications(), NotifiedBefore + Case.Notifications);
	}
}

TEST_F(FLookRevisionTest, AnotherRuntimeMovesTheRevisionOnce)
{
	FZQRuntime& Runtime = StartLookGame();
	const uint32 First = ZQBridge::ComputeLookRevision(Runtime);
	const TSharedRef<FZQRuntime> Other = MakeRuntime();
	// What the runtime's own parts bind, before the cache follows it.
	const TArray<bool> Bound = {Other->OnChanged().IsBound(), Other->OnValuesChanged().IsBound(), Other->OnRecipesReloaded().IsBound(),
		Other->OnSettingChanged().IsBound()};
	// Changing to another runtime counts as one step even if the look is the same; asking again
	// for that runtime adds none.
	EXPECT_EQ(ZQBridge::ComputeLookRevision(*Other), First + 1);
	EXPECT_EQ(ZQBridge::ComputeLookRevision(*Other), First + 1);
	EXPECT_TRUE(Other->OnChanged().IsBound());
	// Going back is a change of runtime too, so the number goes on to First + 2 and does not
	// return to First.
	EXPECT_EQ(ZQBridge::ComputeLookRevision(Runtime), First + 2);
	// The runtime left behind no longer reaches the cache.
	EXPECT_EQ(TArray<bool>({Other->OnChanged().IsBound(), Other->OnValuesChanged().IsBound(), Other->OnRecipesReloaded().IsBound(),
				  Other->OnSettingChanged().IsBound()}),
		Bound);
	// A handler still attached to the abandoned runtime would raise the revision here.
	Other->OnRecipesReloaded().Broadcast();
	EXPECT_EQ(ZQBridge::ComputeLookRevision(Runtime), First + 2);
}

TEST_F(FLookRevisionTest, LayersAreBuiltOncePerRevision)
{
	FZQRuntime& Runtime = StartLookGame();
	const FString First = UTavroSettingsBridge::ExportLoadingLayers();
	ASSERT_TRUE(First.Contains(TEXT("tip \"First\""))) << TCHAR_TO_UTF8(*First);
	// The file now differs from what was exported, so the next export can equal First only if the
	// kept text is returned.
	WriteFile(ProjectRecipeDir() + TEXT("look.zqset"), std::string(LookRecipe) + "loading {\n  tip \"Changed on disk\"\n}\n");
	EXPECT_FSTREQ(UTavroSettingsBridge::ExportLoadingLayers(), First) << "no file is read again at an unchanged revision";
	// A reload moves the revision even when nothing visible changes, which makes the kept layers
	// text out of date and has the next export read the file again.
	Runtime.ReloadRecipes();
	EXPECT_TRUE(UTavroSettingsBridge::ExportLoadingLayers().Contains(TEXT("tip \"Changed on disk\"")));
}

TEST_F(FLookRevisionTest, FactsAndLookTextsCarryTheRevision)
{
	StartLookGame();
	// Read before the exports, so the header comparisons also show that exporting does not move
	// the revision.
	const int32 Revision = UTavroSettingsBridge::GetLookRevision();
	const FString Header = TEXT("zqlook 1\nsource \"") + ZQBridge::GetSourceText() + FString::Printf(TEXT("\" revision %d\n"), Revision);
	// As in the facts tests, the cast gives both list entries one type. The null controller must
	// get the same header as the real one.
	for (APlayerController* Controller : {static_cast<APlayerController*>(nullptr), GetPlayerController(0)})
	{
		EXPECT_TRUE(UTavroSettingsBridge::ExportLoadingFacts(Controller).StartsWith(Header, ESearchCase::CaseSensitive));
	}
	EXPECT_TRUE(UTavroSettingsBridge::ExportLoadingLook(TEXT("noir")).StartsWith(Header, ESearchCase::CaseSensitive));
}
