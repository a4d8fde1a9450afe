// The engine's modifiers: dead zone, negate and swizzle.
#include "InputModifiers.h"

// Changes an action value on its way from key to action; the base version hands it back as it
// came. The modifiers below compute on the full vector and then build the result in the incoming
// type. That last step zeroes axes the type does not use and turns a Boolean back into 0 or 1.
FInputActionValue UInputModifier::ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime)
{
	(void)PlayerInput;
	(void)DeltaTime;
	return CurrentValue;
}

namespace
{
	// Maps a magnitude from the lower to the upper threshold onto 0..1.
	double ScaleThroughDeadZone(double Magnitude, float LowerThreshold, float UpperThreshold)
	{
		// With thresholds 0.2 and 1.0, a magnitude of 0.6 gives 0.4 / 0.8 = 0.5, and 0.1 is
		// clamped to 0.
		const double Range = static_cast<double>(UpperThreshold) - static_cast<double>(LowerThreshold);
		// Equal or reversed thresholds leave no range to divide by, so the result becomes a step
		// at the upper one.
		if (Range <= 0.0)
		{
			return Magnitude >= UpperThreshold ? 1.0 : 0.0;
		}
		return FMath::Clamp((Magnitude - LowerThreshold) / Range, 0.0, 1.0);
	}
}

FInputActionValue UInputModifierDeadZone::ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime)
{
	(void)PlayerInput;
	(void)DeltaTime;
	const EInputActionValueType ValueType = CurrentValue.GetValueType();
	if (ValueType == EInputActionValueType::Boolean)
	{
		return CurrentValue;
	}
	const FVector Value = CurrentValue.Get<FVector>();
	if (Type == EDeadZoneType::Axial)
	{
		auto Component = [this](double Axis) {
			// Each axis is scaled by itself and gets its sign back: with 0.2 and 1.0, (-0.6, 0.1)
			// becomes (-0.5, 0).
			const double Scaled = ScaleThroughDeadZone(FMath::Abs(Axis), LowerThreshold, UpperThreshold);
			return Scaled > 0.0 ? FMath::Sign(Axis) * Scaled : 0.0;
		};
		return FInputActionValue(ValueType, FVector(Component(Value.X), Component(Value.Y), Component(Value.Z)));
	}
	const double Length = Value.Size();
	// Both radial forms divide by the length.
	if (Length <= 0.0)
	{
		return FInputActionValue(ValueType, FVector::ZeroVector);
	}
	if (Type == EDeadZoneType::UnscaledRadial)
	{
		if (Length < LowerThreshold)
		{
			return FInputActionValue(ValueType, FVector::ZeroVector);
		}
		// Values between the thresholds pass unscaled and longer ones are cut to the upper
		// threshold. With 1.0, (3, 4) of length 5 becomes (0.6, 0.8).
		return FInputActionValue(ValueType, Length > UpperThreshold ? Value * (UpperThreshold / Length) : Value);
	}
	// Only the length is rescaled, so the direction stays.
	return FInputActionValue(ValueType, Value * (ScaleThroughDeadZone(Length, LowerThreshold, UpperThreshold) / Length));
}

FInputActionValue UInputModifierNegate::ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime)
{
	(void)PlayerInput;
	(void)DeltaTime;
	const FVector Value = CurrentValue.Get<FVector>();
	// A Boolean is unaffected: -1 is not zero and becomes 1 again.
	return FInputActionValue(CurrentValue.GetValueType(), FVector(bX ? -Value.X : Value.X, bY ? -Value.Y : Value.Y, bZ ? -Value.Z : Value.Z));
}

FInputActionValue UInputModifierSwizzleAxis::ModifyRaw_Implementation(const UEnhancedPlayerInput* PlayerInput, FInputActionValue CurrentValue, float DeltaTime)
{
	(void)PlayerInput;
	(void)DeltaTime;
	const FVector Value = CurrentValue.Get<FVector>();
	FVector Swizzled = Value;
	switch (Order)
	{
	// The letters name the source of X, Y and Z in turn, so YZX makes (2, 3, 1) of (1, 2, 3).
	case EInputAxisSwizzle::YXZ:
		Swizzled = FVector(Value.Y, Value.X, Value.Z);
		break;
	case EInputAxisSwizzle::ZYX:
		Swizzled = FVector(Value.Z, Value.Y, Value.X);
		break;
	case EInputAxisSwizzle::XZY:
		Swizzled = FVector(Value.X, Value.Z, Value.Y);
		break;
	case EInputAxisSwizzle::YZX:
		Swizzled = FVector(Value.Y, Value.Z, Value.X);
		break;
	case EInputAxisSwizzle::ZXY:
		Swizzled = FVector(Value.Z, Value.X, Value.Y);
		break;
	}
	return FInputActionValue(CurrentValue.GetValueType(), Swizzled);
}
