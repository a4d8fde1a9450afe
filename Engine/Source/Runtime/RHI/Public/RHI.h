// Mirrors the engine's RHI.h: FTextureMemoryStats, RHIGetTextureMemoryStats.
#pragma once

#include "CoreMinimal.h"
#include "DynamicRHI.h"
#include "RHIDefinitions.h"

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
