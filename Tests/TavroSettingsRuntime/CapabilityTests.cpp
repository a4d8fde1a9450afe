// Capabilities: the facts each driver category publishes as it attaches, ray tracing as the
// hardware and the project allow it, the graphics APIs and their names, and the capability query
// with its three rules, as the runtime and the Blueprint library answer it.
#include "DriverTestSupport.h"
#include "Drivers/ZQDisplayDrivers.h"
#include "Misc/ConfigCacheIni.h"
#include "RuntimeTestFixtures.h"
#include "StandIn/RHIStandIn.h"
#include "StandIn/RenderCoreStandIn.h"
#include "TavroSettingsLibrary.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQModel.h"

#include <algorithm>
#include <vector>

namespace
{
	// "Music" and "music" name one channel in two spellings and the third binding has no name at
	// all, so the facts show how channel names are folded and when none is published. The dlss
	// provider is there for the capability query, which answers for it from a technology record
	// and not from a cap fact.
	const char* const CapabilityRecipe = R"(provider dlss "DLSS" {
  kind upscaler
  mode quality "Quality"
}
page c "Caps" {
  slider music "Music" {
    bind driver audio.channel name=Music
    range 0 .. 1
  }
  slider music_again "Music again" {
    bind driver audio.channel name=music
    range 0 .. 1
  }
  slider unnamed "Unnamed" {
    bind driver audio.channel
    range 0 .. 1
  }
}
)";

	// "present supported 'reason'" with "-" for a false flag.
	std::string Describe(const FTavroSettingsCapability& Capability)
	{
		// Both flags and the reason go into one string, so a single comparison checks the whole
		// answer. A capability that is there but not supported reads "present - 'Needs the
		// patch.'".
		return std::string(Capability.bPresent ? "present" : "-") + " " + (Capability.bSupported ? "supported" : "-") + " '" + U8(Capability.Reason.ToString()) + "'";
	}
}

class FTavroCapabilityTest : public FTavroRuntimeTest
{
protected:
	void TearDown() override
	{
		// The project settings are a default object that outlives the test. A technology left in
		// this list would rule out capabilities in the tests that run next.
		GetMutableDefault<UTavroSettingsProjectSettings>()->DisabledTechnologies.Reset();
		FTavroRuntimeTest::TearDown();
	}

	// The order matters: the engine's runtime is fetched once the game runs, and the recipe must
	// be in use before the refresh, or the facts would be those of the earlier recipes. The recipe
	// check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
	FZQRuntime& StartCapabilities()
	{
		StartGame(1);
		FZQRuntime& Runtime = RequireEngineRuntime();
		EXPECT_TRUE(UseRecipe(Runtime, CapabilityRecipe));
		// The categories publish for the recipes in force when the recipes are reloaded.
		Runtime.RefreshDrivers();
		return Runtime;
	}
};

TEST_F(FTavroCapabilityTest, EachCategoryPublishesItsFactsWhenItAttaches)
{
	FZQRuntime& Runtime = StartCapabilities();
	struct FCase
	{
		const TCHAR* Fact;
		const char* Value;
	};
	const FCase Cases[] = {
		{TEXT("cap.monitors"), "false"},
		{TEXT("cap.window_modes"), "true"},
		{TEXT("cap.vsync"), "true"},
		{TEXT("cap.dynamic_resolution"), "true"},
		{TEXT("cap.rhi.dx12"), "true"},
		{TEXT("cap.rhi.vulkan"), "none"},
		{TEXT("access.reduce_motion"), "false"},
		{TEXT("access.high_contrast"), "false"},
		{TEXT("cap.culture_switch"), "false"},
		// False until the output devices are listed.
		{TEXT("cap.audio_devices"), "false"},
		{TEXT("input.glyphs"), "auto"},
		// One fact per channel name, in lower case; a binding without a name publishes none.
		{TEXT("project.audio.music"), "false"},
		{TEXT("project.audio."), "none"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.Fact));
		const zq::Value* Fact = Runtime.GetFacts().Find(Case.Fact);
		// A fact that was not published reads "none", which keeps it apart from one published as
		// false. Vulkan needs this: it has no fact here, while DirectX 12 has a true one.
		EXPECT_EQ(Fact ? ShownValue(*Fact) : std::string("none"), Case.Value);
	}
	// The recipe's "Music" and "music" are one channel; the shipped catalog brings its four.
	std::vector<std::string> AudioFacts;
	// The whole map is searched instead of looking up known names, so a fact for an extra channel,
	// or a second one for the other spelling of "music", fails the test too.
	for (const TPair<FString, zq::Value>& Fact : Runtime.GetFacts().GetMap())
	{
		if (Fact.Key.StartsWith(TEXT("project.audio.")))
		{
			AudioFacts.push_back(U8(*Fact.Key));
		}
	}
	// Sorted so that the comparison does not depend on the order in which the map yields its
	// facts.
	std::sort(AudioFacts.begin(), AudioFacts.end());
	EXPECT_EQ(AudioFacts, (std::vector<std::string>{"project.audio.effects", "project.audio.music", "project.audio.ui", "project.audio.voice"}));
}

