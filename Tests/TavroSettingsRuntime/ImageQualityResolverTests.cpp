// The image-quality resolver over provider recipes on the stand-in: detection, states, reasons and
// capability facts, option rows, selection with its console variables, adoption at the first
// refresh, sharpening, menu suspension, launch plans and the refresh editor sessions share.
#include "CoreGlobals.h"
#include "DriverTestSupport.h"
#include "Drivers/ZQConsoleVariables.h"
#include "Drivers/ZQImageQualityResolver.h"
#include "HAL/IConsoleManager.h"
#include "Internationalization/Internationalization.h"
#include "Misc/ConfigCacheIni.h"
#include "Reflection/ZQReflection.h"
#include "RuntimeTestFixtures.h"
#include "StandIn/OptionalPluginsStandIn.h"
#include "StandIn/PluginStandIn.h"
#include "StandIn/RHIStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQLaunchPlan.h"
#include "ZQModel.h"

namespace
{
	// Finds the variable or registers it. Default and Flags count only on registration: for an
	// existing variable they are ignored and its value stays. Tests rely on this to fetch a
	// variable again by name, as in Variable(TEXT("r.ZQ.Plain2")).Set(...), without resetting it.
	IConsoleVariable& Variable(const TCHAR* Name, const TCHAR* Default = TEXT("0"), uint32 Flags = ECVF_Default)
	{
		IConsoleVariable* Found = IConsoleManager::Get().FindConsoleVariable(Name);
		return Found ? *Found : *IConsoleManager::Get().RegisterConsoleVariable(Name, Default, TEXT("A test variable."), Flags);
	}

	// "value@priority" of a variable, "-" when it does not exist.
	std::string Held(const TCHAR* Name)
	{
		const IConsoleVariable* Found = IConsoleManager::Get().FindConsoleVariable(Name);
		// The priority sits in the variable's flags next to its other bits. A variable registered
		// with "0" and never set reads "0@Constructor", and one the framework wrote reads for
		// example "4@GameOverride", so a comparison catches a right value written at a wrong
		// priority.
		return Found ? U8(Found->GetString()) + "@" + U8(GetConsoleVariableSetByName(Found->GetFlags())) : std::string("-");
	}

	// Turns option rows into one line so that order, ids, labels and availability are compared at
	// once, such as "late 'Late' | never 'Never' off(Not supported on this system.)".
	std::string Rows(const TArray<FZQDriverOption>& Options)
	{
		std::string Text;
		for (const FZQDriverOption& Option : Options)
		{
			// The reason is printed for unavailable rows alone, so a reason on an available row
			// would not show in the text.
			Text += (Text.empty() ? "" : " | ") + U8(Option.Id) + " '" + U8(Option.Label.ToString()) + "'" + (Option.bAvailable ? "" : " off(" + U8(Option.Reason.ToString()) + ")");
			// Group and mode labels are printed as a pair, as in "[FG Two/Quality]", and left out
			// for a row that stands by itself.
			if (!Option.GroupLabel.IsEmpty())
			{
				Text += " [" + U8(Option.GroupLabel.ToString()) + "/" + U8(Option.ModeLabel.ToString()) + "]";
			}
		}
		return Text;
	}

	// Each provider isolates one rule. "detect" decides whether a technology is present,
	// "requires" and "supported" whether it can be used, "reason" which text explains a no, and
	// "fact" adds named answers. A provider without a detect line counts as present.
	const char* const DetectionRecipe = R"(provider plug_on "Plug On" {
  kind upscaler
  detect plugin ZQPlugOn
  fact fast cvar r.ZQ.Flag
  fact slow not cvar r.ZQ.Flag
}
provider plug_off "Plug Off" {
  kind upscaler
  detect plugin ZQPlugOff
}
provider plug_missing "Plug Missing" {
  kind upscaler
  detect plugin ZQNowhere
}
provider cvar_on "Cvar On" {
  kind latency
  detect cvar r.ZQ.Present
}
provider cvar_missing "Cvar Missing" {
  kind latency
  detect cvar r.ZQ.Missing
}
provider dx12 "DX12 Only" {
  kind framegen
  requires rhi dx12
}
provider dx_both "DX Both" {
  kind framegen
  requires rhi dx11 dx12
}
provider vulkan "Vulkan Only" {
  kind framegen
  requires rhi vulkan
}
provider never "Never" {
  kind upscaler
  supported false
}
provider by_cvar "By Cvar" {
  kind upscaler
  supported cvar r.ZQ.Flag
  reason cvar r.ZQ.Why map {
    old "The driver is too old."
    busy "Busy."
  }
}
provider by_cvar_unmapped "By Cvar Unmapped" {
  kind upscaler
  supported cvar r.ZQ.Flag
  reason cvar r.ZQ.Other map {
    old "The driver is too old."
  }
}
provider by_call "By Call" {
  kind upscaler
  supported call "/Script/DLSSBlueprint.DLSSLibrary" IsDLSSRRSupported
  reason call "/Script/DLSSBlueprint.DLSSLibrary" QueryDLSSRRSupport map {
    NotSupportedDriverOutOfDate "Update the graphics driver."
  }
  fact rr call "/Script/DLSSBlueprint.DLSSLibrary" IsDLSSRREnabled
}
provider bad_call "Bad Call" {
  kind upscaler
  supported call "/Script/Nowhere.NoClass" NoFunction
}
provider hidden_by_project "Hidden" {
  kind upscaler
}
)";
}

// Keeps one runtime per test and reads its resolver as text. Start makes the runtime, gives it the
// recipe and refreshes; Fact and State then query the same runtime, so they need Start first.
class FTavroImageQualityResolverTest : public FTavroRuntimeTest
{
protected:
	void TearDown() override
	{
		// The class default object lives as long as the process, so a disabled list left behind
		// would switch technologies off in the tests that follow.
		GetMutableDefault<UTavroSettingsProjectSettings>()->DisabledTechnologies.Reset();
		// The refresh that editor sessions share is static and outlives the runtime; without this
		// a later test could take over detection results from this one.
		FZQImageQualityResolver::ResetSharedRefresh();
		FTavroRuntimeTest::TearDown();
	}

	// A started runtime answers the capability facts; an unstarted one adopts at the first refresh.
	FZQImageQualityResolver& Start(const char* Recipe, bool bStartRuntime = false)
	{
		// Replaces the runtime of an earlier call. The reference returned at the end belongs to
		// this runtime, so it is good only while the member holds it.
		Runtime = MakeRuntime();
		if (bStartRuntime)
		{
			Runtime->Start();
		}
		// An EXPECT, because the fatal ASSERT form of the test library needs a function that
		// returns void.
		EXPECT_TRUE(UseRecipe(*Runtime, Recipe));
		FZQImageQualityResolver& Resolver = Runtime->GetImageQuality();
		// The first refresh detects providers and adopts the selection in force, so variables,
		// plugins and the graphics API must be set up before Start is called.
		Resolver.Refresh();
		return Resolver;
	}

	// Asks the runtime for a fact by its full name, such as "cap.plug_on.fast", and gives its
	// text, "true" or "false" for the capability facts here.
	std::string Fact(const FString& Name) const
	{
		return Runtime->ResolveFact(ZQText::ToStdString(Name)).ToText();
	}

