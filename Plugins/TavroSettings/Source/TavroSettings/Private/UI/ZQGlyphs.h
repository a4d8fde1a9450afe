// Input glyphs: a key of a pad family resolved into the picture and label that stand for it, its
// measures, and the painting of icons, plates, side marks and key caps.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "TavroSettingsInputTypes.h"
#include "UI/ZQKeyGlyph.h"
#include "UI/ZQStyleRecords.h"
#include "UI/ZQTextPaint.h"

class FSlateWindowElementList;
struct FGeometry;
struct FZQInputPromptStyle;

// How glyphs are painted.
struct FZQGlyphStyle
{
	// Glyph height in pixels.
	float Size = 30.0f;
	// Icon tint, key cap border and label colour.
	FLinearColor Color = FLinearColor::White;
	// Key cap fill and plate tint.
	FLinearColor Fill = FLinearColor(1.0f, 1.0f, 1.0f, 0.12f);
	// Key cap border width.
	float Stroke = 2.0f;
	// The label's text style; its size is the largest label size.
	FZQTextStyle Text;
	// Plates take the button's native colour.
	bool NativeColors = false;
	// The second candidate colour of an icon on a native-coloured plate.
	FLinearColor OnAccent = FLinearColor::Black;

	bool operator==(const FZQGlyphStyle& Other) const = default;

	// The glyph style of an input prompt: its size (at least 8), tint, plate tint, a stroke that
	// grows with the size, and its label text style in the tint.
	static FZQGlyphStyle FromPromptStyle(const FZQInputPromptStyle& PromptStyle);
};

// A key cap glyph as last drawn by a painter that draws it every frame: the key, family and style
// it was drawn for, the label it resolved to, its width and its label made ready. Glyphs drawn
// with an icon are drawn afresh each time.
struct FZQKeptKeyGlyph
{
	FKey Key;
	uint8 Family = 0;
	FZQGlyphStyle Style;
	uint32 LookRevision = 0;
	FText Label;
	float Width = 0.0f;
	FZQPreparedText LabelText;
	// The keycap's box at the opacity it was last drawn at; a negative opacity when none is kept.
	FZQBoxStyle Box;
	float BoxOpacity = -1.0f;
	bool bKept = false;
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

	// The key's glyph width in the style.
	float MeasureKeyGlyph(const FKey& Key, uint8 Family, const FZQGlyphStyle& Style, const FZQFontResolver& Resolver);
	// Paints the key's glyph centred on a point, on layers Layer to Layer + 4 (key cap at Layer, a
	// plate at Layer + 3, the icon at Layer + 4); returns its width, also when nothing is painted.
	float DrawKeyGlyph(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FKey& Key, uint8 Family, FVector2f Centre,
		const FZQGlyphStyle& Style, const FZQFontResolver& Resolver, float Opacity);
	// DrawKeyGlyph for a glyph drawn every frame: a key cap whose key, family, style, resolved
	// label, look revision (of the look the resolver's fonts come from) and fonts are those it was
	// kept for draws from what it keeps, measuring and shaping nothing.
	float DrawKeptKeyGlyph(FZQKeptKeyGlyph& Kept, uint32 LookRevision, FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FKey& Key,
		uint8 Family, FVector2f Centre, const FZQGlyphStyle& Style, const FZQFontResolver& Resolver, float Opacity);
	// Paints the glyph's icon (Which 0, with its plate and side mark) or its second icon (Which 1)
	// centred on a point; false when that icon is absent or the size is not positive.
	bool DrawGlyphIcon(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FZQKeyGlyph& Glyph, FVector2f Centre, float Size,
		const FZQGlyphStyle& Style, const FZQFontResolver& Resolver, float Opacity, uint8 Which);
	// The key cap's box: the style's fill, a border of its stroke in its colour, four equal radii.
	FZQBoxStyle MakeKeycapBoxStyle(const FZQGlyphStyle& Style, float Radius, float Opacity);

	// The pad family byte of a reflected glyph family: Xbox 1, PlayStation 2, Nintendo 3, Generic
	// 4, KeyboardMouse 5 (the keyboard family); Auto and Controller give 0, whose gamepad keys
	// take the Xbox family.
	uint8 ToPadFamily(ETavroGlyphFamily Family);
	// The reflected glyph family of a pad family byte: 1 to 4 the pads, anything else keyboard
	// and mouse.
	ETavroGlyphFamily FromPadFamily(uint8 PadFamily);
}
