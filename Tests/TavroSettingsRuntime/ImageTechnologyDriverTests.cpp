// The image technology drivers over the resolver: upscaler and mode, sharpening, frame generation
// with the latency setting it overrides and the launch plan, and ray reconstruction through the
// DLSS plugin present and absent.
#include "CoreGlobals.h"
#include "DriverTestSupport.h"
#include "Drivers/ZQImageQualityResolver.h"
#include "Drivers/ZQImageTechnologyDrivers.h"
#include "HAL/IConsoleManager.h"
#include "IDXGISwapchainProvider.h"
#include "Misc/ConfigCacheIni.h"
#include "Modules/ModuleManager.h"
#include "RuntimeTestFixtures.h"
#include "StandIn/OptionalPluginsStandIn.h"
#include "StandIn/PluginStandIn.h"
#include "StandIn/RHIStandIn.h"
#include "StandIn/RenderCoreStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQLaunchPlan.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// Providers differ on purpose: dlss has modes and a sharpen mode whose steps receive the value
	// as $value, fsr has quality alone, and taa has no modes at all. Of the two frame generators,
	// dlssfg implies reflex and carries enable and disable steps, while xefg names a swap chain
	// instead. The latency default is antilag, so an override to reflex is visible in the results.
	const char* const TechnologyRecipe = R"(provider dlss "DLSS" {
  kind upscaler
  mode quality "Quality"
  mode performance "Performance"
  mode sharpen "Sharpen" {
    on_enter {
      cvar r.ZQ.DLSSSharpness = "$value"
    }
  }
}
provider fsr "FSR" {
  kind upscaler
  mode quality "Quality"
}
provider taa "TAA" {
  kind upscaler
}
provider dlssfg "DLSS Frame Generation" {
  kind framegen
  menu_suspend
  implies render.latency reflex "Frame generation needs Reflex."
  on_enable {
    cvar r.ZQ.DLSSG = 1
  }
  on_disable {
    cvar r.ZQ.DLSSG = 0
  }
}
provider xefg "XeSS Frame Generation" {
  kind framegen
  swapchain "XeFGSwapchainProvider"
}
provider reflex "Reflex" {
  kind latency
}
provider antilag "Anti-Lag" {
  kind latency
}
page g "Graphics" {
  choice upscaler "Upscaler" {
    bind driver render.upscaler
    options {
      dlss "DLSS"
      fsr "FSR"
      taa "TAA"
    }
    default dlss
  }
  choice mode "Mode" {
    bind driver render.upscaler_mode
    options {
      quality "Quality"
      performance "Performance"
    }
    default quality
  }
  slider sharpness "Sharpness" {
    bind driver render.sharpness
    range 0 .. 1
    default 0
  }
  choice framegen "Frame generation" {
    bind driver render.frame_generation
    options {
      off "Off"
      dlssfg "DLSS"
      xefg "XeSS"
    }
    default off
  }
  choice latency "Latency" {
    bind driver render.latency
    options {
      off "Off"
      reflex "Reflex"
      antilag "Anti-Lag"
    }
    default antilag
  }
  toggle rr "Ray reconstruction" {
    bind driver render.ray_reconstruction
    default false
  }
}
)";

}

// Fixture that drives the drivers of one runtime directly, without starting a game. Settings are
// addressed as page and row, so the upscaler row on page g is "g.upscaler".
class FTavroImageTechnologyDriverTest : public FTavroRuntimeTest
{
protected:
	void SetUp() override
	{
		FTavroRuntimeTest::SetUp();
		Runtime = MakeRuntime();
		// A fatal failure here makes gtest skip the test body, so the tests can rely on the rows
		// and drivers existing.
		ASSERT_TRUE(UseRecipe(*Runtime, TechnologyRecipe));
		// The providers come from the recipe, so the resolver is refreshed after it is loaded.
		Runtime->GetImageQuality().Refresh();
	}

