// Input drivers: the drivers of the category and their registration.
#include "Drivers/ZQInputDrivers.h"

#include "Drivers/ZQBuiltinDrivers.h"
#include "ZQRuntime.h"

class FZQMouseSensitivityDriver final : public FZQInputDriverBase
{
public:
	using FZQInputDriverBase::FZQInputDriverBase;
	ZQ_DRIVER_KEY("input.mouse_sensitivity")
};

class FZQMouseInvertYDriver final : public FZQInputDriverBase
{
public:
	using FZQInputDriverBase::FZQInputDriverBase;
	ZQ_DRIVER_KEY("input.mouse_invert_y")
};

class FZQGamepadSensitivityDriver final : public FZQInputDriverBase
{
public:
	using FZQInputDriverBase::FZQInputDriverBase;
	ZQ_DRIVER_KEY("input.gamepad_sensitivity")
};

class FZQGamepadInvertYDriver final : public FZQInputDriverBase
{
public:
	using FZQInputDriverBase::FZQInputDriverBase;
	ZQ_DRIVER_KEY("input.gamepad_invert_y")
};

class FZQGamepadDeadZoneDriver final : public FZQInputDriverBase
{
public:
	using FZQInputDriverBase::FZQInputDriverBase;
	ZQ_DRIVER_KEY("input.gamepad_deadzone")
};

class FZQVibrationDriver final : public FZQInputDriverBase
{
public:
	using FZQInputDriverBase::FZQInputDriverBase;
	ZQ_DRIVER_KEY("input.vibration")
};

class FZQGlyphsDriver final : public FZQInputDriverBase
{
public:
	using FZQInputDriverBase::FZQInputDriverBase;
	ZQ_DRIVER_KEY("input.glyphs")
};

namespace ZQBuiltinDrivers
{
	void RegisterInput(FZQRuntime& Runtime)
	{
		const TSharedRef<FZQInputDrivers> Category = MakeShared<FZQInputDrivers>(Runtime);
		Runtime.RegisterDriver(MakeShared<FZQMouseSensitivityDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQMouseInvertYDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQGamepadSensitivityDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQGamepadInvertYDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQGamepadDeadZoneDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQVibrationDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQGlyphsDriver>(Category));
	}
}
