// Mirrors the engine's Plugins/EnhancedInput/Source/EnhancedInput/Public/InputModifiers.h: modifiers that change a key's value before an action reads it.
#pragma once

#include "CoreMinimal.h"
#include "InputActionValue.h"
#include "UObject/Object.h"
#include "InputModifiers.generated.h"

class UEnhancedPlayerInput;

// Changes a value on its way from a key to an action. Mappings and actions run their modifiers in
// order, each on the previous one's output.
UCLASS(Abstract, Blueprintable, EditInlineNew, Config = Input)
class ENHANCEDINPUT_API UInputModifier : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintNativeEvent, Category = "Modifier")
	FInputActionValue ModifyRaw(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime) const;

protected:
	virtual FInputActionValue ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime);
};

// How a dead zone measures a value.
UENUM(BlueprintType)
enum class EDeadZoneType : uint8
{
	// Each component on its own.
	Axial,
	// The length of the value, scaled so that the edge of the dead zone reads 0.
	Radial,
	// The length of the value: below the lower threshold it reads 0, above the upper one its length
	// is the upper threshold, between them it passes unchanged.
	UnscaledRadial,
};

// Values below the lower threshold read 0; from the lower to the upper threshold they map to 0..1,
// clamped above.
UCLASS(NotBlueprintable, MinimalAPI, meta = (DisplayName = "Dead Zone"))
class UInputModifierDeadZone : public UInputModifier
{
	GENERATED_BODY()

public:
	UPROPERTY(EditInstanceOnly, BlueprintReadWrite, Category = Settings, Config)
	float LowerThreshold = 0.2f;

	UPROPERTY(EditInstanceOnly, BlueprintReadWrite, Category = Settings, Config)
	float UpperThreshold = 1.0f;

	UPROPERTY(EditInstanceOnly, BlueprintReadWrite, Category = Settings, Config)
	EDeadZoneType Type = EDeadZoneType::Radial;

protected:
	ENHANCEDINPUT_API FInputActionValue ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime) override;
};

// Negates the flagged components.
UCLASS(NotBlueprintable, MinimalAPI, meta = (DisplayName = "Negate"))
class UInputModifierNegate : public UInputModifier
{
	GENERATED_BODY()

public:
	UPROPERTY(EditInstanceOnly, BlueprintReadWrite, Category = Settings)
	bool bX = true;

	UPROPERTY(EditInstanceOnly, BlueprintReadWrite, Category = Settings)
	bool bY = true;

	UPROPERTY(EditInstanceOnly, BlueprintReadWrite, Category = Settings)
	bool bZ = true;

protected:
	ENHANCEDINPUT_API FInputActionValue ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime) override;
};

// The order a swizzle reads the components in: YXZ gives (Y, X, Z).
UENUM(BlueprintType)
enum class EInputAxisSwizzle : uint8
{
	YXZ,
	ZYX,
	XZY,
	YZX,
	ZXY,
};

// Reorders the components.
UCLASS(NotBlueprintable, MinimalAPI, meta = (DisplayName = "Swizzle Input Axis Values"))
class UInputModifierSwizzleAxis : public UInputModifier
{
	GENERATED_BODY()

public:
	UPROPERTY(EditInstanceOnly, BlueprintReadWrite, Category = Settings)
	EInputAxisSwizzle Order = EInputAxisSwizzle::YXZ;

protected:
	ENHANCEDINPUT_API FInputActionValue ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime) override;
};
