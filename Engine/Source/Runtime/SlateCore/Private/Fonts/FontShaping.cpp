// Shaping and measuring text under the measurer in force: the fixed rule (real glyphs at the
// rule's advances) or FreeType faces shaped by HarfBuzz run by run, laid out left to right.

#include "Fonts/FontCache.h"
#include "Fonts/FontLibrary.h"
#include "Fonts/FontMeasure.h"

#include <cmath>

using namespace UE::Slate::Private;

namespace
{
	// A size of 12 becomes 16 pixels at scale 1. GetPixelSize applies this factor with real fonts
	// alone; the fixed rule takes the size itself as pixels.
	constexpr float PixelsPerPoint = 4.0f / 3.0f;

	bool UsesRealFonts()
	{
		return FFontLibrary::Get().Measurer == StandIn::EFontMeasurer::RealFonts;
	}

	// The fixed rule's advance of one code point, letter spacing included when asked for.
	float FixedAdvance(const FSlateFontInfo& FontInfo, float FontScale, bool bWithLetterSpacing)
	{
		const float Spacing = bWithLetterSpacing ? static_cast<float>(FontInfo.LetterSpacing) / 1000.0f : 0.0f;
		// Size 20 with a letter spacing of 100 at scale 2 gives 20 * (0.5 + 0.1) * 2 = 24 pixels.
		// A letter spacing below -500 would turn the advance negative, so it stops at zero and
		// text never runs backwards.
		return FMath::Max(0.0f, FontInfo.Size * (0.5f + Spacing)) * FontScale;
	}

	// Letter spacing in pixels: thousandths of the em.
	float LetterSpacingPixels(const FSlateFontInfo& FontInfo, float FontScale)
	{
		return static_cast<float>(FontInfo.LetterSpacing) / 1000.0f * GetPixelSize(FontInfo, FontScale);
	}

