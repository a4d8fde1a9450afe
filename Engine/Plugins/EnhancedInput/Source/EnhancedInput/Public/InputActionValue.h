// Mirrors the engine's Plugins/EnhancedInput/Source/EnhancedInput/Public/InputActionValue.h: the value an input action reads.
#pragma once

#include "CoreMinimal.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "UObject/ObjectMacros.h"
#include "InputActionValue.generated.h"

// How many components an action's value has; a Boolean action is on or off.
UENUM(BlueprintType)
enum class EInputActionValueType : uint8
{
	Boolean,
	Axis1D,
	Axis2D,
	Axis3D,
};

// An action's value: up to three components, those beyond its type kept at zero.
USTRUCT(BlueprintType)
struct ENHANCEDINPUT_API FInputActionValue
{
	GENERATED_BODY()

	using Axis1D = float;
	using Axis2D = FVector2D;
	using Axis3D = FVector;

	FInputActionValue() = default;
	FInputActionValue(bool bInValue) : Value(bInValue ? 1.0 : 0.0, 0.0, 0.0), ValueType(EInputActionValueType::Boolean) {}
	FInputActionValue(Axis1D InValue) : Value(InValue, 0.0, 0.0), ValueType(EInputActionValueType::Axis1D) {}
	FInputActionValue(Axis2D InValue) : Value(InValue.X, InValue.Y, 0.0), ValueType(EInputActionValueType::Axis2D) {}
	FInputActionValue(Axis3D InValue) : Value(InValue), ValueType(EInputActionValueType::Axis3D) {}
	// The components beyond the type are dropped; a Boolean value is 1 when any component is not zero.
	FInputActionValue(EInputActionValueType InValueType, Axis3D InValue);

	void Reset() { Value = FVector::ZeroVector; }

	template <typename T>
	T Get() const
	{
		if constexpr (std::is_same_v<T, bool>)
		{
			return IsNonZero();
		}
		else if constexpr (std::is_same_v<T, Axis1D>)
		{
			return static_cast<float>(Value.X);
		}
		else if constexpr (std::is_same_v<T, Axis2D>)
		{
			return Axis2D(Value.X, Value.Y);
		}
		else
		{
			static_assert(std::is_same_v<T, Axis3D>, "an input action value reads as bool, Axis1D, Axis2D or Axis3D");
			return Value;
		}
	}

	EInputActionValueType GetValueType() const { return ValueType; }
	float GetMagnitudeSq() const;
	float GetMagnitude() const;
	bool IsNonZero(float Tolerance = UE_KINDA_SMALL_NUMBER) const { return GetMagnitudeSq() >= Tolerance * Tolerance; }
	FString ToString() const;

	bool operator==(const FInputActionValue& Other) const { return ValueType == Other.ValueType && Value == Other.Value; }
	bool operator!=(const FInputActionValue& Other) const { return !(*this == Other); }

protected:
	UPROPERTY()
	FVector Value = FVector::ZeroVector;

	UPROPERTY()
	EInputActionValueType ValueType = EInputActionValueType::Boolean;
};
