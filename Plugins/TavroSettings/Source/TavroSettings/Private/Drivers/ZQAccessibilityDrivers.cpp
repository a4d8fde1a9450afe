// Accessibility and language drivers: the drivers of the category and their registration.
#include "Drivers/ZQAccessibilityDrivers.h"

#include "Drivers/ZQBuiltinDrivers.h"
#include "ZQRuntime.h"

class FZQColorBlindDriver final : public FZQAccessibilityDriverBase
{
public:
	using FZQAccessibilityDriverBase::FZQAccessibilityDriverBase;
	ZQ_DRIVER_KEY("access.colorblind")
};

class FZQColorBlindStrengthDriver final : public FZQAccessibilityDriverBase
{
public:
	using FZQAccessibilityDriverBase::FZQAccessibilityDriverBase;
	ZQ_DRIVER_KEY("access.colorblind_strength")
};

class FZQSubtitlesDriver final : public FZQAccessibilityDriverBase
{
public:
	using FZQAccessibilityDriverBase::FZQAccessibilityDriverBase;
	ZQ_DRIVER_KEY("access.subtitles")
	bool GetAuxFlag() const override { return true; }
};

// One of the category's boolean flags, under its own key.
class FZQBoolDriver final : public FZQAccessibilityDriverBase
{
public:
	FZQBoolDriver(TSharedRef<FZQAccessibilityDrivers> InCategory, FName InKey, int32 InFlagIndex)
		: FZQAccessibilityDriverBase(MoveTemp(InCategory)), Key(InKey), FlagIndex(InFlagIndex)
	{
	}

	FName GetKey() const override { return Key; }
	bool GetAuxFlag() const override { return true; }

private:
	FName Key;
	// Which of the category's flags the driver serves.
	int32 FlagIndex;
};

class FZQUiScaleDriver final : public FZQAccessibilityDriverBase
{
public:
	using FZQAccessibilityDriverBase::FZQAccessibilityDriverBase;
	ZQ_DRIVER_KEY("display.ui_scale")
};

class FZQSafeZoneDriver final : public FZQAccessibilityDriverBase
{
public:
	using FZQAccessibilityDriverBase::FZQAccessibilityDriverBase;
	ZQ_DRIVER_KEY("display.safe_zone")
};

class FZQScreenProfileDriver final : public FZQAccessibilityDriverBase
{
public:
	using FZQAccessibilityDriverBase::FZQAccessibilityDriverBase;
	ZQ_DRIVER_KEY("display.screen_profile")
	bool GetAuxFlag() const override { return true; }
};

class FZQCultureDriver final : public FZQAccessibilityDriverBase
{
public:
	using FZQAccessibilityDriverBase::FZQAccessibilityDriverBase;
	ZQ_DRIVER_KEY("locale.culture")
	// The engine keeps the culture in its own configuration too.
	bool IsEngineSaved() const override { return true; }
};

namespace ZQBuiltinDrivers
{
	void RegisterAccessibility(FZQRuntime& Runtime)
	{
		const TSharedRef<FZQAccessibilityDrivers> Category = MakeShared<FZQAccessibilityDrivers>(Runtime);
		Runtime.RegisterDriver(MakeShared<FZQColorBlindDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQColorBlindStrengthDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQSubtitlesDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQBoolDriver>(Category, FName(TEXT("access.reduce_motion")), 0));
		Runtime.RegisterDriver(MakeShared<FZQBoolDriver>(Category, FName(TEXT("access.high_contrast")), 1));
		Runtime.RegisterDriver(MakeShared<FZQUiScaleDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQSafeZoneDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQScreenProfileDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQCultureDriver>(Category));
		RegisterProviders(Runtime, {TEXT("cultures")});
	}
}
