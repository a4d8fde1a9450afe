// The look and facts texts: their value forms, the writer's lines, and the look of a runtime's theme.
#include "Flow/ZQLoadingExportLook.h"
#include "Internationalization/Internationalization.h"
#include "RecipeFolderFixture.h"
#include "StandIn/PluginStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQText.h"

#include <cmath>
#include <limits>

namespace
{
	FString Utf8(const std::string& Text)
	{
		return ZQText::ToFString(Text);
	}

	// The defaults suit easings without a spring: in the cases below, frequency and damping appear
	// in the text only for easing 12.
	zq::ThemeMotion Motion(float Duration, uint8 Easing, float Frequency = 0.0f, float Damping = 1.0f)
	{
		zq::ThemeMotion Result;
		Result.Duration = Duration;
		Result.Easing = Easing;
		Result.Frequency = Frequency;
		Result.Damping = Damping;
		return Result;
	}

	const std::string& Source()
	{
		// Read at the first call and kept for the whole process. A test that changes the plugin's
		// version must therefore call GetSourceText itself, as SourceTextNamesThePluginsVersion
		// does.
		static const std::string Text = ZQText::ToStdString(ZQBridge::GetSourceText());
		return Text;
	}
}

TEST(LoadingLookValueForms, QuotedTextEscapesQuotesBackslashesAndControlBytes)
{
	const struct
	{
		std::string Text;
		const char* Quoted;
	} Cases[] = {
		{"plain", "\"plain\""},
		{"say \"hi\"", "\"say \\\"hi\\\"\""},
		{"a\\b", "\"a\\\\b\""},
		{"tab\there", "\"tab\\there\""},
		{"line\nfeed", "\"line\\nfeed\""},
		{"cr\r", "\"cr\\u{D}\""},
		{"\x01\x1F\x7F", "\"\\u{1}\\u{1F}\\u{7F}\""},
		{std::string("nul\0gone", 8), "\"nulgone\""},
		{"caf\xC3\xA9", "\"caf\xC3\xA9\""},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(ZQBridge::QuoteText(Case.Text), Case.Quoted) << Case.Text;
	}
}

TEST(LoadingLookValueForms, NumbersAreShortestFixedDecimals)
{
	// No exponent is ever expected, however small or large the value: 1e-7 is written out as
	// 0.0000001 and 1e10 with all its zeros. Negative zero loses its sign, and infinity and NaN,
	// which have no decimal form, become 0.
	const struct
	{
		float Value;
		const char* Text;
	} Floats[] = {
		{1.5f, "1.5"}, {1.0f, "1"}, {0.0f, "0"}, {-0.0f, "0"}, {-2.25f, "-2.25"}, {1e-7f, "0.0000001"}, {0.1f, "0.1"},
		{1e10f, "10000000000"}, {std::numeric_limits<float>::infinity(), "0"}, {std::nanf(""), "0"},
	};
	for (const auto& Case : Floats)
	{
		EXPECT_EQ(ZQBridge::FormatFloat(Case.Value), Case.Text) << Case.Value;
	}
	EXPECT_EQ(ZQBridge::FormatDouble(0.1), "0.1");
	// Widening 0.1f to double exposes the digits the float really holds. That is why floats have a
	// formatter of their own, which gives 0.1 for the same value.
	EXPECT_EQ(ZQBridge::FormatDouble(double(0.1f)), "0.10000000149011612");
	EXPECT_EQ(ZQBridge::FormatDouble(-1e-7), "-0.0000001");
}

TEST(LoadingLookValueForms, ColoursAreRoundedChannelsInUpperCaseHex)
{
	// Each channel is clamped to 0..1, scaled by 255 and rounded: 0.5 gives 127.5, then 128,
	// written 80; 0.25 gives 63.75, then 64, written 40. In the third row 2 becomes FF, while -1
	// and NaN become 00. In the last row 0.1 gives about 25.5, then 26, written 1A.
	const struct
	{
		ZQBridge::FLookColor Color;
		const char* Text;
	} Cases[] = {
		{{1.0f, 0.5f, 0.0f, 1.0f}, "#FF8000FF"},
		{{0.0f, 0.0f, 0.0f, 0.0f}, "#00000000"},
		{{2.0f, -1.0f, std::nanf(""), 0.25f}, "#FF000040"},
		{{0.1f, 0.2f, 0.3f, 0.4f}, "#1A334D66"},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(ZQBridge::FormatColor(Case.Color), Case.Text);
	}
}

