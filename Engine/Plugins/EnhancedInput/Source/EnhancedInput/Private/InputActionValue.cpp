// Action values: typed construction, magnitude and text.
#include "InputActionValue.h"

// Builds action values so that the axes a type does not use are zero, which lets magnitude and
// text work from the stored vector. An Axis2D value made from (0.5, 0.2, 0.9) keeps (0.5, 0.2, 0).
FInputActionValue::FInputActionValue(EInputActionValueType InValueType, Axis3D InValue) : ValueType(InValueType)
{
	switch (InValueType)
	{
	case EInputActionValueType::Boolean:
		// Sign and size are lost: -0.7 becomes 1.
		Value = FVector(InValue.IsNearlyZero(0.0) ? 0.0 : 1.0, 0.0, 0.0);
		break;
	case EInputActionValueType::Axis1D:
		Value = FVector(InValue.X, 0.0, 0.0);
		break;
	case EInputActionValueType::Axis2D:
		Value = FVector(InValue.X, InValue.Y, 0.0);
		break;
	case EInputActionValueType::Axis3D:
		Value = InValue;
		break;
	}
}

float FInputActionValue::GetMagnitudeSq() const
{
	// Unused axes are zero, so one formula serves every type.
	return static_cast<float>(Value.X * Value.X + Value.Y * Value.Y + Value.Z * Value.Z);
}

float FInputActionValue::GetMagnitude() const
{
	return FMath::Sqrt(GetMagnitudeSq());
}

FString FInputActionValue::ToString() const
{
	switch (ValueType)
	{
	case EInputActionValueType::Boolean:
		return IsNonZero() ? TEXT("true") : TEXT("false");
	case EInputActionValueType::Axis1D:
		return FString::Printf(TEXT("%3.3f"), Value.X);
	case EInputActionValueType::Axis2D:
		return FString::Printf(TEXT("X=%3.3f Y=%3.3f"), Value.X, Value.Y);
	case EInputActionValueType::Axis3D:
		break;
	}
	return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), Value.X, Value.Y, Value.Z);
}
