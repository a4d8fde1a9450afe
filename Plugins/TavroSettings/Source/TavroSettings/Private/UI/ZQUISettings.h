// The switches widgets read from the runtime for a look: reduced motion, high contrast and the like,
// apart from the UI glue so that screens can read them without reaching the player's screens.
#pragma once

#include "CoreMinimal.h"

class FZQRuntime;
struct FSlateFontInfo;
struct FZQTextStyle;

namespace ZQUI
{
	// True when the runtime's fact of that key is true, else when the value in effect of the
	// setting bound to the key is; false without a runtime or such a setting.
	bool GetBoolSetting(FZQRuntime* Runtime, const FString& Key);

	// The font of widgets drawn without a skin: the engine's default font, typeface "Regular", at
	// three quarters of the style's size at the scale (at least 1); usable as a font resolver.
	FSlateFontInfo DefaultFontResolver(const FZQTextStyle& Style, float Scale);
}