TEST(LoadingLookValueForms, MotionsGiveMillisecondsAndTheEasingName)
{
	// Durations are held in seconds and written in milliseconds, so 0.3 becomes 300ms. Easings 13
	// and 255 have no name of their own here and come out as out_cubic, the same as 5. One third
	// of a second shows that fractions are kept in the float's short form, 333.33334, and not
	// rounded to whole milliseconds.
	const struct
	{
		zq::ThemeMotion Motion;
		const char* Text;
	} Cases[] = {
		{Motion(0.3f, 12, 4.0f, 1.0f), "300ms spring 4 1"},
		{Motion(0.25f, 5), "250ms out_cubic"},
		{Motion(0.25f, 13), "250ms out_cubic"},
		{Motion(0.1f, 255), "100ms out_cubic"},
		{Motion(0.0f, 0), "0ms linear"},
		{Motion(0.32f, 6), "320ms in_out_cubic"},
		{Motion(0.15f, 11), "150ms out_back"},
		{Motion(0.6f, 12, 6.5f, 0.72f), "600ms spring 6.5 0.72"},
		{Motion(1.0f / 3.0f, 9), "333.33334ms out_expo"},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(ZQBridge::FormatMotion(Case.Motion), Case.Text);
	}
	// An empty list has no inner spaces, and the semicolon stands only between entries, not after
	// the last.
	EXPECT_EQ(ZQBridge::FormatPairs({}), "{}");
	EXPECT_EQ(ZQBridge::FormatPairs({{"a", "1"}}), "{ a 1 }");
	EXPECT_EQ(ZQBridge::FormatPairs({{"a", "1"}, {"b", "2"}}), "{ a 1; b 2 }");
}

TEST(LoadingLookWriter, WritesEachLineOfTheWireFormat)
{
	ZQBridge::FLoadingLook Look;
	Look.Source = "TavroSettings 0.1";
	Look.Revision = 7;
	Look.FontScale = 1.25f;
	// The high contrast fact holds a default-made value, which is written as off. Numbers stand
	// bare, while text is quoted and has its inner quotes escaped by the rules tested above.
	Look.Facts = {{"access.reduce_motion", zq::Value::FromBool(true)}, {"access.high_contrast", zq::Value()},
		{"access.ui_scale", zq::Value::FromNumber(1.5)}, {"culture", zq::Value::FromString("en \"GB\"")}};
	ZQBridge::FLookTheme Theme;
	Theme.Id = "dusk";
	Theme.Palette = {{"accent", {1.0f, 0.5f, 0.0f, 1.0f}}, {"bg", {0.0f, 0.0f, 0.0f, 1.0f}}};
	Theme.Fonts = {{"body", "/fonts/Body.ttf"}};
	Theme.Motion = {{"screen_close", Motion(0.3f, 12, 4.0f, 1.0f)}, {"screen_open", Motion(0.25f, 5)}};
	Look.Themes.push_back(Theme);
	EXPECT_EQ(ZQBridge::WriteLoadingLook(Look),
		"zqlook 1\n"
		"source \"TavroSettings 0.1\" revision 7\n"
		"font_scale 1.25\n"
		"facts { access.reduce_motion on; access.high_contrast off; access.ui_scale 1.5; culture \"en \\\"GB\\\"\" }\n"
		"theme dusk {\n"
		"    palette { accent #FF8000FF; bg #000000FF }\n"
		"    font body \"/fonts/Body.ttf\"\n"
		"    motion { screen_close 300ms spring 4 1; screen_open 250ms out_cubic }\n"
		"}\n");

	// A font scale of zero, below zero or NaN is written as 1; a positive one such as 0.75 is
	// kept.
	const struct
	{
		float FontScale;
		int32 Revision;
		// Used for rows with a nonzero revision. For revision 0 the loop builds the expected text
		// itself, without the source line.
		const char* Head;
	} Scales[] = {
		{0.0f, 0, "zqlook 1\nsource \"\" revision 0\nfont_scale 1\n"},
		{std::nanf(""), 3, "zqlook 1\nsource \"\" revision 3\nfont_scale 1\n"},
		{-2.0f, 3, "zqlook 1\nsource \"\" revision 3\nfont_scale 1\n"},
		{0.75f, 3, "zqlook 1\nsource \"\" revision 3\nfont_scale 0.75\n"},
	};
	for (const auto& Case : Scales)
	{
		ZQBridge::FLoadingLook Bare;
		Bare.Source = "";
		Bare.Revision = Case.Revision;
		Bare.FontScale = Case.FontScale;
		// The source line stays only while there is a source or a revision.
		const std::string Expected = Case.Revision == 0 ? std::string("zqlook 1\nfont_scale 1\n") : std::string(Case.Head);
		EXPECT_EQ(ZQBridge::WriteLoadingLook(Bare), Expected) << Case.FontScale;
	}

	// The counterpart of the revision 0 row above: a source alone is enough to keep the source
	// line. A theme without colours, fonts or motions closes on its own line, and a look without
	// facts has no facts line.
	ZQBridge::FLoadingLook Empty;
	Empty.Source = "s";
	ZQBridge::FLookTheme Blank;
	Blank.Id = "blank";
	Empty.Themes.push_back(Blank);
	EXPECT_EQ(ZQBridge::WriteLoadingLook(Empty), "zqlook 1\nsource \"s\" revision 0\nfont_scale 1\ntheme blank {}\n");
}