	void TearDown() override
	{
		// The settings object is the class default and outlives the test. Without the reset, a
		// technology disabled by one test would be missing from the options of the next.
		UTavroSettingsProjectSettings* Settings = GetMutableDefault<UTavroSettingsProjectSettings>();
		Settings->DisabledTechnologies.Reset();
		FTavroRuntimeTest::TearDown();
	}

	FZQDriverContext ContextOf(const char* Id) const { return SettingContext(*Runtime, Id); }

	// Dereferences the result unchecked: Id has to name a row of the loaded recipe that is bound
	// to a driver.
	FZQSettingDriver& DriverOf(const char* Id) const { return *Runtime->FindDriver(*ContextOf(Id).Setting); }
	// Goes straight to the driver instead of through SetSettingValue, so the result is the
	// driver's own verdict on the text.
	bool Apply(const char* Id, const char* Text) { return DriverOf(Id).Apply(ContextOf(Id), zq::Value::FromString(Text)); }
	std::string Read(const char* Id) const { return DriverOf(Id).Read(ContextOf(Id)).ToText(); }
	std::string Reason(const char* Id) const { return U8(DriverOf(Id).GetUnavailableReason(ContextOf(Id)).ToString()); }
	// Joins the option ids with single spaces in the order the driver lists them, such as "dlss
	// fsr taa". No options give an empty string.
	std::string OptionIds(const char* Id) const
	{
		TArray<FZQDriverOption> Options;
		DriverOf(Id).GetOptions(ContextOf(Id), Options);
		std::string Ids;
		for (const FZQDriverOption& Option : Options)
		{
			Ids += (Ids.empty() ? "" : " ") + U8(Option.Id);
		}
		return Ids;
	}

	// Replaced on every SetUp. Driver references and contexts taken from an earlier runtime must
	// not be used after that.
	TSharedPtr<FZQRuntime> Runtime;
};

TEST_F(FTavroImageTechnologyDriverTest, SelectionTextsNameAProviderAndAMode)
{
	struct FCase
	{
		const TCHAR* Text;
		const char* Expected;
	};
	// The text splits at the colon and the spaces around both parts go, so " dlss : quality "
	// gives dlss and quality. "off" in any case means no provider, and a mode after it is dropped
	// as well.
	const FCase Cases[] = {
		{TEXT("dlss"), "dlss|"}, {TEXT("dlss:"), "dlss|"}, {TEXT(" dlss : quality "), "dlss|quality"}, {TEXT("OFF"), "|"}, {TEXT(""), "|"}, {TEXT("off:quality"), "|"},
	};
	for (const FCase& Case : Cases)
	{
		const FZQTechnologySelection Selection = FZQTechnologySelection::Parse(Case.Text);
		// The bar keeps an empty part visible: "dlss|" is a provider without a mode, "|" is
		// neither.
		EXPECT_EQ(U8(Selection.Provider) + "|" + U8(Selection.Mode), Case.Expected) << U8(Case.Text);
	}
	// The comparison ignores case, surrounding spaces and the mode.
	EXPECT_TRUE(FZQTechnologySelection::SameProvider(TEXT("DLSS:quality"), TEXT(" dlss")));
	EXPECT_FALSE(FZQTechnologySelection::SameProvider(TEXT("dlss"), TEXT("fsr:quality")));
}

