// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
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

	// Input sent through the application's entry points as the platform sends it (unlike
	// StandIn::PressKey, which holds a key on a player's input directly): keyboard keys and mouse
	// buttons come from the keyboard's or mouse's user, a gamepad's from the user of its device.
	// Each returns whether something handled the event.
	bool SendKeyDown(const FKey& Key, const FModifierKeysState& Modifiers = FModifierKeysState(), bool bRepeat = false);
	bool SendKeyUp(const FKey& Key, const FModifierKeysState& Modifiers = FModifierKeysState());
	bool SendGamepadKeyDown(FInputDeviceId DeviceId, const FKey& Key, bool bRepeat = false);
	bool SendGamepadKeyUp(FInputDeviceId DeviceId, const FKey& Key);
	bool SendAnalog(FInputDeviceId DeviceId, const FKey& Axis, float Value);
	bool SendMouseMove(const FVector2D& ScreenPosition);
	bool SendMouseButtonDown(const FKey& Button, const FModifierKeysState& Modifiers = FModifierKeysState());
	bool SendMouseButtonUp(const FKey& Button, const FModifierKeysState& Modifiers = FModifierKeysState());
	bool SendMouseDoubleClick(const FKey& Button);
	bool SendMouseWheel(float WheelDelta);
}
