// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// The input scope each device's events carry: per input device id, the pair (input device name,
// hardware device identifier). The engine reads no such pair by id, so an id has no entry until a
// test sets one or a gamepad event passes through Slate inside a scope. Reset with the world.

#include "Containers/UnrealString.h"
#include "Misc/CoreMiscDefines.h"
#include "Misc/Optional.h"
#include "UObject/NameTypes.h"

namespace StandIn
{
	struct FInputDeviceScopeEntry
	{
		FName InputDeviceName;
		FString HardwareDeviceIdentifier;
	};

	// Gives the device's events this scope from now on.
	void SetInputDeviceScope(FInputDeviceId DeviceId, FName InputDeviceName, const FString& HardwareDeviceIdentifier);
	void ClearInputDeviceScope(FInputDeviceId DeviceId);
	TOptional<FInputDeviceScopeEntry> FindInputDeviceScope(FInputDeviceId DeviceId);
}
