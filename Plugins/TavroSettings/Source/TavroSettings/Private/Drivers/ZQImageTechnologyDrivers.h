// Image technology drivers: their category object.
#pragma once

#include "CoreMinimal.h"
#include "Drivers/ZQBuiltinDriver.h"

// What the image technology drivers share: the values the selected technology overrides and the state they follow.
class FZQImageTechnologyDrivers : public FZQDrivers
{
public:
	using FZQDrivers::FZQDrivers;
};
