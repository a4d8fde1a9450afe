// Mirrors the engine's Fonts/FontMeasure.h: FSlateFontMeasure, the size text takes in a font.
#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"

// Measures text by the measurer in force (StandIn/SlateFontStandIn.h): the fixed rule, where each
// code point advances half the font size and a line is 1.2 times the size high, both times the
// scale, or the real fonts. "\n" starts a line and an empty text is one line high. Letter spacing
// is left out, as the engine's measure leaves it out.
class FSlateFontMeasure
{
public:
	static TSharedRef<FSlateFontMeasure> Create();

	FVector2D Measure(const FString& Text, const FSlateFontInfo& InFontInfo, float FontScale = 1.0f) const;
	FVector2D Measure(FStringView Text, const FSlateFontInfo& InFontInfo, float FontScale = 1.0f) const;
	// The height of one line.
	uint16 GetMaxCharacterHeight(const FSlateFontInfo& InFontInfo, float FontScale = 1.0f) const;

	// The width of a run of code points with the font's letter spacing, as text layout places them.
	static float MeasureSpacedWidth(FStringView Text, const FSlateFontInfo& InFontInfo, float FontScale);
	static float GetLineHeight(const FSlateFontInfo& InFontInfo, float FontScale);
};
