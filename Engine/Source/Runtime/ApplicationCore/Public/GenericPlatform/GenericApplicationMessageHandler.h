// Mirrors the engine's GenericPlatform/GenericApplicationMessageHandler.h: FInputDeviceScope.
#pragma once

#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

class IInputDevice;

// Which input device's events are being handled, for handlers that need the hardware behind them.
// Scopes nest on the game thread; the innermost one is current.
class FInputDeviceScope
{
public:
	// Lives on the stack only, for the length of the events it covers.
	FInputDeviceScope(IInputDevice* InInputDevice, FName InInputDeviceName, int32 InHardwareDeviceHandle = -1, FString InHardwareDeviceIdentifier = FString());
	~FInputDeviceScope();

	FInputDeviceScope(const FInputDeviceScope&) = delete;
	FInputDeviceScope(FInputDeviceScope&&) = delete;
	FInputDeviceScope& operator=(const FInputDeviceScope&) = delete;
	FInputDeviceScope& operator=(FInputDeviceScope&&) = delete;

	// The innermost scope, or null outside every scope.
	static const FInputDeviceScope* GetCurrent();

	IInputDevice* InputDevice;
	FName InputDeviceName;
	int32 HardwareDeviceHandle;
	FString HardwareDeviceIdentifier;

private:
	const FInputDeviceScope* Outer;
};
