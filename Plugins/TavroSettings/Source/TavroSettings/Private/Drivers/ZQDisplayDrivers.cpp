// Display and graphics drivers: the drivers of the category and their registration.
#include "Drivers/ZQDisplayDrivers.h"

#include "Drivers/ZQBuiltinDrivers.h"
#include "ZQRuntime.h"

class FZQMonitorDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("display.monitor")
};

class FZQWindowModeDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("display.window_mode")
};

class FZQResolutionDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("display.resolution")
};

class FZQVSyncDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("display.vsync")
};

class FZQFrameLimitDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("display.frame_limit")
};

class FZQDynamicResolutionDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("display.dynamic_resolution")
	// Turned on, it is applied again at start even when the engine reports it.
	bool NeedsReapply(const FZQDriverContext&, const zq::Value& Value) const override { return Value.IsTruthy(); }
};

class FZQHdrDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("display.hdr")
};

class FZQHdrPaperWhiteDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("display.hdr_paper_white")
};

class FZQRhiDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("render.rhi")
};

class FZQQualityPresetDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("render.quality_preset")
};

class FZQScalabilityDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("render.scalability")
};

class FZQResolutionScaleDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("render.resolution_scale")
};

namespace ZQBuiltinDrivers
{
	void RegisterDisplay(FZQRuntime& Runtime)
	{
		const TSharedRef<FZQDisplayDrivers> Category = MakeShared<FZQDisplayDrivers>(Runtime);
		Runtime.RegisterDriver(MakeShared<FZQMonitorDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQWindowModeDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQResolutionDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQVSyncDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQFrameLimitDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQDynamicResolutionDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQHdrDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQHdrPaperWhiteDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQRhiDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQQualityPresetDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQScalabilityDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQResolutionScaleDriver>(Category));
		RegisterProviders(Runtime, {TEXT("monitors"), TEXT("resolutions"), TEXT("frame_limits"), TEXT("rhis"), TEXT("quality_levels")}, {TEXT("gpu_name"), TEXT("rhi_name"), TEXT("render_resolution"), TEXT("output_resolution"), TEXT("vram_total")});
	}
}
