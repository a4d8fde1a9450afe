// The engine's own runtime, for code that has none of its own to hand.
#include "Runtime/ZQEngineRuntime.h"

#include "Runtime/ZQRuntime.h"
#include "TavroSettingsSubsystem.h"

FZQRuntime* ZQEngineRuntime::Find()
{
	const UTavroSettingsSubsystem* Subsystem = UTavroSettingsSubsystem::Get();
	return Subsystem ? Subsystem->GetRuntime().Get() : nullptr;
}

bool ZQReloadRecipes()
{
	FZQRuntime* Runtime = ZQEngineRuntime::Find();
	if (!Runtime)
	{
		return false;
	}
	Runtime->ReloadRecipes();
	return true;
}
