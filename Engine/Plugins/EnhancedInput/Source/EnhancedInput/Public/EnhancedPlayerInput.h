// Mirrors the engine's Plugins/EnhancedInput/Source/EnhancedInput/Public/EnhancedPlayerInput.h: the player input that turns keys into action events.
#pragma once

#include "Containers/ArrayView.h"
#include "CoreMinimal.h"
#include "EnhancedActionKeyMapping.h"
#include "GameFramework/PlayerInput.h"
#include "InputAction.h"
#include "EnhancedPlayerInput.generated.h"

class IEnhancedInputSubsystemInterface;
class UInputMappingContext;

// A player's Enhanced Input: the applied mapping contexts, the key mappings rebuilt from them, and
// each action's state. Each evaluation reads every mapping's key through its modifiers, combines
// the values per action, and sends Started, Triggered and Completed to the bindings of the input
// stack from the top; a blocking component stops the components below it.
UCLASS(Config = Input, Transient)
class ENHANCEDINPUT_API UEnhancedPlayerInput : public UPlayerInput
{
	GENERATED_BODY()

public:
	// This player's copies of the applied contexts' mappings, highest priority first.
	TConstArrayView<const FEnhancedActionKeyMapping> GetEnhancedActionMappingsView() const { return EnhancedActionMappings; }
	// The contexts applied to this player and their priorities.
	const TMap<TObjectPtr<const UInputMappingContext>, int32>& GetAppliedInputContexts() const { return AppliedInputContexts; }

	// The action's value at the last evaluation; zero for an action this player does not map.
	FInputActionValue GetActionValue(const UInputAction* ForAction) const;
	const FInputActionInstance* FindActionInstanceData(TObjectPtr<const UInputAction> ForAction) const;

	void ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, const float DeltaTime, const bool bGamePaused) override;

private:
	friend class IEnhancedInputSubsystemInterface;

	// Takes the rebuilt mappings; actions that stay keep their state. With bIgnorePressedKeys every
	// key held now reads zero until it is released.
	void ApplyRebuiltMappings(TArray<FEnhancedActionKeyMapping>&& NewMappings, bool bIgnorePressedKeys);
	bool IsKeyActuated(const FKey& Key) const;

	UPROPERTY(Transient)
	TArray<FEnhancedActionKeyMapping> EnhancedActionMappings;

	UPROPERTY(Transient)
	TMap<TObjectPtr<const UInputMappingContext>, int32> AppliedInputContexts;

	UPROPERTY(Transient)
	TMap<TObjectPtr<const UInputAction>, FInputActionInstance> ActionInstanceData;

	// What one evaluation collects per action before it sends the events.
	struct FActionFrame
	{
		FVector Value = FVector::ZeroVector;
		bool bMapped = false;
		bool bActuated = false;
		uint8 Events = 0;
	};
	TMap<const UInputAction*, FActionFrame> ActionFrames;
	TSet<FKey> KeysIgnoredUntilRelease;
};
