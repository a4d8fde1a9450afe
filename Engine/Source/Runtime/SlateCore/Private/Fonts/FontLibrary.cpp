// The process's font faces: loading a file once, choosing a face per code point, the engine's
// default composite font, flushing, and glyphs rasterized by FreeType for the software renderer.

#include "Fonts/FontLibrary.h"

#include "Fonts/FontCache.h"
#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "StandIn/CoreStandIn.h"
#include "Styling/CoreStyle.h"

#include <hb-ft.h>
#include FT_GLYPH_H
#include FT_STROKER_H

#include <cmath>

using namespace UE::Slate::Private;

// --- Faces ---

FFreeTypeFace::FFreeTypeFace(FString InFilename, FT_Face InFace) : Filename(MoveTemp(InFilename)), Face(InFace)
{
	// HarfBuzz takes its own reference on the face here, beside the one this object already holds.
	HarfBuzzFont = hb_ft_font_create_referenced(Face);
}

FFreeTypeFace::~FFreeTypeFace()
{
	// Drops HarfBuzz's reference first, then this object's own; the face is freed once both are
	// gone.
	hb_font_destroy(HarfBuzzFont);
	FT_Done_Face(Face);
}

// The face is shared by every size drawn from it, so set the size before loading a glyph. A size
// of 12.5 becomes 800 in 26.6 units.
void FFreeTypeFace::SetPixelSize(float PixelSize)
{
	if (PixelSize != CurrentPixelSize)
	{
		// Fractional sizes in 26.6 at 72 dots per inch, so that one point is one pixel.
		FT_Set_Char_Size(Face, 0, static_cast<FT_F26Dot6>(std::lround(PixelSize * 64.0f)), 72, 72);
		// HarfBuzz keeps metrics taken from the face, so it must be told of the new size or it
		// would go on shaping at the old one.
		hb_ft_font_changed(HarfBuzzFont);
		CurrentPixelSize = PixelSize;
	}
}

FFontLibrary& FFontLibrary::Get()
{
	static FFontLibrary Library;
	return Library;
}

FFontLibrary::FFontLibrary()
{
	FT_Init_FreeType(&Library);
	// Each test world starts from the fixed rule with no face loaded.
	StandIn::RegisterWorldReset(TEXT("SlateFonts"), 0, [this]() {
		// Capturing this works because the library is the function-local static in Get, which
		// lives until process exit.
		Flush();
		Measurer = StandIn::EFontMeasurer::FixedRule;
		NumShapedTexts = 0;
	});
}

FFontLibrary::~FFontLibrary()
{
	// Faces go before the FreeType library, since closing the library frees any faces left in it
	// and their destructors would then release them a second time.
	Faces.Empty();
	FT_Done_FreeType(Library);
}

// Gives the cached face for a file and sub-face, opening the file on the first request. Sub-face 2
// of a file is keyed as its name followed by "#2".
TSharedPtr<FFreeTypeFace> FFontLibrary::LoadFace(const FFontData& FontData)
{
	if (!FontData.HasFont())
	{
		return nullptr;
	}
	// A file's first face goes by its name, so that finding it makes no string.
	const int32 SubFace = FontData.GetSubFaceIndex();
	const FString SubFaceKey = SubFace == 0 ? FString() : FString::Printf(TEXT("%s#%d"), *FontData.GetFontFilename(), SubFace);
	const FString& Key = SubFace == 0 ? FontData.GetFontFilename() : SubFaceKey;
	if (const TSharedPtr<FFreeTypeFace>* Loaded = Faces.Find(Key))
	{
		// The entry found may itself be null, which is a remembered failure and keeps a bad file
		// from being opened on every lookup.
		return *Loaded;
	}
	FT_Face Face = nullptr;
	if (!IFileManager::Get().FileExists(*FontData.GetFontFilename())
		|| FT_New_Face(Library, TCHAR_TO_UTF8(*FontData.GetFontFilename()), FontData.GetSubFaceIndex(), &Face) != 0)
	{
		// A file that is missing or not a font is skipped; it is tried again after a flush.
		Faces.Add(Key, nullptr);
		return nullptr;
	}
	// From here the shared object owns the FreeType face and releases it in its destructor.
	TSharedPtr<FFreeTypeFace> Made = MakeShared<FFreeTypeFace>(FontData.GetFontFilename(), Face);
	Faces.Add(Key, Made);
	return Made;
}

