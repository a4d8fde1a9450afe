// Mirrors the engine's Fonts/FontCache.h: FSlateFontCache and FShapedGlyphSequence, text shaped into glyphs of loaded font faces.
#pragma once

#include "CoreMinimal.h"
#include "Fonts/ShapedTextFwd.h"
#include "Fonts/SlateFontInfo.h"
#include "Internationalization/Text.h"

class FFreeTypeFace;

enum class ETextShapingMethod : uint8
{
	Auto = 0,
	KerningOnly,
	FullShaping,
};

// The face a glyph was shaped with, at the font size and scale it was shaped at.
struct FShapedGlyphFaceData
{
	FShapedGlyphFaceData(TWeakPtr<FFreeTypeFace> InFontFace, const uint32 InGlyphFlags, const float InFontSize, const float InFontScale)
		: FontFace(MoveTemp(InFontFace)), GlyphFlags(InGlyphFlags), FontSize(InFontSize), FontScale(InFontScale)
	{
	}

	// Empty once the font cache let the face go (a flush, or the face unloaded).
	TWeakPtr<FFreeTypeFace> FontFace;
	uint32 GlyphFlags = 0;
	// In points.
	float FontSize = 0.0f;
	float FontScale = 1.0f;
};

// One glyph of a shaped sequence. Advances and offsets are in pixels at the shaping scale.
struct FShapedGlyphEntry
{
	// Null for a character no face of the font could load: it is drawn as a missing-glyph box.
	TSharedPtr<FShapedGlyphFaceData> FontFaceData;
	uint32 GlyphIndex = 0;
	int32 SourceIndex = 0;
	float XAdvance = 0.0f;
	float YAdvance = 0.0f;
	float XOffset = 0.0f;
	float YOffset = 0.0f;
	int8 Kerning = 0;
	uint8 NumCharactersInGlyph = 1;
	uint8 NumGraphemeClustersInGlyph = 1;
	TextBiDi::ETextDirection TextDirection = TextBiDi::ETextDirection::LeftToRight;
	bool bIsVisible = true;
};

// Glyphs in drawing order from left to right, with the line's baseline and height.
class FShapedGlyphSequence
{
public:
	FShapedGlyphSequence(TArray<FShapedGlyphEntry> InGlyphsToRender, const int16 InTextBaseline, const uint16 InMaxTextHeight, const UObject* InFontMaterial,
		const FFontOutlineSettings& InOutlineSettings);
	FShapedGlyphSequence(const FShapedGlyphSequence&) = delete;
	FShapedGlyphSequence& operator=(const FShapedGlyphSequence&) = delete;

	const TArray<FShapedGlyphEntry>& GetGlyphsToRender() const { return GlyphsToRender; }
	// The sum of the advances, rounded to whole pixels.
	int32 GetMeasuredWidth() const { return MeasuredWidth; }
	// The line's height in pixels.
	uint16 GetMaxTextHeight() const { return MaxTextHeight; }
	// The distance from the line's bottom up to the baseline: zero or negative.
	int16 GetTextBaseline() const { return TextBaseline; }
	const UObject* GetFontMaterial() const { return FontMaterial; }
	const FFontOutlineSettings& GetFontOutlineSettings() const { return OutlineSettings; }

private:
	TArray<FShapedGlyphEntry> GlyphsToRender;
	int16 TextBaseline = 0;
	uint16 MaxTextHeight = 0;
	int32 MeasuredWidth = 0;
	const UObject* FontMaterial = nullptr;
	FFontOutlineSettings OutlineSettings;
};

// Shapes text into glyphs and keeps the font faces it loaded until it is flushed. The stand-in
// shapes by the measurer in force (StandIn/SlateFontStandIn.h): the fixed rule, whose glyphs still
// come from the real faces, or FreeType with HarfBuzz. Runs are laid out left to right.
class FSlateFontCache
{
public:
	FSlateFontCache() = default;
	virtual ~FSlateFontCache() = default;
	FSlateFontCache(const FSlateFontCache&) = delete;
	FSlateFontCache& operator=(const FSlateFontCache&) = delete;

	FShapedGlyphSequenceRef ShapeBidirectionalText(const FString& InText, const FSlateFontInfo& InFontInfo, const float InFontScale, const TextBiDi::ETextDirection InBaseDirection,
		const ETextShapingMethod InTextShapingMethod) const;
	FShapedGlyphSequenceRef ShapeUnidirectionalText(const FString& InText, const FSlateFontInfo& InFontInfo, const float InFontScale, const TextBiDi::ETextDirection InTextDirection,
		const ETextShapingMethod InTextShapingMethod) const;

	// The height of a line and its baseline (negative, up from the line's bottom) in pixels.
	uint16 GetMaxCharacterHeight(const FSlateFontInfo& InFontInfo, float FontScale) const;
	int16 GetBaseline(const FSlateFontInfo& InFontInfo, float FontScale) const;

	// Lets every loaded face go: glyphs shaped before no longer refer to a loaded face.
	void FlushData();
};
