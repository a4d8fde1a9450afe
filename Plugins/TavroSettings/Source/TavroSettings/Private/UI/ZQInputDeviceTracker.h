// Which input method a menu shows its prompts for: the least form until the menus follow the
// device last used, holding the method a menu starts on.
#pragma once

#include "CoreMinimal.h"

struct FZQInputDeviceTracker
{
	// 0 mouse, 1 keyboard, 2 gamepad.
	uint8 Method = 0;

	void Init(uint8 DefaultMethod) { Method = DefaultMethod; }
	bool IsGamepad() const { return Method == 2; }
};
