// Follows one player's Enhanced Input rebuilds so that the input drivers can put their modifiers
// back on the rebuilt mappings.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "ZQInputRelay.generated.h"

class ULocalPlayer;
class UEnhancedInputLocalPlayerSubsystem;

UCLASS(Transient)
class UZQInputRelay : public UObject
{
	GENERATED_BODY()

public:
	// Bound to the subsystem's rebuild event until Unbind.
	void Bind(UEnhancedInputLocalPlayerSubsystem* InSubsystem, ULocalPlayer* InPlayer);
	void Unbind();

	UFUNCTION()
	void HandleMappingsRebuilt();

	TWeakObjectPtr<UEnhancedInputLocalPlayerSubsystem> Subsystem;
	TWeakObjectPtr<ULocalPlayer> Player;
	// Run after each rebuild of the player's mappings.
	TFunction<void()> OnMappingsRebuilt;
};