TEST_F(FTavroImageTechnologyDriverTest, TheUpscalerKeepsTheChosenModeWhereItHasOne)
{
	EXPECT_TRUE(DriverOf("g.upscaler").IsAvailable(ContextOf("g.upscaler")));
	EXPECT_EQ(OptionIds("g.upscaler"), "dlss fsr taa");
	struct FStep
	{
		const char* Id;
		const char* Value;
		bool bApplied;
		// Upscaler, mode, mode options and the mode row's reason afterwards.
		const char* Expected;
	};
	// The rows build on each other, each starting from the state the previous one left. An unknown
	// mode such as "ultra" is accepted but leaves performance in force, whereas an unknown
	// upscaler is refused. Going from taa to fsr reads quality, because fsr lacks the performance
	// mode chosen earlier.
	const FStep Steps[] = {
		{"g.upscaler", "dlss", true, "dlss quality [quality performance] "},
		{"g.mode", "Performance", true, "dlss performance [quality performance] "},
		{"g.mode", "ultra", true, "dlss performance [quality performance] "},
		{"g.upscaler", "taa", true, "taa  [] The selected upscaler has no quality modes."},
		{"g.upscaler", "fsr", true, "fsr quality [quality] "},
		{"g.upscaler", "bogus", false, "fsr quality [quality] "},
		// The upscaler group is never switched off.
		{"g.upscaler", "off", false, "fsr quality [quality] "},
	};
	for (const FStep& Step : Steps)
	{
		EXPECT_EQ(Apply(Step.Id, Step.Value), Step.bApplied) << Step.Id << " " << Step.Value;
		// Empty parts keep their separators: with taa the mode is empty, which leaves two spaces
		// before the brackets, and a row without a reason ends in a space.
		const std::string Got = Read("g.upscaler") + " " + Read("g.mode") + " [" + OptionIds("g.mode") + "] " + Reason("g.mode");
		EXPECT_EQ(Got, Step.Expected) << Step.Id << " " << Step.Value;
	}

	// The list says "FSR" while the recipe's provider is fsr, so this also covers matching without
	// regard to case. fsr is the current selection at this point and is still dropped from the
	// options and refused.
	GetMutableDefault<UTavroSettingsProjectSettings>()->DisabledTechnologies = {TEXT("FSR")};
	EXPECT_EQ(OptionIds("g.upscaler"), "dlss taa");
	EXPECT_FALSE(Apply("g.upscaler", "fsr"));
}

TEST_F(FTavroImageTechnologyDriverTest, SharpeningGoesToTheUpscalerOrTheTonemapper)
{
	IConsoleVariable* Sharpen = IConsoleManager::Get().FindConsoleVariable(TEXT("r.Tonemapper.Sharpen"));
	// The variable may already be registered. It is reused in that case, so the pointer is valid
	// either way.
	if (!Sharpen)
	{
		Sharpen = IConsoleManager::Get().RegisterConsoleVariable(TEXT("r.Tonemapper.Sharpen"), 0.0f, TEXT("Sharpening."));
	}
	FZQSettingDriver& Sharpness = DriverOf("g.sharpness");
	// No upscaler has been applied yet, so the value lands in the tonemapper variable.
	EXPECT_TRUE(Sharpness.Apply(ContextOf("g.sharpness"), zq::Value::FromNumber(0.4)));
	EXPECT_EQ(U8(Sharpen->GetString()), "0.4");
	EXPECT_EQ(Read("g.sharpness"), "0.4");

	// DLSS sharpens through its own mode; the tonemapper stays off meanwhile.
	IConsoleManager::Get().RegisterConsoleVariable(TEXT("r.ZQ.DLSSSharpness"), TEXT("0"), TEXT("DLSS sharpening."));
	// The DLSS variable is registered before this, so the sharpen mode's on_enter step has
	// something to write to.
	ASSERT_TRUE(Apply("g.upscaler", "dlss"));
	EXPECT_TRUE(Sharpness.Apply(ContextOf("g.sharpness"), zq::Value::FromNumber(0.7)));
	// The check compares text, so the format counts: the driver writes "0.0" to switch the
	// tonemapper off, not "0".
	EXPECT_EQ(U8(Sharpen->GetString()), "0.0");
	// 0.7 arrives here by replacing $value in the recipe's sharpen mode.
	EXPECT_EQ(U8(IConsoleManager::Get().FindConsoleVariable(TEXT("r.ZQ.DLSSSharpness"))->GetString()), "0.7");
	EXPECT_EQ(Read("g.sharpness"), "0.7");

	// Back to an upscaler without one: the read comes from the tonemapper again.
	ASSERT_TRUE(Apply("g.upscaler", "taa"));
	EXPECT_TRUE(Sharpness.Apply(ContextOf("g.sharpness"), zq::Value::FromNumber(0.2)));
	EXPECT_EQ(U8(Sharpen->GetString()), "0.2");
	EXPECT_EQ(Read("g.sharpness"), "0.2");
}