namespace
{
	// The font of the typeface with the name, else its first font.
	const FTypefaceEntry* FindTypefaceEntry(const FTypeface& Typeface, const FName Name)
	{
		for (const FTypefaceEntry& Entry : Typeface.Fonts)
		{
			if (Entry.Name == Name)
			{
				return &Entry;
			}
		}
		return Typeface.Fonts.Num() > 0 ? &Typeface.Fonts[0] : nullptr;
	}
}

// Tries the sub-fonts whose ranges hold the code point, in order, then the default typeface, then
// the fallback. With the engine font, 0x0E01 tries the Thai file first, while 0x41 goes straight
// to the default typeface. When nothing has the character the result is null and the glyph index
// 0.
TSharedPtr<FFreeTypeFace> FFontLibrary::FindFaceFor(const FSlateFontInfo& FontInfo, uint32 CodePoint, uint32& OutGlyphIndex)
{
	OutGlyphIndex = 0;
	const FCompositeFont* Composite = FontInfo.GetCompositeFont();
	if (!Composite)
	{
		return nullptr;
	}
	auto TryTypeface = [&](const FTypeface& Typeface) -> TSharedPtr<FFreeTypeFace> {
		// The requested typeface name is applied to sub-fonts too, so "Bold" on one that has only
		// "Regular" takes that first font.
		const FTypefaceEntry* Entry = FindTypefaceEntry(Typeface, FontInfo.TypefaceFontName);
		TSharedPtr<FFreeTypeFace> Face = Entry ? LoadFace(Entry->Font) : nullptr;
		const uint32 GlyphIndex = Face ? Face->GetGlyphIndex(CodePoint) : 0;
		// Glyph 0 is a font's missing-character glyph, so it counts as not found and the search
		// moves on.
		if (GlyphIndex == 0)
		{
			return nullptr;
		}
		OutGlyphIndex = GlyphIndex;
		return Face;
	};
	for (const FCompositeSubFont& SubFont : Composite->SubTypefaces)
	{
		for (const FInt32Range& Range : SubFont.CharacterRanges)
		{
			if (Range.Contains(static_cast<int32>(CodePoint)))
			{
				if (TSharedPtr<FFreeTypeFace> Face = TryTypeface(SubFont.Typeface))
				{
					return Face;
				}
				// Leaves this sub-font's ranges only, since another match would try the same
				// typeface again; later sub-fonts still get their turn.
				break;
			}
		}
	}
	if (TSharedPtr<FFreeTypeFace> Face = TryTypeface(Composite->DefaultTypeface))
	{
		return Face;
	}
	return TryTypeface(Composite->FallbackTypeface.Typeface);
}

// Picks a face without looking at any character: only the default typeface counts, never a
// sub-font or the fallback.
TSharedPtr<FFreeTypeFace> FFontLibrary::FindLineFace(const FSlateFontInfo& FontInfo)
{
	const FCompositeFont* Composite = FontInfo.GetCompositeFont();
	const FTypefaceEntry* Entry = Composite ? FindTypefaceEntry(Composite->DefaultTypeface, FontInfo.TypefaceFontName) : nullptr;
	return Entry ? LoadFace(Entry->Font) : nullptr;
}

void FFontLibrary::Flush()
{
	Faces.Empty();
	MeasuredWidths.Empty();
	// Bitmaps are keyed by the face's address, which a face loaded later could reuse, so they must
	// go together with the faces.
	GlyphBitmaps.Empty();
}

bool FFontLibrary::Unload(const FString& Filename)
{
	bool bUnloaded = false;
	for (auto It = Faces.CreateIterator(); It; ++It)
	{
		// Compares the file name, not the key, and does not stop at the first match, because
		// several sub-faces of one file have separate entries. Null entries for failed files stay
		// until a flush.
		if (It->Value && It->Value->GetFilename() == Filename)
		{
			It.RemoveCurrent();
			bUnloaded = true;
			MeasuredWidths.Empty();
			GlyphBitmaps.Empty();
		}
	}
	return bUnloaded;
}

TArray<FString> FFontLibrary::GetLoadedFiles() const
{
	TArray<FString> Files;
	for (const auto& Pair : Faces)
	{
		if (Pair.Value)
		{
			// A file loaded for several sub-faces is listed once.
			Files.AddUnique(Pair.Value->GetFilename());
		}
	}
	return Files;
}

// --- The engine's default font ---

