// Fonts of the menus: font files of the plugin and the engine, character-map coverage, composite
// fonts with script fallbacks, and the process-wide font cache.
#include "UI/ZQFontCache.h"

#include "Fonts/CompositeFont.h"
#include "HAL/FileManager.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Styling/CoreStyle.h"
#include "ZQFonts.h"
#include "ZQText.h"


namespace
{
	// Big-endian reads over a font file; the first read outside the bytes spoils the reader.
	class FFontBytes
	{
	public:
		// The reader keeps only a view, so the bytes must outlive it.
		explicit FFontBytes(TConstArrayView<uint8> InBytes) : Bytes(InBytes) {}

		uint32 U16(uint64 Offset) { return uint32(Read(Offset, 2)); }
		uint32 U32(uint64 Offset) { return uint32(Read(Offset, 4)); }
		bool IsGood() const { return bGood; }

	private:
		// Once a read has failed, every later one gives 0, so callers can run several reads and
		// test IsGood afterwards.
		uint64 Read(uint64 Offset, uint32 Count)
		{
			// Comparing the bytes left, instead of adding Count to Offset, cannot wrap round. Of
			// 100 bytes, a 4-byte read at 98 finds 2 left and fails.
			if (!bGood || Offset > uint64(Bytes.Num()) || uint64(Bytes.Num()) - Offset < Count)
			{
				bGood = false;
				return 0;
			}
			uint64 Value = 0;
			for (uint32 Index = 0; Index < Count; ++Index)
			{
				Value = (Value << 8) | Bytes[int32(Offset + Index)];
			}
			return Value;
		}

		TConstArrayView<uint8> Bytes;
		bool bGood = true;
	};

	constexpr uint32 FontTableTag(const char (&Text)[5])
	{
		// Packs the letters in the order U32 reads them, so "cmap" becomes 0x636D6170. The array
		// of 5 counts the terminator and makes a tag of another length fail to compile.
		return (uint32(uint8(Text[0])) << 24) | (uint32(uint8(Text[1])) << 16) | (uint32(uint8(Text[2])) << 8) | uint32(uint8(Text[3]));
	}

	// The glyph of a code point in a format 4 subtable (segments of 16-bit code points).
	uint32 LookUpFormat4(FFontBytes& Font, uint64 Table, int32 CodePoint)
	{
		if (CodePoint < 0 || CodePoint > 0xFFFF)
		{
			return 0;
		}
		// Twice the segment count, which is also the byte size of each of the four parallel 16-bit
		// arrays.
		const uint32 SegCountX2 = Font.U16(Table + 6);
		const uint64 EndCodes = Table + 14;
		// The extra 2 skips a padding word after the end codes. With 3 segments the arrays start
		// at 14, 22, 28 and 34 from the table.
		const uint64 StartCodes = EndCodes + SegCountX2 + 2;
		const uint64 Deltas = StartCodes + SegCountX2;
		const uint64 RangeOffsets = Deltas + SegCountX2;
		for (uint32 Segment = 0; Segment * 2 < SegCountX2 && Font.IsGood(); ++Segment)
		{
			// End codes ascend, so the first segment that ends at or after the code point is the
			// sole candidate; if it starts later, the code point falls in a gap.
			if (Font.U16(EndCodes + Segment * 2) < uint32(CodePoint))
			{
				continue;
			}
			const uint32 Start = Font.U16(StartCodes + Segment * 2);
			if (Start > uint32(CodePoint))
			{
				return 0;
			}
			const uint32 Delta = Font.U16(Deltas + Segment * 2);
			const uint64 RangeOffsetAt = RangeOffsets + Segment * 2;
			const uint32 RangeOffset = Font.U16(RangeOffsetAt);
			if (RangeOffset == 0)
			{
				// The sum wraps at 16 bits, which lets a delta act as negative: 0x0041 with 0xFFE3
				// gives glyph 0x0024.
				return (uint32(CodePoint) + Delta) & 0xFFFF;
			}
			// The range offset counts bytes from its own place in the array, hence RangeOffsetAt
			// as the base.
			const uint32 Glyph = Font.U16(RangeOffsetAt + RangeOffset + 2 * (uint32(CodePoint) - Start));
			// Glyph 0 means missing and must not have the delta added, or it would look like a
			// real glyph.
			return Glyph == 0 ? 0 : (Glyph + Delta) & 0xFFFF;
		}
		return 0;
	}

