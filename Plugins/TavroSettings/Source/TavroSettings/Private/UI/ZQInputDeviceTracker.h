// Which input method a menu shows its prompts for, decided from the input events it is fed: a
// single accidental touch of the mouse, a resting stick or a half-pulled trigger never switches it.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"

struct FAnalogInputEvent;
struct FKeyEvent;
struct FPointerEvent;

struct FZQInputDeviceTracker
{
	// 0 mouse, 1 keyboard, 2 gamepad.
	uint8 Method = 0;
	// Pointer travel summed per 1/64-second bucket, and each bucket's tick (-1: empty).
	float TravelSums[16] = {};
	int64 TravelTicks[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
	// Per analog axis: whether its next strong deflection may switch to the gamepad.
	TMap<FKey, bool> AxisArmed;

	// Starts on the default method, or on the gamepad on a Steam Deck.
	void Init(uint8 DefaultMethod);
	// Empties the pointer-travel ring.
	void Reset();
	bool IsGamepad() const { return Method == 2; }

	// Each feeds one event; true when the method changed.
	bool HandleKeyDown(const FKeyEvent& Event);
	// An axis switches to the gamepad at 0.5 and only after it fell under 0.35 since.
	bool HandleAnalog(const FAnalogInputEvent& Event);
	bool HandleMouseButton();
	// The mouse wins once it travelled 16 units (Travel / Scale) within a quarter second.
	bool HandleMouseMove(const FPointerEvent& Event, double NowSeconds, float Scale);

	// The stick directions, the triggers and every key the engine drives by an axis: analog input
	// that the menus swallow rather than pass on, and that only HandleAnalog may count.
	static bool IsNavigationGamepadKey(const FKey& Key);
};