	// Puts the resolver's own state and the two public facts side by side, as in "detected
	// 'Requires DirectX 12.' cap=true supported=false". An id the recipe does not have gives
	// "none".
	std::string State(const TCHAR* Id) const
	{
		const TOptional<FZQTechnologyState> Found = Runtime->GetImageQuality().FindTechnology(Id);
		if (!Found)
		{
			return "none";
		}
		// A provider answers under "cap.<id>" for being present and "cap.<id>.supported" for being
		// usable. Both can differ from the state's flags, which is why State prints all four.
		const FString Cap = FString(TEXT("cap.")) + Id;
		return std::string(Found->bPresent ? "detected" : "absent") + (Found->bSupported ? " supported" : "") + " '" + U8(Found->Reason.ToString()) + "' cap="
			+ Fact(Cap) + " supported=" + Fact(Cap + TEXT(".supported"));
	}

	// Null until Start has run; Fact and State dereference it without a check.
	TSharedPtr<FZQRuntime> Runtime;
};

// Sets up a machine on which each provider of the recipe meets a known condition, compares the
// states, then changes the flag and the plugin and refreshes to see the custom facts follow.
TEST_F(FTavroImageQualityResolverTest, ProvidersAreDetectedWithTheirStatesReasonsAndFacts)
{
	StandIn::AddPlugin(TEXT("ZQPlugOn"), TEXT("/Plugins/ZQPlugOn"), true);
	// Installed but not enabled. It must read the same as the plugin that is not there at all.
	StandIn::AddPlugin(TEXT("ZQPlugOff"), TEXT("/Plugins/ZQPlugOff"), false);
	// With Vulkan in use the two DirectX providers lose their support and the Vulkan one keeps it.
	StandIn::SetRHIInterfaceType(ERHIInterfaceType::Vulkan);
	StandIn::RegisterOptionalPlugin(StandIn::EOptionalPlugin::DLSS);
	StandIn::GetDLSSState().bRRSupported = false;
	// The enumerator's name is the key in by_call's reason map, which turns it into "Update the
	// graphics driver."
	StandIn::GetDLSSState().RRSupport = EDLSSSupport::NotSupportedDriverOutOfDate;
	Variable(TEXT("r.ZQ.Present"));
	// Zero here makes by_cvar and by_cvar_unmapped unsupported at first. It is registered as an
	// integer, unlike the text variables around it.
	IConsoleManager::Get().RegisterConsoleVariable(TEXT("r.ZQ.Flag"), 0, TEXT("An integer test variable."));
	// "old" has an entry in by_cvar's map and gives that text. The "new" of the next variable has
	// none in its map, so by_cvar_unmapped falls back to the general reason.
	Variable(TEXT("r.ZQ.Why"), TEXT("old"));
	Variable(TEXT("r.ZQ.Other"), TEXT("new"));
	// Written with outer spaces and capitals on purpose: the entry has to match the id
	// hidden_by_project all the same.
	GetMutableDefault<UTavroSettingsProjectSettings>()->DisabledTechnologies = {TEXT(" Hidden_By_Project ")};
	Start(DetectionRecipe, true);

	struct FCase
	{
		const TCHAR* Id;
		const char* Expected;
	};
	// The two API reasons differ by the number of APIs listed: with one, the text names what is
	// required (dx12); with two, it names the API in use (dx_both). The failed call of bad_call
	// counts as not supported and does not hide the provider.
	const FCase Cases[] = {
		{TEXT("plug_on"), "detected supported '' cap=true supported=true"},
		{TEXT("plug_off"), "absent '' cap=false supported=false"},
		{TEXT("plug_missing"), "absent '' cap=false supported=false"},
		{TEXT("cvar_on"), "detected supported '' cap=true supported=true"},
		{TEXT("cvar_missing"), "absent '' cap=false supported=false"},
		{TEXT("dx12"), "detected 'Requires DirectX 12.' cap=true supported=false"},
		{TEXT("dx_both"), "detected 'Not available with Vulkan.' cap=true supported=false"},
		{TEXT("vulkan"), "detected supported '' cap=true supported=true"},
		{TEXT("never"), "detected 'Not supported on this system.' cap=true supported=false"},
		{TEXT("by_cvar"), "detected 'The driver is too old.' cap=true supported=false"},
		{TEXT("by_cvar_unmapped"), "detected 'Not supported on this system.' cap=true supported=false"},
		{TEXT("by_call"), "detected 'Update the graphics driver.' cap=true supported=false"},
		{TEXT("bad_call"), "detected 'Not supported on this system.' cap=true supported=false"},
		// Disabled by the project: the state is the machine's, the facts say no.
		{TEXT("hidden_by_project"), "detected supported '' cap=false supported=false"},
		{TEXT("unknown"), "none"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(State(Case.Id), Case.Expected) << U8(Case.Id);
	}
	// The kind is carried over from the recipe into the state.
	EXPECT_EQ(U8(Runtime->GetImageQuality().FindTechnology(TEXT("plug_on"))->Kind), "upscaler");

	// Custom facts hold only while the provider is usable; "not" turns the answer round.
	struct FFactCase
	{
		const TCHAR* Flag;
		// Whether the plugin that plug_on is detected by is enabled in this case.
		bool bPluginEnabled;
		const char* Expected;
	};
	// In the third case the flag is 1 but the plugin is off, so both facts are false: a negated
	// fact must not turn true just because its provider is gone. by_call stays unsupported in all
	// three, and its rr stays false.
	const FFactCase FactCases[] = {
		{TEXT("1"), true, "fast=true slow=false rr=false"},
		{TEXT("0"), true, "fast=false slow=true rr=false"},
		{TEXT("1"), false, "fast=false slow=false rr=false"},
	};
	for (const FFactCase& Case : FactCases)
	{
		Variable(TEXT("r.ZQ.Flag")).Set(Case.Flag, IConsoleVariable::FSetContext(ECVF_SetByCode, NAME_None));
		// Removed and added again so that the plugin carries this case's enabled state.
		StandIn::RemovePlugin(TEXT("ZQPlugOn"));
		StandIn::AddPlugin(TEXT("ZQPlugOn"), TEXT("/Plugins/ZQPlugOn"), Case.bPluginEnabled);
		// Detection happens in a refresh, so the new plugin state has to be followed by one.
		Runtime->GetImageQuality().Refresh();
		EXPECT_EQ("fast=" + Fact(TEXT("cap.plug_on.fast")) + " slow=" + Fact(TEXT("cap.plug_on.slow")) + " rr=" + Fact(TEXT("cap.by_call.rr")), Case.Expected) << U8(Case.Flag);
	}
	// With the flag set, by_cvar is supported and its reason is gone.
	EXPECT_EQ(State(TEXT("by_cvar")), "detected supported '' cap=true supported=true");
}

// Looks at the lists a menu would show: providers of a group, modes of one provider, and both
// combined into single rows, then at which switches need a restart.
TEST_F(FTavroImageQualityResolverTest, OptionRowsFollowOrderGroupsModesAndRestarts)
{
	// Makes FGOwnSwap the swap chain in place. fg_own uses that name and becomes the owner,
	// whereas fg_two's FGTwoSwap is not there and can come in only with a restart.
	StandIn::RegisterSwapchainProvider(TEXT("FGOwnSwap"), {ERHIInterfaceType::D3D12});
	FZQImageQualityResolver& Resolver = Start(R"(provider late "Late" {
  kind upscaler
  order 20
  mode quality "Quality"
  mode sharpen "Sharpen"
  mode ultra "Ultra" {
    supported false
  }
}
provider early "Early" {
  kind upscaler
  order 10
}
provider smaa "SMAA" {
  kind aa
  order 10
}
provider never "Never" {
  kind upscaler
  order 30
  supported false
}
provider fg_one "FG One" {
  kind framegen
  order 1
  mode on "On"
}
provider fg_two "FG Two" {
  kind framegen
  order 2
  mode quality "Quality"
  mode speed "Speed"
  swapchain FGTwoSwap
}
provider fg_own "FG Own" {
  kind framegen
  order 3
  mode on "On"
  swapchain FGOwnSwap
}
provider fg_never "FG Never" {
  kind framegen
  order 4
  requires rhi metal
  swapchain FGNeverSwap
}
)");
	TArray<FZQDriverOption> Upscalers;
	// The kind is matched without regard to case or outer spaces. Anti-aliasing providers come in
	// the same list, as one group with the upscalers.
	Resolver.GetProviderOptions(TEXT(" Upscaler "), Upscalers);
	// Sorted by order, not by place in the recipe: late is written first but has 20. early and
	// smaa share 10 and appear as the recipe has them. An unsupported provider stays in the list,
	// switched off with its reason.
	EXPECT_EQ(Rows(Upscalers), "early 'Early' | smaa 'SMAA' | late 'Late' | never 'Never' off(Not supported on this system.)");

	TArray<FZQDriverOption> Modes;
	Resolver.GetModeAvailability(TEXT("late"), Modes);
	// The mode named sharpen is missing from the rows, as it carries the sharpening steps and is
	// no quality choice. The unsupported ultra stays, marked as such.
	EXPECT_EQ(Rows(Modes), "quality 'Quality' | ultra 'Ultra' off(This mode is not supported on this system.)");

	TArray<FZQDriverOption> Combined;
	Resolver.BuildCombinedOptions(TEXT("framegen"), Combined);
	// The "off" row leads. One mode gives a single row with the provider's label and the id
	// "fg_one:on"; two modes give a row each with the mode in the label and the group pair; a
	// provider without modes keeps its bare id. The restart note goes to fg_two, whose swap chain
	// is not the one in place.
	EXPECT_EQ(Rows(Combined), "off 'Off' | fg_one:on 'FG One' | fg_two:quality 'FG Two: Quality (after a restart)' [FG Two/Quality] | "
							  "fg_two:speed 'FG Two: Speed (after a restart)' [FG Two/Speed] | fg_own:on 'FG Own' | "
							  "fg_never 'FG Never' off(Requires Metal.)");
	EXPECT_EQ(U8(Resolver.GetSwapChainOwner()), "fg_own");
	EXPECT_TRUE(Resolver.NeedsRestartToSwitch(TEXT(" fg_two ")));
	EXPECT_FALSE(Resolver.NeedsRestartToSwitch(TEXT("fg_own")));
	// fg_one names no swap chain, so nothing has to be exchanged at startup.
	EXPECT_FALSE(Resolver.NeedsRestartToSwitch(TEXT("fg_one")));

	// Disabled after the refresh and with no further one: the list is checked when options are
	// asked for. The row disappears altogether, while an unsupported provider's row stays.
	GetMutableDefault<UTavroSettingsProjectSettings>()->DisabledTechnologies = {TEXT("smaa")};
	// Emptied so that the comparison sees the rows of the next call alone.
	Upscalers.Reset();
	Resolver.GetProviderOptions(TEXT("upscaler"), Upscalers);
	EXPECT_EQ(Rows(Upscalers), "early 'Early' | late 'Late' | never 'Never' off(Not supported on this system.)");
}

