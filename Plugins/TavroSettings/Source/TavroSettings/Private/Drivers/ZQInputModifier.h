// The Enhanced Input modifier through which the input drivers scale, invert and dead-zone a
// player's raw axis values, and the per-player values it reads.
#pragma once

#include "CoreMinimal.h"
#include "InputModifiers.h"
#include "ZQInputModifier.generated.h"

// What a player's modifiers read while input is processed; its address stays fixed while they
// point at it.
struct FZQInputModifierValues
{
	float MouseScaleX = 1.0f;
	float MouseScaleY = 1.0f;
	bool bMouseInvertY = false;
	float GamepadScaleX = 1.0f;
	float GamepadScaleY = 1.0f;
	bool bGamepadInvertY = false;
	// Negative: not set, the game's own dead zones hold.
	float LeftStickDeadZone = -1.0f;
	float RightStickDeadZone = -1.0f;
};

// Placed on a player's mappings of the mouse and stick axes; runs once per mapping and input frame.
UCLASS(Transient, HideDropdown, Config = Input)
class UZQInputModifier : public UInputModifier
{
	GENERATED_BODY()

protected:
	FInputActionValue ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime) override;

public:
	// 1: sensitivity and inversion; 0: dead zone.
	uint8 bSensitivity = 1;
	// Sensitivity: 0 mouse, 1 gamepad. Dead zone: 1 right stick, 2 left stick. Other values pass through.
	uint8 Device = 0;
	// The dead zone measures the stick's length instead of its X component.
	uint8 bRadial = 0;
	// Component (0..2) scaled by the X factor; larger: none.
	uint8 SensitivityAxis = 255;
	// Component (0..2) scaled by the Y factor and inverted when asked; larger: none.
	uint8 InvertAxis = 255;
	// Null passes every value through; ValuesOwner keeps what it points at alive.
	const FZQInputModifierValues* Values = nullptr;
	TSharedPtr<const FZQInputModifierValues> ValuesOwner;

	// Points the modifier at a player's values.
	void SetValues(const TSharedPtr<FZQInputModifierValues>& InValues);
};
