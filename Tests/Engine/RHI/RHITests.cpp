// The RHI as the plugin reads it: the running interface type and its name, fullscreen modes per
// monitor handle, memory figures, and swap-chain providers registered as modular features.

#include "DynamicRHI.h"
#include "EngineTestHarness.h"
#include "Features/IModularFeatures.h"
#include "IDXGISwapchainProvider.h"
#include "RHI.h"
#include "RenderUtils.h"
#include "StandIn/ApplicationCoreStandIn.h"
#include "StandIn/RHIStandIn.h"
#include "StandIn/RenderCoreStandIn.h"

namespace
{
	// Writes the modes in list order as one line, such as "1280x720@60 1920x1080@60", so that a
	// whole list can be compared and read in a failure message. An empty list gives an empty
	// string.
	FString DescribeModes(const FScreenResolutionArray& Modes)
	{
		FString Text;
		for (const FScreenResolutionRHI& Mode : Modes)
		{
			// The space goes in front of a mode only when there is text already, so the line
			// neither starts nor ends with one.
			Text += FString::Printf(TEXT("%s%ux%u@%u"), Text.IsEmpty() ? TEXT("") : TEXT(" "), Mode.Width, Mode.Height, Mode.RefreshRate);
		}
		return Text;
	}

	// Keeps the order in which the feature registry lists the providers; with none registered the
	// result is empty.
	TArray<FString> ProviderNames()
	{
		TArray<FString> Names;
		for (IDXGISwapchainProvider* Provider : IModularFeatures::Get().GetModularFeatureImplementations<IDXGISwapchainProvider>(IDXGISwapchainProvider::GetModularFeatureName()))
		{
			Names.Add(Provider->GetProviderName());
		}
		return Names;
	}
}

class FRHITest : public FEngineTest
{
};

TEST_F(FRHITest, InterfaceTypesGiveTheirNames)
{
	struct FCase
	{
		ERHIInterfaceType Type;
		const TCHAR* Name;
		// The value GMaxRHIShaderPlatform must take once the interface type is set.
		EShaderPlatform ShaderPlatform;
	};
	// Agx and Metal share the name "Metal", so the name alone does not identify the interface
	// type.
	const FCase Cases[] = {
		{ERHIInterfaceType::D3D12, TEXT("D3D12"), SP_PCD3D_SM6},
		{ERHIInterfaceType::D3D11, TEXT("D3D11"), SP_PCD3D_SM5},
		{ERHIInterfaceType::Vulkan, TEXT("Vulkan"), SP_VULKAN_SM6},
		{ERHIInterfaceType::Metal, TEXT("Metal"), SP_METAL_SM6},
		{ERHIInterfaceType::Agx, TEXT("Metal"), SP_METAL_SM6},
		{ERHIInterfaceType::OpenGL, TEXT("OpenGL"), SP_OPENGL_PCES3_1},
		{ERHIInterfaceType::Null, TEXT("Null"), SP_PCD3D_SM5},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		StandIn::SetRHIInterfaceType(Case.Type);
		// Holds for the Null type as well: a null RHI is still an object, unlike the state that
		// SetNoRHI leaves.
		ASSERT_NE(GDynamicRHI, nullptr);
		EXPECT_EQ(RHIGetInterfaceType(), Case.Type);
		EXPECT_FSTREQ(GDynamicRHI->GetName(), Case.Name);
		EXPECT_EQ(GMaxRHIShaderPlatform, Case.ShaderPlatform);
	}
}

TEST_F(FRHITest, AWorldStartsOnDirect3D12AndCanRunWithoutAnRHI)
{
	EXPECT_EQ(RHIGetInterfaceType(), ERHIInterfaceType::D3D12);
	EXPECT_FSTREQ(GRHIAdapterName, TEXT("Stand-in GPU"));

	StandIn::SetNoRHI();
	EXPECT_EQ(GDynamicRHI, nullptr);
	// The free functions still answer when there is no RHI object, whereas a call through
	// GDynamicRHI would dereference null here.
	EXPECT_EQ(RHIGetInterfaceType(), ERHIInterfaceType::Null);
	FScreenResolutionArray Modes;
	EXPECT_FALSE(RHIGetAvailableResolutions(Modes, true));
	FTextureMemoryStats Stats;
	RHIGetTextureMemoryStats(Stats);
	// A negative amount means that the memory size is unknown; zero would not pass.
	EXPECT_LT(Stats.DedicatedVideoMemory, 0);

	StandIn::ResetWorld();
	EXPECT_EQ(RHIGetInterfaceType(), ERHIInterfaceType::D3D12);
}