FSlateFontInfo FCoreStyle::GetDefaultFontStyle(const FName InTypefaceName, const float InSize, const FFontOutlineSettings& InOutlineSettings)
{
	// Made again when the engine's content folder moves (each test world has its own).
	static FString MadeFor;
	static TSharedPtr<const FCompositeFont> Font;
	const FString FontDir = FPaths::EngineContentDir() / TEXT("Slate/Fonts");
	if (!Font || MadeFor != FontDir)
	{
		auto Make = [&FontDir](const TCHAR* File) { return FontDir / File; };
		// A plain composite font: it outlives the object system's referencer list at process exit.
		TSharedRef<FCompositeFont> Engine = MakeShared<FCompositeFont>(TEXT("Regular"), Make(TEXT("Roboto-Regular.ttf")), EFontHinting::Default, EFontLoadingPolicy::LazyLoad);
		Engine->DefaultTypeface.AppendFont(TEXT("Bold"), Make(TEXT("Roboto-Bold.ttf")), EFontHinting::Default, EFontLoadingPolicy::LazyLoad);
		Engine->DefaultTypeface.AppendFont(TEXT("Medium"), Make(TEXT("Roboto-Medium.ttf")), EFontHinting::Default, EFontLoadingPolicy::LazyLoad);
		Engine->DefaultTypeface.AppendFont(TEXT("Light"), Make(TEXT("Roboto-Light.ttf")), EFontHinting::Default, EFontLoadingPolicy::LazyLoad);
		auto AddSubFont = [&](const TCHAR* File, std::initializer_list<TPair<int32, int32>> Ranges) {
			// This reference points into the array and is good only until the next sub-font is
			// added, so it is not kept past the call.
			FCompositeSubFont& SubFont = Engine->SubTypefaces.AddDefaulted_GetRef();
			SubFont.Typeface.AppendFont(TEXT("Regular"), Make(File), EFontHinting::Default, EFontLoadingPolicy::LazyLoad);
			for (const TPair<int32, int32>& Range : Ranges)
			{
				// Both ends belong to the range, so 0x0E7F still counts as Thai.
				SubFont.CharacterRanges.Add(FInt32Range::Inclusive(Range.Key, Range.Value));
			}
		};
		AddSubFont(TEXT("NotoNaskhArabicUI-Regular.ttf"), {{0x0600, 0x06FF}, {0x0750, 0x077F}, {0x08A0, 0x08FF}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF}});
		AddSubFont(TEXT("NotoSansThai-Regular.ttf"), {{0x0E00, 0x0E7F}});
		Engine->FallbackTypeface.Typeface.AppendFont(TEXT("Regular"), Make(TEXT("DroidSansFallback.ttf")), EFontHinting::Default, EFontLoadingPolicy::LazyLoad);
		Font = Engine;
		MadeFor = FontDir;
	}
	return FSlateFontInfo(Font, InSize, InTypefaceName, InOutlineSettings);
}

// --- Test hooks ---

void StandIn::SetFontMeasurer(EFontMeasurer Measurer)
{
	FFontLibrary::Get().Measurer = Measurer;
}

StandIn::EFontMeasurer StandIn::GetFontMeasurer()
{
	return FFontLibrary::Get().Measurer;
}

int32 StandIn::GetNumShapedTexts()
{
	return FFontLibrary::Get().NumShapedTexts;
}

TArray<FString> StandIn::GetLoadedFontFaces()
{
	return FFontLibrary::Get().GetLoadedFiles();
}

bool StandIn::UnloadFontFace(const FString& Filename)
{
	return FFontLibrary::Get().Unload(Filename);
}

FString StandIn::GetGlyphFontFile(const FShapedGlyphEntry& Glyph)
{
	// The glyph holds its face weakly, so after a flush or unload the pin can fail and the name
	// comes back empty.
	const TSharedPtr<FFreeTypeFace> Face = Glyph.FontFaceData ? Glyph.FontFaceData->FontFace.Pin() : nullptr;
	return Face ? Face->GetFilename() : FString();
}

float StandIn::GetGlyphPixelSize(const FShapedGlyphEntry& Glyph)
{
	return Glyph.FontFaceData ? GetPixelSize(Glyph.FontFaceData->FontSize, Glyph.FontFaceData->FontScale) : 0.0f;
}

