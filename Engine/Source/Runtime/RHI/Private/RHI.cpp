/*
 * Simulates a graphics interface in memory. The StandIn setters write one shared state and the RHI
 * globals, and the queries read them back. ResetRHI installs the defaults, first during static
 * initialisation and then on each world reset it is registered for. GDynamicRHI is either null or
 * points into the shared state, so changing the interface type edits a field and creates no new
 * object. The state owns the swap-chain providers, while the modular feature registry gets raw
 * pointers to them, so a provider must be unregistered before it is destroyed.
 */
#include "RHI.h"

#include "Features/IModularFeatures.h"
#include "GenericPlatform/GenericApplication.h"
#include "IDXGISwapchainProvider.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/ApplicationCoreStandIn.h"
#include "StandIn/RHIStandIn.h"

#include <memory>
#include <vector>

DEFINE_LOG_CATEGORY_STATIC(LogRHI, Log, All);

FDynamicRHI* GDynamicRHI = nullptr;
FString GRHIAdapterName;
bool GRHISupportsRayTracing = false;
bool GRHISupportsHDROutput = false;
EShaderPlatform GMaxRHIShaderPlatform = SP_PCD3D_SM6;

namespace
{
	struct FInterfaceTypeInfo
	{
		ERHIInterfaceType Type;
		const TCHAR* Name;
		EShaderPlatform ShaderPlatform;
	};

	// Rows are found by casting the enum value to an index; the Type field is not consulted. The
	// assert below checks the count only, so a change in the enum's order has to be repeated here
	// by hand. Agx shares Metal's name and shader platform.
	constexpr FInterfaceTypeInfo InterfaceTypes[] = {
		{ERHIInterfaceType::Hidden, TEXT("Hidden"), SP_PCD3D_SM5},
		{ERHIInterfaceType::Null, TEXT("Null"), SP_PCD3D_SM5},
		{ERHIInterfaceType::D3D11, TEXT("D3D11"), SP_PCD3D_SM5},
		{ERHIInterfaceType::D3D12, TEXT("D3D12"), SP_PCD3D_SM6},
		{ERHIInterfaceType::Vulkan, TEXT("Vulkan"), SP_VULKAN_SM6},
		{ERHIInterfaceType::Metal, TEXT("Metal"), SP_METAL_SM6},
		{ERHIInterfaceType::Agx, TEXT("Metal"), SP_METAL_SM6},
		{ERHIInterfaceType::OpenGL, TEXT("OpenGL"), SP_OPENGL_PCES3_1},
	};
	static_assert(UE_ARRAY_COUNT(InterfaceTypes) == int32(ERHIInterfaceType::OpenGL) + 1, "one row per interface type, in enum order");

	class FStandInDynamicRHI final : public FDynamicRHI
	{
	public:
		const TCHAR* GetName() override { return InterfaceTypes[int32(InterfaceType)].Name; }
		ERHIInterfaceType GetInterfaceType() const override { return InterfaceType; }
		bool RHIGetAvailableResolutions(FScreenResolutionArray& Resolutions, bool bIgnoreRefreshRate) override;
		bool RHIGetAvailableResolutionsForDisplay(FScreenResolutionArray& Resolutions, bool bIgnoreRefreshRate, void* NativeMonitorHandle) override;

		ERHIInterfaceType InterfaceType = ERHIInterfaceType::D3D12;
	};

	class FStandInSwapchainProvider final : public IDXGISwapchainProvider
	{
	public:
		FStandInSwapchainProvider(const FString& InName, const TArray<ERHIInterfaceType>& InSupportedTypes)
			: Name(InName), SupportedTypes(InSupportedTypes)
		{
		}

		bool SupportsRHI(ERHIInterfaceType RHIType) const override { return SupportedTypes.Contains(RHIType); }
		const TCHAR* GetProviderName() const override { return *Name; }

	private:
		FString Name;
		TArray<ERHIInterfaceType> SupportedTypes;
	};

	struct FMonitorModes
	{
		void* MonitorHandle = nullptr;
		FScreenResolutionArray Resolutions;
	};

