// The module's start: the plan of the user settings file applied early, its swap-chain providers
// removed once the splash-screen phase completes, and the switches that turn plans off.
#include "EngineTestHarness.h"
#include "HAL/IConsoleManager.h"
#include "IDXGISwapchainProvider.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/CommandLine.h"
#include "Modules/ModuleManager.h"
#include "StandIn/PluginStandIn.h"
#include "StandIn/RHIStandIn.h"
#include "ZQLaunchApply.h"
#include "ZQLaunchPlan.h"

namespace
{
	const TCHAR* const UserSettingsPath = TEXT("Saved/Config/Windows/GameUserSettings.ini");
	const FName LaunchModule(TEXT("TavroSettingsLaunch"));

	// The names come in the order the registry lists them, so tests that compare whole arrays
	// check the order of the remaining providers as well as which ones are left.
	TArray<FString> ProviderNames()
	{
		TArray<FString> Names;
		for (const IDXGISwapchainProvider* Provider : ZQLaunch::GetSwapChainProviders())
		{
			Names.Add(Provider->GetProviderName());
		}
		return Names;
	}

	// ConsoleVariable stays empty, so these plans exercise the removal of providers and nothing
	// else.
	FZQLaunchPlan ProviderPlan(const TCHAR* Kept, TArray<FString> RemoveWhenKept, TArray<FString> Remove)
	{
		FZQLaunchPlan Plan;
		Plan.SwapChainProvider = Kept;
		Plan.RemoveWhenKept = MoveTemp(RemoveWhenKept);
		Plan.Remove = MoveTemp(Remove);
		return Plan;
	}
}

class FLaunchModuleTest : public FEngineTest
{
protected:
	void SetUp() override
	{
		// Both variables exist before the module loads and start at 0, so the 4 or the 1 that a
		// plan asks for can be told from an untouched variable. ECVF_ReadOnly makes test.Locked
		// the one a plan cannot change.
		IConsoleManager::Get().RegisterConsoleVariable(TEXT("test.Int"), 0, TEXT(""));
		IConsoleManager::Get().RegisterConsoleVariable(TEXT("test.Locked"), 0, TEXT(""), ECVF_ReadOnly);
	}

	void TearDown() override
	{
		// The module goes first, while the base fixture is still up, and the base part is taken
		// down last.
		FModuleManager::Get().UnloadModule(LaunchModule);
		FEngineTest::TearDown();
	}

	// The tests expect exactly these four names in this order. All of them support D3D12, so they
	// differ by name alone.
	void RegisterProviders()
	{
		for (const TCHAR* Name : {TEXT("FrameGen"), TEXT("Overlay"), TEXT("Recorder"), TEXT("OldFrameGen")})
		{
			StandIn::RegisterSwapchainProvider(Name, {ERHIInterfaceType::D3D12});
		}
	}

	void WriteUserSettings(const TCHAR* Text) { WriteProjectFile(UserSettingsPath, Text); }

	// The variable is looked up at each call and used without a null check, so test.Int must be
	// registered in the world that is current at that moment.
	int32 TestInt() const { return IConsoleManager::Get().FindConsoleVariable(TEXT("test.Int"))->GetInt(); }

	// Loads the module and then completes PostConfigInit, stopping short of the splash-screen
	// phase so that tests can look at the state in between. A failed ASSERT returns from this
	// helper only, not from the test that called it.
	void StartEarlyPhases()
	{
		ASSERT_NE(FModuleManager::Get().LoadModule(LaunchModule), nullptr);
		StandIn::CompleteLoadingPhase(ELoadingPhase::PostConfigInit);
	}
};

TEST_F(FLaunchModuleTest, TheDescriptorLoadsTheModuleBeforeTheSplashScreenPhase)
{
	TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("TavroSettings"));
	ASSERT_TRUE(Plugin.IsValid());
	// The result points into the plugin's descriptor and is null when no entry has the name, so it
	// is asserted before use.
	const FModuleDescriptor* Module = Plugin->GetDescriptor().Modules.FindByPredicate([](const FModuleDescriptor& Descriptor) { return Descriptor.Name == LaunchModule; });
	ASSERT_NE(Module, nullptr);
	// Loading phases are enumerated in start order, so a smaller value is an earlier phase. The
	// removal waits for PostSplashScreen to complete, so the module has to be loaded before that.
	EXPECT_LT(Module->LoadingPhase, ELoadingPhase::PostSplashScreen);
	EXPECT_TRUE(FModuleManager::Get().ModuleExists(TEXT("TavroSettingsLaunch")));
}