	// The glyph of a code point in a format 12 subtable (sequential groups).
	uint32 LookUpFormat12(FFontBytes& Font, uint64 Table, int32 CodePoint)
	{
		if (CodePoint < 0)
		{
			return 0;
		}
		const uint32 NumGroups = Font.U32(Table + 12);
		// The group count comes from the file; the IsGood test ends the loop at the first read
		// past the data, however large the count is.
		for (uint64 Group = 0; Group < NumGroups && Font.IsGood(); ++Group)
		{
			const uint64 At = Table + 16 + Group * 12;
			const uint32 First = Font.U32(At);
			const uint32 Last = Font.U32(At + 4);
			if (uint32(CodePoint) >= First && uint32(CodePoint) <= Last)
			{
				// Glyphs run in step with the code points: a group from 0x0400 with first glyph
				// 500 maps 0x0405 to 505.
				return Font.U32(At + 8) + (uint32(CodePoint) - First);
			}
		}
		return 0;
	}

	// The probes that decide whether a font needs a script's fallback.
	const int32 CyrillicProbes[] = {0x0416, 0x0431, 0x044F};
	const int32 GreekProbes[] = {0x0391, 0x03B1, 0x03C9};
	const int32 ArabicProbes[] = {0x0627, 0x0644};
	const int32 ThaiProbes[] = {0x0E01, 0x0E2D};

	TArray<FInt32Range> MakeCharacterRanges(std::initializer_list<TPair<int32, int32>> Pairs)
	{
		TArray<FInt32Range> Ranges;
		for (const TPair<int32, int32>& Pair : Pairs)
		{
			Ranges.Add(FInt32Range::Inclusive(Pair.Key, Pair.Value));
		}
		return Ranges;
	}

	// Round half up with the result kept inside int32 (NaN gives 0).
	int32 RoundFontUnits(double Value)
	{
		return Value == Value ? FMath::RoundToInt(FMath::Clamp(Value, -1.0e9, 1.0e9)) : 0;
	}

	// FNV-1a over the path's characters in lower case: paths name one file whatever their case.
	uint64 HashPathIgnoringCase(const FString& Path)
	{
		uint64 Hash = 14695981039346656037ull;
		for (const TCHAR Char : Path)
		{
			Hash = (Hash ^ uint64(FChar::ToLower(Char))) * 1099511628211ull;
		}
		return Hash;
	}
}

FString ZQFonts::GetPluginFontDir()
{
	const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("TavroSettings"));
	// An empty result means the plugin was not found; FindPluginFontFile then gives up before
	// building any path.
	return Plugin ? FPaths::Combine(Plugin->GetBaseDir(), TEXT("Source"), TEXT("ThirdParty"), TEXT("Fonts")) : FString();
}

FString ZQFonts::GetEngineFontDir()
{
	return FPaths::Combine(FPaths::EngineContentDir(), TEXT("Slate"), TEXT("Fonts"));
}

FString ZQFonts::FindPluginFontFile(const FString& Reference)
{
	const FString Folder = GetPluginFontDir();
	if (Folder.IsEmpty())
	{
		return FString();
	}
	// The order of the candidates is the order of preference: the first that exists on disk wins,
	// and an empty string reports that none does.
	for (const std::string& Candidate : zq::FontPathCandidates(ZQText::ToStdString(Reference)))
	{
		FString Path = FPaths::Combine(Folder, ZQText::ToFString(Candidate));
		FPaths::NormalizeFilename(Path);
		if (IFileManager::Get().FileExists(*Path))
		{
			return Path;
		}
	}
	return FString();
}