	struct FRHIState
	{
		FStandInDynamicRHI DynamicRHI;
		TArray<FMonitorModes> Modes;
		int64 DedicatedVideoMemory = 0;
		// Held by pointer so that a provider's address, which the registry keeps, stays the same
		// when the vector grows.
		std::vector<std::unique_ptr<FStandInSwapchainProvider>> Providers;
	};

	// Built on first use, so it is ready even when the first caller is a static initialiser.
	FRHIState& GetRHIState()
	{
		static FRHIState State;
		return State;
	}

	FScreenResolutionArray MakeDefaultModes()
	{
		FScreenResolutionArray Modes;
		const FIntPoint Sizes[] = {{800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1600, 900}, {1920, 1080}};
		for (const FIntPoint& Size : Sizes)
		{
			Modes.Add(FScreenResolutionRHI{uint32(Size.X), uint32(Size.Y), 60});
		}
		return Modes;
	}

	void ResetRHI()
	{
		FRHIState& State = GetRHIState();
		IModularFeatures& Features = IModularFeatures::Get();
		// Must run before Providers is cleared, or the registry would be left with pointers to
		// destroyed objects.
		for (const std::unique_ptr<FStandInSwapchainProvider>& Provider : State.Providers)
		{
			Features.UnregisterModularFeature(IDXGISwapchainProvider::GetModularFeatureName(), Provider.get());
		}
		State.Providers.clear();
		// Also restores GDynamicRHI after SetNoRHI and brings the shader platform back to SM6.
		StandIn::SetRHIInterfaceType(ERHIInterfaceType::D3D12);
		// SetAvailableResolutions replaces one monitor's entry only, so the modes of other
		// monitors have to be dropped first.
		State.Modes.Reset();
		StandIn::SetAvailableResolutions(StandIn::MakeMonitorHandle(1), MakeDefaultModes());
		GRHIAdapterName = TEXT("Stand-in GPU");
		// The cast comes before the shift because 8 << 30 is 8,589,934,592, which does not fit in
		// 32 bits.
		State.DedicatedVideoMemory = int64(8) << 30;
		GRHISupportsRayTracing = false;
		GRHISupportsHDROutput = false;
	}

	struct FRHIReset
	{
		FRHIReset()
		{
			ResetRHI();
			// Before Core's reset (order 0) forgets the modular features, so that ours are unregistered by name.
			StandIn::RegisterWorldReset(TEXT("RHI"), -5, &ResetRHI);
		}
	};
	// Has to stay below the globals: initialisation follows the order of definition within a
	// source file, and the constructor assigns GRHIAdapterName.
	const FRHIReset RHIReset;

	// Rebuilds the metrics on each call, so a changed monitor setup is noticed. Falls back to the
	// first monitor when none is marked primary, and to null when there are no monitors.
	void* PrimaryMonitorHandle()
	{
		FDisplayMetrics Metrics;
		FDisplayMetrics::RebuildDisplayMetrics(Metrics);
		for (const FMonitorInfo& Monitor : Metrics.MonitorInfo)
		{
			if (Monitor.bIsPrimary)
			{
				return Monitor.NativeHandle;
			}
		}
		return Metrics.MonitorInfo.Num() > 0 ? Metrics.MonitorInfo[0].NativeHandle : nullptr;
	}
}

bool FStandInDynamicRHI::RHIGetAvailableResolutions(FScreenResolutionArray& Resolutions, bool bIgnoreRefreshRate)
{
	return RHIGetAvailableResolutionsForDisplay(Resolutions, bIgnoreRefreshRate, PrimaryMonitorHandle());
}

