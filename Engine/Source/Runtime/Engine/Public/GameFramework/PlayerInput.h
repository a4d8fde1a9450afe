// Mirrors the engine's GameFramework/PlayerInput.h: FInputActionKeyMapping, FInputAxisProperties, FInputAxisConfigEntry, UPlayerInput.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "UObject/Object.h"
#include "PlayerInput.generated.h"

class APlayerController;
class UInputComponent;
struct FInputKeyEventArgs;

namespace StandIn
{
	struct FInputAccess;
}

// One key of a legacy action mapping, with the modifier keys it needs held.
struct FInputActionKeyMapping
{
	FInputActionKeyMapping(const FName InActionName = NAME_None, const FKey InKey = EKeys::Invalid, const bool bInShift = false, const bool bInCtrl = false,
						   const bool bInAlt = false, const bool bInCmd = false)
		: ActionName(InActionName), Key(InKey), bShift(bInShift), bCtrl(bInCtrl), bAlt(bInAlt), bCmd(bInCmd)
	{
	}

	FName ActionName;
	FKey Key;
	bool bShift;
	bool bCtrl;
	bool bAlt;
	bool bCmd;

	bool operator==(const FInputActionKeyMapping& Other) const
	{
		return ActionName == Other.ActionName && Key == Other.Key && bShift == Other.bShift && bCtrl == Other.bCtrl && bAlt == Other.bAlt && bCmd == Other.bCmd;
	}
};

// How a raw axis reads: values inside the dead zone are 0, the rest is scaled, shaped and maybe inverted.
struct FInputAxisProperties
{
	float DeadZone = 0.2f;
	float Sensitivity = 1.0f;
	float Exponent = 1.0f;
	bool bInvert = false;
};

// One key's axis properties in the player input's configuration.
struct FInputAxisConfigEntry
{
	FName AxisKeyName;
	FInputAxisProperties AxisProperties;
};

// A player controller's input state: the keys held down, the axis values, and the per-key axis
// configuration. Events arrive through InputKey; the controller's tick processes them.
UCLASS(Transient)
class ENGINE_API UPlayerInput : public UObject
{
	GENERATED_BODY()

public:
	// Keys without an entry have no properties of their own.
	TArray<FInputAxisConfigEntry> AxisConfig;

	// The key's properties when AxisConfig has an entry for it.
	bool GetAxisProperties(const FKey AxisKey, FInputAxisProperties& OutAxisProperties);
	// Writes the properties into the key's existing AxisConfig entries; a key without one is left alone.
	void SetAxisProperties(const FKey AxisKey, const FInputAxisProperties& InAxisProperties);

	// A key event from the viewport: a press, a release or an axis value (IE_Axis with
	// AmountDepressed). Returns whether the key is one the catalogue knows.
	virtual bool InputKey(const FInputKeyEventArgs& Params);
	// The frame's evaluation of the input; the legacy input has no bindings of its own to run.
	virtual void ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, const float DeltaTime, const bool bGamePaused);

	bool IsPressed(FKey InKey) const;
	// An axis's value, or 1 for a held button and 0 for a released one.
	float GetKeyValue(FKey InKey) const;
	// Two-dimensional keys read their paired axes (Mouse2D is MouseX and MouseY); others give their
	// value in X.
	FVector GetRawVectorKeyValue(FKey InKey) const;
	// Every key counts as released and every axis as centred; the game sees no release events for them.
	virtual void FlushPressedKeys();

	APlayerController* GetOuterAPlayerController() const;

private:
	friend struct StandIn::FInputAccess;

	// What reached the input: keys that tests hold down, and how often the keys were flushed.
	TSet<FKey> PressedKeys;
	// Axis values that are not zero.
	TMap<FKey, float> AxisValues;
	int32 FlushCount = 0;
};
