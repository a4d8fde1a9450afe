// The lighting drivers every runtime without a storage folder registers unless their keys are taken.
#pragma once

#include "CoreMinimal.h"
#include "Drivers/ZQBuiltinDriver.h"

class FZQLightingMethodDriver final : public FZQBuiltinDriver
{
public:
	static FName Key() { return FName(TEXT("render.lighting_method")); }
	FName GetKey() const override { return Key(); }
};

class FZQLumenHwrtDriver final : public FZQBuiltinDriver
{
public:
	static FName Key() { return FName(TEXT("render.lumen_hwrt")); }
	FName GetKey() const override { return Key(); }
};