TEST_F(FLaunchModuleTest, AStartWithAPlanSetsItsVariablesAndRemovesItsProvidersAfterTheSplashScreen)
{
	RegisterProviders();
	// The config key ends at the first equals sign, so the value of the first variable line is the
	// whole text test.Int=4. The entry junk has no equals sign of its own and must not stop the
	// entries around it.
	WriteUserSettings(TEXT("[TavroSettings.Launch]\nSwapChainProvider=FrameGen\n+RemoveWhenKept=Overlay\n+Remove=OldFrameGen\n"
						   "+ConsoleVariable=test.Int=4\n+ConsoleVariable=test.Locked=1\n+ConsoleVariable=junk\n"));
	StartEarlyPhases();
	EXPECT_EQ(TestInt(), 4);
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("test.Locked"))->GetInt(), 0);
	EXPECT_EQ(CountLogLines(TEXT("Launch plan: console variable 'test.Locked' cannot be set at launch; skipped.")), 1);
	// The startup plan equals a fresh read of the file, so entries that could not be applied, such
	// as test.Locked=1 and junk, are still part of it.
	EXPECT_TRUE(ZQLaunch::GetStartupPlan() == ZQLaunch::ReadPlan(GGameUserSettingsIni));
	// Providers stay until the splash-screen phase is over.
	EXPECT_EQ(ProviderNames(), TArray<FString>({TEXT("FrameGen"), TEXT("Overlay"), TEXT("Recorder"), TEXT("OldFrameGen")}));

	StandIn::CompleteLoadingPhase(ELoadingPhase::PostSplashScreen);
	// Overlay goes because the kept FrameGen is registered, and OldFrameGen goes because Remove
	// needs no condition. Recorder is in neither list and stays.
	EXPECT_EQ(ProviderNames(), TArray<FString>({TEXT("FrameGen"), TEXT("Recorder")}));

	// The handler ran once: a provider registered afterwards stays through a later phase.
	StandIn::RegisterSwapchainProvider(TEXT("OldFrameGen"), {ERHIInterfaceType::D3D12});
	StandIn::CompleteLoadingPhase(ELoadingPhase::PostSplashScreen);
	EXPECT_EQ(ProviderNames(), TArray<FString>({TEXT("FrameGen"), TEXT("Recorder"), TEXT("OldFrameGen")}));
	// The plan's file is only read.
	EXPECT_TRUE(ReadProjectFile(UserSettingsPath).Contains(TEXT("+ConsoleVariable=junk")));
}

TEST_F(FLaunchModuleTest, AVariableOfAModuleThatLoadsLaterIsSetOnceThatModuleHasLoaded)
{
	WriteUserSettings(TEXT("[TavroSettings.Launch]\n+ConsoleVariable=late.Quality=2\n+ConsoleVariable=late.Locked=0\n"));
	StartEarlyPhases();
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("late.Quality")), nullptr);
	// Loading this module registers the late variables, and the plan's waiting entries are applied
	// at that point. late.Quality becomes 2, where a run without the launch module leaves it at 1.
	FModuleManager::Get().LoadModule(TEXT("LaunchTestLateVariables"));
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("late.Quality"))->GetInt(), 2);
	// The plan asks for 0, but this variable cannot be set at launch, so it keeps its 1 and the
	// skip is logged once.
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("late.Locked"))->GetInt(), 1);
	EXPECT_EQ(CountLogLines(TEXT("Launch plan: console variable 'late.Locked' cannot be set at launch; skipped.")), 1);
	// The fixture's TearDown names only the launch module, so this one is unloaded by the test
	// that loaded it.
	FModuleManager::Get().UnloadModule(TEXT("LaunchTestLateVariables"));
}

