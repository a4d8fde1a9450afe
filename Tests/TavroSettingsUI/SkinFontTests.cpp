// The skin's fonts and the theme lookups of game code: a role's font file with the fall back to
// "body", fonts at the skin's scales, palette colours by name and theme fonts by role and size.
#include "AllocationCounter.h"
#include "Fonts/CompositeFont.h"
#include "MenuTestSupport.h"
#include "Misc/Paths.h"
#include "Styling/CoreStyle.h"
#include "TavroSettingsLibrary.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsSubsystem.h"
#include "UI/ZQMenuSkin.h"
#include "ZQCompile.h"
#include "ZQText.h"

namespace
{
	const char* const FontThemes = "zqset 1\n"
								   "theme base {\n"
								   "  palette { accent #FF8800; text #CCCCCC }\n"
								   "  font body \"fonts/Body.ttf\"\n"
								   "  font title \"fonts/Title.ttf\"\n"
								   "  font mono \"fonts/Missing.ttf\"\n"
								   "  style screen { font_scale 1.2 }\n"
								   "}\n"
								   "theme bare extends base {\n"
								   "  font body \"fonts/Gone.ttf\"\n"
								   "  font title \"fonts/Gone.ttf\"\n"
								   "}\n";

	std::string FileOf(const FString& Path)
	{
		return TCHAR_TO_UTF8(*FPaths::GetCleanFilename(Path));
	}

	std::string FontFileOf(const FSlateFontInfo& Font)
	{
		const FCompositeFont* Composite = Font.GetCompositeFont();
		return Composite && Composite->DefaultTypeface.Fonts.Num() > 0 ? FileOf(Composite->DefaultTypeface.Fonts[0].Font.GetFontFilename()) : "(none)";
	}
}

class FTavroSkinFontTest : public FTavroMenuTest
{
protected:
	void SetUp() override
	{
		FTavroMenuTest::SetUp();
		for (const TCHAR* Name : {TEXT("Body.ttf"), TEXT("Title.ttf")})
		{
			WriteFile(PluginDir() + TEXT("Source/ThirdParty/Fonts/") + Name, ZQTestFonts::LatinOnlyFont());
		}
		Compilation = zq::Compilation();
		zq::SourceSet Sources;
		Sources.sources.push_back({"fonts.zqset", FontThemes});
		Sources.Compile(Compilation, zq::CompileOptions());
		for (const zq::Diagnostic& Diagnostic : Compilation.diagnostics)
		{
			ASSERT_NE(Diagnostic.severity, zq::Severity::Error) << Diagnostic.ToText();
		}
	}

	TSharedRef<FZQMenuSkin> MakeSkin(const char* ThemeId, float UiScale = 1.0f) const
	{
		TSharedRef<FZQMenuSkin> Skin = MakeShared<FZQMenuSkin>();
		Skin->SetTheme(*zq::ThemeSet::Find(Compilation.themes, ThemeId), false, FZQPalette(), ResourcesDir(), UiScale);
		return Skin;
	}

	zq::Compilation Compilation;
};

TEST_F(FTavroSkinFontTest, ARolesFontFileFallsBackToBodyThenToNone)
{
	struct FCase
	{
		const char* Theme;
		const TCHAR* Role;
		const char* File;
	};
	const FCase Cases[] = {
		{"base", TEXT("title"), "Title.ttf"},
		{"base", TEXT("TITLE"), "Title.ttf"},
		{"base", TEXT("body"), "Body.ttf"},
		// A role whose file is missing, and a role the theme does not name, take the body's file.
		{"base", TEXT("mono"), "Body.ttf"},
		{"base", TEXT("display"), "Body.ttf"},
		// Without a body file every role is without one.
		{"bare", TEXT("title"), ""},
		{"bare", TEXT("body"), ""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Role));
		const TSharedRef<FZQMenuSkin> Skin = MakeSkin(Case.Theme);
		EXPECT_EQ(FileOf(Skin->GetFontFamily(FName(Case.Role))), Case.File);
	}
	FZQMenuSkin Empty;
	EXPECT_FSTREQ(Empty.GetFontFamily(TEXT("title")), FString());

	// Each role is looked up once per skin.
	const TSharedRef<FZQMenuSkin> Skin = MakeSkin("base");
	Skin->GetFontFamily(TEXT("mono"));
	Skin->GetFontFamily(TEXT("mono"));
	EXPECT_EQ(Skin->GetCacheCounts().FontFamilies, 2);
}

