// The runtime's input part: key-binding rows, key capture and the players' key bindings.
#pragma once

#include "CoreMinimal.h"
#include "ZQInputBindings.h"

class FZQRuntime;
class ULocalPlayer;

class FZQInputService
{
public:
	explicit FZQInputService(FZQRuntime* InRuntime) : Runtime(InRuntime) {}
	~FZQInputService();

	// (Re)builds the key-binding set-up from the compiled recipes.
	void SetupFromRecipes();
	// Removes every hook of the input service.
	void Unhook();

	// Least forms until the players' input records land: the shared player's key-binding
	// overrides, as read from its document and as saved.
	void RestoreSavedBindings(const zq::BindingOverrides& Overrides, ULocalPlayer* Player);
	zq::BindingOverrides GetSavedBindings(const ULocalPlayer* Player) const;

private:
	FZQRuntime* Runtime;
	zq::BindingOverrides SharedBindings;
};
