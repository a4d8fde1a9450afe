// Accessibility and language drivers: their category object and base class.
#pragma once

#include "CoreMinimal.h"
#include "Drivers/ZQBuiltinDriver.h"

// What the accessibility and language drivers share: colour vision, the accessibility flags and
// the runtime they serve.
class FZQAccessibilityDrivers : public FZQDrivers
{
public:
	using FZQDrivers::FZQDrivers;
};

// The accessibility category's drivers attach and detach together.
class FZQAccessibilityDriverBase : public TZQCategoryDriver<FZQAccessibilityDrivers>
{
public:
	using TZQCategoryDriver<FZQAccessibilityDrivers>::TZQCategoryDriver;
};