TEST_F(FTavroSkinFontTest, RoleFilesAreFoundBesideTheirRecipeAndNeverOutsideTheReadRoots)
{
	// A theme read from the plugin's themes folder: "fonts/Local.ttf" lies beside that folder's
	// parent, and the mono role names a file beside the plugin, which is refused.
	WriteFile(ResourcesDir() + TEXT("fonts/Local.ttf"), ZQTestFonts::LatinOnlyFont());
	const FString Outside = GetRootDir() + TEXT("Outside/Mono.ttf");
	WriteFile(Outside, ZQTestFonts::LatinOnlyFont());
	zq::Compilation Local;
	zq::SourceSet Sources;
	Sources.sources.push_back({ZQText::ToStdString(ResourcesDir() + TEXT("themes/local.zqset")),
		"zqset 1\ntheme local {\n  font body \"fonts/Body.ttf\"\n  font title \"fonts/Local.ttf\"\n  font mono \"" + ZQText::ToStdString(Outside) + "\"\n}\n"});
	Sources.Compile(Local, zq::CompileOptions());
	const TSharedRef<FZQMenuSkin> Skin = MakeShared<FZQMenuSkin>();
	Skin->SetTheme(*zq::ThemeSet::Find(Local.themes, "local"), false, FZQPalette(), ResourcesDir(), 1.0f);
	struct FCase
	{
		const TCHAR* Role;
		FString Path;
	};
	const FCase Cases[] = {
		{TEXT("title"), ResourcesDir() + TEXT("fonts/Local.ttf")},
		{TEXT("body"), PluginDir() + TEXT("Source/ThirdParty/Fonts/Body.ttf")},
		{TEXT("mono"), PluginDir() + TEXT("Source/ThirdParty/Fonts/Body.ttf")},
	};
	const TArray<FString> Asked = RecordFileCalls([&] {
		for (const FCase& Case : Cases)
		{
			EXPECT_FSTREQ(Skin->GetFontFamily(FName(Case.Role)), Case.Path) << TCHAR_TO_UTF8(Case.Role);
		}
	});
	EXPECT_EQ(CountCalls(Asked, Outside), 0);
	EXPECT_EQ(CountLogLines(FString::Printf(TEXT("The file '%s' lies outside the plugin and project folders; it is not read."), *Outside)), 1)
		<< TCHAR_TO_UTF8(*DescribeLog());
}

TEST_F(FTavroSkinFontTest, AStylesFontTakesTheSkinsScalesAndItsRolesFile)
{
	const TSharedRef<FZQMenuSkin> Skin = MakeSkin("base", 1.25f);
	ASSERT_FLOAT_EQ(Skin->GetFontScale(), 1.2f);
	FZQTextStyle Style;
	Style.Font = TEXT("title");
	Style.Size = 20.0f;
	Style.Tracking = 0.03f;
	Style.OutlineSize = 1.4f;
	Style.OutlineColor = FLinearColor::Red;
	const FSlateFontInfo Title = Skin->GetFont(Style, 2.0f);
	// 1.2 x 1.25 x 2 x 20 = 60 pixels, 45 points.
	EXPECT_FLOAT_EQ(Title.Size, 45.0f);
	EXPECT_EQ(Title.LetterSpacing, 40);
	EXPECT_EQ(Title.OutlineSettings.OutlineSize, 1);
	EXPECT_EQ(FontFileOf(Title), "Title.ttf");
	// The same font as the font cache's.
	EXPECT_TRUE(Title == ZQFonts::GetFont(Skin->GetFontFamily(TEXT("title")), 60.0f, 0.03f, 1.4f, FLinearColor::Red));

	// Without a file: the engine's default font, the same scales, spacing and outline.
	const TSharedRef<FZQMenuSkin> Bare = MakeSkin("bare");
	const FSlateFontInfo Default = Bare->GetFont(Style, 1.0f);
	EXPECT_EQ(Default.GetCompositeFont(), FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 10.0f).GetCompositeFont());
	EXPECT_FLOAT_EQ(Default.Size, 1.2f * 20.0f * 0.75f);
	EXPECT_EQ(Default.LetterSpacing, 40);
	EXPECT_EQ(Default.OutlineSettings.OutlineSize, 1);
	EXPECT_EQ(Default.TypefaceFontName, FName(TEXT("Regular")));

	// Once the role is known a font lookup touches no heap.
	Style.OutlineSize = 0.0f;
	Skin->GetFont(Style, 1.0f);
	int64_t Allocations = -1;
	{
		const FAllocationCounter Counter;
		Skin->GetFont(Style, 1.0f);
		Allocations = Counter.GetCount();
	}
	EXPECT_EQ(Allocations, 0);
}

