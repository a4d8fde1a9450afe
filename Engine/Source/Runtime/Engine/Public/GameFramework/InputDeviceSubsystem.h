// Mirrors the engine's GameFramework/InputDeviceSubsystem.h: FHardwareDeviceIdentifier, UInputDeviceSubsystem.
#pragma once

#include "CoreMinimal.h"
#include "Subsystems/EngineSubsystem.h"
#include "InputDeviceSubsystem.generated.h"

// What kind of hardware an input device mainly is.
enum class EHardwareDevicePrimaryType : uint8
{
	Unspecified,
	KeyboardAndMouse,
	Gamepad,
	Touch,
	MotionTracking,
	RacingWheel,
	FlightStick,
	Camera,
	Instrument,
};

// A piece of input hardware as the input plugin that reads it names it.
struct ENGINE_API FHardwareDeviceIdentifier
{
	// The input plugin's name ("XInputInterface", "KBM").
	FName InputClassName;
	// The hardware's name within that plugin ("XboxGamepad", "DualSense").
	FName HardwareDeviceIdentifier;
	EHardwareDevicePrimaryType PrimaryDeviceType = EHardwareDevicePrimaryType::Unspecified;

	static const FHardwareDeviceIdentifier Invalid;
	static const FHardwareDeviceIdentifier DefaultKeyboardAndMouse;
	static const FHardwareDeviceIdentifier DefaultGamepad;

	bool IsValid() const { return !InputClassName.IsNone() && !HardwareDeviceIdentifier.IsNone(); }
	FString ToString() const { return InputClassName.ToString() + TEXT("::") + HardwareDeviceIdentifier.ToString(); }
	bool operator==(const FHardwareDeviceIdentifier& Other) const
	{
		return InputClassName == Other.InputClassName && HardwareDeviceIdentifier == Other.HardwareDeviceIdentifier && PrimaryDeviceType == Other.PrimaryDeviceType;
	}
};

// Which input hardware each platform user used last.
UCLASS()
class ENGINE_API UInputDeviceSubsystem : public UEngineSubsystem
{
	GENERATED_BODY()

public:
	// The hardware the user used last; Invalid when none is known.
	FHardwareDeviceIdentifier GetMostRecentlyUsedHardwareDevice(const FPlatformUserId InUserId) const;
	// The device the user used last; none when none is known.
	FInputDeviceId GetMostRecentlyUsedInputDeviceId(const FPlatformUserId InUserId) const;
	// The device of this primary type that the user used last (of any type when Unspecified);
	// none when none is known.
	FInputDeviceId GetMostRecentlyUsedInputDeviceId(const FPlatformUserId InUserId, const EHardwareDevicePrimaryType OfType) const;
	// The hardware behind a device; Invalid when unknown.
	FHardwareDeviceIdentifier GetInputDeviceHardwareIdentifier(const FInputDeviceId InputDevice) const;
};
