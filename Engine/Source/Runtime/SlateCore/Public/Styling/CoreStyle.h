// Mirrors the engine's Styling/CoreStyle.h: FCoreStyle, the engine's own style and default font.
#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"

class ISlateStyle;

// The core style ("WhiteBrush", "NoBrush") and the engine's default font.
class FCoreStyle
{
public:
	static const ISlateStyle& Get();
	// The engine font's typeface ("Regular", "Bold", ...) at a size in points.
	static FSlateFontInfo GetDefaultFontStyle(const FName InTypefaceName, const float InSize, const FFontOutlineSettings& InOutlineSettings = FFontOutlineSettings());
};
