// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// State of the stand-in's RHI, for tests. Reset with the world: a Direct3D 12 RHI on adapter
// "Stand-in GPU" with 8 GiB of video memory, no ray tracing, no HDR output, no swap-chain
// providers, and six 60 Hz modes up to 1920 x 1080 for the default monitor (handle number 1).

#include "CoreMinimal.h"
#include "RHI.h"

class IDXGISwapchainProvider;

namespace StandIn
{
	// The running RHI and its shader platform (D3D12 SM6, D3D11 SM5, Vulkan SM6, Metal SM6, OpenGL ES 3.1).
	void SetRHIInterfaceType(ERHIInterfaceType InterfaceType);
	// The process runs without an RHI: GDynamicRHI is null.
	void SetNoRHI();

	// The fullscreen modes of one monitor, by its native handle (StandIn::MakeMonitorHandle), in
	// the driver's order.
	void SetAvailableResolutions(void* MonitorHandle, const FScreenResolutionArray& Resolutions);
	void ClearAvailableResolutions();

	void SetAdapterName(const FString& AdapterName);
	// Negative: the driver reports no memory figures.
	void SetDedicatedVideoMemory(int64 Bytes);
	void SetRayTracingSupported(bool bSupported);
	void SetHDROutputSupported(bool bSupported);

	// A provider named Name that serves the given interface types, registered as a modular
	// feature under "DXGISwapchainProvider" after those already registered. The world owns it.
	IDXGISwapchainProvider* RegisterSwapchainProvider(const FString& Name, const TArray<ERHIInterfaceType>& SupportedTypes);
}
