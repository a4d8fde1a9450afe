// The overlay driver category: the FPS counter.
#pragma once

#include "CoreMinimal.h"
#include "Drivers/ZQBuiltinDriver.h"

// What the overlay drivers share: the FPS counter widgets and their refresh.
class FZQDriversOverlay : public FZQDrivers
{
public:
	using FZQDrivers::FZQDrivers;
};
