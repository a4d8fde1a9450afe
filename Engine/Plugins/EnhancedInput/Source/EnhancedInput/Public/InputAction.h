// Mirrors the engine's Plugins/EnhancedInput/Source/EnhancedInput/Public/InputAction.h: input actions and their per-player instances.
#pragma once

#include "CoreMinimal.h"
#include "Engine/DataAsset.h"
#include "InputActionValue.h"
#include "InputTriggers.h"
#include "InputAction.generated.h"

class UInputModifier;
class UPlayerMappableKeySettings;

// How an action combines the values of several keys mapped to it.
UENUM()
enum class EInputActionAccumulationBehavior : uint8
{
	// The value of the largest magnitude.
	TakeHighestAbsoluteValue,
	// The sum of the values.
	Cumulative,
};

// Something a player can do ("Jump", "Pause"); gameplay code binds to its events.
UCLASS(BlueprintType)
class ENHANCEDINPUT_API UInputAction : public UDataAsset
{
	GENERATED_BODY()

public:
	const TObjectPtr<UPlayerMappableKeySettings>& GetPlayerMappableKeySettings() const { return PlayerMappableKeySettings; }

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Description)
	FText ActionDescription;

	// Whether the action fires while the game is paused.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Action)
	bool bTriggerWhenPaused = false;

	// Whether keys mapped to this action stop reaching lower-priority mappings.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Action)
	bool bConsumeInput = true;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Action)
	EInputActionValueType ValueType = EInputActionValueType::Boolean;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Action)
	EInputActionAccumulationBehavior AccumulationBehavior = EInputActionAccumulationBehavior::TakeHighestAbsoluteValue;

	// Applied to every mapping of this action, after the mapping's own.
	UPROPERTY(EditAnywhere, Instanced, BlueprintReadOnly, Category = Action)
	TArray<TObjectPtr<UInputTrigger>> Triggers;

	UPROPERTY(EditAnywhere, Instanced, BlueprintReadOnly, Category = Action)
	TArray<TObjectPtr<UInputModifier>> Modifiers;

protected:
	UPROPERTY(EditAnywhere, Instanced, Category = "User Settings")
	TObjectPtr<UPlayerMappableKeySettings> PlayerMappableKeySettings;
};

// An action as one player's input evaluated it last: its value and what happened to it.
USTRUCT(BlueprintType)
struct ENHANCEDINPUT_API FInputActionInstance
{
	GENERATED_BODY()

	FInputActionInstance() = default;
	FInputActionInstance(const UInputAction* InSourceAction);

	FInputActionValue GetValue() const { return Value; }
	ETriggerEvent GetTriggerEvent() const { return TriggerEvent; }
	// Seconds since the value became not zero, and the part of them the action was triggered.
	float GetElapsedTime() const { return ElapsedProcessedTime; }
	float GetTriggeredTime() const { return ElapsedTriggeredTime; }
	const UInputAction* GetSourceAction() const { return SourceAction; }

protected:
	friend class UEnhancedPlayerInput;

	UPROPERTY()
	TObjectPtr<const UInputAction> SourceAction = nullptr;

	ETriggerEvent TriggerEvent = ETriggerEvent::None;
	float ElapsedProcessedTime = 0.0f;
	float ElapsedTriggeredTime = 0.0f;

	UPROPERTY()
	FInputActionValue Value;
};