bool FStandInDynamicRHI::RHIGetAvailableResolutionsForDisplay(FScreenResolutionArray& Resolutions, bool bIgnoreRefreshRate, void* NativeMonitorHandle)
{
	Resolutions.Reset();
	const FMonitorModes* Modes = GetRHIState().Modes.FindByPredicate([NativeMonitorHandle](const FMonitorModes& Entry) { return Entry.MonitorHandle == NativeMonitorHandle; });
	if (!Modes)
	{
		return false;
	}
	// The driver's order is kept. For 1920x1080 at 60, 1920x1080 at 144 and 1280x720 at 60,
	// ignoring the refresh rate leaves the first and third; otherwise all three are returned, as
	// exact duplicates would be.
	for (const FScreenResolutionRHI& Mode : Modes->Resolutions)
	{
		const bool bListed = bIgnoreRefreshRate && Resolutions.ContainsByPredicate([&Mode](const FScreenResolutionRHI& Listed) {
			return Listed.Width == Mode.Width && Listed.Height == Mode.Height;
		});
		if (!bListed)
		{
			Resolutions.Add(Mode);
		}
	}
	// A monitor registered with an empty list therefore answers false, just like an unknown one.
	return Resolutions.Num() > 0;
}

void RHIGetTextureMemoryStats(FTextureMemoryStats& OutStats)
{
	// Puts every figure back to -1, so without an RHI or with a negative setting
	// AreHardwareStatsValid is false. Zero bytes counts as a reported figure.
	OutStats = FTextureMemoryStats();
	const int64 Dedicated = GetRHIState().DedicatedVideoMemory;
	if (GDynamicRHI && Dedicated >= 0)
	{
		OutStats.DedicatedVideoMemory = Dedicated;
		OutStats.DedicatedSystemMemory = 0;
		OutStats.SharedSystemMemory = 0;
		OutStats.TotalGraphicsMemory = Dedicated;
	}
}

void StandIn::SetRHIInterfaceType(ERHIInterfaceType InterfaceType)
{
	FRHIState& State = GetRHIState();
	State.DynamicRHI.InterfaceType = InterfaceType;
	// The address is the same for every type, so a pointer fetched earlier sees the new type too.
	GDynamicRHI = &State.DynamicRHI;
	GMaxRHIShaderPlatform = InterfaceTypes[int32(InterfaceType)].ShaderPlatform;
}

// Drops only the pointer. The adapter name, the memory size and GMaxRHIShaderPlatform keep their
// last values until they are set again or the world resets.
void StandIn::SetNoRHI()
{
	GDynamicRHI = nullptr;
}

void StandIn::SetAvailableResolutions(void* MonitorHandle, const FScreenResolutionArray& Resolutions)
{
	TArray<FMonitorModes>& Modes = GetRHIState().Modes;
	// Keeps at most one entry per handle, since the lookup stops at the first match.
	Modes.RemoveAll([MonitorHandle](const FMonitorModes& Entry) { return Entry.MonitorHandle == MonitorHandle; });
	Modes.Add(FMonitorModes{MonitorHandle, Resolutions});
}

void StandIn::ClearAvailableResolutions()
{
	GetRHIState().Modes.Reset();
}

void StandIn::SetAdapterName(const FString& AdapterName)
{
	GRHIAdapterName = AdapterName;
}

void StandIn::SetDedicatedVideoMemory(int64 Bytes)
{
	GetRHIState().DedicatedVideoMemory = Bytes;
}

void StandIn::SetRayTracingSupported(bool bSupported)
{
	GRHISupportsRayTracing = bSupported;
}

void StandIn::SetHDROutputSupported(bool bSupported)
{
	GRHISupportsHDROutput = bSupported;
}

// The returned pointer is valid until the next world reset destroys the provider. Names are not
// compared, so registering the same name twice gives two providers.
IDXGISwapchainProvider* StandIn::RegisterSwapchainProvider(const FString& Name, const TArray<ERHIInterfaceType>& SupportedTypes)
{
	FRHIState& State = GetRHIState();
	State.Providers.push_back(std::make_unique<FStandInSwapchainProvider>(Name, SupportedTypes));
	FStandInSwapchainProvider* Provider = State.Providers.back().get();
	IModularFeatures::Get().RegisterModularFeature(IDXGISwapchainProvider::GetModularFeatureName(), Provider);
	UE_LOG(LogRHI, Verbose, TEXT("Swap-chain provider %s registered"), *Name);
	return Provider;
}
