// The glyph family a local player is shown: keyboard and mouse, or the family of its gamepad.
#pragma once

#include "CoreMinimal.h"
#include "TavroSettingsInputTypes.h"

class ULocalPlayer;

namespace ZQInput
{
	// KeyboardMouse unless the player uses a gamepad; then the family "input.glyphs" names, or
	// the platform's pad family for "auto". Never Auto or Controller.
	ETavroGlyphFamily ResolveGlyphFamily(ULocalPlayer* Player);
	// CommonInput's input method for the player: gamepad or not, with whether CommonInput decided
	// (it does not without the plugin, or for touch).
	bool GetCommonInputIsGamepad(ULocalPlayer* Player, bool& bOutDecided);
}
