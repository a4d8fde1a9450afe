// The framework's input modifier: scales, inversion and stick dead zones as a table of raw values,
// and a modification that allocates nothing.
#include "AllocationCounter.h"
#include "Drivers/ZQInputModifier.h"
#include "EngineTestHarness.h"
#include "UObject/Package.h"

namespace
{
	// A modifier: "sens <device> <sensitivity axis> <invert axis>" or "dz <device> radial|axial".
	struct FModifierSpec
	{
		// Chooses the kind of modifier: 1 scales and inverts, 0 applies a dead zone. The flags are
		// uint8 and not bool so that they match the modifier's own fields one to one in
		// MakeModifier.
		uint8 bSensitivity;
		uint8 Device;
		uint8 bRadial;
		uint8 SensitivityAxis;
		uint8 InvertAxis;
	};
	// SensitivityAxis is the component that gets the device's X scale, InvertAxis the one that
	// gets its Y scale and, for the mouse, the inversion. With TestValues, Sensitivity(0, 0, 1)
	// turns (1, 1) into (2, -3), while Sensitivity(1, 1, 0) turns it into (4, 0.5).
	constexpr FModifierSpec Sensitivity(uint8 Device, uint8 SensitivityAxis, uint8 InvertAxis)
	{
		return FModifierSpec{1, Device, 0, SensitivityAxis, InvertAxis};
	}
	constexpr FModifierSpec DeadZone(uint8 Device, bool bRadial)
	{
		// A dead zone has no axes of its own, so both are 255, the value that names no component.
		// Device counts differently here: 1 is the right stick and 2 the left, while for a
		// sensitivity 0 is the mouse and 1 the gamepad.
		return FModifierSpec{0, Device, uint8(bRadial), 255, 255};
	}

	UZQInputModifier* MakeModifier(const FModifierSpec& Spec, const TSharedPtr<FZQInputModifierValues>& Values)
	{
		UZQInputModifier* Modifier = NewObject<UZQInputModifier>(GetTransientPackage());
		Modifier->bSensitivity = Spec.bSensitivity;
		Modifier->Device = Spec.Device;
		Modifier->bRadial = Spec.bRadial;
		Modifier->SensitivityAxis = Spec.SensitivityAxis;
		Modifier->InvertAxis = Spec.InvertAxis;
		// A null Values leaves the modifier as it was constructed, which is the state the
		// pass-through check at the end of the dead zone test needs.
		if (Values)
		{
			Modifier->SetValues(Values);
		}
		return Modifier;
	}

	// Mouse scales (2, 3), mouse inverted; gamepad scales (0.5, 4), not inverted; dead zones:
	// left 0.2, right 0.5.
	TSharedPtr<FZQInputModifierValues> TestValues()
	{
		// Each call makes a new object, so a test that changes its values cannot affect another.
		// The four scales all differ, so mixing up an axis or a device changes the expected text.
		TSharedPtr<FZQInputModifierValues> Values = MakeShared<FZQInputModifierValues>();
		Values->MouseScaleX = 2.0f;
		Values->MouseScaleY = 3.0f;
		Values->bMouseInvertY = true;
		Values->GamepadScaleX = 0.5f;
		Values->GamepadScaleY = 4.0f;
		Values->LeftStickDeadZone = 0.2f;
		Values->RightStickDeadZone = 0.5f;
		return Values;
	}
}

class FZQInputModifierTest : public FEngineTest
{
};

