// Camera drivers: the drivers of the category and their registration.
#include "Drivers/ZQCameraDrivers.h"

#include "Drivers/ZQBuiltinDrivers.h"
#include "ZQRuntime.h"

class FZQCameraFovDriver final : public FZQCameraDriverBase
{
public:
	using FZQCameraDriverBase::FZQCameraDriverBase;
	ZQ_DRIVER_KEY("camera.fov")
};

class FZQCameraShakeDriver final : public FZQCameraDriverBase
{
public:
	using FZQCameraDriverBase::FZQCameraDriverBase;
	ZQ_DRIVER_KEY("camera.shake")
};

namespace ZQBuiltinDrivers
{
	void RegisterCamera(FZQRuntime& Runtime)
	{
		const TSharedRef<FZQCameraDrivers> Category = MakeShared<FZQCameraDrivers>(Runtime);
		Runtime.RegisterDriver(MakeShared<FZQCameraFovDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQCameraShakeDriver>(Category));
	}
}
