// The engine subsystem: one runtime per engine, configured at once, started after engine
// initialisation (never in a commandlet), shut down at pre-exit; its two Slate pre-processors; the
// Blueprint setting-changed event; and a runtime that cannot find the plugin's folder.
#include "Framework/Application/IInputProcessor.h"
#include "Framework/Application/SlateApplication.h"
#include "Internationalization/Internationalization.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Misc/CoreDelegates.h"
#include "RuntimeTestFixtures.h"
#include "StandIn/OptionalPluginsStandIn.h"
#include "StandIn/PluginStandIn.h"
#include "StandIn/SlateStandIn.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsSubsystem.h"
#include "UObject/StrongObjectPtr.h"

namespace
{
	// Naming the class here is one of two conditions for the pad-accept processor: the CommonUI
	// plugin must be registered as well. With this text but without the plugin, the installed list
	// holds no TavroSettingsPadAccept.
	const TCHAR* const CommonUIViewportConfig = TEXT("[/Script/Engine.Engine]\nGameViewportClientClassName=/Script/CommonUI.CommonGameViewportClient\n");

	// A pre-processor registered before the subsystem's, to show where those go.
	class FExistingProcessor final : public IInputProcessor
	{
	public:
		void Tick(const float, FSlateApplication&, TSharedRef<ICursor>) override {}
		const TCHAR* GetDebugName() const override { return TEXT("Existing"); }
	};

	// Names come back in the order Slate holds the processors, so comparing the result checks
	// position and number together. A processor installed twice shows up as a repeated name.
	TArray<FString> PreProcessorNames()
	{
		TArray<FString> Names;
		for (const TSharedPtr<IInputProcessor>& Processor : StandIn::GetInputPreProcessors())
		{
			Names.Add(Processor->GetDebugName());
		}
		return Names;
	}

	// The setting's id, page plus toggle, is display.vsync, the same text as its driver key. The
	// default is true and the test using this recipe stores no value, so a reported true comes
	// from the recipe.
	const char* const VsyncOnByDefaultRecipe = "page display \"Display\" {\n"
									"  toggle vsync \"VSync\" {\n"
									"    bind driver display.vsync\n"
									"    default true\n"
									"  }\n"
									"}\n";
}

class FTavroEngineSubsystemTest : public FTavroRuntimeTest
{
};

