// Mirrors the engine's GameFramework/InputDeviceSubsystem.h: FHardwareDeviceIdentifier, UInputDeviceSubsystem.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/InputSettings.h"
#include "Subsystems/EngineSubsystem.h"
#include "InputDeviceSubsystem.generated.h"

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