	// Appends the glyphs of a run of text drawn from one face (null: missing-glyph boxes).
	void ShapeRun(FStringView Text, int32 RunStart, int32 RunEnd, const TSharedPtr<FFreeTypeFace>& Face, const FSlateFontInfo& FontInfo, float FontScale,
		TArray<FShapedGlyphEntry>& OutGlyphs)
	{
		const float PixelSize = GetPixelSize(FontInfo, FontScale);
		const float Spacing = LetterSpacingPixels(FontInfo, FontScale);
		if (!Face)
		{
			// The loop has no step of its own: NextCodePoint moves Index, by two for a surrogate
			// pair, and the distance moved becomes NumCharactersInGlyph.
			for (int32 Index = RunStart; Index < RunEnd;)
			{
				FShapedGlyphEntry& Glyph = OutGlyphs.AddDefaulted_GetRef();
				Glyph.SourceIndex = Index;
				NextCodePoint(Text, Index);
				// A box is half an em wide, the same share of the size that the fixed rule gives a
				// code point.
				Glyph.XAdvance = FMath::Max(0.0f, 0.5f * PixelSize + Spacing);
				Glyph.NumCharactersInGlyph = static_cast<uint8>(Index - Glyph.SourceIndex);
			}
			return;
		}
		// The face is shared by fonts of different sizes and holds one size at a time, so the size
		// has to be set before HarfBuzz shapes with it.
		Face->SetPixelSize(PixelSize);
		hb_buffer_t* Buffer = hb_buffer_create();
		// The whole text is handed over with the run marked inside it, so HarfBuzz sees the
		// neighbouring characters and its clusters count from the start of the text, not of the
		// run. SourceIndex below relies on that. The cast requires TCHAR to be a 16-bit unit.
		hb_buffer_add_utf16(Buffer, reinterpret_cast<const uint16_t*>(Text.GetData()), Text.Len(), static_cast<unsigned int>(RunStart), RunEnd - RunStart);
		// Script and direction are guessed from the run's own characters, so one run gets one
		// direction however it is mixed.
		hb_buffer_guess_segment_properties(Buffer);
		hb_shape(Face->GetHarfBuzzFont(), Buffer, nullptr, 0);
		unsigned int NumGlyphs = 0;
		// Both arrays belong to the buffer, so their values are copied into the glyph entries
		// before the buffer is destroyed.
		const hb_glyph_info_t* Infos = hb_buffer_get_glyph_infos(Buffer, &NumGlyphs);
		const hb_glyph_position_t* Positions = hb_buffer_get_glyph_positions(Buffer, &NumGlyphs);
		const TSharedRef<FShapedGlyphFaceData> FaceData = MakeShared<FShapedGlyphFaceData>(Face, 0, FontInfo.Size, FontScale);
		const bool bRightToLeft = hb_buffer_get_direction(Buffer) == HB_DIRECTION_RTL;
		for (unsigned int GlyphNumber = 0; GlyphNumber < NumGlyphs; ++GlyphNumber)
		{
			FShapedGlyphEntry& Glyph = OutGlyphs.AddDefaulted_GetRef();
			Glyph.FontFaceData = FaceData;
			Glyph.GlyphIndex = Infos[GlyphNumber].codepoint;
			Glyph.SourceIndex = static_cast<int32>(Infos[GlyphNumber].cluster);
			// Positions come in 64ths of a pixel: 640 is an advance of 10. The spacing is added
			// per glyph rather than per code point, so a ligature takes it once.
			Glyph.XAdvance = static_cast<float>(Positions[GlyphNumber].x_advance) / 64.0f + Spacing;
			Glyph.XOffset = static_cast<float>(Positions[GlyphNumber].x_offset) / 64.0f;
			// HarfBuzz's offsets grow upwards; the glyph's grow downwards, as pixel rows do.
			Glyph.YOffset = -static_cast<float>(Positions[GlyphNumber].y_offset) / 64.0f;
			Glyph.TextDirection = bRightToLeft ? TextBiDi::ETextDirection::RightToLeft : TextBiDi::ETextDirection::LeftToRight;
		}
		hb_buffer_destroy(Buffer);
	}

