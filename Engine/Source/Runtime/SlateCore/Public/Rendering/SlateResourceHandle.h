// Mirrors the engine's Rendering/SlateResourceHandle.h: FSlateResourceHandle, a renderer's resource for a brush.
#pragma once

#include "CoreMinimal.h"

struct FSlateShaderResourceProxy;

// Shared between a renderer's resource and the handles to it.
class FSlateSharedHandleData
{
public:
	explicit FSlateSharedHandleData(FSlateShaderResourceProxy* InProxy) : Proxy(InProxy) {}
	FSlateShaderResourceProxy* Proxy;
};

// A brush's rendering resource as a renderer made it; empty without a renderer.
class FSlateResourceHandle
{
public:
	FSlateResourceHandle() = default;
	explicit FSlateResourceHandle(const TSharedPtr<FSlateSharedHandleData>& InData) : Data(InData) {}

	bool IsValid() const { return Data.IsValid() && Data->Proxy != nullptr; }
	const FSlateShaderResourceProxy* GetResourceProxy() const { return Data.IsValid() ? Data->Proxy : nullptr; }
	bool operator==(const FSlateResourceHandle& Other) const { return Data == Other.Data; }

protected:
	TSharedPtr<FSlateSharedHandleData> Data;
};
