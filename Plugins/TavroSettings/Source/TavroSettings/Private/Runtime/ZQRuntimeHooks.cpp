// The process-wide registry that passes the runtime's recipe reloads on to code outside the framework.
#include "ZQRuntimeHooks.h"

#include "Runtime/ZQRuntime.h"
#include "TavroSettingsSubsystem.h"

FZQRuntimeHooks& FZQRuntimeHooks::Get()
{
	static FZQRuntimeHooks Registry;
	return Registry;
}

bool FZQRuntimeHooks::AttachToRuntime()
{
	const UTavroSettingsSubsystem* Subsystem = UTavroSettingsSubsystem::Get();
	const TSharedPtr<FZQRuntime> Current = Subsystem ? Subsystem->GetRuntime() : nullptr;
	if (!Current)
	{
		return false;
	}
	FZQRuntimeHooks& Registry = Get();
	if (const TSharedPtr<FZQRuntime> Attached = Registry.WeakRuntime.Pin())
	{
		if (Attached == Current)
		{
			return true;
		}
		Attached->OnRecipesReloaded().Remove(Registry.ReloadedHandle);
	}
	// A runtime that is gone took its event, and the hook on it, with it.
	Registry.Runtime = Current.Get();
	Registry.WeakRuntime = Current;
	Registry.ReloadedHandle = Current->OnRecipesReloaded().AddStatic(&FZQRuntimeHooks::HandleRecipesReloaded);
	return true;
}

FDelegateHandle FZQRuntimeHooks::Subscribe(FSimpleDelegate&& Delegate)
{
	if (!Delegate.IsBound() || !AttachToRuntime())
	{
		return FDelegateHandle();
	}
	return Get().Subscribers.Add(MoveTemp(Delegate));
}

void FZQRuntimeHooks::RemoveHook(FDelegateHandle Handle)
{
	Get().Subscribers.Remove(Handle);
}

void FZQRuntimeHooks::HandleRecipesReloaded()
{
	// The multicast skips bindings whose object died and drops them from its list.
	Get().Subscribers.Broadcast();
}
