// The process-wide glyph manifest of input icons.
#pragma once

#include "CoreMinimal.h"

class FZQGlyphManifest
{
public:
	// Reloads the manifest from the plugin's resources when the folder changed.
	static void LoadFromPlugin(const FString& ResourcesFolder, bool bCommandlet);
};
