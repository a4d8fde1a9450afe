// Fonts: which characters a font file covers, composite fonts with the engine's script fallbacks,
// the engine Roboto of a weight, the plugin font folder and the cache of engine fonts.
#include "Fonts/CompositeFont.h"
#include "MenuTestSupport.h"
#include "Misc/Paths.h"
#include "StandIn/FileStandIn.h"
#include "StandIn/PluginStandIn.h"
#include "Styling/CoreStyle.h"

using namespace ZQTestFonts;

namespace
{
	// Gives one digit per code point in the order asked, so "10010" means that the first and
	// fourth are covered. The view points into Bytes and makes no copy.
	std::string Covered(const std::string& Bytes, const TArray<int32>& CodePoints)
	{
		const TArray<bool> Result = ZQFonts::GetCodepointCoverage(TConstArrayView<uint8>(reinterpret_cast<const uint8*>(Bytes.data()), int32(Bytes.size())), CodePoints);
		std::string Text;
		for (const bool bCovered : Result)
		{
			Text += bCovered ? '1' : '0';
		}
		return Text;
	}

	// One line per typeface of the composite: "<kind> <file> <ranges>".
	std::string DescribeComposite(const FCompositeFont& Font)
	{
		// Folders are dropped so that the text does not depend on where the engine or the test
		// keeps its files. Entries are joined without a separator, and a typeface with no entries
		// gives an empty string.
		const auto Files = [](const FTypeface& Typeface) {
			std::string Text;
			for (const FTypefaceEntry& Entry : Typeface.Fonts)
			{
				Text += std::string(TCHAR_TO_UTF8(*Entry.Name.ToString())) + "=" + TCHAR_TO_UTF8(*FPaths::GetCleanFilename(Entry.Font.GetFontFilename()));
			}
			return Text;
		};
		std::string Text = "default " + Files(Font.DefaultTypeface) + "\n";
		for (const FCompositeSubFont& SubFont : Font.SubTypefaces)
		{
			Text += "sub " + Files(SubFont.Typeface);
			for (const FInt32Range& Range : SubFont.CharacterRanges)
			{
				// The longest text is a space, two values of eight hex digits, a hyphen and the
				// terminator, 19 bytes, so 32 are enough.
				char Bounds[32];
				std::snprintf(Bounds, sizeof(Bounds), " %04X-%04X", Range.GetLowerBoundValue(), Range.GetUpperBoundValue());
				Text += Bounds;
			}
			// A sub-font with a scaling factor other than 1 is marked, so a change of scale fails
			// the comparisons too.
			Text += SubFont.ScalingFactor == 1.0f ? "\n" : " (scaled)\n";
		}
		return Text + "fallback " + Files(Font.FallbackTypeface.Typeface) + "\n";
	}

	// The Cyrillic and Greek lines leave the file open because the Roboto chosen depends on the
	// weight of the main font. Arabic and Thai name one fixed file each and go into the expected
	// text without WithFile.
	const char* const CyrillicLine = "sub Regular=%s 0400-052F 1C80-1C8F 2DE0-2DFF A640-A69F\n";
	const char* const GreekLine = "sub Regular=%s 0370-03FF 1F00-1FFF\n";
	const char* const ArabicLine = "sub Regular=NotoNaskhArabicUI-Regular.ttf 0600-06FF 0750-077F 08A0-08FF FB50-FDFF FE70-FEFF\n";
	const char* const ThaiLine = "sub Regular=NotoSansThai-Regular.ttf 0E00-0E7F\n";

	// Line is used as the format, so it must hold exactly one %s. Text beyond 159 characters would
	// be cut off.
	std::string WithFile(const char* Line, const char* File)
	{
		char Text[160];
		std::snprintf(Text, sizeof(Text), Line, File);
		return Text;
	}
}

class FTavroFontTest : public FTavroMenuTest
{
protected:
	FString FontDir() const { return GetRootDir() + TEXT("Fonts/"); }
	// Writes the bytes as they are, valid font or not, and returns the full path so that it can be
	// handed straight to ZQFonts.
	FString WriteFont(const TCHAR* Name, const std::string& Bytes) const
	{
		const FString Path = FontDir() + Name;
		WriteFile(Path, Bytes);
		return Path;
	}
};

