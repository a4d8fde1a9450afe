// Camera drivers: their category object and base class.
#pragma once

#include "CoreMinimal.h"
#include "Drivers/ZQBuiltinDriver.h"
#include "UObject/WeakObjectPtr.h"

// One local player's camera values.
struct FZQCameraPlayerValues
{
	// Degrees; 0 or less: not set.
	float Fov = -1.0f;
	float Shake = 1.0f;
};

// What the camera drivers share: each local player's field of view and shake.
class FZQCameraDrivers : public FZQDrivers
{
public:
	using FZQDrivers::FZQDrivers;

	// The values for the context without a player, and the first values of a new player entry.
	float DefaultFov = -1.0f;
	float DefaultShake = 1.0f;
	TMap<TWeakObjectPtr<ULocalPlayer>, FZQCameraPlayerValues> Players;
};

// Camera drivers act on one local player at a time.
class FZQCameraDriverBase : public TZQCategoryDriver<FZQCameraDrivers>
{
public:
	using TZQCategoryDriver<FZQCameraDrivers>::TZQCategoryDriver;
	bool IsAvailable(const FZQDriverContext&) const override { return true; }
	bool IsPerPlayer() const override { return true; }
	bool GetAuxFlag() const override { return true; }
};

// The field-of-view driver; it also puts a player's camera values onto that player's camera.
class FZQCameraFovDriver final : public FZQCameraDriverBase
{
public:
	using FZQCameraDriverBase::FZQCameraDriverBase;
	ZQ_DRIVER_KEY("camera.fov")
	zq::Value Read(const FZQDriverContext& Context) const override;
	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override;

	// Needs the player's controller and camera manager; adds the camera modifier only when the
	// values ask for something.
	static void ApplyToCamera(ULocalPlayer* Player, const FZQCameraPlayerValues& Values);
};

namespace ZQCamera
{
	// Pushes the camera values to the context's player, or to every local player.
	void ApplyFov(FZQCameraDrivers& Category, const FZQDriverContext& Context);
}
