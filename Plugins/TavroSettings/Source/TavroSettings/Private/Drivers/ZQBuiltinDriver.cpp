// What every built-in driver shares, and the registration of its category's providers.
#include "Drivers/ZQBuiltinDriver.h"

#include "Runtime/IZQRuntimeServices.h"

// A driver that inherits these three answers unchanged is unavailable, reads as an empty value and
// refuses each apply; one with engine work to do overrides them.
bool FZQBuiltinDriver::IsAvailable(const FZQDriverContext&) const
{
	return false;
}

zq::Value FZQBuiltinDriver::Read(const FZQDriverContext&) const
{
	return zq::Value();
}

bool FZQBuiltinDriver::Apply(const FZQDriverContext&, const zq::Value&)
{
	return false;
}

namespace ZQBuiltinDrivers
{
	void RegisterProviders(IZQRuntimeServices& Runtime, std::initializer_list<const TCHAR*> OptionsProviders, std::initializer_list<const TCHAR*> ValueProviders)
	{
		for (const TCHAR* Name : OptionsProviders)
		{
			// The name is copied into an FName and the callback captures nothing, so the
			// initializer list need not outlive this call.
			Runtime.RegisterOptionsProvider(FName(Name), [](IZQRuntimeServices&, const zq::Setting&, TArray<FZQDriverOption>&) {});
		}
		for (const TCHAR* Name : ValueProviders)
		{
			Runtime.RegisterValueProvider(FName(Name), [](IZQRuntimeServices&) { return FText::GetEmpty(); });
		}
	}
}