namespace
{
	// Steps write variables that tell the providers apart: r.ZQ.Method is 4 for tsr and 1 for
	// fxaa. "$percent" stands for the mode's percentage and "$value" for the sharpness. plugged
	// has the lowest order but needs a plugin and writes a read-only variable, so enabling it
	// fails; fg conflicts with lowlat.
	const char* const SelectionRecipe = R"(provider tsr "TSR" {
  kind upscaler
  order 10
  temporal
  on_enable {
    cvar r.ZQ.Method = 4
  }
  mode quality "Quality" {
    percent 66.7
    on_enter {
      cvar r.ZQ.Percent = "$percent"
    }
  }
  mode native "Native" {
    percent 100
  }
  mode sharpen "Sharpen" {
    on_enter {
      cvar r.ZQ.Sharp = "$value"
    }
  }
}
provider plugged "Plugged" {
  kind upscaler
  order 5
  detect plugin ZQPlugOn
  on_enable {
    cvar r.ZQ.Locked = 1
  }
}
provider fxaa "FXAA" {
  kind aa
  order 20
  on_enable {
    cvar r.ZQ.Method = 1
  }
}
provider fg "FG" {
  kind framegen
  menu_suspend
  conflicts lowlat
  on_enable {
    cvar r.ZQ.FG = 1
  }
  on_disable {
    cvar r.ZQ.FG = 0
  }
  mode x2 "2x" {
    on_enter {
      cvar r.ZQ.FGMode = 2
    }
  }
  mode x3 "3x" {
    on_enter {
      cvar r.ZQ.FGMode = 3
    }
  }
}
provider fg_other "FG Other" {
  kind framegen
  menu_suspend
  on_enable {
    cvar r.ZQ.FGOther = 1
  }
  on_disable {
    cvar r.ZQ.FGOther = 0
  }
}
provider lowlat "Low Latency" {
  kind latency
  on_enable {
    cvar r.ZQ.Lat = 1
  }
  on_disable {
    cvar r.ZQ.Lat = 0
  }
}
)";

	// Must run before Start. At "0" none of the enabling steps in SelectionRecipe holds, so the
	// first refresh finds nothing to adopt and tests begin with no selection.
	void RegisterSelectionVariables()
	{
		for (const TCHAR* Name : {TEXT("r.ZQ.Method"), TEXT("r.ZQ.Percent"), TEXT("r.ZQ.Sharp"), TEXT("r.ZQ.FG"), TEXT("r.ZQ.FGMode"), TEXT("r.ZQ.FGOther"), TEXT("r.ZQ.Lat"),
				 TEXT("r.AntiAliasingMethod"), TEXT("r.TemporalAA.Upscaler"), TEXT("r.TemporalAA.Upsampling"), TEXT("r.Tonemapper.Sharpen")})
		{
			Variable(Name);
		}
		// Where the variable exists already, this leaves its type and value as they are. The
		// "66.699997" in the expectations is the text of a float, not of the "0" registered here.
		Variable(TEXT("r.ScreenPercentage"), TEXT("0"));
		// Read-only, so plugged's one enabling step is refused; this is what drives the fallback
		// case.
		Variable(TEXT("r.ZQ.Locked"), TEXT("0"), ECVF_ReadOnly);
	}
}

