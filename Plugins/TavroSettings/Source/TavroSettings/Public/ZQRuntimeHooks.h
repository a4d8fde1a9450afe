// Hearing from outside the framework that the settings runtime recompiled its recipes, and with
// them the look, without holding the runtime; and asking it to.
#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Templates/SharedPointer.h"

class FZQRuntime;

// The process's one registry: it hooks itself onto the current runtime's recipes-reloaded event when
// somebody subscribes, and passes each reload on to every subscriber. Game thread only.
class TAVROSETTINGS_API FZQRuntimeHooks
{
public:
	static FZQRuntimeHooks& Get();

	// Attaches to the engine subsystem's runtime; false (nothing changed) without one.
	static bool AttachToRuntime();
	// A bound delegate joins the subscribers once a runtime exists; otherwise the handle is invalid
	// and the delegate is dropped, so that the caller tries again later.
	static FDelegateHandle Subscribe(FSimpleDelegate&& Delegate);
	// Nothing for an invalid handle or one that names no subscriber.
	static void RemoveHook(FDelegateHandle Handle);
	// The hook on the runtime's event: every live subscriber once.
	static void HandleRecipesReloaded();

private:
	// Identifies the runtime; the weak reference decides whether it still lives.
	FZQRuntime* Runtime = nullptr;
	TWeakPtr<FZQRuntime> WeakRuntime;
	FDelegateHandle ReloadedHandle;
	FSimpleMulticastDelegate Subscribers;
};

// Recompiles the recipes of the engine's runtime, which raises its recipes-reloaded event; false
// when there is no settings subsystem or runtime.
TAVROSETTINGS_API bool ZQReloadRecipes();
