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

class FHittestGrid;
class FSlateWindowElementList;
class SWindow;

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
	// The cursor moves to a desktop position: the widgets under it in the windows' last painted
	// frames get leave, then enter, then the move.
	bool SendMouseMove(const FVector2D& ScreenPosition);
	bool SendMouseButtonDown(const FKey& Button, const FModifierKeysState& Modifiers = FModifierKeysState());
	bool SendMouseButtonUp(const FKey& Button, const FModifierKeysState& Modifiers = FModifierKeysState());
	bool SendMouseDoubleClick(const FKey& Button);
	bool SendMouseWheel(float WheelDelta);

	// The draw elements and hit-test grid of a top-level window's last painted frame; null before its first.
	const FSlateWindowElementList* GetLastDrawElements(const SWindow& Window);
	const FHittestGrid* GetLastHittestGrid(const SWindow& Window);
}
