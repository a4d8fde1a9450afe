// The overlay driver category: the FPS counter driver and its registration.
#include "Drivers/ZQDriversOverlay.h"

#include "Drivers/ZQBuiltinDriver.h"
#include "Drivers/ZQBuiltinDrivers.h"
#include "ZQRuntime.h"

class FZQFpsCounterDriver final : public TZQCategoryDriver<FZQDriversOverlay>
{
public:
	using TZQCategoryDriver<FZQDriversOverlay>::TZQCategoryDriver;
	ZQ_DRIVER_KEY("display.fps_counter")
	bool GetAuxFlag() const override { return true; }
};

namespace ZQBuiltinDrivers
{
	void RegisterOverlay(FZQRuntime& Runtime)
	{
		Runtime.RegisterDriver(MakeShared<FZQFpsCounterDriver>(MakeShared<FZQDriversOverlay>(Runtime)));
	}
}
