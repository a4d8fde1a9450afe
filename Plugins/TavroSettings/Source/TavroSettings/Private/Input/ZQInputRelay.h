// Turns a player's input events, which engine dynamic delegates deliver only to reflected
// functions, into plain callbacks: Enhanced Input's rebuilds (so that the input drivers can put
// their modifiers back on the rebuilt mappings), its added mapping contexts and the input method.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "ZQInputRelay.generated.h"

class ULocalPlayer;
class UEnhancedInputLocalPlayerSubsystem;
class UInputMappingContext;

UCLASS(Transient)
class UZQInputRelay : public UObject
{
	GENERATED_BODY()

public:
	// Binds the subsystem's events the relay has a callback for (added contexts, rebuilds), each
	// once; a relay bound to another subsystem is unbound from it first.
	void Bind(UEnhancedInputLocalPlayerSubsystem* InSubsystem, ULocalPlayer* InPlayer);
	// Removes the relay's bindings from its subsystem, if it still exists; the player stays.
	void Unbind();

	UFUNCTION()
	void HandleMappingContextAdded(const UInputMappingContext* MappingContext);

	UFUNCTION()
	void HandleControlMappingsRebuilt();

	// InputType: 0 mouse and keyboard, 1 gamepad, 2 touch.
	UFUNCTION()
	void HandleInputMethodChanged(uint8 InputType);

	// Each callback runs, when set, with the player (null once it is gone).
	TFunction<void(ULocalPlayer*, const UInputMappingContext*)> OnContextAdded;
	TFunction<void(ULocalPlayer*)> OnMappingsRebuilt;
	TFunction<void(ULocalPlayer*, uint8)> OnInputTypeChanged;

	TWeakObjectPtr<UEnhancedInputLocalPlayerSubsystem> Subsystem;
	TWeakObjectPtr<ULocalPlayer> Player;

	bool IsContextAddedBound() const { return bContextAddedBound; }
	bool IsMappingsRebuiltBound() const { return bMappingsRebuiltBound; }

private:
	// Which of the subsystem's events the relay is bound to, so that it is never bound twice.
	bool bContextAddedBound = false;
	bool bMappingsRebuiltBound = false;
};

namespace ZQInput
{
	// Binds the target's reflected function to CommonInput's input-method event of the player;
	// false without CommonInput, its subsystem for the player, the event or the function.
	bool BindInputMethodChanged(ULocalPlayer* Player, UObject* Target, FName Function);
	void UnbindInputMethodChanged(ULocalPlayer* Player, UObject* Target, FName Function);
}
