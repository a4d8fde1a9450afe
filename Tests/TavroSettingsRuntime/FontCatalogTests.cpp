// The font folder catalog over fixture folders: which files it lists under which key and family,
// which it leaves out, and when it reads the folders' fonts again.
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "RecipeFolderFixture.h"
#include "StandIn/FileStandIn.h"
#include "StandIn/PluginStandIn.h"
#include "UI/ZQFontCatalog.h"
#include "ZQFonts.h"
#include "ZQText.h"

namespace
{
	// A TrueType file with one table, "name", holding the family (when given) as a Windows English
	// record, and an OS/2 table with the weight class.
	std::string CatalogFontBytes(const std::string& Family, uint32 Weight = 400)
	{
		std::string Name;
		std::string Os2;
		const auto U16 = [](std::string& Out, uint32 Value) { Out += char(Value >> 8); Out += char(Value & 0xff); };
		const uint32 Records = Family.empty() ? 0 : 1;
		for (const uint32 Field : {0u, Records, 6u + 12u * Records})
		{
			U16(Name, Field);
		}
		if (Records)
		{
			for (const uint32 Field : {3u, 1u, 0x409u, 1u, 2u * uint32(Family.size()), 0u})
			{
				U16(Name, Field);
			}
			for (const char Char : Family)
			{
				U16(Name, uint32(uint8(Char)));
			}
		}
		U16(Os2, 4);
		U16(Os2, 500);
		U16(Os2, Weight);
		Os2.append(64, '\0');

		std::string Bytes;
		const auto U32 = [&U16](std::string& Out, uint32 Value) { U16(Out, Value >> 16); U16(Out, Value & 0xffff); };
		U32(Bytes, 0x00010000);
		for (const uint32 Field : {2u, 32u, 1u, 0u})
		{
			U16(Bytes, Field);
		}
		const uint32 TablesStart = 12 + 2 * 16;
		Bytes += "OS/2";
		U32(Bytes, 0);
		U32(Bytes, TablesStart);
		U32(Bytes, uint32(Os2.size()));
		Bytes += "name";
		U32(Bytes, 0);
		U32(Bytes, TablesStart + uint32(Os2.size()));
		U32(Bytes, uint32(Name.size()));
		return Bytes + Os2 + Name;
	}

	// "family: key (weight) ..., plugin|project" per family, in the catalog's order.
	TArray<FString> DescribeCatalog(const zq::FontRegistry& Catalog)
	{
		TArray<FString> Lines;
		for (const zq::FontFamily& Family : Catalog)
		{
			TArray<FString> Faces;
			for (const zq::FontFace& Face : Family.faces)
			{
				Faces.Add(FString::Printf(TEXT("%s (%d)"), *ZQText::ToFString(Face.path), Face.weight));
			}
			Lines.Add(FString::Printf(TEXT("%s: %s, %s"), *ZQText::ToFString(Family.name), *FString::Join(Faces, TEXT(" ")), Family.fromPlugin ? TEXT("plugin") : TEXT("project")));
		}
		return Lines;
	}
}

class FZQFontCatalogTest : public FTavroRecipeFolderTest
{
protected:
	void SetUp() override
	{
		FTavroRecipeFolderTest::SetUp();
		ZQFontRegistry::Clear();
	}
	void TearDown() override
	{
		ZQFontRegistry::Clear();
		FTavroRecipeFolderTest::TearDown();
	}

	FString PluginFont(const TCHAR* Name) const { return PluginDir() + TEXT("Source/ThirdParty/Fonts/") + Name; }
	FString ProjectFont(const TCHAR* Name) const { return ProjectRecipeDir() + TEXT("fonts/") + Name; }
};