TEST_F(FTavroImageTechnologyDriverTest, FrameGenerationOverridesLatencyAndRestoresIt)
{
	EXPECT_EQ(OptionIds("g.framegen"), "off dlssfg xefg");
	EXPECT_EQ(OptionIds("g.latency"), "off reflex antilag");
	struct FStep
	{
		const char* Id;
		const char* Value;
		bool bApplied;
		// Frame generation, latency as the engine has it, the saved latency and the latency row's reason.
		const char* Expected;
	};
	// The rows run in sequence. Turning dlssfg on moves the engine from antilag to reflex and
	// saves antilag. A latency choice made meanwhile changes the saved value alone, and turning
	// frame generation off applies that value and removes the entry. In the third row "off" is a
	// saved choice, unlike "-", which means nothing is saved.
	const FStep Steps[] = {
		{"g.latency", "antilag", true, "off antilag - "},
		{"g.framegen", "dlssfg", true, "dlssfg reflex antilag Frame generation needs Reflex."},
		// Held while the override lasts: the choice is kept for later.
		{"g.latency", "off", true, "dlssfg reflex off Frame generation needs Reflex."},
		{"g.latency", "antilag", true, "dlssfg reflex antilag Frame generation needs Reflex."},
		{"g.framegen", "off", true, "off antilag - "},
		{"g.latency", "bogus", false, "off antilag - "},
	};
	// The saved values live in the category object behind the driver, not in the driver interface.
	// The static_cast has no runtime check, so it depends on g.latency staying bound to a driver
	// of this category.
	FZQImageTechnologyDrivers& Category = static_cast<TZQCategoryDriver<FZQImageTechnologyDrivers>&>(DriverOf("g.latency")).GetCategory();
	for (const FStep& Step : Steps)
	{
		EXPECT_EQ(Apply(Step.Id, Step.Value), Step.bApplied) << Step.Id << " " << Step.Value;
		// Looked up again after every step, because the entry comes and goes with the override.
		const zq::Value* Saved = Category.SavedValues.Find(TEXT("g.latency"));
		const std::string Got = Read("g.framegen") + " " + Read("g.latency") + " " + (Saved ? Saved->ToText() : "-") + " " + Reason("g.latency");
		EXPECT_EQ(Got, Step.Expected) << Step.Id << " " << Step.Value;
	}
}

TEST_F(FTavroImageTechnologyDriverTest, AFrameGenerationThatNeedsARestartIsHeldAndPlannedForTheNextStart)
{
	const FZQDriverContext Context = ContextOf("g.framegen");
	FZQSettingDriver& FrameGeneration = DriverOf("g.framegen");
	// In the recipe xefg names a swap chain and dlssfg does not; a swap chain cannot be exchanged
	// in the running game.
	EXPECT_TRUE(FrameGeneration.RequiresRestart(Context, zq::Value::FromString("xefg")));
	EXPECT_FALSE(FrameGeneration.RequiresRestart(Context, zq::Value::FromString("dlssfg")));

	EXPECT_TRUE(Apply("g.framegen", "xefg"));
	EXPECT_EQ(Read("g.framegen"), "xefg");
	// Reading the row returns the held choice, while the resolver has nothing selected: xefg is
	// remembered but not running.
	EXPECT_EQ(U8(Runtime->GetImageQuality().GetSelectedProvider(TEXT("framegen"))), "");
	const FZQLaunchPlan Plan = ZQLaunch::ReadPlan(GGameUserSettingsIni);
	EXPECT_EQ(U8(Plan.SwapChainProvider), "XeFGSwapchainProvider");

	// The next frame-generation choice clears the held one; the plan still keeps the best usable
	// swap chain, which does not switch frame generation on.
	EXPECT_TRUE(Apply("g.framegen", "dlssfg"));
	EXPECT_EQ(Read("g.framegen"), "dlssfg");
	EXPECT_EQ(U8(ZQLaunch::ReadPlan(GGameUserSettingsIni).SwapChainProvider), "XeFGSwapchainProvider");

	// An unmanaged launch plan is left alone.
	GConfig->SetBool(TEXT("/Script/TavroSettings.TavroSettingsProjectSettings"), TEXT("bManageLaunchPlan"), false, GGameIni);
	// xefg is the one provider here with a swap chain. With it disabled, a plan that still names
	// it shows that the file was not rewritten.
	GetMutableDefault<UTavroSettingsProjectSettings>()->DisabledTechnologies = {TEXT("xefg")};
	EXPECT_TRUE(Apply("g.framegen", "dlssfg"));
	EXPECT_EQ(U8(ZQLaunch::ReadPlan(GGameUserSettingsIni).SwapChainProvider), "XeFGSwapchainProvider");
}