class FTavroThemeLookupTest : public FTavroSkinFontTest
{
protected:
	FZQRuntime& StartWithThemes()
	{
		StartGame(1);
		FZQRuntime& Runtime = RequireEngineRuntime();
		Runtime.GetRecipes().ResetStyleSet();
		Runtime.GetRecipes().GetMutableCompilation() = Compilation;
		Runtime.GetRecipes().NextRevision();
		return Runtime;
	}
};

TEST_F(FTavroThemeLookupTest, PaletteColoursAreFoundByNameIgnoringCaseElseMagenta)
{
	const FLinearColor Magenta(1.0f, 0.0f, 1.0f, 1.0f);
	// Without a runtime every colour is magenta.
	EXPECT_EQ(UTavroSettingsLibrary::GetThemeColor(TEXT("accent"), TEXT("base")), Magenta);
	StartWithThemes();
	const FLinearColor Accent = FLinearColor(FColor(0xFF, 0x88, 0x00));
	struct FCase
	{
		const TCHAR* Token;
		const TCHAR* Theme;
		FLinearColor Expected;
	};
	const FCase Cases[] = {
		{TEXT("accent"), TEXT("base"), Accent},
		{TEXT("Accent"), TEXT("base"), Accent},
		{TEXT("TEXT"), TEXT("bare"), FLinearColor(FColor(0xCC, 0xCC, 0xCC))},
		// An unknown theme takes the fallback theme's palette.
		{TEXT("accent"), TEXT("nowhere"), Accent},
		{TEXT("unknown_colour"), TEXT("base"), Magenta},
		{TEXT("unknown_colour"), TEXT("bare"), Magenta},
		{TEXT(""), TEXT("base"), Magenta},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Token));
		const FLinearColor Color = UTavroSettingsLibrary::GetThemeColor(FName(Case.Token), Case.Theme);
		EXPECT_NEAR(Color.R, Case.Expected.R, 1e-5f);
		EXPECT_NEAR(Color.G, Case.Expected.G, 1e-5f);
		EXPECT_NEAR(Color.B, Case.Expected.B, 1e-5f);
		EXPECT_NEAR(Color.A, Case.Expected.A, 1e-5f);
	}
	// An unmatched name is reported once, whatever the theme.
	EXPECT_EQ(CountLogLinesContaining(TEXT("Theme colour 'unknown_colour' is not in the palette")), 1) << TCHAR_TO_UTF8(*DescribeLog());
	StopGame();
}

TEST_F(FTavroThemeLookupTest, ThemeFontsAreHeldTo1To1000PointsAndFollowTheUiScale)
{
	// Without a runtime: the engine's default font at the size held to its limits.
	const FSlateFontInfo Unstarted = UTavroSettingsLibrary::GetThemeFont(TEXT("title"), 5000.0f, TEXT(""));
	EXPECT_EQ(Unstarted.GetCompositeFont(), FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 10.0f).GetCompositeFont());
	EXPECT_FLOAT_EQ(Unstarted.Size, 1000.0f);

	StartWithThemes();
	struct FCase
	{
		const TCHAR* Role;
		float Size;
		const TCHAR* Theme;
		float UiScale;
		const char* File;
		float Points;
	};
	// The base theme's font scale is 1.2.
	const FCase Cases[] = {
		{TEXT("title"), 10.0f, TEXT("base"), 1.0f, "Title.ttf", 12.0f},
		{TEXT(""), 10.0f, TEXT("base"), 1.0f, "Body.ttf", 12.0f},
		{TEXT("title"), 0.0f, TEXT("base"), 1.0f, "Title.ttf", 1.2f},
		{TEXT("title"), 5000.0f, TEXT("base"), 1.0f, "Title.ttf", 1200.0f},
		// A UI scale of 1.5 takes the point size along: 10 x 4/3 x 1.2 x 1.5 pixels.
		{TEXT("title"), 10.0f, TEXT("base"), 1.5f, "Title.ttf", 18.0f},
		// No file for the role: the engine's default font at the size as given.
		{TEXT("title"), 10.0f, TEXT("bare"), 1.5f, "Roboto-Regular.ttf", 10.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s %g %s %g"), Case.Role, Case.Size, Case.Theme, Case.UiScale)));
		// The runtime's UI scale is the project's font scale.
		ProjectSettings().FontScale = Case.UiScale;
		const FSlateFontInfo Font = UTavroSettingsLibrary::GetThemeFont(FName(Case.Role), Case.Size, Case.Theme);
		EXPECT_EQ(FontFileOf(Font), Case.File);
		EXPECT_NEAR(Font.Size, Case.Points, 1e-3f);
		EXPECT_EQ(Font.LetterSpacing, 0);
		EXPECT_EQ(Font.OutlineSettings.OutlineSize, 0);
	}
	ProjectSettings().FontScale = 1.0f;
	StopGame();
}
