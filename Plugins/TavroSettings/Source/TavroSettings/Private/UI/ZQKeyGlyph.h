// A key resolved into the glyph that stands for it: its icons, label, side mark, key cap width and
// native colour, as the glyph manifest's cache holds it and the glyph painter measures it.
#pragma once

#include "CoreMinimal.h"
#include "UI/ZQTextPaint.h"

struct FZQGlyphStyle;

// A key as a glyph: a keyboard or pad icon with its plate and side mark, or a keycap label.
struct FZQKeyGlyph
{
	// 0 keyboard glyph or no manifest entry, 1 mouse glyph, 2 pad glyph.
	uint8 Kind = 0;
	FText Label;
	FString Icon;
	FString AltIcon;
	FString Plate;
	// "R" for the right-hand key of a pair that has an icon.
	FText SideMark;
	float CapWidth = 1.0f;
	// The controller's own colour of the button, linear; all zero when it has none.
	FLinearColor NativeColor = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
	// The pad family the glyph belongs to; 0 for keyboard and mouse glyphs.
	uint8 Family = 0;
	bool bFound = false;

	// The glyph's width at the style's size: its icon with the side mark, or its key cap.
	float MeasureWidth(const FZQGlyphStyle& Style, const FZQFontResolver& Resolver) const;
	// The width of the glyph's icon with its side mark at a size.
	float MeasureLabelWidth(float Size, const FZQGlyphStyle& Style, const FZQFontResolver& Resolver) const;
};