// Drives Resolve through a sequence of selections and compares the answer, the selection of three
// groups and the variables with their priority after each one.
TEST_F(FTavroImageQualityResolverTest, SelectingSwitchesGroupsThroughTheirStepsAtTheFrameworksPriority)
{
	// Enabled, so that choosing plugged gets past detection and fails at its step.
	StandIn::AddPlugin(TEXT("ZQPlugOn"), TEXT("/Plugins/ZQPlugOn"), true);
	RegisterSelectionVariables();
	FZQImageQualityResolver& Resolver = Start(SelectionRecipe);
	struct FStep
	{
		const TCHAR* Kind;
		const TCHAR* Provider;
		const TCHAR* Mode;
		// What Resolve returns. False does not mean that nothing changed: in the last step plugged
		// fails, the answer is false, and tsr is in force.
		bool bAnswer;
		// Selections (upscaler, frame generation, latency) and the variables afterwards.
		const char* Expected;
	};
	// r.ScreenPercentage is a float variable: the engine writes its text.
	const FStep Steps[] = {
		{TEXT("upscaler"), TEXT("tsr"), TEXT("quality"), true,
			"tsr:quality off off | Method=4@GameOverride Percent=66.7@GameOverride SP=66.699997@GameOverride AA=4@GameOverride TAAU=1@GameOverride FG=0@Constructor Lat=0@Constructor"},
		// Only the mode changes: its steps and percentage again.
		{TEXT("Upscaler"), TEXT(" TSR "), TEXT("native"), true,
			"tsr:native off off | Method=4@GameOverride Percent=66.7@GameOverride SP=100.0@GameOverride AA=4@GameOverride TAAU=1@GameOverride FG=0@Constructor Lat=0@Constructor"},
		{TEXT("aa"), TEXT("fxaa"), TEXT(""), true,
			"fxaa: off off | Method=1@GameOverride Percent=66.7@GameOverride SP=100.0@GameOverride AA=4@GameOverride TAAU=1@GameOverride FG=0@Constructor Lat=0@Constructor"},
		// The upscaler group is never switched off.
		{TEXT("upscaler"), TEXT("off"), TEXT(""), false,
			"fxaa: off off | Method=1@GameOverride Percent=66.7@GameOverride SP=100.0@GameOverride AA=4@GameOverride TAAU=1@GameOverride FG=0@Constructor Lat=0@Constructor"},
		{TEXT("latency"), TEXT("lowlat"), TEXT(""), true,
			"fxaa: off lowlat: | Method=1@GameOverride Percent=66.7@GameOverride SP=100.0@GameOverride AA=4@GameOverride TAAU=1@GameOverride FG=0@Constructor Lat=1@GameOverride"},
		// Frame generation conflicts with the latency provider in force, which goes off; a mode
		// the provider lacks gives its first.
		{TEXT("framegen"), TEXT("fg"), TEXT("x9"), true,
			"fxaa: fg:x2 off | Method=1@GameOverride Percent=66.7@GameOverride SP=100.0@GameOverride AA=4@GameOverride TAAU=1@GameOverride FG=1@GameOverride Lat=0@GameOverride"},
		{TEXT("framegen"), TEXT("fg_other"), TEXT(""), true,
			"fxaa: fg_other: off | Method=1@GameOverride Percent=66.7@GameOverride SP=100.0@GameOverride AA=4@GameOverride TAAU=1@GameOverride FG=0@GameOverride Lat=0@GameOverride"},
		{TEXT("framegen"), TEXT(""), TEXT(""), true,
			"fxaa: off off | Method=1@GameOverride Percent=66.7@GameOverride SP=100.0@GameOverride AA=4@GameOverride TAAU=1@GameOverride FG=0@GameOverride Lat=0@GameOverride"},
		// Bad input changes nothing.
		{TEXT("upscaler"), TEXT("nowhere"), TEXT(""), false,
			"fxaa: off off | Method=1@GameOverride Percent=66.7@GameOverride SP=100.0@GameOverride AA=4@GameOverride TAAU=1@GameOverride FG=0@GameOverride Lat=0@GameOverride"},
		{TEXT("upscaler"), TEXT("lowlat"), TEXT(""), false,
			"fxaa: off off | Method=1@GameOverride Percent=66.7@GameOverride SP=100.0@GameOverride AA=4@GameOverride TAAU=1@GameOverride FG=0@GameOverride Lat=0@GameOverride"},
		{TEXT("nonsense"), TEXT("tsr"), TEXT(""), false,
			"fxaa: off off | Method=1@GameOverride Percent=66.7@GameOverride SP=100.0@GameOverride AA=4@GameOverride TAAU=1@GameOverride FG=0@GameOverride Lat=0@GameOverride"},
		// A plugin upscaler whose variable refuses the value falls back to the lowest-order
		// upscaler without a plugin.
		{TEXT("upscaler"), TEXT("plugged"), TEXT(""), false,
			"tsr:quality off off | Method=4@GameOverride Percent=66.7@GameOverride SP=66.699997@GameOverride AA=4@GameOverride TAAU=1@GameOverride FG=0@GameOverride Lat=0@GameOverride"},
	};
	// Steps build on one another, so their order matters. Percent stays 66.7 after the switch to
	// native, since that mode has no step to write it, while the screen percentage goes to 100.
	// fxaa then leaves both as they were.
	for (const FStep& Step : Steps)
	{
		const bool bAnswer = Resolver.Resolve(Step.Kind, Step.Provider, Step.Mode);
		// "off" when a group has no provider, otherwise provider and mode. A provider without
		// modes leaves the part after the colon empty, as in "lowlat:".
		const auto Selection = [&Resolver](const TCHAR* Kind) {
			const FString Provider = Resolver.GetSelectedProvider(Kind);
			return Provider.IsEmpty() ? std::string("off") : U8(Provider + TEXT(":") + Resolver.GetSelectedMode(Kind));
		};
		const std::string Got = Selection(TEXT("upscaler")) + " " + Selection(TEXT("framegen")) + " " + Selection(TEXT("latency")) + " | Method=" + Held(TEXT("r.ZQ.Method"))
			+ " Percent=" + Held(TEXT("r.ZQ.Percent")) + " SP=" + Held(TEXT("r.ScreenPercentage")) + " AA=" + Held(TEXT("r.AntiAliasingMethod"))
			+ " TAAU=" + Held(TEXT("r.TemporalAA.Upscaler")) + " FG=" + Held(TEXT("r.ZQ.FG")) + " Lat=" + Held(TEXT("r.ZQ.Lat"));
		EXPECT_EQ(bAnswer, Step.bAnswer) << U8(Step.Kind) << " " << U8(Step.Provider);
		EXPECT_EQ(Got, Step.Expected) << U8(Step.Kind) << " " << U8(Step.Provider);
	}
	// The refused step wrote nothing, neither value nor priority.
	EXPECT_EQ(Held(TEXT("r.ZQ.Locked")), "0@Constructor");
}