TEST_F(FTavroImageTechnologyDriverTest, RayReconstructionThroughTheDLSSPlugin)
{
	FZQSettingDriver& RayReconstruction = DriverOf("g.rr");
	const FZQDriverContext Context = ContextOf("g.rr");
	// The row stays hidden until the ray tracing fact is set, whichever plugin is present.
	EXPECT_FALSE(RayReconstruction.IsAvailable(Context));
	Runtime->SetFactValue(TEXT("cap.raytracing"), zq::Value::FromBool(true));
	EXPECT_TRUE(RayReconstruction.IsAvailable(Context));

	struct FCase
	{
		const char* Name;
		bool bPlugin;
		const char* Upscaler;
		bool bRayTracing;
		bool bSupported;
		// The reason, whether the plugin was asked to enable it, and the value read back.
		const char* Expected;
	};
	// Each row but the last breaks one condition. The last meets them all, so its reason is empty
	// and the expected text starts with a space.
	const FCase Cases[] = {
		{"absent plugin", false, "dlss", true, true, "Not supported on this system. calls=0 read=false"},
		{"FSR", true, "fsr", true, true, "Requires NVIDIA DLSS. calls=0 read=false"},
		{"no ray tracing", true, "dlss", false, true, "Requires ray tracing. calls=0 read=false"},
		{"unsupported", true, "dlss", true, false, "Not supported on this system. calls=0 read=false"},
		{"usable", true, "dlss", true, true, " calls=1 read=true"},
	};
	for (const FCase& Case : Cases)
	{
		// Builds a fresh runtime for the case, which is why the fact is set again and the context
		// and driver are fetched anew below instead of using the ones from the top of the test.
		SetUp();
		Runtime->SetFactValue(TEXT("cap.raytracing"), zq::Value::FromBool(true));
		if (Case.bPlugin)
		{
			StandIn::RegisterOptionalPlugin(StandIn::EOptionalPlugin::DLSS);
		}
		// The support flags are set before the upscaler is applied and the reason is asked for, so
		// both see the case's system.
		StandIn::GetDLSSState().bRRSupported = Case.bSupported;
		StandIn::SetRayTracingSupported(Case.bRayTracing);
		StandIn::SetProjectRayTracingEnabled(Case.bRayTracing);
		ASSERT_TRUE(Apply("g.upscaler", Case.Upscaler));
		const FZQDriverContext CaseContext = ContextOf("g.rr");
		FZQSettingDriver& Driver = DriverOf("g.rr");
		const std::string Reason = U8(Driver.GetUnavailableReason(CaseContext).ToString());
		// Apply succeeds even where the row has a reason against it. The call count and the value
		// read back tell whether the plugin was really asked.
		EXPECT_TRUE(Driver.Apply(CaseContext, zq::Value::FromBool(true))) << Case.Name;
		const std::string Got = Reason + " calls=" + std::to_string(StandIn::GetDLSSState().NumEnableCalls) + " read=" + Driver.Read(CaseContext).ToText();
		EXPECT_EQ(Got, Case.Expected) << Case.Name;
		StandIn::ResetWorld();
	}
}