	// Shapes a whole text into one sequence. Real fonts go through HarfBuzz a run at a time, where
	// glyph and character counts may differ; the fixed rule gives one glyph per code point, all
	// with the same advance. Empty text yields no glyphs but still carries the font's line height
	// and baseline.
	FShapedGlyphSequenceRef ShapeText(const FString& InText, const FSlateFontInfo& FontInfo, float FontScale)
	{
		FFontLibrary& Library = FFontLibrary::Get();
		const FStringView Text(InText);
		TArray<FShapedGlyphEntry> Glyphs;
		if (UsesRealFonts())
		{
			// Runs of code points that take the same face, each shaped on its own.
			int32 RunStart = 0;
			TSharedPtr<FFreeTypeFace> RunFace;
			for (int32 Index = 0; Index < Text.Len();)
			{
				const int32 Start = Index;
				uint32 GlyphIndex = 0;
				// The lookup serves to choose the face here; its glyph index is dropped because
				// HarfBuzz picks the glyphs itself when the run is shaped.
				TSharedPtr<FFreeTypeFace> Face = Library.FindFaceFor(FontInfo, NextCodePoint(Text, Index), GlyphIndex);
				// The first test keeps the opening code point from closing an empty run. With two
				// characters in one face and a third in another, the change is seen at Start 2:
				// characters 0 and 1 are shaped and the next run starts at 2. Null faces compare
				// equal, so neighbouring missing characters share a run.
				if (Start > RunStart && Face != RunFace)
				{
					ShapeRun(Text, RunStart, Start, RunFace, FontInfo, FontScale, Glyphs);
					RunStart = Start;
				}
				RunFace = MoveTemp(Face);
			}
			// The loop closes a run when the face changes, so the last one is still open here.
			if (RunStart < Text.Len())
			{
				ShapeRun(Text, RunStart, Text.Len(), RunFace, FontInfo, FontScale, Glyphs);
			}
		}
		else
		{
			const float Advance = FixedAdvance(FontInfo, FontScale, true);
			TSharedPtr<FFreeTypeFace> LastFace;
			TSharedPtr<FShapedGlyphFaceData> LastFaceData;
			for (int32 Index = 0; Index < Text.Len();)
			{
				FShapedGlyphEntry& Glyph = Glyphs.AddDefaulted_GetRef();
				Glyph.SourceIndex = Index;
				TSharedPtr<FFreeTypeFace> Face = Library.FindFaceFor(FontInfo, NextCodePoint(Text, Index), Glyph.GlyphIndex);
				// A code point without a face leaves the last face in place, so text that returns
				// to that face after a gap reuses its face data.
				if (Face && Face != LastFace)
				{
					LastFaceData = MakeShared<FShapedGlyphFaceData>(Face, 0, FontInfo.Size, FontScale);
					LastFace = Face;
				}
				Glyph.FontFaceData = Face ? LastFaceData : nullptr;
				Glyph.XAdvance = Advance;
				Glyph.NumCharactersInGlyph = static_cast<uint8>(Index - Glyph.SourceIndex);
			}
		}
		const float LineHeight = GetLineHeight(FontInfo, FontScale);
		// The baseline is rounded down and the height up: -3.2 becomes -4 and 14.4 becomes 15.
		// FSlateFontCache's GetBaseline and GetMaxCharacterHeight round the same way, and the
		// results must agree.
		return MakeShared<FShapedGlyphSequence>(MoveTemp(Glyphs), static_cast<int16>(std::floor(GetBaseline(FontInfo, FontScale))),
			static_cast<uint16>(FMath::CeilToInt(LineHeight)), nullptr, FontInfo.OutlineSettings);
	}
}

// --- Shared measures ---

uint32 UE::Slate::Private::NextCodePoint(FStringView Text, int32& Index)
{
	// Index must be inside the text on entry. It moves by at least one, which is what ends the
	// callers' loops.
	const uint32 Unit = static_cast<uint32>(Text[Index++]);
	if (Unit >= 0xD800 && Unit <= 0xDBFF && Index < Text.Len())
	{
		const uint32 Low = static_cast<uint32>(Text[Index]);
		if (Low >= 0xDC00 && Low <= 0xDFFF)
		{
			++Index;
			// The units D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
			return 0x10000 + ((Unit - 0xD800) << 10) + (Low - 0xDC00);
		}
	}
	// A surrogate without its partner comes back as it stands and counts as one code point.
	return Unit;
}

float UE::Slate::Private::GetPixelSize(float FontSize, float FontScale)
{
	// Size 12 at scale 2 is 32 pixels with real fonts and 24 under the fixed rule.
	return FontSize * FontScale * (UsesRealFonts() ? PixelsPerPoint : 1.0f);
}

float UE::Slate::Private::GetPixelSize(const FSlateFontInfo& FontInfo, float FontScale)
{
	return GetPixelSize(FontInfo.Size, FontScale);
}

float UE::Slate::Private::GetLineHeight(const FSlateFontInfo& FontInfo, float FontScale)
{
	if (UsesRealFonts())
	{
		const float PixelSize = GetPixelSize(FontInfo, FontScale);
		if (const TSharedPtr<FFreeTypeFace> Face = FFontLibrary::Get().FindLineFace(FontInfo))
		{
			// The descent is negative, so subtracting it adds its depth to the ascent.
			return Face->GetAscender(PixelSize) - Face->GetDescender(PixelSize);
		}
		return 1.2f * PixelSize;
	}
	return 1.2f * FontInfo.Size * FontScale;
}

