// The lighting drivers: Lumen global illumination switched to screen space or off, and Lumen's
// hardware ray tracing switched off. Every runtime registers them unless their keys are taken.
#pragma once

#include "CoreMinimal.h"
#include "Drivers/ZQBuiltinDriver.h"

// "render.lighting_method": "lumen", "screen_space" or "off", by forcing the Lumen allow
// variables (and for "off" screen-space reflections) to 0 at game override.
class FZQLightingMethodDriver final : public FZQBuiltinDriver
{
public:
	static FName Key() { return FName(TEXT("render.lighting_method")); }
	FName GetKey() const override { return Key(); }
	bool IsAvailable(const FZQDriverContext& Context) const override;
	FText GetUnavailableReason(const FZQDriverContext& Context) const override;
	zq::Value Read(const FZQDriverContext& Context) const override;
	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override;
	void Detach(IZQRuntimeServices& Runtime) override;

	bool IsOverriding() const { return bOverriding; }

private:
	// The driver has values of its own in force.
	bool bOverriding = false;
};

// "render.lumen_hwrt": Lumen's hardware ray tracing on (the project's own value) or forced off.
class FZQLumenHwrtDriver final : public FZQBuiltinDriver
{
public:
	static FName Key() { return FName(TEXT("render.lumen_hwrt")); }
	FName GetKey() const override { return Key(); }
	bool IsAvailable(const FZQDriverContext& Context) const override;
	FText GetUnavailableReason(const FZQDriverContext& Context) const override;
	zq::Value Read(const FZQDriverContext& Context) const override;
	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override;
	void Detach(IZQRuntimeServices& Runtime) override;

	bool IsOverriding() const { return bOverriding; }

private:
	bool bOverriding = false;
};
