// Mirrors the engine's UObject/UObjectThreadContext.h: FUObjectThreadContext.
#pragma once

#include "CoreMinimal.h"

// Per-thread state of the object system that code tests before touching objects.
struct COREUOBJECT_API FUObjectThreadContext
{
	static FUObjectThreadContext& Get();

	bool IsRoutingPostLoad = false;
	bool IsInConstructor = false;
};
