// Input glyphs: a key of a pad family resolved into the picture and label that stand for it.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "TavroSettingsTypes.h"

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
};

namespace ZQGlyphs
{
	// The glyph of a key in a pad family (0 none, 1 Xbox, 2 PlayStation, 3 Nintendo, 4 generic, 5
	// and above the keyboard). The reference stays valid until the glyph cache is emptied: by a
	// manifest load, a culture change or a resolve that finds the cache full.
	const FZQKeyGlyph& ResolveKeyGlyph(const FKey& Key, uint8 Family);
	// The resolved glyph's label.
	FText GetKeyGlyphText(const FKey& Key, uint8 Family);
	// The label of a keyboard or mouse key: the manifest's English text, else the key's short name.
	FText GetKeycapLabel(const FKey& Key);

	// The pad family byte of a reflected glyph family: Xbox 1, PlayStation 2, Nintendo 3, Generic
	// 4, KeyboardMouse 5 (the keyboard family); Auto and Controller give 0, whose gamepad keys
	// take the Xbox family.
	uint8 ToPadFamily(ETavroGlyphFamily Family);
}
