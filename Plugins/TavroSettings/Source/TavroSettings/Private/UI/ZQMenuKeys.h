// The keys every menu agrees on: which confirm, which go back and which pass to the game.
#pragma once

#include "CoreMinimal.h"

struct FKeyEvent;

namespace ZQKeys
{
	// Enter, SpaceBar, the bottom face button, or a key the navigation config makes Accept.
	bool IsAcceptKey(const FKeyEvent& Event);
	// Escape, the right special and face buttons, or a key the navigation config makes Back; the
	// right face button goes back even where a platform swaps confirm and cancel.
	bool IsBackKey(const FKeyEvent& Event);
	// Alt held, either Alt key, or a console key: the menus leave such events unhandled.
	bool IsIgnoredKey(const FKeyEvent& Event);
}
