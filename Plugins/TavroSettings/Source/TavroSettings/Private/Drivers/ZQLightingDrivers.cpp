// The lighting drivers: reading, forcing and withdrawing the Lumen and screen-space console variables.
#include "Drivers/ZQLightingDrivers.h"

#include "Drivers/ZQConsoleVariables.h"
#include "Drivers/ZQDriverValues.h"
#include "HAL/IConsoleManager.h"
#include "Project/ZQProjectRendering.h"
#include "Runtime/IZQRuntimeServices.h"

namespace
{
	const TCHAR* const DiffuseAllow = TEXT("r.Lumen.DiffuseIndirect.Allow");
	const TCHAR* const ReflectionsAllow = TEXT("r.Lumen.Reflections.Allow");
	const TCHAR* const ScreenSpaceReflections = TEXT("r.SSR.Quality");
	const TCHAR* const LumenHardwareRayTracing = TEXT("r.Lumen.HardwareRayTracing");

	// Null when the context carries no runtime; both availability checks then answer false.
	const FZQProjectRendering* FindProjectRendering(const FZQDriverContext& Context)
	{
		return Context.Runtime ? &Context.Runtime->GetProjectRendering() : nullptr;
	}
}

bool FZQLightingMethodDriver::IsAvailable(const FZQDriverContext& Context) const
{
	const FZQProjectRendering* Rendering = FindProjectRendering(Context);
	return Rendering && Rendering->bLumen;
}

FText FZQLightingMethodDriver::GetUnavailableReason(const FZQDriverContext&) const
{
	return FText::GetEmpty();
}

zq::Value FZQLightingMethodDriver::Read(const FZQDriverContext&) const
{
	// The diffuse variable alone decides for "lumen". Screen-space reflections are looked at only
	// once it is forced off, so forcing them off by themselves still reads as "lumen".
	if (!ZQCVars::IsForcedOff(DiffuseAllow))
	{
		return zq::Value::FromString("lumen");
	}
	return zq::Value::FromString(ZQCVars::IsForcedOff(ScreenSpaceReflections) ? "off" : "screen_space");
}

bool FZQLightingMethodDriver::Apply(const FZQDriverContext& Context, const zq::Value& Value)
{
	// Refusing before the first change leaves both the console variables and bOverriding as they
	// were.
	if (!ZQDrivers::MayChangeEngine(Context))
	{
		return false;
	}
	const FString Method = ZQDrivers::ValueToString(Value);
	const bool bOff = Method == TEXT("off");
	if (bOff || Method == TEXT("screen_space"))
	{
		// Set before forcing, so that Detach also withdraws the values when only some of the
		// variables could be forced.
		bOverriding = true;
		bool bAllOff = ZQCVars::ForceOff(DiffuseAllow);
		// &= evaluates its right side even after a failure, so each variable is still attempted;
		// && would skip the rest.
		bAllOff &= ZQCVars::ForceOff(ReflectionsAllow);
		if (bOff)
		{
			bAllOff &= ZQCVars::ForceOff(ScreenSpaceReflections);
		}
		else
		{
			// Needed when coming from "off": a reflection variable still forced to 0 would make
			// Read go on answering "off".
			ZQCVars::UnsetFrameworkValue(ScreenSpaceReflections);
		}
		return bAllOff;
	}
	// Every method other than "off" and "screen_space" ends here and releases all three variables,
	// but only "lumen" is reported as applied.
	for (const TCHAR* Name : {DiffuseAllow, ReflectionsAllow, ScreenSpaceReflections})
	{
		ZQCVars::UnsetFrameworkValue(Name);
	}
	bOverriding = false;
	return Method == TEXT("lumen");
}

void FZQLightingMethodDriver::Detach(IZQRuntimeServices&)
{
	// Without an override there is nothing to withdraw. Clearing the flag first makes a second
	// Detach do nothing.
	if (bOverriding)
	{
		bOverriding = false;
		ZQCVars::WithdrawForcedOff({DiffuseAllow, ReflectionsAllow, ScreenSpaceReflections});
	}
}

bool FZQLumenHwrtDriver::IsAvailable(const FZQDriverContext& Context) const
{
	const FZQProjectRendering* Rendering = FindProjectRendering(Context);
	return Rendering && Rendering->bLumen && Rendering->bLumenHWRT && Rendering->bDistanceFields;
}

FText FZQLumenHwrtDriver::GetUnavailableReason(const FZQDriverContext&) const
{
	return FText::GetEmpty();
}

zq::Value FZQLumenHwrtDriver::Read(const FZQDriverContext&) const
{
	const IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(LumenHardwareRayTracing);
	// Reads the variable's current value, whoever set it, and not whether this driver forced it. A
	// variable that isn't registered reads as false.
	return zq::Value::FromBool(Variable && Variable->GetInt() != 0);
}

bool FZQLumenHwrtDriver::Apply(const FZQDriverContext& Context, const zq::Value& Value)
{
	if (!ZQDrivers::MayChangeEngine(Context))
	{
		return false;
	}
	// Switching on withdraws the framework's value instead of writing 1, so the project's own
	// value decides. The call reports success whatever the variable reads afterwards.
	if (Value.IsTruthy())
	{
		ZQCVars::UnsetFrameworkValue(LumenHardwareRayTracing);
		bOverriding = false;
		return true;
	}
	// Raised even if forcing fails, so that Detach still cleans up.
	bOverriding = true;
	return ZQCVars::ForceOff(LumenHardwareRayTracing);
}

void FZQLumenHwrtDriver::Detach(IZQRuntimeServices&)
{
	if (bOverriding)
	{
		bOverriding = false;
		ZQCVars::WithdrawForcedOff({LumenHardwareRayTracing});
	}
}