// Checks the rules for writing a variable first through the setter, then through restore and unset
// steps, and last through the setter the drivers use.
TEST_F(FTavroImageQualityResolverTest, ConsoleVariableStepsLeaveProtectedAndPlayerSetVariablesAlone)
{
	Variable(TEXT("r.ZQ.ReadOnly"), TEXT("5"), ECVF_ReadOnly);
	Variable(TEXT("r.ZQ.Cheat"), TEXT("5"), ECVF_Cheat);
	// Two writes in one line: registered with "5", then set to "7" as if typed in the console, the
	// priority the framework must not override.
	Variable(TEXT("r.ZQ.Console"), TEXT("5")).Set(TEXT("7"), IConsoleVariable::FSetContext(ECVF_SetByConsole, NAME_None));
	// A priority between game override and console. The framework may change this value but has to
	// keep the priority.
	Variable(TEXT("r.ZQ.Ini"), TEXT("5")).Set(TEXT("6"), IConsoleVariable::FSetContext(ECVF_SetByConsoleVariablesIni, NAME_None));
	Variable(TEXT("r.ZQ.Plain"), TEXT("5"));
	Variable(TEXT("r.ZQ.Plain2"), TEXT("5"));
	// Its one provider has no steps, so the variables change through the calls below alone.
	FZQImageQualityResolver& Resolver = Start("provider none \"None\" { kind latency }\n");
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* Value;
		// Left empty, the write uses game override, or the variable's own priority where that is
		// higher. A given priority is taken as it is: GameSetting is refused on r.ZQ.Ini, and Code
		// lifts r.ZQ.Plain to "3@Code".
		TOptional<uint32> Priority;
		EZQCVarSetResult Result;
		const char* Held;
	};
	// "1.00001" against a held "1" gives AlreadySo, so values are compared as numbers with a small
	// tolerance. An empty name is answered like one that does not exist.
	const FCase Cases[] = {
		{TEXT("r.ZQ.ReadOnly"), TEXT("1"), {}, EZQCVarSetResult::Refused, "5@Constructor"},
		{TEXT("r.ZQ.Cheat"), TEXT("1"), {}, EZQCVarSetResult::Refused, "5@Constructor"},
		{TEXT("r.ZQ.Console"), TEXT("1"), {}, EZQCVarSetResult::Refused, "7@Console"},
		{TEXT("r.ZQ.Console"), TEXT("1"), uint32(ECVF_SetByCode), EZQCVarSetResult::Refused, "7@Console"},
		// Held above game override: written at that priority, never lowered.
		{TEXT("r.ZQ.Ini"), TEXT("1"), {}, EZQCVarSetResult::Set, "1@ConsoleVariablesIni"},
		{TEXT("r.ZQ.Ini"), TEXT("2"), uint32(ECVF_SetByGameSetting), EZQCVarSetResult::Refused, "1@ConsoleVariablesIni"},
		{TEXT("r.ZQ.Plain"), TEXT("1"), {}, EZQCVarSetResult::Set, "1@GameOverride"},
		{TEXT("r.ZQ.Plain"), TEXT("1.00001"), {}, EZQCVarSetResult::AlreadySo, "1@GameOverride"},
		{TEXT("r.ZQ.Plain"), TEXT("1"), uint32(ECVF_SetByGameOverride), EZQCVarSetResult::AlreadySo, "1@GameOverride"},
		{TEXT("r.ZQ.Plain"), TEXT("3"), uint32(ECVF_SetByCode), EZQCVarSetResult::Set, "3@Code"},
		{TEXT("r.ZQ.Nowhere"), TEXT("1"), {}, EZQCVarSetResult::NoSuchVariable, "-"},
		{TEXT(""), TEXT("1"), {}, EZQCVarSetResult::NoSuchVariable, "-"},
	};
	// Rows share their variables, and a later one expects what an earlier one left: the refused
	// write to r.ZQ.Ini still shows the 1 set in the row before.
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(ZQCVars::SetConsoleVariable(Case.Name, Case.Value, Case.Priority), Case.Result) << U8(Case.Name) << " " << U8(Case.Value);
		EXPECT_EQ(Held(Case.Name), Case.Held) << U8(Case.Name) << " " << U8(Case.Value);
	}

	// restore returns a variable never changed to its default; unset withdraws only the framework's value.
	Variable(TEXT("r.ZQ.Plain2")).Set(TEXT("8"), IConsoleVariable::FSetContext(ECVF_SetByGameSetting, NAME_None));
	zq::ActionStep Restore;
	// Kind 3 is the restore step and kind 2, further down, the unset step.
	Restore.kind = 3;
	Restore.cvar = "r.ZQ.Plain2";
	EXPECT_TRUE(Resolver.RunAction(Restore, Resolver.MakeContext()));
	// The default 5 now lies over the 8 at game override; the game-setting value below it is kept
	// and not overwritten.
	EXPECT_EQ(Held(TEXT("r.ZQ.Plain2")), "5@GameOverride");
	zq::ActionStep Unset;
	Unset.kind = 2;
	Unset.cvar = "r.ZQ.Plain2";
	EXPECT_TRUE(Resolver.RunAction(Unset, Resolver.MakeContext()));
	// Withdrawing the game-override value uncovers the 8 the game setting had written, so unset
	// gives back the layer underneath and not the default.
	EXPECT_EQ(Held(TEXT("r.ZQ.Plain2")), "8@GameSetting");
	Unset.cvar = "r.ZQ.Console";
	// Answers true although nothing changes: the framework holds no value on this variable, and
	// that is no failure.
	EXPECT_TRUE(Resolver.RunAction(Unset, Resolver.MakeContext()));
	EXPECT_EQ(Held(TEXT("r.ZQ.Console")), "7@Console");
	Restore.cvar = "r.ZQ.ReadOnly";
	// Also true. The variable already has its default 5, and its priority stays at Constructor.
	EXPECT_TRUE(Resolver.RunAction(Restore, Resolver.MakeContext()));
	EXPECT_EQ(Held(TEXT("r.ZQ.ReadOnly")), "5@Constructor");

	// The drivers' setter follows the same rules for protected variables.
	ZQCVars::SetConsoleVariableText(TEXT("r.ZQ.Cheat"), TEXT("9"));
	EXPECT_EQ(Held(TEXT("r.ZQ.Cheat")), "5@Constructor");
	ZQCVars::SetConsoleVariableText(TEXT("r.ZQ.Plain2"), TEXT("9"));
	// Raised from the game setting's 8 to game override, the priority this setter writes at.
	EXPECT_EQ(Held(TEXT("r.ZQ.Plain2")), "9@GameOverride");
}

// Sets variables as if the game had chosen already, then starts a resolver and looks at which
// selection it takes over without being told.
TEST_F(FTavroImageQualityResolverTest, TheFirstRefreshAdoptsWhatIsInForce)
{
	struct FCase
	{
		const char* Name;
		const TCHAR* Upscaler;
		const TCHAR* Latency;
		const TCHAR* Percent;
		const char* Expected;
	};
	// Latency: r.ZQ.LatA holds and r.ZQ.LatB does not, one step of two, which is enough. Modes: 58
	// is 0.3 away from balanced's 58.3 and is taken as that mode, while 59 is 0.7 away and gives
	// the provider's first mode, quality.
	const FCase Cases[] = {
		{"nothing in force", TEXT("0"), TEXT("0"), TEXT("0"), "off off"},
		// An upscaler only when all its steps hold; latency from half of them.
		{"upscaler partly", TEXT("1"), TEXT("0"), TEXT("0"), "off off"},
		{"latency half", TEXT("0"), TEXT("1"), TEXT("0"), "off lat:"},
		{"mode nearest the percentage", TEXT("2"), TEXT("0"), TEXT("58"), "up:balanced off"},
		{"no mode near enough", TEXT("2"), TEXT("0"), TEXT("59"), "up:quality off"},
	};
	for (const FCase& Case : Cases)
	{
		// The fixture is set up and torn down by hand for each case, because adoption happens at a
		// first refresh and must not see variables or a selection from the case before.
		SetUp();
		Variable(TEXT("r.ZQ.Up")).Set(Case.Upscaler, IConsoleVariable::FSetContext(ECVF_SetByCode, NAME_None));
		Variable(TEXT("r.ZQ.Up2")).Set(Case.Upscaler, IConsoleVariable::FSetContext(ECVF_SetByCode, NAME_None));
		Variable(TEXT("r.ZQ.LatA")).Set(Case.Latency, IConsoleVariable::FSetContext(ECVF_SetByCode, NAME_None));
		Variable(TEXT("r.ZQ.LatB")).Set(TEXT("0"), IConsoleVariable::FSetContext(ECVF_SetByCode, NAME_None));
		// Dereferenced without a check: the variable is expected to exist after SetUp and is not
		// registered by this test.
		IConsoleManager::Get().FindConsoleVariable(TEXT("r.ScreenPercentage"))->Set(Case.Percent, IConsoleVariable::FSetContext(ECVF_SetByCode, NAME_None));
		// The refresh inside Start is the adopting one, which is why the variables are set above
		// it.
		FZQImageQualityResolver& Resolver = Start(R"(provider up "Up" {
  kind upscaler
  on_enable {
    cvar r.ZQ.Up = 2
    cvar r.ZQ.Up2 = 2
  }
  mode quality "Quality" { percent 66.7 }
  mode balanced "Balanced" { percent 58.3 }
  mode performance "Performance" { percent 50 }
}
provider lat "Lat" {
  kind latency
  on_enable {
    cvar r.ZQ.LatA = 1
    cvar r.ZQ.LatB = 1
  }
}
)");
		const auto Selection = [&Resolver](const TCHAR* Kind) {
			const FString Provider = Resolver.GetSelectedProvider(Kind);
			return Provider.IsEmpty() ? std::string("off") : U8(Provider + TEXT(":") + Resolver.GetSelectedMode(Kind));
		};
		EXPECT_EQ(Selection(TEXT("upscaler")) + " " + Selection(TEXT("latency")), Case.Expected) << Case.Name;
		// Adoption runs no step.
		EXPECT_EQ(U8(IConsoleManager::Get().FindConsoleVariable(TEXT("r.ZQ.LatB"))->GetString()), "0") << Case.Name;
		// Ends this case's environment. Resolver refers into it and must not be used beyond this
		// point.
		TearDown();
	}
	// The test library calls TearDown after the body. This gives that call a fixture to tear down,
	// as the loop has already taken down its last one.
	SetUp();
}

