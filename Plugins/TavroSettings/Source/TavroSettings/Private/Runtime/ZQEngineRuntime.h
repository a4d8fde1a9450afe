// The engine's own runtime, for code that has none of its own to hand: the runtime of the engine
// subsystem, reached from above the runtime.
#pragma once

#include "CoreMinimal.h"
// ZQReloadRecipes is declared there, for game modules too.
#include "ZQRuntimeHooks.h"

class FZQRuntime;

namespace ZQEngineRuntime
{
	// The engine subsystem's runtime as it is, started or not; null without subsystem or runtime.
	FZQRuntime* Find();
}
