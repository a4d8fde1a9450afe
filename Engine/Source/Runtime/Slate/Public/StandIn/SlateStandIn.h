#pragma once

// Test-facing state of the stand-in's Slate application, and input as the platform would deliver
// it. Engine-side code never includes this header. A fresh world has no Slate application; tests
// make one with FSlateApplication::Create.

#include "CoreMinimal.h"
#include "GenericPlatform/GenericApplication.h"
#include "GenericPlatform/ICursor.h"
#include "InputCoreTypes.h"

class IInputProcessor;
class SWidget;

namespace StandIn
{
	// The registered input pre-processors in the order they see input (PreGame, Game, PostGame).
	TArray<TSharedPtr<IInputProcessor>> GetInputPreProcessors();

	// Keyboard and mouse events carry these users (0 unless moved).
	void SetKeyboardUser(int32 UserIndex);
	void SetMouseUser(int32 UserIndex);

	// The next NumRequests focus requests for the user fail (INDEX_NONE: all, until cleared).
	void FailUserFocus(int32 UserIndex, int32 NumRequests);
	void ClearUserFocusFailure(int32 UserIndex);
	// Where the user's pointer events go without a captor, until widgets are hit-tested: the path
	// to this widget; none means the user's focus path.
	void SetPointerPath(int32 UserIndex, TSharedPtr<SWidget> Widget);

	// The user's focus path, outermost first; the widget that captures its mouse; the platform cursor.
	TArray<TSharedRef<SWidget>> GetFocusPath(int32 UserIndex);
	TSharedPtr<SWidget> GetCursorCaptor(int32 UserIndex);
	EMouseCursor::Type GetPlatformCursorType();

	// Keyboard keys and mouse buttons reach Slate from the keyboard's or mouse's user; a gamepad
	// key from the user of its device.
	bool PressKey(const FKey& Key, const FModifierKeysState& Modifiers = FModifierKeysState(), bool bRepeat = false);
	bool ReleaseKey(const FKey& Key, const FModifierKeysState& Modifiers = FModifierKeysState());
	bool PressGamepadKey(FInputDeviceId DeviceId, const FKey& Key, bool bRepeat = false);
	bool ReleaseGamepadKey(FInputDeviceId DeviceId, const FKey& Key);
	bool MoveStick(FInputDeviceId DeviceId, const FKey& Axis, float Value);
	bool MoveMouse(const FVector2D& ScreenPosition);
	bool PressMouseButton(const FKey& Button, const FModifierKeysState& Modifiers = FModifierKeysState());
	bool ReleaseMouseButton(const FKey& Button, const FModifierKeysState& Modifiers = FModifierKeysState());
	bool DoubleClickMouseButton(const FKey& Button);
	bool ScrollMouse(float WheelDelta);
}
