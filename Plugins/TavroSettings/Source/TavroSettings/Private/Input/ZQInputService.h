// The runtime's input part: key-binding rows, key capture and the players' key bindings.
#pragma once

#include "CoreMinimal.h"

class FZQRuntime;

class FZQInputService
{
public:
	explicit FZQInputService(FZQRuntime* InRuntime) : Runtime(InRuntime) {}
	~FZQInputService();

	// (Re)builds the key-binding set-up from the compiled recipes.
	void SetupFromRecipes();
	// Removes every hook of the input service.
	void Unhook();

private:
	FZQRuntime* Runtime;
};
