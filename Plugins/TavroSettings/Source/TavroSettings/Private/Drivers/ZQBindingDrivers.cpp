// The generic drivers behind console-variable and reflection bindings, and their registration.
#include "Drivers/ZQBuiltinDriver.h"
#include "Drivers/ZQBuiltinDrivers.h"
#include "ZQRuntime.h"

class FZQCVarDriver final : public FZQBuiltinDriver
{
public:
	ZQ_DRIVER_KEY("cvar")
};

class FZQReflectDriver final : public FZQBuiltinDriver
{
public:
	ZQ_DRIVER_KEY("reflect")
};

namespace ZQBuiltinDrivers
{
	void RegisterBindingDrivers(FZQRuntime& Runtime)
	{
		Runtime.RegisterDriver(MakeShared<FZQCVarDriver>());
		Runtime.RegisterDriver(MakeShared<FZQReflectDriver>());
	}
}