FString ZQFonts::GetEngineFontFile(const FString& FontPath)
{
	// Only the file's own name is searched, so a folder called Bold has no influence.
	const FString Name = FPaths::GetBaseFilename(FontPath);
	const auto Has = [&Name](const TCHAR* Word) { return Name.Contains(Word, ESearchCase::IgnoreCase); };
	const TCHAR* File = TEXT("Roboto-Regular.ttf");
	// The first match wins, so a name holding both Bold and Light gets the bold file, and one with
	// none of the words stays Regular.
	if (Has(TEXT("Bold")) || Has(TEXT("Black")) || Has(TEXT("Heavy")))
	{
		File = TEXT("Roboto-Bold.ttf");
	}
	else if (Has(TEXT("Medium")))
	{
		File = TEXT("Roboto-Medium.ttf");
	}
	else if (Has(TEXT("Light")) || Has(TEXT("Thin")))
	{
		File = TEXT("Roboto-Light.ttf");
	}
	return FPaths::Combine(GetEngineFontDir(), File);
}

TArray<bool> ZQFonts::GetCodepointCoverage(const FString& FontPath, const TArray<int32>& CodePoints)
{
	TArray<uint8> Bytes;
	if (!FFileHelper::LoadFileToArray(Bytes, *FontPath))
	{
		// A file that cannot be loaded counts as covering nothing, which makes BuildCompositeFont
		// ask for each script's fallback.
		TArray<bool> None;
		None.SetNumZeroed(CodePoints.Num());
		return None;
	}
	return GetCodepointCoverage(TConstArrayView<uint8>(Bytes), CodePoints);
}

// Walks from the table directory to the character map, picks one subtable and looks every code
// point up in it. The result has one entry per code point in the same order, all false when the
// font cannot be read.
TArray<bool> ZQFonts::GetCodepointCoverage(TConstArrayView<uint8> FontBytes, const TArray<int32>& CodePoints)
{
	TArray<bool> Covered;
	Covered.SetNumZeroed(CodePoints.Num());
	if (FontBytes.Num() < 12)
	{
		return Covered;
	}
	FFontBytes Font(FontBytes);
	uint64 FontStart = 0;
	if (Font.U32(0) == FontTableTag("ttcf"))
	{
		// A collection: its first font.
		FontStart = Font.U32(12);
	}
	const uint32 NumTables = Font.U16(FontStart + 4);
	uint64 Cmap = 0;
	bool bHasCmap = false;
	for (uint32 Index = 0; Index < NumTables && Font.IsGood() && !bHasCmap; ++Index)
	{
		const uint64 Record = FontStart + 12 + uint64(Index) * 16;
		if (Font.U32(Record) == FontTableTag("cmap"))
		{
			// Table offsets count from the start of the file even inside a collection, so
			// FontStart is not added.
			Cmap = Font.U32(Record + 8);
			bHasCmap = true;
		}
	}
	if (!bHasCmap || !Font.IsGood())
	{
		return Covered;
	}

	// The best subtable: full Unicode (format 12) over the Basic Multilingual Plane (format 4).
	const uint32 NumEncodings = Font.U16(Cmap + 2);
	int32 BestScore = 0;
	uint64 Best = 0;
	for (uint32 Index = 0; Index < NumEncodings && Font.IsGood(); ++Index)
	{
		const uint64 Record = Cmap + 4 + uint64(Index) * 8;
		const uint32 Platform = Font.U16(Record);
		const uint32 Encoding = Font.U16(Record + 2);
		const uint64 Subtable = Cmap + Font.U32(Record + 4);
		const uint32 Format = Font.U16(Subtable);
		int32 Score = 0;
		// Platform 0 is Unicode and platform 3 Windows, where encoding 10 is full Unicode and 1
		// the Basic Multilingual Plane.
		if (Format == 12 && (Platform == 0 || (Platform == 3 && Encoding == 10)))
		{
			Score = 3;
		}
		else if (Format == 4 && (Platform == 0 || (Platform == 3 && Encoding == 1)))
		{
			Score = 2;
		}
		// Strictly greater, so the earlier of two equally good subtables is kept.
		if (Score > BestScore)
		{
			BestScore = Score;
			Best = Subtable;
		}
	}
	if (BestScore == 0 || !Font.IsGood())
	{
		return Covered;
	}

	for (int32 Index = 0; Index < CodePoints.Num(); ++Index)
	{
		const uint32 Glyph = BestScore == 3 ? LookUpFormat12(Font, Best, CodePoints[Index]) : LookUpFormat4(Font, Best, CodePoints[Index]);
		Covered[Index] = Glyph != 0;
	}
	if (!Font.IsGood())
	{
		// After a failed read the remaining lookups gave 0, so the answers are a mixture; all are
		// dropped and the font counts as covering nothing.
		Covered.Empty();
		Covered.SetNumZeroed(CodePoints.Num());
	}
	return Covered;
}