TEST_F(FLaunchModuleTest, ThePlanIsLeftAloneWhenTheRunOrTheProjectTurnsPlansOff)
{
	struct FCase
	{
		const char* Name;
		const TCHAR* CommandLine;
		const TCHAR* DefaultGame;
		bool bCommandlet;
		// What IsPlanUnmanaged should answer. It covers the switch and the project setting but not
		// a commandlet, which leaves the plan alone although the answer is false.
		bool bUnmanaged;
	};
	const FCase Cases[] = {
		{"switch", TEXT("-NoTavroLaunchPlan"), TEXT(""), false, true},
		{"switch among others", TEXT("-windowed /notavrolaunchplan -log"), TEXT(""), false, true},
		{"project setting", TEXT(""), TEXT("[/Script/TavroSettings.TavroSettingsProjectSettings]\nbManageLaunchPlan=False\n"), false, true},
		{"commandlet", TEXT(""), TEXT(""), true, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Each case gets a world of its own, so the variable, the provider and the files are set
		// up again inside the loop and not taken from SetUp.
		FEngineTestWorld World;
		IConsoleManager::Get().RegisterConsoleVariable(TEXT("test.Int"), 0, TEXT(""));
		StandIn::RegisterSwapchainProvider(TEXT("Overlay"), {ERHIInterfaceType::D3D12});
		World.WriteProjectFile(UserSettingsPath, TEXT("[TavroSettings.Launch]\n+Remove=Overlay\n+ConsoleVariable=test.Int=4\n"));
		World.WriteProjectFile(TEXT("Config/DefaultGame.ini"), Case.DefaultGame);
		// The command line and the commandlet state must be in place before the module loads,
		// because the plan is applied early in the start.
		FCommandLine::Set(Case.CommandLine);
		StandIn::SetRunningCommandlet(Case.bCommandlet);
		EXPECT_EQ(ZQLaunch::IsPlanUnmanaged(), Case.bUnmanaged);

		FModuleManager::Get().LoadModule(LaunchModule);
		// Completing the phase would run a removal that had been bound by mistake, so Overlay
		// surviving it shows that nothing was bound.
		StandIn::CompleteLoadingPhase(ELoadingPhase::PostSplashScreen);
		EXPECT_EQ(TestInt(), 0);
		EXPECT_EQ(ProviderNames(), TArray<FString>({TEXT("Overlay")}));
		EXPECT_TRUE(ZQLaunch::GetStartupPlan().IsEmpty());
		// LoadModule hands back a module that is already loaded, so without this the next case
		// would not go through the module's start again.
		FModuleManager::Get().UnloadModule(LaunchModule);
	}
}

TEST_F(FLaunchModuleTest, PlansAreManagedUnlessTheProjectSaysFalse)
{
	// Managing is the default: no setting at all, an explicit True, and a section that holds only
	// another key all count as managed.
	const TCHAR* const Managed[] = {TEXT(""), TEXT("[/Script/TavroSettings.TavroSettingsProjectSettings]\nbManageLaunchPlan=True\n"),
		TEXT("[/Script/TavroSettings.TavroSettingsProjectSettings]\nbPauseMenu=False\n")};
	for (const TCHAR* DefaultGame : Managed)
	{
		FEngineTestWorld World;
		World.WriteProjectFile(TEXT("Config/DefaultGame.ini"), DefaultGame);
		EXPECT_FALSE(ZQLaunch::IsPlanUnmanaged()) << TCHAR_TO_UTF8(DefaultGame);
	}
}

TEST_F(FLaunchModuleTest, AnEmptyPlanBindsNothingAndLeavesTheStartupPlanEmpty)
{
	RegisterProviders();
	// The section exists, but its only key has no value, which counts as an empty plan.
	WriteUserSettings(TEXT("[TavroSettings.Launch]\nSwapChainProvider=\n"));
	StartEarlyPhases();
	StandIn::CompleteLoadingPhase(ELoadingPhase::PostSplashScreen);
	EXPECT_TRUE(ZQLaunch::GetStartupPlan().IsEmpty());
	EXPECT_EQ(ProviderNames().Num(), 4);
}

TEST_F(FLaunchModuleTest, ShuttingDownBeforeTheSplashScreenPhaseRemovesTheBinding)
{
	RegisterProviders();
	// The plan leaves two things waiting, a provider to remove after the splash screen and a
	// variable that is not registered yet. Unloading the module must drop both.
	WriteUserSettings(TEXT("[TavroSettings.Launch]\n+Remove=Overlay\n+ConsoleVariable=late.Quality=2\n"));
	StartEarlyPhases();
	FModuleManager::Get().UnloadModule(LaunchModule);
	StandIn::CompleteLoadingPhase(ELoadingPhase::PostSplashScreen);
	FModuleManager::Get().LoadModule(TEXT("LaunchTestLateVariables"));
	EXPECT_EQ(ProviderNames().Num(), 4);
	// The late variable keeps the 1 it is registered with and does not take the plan's 2.
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("late.Quality"))->GetInt(), 1);
	FModuleManager::Get().UnloadModule(TEXT("LaunchTestLateVariables"));
}