// Sharpening has two ways: the "sharpen" mode of the upscaler in force, if it has one, or else the
// engine's tonemapper. The test switches between an upscaler with that mode (tsr) and one without
// (fxaa).
TEST_F(FTavroImageQualityResolverTest, SharpnessGoesThroughTheUpscalersSharpenModeOrTheTonemapper)
{
	RegisterSelectionVariables();
	FZQImageQualityResolver& Resolver = Start(SelectionRecipe);
	struct FStep
	{
		const TCHAR* Upscaler;
		// Brought into the range 0 to 1 before use: 1.4 is written as 1 and -1 as 0.
		double Value;
		// The override read back, the tonemapper's and the upscaler's sharpening.
		const char* Expected;
	};
	// With tsr the tonemapper is held at 0 so that the image is not sharpened twice. With fxaa
	// there is no override to read back, shown as "-", and r.ZQ.Sharp keeps the last 0.25, as no
	// step of fxaa touches it.
	const FStep Steps[] = {
		{TEXT("fxaa"), 1.4, "- Tonemapper=1@GameOverride Sharp=0@Constructor"},
		{TEXT("tsr"), 0.5, "0.5 Tonemapper=0@GameOverride Sharp=0.5@GameOverride"},
		// Zero withdraws the framework's tonemapper value.
		{TEXT("tsr"), 0.0, "0 Tonemapper=0@Constructor Sharp=0@GameOverride"},
		{TEXT("tsr"), 0.25, "0.25 Tonemapper=0@GameOverride Sharp=0.25@GameOverride"},
		// Another upscaler: the override is gone and the tonemapper sharpens again (NaN counts as 0).
		{TEXT("fxaa"), -1.0, "- Tonemapper=0@GameOverride Sharp=0.25@GameOverride"},
		{TEXT("fxaa"), std::numeric_limits<double>::quiet_NaN(), "- Tonemapper=0@GameOverride Sharp=0.25@GameOverride"},
	};
	for (const FStep& Step : Steps)
	{
		// The upscaler comes first, since ApplySharpness acts on the one in force at that moment.
		Resolver.Resolve(TEXT("upscaler"), Step.Upscaler, FString());
		Resolver.ApplySharpness(Step.Value);
		double Override = 0.0;
		// Override is read only when GetSharpnessOverride answers true. "0" and "-" are therefore
		// different results: an override of zero, and none.
		const std::string Got = (Resolver.GetSharpnessOverride(Override) ? zq::FormatNumber(Override) : std::string("-")) + " Tonemapper=" + Held(TEXT("r.Tonemapper.Sharpen"))
			+ " Sharp=" + Held(TEXT("r.ZQ.Sharp"));
		EXPECT_EQ(Got, Step.Expected) << Step.Value;
	}
	// A value the player set from the console stays.
	IConsoleManager::Get().FindConsoleVariable(TEXT("r.Tonemapper.Sharpen"))->Set(TEXT("0.9"), IConsoleVariable::FSetContext(ECVF_SetByConsole, NAME_None));
	Resolver.ApplySharpness(0.3);
	EXPECT_EQ(Held(TEXT("r.Tonemapper.Sharpen")), "0.9@Console");
}

// While a menu is open, a provider marked menu_suspend runs its disabling steps but stays
// selected; closing the menu runs the enabling steps again.
TEST_F(FTavroImageQualityResolverTest, MenuSuspensionTurnsSuspendedProvidersOffAndBackOn)
{
	RegisterSelectionVariables();
	UTavroSettingsProjectSettings* Settings = GetMutableDefault<UTavroSettingsProjectSettings>();
	// With the project setting off, the call below must leave frame generation running.
	Settings->bSuspendFrameGenerationInMenu = false;
	FZQImageQualityResolver& Resolver = Start(SelectionRecipe);
	// x3 is not the first mode, so a resume that lost the mode and fell back to x2 would show in
	// FGMode.
	ASSERT_TRUE(Resolver.Resolve(TEXT("framegen"), TEXT("fg"), TEXT("x3")));
	Resolver.SuspendFrameGeneration(true);
	EXPECT_EQ(Held(TEXT("r.ZQ.FG")), "1@GameOverride");

	// Switched on after the resolver was started, and it takes effect from the next call. The
	// earlier call made with the setting off does not count as a suspension.
	Settings->bSuspendFrameGenerationInMenu = true;
	struct FStep
	{
		bool bMenuOpen;
		// A frame generation chosen while the menu is open.
		const TCHAR* Choice;
		const char* Expected;
	};
	// The repeated open menu must change nothing. FGMode stays 3 throughout, because leaving a
	// mode has no step here; r.ZQ.FG alone goes between 0 and 1. After fg_other is chosen, closing
	// the menu must not bring fg back, so FG remains 0.
	const FStep Steps[] = {
		{true, nullptr, "fg:x3 FG=0 FGMode=3 Other=0"},
		{true, nullptr, "fg:x3 FG=0 FGMode=3 Other=0"},
		{false, nullptr, "fg:x3 FG=1 FGMode=3 Other=0"},
		{true, nullptr, "fg:x3 FG=0 FGMode=3 Other=0"},
		// Chosen while suspended: recorded without steps, enabled on resume, the old one stays off.
		{true, TEXT("fg_other"), "fg_other: FG=0 FGMode=3 Other=0"},
		{false, nullptr, "fg_other: FG=0 FGMode=3 Other=1"},
	};
	for (const FStep& Step : Steps)
	{
		// The menu state is applied before the choice, so a choice in a row with an open menu
		// meets a suspended resolver.
		Resolver.SuspendFrameGeneration(Step.bMenuOpen);
		if (Step.Choice)
		{
			EXPECT_TRUE(Resolver.Resolve(TEXT("framegen"), Step.Choice, FString()));
		}
		const std::string Got = U8(Resolver.GetSelectedProvider(TEXT("framegen")) + TEXT(":") + Resolver.GetSelectedMode(TEXT("framegen"))) + " FG="
			+ U8(Variable(TEXT("r.ZQ.FG")).GetString()) + " FGMode=" + U8(Variable(TEXT("r.ZQ.FGMode")).GetString()) + " Other=" + U8(Variable(TEXT("r.ZQ.FGOther")).GetString());
		EXPECT_EQ(Got, Step.Expected) << Step.bMenuOpen;
	}
	// The settings object is shared by the whole process, so the value is left switched on for the
	// tests after this one.
	Settings->bSuspendFrameGenerationInMenu = true;
}

