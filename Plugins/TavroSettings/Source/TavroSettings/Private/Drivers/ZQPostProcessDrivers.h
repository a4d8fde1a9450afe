// Brightness and post-processing drivers: their category object.
#pragma once

#include "CoreMinimal.h"
#include "Drivers/ZQBuiltinDriver.h"

// What the brightness and post-processing drivers share: the effect scales and the view extension that applies them.
class FZQPostProcessDrivers : public FZQDrivers
{
public:
	using FZQDrivers::FZQDrivers;
};
