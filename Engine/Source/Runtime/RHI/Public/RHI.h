#pragma once

#include "CoreMinimal.h"
#include "DynamicRHI.h"
#include "RHIDefinitions.h"

// One fullscreen mode a monitor offers.
struct FScreenResolutionRHI
{
	uint32 Width = 0;
	uint32 Height = 0;
	uint32 RefreshRate = 0;

	bool operator==(const FScreenResolutionRHI& Other) const
	{
		return Width == Other.Width && Height == Other.Height && RefreshRate == Other.RefreshRate;
	}
};

typedef TArray<FScreenResolutionRHI> FScreenResolutionArray;

// The fullscreen modes of the primary monitor, in the order the driver lists them. With
// bIgnoreRefreshRate each size comes once (its first listing). False when none are known.
RHI_API bool RHIGetAvailableResolutions(FScreenResolutionArray& Resolutions, bool bIgnoreRefreshRate);
// The same for the monitor with the platform handle (FMonitorInfo::Handle).
RHI_API bool RHIGetAvailableResolutions(uint64 MonitorHandle, FScreenResolutionArray& Resolutions, bool bIgnoreRefreshRate);

struct FTextureMemoryStats
{
	// Bytes; negative when the driver does not report them.
	int64 DedicatedVideoMemory = -1;
	int64 DedicatedSystemMemory = -1;
	int64 SharedSystemMemory = -1;
	int64 TotalGraphicsMemory = -1;

	bool AreHardwareStatsValid() const { return DedicatedVideoMemory >= 0 && DedicatedSystemMemory >= 0 && SharedSystemMemory >= 0; }
};

RHI_API void RHIGetTextureMemoryStats(FTextureMemoryStats& OutStats);

// The graphics adapter's name ("NVIDIA GeForce RTX 4070").
extern RHI_API FString GRHIAdapterName;
extern RHI_API bool GRHISupportsRayTracing;
extern RHI_API bool GRHISupportsHDROutput;
extern RHI_API EShaderPlatform GMaxRHIShaderPlatform;
