// The engine's modifiers, each on its own: dead zones of the three kinds, negate and swizzle.
#include "EngineTestHarness.h"
#include "InputModifiers.h"
#include "UObject/Package.h"

// Runs single input modifiers over fixed values and compares the results as text, without mapping
// a key or starting a game. Three small factories build and configure the modifier objects, and a
// table pairs each with a value type, an input vector and the expected output. One loop then sends
// every row through ModifyRaw, so a new case is just a new row. Each row owns its modifier, so the
// order of the rows does not matter.
class FModifierTest : public FEngineTest
{
};

TEST_F(FModifierTest, EachModifierChangesTheValueAsDocumented)
{
	// The radial kinds measure the thresholds against the length of the vector, Axial against each
	// component by itself.
	auto DeadZone = [](EDeadZoneType Type, float Lower, float Upper) {
		UInputModifierDeadZone* Modifier = NewObject<UInputModifierDeadZone>(GetTransientPackage());
		Modifier->Type = Type;
		Modifier->LowerThreshold = Lower;
		Modifier->UpperThreshold = Upper;
		// Returning the base type lets the factories fill the table's one Modifier field.
		return static_cast<UInputModifier*>(Modifier);
	};
	auto Negate = [](bool bX, bool bY, bool bZ) {
		UInputModifierNegate* Modifier = NewObject<UInputModifierNegate>(GetTransientPackage());
		Modifier->bX = bX;
		Modifier->bY = bY;
		Modifier->bZ = bZ;
		return static_cast<UInputModifier*>(Modifier);
	};
	auto Swizzle = [](EInputAxisSwizzle Order) {
		UInputModifierSwizzleAxis* Modifier = NewObject<UInputModifierSwizzleAxis>(GetTransientPackage());
		Modifier->Order = Order;
		return static_cast<UInputModifier*>(Modifier);
	};
	struct FCase
	{
		const TCHAR* Name;
		UInputModifier* Modifier;
		EInputActionValueType ValueType;
		FVector In;
		const TCHAR* Out;
	};
	// Radial rescales the length: (0.36, 0.48) is 0.6 long, (0.6 - 0.2) / (1.0 - 0.2) gives 0.5,
	// so the result is (0.3, 0.4). Axial does so per component and keeps the sign: -0.9 gives (0.9
	// - 0.25) / 0.5 = 1.3, clamped to 1 and returned as -1. The unscaled kind only caps: length
	// 1.0 becomes 0.8, hence (0.48, 0.64).
	const FCase Cases[] = {
		{TEXT("radial, inside"), DeadZone(EDeadZoneType::Radial, 0.2f, 1.0f), EInputActionValueType::Axis2D, FVector(0.1, 0.1, 0), TEXT("X=0.000 Y=0.000")},
		{TEXT("radial, scaled on the length"), DeadZone(EDeadZoneType::Radial, 0.2f, 1.0f), EInputActionValueType::Axis2D, FVector(0.36, 0.48, 0), TEXT("X=0.300 Y=0.400")},
		{TEXT("radial, clamped"), DeadZone(EDeadZoneType::Radial, 0.2f, 0.5f), EInputActionValueType::Axis2D, FVector(0.6, 0.8, 0), TEXT("X=0.600 Y=0.800")},
		{TEXT("axial, per component"), DeadZone(EDeadZoneType::Axial, 0.25f, 0.75f), EInputActionValueType::Axis2D, FVector(0.5, -0.1, 0), TEXT("X=0.500 Y=0.000")},
		{TEXT("axial, negative clamped"), DeadZone(EDeadZoneType::Axial, 0.25f, 0.75f), EInputActionValueType::Axis1D, FVector(-0.9, 0, 0), TEXT("-1.000")},
		{TEXT("unscaled radial, below"), DeadZone(EDeadZoneType::UnscaledRadial, 0.3f, 0.8f), EInputActionValueType::Axis2D, FVector(0.12, 0.16, 0), TEXT("X=0.000 Y=0.000")},
		{TEXT("unscaled radial, passes"), DeadZone(EDeadZoneType::UnscaledRadial, 0.3f, 0.8f), EInputActionValueType::Axis2D, FVector(0.3, 0.4, 0), TEXT("X=0.300 Y=0.400")},
		{TEXT("unscaled radial, clamped to the upper threshold"), DeadZone(EDeadZoneType::UnscaledRadial, 0.3f, 0.8f), EInputActionValueType::Axis2D, FVector(0.6, 0.8, 0),
			TEXT("X=0.480 Y=0.640")},
		{TEXT("dead zone leaves a boolean alone"), DeadZone(EDeadZoneType::Radial, 0.2f, 1.0f), EInputActionValueType::Boolean, FVector(1, 0, 0), TEXT("true")},
		{TEXT("negate all"), Negate(true, true, true), EInputActionValueType::Axis3D, FVector(1, -2, 3), TEXT("X=-1.000 Y=2.000 Z=-3.000")},
		{TEXT("negate Y"), Negate(false, true, false), EInputActionValueType::Axis3D, FVector(1, -2, 3), TEXT("X=1.000 Y=2.000 Z=3.000")},
		{TEXT("swizzle YXZ"), Swizzle(EInputAxisSwizzle::YXZ), EInputActionValueType::Axis3D, FVector(1, 2, 3), TEXT("X=2.000 Y=1.000 Z=3.000")},
		{TEXT("swizzle ZYX"), Swizzle(EInputAxisSwizzle::ZYX), EInputActionValueType::Axis3D, FVector(1, 2, 3), TEXT("X=3.000 Y=2.000 Z=1.000")},
		{TEXT("swizzle XZY"), Swizzle(EInputAxisSwizzle::XZY), EInputActionValueType::Axis3D, FVector(1, 2, 3), TEXT("X=1.000 Y=3.000 Z=2.000")},
		{TEXT("swizzle YZX"), Swizzle(EInputAxisSwizzle::YZX), EInputActionValueType::Axis3D, FVector(1, 2, 3), TEXT("X=2.000 Y=3.000 Z=1.000")},
		{TEXT("swizzle ZXY"), Swizzle(EInputAxisSwizzle::ZXY), EInputActionValueType::Axis3D, FVector(1, 2, 3), TEXT("X=3.000 Y=1.000 Z=2.000")},
		{TEXT("swizzle drops what a 2-D value lacks"), Swizzle(EInputAxisSwizzle::ZYX), EInputActionValueType::Axis2D, FVector(1, 2, 0), TEXT("X=0.000 Y=2.000")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		const FInputActionValue Out = Case.Modifier->ModifyRaw(nullptr, FInputActionValue(Case.ValueType, Case.In), 1.0f / 60.0f);
		// Three printed decimals absorb the rounding of float thresholds such as 0.2f.
		EXPECT_EQ(Out.ToString(), FString(Case.Out));
		// A modifier may change the value but not its type, so a 2-D input must come back 2-D.
		EXPECT_EQ(Out.GetValueType(), Case.ValueType);
	}
}