TEST_F(FLaunchModuleTest, ProvidersAreRemovedByTheKeptProviderAndTheTwoLists)
{
	struct FCase
	{
		const char* Name;
		FZQLaunchPlan Plan;
		TArray<FString> Removed;
	};
	const FCase Cases[] = {
		{"kept present", ProviderPlan(TEXT("FrameGen"), {TEXT("Overlay")}, {TEXT("OldFrameGen")}), {TEXT("Overlay"), TEXT("OldFrameGen")}},
		{"kept absent", ProviderPlan(TEXT("Missing"), {TEXT("Overlay")}, {TEXT("OldFrameGen")}), {TEXT("OldFrameGen")}},
		{"nothing kept", ProviderPlan(TEXT(""), {TEXT("Overlay")}, {TEXT("Recorder")}), {TEXT("Recorder")}},
		{"names ignore case", ProviderPlan(TEXT("framegen"), {TEXT("OVERLAY")}, {TEXT("recorder")}), {TEXT("Overlay"), TEXT("Recorder")}},
		{"the kept one is never removed", ProviderPlan(TEXT("FrameGen"), {TEXT("FrameGen")}, {TEXT("FRAMEGEN"), TEXT("Unknown")}), {}},
		{"only variables", ProviderPlan(TEXT(""), {}, {}), {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FEngineTestWorld World;
		RegisterProviders();
		// Called directly, without the module or a loading phase. The result holds the names as
		// registered, so OVERLAY in the plan comes back as Overlay.
		const TArray<FString> Removed = ZQLaunch::RemoveSwapChainProviders(Case.Plan);
		EXPECT_EQ(Removed, Case.Removed);
		// What should be left is worked out from the returned names, so the result and the
		// registry have to agree.
		TArray<FString> Left = {TEXT("FrameGen"), TEXT("Overlay"), TEXT("Recorder"), TEXT("OldFrameGen")};
		Left.RemoveAll([&Removed](const FString& Name) { return Removed.Contains(Name); });
		EXPECT_EQ(ProviderNames(), Left);
	}
}

TEST_F(FLaunchModuleTest, TheD3D12ProviderIsTheFirstThatSupportsIt)
{
	EXPECT_FSTREQ(ZQLaunch::FindD3D12SwapChainProvider(), FString());
	StandIn::RegisterSwapchainProvider(TEXT("VulkanOnly"), {ERHIInterfaceType::Vulkan});
	EXPECT_FSTREQ(ZQLaunch::FindD3D12SwapChainProvider(), FString());
	// Supporting D3D11 as well does not matter. FrameGen wins over Second because it was
	// registered earlier, and VulkanOnly is passed over although it came first.
	StandIn::RegisterSwapchainProvider(TEXT("FrameGen"), {ERHIInterfaceType::D3D11, ERHIInterfaceType::D3D12});
	StandIn::RegisterSwapchainProvider(TEXT("Second"), {ERHIInterfaceType::D3D12});
	EXPECT_FSTREQ(ZQLaunch::FindD3D12SwapChainProvider(), FString(TEXT("FrameGen")));
}