float UE::Slate::Private::GetBaseline(const FSlateFontInfo& FontInfo, float FontScale)
{
	const float PixelSize = GetPixelSize(FontInfo, FontScale);
	const TSharedPtr<FFreeTypeFace> Face = FFontLibrary::Get().FindLineFace(FontInfo);
	if (!Face)
	{
		// The baseline is an offset from the bottom of the line, negative upwards; without a face
		// it sits a fifth of the pixel size above the bottom.
		return -0.2f * PixelSize;
	}
	// Under the fixed rule the face's line is centred in the rule's line.
	const float FaceHeight = Face->GetAscender(PixelSize) - Face->GetDescender(PixelSize);
	// With real fonts the two heights are equal and the descent alone remains. Under the fixed
	// rule, size 20 has a line of 24; a face with ascent 16 and descent -4 is 20 high, so the
	// baseline is -4 - 0.5 * 4 = -6.
	return Face->GetDescender(PixelSize) - 0.5f * (GetLineHeight(FontInfo, FontScale) - FaceHeight);
}

float UE::Slate::Private::MeasureRunWidth(FStringView Text, const FSlateFontInfo& FontInfo, float FontScale, bool bWithLetterSpacing)
{
	if (!UsesRealFonts())
	{
		int32 NumCodePoints = 0;
		for (int32 Index = 0; Index < Text.Len(); ++NumCodePoints)
		{
			NextCodePoint(Text, Index);
		}
		return FixedAdvance(FontInfo, FontScale, bWithLetterSpacing) * static_cast<float>(NumCodePoints);
	}
	FFontLibrary& Library = FFontLibrary::Get();
	// Spacing that was not asked for is keyed as zero, so fonts that differ in letter spacing
	// alone share one entry.
	FFontLibrary::FMeasureKey Key{FString(Text), FontInfo.CompositeFont, FontInfo.TypefaceFontName, FontInfo.Size, bWithLetterSpacing ? FontInfo.LetterSpacing : 0, FontScale};
	if (const float* Measured = Library.MeasuredWidths.Find(Key))
	{
		return *Measured;
	}
	FSlateFontInfo Font = FontInfo;
	// The width must be shaped with the spacing the key records, or the cached value would not
	// match its key.
	Font.LetterSpacing = Key.LetterSpacing;
	float Width = 0.0f;
	// Calling ShapeText directly keeps measuring out of NumShapedTexts, which counts requests to
	// the font cache.
	const FShapedGlyphSequenceRef Sequence = ShapeText(Key.Text, Font, FontScale);
	for (const FShapedGlyphEntry& Glyph : Sequence->GetGlyphsToRender())
	{
		Width += Glyph.XAdvance;
	}
	// Emptying before the add keeps the map from growing past its limit.
	if (Library.MeasuredWidths.Num() >= FFontLibrary::MaxMeasuredWidths)
	{
		Library.MeasuredWidths.Empty();
	}
	// The key gives up its text here, so this has to follow the shaping above, which reads it.
	Library.MeasuredWidths.Add(MoveTemp(Key), Width);
	return Width;
}

// --- The shaped sequence and the font cache ---

FShapedGlyphSequence::FShapedGlyphSequence(TArray<FShapedGlyphEntry> InGlyphsToRender, const int16 InTextBaseline, const uint16 InMaxTextHeight, const UObject* InFontMaterial,
	const FFontOutlineSettings& InOutlineSettings)
	: GlyphsToRender(MoveTemp(InGlyphsToRender)), TextBaseline(InTextBaseline), MaxTextHeight(InMaxTextHeight), FontMaterial(InFontMaterial), OutlineSettings(InOutlineSettings)
{
	float Width = 0.0f;
	// This walks the member, since the parameter of similar name has been moved from.
	for (const FShapedGlyphEntry& Glyph : GlyphsToRender)
	{
		Width += Glyph.XAdvance;
	}
	// The sum is rounded once, not glyph by glyph: three advances of 3.4 measure 10, not 9.
	MeasuredWidth = FMath::RoundToInt(Width);
}

