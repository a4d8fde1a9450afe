// Mirrors the engine's InputKeyEventArgs.h: FInputKeyEventArgs, one input event for a viewport client.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "InputCoreTypes.h"

class FViewport;

// A key or axis event as the viewport hands it to its client: which viewport, device and key,
// what happened, and how far an analog input moved.
struct FInputKeyEventArgs
{
public:
	FInputKeyEventArgs() = default;
	FInputKeyEventArgs(FViewport* InViewport, const FInputDeviceId InInputDevice, const FKey& InKey, const EInputEvent InEvent, const uint64 InEventTimestamp)
		: Viewport(InViewport)
		, InputDevice(InInputDevice)
		, Key(InKey)
		, Event(InEvent)
		, EventTimestamp(InEventTimestamp)
	{
	}
	FInputKeyEventArgs(FViewport* InViewport, const FInputDeviceId InInputDevice, const FKey& InKey, const float InAmountDepressed, const float InDeltaTime, const int32 InNumSamples,
		const uint64 InEventTimestamp)
		: Viewport(InViewport)
		, InputDevice(InInputDevice)
		, Key(InKey)
		, Event(IE_Axis)
		, AmountDepressed(InAmountDepressed)
		, NumSamples(InNumSamples)
		, DeltaTime(InDeltaTime)
		, EventTimestamp(InEventTimestamp)
	{
	}

	bool IsGamepad() const { return Key.GetFName().ToString().StartsWith(TEXT("Gamepad_")); }

	FViewport* Viewport = nullptr;
	FInputDeviceId InputDevice = INPUTDEVICEID_NONE;
	FKey Key;
	EInputEvent Event = IE_Pressed;
	float AmountDepressed = 1.0f;
	int32 NumSamples = 1;
	float DeltaTime = 1.0f / 60.0f;
	uint64 EventTimestamp = 0;
	bool bIsTouchEvent = false;
};