TEST(FontCoverageTest, CharacterMapsOfFormats4And12AnswerPerCodePoint)
{
	// 'A', 'z', the Cyrillic Zhe, an emoji beyond the Basic Multilingual Plane, and NUL.
	const TArray<int32> Probes = {0x41, 0x7A, 0x0416, 0x1F600, 0};
	// The segment covers A to Z, so of the probes 'A' is found and 'z' is not.
	const std::string Latin = Format4({{0x41, 0x5A, 10, {}}});
	const std::string Emoji = Format12({{0x41, 0x41, 7}, {0x1F600, 0x1F64F, 100}});
	// Despite its name this is a whole font. Later cases cut it themselves, one to its first 11
	// bytes and one by its last 6.
	const std::string Truncated = Sfnt({{"cmap", Cmap({{3, 1, Latin}})}});
	struct FCase
	{
		const char* Name;
		std::string Bytes;
		const char* Expected;
	};
	// Some cases guard a particular slip. Cut to 16 bits, 0x1F600 would be 0xF600, which lies
	// inside the segment 0x0400 to 0xFFFE, so the lookup must reject it first. In the glyph array
	// case 'z' has entry 0 and delta 2: adding the delta would invent glyph 2. The 16-byte
	// collection places its font at offset 256.
	const FCase Cases[] = {
		{"format 4 by delta", Sfnt({{"cmap", Cmap({{3, 1, Latin}})}}), "10000"},
		// A glyph array entry of 0 is no glyph; the others go through the delta.
		{"format 4 through its glyph array", Sfnt({{"cmap", Cmap({{0, 3, Format4({{0x41, 0x41, 0, {5}}, {0x7A, 0x7A, 2, {0}}})}})}}), "10000"},
		{"format 4 never covers past U+FFFF", Sfnt({{"cmap", Cmap({{3, 1, Format4({{0x0400, 0xFFFE, 1, {}}})}})}}), "00100"},
		{"format 12 by groups", Sfnt({{"cmap", Cmap({{3, 10, Emoji}})}}), "10010"},
		{"format 12 on platform 0", Sfnt({{"cmap", Cmap({{0, 4, Emoji}})}}), "10010"},
		// Full Unicode beats the Basic Multilingual Plane whatever the order of the records.
		{"format 12 is preferred to format 4", Sfnt({{"cmap", Cmap({{3, 1, Latin}, {3, 10, Emoji}})}}), "10010"},
		// Of two subtables of one score the first is used, even when it maps less.
		{"the first of equal scores", Sfnt({{"cmap", Cmap({{3, 1, Format4({})}, {0, 3, Latin}})}}), "00000"},
		{"format 4 under another encoding", Sfnt({{"cmap", Cmap({{3, 0, Latin}})}}), "00000"},
		{"a group starting at glyph 0", Sfnt({{"cmap", Cmap({{3, 10, Format12({{0x41, 0x42, 0}})}})}}), "00000"},
		{"a collection uses its first font", Collection({{"cmap", Cmap({{3, 10, Emoji}})}}), "10010"},
		{"a collection under 16 bytes", std::string("ttcf\0\0\0\0\0\0\0\1", 12), "00000"},
		{"a collection whose font lies past the end", std::string("ttcf\0\1\0\0\0\0\0\1\0\0\1\0", 16), "00000"},
		{"under 12 bytes", Truncated.substr(0, 11), "00000"},
		{"no cmap table", Sfnt({{"name", std::string(8, '\0')}}), "00000"},
		{"a cmap offset past the end", [] {
			 std::string Bytes = Sfnt({{"cmap", std::string(4, '\0')}});
			 // The table record follows the 12-byte header and keeps its offset 8 bytes in.
			 // Setting the top byte of that big-endian number to 0x7F moves the table far beyond
			 // the end of the data.
			 Bytes[12 + 8] = char(0x7F);
			 return Bytes;
		 }(),
			"00000"},
		// The table is cut inside its segment arrays: no answer is trusted.
		{"segments cut short", Truncated.substr(0, Truncated.size() - 6), "00000"},
		{"groups past the end", [] {
			 std::string Bytes = Sfnt({{"cmap", Cmap({{3, 10, Format12({{0x20, 0x20, 1}})}})}});
			 // The one group takes the last 12 bytes, so the byte before it is the lowest of the
			 // group count. The table now claims 64 groups and holds one.
			 Bytes[Bytes.size() - 13] = char(0x40);
			 return Bytes;
		 }(),
			"00000"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(Covered(Case.Bytes, Probes), Case.Expected);
	}
}

// Scripts are judged one by one: a sub-font is added for each one the file does not cover, in the
// order Cyrillic, Greek, Arabic, Thai. The weight of the added Roboto comes from the file name, so
// even the broken file gets a full set, in Regular.
TEST_F(FTavroFontTest, ACompositeFontFillsTheScriptsItsFileLacksFromTheEnginesFonts)
{
	const FString Engine = ZQFonts::GetEngineFontDir();
	struct FCase
	{
		const char* Name;
		FString Path;
		std::string Expected;
	};
	const std::string Fallback = "fallback Regular=DroidSansFallback.ttf\n";
	// WriteFont runs while the array is being filled, so the files are on disk before the first
	// composite is built.
	const FCase Cases[] = {
		// Latin only: Roboto of the file's weight for Cyrillic and Greek, Noto for Arabic and Thai.
		{"Latin only, semibold", WriteFont(TEXT("Inter-SemiBold.ttf"), LatinOnlyFont()),
			"default Regular=Inter-SemiBold.ttf\n" + WithFile(CyrillicLine, "Roboto-Bold.ttf") + WithFile(GreekLine, "Roboto-Bold.ttf") + ArabicLine + ThaiLine + Fallback},
		{"Latin only, extra light", WriteFont(TEXT("Inter-ExtraLight.ttf"), LatinOnlyFont()),
			"default Regular=Inter-ExtraLight.ttf\n" + WithFile(CyrillicLine, "Roboto-Light.ttf") + WithFile(GreekLine, "Roboto-Light.ttf") + ArabicLine + ThaiLine + Fallback},
		// A file that is no font covers nothing: every script is filled.
		{"not a font", WriteFont(TEXT("Broken.ttf"), "not a font"),
			"default Regular=Broken.ttf\n" + WithFile(CyrillicLine, "Roboto-Regular.ttf") + WithFile(GreekLine, "Roboto-Regular.ttf") + ArabicLine + ThaiLine + Fallback},
		// The engine's Roboto has Cyrillic and Greek of its own.
		{"Roboto", FPaths::Combine(Engine, TEXT("Roboto-Medium.ttf")), std::string("default Regular=Roboto-Medium.ttf\n") + ArabicLine + ThaiLine + Fallback},
		// The Arabic font lacks Cyrillic, Greek and Thai but keeps its own Arabic.
		{"Noto Naskh Arabic", FPaths::Combine(Engine, TEXT("NotoNaskhArabicUI-Regular.ttf")),
			"default Regular=NotoNaskhArabicUI-Regular.ttf\n" + WithFile(CyrillicLine, "Roboto-Regular.ttf") + WithFile(GreekLine, "Roboto-Regular.ttf") + ThaiLine + Fallback},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const TSharedPtr<const FCompositeFont> Font = ZQFonts::BuildCompositeFont(Case.Path);
		ASSERT_TRUE(Font.IsValid());
		EXPECT_EQ(DescribeComposite(*Font), Case.Expected);
		// The description shows bare file names, so the full path of the main font is checked
		// separately.
		EXPECT_EQ(Font->DefaultTypeface.Fonts[0].Font.GetFontFilename(), Case.Path);
	}

	// Without the engine's font files nothing is added.
	UseEmptyEngineFontFolder();
	// Reads the semibold file written by the first case above. With no engine files to use, the
	// sub-fonts are left out and the fallback typeface has no entry, which leaves the space before
	// the line break.
	EXPECT_EQ(DescribeComposite(*ZQFonts::BuildCompositeFont(FontDir() + TEXT("Inter-SemiBold.ttf"))), "default Regular=Inter-SemiBold.ttf\nfallback \n");
}

// The words are found inside longer ones and in any case: SemiBold and ExtraBold count as Bold,
// ExtraLight as Light. Black and Heavy also lead to Bold, Thin to Light, and a name without such a
// word to Regular.
TEST_F(FTavroFontTest, WeightWordsOfTheBaseNameChooseTheEnginesRoboto)
{
	const struct
	{
		const TCHAR* Path;
		const TCHAR* Roboto;
	} Cases[] = {
		{TEXT("fonts/Inter-SemiBold.ttf"), TEXT("Roboto-Bold.ttf")},
		{TEXT("Inter-ExtraBold.otf"), TEXT("Roboto-Bold.ttf")},
		{TEXT("Inter-BLACK.ttf"), TEXT("Roboto-Bold.ttf")},
		{TEXT("Serif-Heavy.ttf"), TEXT("Roboto-Bold.ttf")},
		{TEXT("Inter-MediumItalic.ttf"), TEXT("Roboto-Medium.ttf")},
		{TEXT("Inter-ExtraLight.ttf"), TEXT("Roboto-Light.ttf")},
		{TEXT("Hairline-thin.ttf"), TEXT("Roboto-Light.ttf")},
		// Bold outranks Light when a name holds both.
		{TEXT("BoldLight.ttf"), TEXT("Roboto-Bold.ttf")},
		{TEXT("Inter-Regular.ttf"), TEXT("Roboto-Regular.ttf")},
		// Only the file's own name counts, not its folder.
		{TEXT("Bold/Inter.ttf"), TEXT("Roboto-Regular.ttf")},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_FSTREQ(ZQFonts::GetEngineFontFile(Case.Path), FPaths::Combine(ZQFonts::GetEngineFontDir(), Case.Roboto));
	}
}

TEST_F(FTavroFontTest, PluginFontFilesAreFoundInTheThirdPartyFontsFolder)
{
	const FString Fonts = PluginDir() + TEXT("Source/ThirdParty/Fonts/");
	WriteFile(Fonts + TEXT("Inter-Bold.ttf"), LatinOnlyFont());
	EXPECT_FSTREQ(ZQFonts::GetPluginFontDir(), PluginDir() + TEXT("Source/ThirdParty/Fonts"));
	// The "fonts/" at the start of the reference stands for the plugin's folder and is replaced by
	// it. A result is given when the file exists there; otherwise the path is empty.
	EXPECT_FSTREQ(ZQFonts::FindPluginFontFile(TEXT("fonts/Inter-Bold.ttf")), Fonts + TEXT("Inter-Bold.ttf"));
	EXPECT_FSTREQ(ZQFonts::FindPluginFontFile(TEXT("fonts/Missing.ttf")), FString());
	// A reference that names no file in a fonts folder has no candidates.
	EXPECT_FSTREQ(ZQFonts::FindPluginFontFile(TEXT("Inter-Bold.ttf")), FString());
	// The font file stays on disk, so the empty results below come from the plugin being gone.
	// This has to follow the lookups that need it.
	StandIn::RemovePlugin(TEXT("TavroSettings"));
	EXPECT_FSTREQ(ZQFonts::GetPluginFontDir(), FString());
	EXPECT_FSTREQ(ZQFonts::FindPluginFontFile(TEXT("fonts/Inter-Bold.ttf")), FString());
}

TEST_F(FTavroFontTest, FontsAreCachedPerPointSizeSpacingAndOutline)
{
	const FString Path = WriteFont(TEXT("Inter-Regular.ttf"), LatinOnlyFont());
	// The counts checked below are totals, so they hold when the cache starts this test empty.
	FZQFontCache& Cache = FZQFontCache::Get();
	const FSlateFontInfo Base = ZQFonts::GetFont(Path, 20.0f, 0.0f, 0.0f, FLinearColor::Black);
	// Pixels become points at 72 / 96: 20 x 0.75 = 15.
	EXPECT_FLOAT_EQ(Base.Size, 15.0f);
	EXPECT_EQ(Base.TypefaceFontName, FName(TEXT("Regular")));
	EXPECT_EQ(Base.GetCompositeFont()->DefaultTypeface.Fonts[0].Font.GetFontFilename(), Path);
	struct FCase
	{
		const char* Name;
		float SizePx;
		float Tracking;
		float Outline;
		FLinearColor OutlineColor;
		bool bSameAsBase;
		float Points;
		// Letter spacing is the tracking x 1000 / 0.75, so 0.03 gives 40. Points are rounded to
		// two decimals before they are compared: 20.004 x 0.75 = 15.003 counts as 15.00, but 20.04
		// gives 15.03. The tiny size would be 0.375 points and is raised to 1.
		int32 Spacing;
		int32 OutlinePx;
	};
	const FCase Cases[] = {
		{"20.004 pixels print as the same 15.00 points", 20.004f, 0.0f, 0.0f, FLinearColor::Red, true, 15.0f, 0, 0},
		{"an outline under half a pixel is none, whatever its colour", 20.0f, 0.0f, 0.4f, FLinearColor::Red, true, 15.0f, 0, 0},
		{"20.04 pixels are 15.03 points", 20.04f, 0.0f, 0.0f, FLinearColor::Black, false, 15.03f, 0, 0},
		{"tracking in thousandths of an em", 20.0f, 0.03f, 0.0f, FLinearColor::Black, false, 15.0f, 40, 0},
		{"negative tracking", 20.0f, -0.03f, 0.0f, FLinearColor::Black, false, 15.0f, -40, 0},
		{"an outline of half a pixel rounds up", 20.0f, 0.0f, 0.5f, FLinearColor::Black, false, 15.0f, 0, 1},
		{"a tiny size is one point", 0.5f, 0.0f, 0.0f, FLinearColor::Black, false, 1.0f, 0, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FSlateFontInfo Font = ZQFonts::GetFont(Path, Case.SizePx, Case.Tracking, Case.Outline, Case.OutlineColor);
		EXPECT_EQ(Font == Base, Case.bSameAsBase);
		EXPECT_FLOAT_EQ(Font.Size, Case.Points);
		EXPECT_EQ(Font.LetterSpacing, Case.Spacing);
		EXPECT_EQ(Font.OutlineSettings.OutlineSize, Case.OutlinePx);
		// Every font of the file shares its one composite.
		EXPECT_EQ(Font.GetCompositeFont(), Base.GetCompositeFont());
	}
	EXPECT_EQ(Cache.Composites.Num(), 1);
	// The base font and the five cases that differ from it make six entries; the two cases equal
	// to the base add none.
	EXPECT_EQ(Cache.Infos.Num(), 6);

	// Outline colours make keys only with an outline.
	const FSlateFontInfo Red = ZQFonts::GetFont(Path, 20.0f, 0.0f, 2.0f, FLinearColor::Red);
	const FSlateFontInfo Blue = ZQFonts::GetFont(Path, 20.0f, 0.0f, 2.0f, FLinearColor::Blue);
	EXPECT_FALSE(Red == Blue);
	EXPECT_EQ(Red.OutlineSettings.OutlineColor, FLinearColor::Red);
	EXPECT_FALSE(Red.OutlineSettings.bSeparateFillAlpha);
	EXPECT_FALSE(Red.OutlineSettings.bApplyOutlineToDropShadows);
	// With a real outline the colour is part of the key, so red and blue add two entries to the
	// six.
	EXPECT_EQ(Cache.Infos.Num(), 8);
}

TEST_F(FTavroFontTest, AMissingFontFileIsAskedForOnceAndGivesTheEnginesDefaultFont)
{
	const FString Missing = FontDir() + TEXT("Missing.ttf");
	FSlateFontInfo First;
	FSlateFontInfo Second;
	// The two sizes are different fonts, so the second request cannot be answered by the first
	// font's entry. That the file is still asked about once shows that the failure is remembered
	// per path.
	const TArray<FString> Asked = RecordFileCalls([&] {
		First = ZQFonts::GetFont(Missing, 20.0f, 0.0f, 0.0f, FLinearColor::Black);
		Second = ZQFonts::GetFont(Missing, 30.0f, 0.0f, 0.0f, FLinearColor::Black);
	});
	EXPECT_EQ(First.GetCompositeFont(), FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 10.0f).GetCompositeFont());
	EXPECT_EQ(Second.GetCompositeFont(), First.GetCompositeFont());
	// The substitute font keeps the requested size: 30 x 0.75 = 22.5 points.
	EXPECT_FLOAT_EQ(Second.Size, 22.5f);
	EXPECT_EQ(Asked, TArray<FString>({Missing}));
	// The empty path is never asked about.
	FSlateFontInfo Empty;
	EXPECT_EQ(RecordFileCalls([&Empty] { Empty = ZQFonts::GetFont(FString(), 20.0f, 0.0f, 0.0f, FLinearColor::Black); }), TArray<FString>());
	EXPECT_EQ(Empty.GetCompositeFont(), First.GetCompositeFont());
}

TEST_F(FTavroFontTest, TheFontCacheEmptiesOnceItHoldsMoreThan2048Fonts)
{
	const FString Path = WriteFont(TEXT("Inter-Regular.ttf"), LatinOnlyFont());
	FZQFontCache& Cache = FZQFontCache::Get();
	// Distinct letter spacings make distinct fonts.
	for (int32 Index = 0; Index < 2049; ++Index)
	{
		// A step of 0.00075 is one unit of letter spacing, 0.00075 x 1000 / 0.75 = 1, so the loop
		// makes the spacings 0 to 2048 and no two fonts share a key.
		ZQFonts::GetFont(Path, 20.0f, float(Index) * 0.00075f, 0.0f, FLinearColor::Black);
	}
	// The limit is tested before a font is added. The last one found 2048 entries, which is not
	// more than the limit, so the cache can reach 2049.
	EXPECT_EQ(Cache.Infos.Num(), 2049);
	// This font is already cached, and a hit empties nothing even above the limit.
	ZQFonts::GetFont(Path, 20.0f, 0.0f, 0.0f, FLinearColor::Black);
	EXPECT_EQ(Cache.Infos.Num(), 2049);
	// A new size misses. The cache now holds more than 2048 fonts, so it is emptied first and this
	// font becomes its one entry.
	ZQFonts::GetFont(Path, 21.0f, 0.0f, 0.0f, FLinearColor::Black);
	EXPECT_EQ(Cache.Infos.Num(), 1);
	EXPECT_EQ(Cache.Composites.Num(), 1);
}
