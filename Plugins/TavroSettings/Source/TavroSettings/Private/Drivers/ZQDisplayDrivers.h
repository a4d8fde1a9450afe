// Display and graphics drivers: their category object and base class.
#pragma once

#include "CoreMinimal.h"
#include "Drivers/ZQBuiltinDriver.h"

// What the display and graphics drivers share: the pending display work and the runtime they serve.
class FZQDisplayDrivers : public FZQDrivers
{
public:
	using FZQDrivers::FZQDrivers;
};

// Display drivers are kept by the engine's own saved user settings too.
class FZQDisplayDriverBase : public TZQCategoryDriver<FZQDisplayDrivers>
{
public:
	using TZQCategoryDriver<FZQDisplayDrivers>::TZQCategoryDriver;
	bool IsEngineSaved() const override { return true; }
};
