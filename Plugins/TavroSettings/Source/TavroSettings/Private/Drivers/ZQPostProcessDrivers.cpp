// Brightness and post-processing drivers: the drivers of the category and their registration.
#include "Drivers/ZQPostProcessDrivers.h"

#include "Drivers/ZQBuiltinDrivers.h"
#include "ZQRuntime.h"

class FZQPostScaleDriver final : public TZQCategoryDriver<FZQPostProcessDrivers>
{
public:
	using TZQCategoryDriver<FZQPostProcessDrivers>::TZQCategoryDriver;
	ZQ_DRIVER_KEY("post.scale")
	bool GetAuxFlag() const override { return true; }
};

class FZQBrightnessDriver final : public TZQCategoryDriver<FZQPostProcessDrivers>
{
public:
	using TZQCategoryDriver<FZQPostProcessDrivers>::TZQCategoryDriver;
	ZQ_DRIVER_KEY("display.brightness")
	bool GetAuxFlag() const override { return true; }
};

class FZQGammaDriver final : public TZQCategoryDriver<FZQPostProcessDrivers>
{
public:
	using TZQCategoryDriver<FZQPostProcessDrivers>::TZQCategoryDriver;
	ZQ_DRIVER_KEY("post.gamma")
	bool GetAuxFlag() const override { return true; }
};

namespace ZQBuiltinDrivers
{
	void RegisterPostProcess(FZQRuntime& Runtime)
	{
		const TSharedRef<FZQPostProcessDrivers> Category = MakeShared<FZQPostProcessDrivers>(Runtime);
		Runtime.RegisterDriver(MakeShared<FZQPostScaleDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQBrightnessDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQGammaDriver>(Category));
	}
}