namespace
{
	// Swap chains for the launch plan: c has the best order but gets disabled by the test, lat
	// belongs to another kind, bad holds a line break in its variable's value, and hid is hidden
	// by the recipe's last line. The variable lines belong to the swap chain they are nested in.
	const char* const LaunchRecipe = R"(provider a "A" {
  kind framegen
  order 10
  swapchain ASwap {
    cvar r.ZQ.A = 1
  }
}
provider b "B" {
  kind framegen
  order 20
  mode quality "Quality"
  swapchain BSwap {
    cvar r.ZQ.B = "on"
  }
  swapchain ASwap
}
provider c "C" {
  kind framegen
  order 5
  swapchain CSwap
}
provider lat "Lat" {
  kind latency
  swapchain LatSwap
}
provider bad "Bad" {
  kind framegen
  order 30
  swapchain BadSwap {
    cvar r.ZQ.Bad = "x\ny"
  }
}
provider hid "Hid" {
  kind framegen
  swapchain HidSwap {
    cvar r.ZQ.H = 1
  }
}
hide hid
)";

	// Writes a plan as one line. The names keep their order, so the expectations fix the order
	// too, and an empty list leaves nothing after its "=".
	std::string Describe(const FZQLaunchPlan& Plan)
	{
		const auto Join = [](const TArray<FString>& Names) { return U8(FString::Join(Names, TEXT(","))); };
		return "keep=" + U8(Plan.SwapChainProvider) + " whenKept=" + Join(Plan.RemoveWhenKept) + " remove=" + Join(Plan.Remove) + " cvars=" + Join(Plan.ConsoleVariable);
	}
}

// Builds plans for several stored choices and compares what is kept, what goes and which variable
// lines are written for the swap chains not kept.
TEST_F(FTavroImageQualityResolverTest, LaunchPlansKeepTheChosenOrBestSwapChainAndRemoveTheRest)
{
	// ASwap is the swap chain in place, which makes a the owner.
	StandIn::RegisterSwapchainProvider(TEXT("ASwap"), {ERHIInterfaceType::D3D12});
	GetMutableDefault<UTavroSettingsProjectSettings>()->DisabledTechnologies = {TEXT("c")};
	FZQImageQualityResolver& Resolver = Start(LaunchRecipe);
	EXPECT_EQ(U8(Resolver.GetSwapChainOwner()), "a");
	struct FCase
	{
		const TCHAR* Choice;
		const char* Expected;
	};
	// Keeping b writes the lines of a and hid; keeping a writes those of b and hid. Without a
	// usable choice a wins with order 10 over b with 20, since c with 5 is disabled. A disabled or
	// unknown choice is treated like "off", and the mode after the colon plays no part.
	const FCase Cases[] = {
		// A name the kept provider shares is never removed.
		{TEXT("b:quality"), "keep=BSwap whenKept=ASwap,BadSwap remove=CSwap,LatSwap,HidSwap cvars=r.ZQ.A=1,r.ZQ.H=1"},
		{TEXT(" b "), "keep=BSwap whenKept=ASwap,BadSwap remove=CSwap,LatSwap,HidSwap cvars=r.ZQ.A=1,r.ZQ.H=1"},
		// Off keeps the best usable swap chain; a disabled provider's goes.
		{TEXT("off"), "keep=ASwap whenKept=BSwap,BadSwap remove=CSwap,LatSwap,HidSwap cvars=r.ZQ.B=on,r.ZQ.H=1"},
		{TEXT(""), "keep=ASwap whenKept=BSwap,BadSwap remove=CSwap,LatSwap,HidSwap cvars=r.ZQ.B=on,r.ZQ.H=1"},
		{TEXT("c"), "keep=ASwap whenKept=BSwap,BadSwap remove=CSwap,LatSwap,HidSwap cvars=r.ZQ.B=on,r.ZQ.H=1"},
		{TEXT("nowhere:x"), "keep=ASwap whenKept=BSwap,BadSwap remove=CSwap,LatSwap,HidSwap cvars=r.ZQ.B=on,r.ZQ.H=1"},
	};
	// Cleared so that the count below covers the plans built in this loop. Six plans meet the bad
	// line, yet the message may appear a single time.
	ClearLog();
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Describe(Resolver.BuildLaunchPlan(Case.Choice)), Case.Expected) << U8(Case.Choice);
	}
	// The line with a control character is left out, and said once.
	EXPECT_EQ(CountLogLines(TEXT("Launch plan: a console-variable line of provider 'bad' holds a control character; it is not written.")), 1);

	// Without a usable swap-chain technology nothing is kept; the disabled ones go (in model order).
	GetMutableDefault<UTavroSettingsProjectSettings>()->DisabledTechnologies = {TEXT("a"), TEXT("b"), TEXT("c"), TEXT("bad")};
	// b is chosen but disabled, so naming it keeps nothing. The lines of a, b and hid are all
	// written now, since none of their swap chains stays.
	EXPECT_EQ(Describe(Resolver.BuildLaunchPlan(TEXT("b"))), "keep= whenKept= remove=CSwap,ASwap,BSwap,BadSwap,LatSwap,HidSwap cvars=r.ZQ.A=1,r.ZQ.B=on,r.ZQ.H=1");
}