TEST_F(FTavroImageTechnologyDriverTest, FrameGenerationIsSuspendedWhileAMenuIsOpen)
{
	// Registered before dlssfg is applied, since its on_enable and on_disable steps write 1 and 0
	// to this variable.
	IConsoleVariable* Enabled = IConsoleManager::Get().RegisterConsoleVariable(TEXT("r.ZQ.DLSSG"), TEXT("0"), TEXT("Frame generation on."));
	FZQSettingDriver& Upscaler = DriverOf("g.upscaler");
	// Attaching the upscaler's driver is enough to have frame generation follow the menu, although
	// it belongs to another row.
	Runtime->AttachDriver(Upscaler);
	ASSERT_TRUE(Apply("g.framegen", "dlssfg"));
	// The selection stays while its steps turn it off and on again.
	struct FStep
	{
		bool bMenuOpen;
		const char* Expected;
	};
	// The repeated open step checks that a second change notice with the menu still open does
	// nothing more.
	const FStep Steps[] = {{true, "dlssfg 0"}, {true, "dlssfg 0"}, {false, "dlssfg 1"}};
	const auto State = [this, Enabled]() { return U8(Runtime->GetImageQuality().GetSelectedProvider(TEXT("framegen")) + TEXT(" ") + Enabled->GetString()); };
	for (const FStep& Step : Steps)
	{
		Runtime->GetFacts().SetMenu(Step.bMenuOpen, false);
		// The drivers react to the change notice, so the menu state is set first.
		Runtime->OnValuesChanged().Broadcast();
		EXPECT_EQ(State(), Step.Expected) << Step.bMenuOpen;
	}

	// Detaching while a menu is open gives frame generation back.
	Runtime->GetFacts().SetMenu(true, false);
	Runtime->OnValuesChanged().Broadcast();
	EXPECT_EQ(State(), "dlssfg 0");
	// No notice is sent here: detaching itself has to run the enable step.
	Runtime->DetachDriver(Upscaler);
	EXPECT_EQ(State(), "dlssfg 1");
	// The menu is still open, so a driver that kept listening would turn the variable back to 0.
	Runtime->OnValuesChanged().Broadcast();
	EXPECT_EQ(State(), "dlssfg 1");
}

// Fixture for whole game starts: the test writes its recipe as a project file and takes the
// runtime from the engine.
class FTavroFrameGenerationRestartTest : public FTavroRuntimeTest
{
protected:
	void TearDown() override
	{
		// Unloaded before the base class tears down, so the launch module does not stay loaded for
		// the next test.
		FModuleManager::Get().UnloadModule(TEXT("TavroSettingsLaunch"));
		FTavroRuntimeTest::TearDown();
	}

	static TArray<FString> ProviderNames()
	{
		TArray<FString> Names;
		for (const IDXGISwapchainProvider* Provider : ZQLaunch::GetSwapChainProviders())
		{
			Names.Add(Provider->GetProviderName());
		}
		return Names;
	}
};

