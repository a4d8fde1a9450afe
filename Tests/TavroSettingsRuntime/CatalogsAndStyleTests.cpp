// Translation catalogs of the plugin, project and host folders, the cultures a folder offers, font
// folders, and the project style with the theme the menus use.
#include "HAL/FileManager.h"
#include "Internationalization/Internationalization.h"
#include "Misc/Paths.h"
#include "Project/ZQProjectStyle.h"
#include "RecipeFolderFixture.h"
#include "Recipes/ZQRecipeCache.h"
#include "Recipes/ZQTranslationCatalogs.h"
#include "StandIn/PluginStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "UI/ZQFontCatalog.h"
#include "ZQCulture.h"
#include "ZQFonts.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// Builds a catalog with one entry, whose context "TavroSettings:g.level" matches the namespace
	// and key that Translate asks for. An empty Language leaves the header line out, so the
	// culture has to come from the file name.
	std::string Catalog(const char* Language, const char* Translation)
	{
		// In the PO format the entry with the empty msgid is the header, and the Language line is
		// part of its text. That is why the line is added as a quoted string with an escaped line
		// break.
		std::string Text = "msgid \"\"\nmsgstr \"\"\n";
		if (*Language)
		{
			Text += std::string("\"Language: ") + Language + "\\n\"\n";
		}
		return Text + "\nmsgctxt \"TavroSettings:g.level\"\nmsgid \"Level\"\nmsgstr \"" + Translation + "\"\n";
	}

	// A font file with one table, "name", holding the family as a Windows English record.
	std::string FontWithFamily(const std::string& Family)
	{
		std::string Bytes;
		// Font files store numbers with the high byte first whatever the machine's own order, so
		// the bytes are appended one by one: 0x409 becomes 04 09.
		const auto U16 = [&Bytes](uint32 Value) { Bytes += char(Value >> 8); Bytes += char(Value & 0xff); };
		const auto U32 = [&U16](uint32 Value) { U16(Value >> 16); U16(Value & 0xffff); };
		// The name table has a 6-byte header and one 12-byte record, 18 bytes together, followed
		// by the family in two bytes a letter. "Inter" makes 18 + 2 * 5 = 28 bytes.
		const uint32 NameLength = 18 + 2 * uint32(Family.size());
		U32(0x00010000);
		U16(1);
		U16(16);
		U16(0);
		U16(0);
		Bytes += "name";
		U32(0);
		// Where the name table starts: the 12 bytes of the file header plus the 16 bytes of this
		// single table record. Another table record would move it.
		U32(28);
		U32(NameLength);
		// Nine fields of two bytes fill the 18 bytes before the text: three for the table header,
		// then six for the record. The third field is the offset of the text within the table, and
		// the last one the offset of this name within the text.
		for (const uint32 Field : {0u, 1u, 18u, 3u, 1u, 0x409u, 1u, 2u * uint32(Family.size()), 0u})
		{
			U16(Field);
		}
		for (const char Char : Family)
		{
			// The text is UTF-16, so each letter takes two bytes. The cast to uint8 comes first
			// because a negative char would otherwise be sign-extended and spoil the high byte.
			// This holds for characters up to 0xff.
			U16(uint32(uint8(Char)));
		}
		return Bytes;
	}

	// Three themes, of which only base sets a color. The tests rely on their number, on noir as
	// the fallback and on paper as a theme that is neither the fallback nor the base.
	const char* const ThemesRecipe = "zqset 1\ntheme base { palette { accent #102030 } }\ntheme noir extends base { }\ntheme paper extends base { }\n";
}

class FTavroCatalogsAndStyleTest : public FTavroRecipeFolderTest
{
protected:
	static std::string Translate(const FZQRuntime& Runtime, const char* Culture)
	{
		const zq::Text Text{"TavroSettings", "g.level", "Level"};
		const std::string* Found = Runtime.GetRecipes().GetTranslations().Translate(Culture, Text);
		return Found ? *Found : std::string("<none>");
	}
};

