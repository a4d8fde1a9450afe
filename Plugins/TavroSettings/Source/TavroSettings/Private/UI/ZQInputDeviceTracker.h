// Which input method a menu shows its prompts for, decided from the input events it is fed.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"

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
};
