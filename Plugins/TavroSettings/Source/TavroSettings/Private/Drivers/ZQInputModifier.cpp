// The input modifier's arithmetic: per-device scales and inversion, and the stick dead zones.
#include "Drivers/ZQInputModifier.h"

#include <cmath>

namespace
{
	// Any index other than 0 or 1 lands on Z, so callers check for at most 2 first; the default of
	// 255 would otherwise scale Z.
	double& Component(FVector& Value, uint8 Index)
	{
		return Index == 0 ? Value.X : (Index == 1 ? Value.Y : Value.Z);
	}
}

void UZQInputModifier::SetValues(const TSharedPtr<FZQInputModifierValues>& InValues)
{
	// The shared pointer keeps the values alive while the raw pointer is what input processing
	// reads, so both must change together. Null clears both and turns the modifier into a
	// pass-through.
	ValuesOwner = InValues;
	Values = InValues.Get();
}

FInputActionValue UZQInputModifier::ModifyRaw_Implementation(const UEnhancedPlayerInput*, FInputActionValue CurrentValue, float)
{
	const EInputActionValueType ValueType = CurrentValue.GetValueType();
	if (ValueType == EInputActionValueType::Boolean || !Values)
	{
		return CurrentValue;
	}
	FVector Value = CurrentValue.Get<FVector>();
	if (bSensitivity)
	{
		float ScaleX;
		float ScaleY;
		bool bInvert;
		switch (Device)
		{
		case 0:
			ScaleX = Values->MouseScaleX;
			ScaleY = Values->MouseScaleY;
			bInvert = Values->bMouseInvertY;
			break;
		case 1:
			ScaleX = Values->GamepadScaleX;
			ScaleY = Values->GamepadScaleY;
			bInvert = Values->bGamepadInvertY;
			break;
		default:
			return CurrentValue;
		}
		if (SensitivityAxis <= 2)
		{
			Component(Value, SensitivityAxis) *= ScaleX;
		}
		if (InvertAxis <= 2)
		{
			// Inversion rides on the sign of the Y factor: with ScaleY 2, an input of 0.5 becomes
			// -1.0 when inverted.
			Component(Value, InvertAxis) *= bInvert ? -ScaleY : ScaleY;
		}
	}
	else
	{
		float Threshold;
		switch (Device)
		{
		case 1:
			Threshold = Values->RightStickDeadZone;
			break;
		case 2:
			Threshold = Values->LeftStickDeadZone;
			break;
		default:
			return CurrentValue;
		}
		// Written as a negation so that NaN passes the input through too, along with zero and the
		// negative "not set".
		if (!(Threshold > 0.0f))
		{
			return CurrentValue;
		}
		// The cap keeps 1 - Gate at about 0.1 or more, so the divisions below never meet zero.
		const double Gate = FMath::Min(Threshold, 0.9f);
		if (bRadial)
		{
			const double Length = std::sqrt(Value.X * Value.X + Value.Y * Value.Y);
			// One factor for both components keeps the stick's direction. Gate 0.2 and length 0.6
			// give (0.6 - 0.2) / 0.8 = 0.5 as the new length. A centred stick takes the 0.0 branch
			// and avoids dividing by zero.
			const double Scale = Length > Gate ? FMath::Min((Length - Gate) / (1.0 - Gate), 1.0) / Length : 0.0;
			Value.X *= Scale;
			Value.Y *= Scale;
		}
		else
		{
			const double Magnitude = std::fabs(Value.X);
			// The rescaled magnitude gets its sign back: with Gate 0.2, -0.6 becomes -0.5.
			Value.X = Magnitude > Gate ? std::copysign(FMath::Min((Magnitude - Gate) / (1.0 - Gate), 1.0), Value.X) : 0.0;
		}
	}
	// The value keeps its type: components beyond it read zero.
	return FInputActionValue(ValueType, Value);
}