// Returns the cached coverage bitmap or draws and caches it. The pointer leads into the cache, so
// use or copy it before another glyph is drawn or the faces are flushed. Failures return null and
// are not remembered.
const StandIn::FGlyphBitmap* StandIn::FindGlyphBitmap(const FShapedGlyphEntry& Glyph, float OutlineRadius)
{
	const TSharedPtr<FFreeTypeFace> Face = Glyph.FontFaceData ? Glyph.FontFaceData->FontFace.Pin() : nullptr;
	if (!Face)
	{
		return nullptr;
	}
	FFontLibrary& Library = FFontLibrary::Get();
	const FFontLibrary::FGlyphKey Key{Face.Get(), Glyph.GlyphIndex, GetGlyphPixelSize(Glyph), OutlineRadius};
	if (const FGlyphBitmap* Drawn = Library.GlyphBitmaps.Find(Key))
	{
		return Drawn;
	}
	if (Library.GlyphBitmaps.Num() >= FFontLibrary::MaxGlyphBitmaps)
	{
		// A full cache is emptied whole rather than trimmed, which keeps the bound simple but ends
		// every pointer handed out before.
		Library.GlyphBitmaps.Empty();
	}
	Face->SetPixelSize(Key.PixelSize);
	if (FT_Load_Glyph(Face->GetFace(), Glyph.GlyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
	{
		return nullptr;
	}
	FT_Glyph Image = nullptr;
	// Copies the glyph out of the face's slot, so from here Image must be freed on every path.
	if (FT_Get_Glyph(Face->GetFace()->glyph, &Image) != 0)
	{
		return nullptr;
	}
	// Only outline glyphs can be stroked. The radius is in 26.6 units, so 1.5 pixels becomes 96.
	if (OutlineRadius > 0.0f && Image->format == FT_GLYPH_FORMAT_OUTLINE)
	{
		FT_Stroker Stroker = nullptr;
		FT_Stroker_New(Image->library, &Stroker);
		FT_Stroker_Set(Stroker, static_cast<FT_Fixed>(std::lround(OutlineRadius * 64.0f)), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
		// Replaces Image with its outer border, which fills as the glyph grown by the radius; the
		// last argument frees the unstroked one.
		FT_Glyph_StrokeBorder(&Image, Stroker, false, true);
		FT_Stroker_Done(Stroker);
	}
	// On success the conversion frees the old image and leaves a bitmap in its place; on failure
	// the old image remains and is released below.
	if (FT_Glyph_To_Bitmap(&Image, FT_RENDER_MODE_NORMAL, nullptr, true) != 0)
	{
		FT_Done_Glyph(Image);
		return nullptr;
	}
	const FT_BitmapGlyph Bitmap = reinterpret_cast<FT_BitmapGlyph>(Image);
	FGlyphBitmap OutBitmap;
	OutBitmap.Left = Bitmap->left;
	// FreeType measures the top upwards from the baseline; negated, a top of 10 becomes -10 with y
	// pointing down.
	OutBitmap.Top = -Bitmap->top;
	OutBitmap.Width = static_cast<int32>(Bitmap->bitmap.width);
	OutBitmap.Height = static_cast<int32>(Bitmap->bitmap.rows);
	OutBitmap.Coverage.SetNumUninitialized(OutBitmap.Width * OutBitmap.Height);
	for (int32 Row = 0; Row < OutBitmap.Height; ++Row)
	{
		// Rows are stepped by the pitch, which can differ from the width; the copy packs them
		// tightly at the width.
		const uint8* Source = Bitmap->bitmap.buffer + static_cast<ptrdiff_t>(Row) * Bitmap->bitmap.pitch;
		for (int32 Column = 0; Column < OutBitmap.Width; ++Column)
		{
			OutBitmap.Coverage[Row * OutBitmap.Width + Column] = Source[Column];
		}
	}
	FT_Done_Glyph(Image);
	return &Library.GlyphBitmaps.Add(Key, MoveTemp(OutBitmap));
}

// Copies the bitmap out, so the result outlasts later changes to the cache. On false, OutBitmap is
// left as it was.
bool StandIn::RasterizeGlyph(const FShapedGlyphEntry& Glyph, float OutlineRadius, FGlyphBitmap& OutBitmap)
{
	const FGlyphBitmap* Drawn = FindGlyphBitmap(Glyph, OutlineRadius);
	if (Drawn)
	{
		OutBitmap = *Drawn;
	}
	return Drawn != nullptr;
}