TEST_F(FTavroFrameGenerationRestartTest, AChoiceThatNeedsARestartIsSavedAndTakesEffectAtTheNextStart)
{
	WriteProjectFile(TEXT("Config/TavroSettings/framegen.zqset"), TEXT(R"(provider ffx "FidelityFX Frame Generation" {
  kind framegen
  swapchain "FFXSwapchainProvider" {
    cvar r.ZQ.FFXSwapchain = 0
  }
}
provider xefg "XeSS Frame Generation" {
  kind framegen
  swapchain "XeFGSwapchainProvider"
}
page g "Graphics" {
  choice framegen "Frame generation" {
    bind driver render.frame_generation
    options {
      off "Off"
      ffx "FidelityFX"
      xefg "XeSS"
    }
    default off
  }
}
)"));
	// Starts at 1, so that the 0 written by the launch plan can be told apart from the default.
	IConsoleManager::Get().RegisterConsoleVariable(TEXT("r.ZQ.FFXSwapchain"), 1, TEXT(""));
	// The first start has the FFX swap chain alone, so choosing xefg has to wait for a restart.
	StandIn::RegisterSwapchainProvider(TEXT("FFXSwapchainProvider"), {ERHIInterfaceType::D3D12});
	StartGame(1);
	FZQRuntime& First = RequireEngineRuntime();
	First.SetSettingValue(TEXT("g.framegen"), zq::Value::FromString("xefg"), true, nullptr);
	// Kept as the player's choice although the swap chain in use is another one.
	EXPECT_EQ(First.GetSharedStore()->GetPendingOrCurrentValue("g.framegen").ToText(), "xefg");
	EXPECT_EQ(ReadSetting(First, "g.framegen").ToText(), "xefg");
	EXPECT_EQ(U8(First.GetImageQuality().GetSelectedProvider(TEXT("framegen"))), "");
	// The choice is pending in the resolver and nothing is selected, though the row already reads
	// xefg.
	EXPECT_EQ(U8(First.GetImageQuality().GetPendingFrameGeneration()), "xefg");
	StopGame();

	// What the next start finds on disk: the saved choice and the plan in the user settings file.
	EXPECT_TRUE(ReadProjectFile(TEXT("Saved/TavroSettings/User0.json")).Contains(TEXT("\"g.framegen\": \"xefg\"")));
	// The whole file is compared, including line order. The plan keeps the chosen swap chain,
	// lists the other one for removal, and takes the variable from the block under ffx's swapchain
	// in the recipe.
	EXPECT_EQ(ReadProjectFile(TEXT("Saved/Config/Windows/GameUserSettings.ini")),
		TEXT("[TavroSettings.Launch]\nSwapChainProvider=XeFGSwapchainProvider\n+RemoveWhenKept=FFXSwapchainProvider\n"
			 "+ConsoleVariable=r.ZQ.FFXSwapchain=0\n"));
	// Drops the cached copy, so the next start has to read the plan from disk.
	GConfig->UnloadFile(GGameUserSettingsIni);

	// The next start: both swap chains are installed and the one registered first would be in use,
	// but the launch module keeps the chosen one before the renderer picks.
	StandIn::RegisterSwapchainProvider(TEXT("XeFGSwapchainProvider"), {ERHIInterfaceType::D3D12});
	// Both swap chains are registered before the module loads, FFX first, so the plan has a real
	// choice to make.
	ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("TavroSettingsLaunch")), nullptr);
	StandIn::CompleteLoadingPhase(ELoadingPhase::PostConfigInit);
	// The plan's variable is in force after this early phase; the list of swap chains is checked
	// after the later one.
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("r.ZQ.FFXSwapchain"))->GetInt(), 0);
	StandIn::CompleteLoadingPhase(ELoadingPhase::PostSplashScreen);
	EXPECT_EQ(ProviderNames(), TArray<FString>({TEXT("XeFGSwapchainProvider")}));
	EXPECT_EQ(U8(ZQLaunch::GetStartupPlan().SwapChainProvider), "XeFGSwapchainProvider");

	StartGame(1);
	FZQRuntime& Second = RequireEngineRuntime();
	EXPECT_EQ(ReadSetting(Second, "g.framegen").ToText(), "xefg");
	// The swap chain in use now matches the choice, so xefg moves from pending to selected.
	EXPECT_EQ(U8(Second.GetImageQuality().GetSelectedProvider(TEXT("framegen"))), "xefg");
	EXPECT_EQ(U8(Second.GetImageQuality().GetPendingFrameGeneration()), "");

	// A reload keeps the choice in force and leaves the plan as it is.
	Second.ReloadRecipes();
	// An unset value falls back to an empty one, which fails the comparison instead of asserting.
	EXPECT_EQ(Second.GetSettingValue(TEXT("g.framegen")).Get(zq::Value()).ToText(), "xefg");
	EXPECT_EQ(U8(Second.GetImageQuality().GetSelectedProvider(TEXT("framegen"))), "xefg");
	EXPECT_EQ(U8(Second.GetImageQuality().GetPendingFrameGeneration()), "");
	// Compares the plan on disk with the one this start used, so a reload that rewrote it
	// differently would show.
	EXPECT_TRUE(ZQLaunch::ReadPlan(GGameUserSettingsIni) == ZQLaunch::GetStartupPlan());
}