TEST_F(FTavroCapabilityTest, RayTracingCountsWhereTheHardwareAndTheProjectHaveItUnlessRuledOut)
{
	FZQRuntime& Runtime = StartCapabilities();
	struct FCase
	{
		bool bHardware;
		bool bProject;
		const TCHAR* Disabled;
		bool bFact;
	};
	// The first three cases show that hardware and project are both needed. The last two keep both
	// on and vary the ruled-out technology: "RayTracing" turns the fact off, while "dlss" leaves
	// it alone.
	const FCase Cases[] = {
		{true, true, TEXT(""), true},
		{true, false, TEXT(""), false},
		{false, true, TEXT(""), false},
		{true, true, TEXT("RayTracing"), false},
		{true, true, TEXT("dlss"), true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(std::to_string(Case.bHardware) + std::to_string(Case.bProject) + " " + U8(Case.Disabled));
		StandIn::SetRayTracingSupported(Case.bHardware);
		StandIn::SetProjectRayTracingEnabled(Case.bProject);
		GetMutableDefault<UTavroSettingsProjectSettings>()->DisabledTechnologies = {Case.Disabled};
		// The facts were already published when the runtime started, so the display category has
		// to register again to read the changed hardware, project and disabled list.
		ZQCaps::RegisterDisplay(Runtime);
		EXPECT_EQ(Runtime.GetFacts().FindRef(TEXT("cap.raytracing")).boolean, Case.bFact);
	}
}

TEST_F(FTavroCapabilityTest, TheGraphicsApisAreTheTargetedOnesOrDirectX12AndTheOneInUse)
{
	const TCHAR* const Section = TEXT("/Script/WindowsTargetPlatform.WindowsTargetSettings");
	struct FCase
	{
		TArray<const TCHAR*> Targeted;
		ERHIInterfaceType Running;
		const char* Ids;
		const char* Names;
	};
	// With nothing targeted the list starts from dx12, and the API in use is added at the end
	// unless it is already listed. DirectX 11 and Vulkan targeted while DirectX 12 runs gives
	// "dx11,vulkan,dx12". A targeted Vulkan that also runs gives "vulkan" alone, without the dx12
	// default, and a Null interface adds nothing.
	const FCase Cases[] = {
		{{}, ERHIInterfaceType::D3D12, "dx12", "DirectX 12"},
		{{}, ERHIInterfaceType::Vulkan, "dx12,vulkan", "DirectX 12|Vulkan"},
		{{}, ERHIInterfaceType::D3D11, "dx12,dx11", "DirectX 12|DirectX 11"},
		{{}, ERHIInterfaceType::Null, "dx12", "DirectX 12"},
		{{TEXT("VulkanTargetedShaderFormats")}, ERHIInterfaceType::Vulkan, "vulkan", "Vulkan"},
		{{TEXT("D3D11TargetedShaderFormats"), TEXT("VulkanTargetedShaderFormats")}, ERHIInterfaceType::D3D12, "dx11,vulkan,dx12", "DirectX 11|Vulkan|DirectX 12"},
		{{TEXT("D3D12TargetedShaderFormats"), TEXT("D3D11TargetedShaderFormats")}, ERHIInterfaceType::Metal, "dx12,dx11,metal", "DirectX 12|DirectX 11|Metal"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Ids);
		// The config outlives a case, so the keys of the case before must go or its APIs would
		// still count as targeted.
		GConfig->EmptySection(Section, GEngineIni);
		for (const TCHAR* Key : Case.Targeted)
		{
			// One format in the key's array is enough for its API to count as targeted.
			GConfig->SetArray(Section, Key, {TEXT("SF_FORMAT")}, GEngineIni);
		}
		StandIn::SetRHIInterfaceType(Case.Running);
		const TArray<FString> Ids = ZQCaps::GetAvailableRhis();
		TArray<FString> Names;
		for (const FString& Id : Ids)
		{
			Names.Add(ZQCaps::RhiDisplayName(Id).ToString());
		}
		EXPECT_EQ(U8(FString::Join(Ids, TEXT(","))), Case.Ids);
		EXPECT_EQ(U8(FString::Join(Names, TEXT("|"))), Case.Names);
	}
	struct FNameCase
	{
		const TCHAR* Word;
		const char* Name;
	};
	// Ids are matched without regard to case, so "DX12" still gives "DirectX 12". A word that is
	// not known, such as "webgpu", comes back as it was given.
	const FNameCase Names[] = {{TEXT("DX12"), "DirectX 12"}, {TEXT("opengl"), "OpenGL"}, {TEXT("metal"), "Metal"}, {TEXT("webgpu"), "webgpu"}, {TEXT(""), ""}};
	for (const FNameCase& Case : Names)
	{
		EXPECT_EQ(U8(ZQCaps::RhiDisplayName(Case.Word).ToString()), Case.Name);
	}
}

TEST_F(FTavroCapabilityTest, ACapabilityIsRuledOutByTheProjectElseTheResolversElseTheFacts)
{
	FZQRuntime& Runtime = StartCapabilities();
	GetMutableDefault<UTavroSettingsProjectSettings>()->DisabledTechnologies = {TEXT("RayTracing")};
	// Set to true although the project disables ray tracing: the query must still answer "Disabled
	// by the project.", which shows that the project's rule is asked before the facts. It is set
	// after the start because the display category publishes this fact itself.
	Runtime.SetFactValue(TEXT("cap.raytracing"), zq::Value::FromBool(true));
	Runtime.SetFactValue(TEXT("cap.patched"), zq::Value::FromBool(true));
	Runtime.SetFactValue(TEXT("cap.patched.supported"), zq::Value::FromBool(false));
	Runtime.SetFactValue(TEXT("cap.patched.reason"), zq::Value::FromString("Needs the patch."));
	Runtime.SetFactValue(TEXT("cap.plain"), zq::Value::FromBool(true));
	// A number other than zero makes a capability present. The reason beside it is a number and
	// not a string, so the answer leaves the reason empty.
	Runtime.SetFactValue(TEXT("cap.counted"), zq::Value::FromNumber(2));
	Runtime.SetFactValue(TEXT("cap.counted.reason"), zq::Value::FromNumber(7));
	// A capability whose own fact is false stays unsupported even though its ".supported" fact is
	// true.
	Runtime.SetFactValue(TEXT("cap.absent"), zq::Value::FromBool(false));
	Runtime.SetFactValue(TEXT("cap.absent.supported"), zq::Value::FromBool(true));
	struct FCase
	{
		const TCHAR* Name;
		const char* Capability;
	};
	const FCase Cases[] = {
		{TEXT("raytracing"), "- - 'Disabled by the project.'"},
		{TEXT("RAYTRACING"), "- - 'Disabled by the project.'"},
		// A technology provider: the resolver's record.
		{TEXT("dlss"), "present supported ''"},
		{TEXT("patched"), "present - 'Needs the patch.'"},
		{TEXT("plain"), "present supported ''"},
		{TEXT("counted"), "present supported ''"},
		{TEXT("absent"), "- - ''"},
		{TEXT("unknown"), "- - ''"},
		{TEXT(""), "- - ''"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.Name));
		EXPECT_EQ(Describe(Runtime.GetCapability(Case.Name)), Case.Capability);
		// The Blueprint library asks the engine's runtime.
		EXPECT_EQ(Describe(UTavroSettingsLibrary::GetCapability(Case.Name)), Case.Capability);
	}
	// Without a running game the library still answers, with an empty capability, although "plain"
	// was present and supported a moment before.
	StopGame();
	EXPECT_EQ(Describe(UTavroSettingsLibrary::GetCapability(TEXT("plain"))), "- - ''");
}
