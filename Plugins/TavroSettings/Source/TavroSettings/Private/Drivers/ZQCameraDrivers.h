// Camera drivers: their category object and base class.
#pragma once

#include "CoreMinimal.h"
#include "Drivers/ZQBuiltinDriver.h"

// What the camera drivers share: each local player's field of view and shake.
class FZQCameraDrivers : public FZQDrivers
{
public:
	using FZQDrivers::FZQDrivers;
};

// Camera drivers act on one local player at a time.
class FZQCameraDriverBase : public TZQCategoryDriver<FZQCameraDrivers>
{
public:
	using TZQCategoryDriver<FZQCameraDrivers>::TZQCategoryDriver;
	bool IsPerPlayer() const override { return true; }
	bool GetAuxFlag() const override { return true; }
};
