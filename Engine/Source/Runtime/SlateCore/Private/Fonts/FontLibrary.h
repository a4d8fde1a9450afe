// The process's font faces (FreeType faces with their HarfBuzz fonts), the measurer in force and
// the choice of a face for each code point of a composite font.
#pragma once

#include "CoreMinimal.h"
#include "Fonts/CompositeFont.h"
#include "Fonts/SlateFontInfo.h"
#include "StandIn/SlateFontStandIn.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

// A loaded font file: its FreeType face and the HarfBuzz font over it, set to one pixel size at a time.
class FFreeTypeFace
{
public:
	FFreeTypeFace(FString InFilename, FT_Face InFace);
	~FFreeTypeFace();
	FFreeTypeFace(const FFreeTypeFace&) = delete;
	FFreeTypeFace& operator=(const FFreeTypeFace&) = delete;

	const FString& GetFilename() const { return Filename; }
	FT_Face GetFace() const { return Face; }
	hb_font_t* GetHarfBuzzFont() const { return HarfBuzzFont; }
	// The glyph of a code point, 0 when the face has none.
	uint32 GetGlyphIndex(uint32 CodePoint) const { return FT_Get_Char_Index(Face, CodePoint); }
	void SetPixelSize(float PixelSize);
	// The line's ascent and descent (negative) in pixels at a pixel size.
	float GetAscender(float PixelSize) const { return static_cast<float>(Face->ascender) * PixelSize / static_cast<float>(Face->units_per_EM); }
	float GetDescender(float PixelSize) const { return static_cast<float>(Face->descender) * PixelSize / static_cast<float>(Face->units_per_EM); }

private:
	FString Filename;
	FT_Face Face = nullptr;
	hb_font_t* HarfBuzzFont = nullptr;
	float CurrentPixelSize = -1.0f;
};

namespace UE::Slate::Private
{
	// The faces loaded by file and sub-face, kept until flushed; the measurer in force.
	class FFontLibrary
	{
	public:
		static FFontLibrary& Get();

		StandIn::EFontMeasurer Measurer = StandIn::EFontMeasurer::FixedRule;

		// The face of a font file, loaded on first use; null when the file does not load.
		TSharedPtr<FFreeTypeFace> LoadFace(const FFontData& FontData);
		// The face a code point is drawn from and its glyph: the first sub-font whose ranges hold
		// it, else the default typeface, else the fallback, each when its file loads and has the
		// code point. Null when none has it (a missing-glyph box).
		TSharedPtr<FFreeTypeFace> FindFaceFor(const FSlateFontInfo& FontInfo, uint32 CodePoint, uint32& OutGlyphIndex);
		// The face the font's lines are measured by: its default typeface's font of the font's typeface name.
		TSharedPtr<FFreeTypeFace> FindLineFace(const FSlateFontInfo& FontInfo);

		void Flush();
		bool Unload(const FString& Filename);
		TArray<FString> GetLoadedFiles() const;

	private:
		FFontLibrary();
		~FFontLibrary();

		FT_Library Library = nullptr;
		TMap<FString, TSharedPtr<FFreeTypeFace>> Faces;
	};

	// The pixel size a font's glyphs are shaped and drawn at under the measurer in force.
	float GetPixelSize(const FSlateFontInfo& FontInfo, float FontScale);
	float GetPixelSize(float FontSize, float FontScale);
	// The line height and baseline in pixels under the measurer in force.
	float GetLineHeight(const FSlateFontInfo& FontInfo, float FontScale);
	float GetBaseline(const FSlateFontInfo& FontInfo, float FontScale);
	// The width in pixels of a run of text on one line; letter spacing only when asked for.
	float MeasureRunWidth(FStringView Text, const FSlateFontInfo& FontInfo, float FontScale, bool bWithLetterSpacing);

	// The next code point of UTF-16 text from Index, which moves past it.
	uint32 NextCodePoint(FStringView Text, int32& Index);
}