TEST_F(FTavroEngineSubsystemTest, ACommandletConfiguresTheRuntimeButNeverStartsItNorInstallsAPreProcessor)
{
	struct FCase
	{
		const char* Name;
		bool bCommandlet;
		bool bStarted;
		TArray<FString> PreProcessors;
		TArray<FString> Journal;
	};
	// In the game case two processors go in front of Existing although it was registered first,
	// and the debug key goes behind it. The commandlet case expects an empty journal: a runtime
	// that was not started attaches no driver and so has none to detach.
	const FCase Cases[] = {
		{"game", false, true, {TEXT("TavroSettingsDevices"), TEXT("TavroSettingsPadAccept"), TEXT("Existing"), TEXT("TavroSettingsDebugKey")}, {TEXT("Attach j"), TEXT("Detach j")}},
		{"commandlet", true, false, {TEXT("Existing")}, {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		StandIn::ResetWorld();
		StandIn::SetRunningCommandlet(Case.bCommandlet);
		// The plugin and both config files are set up again in each pass, after the world is reset
		// and before StartGame, because the subsystem decides during the start which processors to
		// install.
		StandIn::RegisterOptionalPlugin(StandIn::EOptionalPlugin::CommonUI);
		WriteProjectFile(TEXT("Config/DefaultEngine.ini"), CommonUIViewportConfig);
		WriteProjectFile(TEXT("Config/DefaultGame.ini"), TEXT("[/Script/TavroSettings.TavroSettingsProjectSettings]\nDebugOpenKey=F10\n"));
		FSlateApplication::Create();
		// Registered before the game starts, so the subsystem meets a list that already has an
		// entry. Without that entry, the front and the back of the list could not be told apart.
		FSlateApplication::Get().RegisterInputPreProcessor(MakeShared<FExistingProcessor>());

		StartGame();
		FZQRuntime* Runtime = GetEngineRuntime();
		ASSERT_NE(Runtime, nullptr);
		EXPECT_EQ(Runtime->GetOptions().bCommandlet, Case.bCommandlet);
		// Configured either way: the built-in drivers are registered.
		EXPECT_EQ(Runtime->GetDriverRegistry().GetDrivers().Num(), 49);
		TArray<FString> Journal;
		// The driver writes into Journal through a reference, which is why Journal is declared
		// outside it and compared only after StopGame, when the detach has been written. A single
		// "Attach j" also shows that the further post-engine-init below did not start a running
		// runtime again.
		Runtime->RegisterDriver(MakeShared<FJournalDriver>(TEXT("test.j"), TEXT("j"), Journal));

		// Neither the accessor nor a further post-engine-init starts a commandlet's runtime.
		EXPECT_EQ(UTavroSettingsSubsystem::GetStartedRuntime(), Runtime);
		FCoreDelegates::OnPostEngineInit.Broadcast();
		EXPECT_EQ(Runtime->IsStarted(), Case.bStarted);
		EXPECT_EQ(PreProcessorNames(), Case.PreProcessors);

		StopGame();
		EXPECT_EQ(Journal, Case.Journal);
		// The subsystem takes away its own processors and leaves the one it did not register.
		EXPECT_EQ(PreProcessorNames(), TArray<FString>({TEXT("Existing")}));
	}
}

TEST_F(FTavroEngineSubsystemTest, TheRuntimeStartsInsideInitializeWhenTheEngineRunsElseAtPostEngineInit)
{
	struct FCase
	{
		const char* Name;
		bool bRunningAtInitialize;
		bool bStartedByInitialize;
	};
	const FCase Cases[] = {
		{"engine already running", true, true},
		{"engine starting", false, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Must be set before Initialize, which looks at this state to choose between starting at
		// once and waiting for post-engine-init.
		StandIn::SetIsRunning(Case.bRunningAtInitialize);
		FSubsystemCollection<UEngineSubsystem> Collection;
		// The subsystem is made by hand rather than through StartGame, so the test can look at the
		// runtime between the single lifecycle calls. No engine collection owns the object, so the
		// strong pointer keeps it from garbage collection.
		const TStrongObjectPtr<UTavroSettingsSubsystem> Subsystem(NewObject<UTavroSettingsSubsystem>());
		Subsystem->Initialize(Collection);
		ASSERT_TRUE(Subsystem->GetRuntime().IsValid());
		EXPECT_EQ(Subsystem->GetRuntime()->IsStarted(), Case.bStartedByInitialize);
		// When the engine was already running this arrives at a started runtime, which must simply
		// stay started; otherwise it is the event that starts it.
		FCoreDelegates::OnPostEngineInit.Broadcast();
		EXPECT_TRUE(Subsystem->GetRuntime()->IsStarted());

		// Pre-exit shuts the runtime down and keeps it; Deinitialize releases it.
		const TWeakPtr<FZQRuntime> Weak = Subsystem->GetRuntime();
		FCoreDelegates::OnEnginePreExit.Broadcast();
		ASSERT_TRUE(Weak.IsValid());
		EXPECT_FALSE(Weak.Pin()->IsStarted());
		Subsystem->Deinitialize();
		EXPECT_FALSE(Weak.IsValid());
		EXPECT_FALSE(Subsystem->GetRuntime().IsValid());
		// Nothing of the subsystem or its runtime stays bound to the engine's events.
		EXPECT_FALSE(FCoreDelegates::OnPostEngineInit.IsBound());
		EXPECT_FALSE(FCoreDelegates::OnEnginePreExit.IsBound());
		EXPECT_FALSE(FCoreDelegates::OnSystemResolutionChanged.IsBound());
		EXPECT_FALSE(FInternationalization::Get().OnCultureChanged().IsBound());
	}
}

TEST_F(FTavroEngineSubsystemTest, GetStartedRuntimeStartsTheRuntimeOnceAWorldContextExists)
{
	// Before an engine exists both accessors answer null instead of creating anything.
	EXPECT_EQ(UTavroSettingsSubsystem::Get(), nullptr);
	EXPECT_EQ(UTavroSettingsSubsystem::GetStartedRuntime(), nullptr);

	StandIn::StartEngine();
	FZQRuntime* Runtime = GetEngineRuntime();
	ASSERT_NE(Runtime, nullptr);
	// Stopping the runtime by hand gives a stopped one inside a live engine that has no world
	// context yet, the state the next calls need. The counter is added afterwards, so it counts
	// later starts only.
	Runtime->Shutdown();
	int32 StartedBroadcasts = 0;
	Runtime->OnStarted().AddLambda([&StartedBroadcasts] { ++StartedBroadcasts; });

	// No world context yet: the runtime comes back as it is.
	EXPECT_EQ(UTavroSettingsSubsystem::GetStartedRuntime(), Runtime);
	EXPECT_FALSE(Runtime->IsStarted());

	StartGame();
	EXPECT_EQ(UTavroSettingsSubsystem::GetStartedRuntime(), Runtime);
	EXPECT_TRUE(Runtime->IsStarted());
	// Asking a second time must not start the runtime again; the count of one below covers
	// StartGame and both calls together.
	EXPECT_EQ(UTavroSettingsSubsystem::GetStartedRuntime(), Runtime);
	EXPECT_EQ(StartedBroadcasts, 1);
}

TEST_F(FTavroEngineSubsystemTest, TheEnginesExitShutsTheRuntimeDownBeforeTheEngineGoes)
{
	// Bound before the subsystem's handler, so it runs after it.
	TOptional<bool> bStartedAtPreExit;
	// A widget still on the viewport asks for the runtime while the engine goes: it is not started again.
	TOptional<bool> bStartedAfterAsking;
	// The two optionals stay unset until this handler runs, so a handler that was not called is
	// distinct from one that saw a stopped runtime. It writes through references, so StopGame has
	// to run while both are in scope.
	FCoreDelegates::OnEnginePreExit.AddLambda([&bStartedAtPreExit, &bStartedAfterAsking] {
		const FZQRuntime* Runtime = GetEngineRuntime();
		bStartedAtPreExit = Runtime && Runtime->IsStarted();
		const FZQRuntime* Asked = UTavroSettingsSubsystem::GetStartedRuntime();
		bStartedAfterAsking = Asked && Asked->IsStarted();
	});
	StartGame();
	FZQRuntime* Runtime = GetEngineRuntime();
	ASSERT_NE(Runtime, nullptr);
	const TWeakPtr<FZQRuntime> Weak = Runtime->AsWeak();
	TArray<FString> Journal;
	Runtime->RegisterDriver(MakeShared<FJournalDriver>(TEXT("test.j"), TEXT("j"), Journal));

	StopGame();
	ASSERT_TRUE(bStartedAtPreExit.IsSet());
	EXPECT_FALSE(bStartedAtPreExit.GetValue());
	ASSERT_TRUE(bStartedAfterAsking.IsSet());
	EXPECT_FALSE(bStartedAfterAsking.GetValue());
	EXPECT_EQ(Journal, TArray<FString>({TEXT("Attach j"), TEXT("Detach j")}));
	// Pre-exit shuts the runtime down and the engine's end then releases it; with no shared
	// pointer held by the test, the weak one expires.
	EXPECT_FALSE(Weak.IsValid());
}

TEST_F(FTavroEngineSubsystemTest, AMenuThatStillHoldsTheRuntimeKeepsAShutDownOne)
{
	StartGame();
	// This shared pointer is a second owner, so the runtime outlives the subsystem that made it,
	// but in the shut-down state.
	const TSharedPtr<FZQRuntime> Held = UTavroSettingsSubsystem::Get()->GetRuntime();
	StopGame();
	ASSERT_TRUE(Held.IsValid());
	EXPECT_FALSE(Held->IsStarted());
	// Shutting down detaches drivers without taking them out of the registry. The number equals
	// the one checked after configuration in the commandlet test, so a change in the built-in
	// drivers affects both places.
	EXPECT_EQ(Held->GetDriverRegistry().GetDrivers().Num(), 49);
}

struct FPreProcessorCase
{
	const char* Name;
	bool bCommonUI;
	// Kept apart from bCommonUI so that a case can name the CommonUI class in the config while the
	// plugin is absent.
	bool bCommonUIViewportConfigured;
	const TCHAR* DebugOpenKey;
	bool bSlate;
	TArray<FString> PreProcessors;

	// googletest finds this through the argument's type and prints the case by name; without it a
	// failure would show the raw bytes of the struct.
	friend void PrintTo(const FPreProcessorCase& Case, std::ostream* Stream) { *Stream << Case.Name; }
};

class FTavroPreProcessorTest : public FTavroRuntimeTest, public ::testing::WithParamInterface<FPreProcessorCase>
{
};

TEST_P(FTavroPreProcessorTest, PadAcceptGoesFirstOnlyWithTheCommonUIViewportClientAndTheDebugKeyOnlyForAValidKey)
{
	const FPreProcessorCase& Case = GetParam();
	if (Case.bCommonUI)
	{
		StandIn::RegisterOptionalPlugin(StandIn::EOptionalPlugin::CommonUI);
	}
	if (Case.bCommonUIViewportConfigured)
	{
		WriteProjectFile(TEXT("Config/DefaultEngine.ini"), CommonUIViewportConfig);
	}
	WriteProjectFile(TEXT("Config/DefaultGame.ini"), FString(TEXT("[/Script/TavroSettings.TavroSettingsProjectSettings]\nDebugOpenKey=")) + Case.DebugOpenKey + TEXT("\n"));
	if (Case.bSlate)
	{
		FSlateApplication::Create();
		FSlateApplication::Get().RegisterInputPreProcessor(MakeShared<FExistingProcessor>());
	}

	StartGame();
	EXPECT_EQ(PreProcessorNames(), Case.PreProcessors);
	// The engine made its viewport clients of the configured class when the plugin has it.
	EXPECT_EQ(GetViewportClient()->GetClass() == StandIn::FindOptionalPluginClass(TEXT("/Script/CommonUI.CommonGameViewportClient")),
		Case.bCommonUI && Case.bCommonUIViewportConfigured);

	// Removed at Deinitialize; the next engine of the process installs its own, once.
	StopGame();
	const TArray<FString> Existing = Case.bSlate ? TArray<FString>({TEXT("Existing")}) : TArray<FString>();
	EXPECT_EQ(PreProcessorNames(), Existing);
	// A second start in the same process catches state left over from the first, such as a mark
	// that the pad-accept processor is already installed, which would make it go missing here.
	StartGame();
	EXPECT_EQ(PreProcessorNames(), Case.PreProcessors);
}

// Tests are named by index because the case names contain spaces and a comma, which googletest
// does not accept in test names.
INSTANTIATE_TEST_SUITE_P(Cases, FTavroPreProcessorTest,
	::testing::Values(FPreProcessorCase{"plain viewport", false, false, TEXT(""), true, {TEXT("TavroSettingsDevices"), TEXT("Existing")}},
		FPreProcessorCase{"CommonUI viewport", true, true, TEXT(""), true, {TEXT("TavroSettingsDevices"), TEXT("TavroSettingsPadAccept"), TEXT("Existing")}},
		FPreProcessorCase{"CommonUI present, plain viewport", true, false, TEXT(""), true, {TEXT("TavroSettingsDevices"), TEXT("Existing")}},
		FPreProcessorCase{"CommonUI viewport named, plugin absent", false, true, TEXT(""), true, {TEXT("TavroSettingsDevices"), TEXT("Existing")}},
		FPreProcessorCase{"debug key", false, false, TEXT("F10"), true, {TEXT("TavroSettingsDevices"), TEXT("Existing"), TEXT("TavroSettingsDebugKey")}},
		FPreProcessorCase{"both", true, true, TEXT("F10"), true, {TEXT("TavroSettingsDevices"), TEXT("TavroSettingsPadAccept"), TEXT("Existing"), TEXT("TavroSettingsDebugKey")}},
		FPreProcessorCase{"no Slate application", true, true, TEXT("F10"), false, {}}),
	[](const ::testing::TestParamInfo<FPreProcessorCase>& Info) { return std::to_string(Info.index); });

TEST_F(FTavroEngineSubsystemTest, ASharedChangeReachesBlueprintsWithIndexMinusOneAPlayersWithItsIndex)
{
	StartGame(2);
	UTavroSettingsSubsystem* Subsystem = GetSubsystem();
	FZQRuntime* Runtime = GetEngineRuntime();
	ASSERT_TRUE(UseRecipe(*Runtime, VsyncOnByDefaultRecipe));
	const TStrongObjectPtr<URuntimeTestSettingRecorder> Recorder(NewObject<URuntimeTestSettingRecorder>());
	Subsystem->OnSettingChanged.AddDynamic(Recorder.Get(), &URuntimeTestSettingRecorder::Record);

	struct FCase
	{
		const TCHAR* SettingId;
		ULocalPlayer* Player;
		const TCHAR* Line;
	};
	// The event carries just an id and a player; type and value are looked up for the recorder. A
	// null player becomes -1. An id the recipe lacks gives type none with no value text, hence the
	// two spaces in its line.
	const FCase Cases[] = {
		{TEXT("display.vsync"), nullptr, TEXT("display.vsync bool true player=-1")},
		{TEXT("display.vsync"), GetLocalPlayer(1), TEXT("display.vsync bool true player=1")},
		{TEXT("display.vsync"), GetLocalPlayer(0), TEXT("display.vsync bool true player=0")},
		{TEXT("display.unknown"), nullptr, TEXT("display.unknown none  player=-1")},
	};
	TArray<FString> Expected;
	for (const FCase& Case : Cases)
	{
		Runtime->OnSettingChanged().Broadcast(Case.SettingId, Case.Player);
		Expected.Add(Case.Line);
	}
	EXPECT_EQ(Recorder->Lines, Expected);

	// After Deinitialize the runtime no longer reaches the subsystem.
	const TSharedPtr<FZQRuntime> Held = Subsystem->GetRuntime();
	StopGame();
	Held->OnSettingChanged().Broadcast(TEXT("display.vsync"), nullptr);
	EXPECT_EQ(Recorder->Lines.Num(), Expected.Num());
}

TEST_F(FTavroEngineSubsystemTest, WithoutThePluginFolderTheRuntimeSaysSoAndStillStarts)
{
	const FString Message = TEXT("The TavroSettings plugin folder was not found: the shipped recipes are not loaded.");
	struct FCase
	{
		const char* Name;
		bool bPlugin;
		const TCHAR* FolderEnd;
		int32 Messages;
	};
	const FCase Cases[] = {
		{"plugin known", true, TEXT("Plugins/TavroSettings/Resources/TavroSettings"), 0},
		{"plugin unknown", false, TEXT(""), 1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		StandIn::ResetWorld();
		if (!Case.bPlugin)
		{
			StandIn::RemovePlugin(TEXT("TavroSettings"));
		}
		StartGame();
		FZQRuntime* Runtime = GetEngineRuntime();
		ASSERT_NE(Runtime, nullptr);
		EXPECT_TRUE(Runtime->IsStarted());
		EXPECT_TRUE(Runtime->GetPluginFolder().EndsWith(Case.FolderEnd)) << TCHAR_TO_UTF8(*Runtime->GetPluginFolder());
		EXPECT_EQ(Runtime->GetPluginFolder().IsEmpty(), !Case.bPlugin);
		int32 Warnings = 0;
		for (const FCapturedLogLine& Line : GetLogLines())
		{
			// The comparison adds 0 or 1, so this counts lines that match in category, verbosity
			// and exact text. A repeated warning would give 2 and fail.
			Warnings += Line.Category == LogTavroSettings.GetCategoryName() && Line.Verbosity == ELogVerbosity::Warning && Line.Message == Message;
		}
		EXPECT_EQ(Warnings, Case.Messages) << TCHAR_TO_UTF8(*DescribeLog());
		StopGame();
		// Captured lines would otherwise carry over into the next case's count.
		ClearLog();
	}
}

TEST_F(FTavroEngineSubsystemTest, ASecondSubsystemOfTheProcessInstallsNoSecondPadAcceptProcessor)
{
	StandIn::RegisterOptionalPlugin(StandIn::EOptionalPlugin::CommonUI);
	WriteProjectFile(TEXT("Config/DefaultEngine.ini"), CommonUIViewportConfig);
	FSlateApplication::Create();
	StartGame();
	ASSERT_EQ(PreProcessorNames(), TArray<FString>({TEXT("TavroSettingsDevices"), TEXT("TavroSettingsPadAccept")}));

	FSubsystemCollection<UEngineSubsystem> Collection;
	const TStrongObjectPtr<UTavroSettingsSubsystem> Second(NewObject<UTavroSettingsSubsystem>());
	Second->Initialize(Collection);
	EXPECT_TRUE(Second->GetRuntime()->IsStarted());
	// Each runtime watches devices for its own service; the pad-accept processor is the process's.
	EXPECT_EQ(PreProcessorNames(), TArray<FString>({TEXT("TavroSettingsDevices"), TEXT("TavroSettingsDevices"), TEXT("TavroSettingsPadAccept")}));
	// Deinitialize of the second subsystem removes its own device watcher and the process-wide
	// pad-accept processor; one device watcher, that of the first, remains.
	Second->Deinitialize();
	EXPECT_EQ(PreProcessorNames(), TArray<FString>({TEXT("TavroSettingsDevices")}));
}
