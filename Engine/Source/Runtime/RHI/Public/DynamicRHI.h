// Mirrors the engine's DynamicRHI.h: FDynamicRHI, RHIGetAvailableResolutions, RHIGetInterfaceType.
#pragma once

#include "CoreMinimal.h"
#include "RHIDefinitions.h"

// The running graphics interface.
class RHI_API FDynamicRHI
{
public:
	virtual ~FDynamicRHI() = default;

	// "D3D12", "D3D11", "Vulkan", "Metal", "OpenGL" or "Null".
	virtual const TCHAR* GetName() = 0;
	virtual ERHIInterfaceType GetInterfaceType() const = 0;

	// The fullscreen modes of the primary monitor, in the order the driver lists them. With
	// bIgnoreRefreshRate each size comes once (its first listing). False when none are known.
	virtual bool RHIGetAvailableResolutions(FScreenResolutionArray& Resolutions, bool bIgnoreRefreshRate) = 0;
	// The same for the monitor with that native handle (FMonitorInfo::NativeHandle).
	virtual bool RHIGetAvailableResolutionsForDisplay(FScreenResolutionArray& Resolutions, bool bIgnoreRefreshRate, void* NativeMonitorHandle) = 0;
};

// The running RHI; null when the process runs without one.
extern RHI_API FDynamicRHI* GDynamicRHI;

// The running RHI's fullscreen modes of the primary monitor; false without an RHI.
inline bool RHIGetAvailableResolutions(FScreenResolutionArray& Resolutions, bool bIgnoreRefreshRate)
{
	Resolutions.Reset();
	return GDynamicRHI && GDynamicRHI->RHIGetAvailableResolutions(Resolutions, bIgnoreRefreshRate);
}

// The running RHI's interface type; Null without an RHI.
inline ERHIInterfaceType RHIGetInterfaceType()
{
	return GDynamicRHI ? GDynamicRHI->GetInterfaceType() : ERHIInterfaceType::Null;
}
