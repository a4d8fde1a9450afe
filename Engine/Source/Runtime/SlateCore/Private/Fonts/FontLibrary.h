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
		// Texts the font cache was asked to shape since the world was reset.
		int32 NumShapedTexts = 0;

		// The face of a font file, loaded on first use; null when the file does not load.
		TSharedPtr<FFreeTypeFace> LoadFace(const FFontData& FontData);
		// The face a code point is drawn from and its glyph: the first sub-font whose ranges hold
		// it, else the default typeface, else the fallback, each when its file loads and has the
		// code point. Null when none has it (a missing-glyph box).
		TSharedPtr<FFreeTypeFace> FindFaceFor(const FSlateFontInfo& FontInfo, uint32 CodePoint, uint32& OutGlyphIndex);
		// The face the font's lines are measured by: its default typeface's font of the font's typeface name.
		TSharedPtr<FFreeTypeFace> FindLineFace(const FSlateFontInfo& FontInfo);

		// Widths measured with the real fonts, by text, font and scale, kept until a flush (and
		// emptied whole when full), as the engine's measure service caches them. A key holds its
		// font, as the engine's holds the font info: a font let go while its widths are kept is not
		// mistaken for a new one made at its address.
		struct FMeasureKey
		{
			FString Text;
			TSharedPtr<const FCompositeFont> Font;
			FName Typeface;
			float Size = 0.0f;
			int32 LetterSpacing = 0;
			float Scale = 0.0f;

			bool operator==(const FMeasureKey& Other) const
			{
				return Font == Other.Font && Typeface == Other.Typeface && Size == Other.Size && LetterSpacing == Other.LetterSpacing && Scale == Other.Scale &&
					Text.Equals(Other.Text, ESearchCase::CaseSensitive);
			}
			friend uint32 GetTypeHash(const FMeasureKey& Key)
			{
				return HashCombine(HashCombine(GetTypeHash(Key.Text), PointerHash(Key.Font.Get())), HashCombine(GetTypeHash(Key.Size), GetTypeHash(Key.Scale) + static_cast<uint32>(Key.LetterSpacing)));
			}
		};
		static constexpr int32 MaxMeasuredWidths = 8192;
		TMap<FMeasureKey, float> MeasuredWidths;

		// Glyphs rasterized for drawing, by face, glyph, pixel size and outline, kept until a flush.
		struct FGlyphKey
		{
			const FFreeTypeFace* Face = nullptr;
			uint32 GlyphIndex = 0;
			float PixelSize = 0.0f;
			float OutlineRadius = 0.0f;

			bool operator==(const FGlyphKey& Other) const = default;
			friend uint32 GetTypeHash(const FGlyphKey& Key)
			{
				return HashCombine(HashCombine(PointerHash(Key.Face), Key.GlyphIndex), HashCombine(GetTypeHash(Key.PixelSize), GetTypeHash(Key.OutlineRadius)));
			}
		};
		static constexpr int32 MaxGlyphBitmaps = 4096;
		TMap<FGlyphKey, StandIn::FGlyphBitmap> GlyphBitmaps;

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
