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
	// Bound to the subsystem's events it has a callback for (rebuilds, added contexts) until Unbind.
	void Bind(UEnhancedInputLocalPlayerSubsystem* InSubsystem, ULocalPlayer* InPlayer);
	void Unbind();

	UFUNCTION()
	void HandleControlMappingsRebuilt();

	UFUNCTION()
	void HandleMappingContextAdded(const UInputMappingContext* MappingContext);

	// InputType: 0 mouse and keyboard, 1 gamepad, 2 touch.
	UFUNCTION()
	void HandleInputMethodChanged(uint8 InputType);

	TWeakObjectPtr<UEnhancedInputLocalPlayerSubsystem> Subsystem;
	TWeakObjectPtr<ULocalPlayer> Player;
	// Run after each rebuild of the player's mappings.
	TFunction<void()> OnMappingsRebuilt;
	// Run, when set, with the player (null once it is gone) for each added context and input method.
	TFunction<void(ULocalPlayer*, const UInputMappingContext*)> OnContextAdded;
	TFunction<void(ULocalPlayer*, uint8)> OnInputTypeChanged;

private:
	// Which of the subsystem's events the relay is bound to, so that it is never bound twice.
	bool bContextAddedBound = false;
	bool bMappingsRebuiltBound = false;
};