FShapedGlyphSequenceRef FSlateFontCache::ShapeBidirectionalText(const FString& InText, const FSlateFontInfo& InFontInfo, const float InFontScale,
	const TextBiDi::ETextDirection InBaseDirection, const ETextShapingMethod InTextShapingMethod) const
{
	// Runs keep their own direction and are laid out left to right whatever the base direction.
	(void)InBaseDirection;
	(void)InTextShapingMethod;
	++FFontLibrary::Get().NumShapedTexts;
	return ShapeText(InText, InFontInfo, InFontScale);
}

FShapedGlyphSequenceRef FSlateFontCache::ShapeUnidirectionalText(const FString& InText, const FSlateFontInfo& InFontInfo, const float InFontScale,
	const TextBiDi::ETextDirection InTextDirection, const ETextShapingMethod InTextShapingMethod) const
{
	// Going through the bidirectional call counts the text once in NumShapedTexts.
	return ShapeBidirectionalText(InText, InFontInfo, InFontScale, InTextDirection, InTextShapingMethod);
}

uint16 FSlateFontCache::GetMaxCharacterHeight(const FSlateFontInfo& InFontInfo, float FontScale) const
{
	return static_cast<uint16>(FMath::CeilToInt(GetLineHeight(InFontInfo, FontScale)));
}

int16 FSlateFontCache::GetBaseline(const FSlateFontInfo& InFontInfo, float FontScale) const
{
	return static_cast<int16>(std::floor(UE::Slate::Private::GetBaseline(InFontInfo, FontScale)));
}

void FSlateFontCache::FlushData()
{
	FFontLibrary::Get().Flush();
}

// --- The font measure service ---

TSharedRef<FSlateFontMeasure> FSlateFontMeasure::Create()
{
	return MakeShared<FSlateFontMeasure>();
}

FVector2D FSlateFontMeasure::Measure(const FString& Text, const FSlateFontInfo& InFontInfo, float FontScale) const
{
	return Measure(FStringView(Text), InFontInfo, FontScale);
}

// Splits the text at line feeds and returns the widest line and the height of all lines, leaving
// letter spacing out. Under the fixed rule at size 20 and scale 1, lines of two and three
// characters measure 20 and 30 wide, so the result is 30 by 48. Empty text is one line high and
// has no width.
FVector2D FSlateFontMeasure::Measure(FStringView Text, const FSlateFontInfo& InFontInfo, float FontScale) const
{
	int32 NumLines = 1;
	float Widest = 0.0f;
	int32 LineStart = 0;
	// The loop runs one past the last character so that the final line, which has no line feed, is
	// measured too.
	for (int32 Index = 0; Index <= Text.Len(); ++Index)
	{
		if (Index == Text.Len() || Text[Index] == TEXT('\n'))
		{
			Widest = FMath::Max(Widest, MeasureRunWidth(Text.Mid(LineStart, Index - LineStart), InFontInfo, FontScale, false));
			NumLines += Index < Text.Len() ? 1 : 0;
			LineStart = Index + 1;
		}
	}
	return FVector2D(Widest, GetLineHeight(InFontInfo, FontScale) * static_cast<float>(NumLines));
}

uint16 FSlateFontMeasure::GetMaxCharacterHeight(const FSlateFontInfo& InFontInfo, float FontScale) const
{
	return static_cast<uint16>(FMath::CeilToInt(GetLineHeight(InFontInfo, FontScale)));
}

float FSlateFontMeasure::MeasureSpacedWidth(FStringView Text, const FSlateFontInfo& InFontInfo, float FontScale)
{
	// The text is taken as a single line; unlike Measure, nothing here splits it at line feeds.
	return MeasureRunWidth(Text, InFontInfo, FontScale, true);
}

float FSlateFontMeasure::GetLineHeight(const FSlateFontInfo& InFontInfo, float FontScale)
{
	return UE::Slate::Private::GetLineHeight(InFontInfo, FontScale);
}
