// Input drivers: their category object and base class.
#pragma once

#include "CoreMinimal.h"
#include "Drivers/ZQBuiltinDriver.h"

// What the input drivers share: the default input state and one state per local player.
class FZQInputDrivers : public FZQDrivers
{
public:
	using FZQDrivers::FZQDrivers;
};

// Input drivers act on one local player at a time.
class FZQInputDriverBase : public TZQCategoryDriver<FZQInputDrivers>
{
public:
	using TZQCategoryDriver<FZQInputDrivers>::TZQCategoryDriver;
	bool IsPerPlayer() const override { return true; }
	bool GetAuxFlag() const override { return true; }
};