TEST_F(FZQInputModifierTest, ModifiesRawValuesByDeviceAxisAndDeadZone)
{
	const TSharedPtr<FZQInputModifierValues> Values = TestValues();
	struct FCase
	{
		const char* Name;
		FModifierSpec Spec;
		EInputActionValueType ValueType;
		FVector In;
		// Compared as text with three decimals, so float rounding below that does not fail a case.
		// The text follows the value type: one number for 1-D, named components for 2-D and 3-D.
		const TCHAR* Out;
	};
	// Radial works on the length: (0.36, 0.48) is 0.6 long, (0.6 - 0.2) / (1 - 0.2) = 0.5, and
	// half of the direction (0.6, 0.8) is (0.3, 0.4). Axial works on X alone: (0.75 - 0.5) / (1 -
	// 0.5) = 0.5, while a Y of 0.1 comes back unchanged even though it is below the threshold.
	// Both keep the sign or direction and stop at 1.
	const FCase Cases[] = {
		{"mouse: X scaled, Y scaled and inverted", Sensitivity(0, 0, 1), EInputActionValueType::Axis2D, FVector(1, 1, 0), TEXT("X=2.000 Y=-3.000")},
		{"gamepad: not inverted", Sensitivity(1, 0, 1), EInputActionValueType::Axis2D, FVector(1, 1, 0), TEXT("X=0.500 Y=4.000")},
		{"swizzled axes", Sensitivity(1, 1, 0), EInputActionValueType::Axis2D, FVector(1, 1, 0), TEXT("X=4.000 Y=0.500")},
		{"a 1-D Y key", Sensitivity(0, 255, 0), EInputActionValueType::Axis1D, FVector(0.5, 0, 0), TEXT("-1.500")},
		{"no axes", Sensitivity(0, 255, 255), EInputActionValueType::Axis2D, FVector(1, 1, 0), TEXT("X=1.000 Y=1.000")},
		{"Z scaled on a 3-D value", Sensitivity(0, 2, 255), EInputActionValueType::Axis3D, FVector(1, 1, 1), TEXT("X=1.000 Y=1.000 Z=2.000")},
		{"other device passes", Sensitivity(7, 0, 1), EInputActionValueType::Axis2D, FVector(1, 1, 0), TEXT("X=1.000 Y=1.000")},
		{"boolean passes", Sensitivity(0, 0, 1), EInputActionValueType::Boolean, FVector(1, 0, 0), TEXT("true")},
		{"left radial, inside", DeadZone(2, true), EInputActionValueType::Axis2D, FVector(0.06, 0.08, 0), TEXT("X=0.000 Y=0.000")},
		{"left radial, on the edge", DeadZone(2, true), EInputActionValueType::Axis2D, FVector(0.12, 0.16, 0), TEXT("X=0.000 Y=0.000")},
		{"left radial, scaled on the length", DeadZone(2, true), EInputActionValueType::Axis2D, FVector(0.36, 0.48, 0), TEXT("X=0.300 Y=0.400")},
		{"left radial, full tilt stays 1", DeadZone(2, true), EInputActionValueType::Axis2D, FVector(0.6, 0.8, 0), TEXT("X=0.600 Y=0.800")},
		{"left radial, beyond 1 clamped", DeadZone(2, true), EInputActionValueType::Axis2D, FVector(1.2, 1.6, 0), TEXT("X=0.600 Y=0.800")},
		{"right axial, X only", DeadZone(1, false), EInputActionValueType::Axis2D, FVector(0.75, 0.1, 0), TEXT("X=0.500 Y=0.100")},
		{"right axial, negative", DeadZone(1, false), EInputActionValueType::Axis1D, FVector(-0.75, 0, 0), TEXT("-0.500")},
		{"right axial, inside is zero", DeadZone(1, false), EInputActionValueType::Axis1D, FVector(-0.4, 0, 0), TEXT("0.000")},
		{"right axial, beyond 1 clamped", DeadZone(1, false), EInputActionValueType::Axis1D, FVector(3, 0, 0), TEXT("1.000")},
		{"dead zone device 0 passes", DeadZone(0, true), EInputActionValueType::Axis2D, FVector(0.1, 0.1, 0), TEXT("X=0.100 Y=0.100")},
		{"dead zone leaves a boolean alone", DeadZone(2, true), EInputActionValueType::Boolean, FVector(1, 0, 0), TEXT("true")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UZQInputModifier* Modifier = MakeModifier(Case.Spec, Values);
		// The player input is null, so the result must come from the modifier's own fields and its
		// values.
		const FInputActionValue Out = Modifier->ModifyRaw(nullptr, FInputActionValue(Case.ValueType, Case.In), 1.0f / 60.0f);
		EXPECT_EQ(Out.ToString(), FString(Case.Out));
		// Checked apart from the text, because a modifier must hand back the type it was given.
		EXPECT_EQ(Out.GetValueType(), Case.ValueType);
	}
}

TEST_F(FZQInputModifierTest, DeadZonesNotSetPassAndLargeOnesStopAtNineTenths)
{
	struct FCase
	{
		const char* Name;
		float Threshold;
		FVector In;
		const TCHAR* Out;
	};
	// Zero and below both mean no dead zone, so 0.05 comes back as it is. In the last case (0.95 -
	// 0.9) / (1 - 0.9) = 0.5; with 0.99 taken literally, 0.95 would lie inside the zone and give
	// 0.
	const FCase Cases[] = {
		{"not set", -1.0f, FVector(0.05, 0, 0), TEXT("0.050")},
		{"zero", 0.0f, FVector(0.05, 0, 0), TEXT("0.050")},
		// A threshold above 0.9 acts as 0.9: 0.95 is half-way out of it.
		{"above 0.9", 0.99f, FVector(0.95, 0, 0), TEXT("0.500")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const TSharedPtr<FZQInputModifierValues> Values = MakeShared<FZQInputModifierValues>();
		// Only the left stick's threshold is set, and it is the one that device 2 reads below.
		Values->LeftStickDeadZone = Case.Threshold;
		const FInputActionValue Out = MakeModifier(DeadZone(2, false), Values)->ModifyRaw(nullptr, FInputActionValue(EInputActionValueType::Axis1D, Case.In), 0.0f);
		EXPECT_EQ(Out.ToString(), FString(Case.Out));
	}

	// Without values every value passes.
	const FInputActionValue Out = MakeModifier(Sensitivity(0, 0, 1), nullptr)->ModifyRaw(nullptr, FInputActionValue(FVector2D(1.0, 1.0)), 0.0f);
	// The same modifier with TestValues gives X=2 Y=-3, so an unchanged result shows that missing
	// values switch it off.
	EXPECT_EQ(Out.ToString(), FString(TEXT("X=1.000 Y=1.000")));
}

TEST_F(FZQInputModifierTest, ModifyingAValueMakesNoHeapAllocation)
{
	const TSharedPtr<FZQInputModifierValues> Values = TestValues();
	// Built before any counting starts, since NewObject allocates. The four cover both devices'
	// scales and both shapes of dead zone.
	UZQInputModifier* const Modifiers[] = {
		MakeModifier(Sensitivity(0, 0, 1), Values),
		MakeModifier(Sensitivity(1, 1, 0), Values),
		MakeModifier(DeadZone(2, true), Values),
		MakeModifier(DeadZone(1, false), Values),
	};
	// One input for each value type, so the pass-through of types a modifier does not handle is
	// counted as well.
	const FInputActionValue Inputs[] = {
		FInputActionValue(FVector2D(0.36, 0.48)),
		FInputActionValue(0.75f),
		FInputActionValue(FVector(0.1, 0.2, 0.3)),
		FInputActionValue(true),
	};
	{
		// The counter sees an allocation of this file's own.
		const FAllocationCounter Probe;
		// Through a volatile pointer, so the compiler cannot leave the pair out.
		int* volatile Allocated = new int(1);
		delete Allocated;
		// An ASSERT, because a counter that misses this allocation would make the zero expected at
		// the end meaningless.
		ASSERT_EQ(Probe.GetCount(), 1);
	}

	// The first round runs every path once (the native event makes the name of its function on its
	// first call); the rounds after it are counted.
	double Sum = 0.0;
	// Adds up the magnitudes so that each result is used and the calls cannot be dropped as having
	// no effect.
	const auto RunRound = [&]
	{
		for (UZQInputModifier* Modifier : Modifiers)
		{
			for (const FInputActionValue& Input : Inputs)
			{
				Sum += Modifier->ModifyRaw(nullptr, Input, 1.0f / 60.0f).GetMagnitude();
			}
		}
	};
	RunRound();
	// Must be made after the first round, or that round's one-time allocations would be counted.
	// The loop below then makes 1000 * 4 * 4 = 16000 calls.
	const FAllocationCounter Counter;
	for (int32 Round = 0; Round < 1000; ++Round)
	{
		RunRound();
	}
	EXPECT_EQ(Counter.GetCount(), 0);
	// Guards against a run in which the modifiers return nothing but zeros and so pass the count
	// without doing their work.
	EXPECT_GT(Sum, 0.0);
}
