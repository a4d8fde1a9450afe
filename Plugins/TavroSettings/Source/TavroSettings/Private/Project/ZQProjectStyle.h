// The project's style: its edits as core style edits, the theme text written from them, and the
// look a host of the runtime may set in their place.
#pragma once

#include "CoreMinimal.h"
#include "TavroSettingsStyleTypes.h"
#include "ZQThemeWriter.h"

#include <vector>

class UTavroSettingsProjectSettings;

// Look settings a host may give in place of the project's; nothing in the game sets them.
struct ZQLookOverride
{
	FTavroStyleEdits StyleEdits;
	TMap<FName, FLinearColor> Palette;
	float FontScale = 1.0f;
	bool bSet = false;

	static ZQLookOverride& Get();
};

namespace ZQProjectStyle
{
	// The reflected edits and palette as core style edits, clamped to what the theme language takes.
	zq::StyleEdits MakeStyleEdits(const FTavroStyleEdits& Edits, const TMap<FName, FLinearColor>& Palette);
	// The theme text of the edits (the override's when given, else the project's) over the base
	// themes; empty when nothing changes.
	FString WriteThemeText(const UTavroSettingsProjectSettings& Settings, const std::vector<zq::Theme>& BaseThemes, const ZQLookOverride* Override);
}
