// Mirrors the engine's IDXGISwapchainProvider.h: IDXGISwapchainProvider.
#pragma once

#include "CoreMinimal.h"
#include "Features/IModularFeature.h"
#include "RHIDefinitions.h"

// A plugin that creates the DXGI swap chain in the engine's place (frame generation, overlays).
// Providers register themselves as modular features under GetModularFeatureName().
class IDXGISwapchainProvider : public IModularFeature
{
public:
	static FName GetModularFeatureName()
	{
		static const FName Name(TEXT("DXGISwapchainProvider"));
		return Name;
	}

	virtual ~IDXGISwapchainProvider() = default;

	virtual bool SupportsRHI(ERHIInterfaceType RHIType) const = 0;
	virtual const TCHAR* GetProviderName() const = 0;
};