TEST_F(FRHITest, ResolutionsComePerMonitorAndCollapseRefreshRatesWhenAsked)
{
	// The rates are out of order on purpose: 60 comes first for 2560x1440 and 144 first for
	// 1920x1080. Only keeping the first listed rate gives 60 and 144; keeping the highest or the
	// lowest would give other results.
	const FScreenResolutionArray Second = {{2560, 1440, 60}, {2560, 1440, 144}, {1920, 1080, 144}, {1920, 1080, 60}};
	// The numbers 7 and 8 tie each monitor to the modes set for its handle below. The primary
	// monitor is the second in the list, so taking simply the first monitor would fail the checks
	// at the end.
	StandIn::SetMonitors({StandIn::MakeMonitorInfo(TEXT("A"), TEXT("Left"), FPlatformRect(0, 0, 1920, 1080), false, 7),
		StandIn::MakeMonitorInfo(TEXT("B"), TEXT("Right"), FPlatformRect(1920, 0, 4480, 1440), true, 8)});
	StandIn::SetAvailableResolutions(StandIn::MakeMonitorHandle(7), {{1280, 720, 60}, {1920, 1080, 60}});
	StandIn::SetAvailableResolutions(StandIn::MakeMonitorHandle(8), Second);

	struct FCase
	{
		const char* Name;
		// The number from which the monitor handle is made; 9 belongs to neither monitor.
		int32 Handle;
		bool bIgnoreRefreshRate;
		bool bFound;
		const TCHAR* Modes;
	};
	const FCase Cases[] = {
		{"all rates", 8, false, true, TEXT("2560x1440@60 2560x1440@144 1920x1080@144 1920x1080@60")},
		{"first rate of each size", 8, true, true, TEXT("2560x1440@60 1920x1080@144")},
		{"other monitor", 7, true, true, TEXT("1280x720@60 1920x1080@60")},
		{"unknown handle", 9, true, false, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The list starts with a made-up mode to show that the call replaces the content instead
		// of appending. For the unknown handle, too, the list must come back empty.
		FScreenResolutionArray Modes = {{1, 1, 1}};
		EXPECT_EQ(GDynamicRHI->RHIGetAvailableResolutionsForDisplay(Modes, Case.bIgnoreRefreshRate, StandIn::MakeMonitorHandle(Case.Handle)), Case.bFound);
		EXPECT_FSTREQ(DescribeModes(Modes), Case.Modes);
	}

	// Without a handle the primary monitor's modes are listed.
	FScreenResolutionArray Primary;
	EXPECT_TRUE(RHIGetAvailableResolutions(Primary, false));
	EXPECT_EQ(Primary, Second);
	// Primary still holds the four modes of the previous call and must shrink to two.
	EXPECT_TRUE(GDynamicRHI->RHIGetAvailableResolutions(Primary, true));
	EXPECT_FSTREQ(DescribeModes(Primary), TEXT("2560x1440@60 1920x1080@144"));
}

TEST_F(FRHITest, VideoMemoryIsReportedOnlyWhenKnown)
{
	FTextureMemoryStats Stats;
	RHIGetTextureMemoryStats(Stats);
	// 8 shifted left by 30 is 8,589,934,592 bytes, or 8 GiB. The cast to int64 comes before the
	// shift because the result does not fit in 32 bits.
	EXPECT_EQ(Stats.DedicatedVideoMemory, int64(8) << 30);
	EXPECT_TRUE(Stats.AreHardwareStatsValid());

	StandIn::SetDedicatedVideoMemory(-1);
	// The same Stats object is used again, so the call has to overwrite the 8 GiB from before.
	RHIGetTextureMemoryStats(Stats);
	EXPECT_LT(Stats.DedicatedVideoMemory, 0);
	EXPECT_FALSE(Stats.AreHardwareStatsValid());
}

TEST_F(FRHITest, SwapChainProvidersAreModularFeaturesInRegistrationOrder)
{
	IDXGISwapchainProvider* Frames = StandIn::RegisterSwapchainProvider(TEXT("FrameGen"), {ERHIInterfaceType::D3D12});
	// Overlay supports two interface types and FrameGen one, so the answers for D3D11 differ
	// between them.
	IDXGISwapchainProvider* Overlay = StandIn::RegisterSwapchainProvider(TEXT("Overlay"), {ERHIInterfaceType::D3D11, ERHIInterfaceType::D3D12});
	EXPECT_EQ(ProviderNames(), TArray<FString>({TEXT("FrameGen"), TEXT("Overlay")}));
	EXPECT_TRUE(Frames->SupportsRHI(ERHIInterfaceType::D3D12));
	EXPECT_FALSE(Frames->SupportsRHI(ERHIInterfaceType::D3D11));
	EXPECT_TRUE(Overlay->SupportsRHI(ERHIInterfaceType::D3D11));

	// Only the given provider leaves the list; the other one stays registered under the same
	// feature name.
	IModularFeatures::Get().UnregisterModularFeature(IDXGISwapchainProvider::GetModularFeatureName(), Frames);
	EXPECT_EQ(ProviderNames(), TArray<FString>({TEXT("Overlay")}));

	StandIn::ResetWorld();
	EXPECT_TRUE(ProviderNames().IsEmpty());
}

TEST_F(FRHITest, RayTracingIsOnlyEnabledWhereTheRHISupportsIt)
{
	struct FCase
	{
		bool bRHISupports;
		bool bProjectEnables;
		bool bEnabled;
	};
	// The rows are all four combinations, and only support and project setting together give true.
	const FCase Cases[] = {{false, true, false}, {true, true, true}, {true, false, false}, {false, false, false}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "RHI " << Case.bRHISupports << ", project " << Case.bProjectEnables);
		// Both switches are set for each row, so no row depends on what an earlier one left
		// behind.
		StandIn::SetRayTracingSupported(Case.bRHISupports);
		StandIn::SetProjectRayTracingEnabled(Case.bProjectEnables);
		EXPECT_EQ(IsRayTracingEnabled(), Case.bEnabled);
	}
}
