// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// The input hardware that UInputDeviceSubsystem reports, for tests. Reset with the world: no
// device has been used.

#include "GameFramework/InputDeviceSubsystem.h"

namespace StandIn
{
	// The user uses the device, which is this hardware: it becomes the user's most recent device
	// (and the most recent of its primary type) and the device's hardware identifier.
	void UseInputDevice(FPlatformUserId UserId, FInputDeviceId DeviceId, const FHardwareDeviceIdentifier& Hardware);
}