// Each case departs from "a game" in one condition, and that one must be enough to prevent the
// write.
TEST_F(FTavroImageQualityResolverTest, LaunchPlansAreWrittenOnlyWhereTheRuntimeManagesThem)
{
	StandIn::RegisterSwapchainProvider(TEXT("ASwap"), {ERHIInterfaceType::D3D12});
	struct FCase
	{
		const char* Name;
		// A runtime given its own storage folder counts as hosted by the editor and must not touch
		// the game's stored plan.
		bool bStorageFolder;
		bool bCommandlet;
		// Whether the resolver has detected anything yet; before that it cannot tell which swap
		// chains are usable.
		bool bRefresh;
		bool bManaged;
		bool bWritten;
	};
	const FCase Cases[] = {
		{"a game", false, false, true, true, true},
		{"hosted by the editor", true, false, true, true, false},
		{"a commandlet", false, true, true, true, false},
		{"before the first refresh", false, false, false, true, false},
		{"unmanaged", false, false, true, false, false},
	};
	for (const FCase& Case : Cases)
	{
		// Removes the plan a previous case stored, which would otherwise be read back as if this
		// case had written it.
		GConfig->EmptySection(TEXT("TavroSettings.Launch"), GGameUserSettingsIni);
		GConfig->SetBool(TEXT("/Script/TavroSettings.TavroSettingsProjectSettings"), TEXT("bManageLaunchPlan"), Case.bManaged, GGameIni);
		FZQRuntimeOptions Options;
		Options.bCommandlet = Case.bCommandlet;
		Options.StorageFolder = Case.bStorageFolder ? FPaths::ProjectSavedDir() / TEXT("ResolverHost") : FString();
		// Made here and not through Start, because the options differ and one case needs a
		// resolver that was never refreshed.
		const TSharedRef<FZQRuntime> Host = MakeRuntime(Options);
		ASSERT_TRUE(UseRecipe(*Host, LaunchRecipe));
		if (Case.bRefresh)
		{
			Host->GetImageQuality().Refresh();
		}
		Host->GetImageQuality().WriteLaunchPlanFor(TEXT("b"));
		// Choosing b gives BSwap when the plan is written. With no plan stored, the provider reads
		// back empty.
		EXPECT_EQ(U8(ZQLaunch::ReadPlan(GGameUserSettingsIni).SwapChainProvider), Case.bWritten ? "BSwap" : "") << Case.Name;
	}
	// The last case left the switch off. Without turning it on again, the check below would pass
	// because plans are unmanaged and not because the model has no swap chains.
	GConfig->SetBool(TEXT("/Script/TavroSettings.TavroSettingsProjectSettings"), TEXT("bManageLaunchPlan"), true, GGameIni);

	// A model without swap chains leaves a stored plan as it is.
	FZQLaunchPlan Stored;
	// Something recognisable to find again: an overwritten plan would have lost this line.
	Stored.ConsoleVariable = {TEXT("r.ZQ.Kept=1")};
	ASSERT_TRUE(ZQLaunch::WritePlan(Stored, GGameUserSettingsIni));
	const TSharedRef<FZQRuntime> Plain = MakeRuntime();
	ASSERT_TRUE(UseRecipe(*Plain, "provider lat \"Lat\" { kind latency }\n"));
	Plain->GetImageQuality().Refresh();
	Plain->GetImageQuality().WriteLaunchPlanFor(TEXT("off"));
	EXPECT_EQ(ZQLaunch::ReadPlan(GGameUserSettingsIni).ConsoleVariable, Stored.ConsoleVariable);
}

// Follows one detection result through five sessions while the plugin comes and goes. The answers
// lag behind the plugin until the graphics API or the language changes.
TEST_F(FTavroImageQualityResolverTest, EditorSessionsShareOneRefreshUntilTheApiOrLanguageChanges)
{
	StandIn::AddPlugin(TEXT("ZQPlugOn"), TEXT("/Plugins/ZQPlugOn"), true);
	const char* const Recipe = "provider plugged \"Plugged\" {\n  kind upscaler\n  detect plugin ZQPlugOn\n}\n";
	// Makes a new runtime for each call and lets it go on return, so anything that carries over
	// between calls is the shared refresh. The storage folder is what makes the runtime an editor
	// session.
	const auto Session = [Recipe]() {
		FZQRuntimeOptions Options;
		Options.StorageFolder = FPaths::ProjectSavedDir() / TEXT("EditorSession");
		const TSharedRef<FZQRuntime> Host = MakeRuntime(Options);
		EXPECT_TRUE(UseRecipe(*Host, Recipe));
		Host->GetImageQuality().Refresh();
		return Host->GetImageQuality().IsDetected(TEXT("plugged"));
	};
	// The first session has nothing to take over; it detects the plugin and leaves the result for
	// the next.
	EXPECT_TRUE(Session());
	// The plugin went, but the second session takes the first one's refresh.
	StandIn::RemovePlugin(TEXT("ZQPlugOn"));
	EXPECT_TRUE(Session());
	StandIn::SetRHIInterfaceType(ERHIInterfaceType::Vulkan);
	// The new API makes the shared result out of date, so this session detects again and finds the
	// plugin gone.
	EXPECT_FALSE(Session());
	StandIn::AddPlugin(TEXT("ZQPlugOn"), TEXT("/Plugins/ZQPlugOn"), true);
	// The plugin is back, but the result taken under Vulkan still applies and says no.
	EXPECT_FALSE(Session());
	FInternationalization::Get().SetCurrentLanguage(TEXT("fr"));
	// The changed language forces another detection, which now sees the plugin.
	EXPECT_TRUE(Session());
}

// Modes can ask a variable or a function for their percentage. The test compares a useless answer
// with no answer at all: the first gives 100, the second leaves the percentage alone, and the mode
// is selected in both.
TEST_F(FTavroImageQualityResolverTest, BadModeQueriesKeepTheScreenPercentageAndTheSelection)
{
	RegisterSelectionVariables();
	// A number, but not a positive one. The next variable holds text that does not give a usable
	// number either.
	IConsoleManager::Get().RegisterConsoleVariable(TEXT("r.ZQ.Negative"), -5.0f, TEXT("A negative percentage."));
	IConsoleManager::Get().RegisterConsoleVariable(TEXT("r.ZQ.Text"), TEXT("nan"), TEXT("A percentage that is no number."));
	// r.ZQ.Nowhere is not registered and the class of the call does not exist, so these two
	// queries fail outright. The second provider has the id "empty" and an empty label.
	FZQImageQualityResolver& Resolver = Start(R"(provider up "Up" {
  kind upscaler
  mode fixed "Fixed" { percent 75 }
  mode negative "Negative" { percent cvar r.ZQ.Negative }
  mode text "Text" { percent cvar r.ZQ.Text }
  mode missing "Missing" { percent cvar r.ZQ.Nowhere }
  mode call "Call" { percent call "/Script/Nowhere.NoClass" Percent }
}
provider empty "" {
  kind upscaler
}
)");
	struct FStep
	{
		const TCHAR* Mode;
		const char* Expected;
	};
	// "fixed" is chosen a second time to bring the percentage from 100 back to 75. Otherwise a
	// failed query that left it alone could not be told from one that wrote full resolution.
	const FStep Steps[] = {
		{TEXT("fixed"), "up:fixed SP=75.0"},
		// A query that gives no positive number stands for full resolution.
		{TEXT("negative"), "up:negative SP=100.0"},
		{TEXT("text"), "up:text SP=100.0"},
		// A query that fails leaves the screen percentage alone.
		{TEXT("fixed"), "up:fixed SP=75.0"},
		{TEXT("missing"), "up:missing SP=75.0"},
		{TEXT("call"), "up:call SP=75.0"},
	};
	for (const FStep& Step : Steps)
	{
		Resolver.Resolve(TEXT("upscaler"), TEXT("up"), Step.Mode);
		EXPECT_EQ(U8(Resolver.GetSelectedProvider(TEXT("upscaler")) + TEXT(":") + Resolver.GetSelectedMode(TEXT("upscaler"))) + " SP="
			+ U8(IConsoleManager::Get().FindConsoleVariable(TEXT("r.ScreenPercentage"))->GetString()), Step.Expected) << U8(Step.Mode);
	}
	// An empty provider means "off", which the upscaler group refuses, so the selection checked
	// next is still up.
	EXPECT_FALSE(Resolver.Resolve(TEXT("upscaler"), TEXT(""), FString()));
	EXPECT_EQ(U8(Resolver.GetSelectedProvider(TEXT("upscaler"))), "up");
	// The provider with the empty label must not be found by an empty id: lookup goes by id.
	EXPECT_EQ(Resolver.FindProvider(TEXT("")), nullptr);
}
