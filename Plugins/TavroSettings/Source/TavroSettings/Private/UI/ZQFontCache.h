// Fonts of the menus: the plugin's font folder and the font files a font reference names there.
#pragma once

#include "CoreMinimal.h"

namespace ZQFonts
{
	// <plugin>/Source/ThirdParty/Fonts; empty when the plugin is not found.
	FString GetPluginFontDir();
	// The plugin font file a reference such as "fonts/Inter-Bold.ttf" names, or empty.
	FString FindPluginFontFile(const FString& Reference);
}