TEST_F(FTavroCatalogsAndStyleTest, LaterCatalogFoldersOverrideEarlierOnesAndFindingsJoinTheDiagnostics)
{
	struct FCase
	{
		const char* Name;
		bool bPlugin;
		bool bProject;
		bool bHost;
		const char* German;
	};
	const FCase Cases[] = {
		{"plugin only", true, false, false, "Stufe (plugin)"},
		{"the project's over the plugin's", true, true, false, "Stufe (project)"},
		{"the host's over both", true, true, true, "Stufe (host)"},
		{"none", false, false, false, "<none>"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FString Sub = ZQText::ToFString(Case.Name).Replace(TEXT(" "), TEXT("_"));
		// Each case has folders of its own: the project's holds the plugin's and host's as well.
		const FString Host = HostDir() + Sub + TEXT("/");
		// Points the plugin at a folder of this case alone, so a catalog written by an earlier
		// case is not found again.
		StandIn::AddPlugin(TEXT("TavroSettings"), PluginDir() + Sub);
		const FString PluginLoc = PluginDir() + Sub + TEXT("/Resources/TavroSettings/loc/");
		IFileManager::Get().MakeDirectory(*PluginLoc, true);
		// The project's folder is the same for all cases, so its catalogs are removed here.
		// Otherwise the last case, which expects no translation, would still find "Stufe
		// (project)". The folder need not exist, and its contents go with it.
		IFileManager::Get().DeleteDirectory(*(ProjectRecipeDir() + TEXT("loc")), false, true);
		if (Case.bPlugin)
		{
			WriteFile(PluginLoc + TEXT("de.po"), Catalog("de", "Stufe (plugin)"));
		}
		if (Case.bProject)
		{
			WriteFile(ProjectRecipeDir() + TEXT("loc/de.po"), Catalog("de", "Stufe (project)"));
		}
		if (Case.bHost)
		{
			// This catalog has no Language line, so its culture comes from the file name. "DE"
			// must still count as "de" to override the others.
			WriteFile(Host + TEXT("loc/DE.po"), Catalog("", "Stufe (host)"));
		}
		FZQRuntimeOptions Options;
		Options.RecipeFolder = Host;
		// The runtime is made after the files are written, since it reads the catalogs as it
		// starts.
		const TSharedRef<FZQRuntime> Runtime = MakeRuntime(Options);
		EXPECT_EQ(Translate(*Runtime, "de"), Case.German);
	}
}

TEST_F(FTavroCatalogsAndStyleTest, CatalogsOfAFolderLoadInNameOrderAndABrokenOneStillCounts)
{
	// Both files translate the same key for the same culture. A.po loads first and b.po after it,
	// so the translation of b.po is the one that stays, although b.po was written first.
	WriteFile(ProjectRecipeDir() + TEXT("loc/b.po"), Catalog("fr", "Niveau (b)"));
	WriteFile(ProjectRecipeDir() + TEXT("loc/A.po"), Catalog("fr", "Niveau (A)"));
	WriteFile(ProjectRecipeDir() + TEXT("loc/pt_BR.po"), Catalog("", "Nível"));
	// The first three lines are a proper entry and the fourth cannot be parsed, which is why the
	// finding must point at "broken.po:4:".
	WriteFile(ProjectRecipeDir() + TEXT("loc/broken.po"), "msgctxt \"TavroSettings:x\"\nmsgid \"X\"\nmsgstr \"Y\"\nnonsense\n");
	const TSharedRef<FZQRuntime> Runtime = MakeFolderRuntime();
	EXPECT_EQ(Translate(*Runtime, "fr"), "Niveau (b)");
	EXPECT_EQ(Translate(*Runtime, "pt-BR"), "Nível");
	// An ASSERT, because front() and back() below must not be called on an empty list.
	ASSERT_FALSE(Runtime->GetRecipes().GetCatalogDiagnostics().empty());
	const std::string Finding = Runtime->GetRecipes().GetCatalogDiagnostics().front().ToText();
	EXPECT_NE(Finding.find("broken.po:4:"), std::string::npos) << Finding;
	// The runtime's list ends with the catalog findings.
	EXPECT_EQ(Runtime->GetCompilation().diagnostics.back().ToText(), Runtime->GetRecipes().GetCatalogDiagnostics().back().ToText());
}

// The Language line decides where there is one, so german.po offers "de"; without one the file
// name does, so pt_BR.po offers "pt-BR". Underscores become hyphens, "DE" and "de" are one
// culture, files other than .po are passed over and the result is in order.
TEST_F(FTavroCatalogsAndStyleTest, AFolderOffersTheCulturesItsCatalogsName)
{
	const FString Folder = ProjectRecipeDir() + TEXT("loc");
	WriteFile(Folder + TEXT("/pt_BR.po"), Catalog("", "Nível"));
	WriteFile(Folder + TEXT("/german.po"), Catalog("de", "Stufe"));
	WriteFile(Folder + TEXT("/de_dup.po"), Catalog("DE", "Stufe"));
	WriteFile(Folder + TEXT("/zh_Hant.po"), Catalog("zh_Hant", "x"));
	WriteFile(Folder + TEXT("/notes.txt"), "en");
	TArray<FString> Cultures;
	ZQLoc::CollectPoCultures(Folder, Cultures);
	EXPECT_EQ(Cultures, TArray<FString>({TEXT("de"), TEXT("pt-BR"), TEXT("zh-Hant")}));
	// A folder that does not exist adds nothing, and the cultures already collected in the array
	// stay.
	ZQLoc::CollectPoCultures(Folder + TEXT("/missing"), Cultures);
	EXPECT_EQ(Cultures.Num(), 3);
}

TEST_F(FTavroCatalogsAndStyleTest, ACultureChangeEmptiesTheTextCacheAndAnnouncesItOnce)
{
	const TSharedRef<FZQRuntime> Runtime = MakeFolderRuntime();
	// One text is put into the cache first, so that the count of zero further down shows it was
	// emptied and not merely unused.
	Runtime->GetRecipes().CacheText(TEXT("TavroSettings:g.level"), FText::FromString(TEXT("Level")));
	const uint32 Revision = Runtime->GetRecipeRevision();
	int32 Broadcasts = 0;
	Runtime->OnValuesChanged().AddLambda([&Broadcasts] { ++Broadcasts; });
	FInternationalization::Get().SetCurrentCulture(TEXT("de"));
	EXPECT_EQ(Broadcasts, 1);
	EXPECT_EQ(Runtime->GetRecipes().NumCachedTexts(), 0);
	// The recipes themselves did not change with the culture, so their revision must stay the same
	// while the values are announced.
	EXPECT_EQ(Runtime->GetRecipeRevision(), Revision);
}

TEST_F(FTavroCatalogsAndStyleTest, FontFoldersListTrueTypeAndOpenTypeNamesInOrderIgnoringCase)
{
	const FString Folder = GetRootDir() + TEXT("Fonts");
	for (const TCHAR* Name : {TEXT("B.otf"), TEXT("a.ttf"), TEXT("c.TTF"), TEXT("readme.txt")})
	{
		// The files are empty because the folder scan goes by the extension alone. Reading the
		// family out of a font is a separate step, which the next test covers.
		WriteFile(Folder + TEXT("/") + Name, "");
	}
	TArray<FString> Names;
	ZQFonts::ScanFolder(Folder, Names);
	// "c.TTF" shows that the case of the extension does not matter, and "a.ttf" before "B.otf"
	// that the order ignores case: by character code the capital B would come first.
	EXPECT_EQ(Names, TArray<FString>({TEXT("a.ttf"), TEXT("B.otf"), TEXT("c.TTF")}));
	Names.Empty();
	ZQFonts::ScanFolder(Folder + TEXT("/missing"), Names);
	ZQFonts::ScanFolder(FString(), Names);
	EXPECT_EQ(Names, TArray<FString>());
}

TEST_F(FTavroCatalogsAndStyleTest, TheFontFamiliesComeFromThePluginsAndTheProjectsFontFolders)
{
	WriteFile(PluginDir() + TEXT("Source/ThirdParty/Fonts/Inter-Regular.ttf"), FontWithFamily("Inter"));
	// The extension is right but the content is not a font, so no family can be read and the file
	// must be missing from the result.
	WriteFile(PluginDir() + TEXT("Source/ThirdParty/Fonts/Fake.ttf"), "not a font");
	WriteFile(ProjectRecipeDir() + TEXT("fonts/Cinzel.otf"), FontWithFamily("Cinzel"));
	// Cleared before the scan and again at the end, so this test neither sees families registered
	// earlier nor leaves its own behind.
	ZQFontRegistry::Clear();
	TArray<FString> Families;
	for (const zq::FontFamily& Family : ScanPluginFonts())
	{
		// One line for each family: its name, the path of its first face and where it came from.
		// The path starts with "fonts/" for both origins, although the plugin's file lies under
		// Source/ThirdParty/Fonts.
		Families.Add(FString::Printf(TEXT("%s %s %s"), *ZQText::ToFString(Family.name), *ZQText::ToFString(Family.faces.front().path),
			Family.fromPlugin ? TEXT("plugin") : TEXT("project")));
	}
	EXPECT_EQ(Families, TArray<FString>({TEXT("Cinzel fonts/Cinzel.otf project"), TEXT("Inter fonts/Inter-Regular.ttf plugin")}));
	ZQFontRegistry::Clear();
}

TEST_F(FTavroCatalogsAndStyleTest, StyleEditsAreClampedToWhatTheThemeLanguageTakes)
{
	struct FCase
	{
		const char* Name;
		float Shade;
		float Blur;
		int32 Outline;
		float CornerSize;
		float ExpectedShade;
		float ExpectedBlur;
		int32 ExpectedOutline;
		float ExpectedCornerSize;
	};
	// Shade is held within 0.6 and 1.2, blur within -1 and 48, outline within -1 and 4 and the
	// corner size within 0 and 32. A shade of 1.00005 becomes exactly 1, and a blur or outline of
	// -1 passes unchanged. The checks compare floats exactly, so the limits must come out without
	// rounding.
	const FCase Cases[] = {
		{"as given", 0.8f, 12.0f, 2, 6.0f, 0.8f, 12.0f, 2, 6.0f},
		{"shade near 1 is 1", 1.00005f, -1.0f, -1, 8.0f, 1.0f, -1.0f, -1, 8.0f},
		{"above the ranges", 2.0f, 60.0f, 9, 40.0f, 1.2f, 48.0f, 4, 32.0f},
		{"below the ranges", 0.1f, -5.0f, -3, -2.0f, 0.6f, -1.0f, -1, 0.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FTavroStyleEdits Edits;
		Edits.Shade = Case.Shade;
		Edits.Blur = Case.Blur;
		Edits.Outline = Case.Outline;
		Edits.CornerSize = Case.CornerSize;
		const zq::StyleEdits Core = ZQProjectStyle::MakeStyleEdits(Edits, {});
		EXPECT_EQ(Core.Shade, Case.ExpectedShade);
		EXPECT_EQ(Core.Blur, Case.ExpectedBlur);
		EXPECT_EQ(Core.Outline, Case.ExpectedOutline);
		EXPECT_EQ(Core.CornerSize, Case.ExpectedCornerSize);
	}

	TMap<FName, FLinearColor> Palette;
	Palette.Add(TEXT("accent_2"), FLinearColor(1.0f, 0.0f, 0.0f, 0.5f));
	for (const TCHAR* Skipped : {TEXT("menu.accent"), TEXT("2accent"), TEXT("")})
	{
		// Names that are not a plain identifier, such as one with a dot or a leading digit, are
		// dropped without failing the others. Only "accent_2" is left in the result.
		Palette.Add(Skipped, FLinearColor::White);
	}
	const zq::StyleEdits Core = ZQProjectStyle::MakeStyleEdits(FTavroStyleEdits(), Palette);
	ASSERT_EQ(Core.Palette.size(), 1u);
	const zq::ThemeColor& Accent = Core.Palette.at("accent_2");
	EXPECT_EQ(Accent.R, 1.0f);
	EXPECT_EQ(Accent.G, 0.0f);
	// The engine quantises 0.5 to 127.
	EXPECT_EQ(Accent.A, 127.0f / 255.0f);
}

TEST_F(FTavroCatalogsAndStyleTest, TheProjectStyleCompilesOverTheRecipesAndIsFetchedWhenUnchanged)
{
	WriteFile(ResourcesDir() + TEXT("themes/themes.zqset"), ThemesRecipe);
	const TSharedRef<FZQRuntime> Runtime = MakeFolderRuntime();
	ASSERT_TRUE(Runtime->GetRecipes().GetStyleSet().IsValid());
	// Without edits the themes in force are the recipes' own.
	EXPECT_EQ(Runtime->GetRecipes().GetStyleSet()->Base.Get(), Runtime->GetRecipes().GetCompiledRecipes().Get());
	EXPECT_EQ(Runtime->GetThemesInForce().size(), 3u);

	ProjectSettings().PaletteOverrides.Add(TEXT("accent"), FLinearColor(1.0f, 0.0f, 0.0f));
	// Editing the project settings has no effect on its own; the style follows when the recipes
	// are compiled again.
	Runtime->CompileRecipes(false);
	const TSharedPtr<FZQProjectStyleSet> Styled = Runtime->GetRecipes().GetStyleSet();
	ASSERT_TRUE(Styled.IsValid());
	// Once the project has edits, the set no longer refers to the recipes' compilation but carries
	// themes of its own.
	EXPECT_FALSE(Styled->Base.IsValid());
	EXPECT_TRUE(Runtime->GetRecipes().GetLastStyleText().Contains(TEXT("#FF0000"))) << ZQText::ToStdString(Runtime->GetRecipes().GetLastStyleText());
	const zq::Theme* Noir = zq::ThemeSet::Find(Runtime->GetThemesInForce(), "noir");
	ASSERT_NE(Noir, nullptr);

	// Unchanged text: the style compile is skipped, and a recompile fetches the cached set.
	EXPECT_FALSE(Runtime->CompileProjectStyle());
	Runtime->CompileRecipes(false);
	// Comparing pointers shows that the cached set was fetched again. A fresh compile with the
	// same result would be a different object.
	EXPECT_EQ(Runtime->GetRecipes().GetStyleSet(), Styled);

	// Adding a key that the map already holds replaces its value, so the accent goes from red to
	// blue, the style text differs and a new set must be made.
	ProjectSettings().PaletteOverrides.Add(TEXT("accent"), FLinearColor(0.0f, 0.0f, 1.0f));
	Runtime->CompileRecipes(false);
	EXPECT_NE(Runtime->GetRecipes().GetStyleSet(), Styled);
}

TEST_F(FTavroCatalogsAndStyleTest, FindThemeFallsBackToNoirBaseAndTheFirstTheme)
{
	struct FCase
	{
		const char* Name;
		const char* Recipe;
		const TCHAR* ProjectTheme;
		const TCHAR* Asked;
		const char* Found;
		const TCHAR* UsedId;
		bool bReported;
	};
	// An id that is not found falls back to noir, then to base, then to the first theme, so base
	// wins over aaa although aaa is declared earlier. UsedId keeps the id that was looked for:
	// "studio" is returned there even when the theme found is noir. Only an unknown project theme
	// is reported, and only if the recipes have themes at all.
	const FCase Cases[] = {
		{"the asked theme", ThemesRecipe, TEXT("noir"), TEXT("paper"), "paper", TEXT("paper"), false},
		{"the project's theme", ThemesRecipe, TEXT("paper"), TEXT(""), "paper", TEXT("paper"), false},
		{"an unknown project theme", ThemesRecipe, TEXT("studio"), TEXT(""), "noir", TEXT("studio"), true},
		{"an unknown theme asked", ThemesRecipe, TEXT("noir"), TEXT("ghost"), "noir", TEXT("ghost"), false},
		{"base without noir", "zqset 1\ntheme aaa { }\ntheme base { }\n", TEXT("studio"), TEXT(""), "base", TEXT("studio"), true},
		{"the first theme", "zqset 1\ntheme aaa { }\ntheme bbb { }\n", TEXT("studio"), TEXT(""), "aaa", TEXT("studio"), true},
		{"no themes", "zqset 1\n", TEXT("studio"), TEXT(""), "<null>", TEXT("studio"), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		WriteFile(ResourcesDir() + TEXT("themes/themes.zqset"), Case.Recipe);
		ProjectSettings().Theme = Case.ProjectTheme;
		// Cleared before the runtime is made, so the count below covers the notices of this case
		// alone, including those from the start.
		ClearLog();
		const TSharedRef<FZQRuntime> Runtime = MakeFolderRuntime();
		FString UsedId;
		const zq::Theme* Theme = Runtime->FindTheme(Case.Asked, UsedId);
		EXPECT_EQ(Theme ? Theme->Id : std::string("<null>"), Case.Found);
		EXPECT_FSTREQ(UsedId, Case.UsedId);
		const FString Notice = FString::Printf(TEXT("Theme '%s' is not a style of the recipes; the menu uses Noir."), Case.ProjectTheme);
		EXPECT_EQ(CountLogLines(Notice), Case.bReported ? 1 : 0);
		EXPECT_EQ(Runtime->HasNotice(TEXT("unknown_theme")), Case.bReported);
	}
}

TEST_F(FTavroCatalogsAndStyleTest, AHandedCompilationsThemesComeIntoForceOverTheStyleCompiledBefore)
{
	WriteFile(ResourcesDir() + TEXT("themes/themes.zqset"), ThemesRecipe);
	ProjectSettings().Theme = TEXT("noir");
	const TSharedRef<FZQRuntime> Runtime = MakeFolderRuntime();
	FString UsedId;
	// Finds "paper" once before another compilation is handed over. This proves that the earlier
	// style is in force, so a later result of "studio" comes from the handed set.
	ASSERT_NE(Runtime->FindTheme(TEXT("paper"), UsedId), nullptr);
	const struct
	{
		const char* Name;
		const char* Recipe;
		const TCHAR* Asked;
		const char* Found;
	} Cases[] = {
		// A compilation with themes of its own: they are the ones the menus find.
		{"a theme only the handed set has", "zqset 1\ntheme studio { palette { accent #405060 } }\n", TEXT("studio"), "studio"},
		{"a theme only the earlier style had", "zqset 1\ntheme studio { }\n", TEXT("paper"), "studio"},
		// Without themes the style compiled before stays in force.
		{"no themes", "zqset 1\n", TEXT("paper"), "paper"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ASSERT_TRUE(UseRecipe(*Runtime, Case.Recipe));
		const zq::Theme* Theme = Runtime->FindTheme(Case.Asked, UsedId);
		EXPECT_EQ(Theme ? Theme->Id : std::string("<null>"), Case.Found);
		// Restores the compiled set and its style for the next case.
		Runtime->ReloadRecipes();
	}
}
