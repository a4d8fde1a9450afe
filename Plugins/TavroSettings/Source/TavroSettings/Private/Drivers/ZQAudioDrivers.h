// Audio drivers: their category object and base class.
#pragma once

#include "CoreMinimal.h"
#include "Drivers/ZQBuiltinDriver.h"

// What the audio drivers share: the audio devices and sound objects they keep alive.
class FZQAudioDrivers : public FZQDrivers
{
public:
	using FZQDrivers::FZQDrivers;
};

// The audio category's drivers attach, refresh and detach together.
class FZQAudioDriverBase : public TZQCategoryDriver<FZQAudioDrivers>
{
public:
	using TZQCategoryDriver<FZQAudioDrivers>::TZQCategoryDriver;
};
