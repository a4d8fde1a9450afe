// Adding a binding to a reflected multicast delegate by object and function name.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ScriptDelegates.h"

namespace ZQ
{
	// Drops the bindings whose object has gone or whose function has no name, then appends the
	// object's function; an equal binding is not looked for, so a second call binds it twice.
	// The engine's AddUniqueDynamic is a macro: the name is written in parentheses here and at
	// every call, (ZQ::AddUniqueDynamic)(Delegate, Object, Name), so that it is not expanded.
	inline void(AddUniqueDynamic)(FMulticastScriptDelegate& Delegate, UObject* Object, FName FunctionName)
	{
		FScriptDelegate Binding;
		Binding.BindUFunction(Object, FunctionName);
		// The engine's Add compacts the invocation list before it appends.
		Delegate.Add(Binding);
	}
}