TEST_F(FZQFontCatalogTest, PluginAndProjectFontsAreListedByFileKeyAProjectFileReplacingAShippedOne)
{
	const std::string Barlow = CatalogFontBytes("Barlow Condensed", 600);
	WriteFile(PluginFont(TEXT("BarlowCondensed_SemiBold.ttf")), Barlow);
	WriteFile(PluginFont(TEXT("BarlowCondensed_Bold.ttf")), CatalogFontBytes("Barlow Condensed", 700));
	WriteFile(PluginFont(TEXT("Inter-Regular.ttf")), CatalogFontBytes("Inter"));
	WriteFile(PluginFont(TEXT("Inter-Bold.otf")), CatalogFontBytes("Inter", 700));
	WriteFile(PluginFont(TEXT("Unnamed_Sans.ttf")), CatalogFontBytes(""));
	WriteFile(PluginFont(TEXT("NotAFont.ttf")), "not a font at all, though long enough to be one");
	WriteFile(PluginFont(TEXT("Empty.otf")), "");
	WriteFile(PluginFont(TEXT("Truncated.ttf")), Barlow.substr(0, 20));
	WriteFile(PluginFont(TEXT("readme.txt")), CatalogFontBytes("Readme"));
	WriteFile(ProjectFont(TEXT("BarlowCondensed_SemiBold.ttf")), Barlow);
	WriteFile(ProjectFont(TEXT("Cinzel.otf")), CatalogFontBytes("Cinzel"));

	EXPECT_EQ(DescribeCatalog(ScanPluginFonts()), TArray<FString>({
		// One shipped face is replaced by the project's file of that name: the family is not the plugin's alone.
		TEXT("Barlow Condensed: fonts/BarlowCondensed_SemiBold.ttf (600) fonts/BarlowCondensed_Bold.ttf (700), project"),
		TEXT("Cinzel: fonts/Cinzel.otf (400), project"),
		TEXT("Inter: fonts/Inter-Regular.ttf (400) fonts/Inter-Bold.otf (700), plugin"),
		// Without a family name the file's base name stands in.
		TEXT("Unnamed_Sans: fonts/Unnamed_Sans.ttf (400), plugin"),
	}));

	// Only the replacement: its family is the project's.
	IFileManager::Get().Delete(*PluginFont(TEXT("BarlowCondensed_Bold.ttf")));
	EXPECT_EQ(DescribeCatalog(ScanPluginFonts())[0], TEXT("Barlow Condensed: fonts/BarlowCondensed_SemiBold.ttf (600), project"));
}

TEST_F(FZQFontCatalogTest, TheFontsAreReadAgainOnlyAfterAFileWasAddedRemovedResizedOrTouched)
{
	const FString Inter = PluginFont(TEXT("Inter.ttf"));
	const FString Cinzel = ProjectFont(TEXT("Cinzel.otf"));
	IFileManager& Files = IFileManager::Get();
	// Rewrites a file and gives it back its old time stamp: size and time unchanged.
	const auto RewriteInPlace = [&Files](const FString& Path, const std::string& Bytes) {
		const FDateTime Time = Files.GetTimeStamp(*Path);
		WriteFile(Path, Bytes);
		Files.SetTimeStamp(*Path, Time);
	};
	struct FCase
	{
		const char* Name;
		TFunction<void()> Change;
		TArray<FString> Families;
	};
	const FCase Cases[] = {
		{"nothing changed", [] {}, {TEXT("Cinzel"), TEXT("Inter")}},
		{"a file rewritten with its size and time kept is not read again", [&] { RewriteInPlace(Inter, CatalogFontBytes("Iota!")); },
			{TEXT("Cinzel"), TEXT("Inter")}},
		{"touched", [&] { Files.SetTimeStamp(*Inter, Files.GetTimeStamp(*Inter) + FTimespan::FromSeconds(5.0)); }, {TEXT("Cinzel"), TEXT("Iota!")}},
		{"resized with its time kept", [&] { RewriteInPlace(Inter, CatalogFontBytes("Inter Display")); }, {TEXT("Cinzel"), TEXT("Inter Display")}},
		{"added", [&] { WriteFile(ProjectFont(TEXT("Alegreya.ttf")), CatalogFontBytes("Alegreya")); }, {TEXT("Alegreya"), TEXT("Cinzel"), TEXT("Inter Display")}},
		{"removed", [&] { Files.Delete(*Cinzel); }, {TEXT("Alegreya"), TEXT("Inter Display")}},
		{"a file that is not a font, added", [&] { WriteFile(PluginFont(TEXT("Broken.ttf")), "broken"); }, {TEXT("Alegreya"), TEXT("Inter Display")}},
	};
	WriteFile(Inter, CatalogFontBytes("Inter"));
	WriteFile(Cinzel, CatalogFontBytes("Cinzel"));
	const zq::FontRegistry First = ScanPluginFonts();
	for (const FCase& Case : Cases)
	{
		Case.Change();
		TArray<FString> Families;
		for (const zq::FontFamily& Family : ScanPluginFonts())
		{
			Families.Add(ZQText::ToFString(Family.name));
		}
		EXPECT_EQ(Families, Case.Families) << Case.Name;
	}
	EXPECT_EQ(DescribeCatalog(First), TArray<FString>({TEXT("Cinzel: fonts/Cinzel.otf (400), project"), TEXT("Inter: fonts/Inter.ttf (400), plugin")}))
		<< "a catalog already handed out stays as it was";

	// Unchanged folders cost a listing and a status query per file: no font file is read, the broken one neither.
	StandIn::FailFileStep({StandIn::EFileStep::Read, FString(), 0, -1});
	EXPECT_EQ(ScanPluginFonts().size(), 2u);
	EXPECT_EQ(StandIn::GetNumFailedFileSteps(), 0);
	StandIn::ClearFileFailures();

	// Without the plugin only the project's folder is scanned.
	StandIn::RemovePlugin(TEXT("TavroSettings"));
	EXPECT_EQ(DescribeCatalog(ScanPluginFonts()), TArray<FString>({TEXT("Alegreya: fonts/Alegreya.ttf (400), project")}));
}