void ZQFonts::AddSubFont(FCompositeFont& Font, const FString& File, const TArray<FInt32Range>& Ranges)
{
	// A missing file adds no sub-font, so its ranges are left to the rest of the composite font.
	if (!IFileManager::Get().FileExists(*File))
	{
		return;
	}
	FCompositeSubFont& SubFont = Font.SubTypefaces.AddDefaulted_GetRef();
	SubFont.ScalingFactor = 1.0f;
	SubFont.CharacterRanges = Ranges;
	SubFont.Typeface.AppendFont(TEXT("Regular"), File, EFontHinting::Default, EFontLoadingPolicy::LazyLoad);
}

// Takes the file as the default typeface and adds a sub-font for each script whose probes are not
// all covered, then a last fallback for everything else. One missing probe is enough to hand over
// the script's whole ranges.
TSharedPtr<const FCompositeFont> ZQFonts::BuildCompositeFont(const FString& FontPath)
{
	const TSharedRef<FStandaloneCompositeFont> Font = MakeShared<FStandaloneCompositeFont>(TEXT("Regular"), FontPath, EFontHinting::Default, EFontLoadingPolicy::LazyLoad);

	TArray<int32> Probes;
	Probes.Append(CyrillicProbes, UE_ARRAY_COUNT(CyrillicProbes));
	Probes.Append(GreekProbes, UE_ARRAY_COUNT(GreekProbes));
	Probes.Append(ArabicProbes, UE_ARRAY_COUNT(ArabicProbes));
	Probes.Append(ThaiProbes, UE_ARRAY_COUNT(ThaiProbes));
	const TArray<bool> Covered = GetCodepointCoverage(FontPath, Probes);
	const auto AllCovered = [&Covered](int32 First, int32 Count) {
		for (int32 Index = First; Index < First + Count; ++Index)
		{
			if (!Covered[Index])
			{
				return false;
			}
		}
		return true;
	};
	// The indices follow the order of the appends above: Cyrillic 0 to 2, Greek 3 to 5, Arabic 6
	// and 7, Thai 8 and 9. A probe added to one list shifts those after it.
	const bool bCyrillic = AllCovered(0, 3);
	const bool bGreek = AllCovered(3, 3);
	const bool bArabic = AllCovered(6, 2);
	const bool bThai = AllCovered(8, 2);

	const FString EngineFonts = GetEngineFontDir();
	if (!bCyrillic || !bGreek)
	{
		// The font's own name picks the Roboto weight, so a bold font gets bold Cyrillic and
		// Greek.
		const FString Roboto = GetEngineFontFile(FontPath);
		if (!bCyrillic)
		{
			AddSubFont(*Font, Roboto, MakeCharacterRanges({{0x0400, 0x052F}, {0x1C80, 0x1C8F}, {0x2DE0, 0x2DFF}, {0xA640, 0xA69F}}));
		}
		if (!bGreek)
		{
			AddSubFont(*Font, Roboto, MakeCharacterRanges({{0x0370, 0x03FF}, {0x1F00, 0x1FFF}}));
		}
	}
	if (!bArabic)
	{
		AddSubFont(*Font, FPaths::Combine(EngineFonts, TEXT("NotoNaskhArabicUI-Regular.ttf")),
			MakeCharacterRanges({{0x0600, 0x06FF}, {0x0750, 0x077F}, {0x08A0, 0x08FF}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF}}));
	}
	if (!bThai)
	{
		AddSubFont(*Font, FPaths::Combine(EngineFonts, TEXT("NotoSansThai-Regular.ttf")), MakeCharacterRanges({{0x0E00, 0x0E7F}}));
	}
	const FString Fallback = FPaths::Combine(EngineFonts, TEXT("DroidSansFallback.ttf"));
	if (IFileManager::Get().FileExists(*Fallback))
	{
		Font->FallbackTypeface.Typeface.AppendFont(TEXT("Regular"), Fallback, EFontHinting::Default, EFontLoadingPolicy::LazyLoad);
	}
	return Font;
}

