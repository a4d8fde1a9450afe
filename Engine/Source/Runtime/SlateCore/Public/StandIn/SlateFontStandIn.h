// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// Which measurer the process's text uses, the font faces loaded, and glyphs as FreeType draws them.
// Engine-side code never includes this header.

#include "CoreMinimal.h"

struct FShapedGlyphEntry;

namespace StandIn
{
	// One measurer is in force per process: the fixed rule (each code point advances
	// Size x (0.5 + LetterSpacing / 1000), a line is 1.2 x Size high, both times the scale), which
	// tests use unless they pick the real fonts, or FreeType with HarfBuzz at a pixel size of
	// Size x 4/3 x scale, which the headless runner uses. A new test world starts with the fixed rule.
	enum class EFontMeasurer : uint8
	{
		FixedRule,
		RealFonts,
	};
	void SetFontMeasurer(EFontMeasurer Measurer);
	EFontMeasurer GetFontMeasurer();

	// How often the font cache was asked to shape a text (ShapeBidirectionalText, and
	// ShapeUnidirectionalText through it) since the world was reset; the software renderer's
	// plain text elements count too.
	int32 GetNumShapedTexts();

	// The font files whose faces are loaded, and unloading one of them (false when it was not
	// loaded): glyphs shaped with it no longer refer to a loaded face.
	TArray<FString> GetLoadedFontFaces();
	bool UnloadFontFace(const FString& Filename);

	// The file of the face a glyph was shaped with; empty for a missing-glyph box or a face let go.
	FString GetGlyphFontFile(const FShapedGlyphEntry& Glyph);

	// A glyph's 8-bit coverage as FreeType's grayscale rasterizer draws it at the pixel size the
	// measurer in force draws it at, its top-left corner at (Left, Top) pixels from the pen
	// position on the baseline (Top is negative above it). With an outline size, the outline
	// FreeType's stroker draws at that radius in pixels. False for a glyph without a loaded face.
	struct FGlyphBitmap
	{
		int32 Left = 0;
		int32 Top = 0;
		int32 Width = 0;
		int32 Height = 0;
		TArray<uint8> Coverage;
	};
	bool RasterizeGlyph(const FShapedGlyphEntry& Glyph, float OutlineRadius, FGlyphBitmap& OutBitmap);
	// The same, kept by the font cache: valid until the next glyph is rasterized or the cache flushed; null when false.
	const FGlyphBitmap* FindGlyphBitmap(const FShapedGlyphEntry& Glyph, float OutlineRadius);

	// The pixel size a glyph is drawn at: Size x 4/3 x scale with the real fonts, Size x scale under the fixed rule.
	float GetGlyphPixelSize(const FShapedGlyphEntry& Glyph);
}
