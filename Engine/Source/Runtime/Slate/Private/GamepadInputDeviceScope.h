// The input scope of a gamepad's device while one of its events passes through the Slate application.
#pragma once

#include "GenericPlatform/GenericApplicationMessageHandler.h"
#include "Input/Events.h"
#include "Misc/Optional.h"
#include "StandIn/InputDeviceScopeStandIn.h"

// A scope the platform already set is the device's: the registry learns it. Otherwise the device's
// registered pair becomes the scope for the event's length; a device without one gets none.
class FGamepadInputDeviceScope
{
public:
	explicit FGamepadInputDeviceScope(const FKeyEvent& InEvent)
	{
		if (!InEvent.GetKey().IsGamepadKey())
		{
			return;
		}
		if (const FInputDeviceScope* Current = FInputDeviceScope::GetCurrent())
		{
			StandIn::SetInputDeviceScope(InEvent.GetInputDeviceId(), Current->InputDeviceName, Current->HardwareDeviceIdentifier);
		}
		else if (const TOptional<StandIn::FInputDeviceScopeEntry> Entry = StandIn::FindInputDeviceScope(InEvent.GetInputDeviceId()))
		{
			Scope.Emplace(nullptr, Entry->InputDeviceName, -1, Entry->HardwareDeviceIdentifier);
		}
	}

	FGamepadInputDeviceScope(const FGamepadInputDeviceScope&) = delete;
	FGamepadInputDeviceScope& operator=(const FGamepadInputDeviceScope&) = delete;

private:
	TOptional<FInputDeviceScope> Scope;
};