class FLoadingLookTest : public FTavroRecipeFolderTest
{
protected:
	void TearDown() override
	{
		FInternationalization::Get().SetCurrentLanguage(TEXT("en"));
		FTavroRecipeFolderTest::TearDown();
	}

	// A game whose runtime compiles the theme recipe from the project's recipe folder.
	FZQRuntime& StartLookGame()
	{
		// Written before the game starts, so the recipe is already in the folder when the game's
		// runtime compiles it.
		WriteProjectFile(TEXT("Config/TavroSettings/look.zqset"), UTF8_TO_TCHAR(ThemeRecipe));
		StartGame(1);
		return RequireEngineRuntime();
	}

	// Several entries are here to test the export: Ink has a capital to show that spelling and
	// sorting are kept, and hover is a motion the look text leaves out. The variant both replaces
	// a colour, bg, and adds one, edge.
	static constexpr const char* ThemeRecipe = "zqset 1\n"
											   "theme dusk \"Dusk\" {\n"
											   "  palette { bg #101418; Ink #FFFFFF; accent #FF8000 }\n"
											   "  motion { screen_open 250ms out_cubic; screen_close 120ms linear; hover 90ms linear }\n"
											   "  variant high_contrast { palette { bg #000000; edge #FFFF00 } }\n"
											   "}\n"
											   "theme noir \"Noir\" {\n"
											   "  palette { bg #0A0A0B }\n"
											   "}\n"
											   "page access \"Accessibility\" {\n"
											   "  toggle contrast \"High contrast\" {\n    bind driver access.high_contrast\n  }\n"
											   "}\n";
};

TEST_F(FLoadingLookTest, LookTextDescribesTheAskedThemeOrItsFallbackUnderTheFallbacksId)
{
	FZQRuntime* Runtime = &StartLookGame();
	const std::string Facts = "facts { access.reduce_motion off; access.high_contrast off; access.ui_scale 1; culture \"en\" }\n";
	// The 4 is the revision handed to ExportLook below; the function writes the number it is
	// given.
	const std::string Head = "zqlook 1\nsource \"" + Source() + "\" revision 4\nfont_scale 1\n" + Facts;
	// Entries are expected in byte order, not in the recipe's order: Ink comes before accent
	// because capitals sort before small letters, and screen_close comes before screen_open.
	const struct
	{
		const TCHAR* ThemeId;
		std::string Theme;
	} Cases[] = {
		{TEXT("dusk"), "theme dusk {\n    palette { Ink #FFFFFFFF; accent #FF8000FF; bg #101418FF }\n"
					   "    motion { screen_close 120ms linear; screen_open 250ms out_cubic }\n}\n"},
		// Unknown and empty ids fall back to the project's theme, noir.
		{TEXT("nosuch"), "theme noir {\n    palette { bg #0A0A0BFF }\n}\n"},
		{TEXT(""), "theme noir {\n    palette { bg #0A0A0BFF }\n}\n"},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_FSTREQ(ZQBridge::ExportLook(*Runtime, Case.ThemeId, 4), Utf8(Head + Case.Theme)) << TCHAR_TO_UTF8(Case.ThemeId);
	}
}

