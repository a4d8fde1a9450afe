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
};

// The running RHI; null when the process runs without one.
extern RHI_API FDynamicRHI* GDynamicRHI;

// The running RHI's interface type; Null without an RHI.
inline ERHIInterfaceType RHIGetInterfaceType()
{
	return GDynamicRHI ? GDynamicRHI->GetInterfaceType() : ERHIInterfaceType::Null;
}
