// Mirrors the engine's Runtime/Engine/Public/InputKeyEventArgs.h: one key or axis event on its way from the viewport to the game.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "GenericPlatform/IInputDeviceMapper.h"
#include "InputCoreTypes.h"

class FViewport;

// A key press, release or axis move: which key, what happened, how far an analog key is depressed,
// and the controller and input device it came from.
struct ENGINE_API FInputKeyEventArgs
{
	FInputKeyEventArgs() = default;
	FInputKeyEventArgs(FViewport* InViewport, int32 InControllerId, FKey InKey, EInputEvent InEvent);
	FInputKeyEventArgs(FViewport* InViewport, FInputDeviceId InInputDevice, FKey InKey, EInputEvent InEvent);
	FInputKeyEventArgs(FViewport* InViewport, int32 InControllerId, FKey InKey, EInputEvent InEvent, float InAmountDepressed, bool bInIsTouchEvent);
	FInputKeyEventArgs(FViewport* InViewport, FInputDeviceId InInputDevice, FKey InKey, EInputEvent InEvent, float InAmountDepressed, bool bInIsTouchEvent);

	bool IsGamepad() const { return Key.IsGamepadKey(); }

	FViewport* Viewport = nullptr;
	int32 ControllerId = 0;
	FInputDeviceId InputDevice;
	FKey Key;
	EInputEvent Event = IE_Pressed;
	float AmountDepressed = 1.0f;
	bool bIsTouchEvent = false;
};