TEST_F(FLoadingLookTest, HighContrastAddsTheVariantsColoursAndOverridesKeepTheThemesSpelling)
{
	FZQRuntime* Runtime = &StartLookGame();
	ProjectSettings().PaletteOverrides.Add(FName(TEXT("ink")), FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
	ProjectSettings().PaletteOverrides.Add(FName(TEXT("nothing")), FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
	// With the fact on, the variant's colours are laid over the theme's: bg changes from #101418
	// to black and edge joins the palette.
	Runtime->SetFactValue(TEXT("access.high_contrast"), zq::Value::FromBool(true));
	const FString Look = ZQBridge::ExportLook(*Runtime, TEXT("dusk"), 2);
	TArray<FString> Lines;
	// ParseIntoArray drops empty pieces by default, so the closing line feed adds no ninth entry.
	// The eight are the version, source, font scale and facts lines, then the theme's opening,
	// palette, motion and closing lines.
	Look.ParseIntoArray(Lines, TEXT("\n"));
	// Fatal, because the checks below index into Lines.
	ASSERT_EQ(Lines.Num(), 8) << TCHAR_TO_UTF8(*Look);
	EXPECT_FSTREQ(Lines[3], TEXT("facts { access.reduce_motion off; access.high_contrast on; access.ui_scale 1; culture \"en\" }"));
	// One Ink entry though the override says ink; the unknown override name and no colour: left out.
	EXPECT_FSTREQ(Lines[5], TEXT("    palette { Ink #FFFFFFFF; accent #FF8000FF; bg #000000FF; edge #FFFF00FF }"));
}

TEST_F(FLoadingLookTest, WithoutThemesTheLookTextHasFourLines)
{
	TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	ASSERT_TRUE(UseRecipe(*Runtime, "zqset 1\npage p \"P\" {\n  toggle t \"T\" {\n    bind store\n  }\n}\n"));
	// The negative revision passed below is written as 0. With no theme to add, the look text and
	// the facts text are the same, so one expected string serves both calls.
	const std::string Expected = "zqlook 1\nsource \"" + Source() + "\" revision 0\nfont_scale 1\n"
								 "facts { access.reduce_motion off; access.high_contrast off; access.ui_scale 1; culture \"en\" }\n";
	EXPECT_FSTREQ(ZQBridge::ExportLook(*Runtime, TEXT("dusk"), -5), Utf8(Expected));
	EXPECT_FSTREQ(ZQBridge::ExportFacts(*Runtime, nullptr, -5), Utf8(Expected));
}

TEST_F(FLoadingLookTest, SourceTextNamesThePluginsVersion)
{
	const struct
	{
		const TCHAR* Version;
		const TCHAR* Source;
	} Cases[] = {
		{TEXT("0.1"), TEXT("TavroSettings 0.1")},
		{TEXT("2.3.4-beta"), TEXT("TavroSettings 2.3.4-beta")},
	};
	for (const auto& Case : Cases)
	{
		// The name is registered again in each round with another version, so the second row also
		// shows that the version is read at each call and not remembered from the first.
		StandIn::AddPlugin(TEXT("TavroSettings"), PluginDir().LeftChop(1), true, Case.Version);
		EXPECT_FSTREQ(ZQBridge::GetSourceText(), Case.Source);
	}
	// The folder holds no descriptor: no version name.
	StandIn::AddPlugin(TEXT("TavroSettings"), PluginDir().LeftChop(1));
	// Without a version name, and below without the plugin itself, the text falls back to 1.0.0.
	EXPECT_FSTREQ(ZQBridge::GetSourceText(), TEXT("TavroSettings 1.0.0"));
	StandIn::RemovePlugin(TEXT("TavroSettings"));
	EXPECT_FSTREQ(ZQBridge::GetSourceText(), TEXT("TavroSettings 1.0.0"));
}
