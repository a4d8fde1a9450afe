// Image technology drivers: the drivers of the category and their registration.
#include "Drivers/ZQImageTechnologyDrivers.h"

#include "Drivers/ZQBuiltinDrivers.h"
#include "ZQImageQualityResolver.h"
#include "ZQRuntime.h"
#include "ZQText.h"

class FZQUpscalerDriver final : public TZQCategoryDriver<FZQImageTechnologyDrivers>
{
public:
	using TZQCategoryDriver<FZQImageTechnologyDrivers>::TZQCategoryDriver;
	ZQ_DRIVER_KEY("render.upscaler")
};

class FZQUpscalerModeDriver final : public TZQCategoryDriver<FZQImageTechnologyDrivers>
{
public:
	using TZQCategoryDriver<FZQImageTechnologyDrivers>::TZQCategoryDriver;
	ZQ_DRIVER_KEY("render.upscaler_mode")
};

class FZQSharpnessDriver final : public FZQBuiltinDriver
{
public:
	ZQ_DRIVER_KEY("render.sharpness")
};

class FZQFrameGenerationDriver final : public TZQCategoryDriver<FZQImageTechnologyDrivers>
{
public:
	using TZQCategoryDriver<FZQImageTechnologyDrivers>::TZQCategoryDriver;
	ZQ_DRIVER_KEY("render.frame_generation")
	// A provider that needs another swap-chain provider kept at start takes effect after a restart.
	bool RequiresRestart(const FZQDriverContext& Context, const zq::Value& Value) const override;
};

bool FZQFrameGenerationDriver::RequiresRestart(const FZQDriverContext& Context, const zq::Value& Value) const
{
	const std::string Text = Value.ToText();
	const std::string Provider = Text.substr(0, Text.find(':'));
	return Context.Runtime && Context.Runtime->ImageQuality && Context.Runtime->ImageQuality->RequiresRestartFor(ZQText::ToFString(Provider));
}

class FZQLatencyDriver final : public TZQCategoryDriver<FZQImageTechnologyDrivers>
{
public:
	using TZQCategoryDriver<FZQImageTechnologyDrivers>::TZQCategoryDriver;
	ZQ_DRIVER_KEY("render.latency")
};

class FZQRayReconstructionDriver final : public FZQBuiltinDriver
{
public:
	ZQ_DRIVER_KEY("render.ray_reconstruction")
};

namespace ZQBuiltinDrivers
{
	void RegisterImageTechnology(FZQRuntime& Runtime)
	{
		const TSharedRef<FZQImageTechnologyDrivers> Category = MakeShared<FZQImageTechnologyDrivers>(Runtime);
		Runtime.RegisterDriver(MakeShared<FZQUpscalerDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQUpscalerModeDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQSharpnessDriver>());
		Runtime.RegisterDriver(MakeShared<FZQFrameGenerationDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQLatencyDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQRayReconstructionDriver>());
		RegisterProviders(Runtime, {TEXT("upscalers"), TEXT("upscaler_modes"), TEXT("framegen_modes"), TEXT("latency_modes")});
	}
}
