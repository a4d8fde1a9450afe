// Pad family detection: a family name from settings, a controller's name, the engine's input
// devices and the platform, each turned into the pad family whose glyphs are shown.
#pragma once

#include "CoreMinimal.h"
#include "Misc/CoreMiscDefines.h"

class UInputDeviceSubsystem;
struct FHardwareDeviceIdentifier;

// Pad families: 0 none, 1 Xbox, 2 PlayStation, 3 Nintendo, 4 generic.
namespace ZQGlyphs
{
	// A family name written in settings ("ps5", "Switch"); without a value 0; a name that is no
	// family gives the default, or Xbox when the default is 0.
	uint8 ParseFamilyName(bool bHasValue, const FString& Name, uint8 Default);
	// The family a controller's name points to by its maker or model words; 0 when none does.
	uint8 FamilyFromControllerName(const FString& Name);
	uint8 FamilyFromDevice(const FHardwareDeviceIdentifier& Device);
	// The family of an input device; 0 for a negative id or a device the engine does not know.
	uint8 FamilyFromDeviceId(UInputDeviceSubsystem* Subsystem, FInputDeviceId DeviceId);
	// The family a user's pads most likely are: the given device, the user's last devices, then
	// the platform. A user of -1 is the platform's primary user.
	uint8 GetPlatformPadFamily(FPlatformUserId User, FInputDeviceId Device);
	bool IsGamepadDevice(const FHardwareDeviceIdentifier& Device);
}