// Reduces the request to a rounded key and returns the cached font if there is one. Otherwise it
// finds or builds the path's composite font, wraps it with size, outline and spacing, and stores
// the result.
FSlateFontInfo ZQFonts::GetFont(const FString& FontPath, float SizePx, float Tracking, float OutlineSize, FLinearColor OutlineColor)
{
	const int32 OutlinePx = FMath::Max(RoundFontUnits(OutlineSize), 0);
	// Without an outline its colour has no effect, so it is left out of the key and requests that
	// differ only there share an entry.
	const uint32 ColorCode = OutlinePx >= 1 ? OutlineColor.ToFColor(true).ToPackedARGB() : 0;
	// Rounded before use, so a tracking of 0.03 gives 40 both in the key and in the font.
	const int32 Spacing = RoundFontUnits(double(Tracking) * 1333.3334);
	// 16 pixels become 12 points; sizes never fall below 1 point.
	const float Points = FMath::Max(SizePx * 0.75f, 1.0f);

	FZQFontCache& Cache = FZQFontCache::Get();
	FZQFontKey Key;
	Key.PathHash = HashPathIgnoringCase(FontPath);
	// Sizes are told apart to a hundredth of a point: 17 pixels are 12.75 points and give 1275.
	// NaN is caught first because it cannot be converted to an integer.
	Key.Hundredths = Points == Points ? static_cast<int64>(FMath::RoundToDouble(FMath::Clamp(double(Points), -1.0e13, 1.0e13) * 100.0)) : 0;
	Key.Spacing = Spacing;
	Key.OutlinePx = OutlinePx;
	Key.OutlineColor = ColorCode;
	if (const FZQFontEntry* Found = Cache.Infos.Find(Key))
	{
		// The key holds only a hash of the path, so the path itself is compared too; on a
		// collision the code goes on and the new entry replaces the old one.
		if (Found->Path.Equals(FontPath, ESearchCase::IgnoreCase))
		{
			return Found->Font;
		}
	}

	TSharedPtr<const FCompositeFont> Composite;
	// Composite fonts are kept by path alone, so all sizes and outlines share one and the coverage
	// probes read the file once.
	if (const TSharedPtr<const FCompositeFont>* Known = Cache.Composites.Find(FontPath))
	{
		Composite = *Known;
	}
	else
	{
		Composite = !FontPath.IsEmpty() && IFileManager::Get().FileExists(*FontPath) ? BuildCompositeFont(FontPath)
																				   : FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), Points).CompositeFont;
		// The default font is stored for a missing file as well, so a file that appears later is
		// not picked up until Composites is emptied.
		Cache.Composites.Add(FontPath, Composite);
	}

	FFontOutlineSettings Outline(OutlinePx, OutlineColor);
	Outline.bSeparateFillAlpha = false;
	Outline.bApplyOutlineToDropShadows = false;
	FSlateFontInfo Font(Composite, Points, TEXT("Regular"), Outline);
	Font.LetterSpacing = Spacing;
	// Infos is dropped as a whole when it has outgrown the limit, and the generation rises with
	// it. Composites stays, so refilling needs no font file to be probed again.
	if (Cache.Infos.Num() > FZQFontCache::MaxInfos)
	{
		Cache.Infos.Empty();
		++Cache.Generation;
	}
	Cache.Infos.Add(Key, FZQFontEntry{FontPath, Font});
	return Font;
}

FZQFontCache& FZQFontCache::Get()
{
	static FZQFontCache Cache;
	return Cache;
}

void FZQFontCache::Empty()
{
	// Unlike the size limit in GetFont, this drops the composite fonts too, so the next request
	// checks the font files afresh.
	Composites.Empty();
	Infos.Empty();
	++Generation;
}
