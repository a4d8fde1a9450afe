// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// The platform's input devices, for tests. Reset with the world: device N belongs to user N.

#include "GenericPlatform/IInputDeviceMapper.h"

namespace StandIn
{
	// Places the device with its user and state without raising the connection event.
	void SetInputDevice(FInputDeviceId DeviceId, FPlatformUserId UserId, EInputDeviceConnectionState State = EInputDeviceConnectionState::Connected);
	// Changes the device's state and raises the mapper's connection-change event.
	void ConnectInputDevice(FInputDeviceId DeviceId, FPlatformUserId UserId);
	void DisconnectInputDevice(FInputDeviceId DeviceId);
}
