// Input glyphs painted: widths of key caps, icons and side marks, the layers and tints of what a
// glyph paints, the contrast rule of native-coloured plates, and a rendered sheet of glyphs beside
// a text line in five scripts.
#include "Application/SlateApplicationBase.h"
#include "Brushes/SlateRoundedBoxBrush.h"
#include "Fonts/FontCache.h"
#include "Framework/Application/SlateApplication.h"
#include "InputCoreTypes.h"
#include "Layout/Geometry.h"
#include "MenuTestSupport.h"
#include "Rendering/DrawElements.h"
#include "Rendering/SlateRenderer.h"
#include "StandIn/SlateFontStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "UI/ZQGlyphs.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQTextPaint.h"
#include "ZQCompile.h"

#include <filesystem>

namespace
{
	const char* const PaintManifest = R"({
		"format": "tavro-glyphs/1",
		"caps": {"wide": 2.0},
		"plates": {"round": {"icon": "plates/round.svg"}},
		"families": {
			"mouse": {"keys": {"LeftMouseButton": {"icon": "mouse_left.svg"}, "RightMouseButton": {"icon": "mouse_right.svg", "side": "right"}}},
			"keyboard": {"keys": {"A": {"text": "A"}, "SpaceBar": {"text": "Space", "cap": "wide"}, "LeftShift": {"icon": "shift.svg", "side": "right"}}},
			"xbox": {"keys": {"Gamepad_FaceButton_Bottom": {"icon": "xbox_a.svg", "plate": "round"}}, "native_colors": {"Gamepad_FaceButton_Bottom": "#FFFF00"}},
			"playstation": {"keys": {"Gamepad_FaceButton_Bottom": {"icon": "ps_cross.svg", "plate": "round"}}, "native_colors": {"Gamepad_FaceButton_Bottom": "#1A237E"}},
			"nintendo": {"keys": {"Gamepad_FaceButton_Bottom": {"icon": "switch_b.svg", "plate": "round"}}, "native_colors": {"Gamepad_FaceButton_Bottom": "#808080"}},
			"generic": {"keys": {"Gamepad_FaceButton_Bottom": {"text": "1"}}}
		}
	})";

	// A white glyph shape on a transparent ground, so that its tint shows as drawn.
	std::string GlyphSvg(const char* Shape)
	{
		return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">") + Shape + "</svg>";
	}

	// "<layer> <kind> <x,y> <w>x<h>" for each element: a key cap's fill and border, a text, a box.
	std::string DescribeElements(const FSlateWindowElementList& Elements)
	{
		std::string Text;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			using EType = FSlateDrawElement::EElementType;
			const EType Type = Element.GetElementType();
			const char* Kind = Type == EType::ET_Text			? "text"
							 : Type == EType::ET_ShapedText ? "shaped"
							 : Type == EType::ET_RoundedBox ? "fill"
							 : Type == EType::ET_Line		? "border"
															: "box";
			char Line[160];
			std::snprintf(Line, sizeof(Line), "%d %s %.1f,%.1f %.1fx%.1f\n", Element.GetLayer(), Kind, Element.GetPosition().X, Element.GetPosition().Y, Element.GetLocalSize().X,
				Element.GetLocalSize().Y);
			Text += Line;
		}
		return Text;
	}

	bool Near(const FColor& A, const FColor& B, int32 Tolerance)
	{
		return FMath::Abs(int32(A.R) - int32(B.R)) <= Tolerance && FMath::Abs(int32(A.G) - int32(B.G)) <= Tolerance && FMath::Abs(int32(A.B) - int32(B.B)) <= Tolerance;
	}

	std::string ColorText(const FColor& Color)
	{
		return std::to_string(Color.R) + "," + std::to_string(Color.G) + "," + std::to_string(Color.B) + "," + std::to_string(Color.A);
	}
}

class FTavroGlyphPaintTest : public FTavroMenuTest
{
protected:
	void SetUp() override
	{
		FTavroMenuTest::SetUp();
		FSlateApplication::Create();
		WriteFile(GlyphsDir() + TEXT("plates/round.svg"), GlyphSvg("<circle cx=\"16\" cy=\"16\" r=\"15\" fill=\"#ffffff\"/>"));
		WriteFile(GlyphsDir() + TEXT("mouse_left.svg"),
			GlyphSvg("<rect x=\"8\" y=\"3\" width=\"16\" height=\"26\" rx=\"8\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2\"/><path d=\"M9 12 V9 a7 7 0 0 1 7 -6 V12 Z\" fill=\"#ffffff\"/>"));
		WriteFile(GlyphsDir() + TEXT("mouse_right.svg"),
			GlyphSvg("<rect x=\"8\" y=\"3\" width=\"16\" height=\"26\" rx=\"8\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2\"/><path d=\"M23 12 V9 a7 7 0 0 0 -7 -6 V12 Z\" fill=\"#ffffff\"/>"));
		WriteFile(GlyphsDir() + TEXT("shift.svg"), GlyphSvg("<path d=\"M16 4 L28 17 H21 V28 H11 V17 H4 Z\" fill=\"#ffffff\"/>"));
		WriteFile(GlyphsDir() + TEXT("xbox_a.svg"), GlyphSvg("<path d=\"M16 7 L24 25 H20 L18 20 H14 L12 25 H8 Z M15 17 H17 L16 13 Z\" fill=\"#ffffff\"/>"));
		WriteFile(GlyphsDir() + TEXT("ps_cross.svg"), GlyphSvg("<path d=\"M9 9 L23 23 M23 9 L9 23\" stroke=\"#ffffff\" stroke-width=\"3\"/>"));
		WriteFile(GlyphsDir() + TEXT("switch_b.svg"), GlyphSvg("<path d=\"M11 7 H18 a5 4.5 0 0 1 0 9 a5 4.5 0 0 1 0 9 H11 Z\" fill=\"#ffffff\"/>"));
		WriteManifest(PaintManifest);
	}

	// Measures and draws with the engine's default font at three quarters of the style's size.
	static FZQGlyphStyle MakeStyle()
	{
		FZQGlyphStyle Style;
		Style.Size = 30.0f;
		return Style;
	}
};

TEST_F(FTavroGlyphPaintTest, GlyphWidthsFollowTheirIconsSideMarksAndLabels)
{
	// Under the fixed rule each character of a label advances half its font's size, and an unbound
	// resolver's font is three quarters of the label size: 0.375 x label size per character.
	const FZQFontResolver Unbound;
	struct FCase
	{
		const char* Name;
		FKey Key;
		uint8 Family;
		float Tracking;
		float Width;
	};
	const FCase Cases[] = {
		// Empty, and one character at 15: both the glyph height.
		{"unbound", EKeys::Invalid, 0, 0.0f, 30.0f},
		{"a short label", EKeys::A, 0, 0.0f, 30.0f},
		// Twenty characters ("Gamepad Left Trigger") at 0.42 x 30 = 12.6: 16.5 + 20 x 4.725.
		{"a long label", EKeys::Gamepad_LeftTrigger, 2, 0.0f, 16.5f + 20.0f * 0.375f * 12.6f},
		// Tracking 0.1 is a letter spacing of 133: 9.45 points x 0.633 = 5.98 a character, the
		// shaped run rounded to whole pixels.
		{"a long label with letter spacing", EKeys::Gamepad_LeftTrigger, 2, 0.1f, 16.5f + 120.0f},
		{"an icon", EKeys::LeftMouseButton, 0, 0.0f, 30.0f},
		// A right-hand icon: 0.85 x 30 + "R" at 18.
		{"a right-hand pad icon", EKeys::RightMouseButton, 0, 0.0f, 25.5f + 0.375f * 18.0f},
		// As a keyboard glyph it is 0.2 x 30 wider.
		{"a right-hand keyboard icon", EKeys::LeftShift, 0, 0.0f, 25.5f + 0.375f * 18.0f + 6.0f},
		{"the same key in the keyboard family as a pad", EKeys::LeftShift, 5, 0.0f, 25.5f + 0.375f * 18.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FZQGlyphStyle Style = MakeStyle();
		Style.Text.Tracking = Case.Tracking;
		EXPECT_NEAR(ZQGlyphs::MeasureKeyGlyph(Case.Key, Case.Family, Style, Unbound), Case.Width, 1e-3f);
	}
	// A glyph smaller than 4 pixels measures as 4.
	FZQGlyphStyle Tiny = MakeStyle();
	Tiny.Size = 1.0f;
	EXPECT_NEAR(ZQGlyphs::MeasureKeyGlyph(EKeys::LeftMouseButton, 0, Tiny, Unbound), 4.0f, 1e-4f);
}

TEST_F(FTavroGlyphPaintTest, EachGlyphKindPaintsOnItsLayers)
{
	const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(400, 100), FSlateLayoutTransform(1.0f, FVector2D(0, 0)));
	struct FCase
	{
		const char* Name;
		FKey Key;
		uint8 Family;
		const char* Elements;
		float Tracking = 0.0f;
	};
	const FCase Cases[] = {
		{"an unbound key: an empty cap", EKeys::Invalid, 0, "11 fill 85.0,35.0 30.0x30.0\n12 fill 85.0,35.0 30.0x30.0\n"},
		// The cap's background at 11 and its border at 12; the label centred in it: 5.625 x 13.5 at 11.25 points.
		{"a key cap with its label", EKeys::A, 0, "11 fill 85.0,35.0 30.0x30.0\n12 fill 85.0,35.0 30.0x30.0\n13 text 97.2,43.2 5.6x13.5\n"},
		// With letter spacing (133) the label is a shaped run in whole pixels: 11.25 x 0.633 = 7.1
		// wide gives 7, 13.5 high gives 14.
		{"a key cap with a letter-spaced label", EKeys::A, 0, "11 fill 85.0,35.0 30.0x30.0\n12 fill 85.0,35.0 30.0x30.0\n13 shaped 96.5,43.0 7.0x14.0\n", 0.1f},
		// A mouse or pad glyph with an icon is its icon alone, its plate below it.
		{"a mouse icon", EKeys::LeftMouseButton, 0, "11 box 85.0,35.0 30.0x30.0\n"},
		{"a pad icon on a plate", EKeys::Gamepad_FaceButton_Bottom, 2, "10 box 85.0,35.0 30.0x30.0\n11 box 85.0,35.0 30.0x30.0\n"},
		// A keyboard icon sits on a cap (background at 11, border at 12), side mark and icon at 14.
		// The mark's box is as wide as the mark and 2 more; the icon starts 0.15 x 30 into the mark.
		{"a keyboard icon with a side mark", EKeys::LeftShift, 0,
			"11 fill 80.9,35.0 38.2x30.0\n12 fill 80.9,35.0 38.2x30.0\n14 text 84.9,41.9 6.8x16.2\n14 box 86.1,35.0 30.0x30.0\n"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FZQGlyphStyle Style = MakeStyle();
		Style.Text.Tracking = Case.Tracking;
		FSlateWindowElementList Elements;
		const float Width = ZQGlyphs::DrawKeyGlyph(Elements, 10, Geometry, Case.Key, Case.Family, FVector2f(100, 50), Style, FZQFontResolver(), 1.0f);
		EXPECT_EQ(DescribeElements(Elements), Case.Elements);
		EXPECT_NEAR(Width, ZQGlyphs::MeasureKeyGlyph(Case.Key, Case.Family, Style, FZQFontResolver()), 1e-4f);
		// Nothing at all below the opacity threshold, the same width.
		FSlateWindowElementList None;
		EXPECT_EQ(ZQGlyphs::DrawKeyGlyph(None, 10, Geometry, Case.Key, Case.Family, FVector2f(100, 50), Style, FZQFontResolver(), 0.001f), Width);
		EXPECT_EQ(None.Num(), 0);

		// Kept from the case before and drawn twice, a glyph draws the same.
		static FZQKeptKeyGlyph Kept;
		for (int32 Time = 0; Time < 2; ++Time)
		{
			FSlateWindowElementList Again;
			EXPECT_EQ(ZQGlyphs::DrawKeptKeyGlyph(Kept, 1, Again, 10, Geometry, Case.Key, Case.Family, FVector2f(100, 50), Style, FZQFontResolver(), 1.0f), Width);
			EXPECT_EQ(DescribeElements(Again), Case.Elements);
		}
	}
}

TEST_F(FTavroGlyphPaintTest, AKeptKeyCapDrawsAsAFreshOneWhateverItWasKeptFor)
{
	// One kept glyph through a sequence of draws, each beside a fresh draw of the same key: a key
	// cap kept for another key, family, style, look, scale or opacity must not show through.
	const auto Describe = [](const FSlateWindowElementList& Elements) {
		std::string Text = DescribeElements(Elements);
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FLinearColor& Tint = Elements.GetElement(Index).Tint;
			char Part[96];
			std::snprintf(Part, sizeof(Part), "tint %.3f %.3f %.3f %.3f\n", Tint.R, Tint.G, Tint.B, Tint.A);
			Text += Part;
		}
		return Text;
	};
	FZQGlyphStyle Red = MakeStyle();
	Red.Color = FLinearColor(1.0f, 0.0f, 0.0f, 1.0f);
	FZQGlyphStyle Spaced = MakeStyle();
	Spaced.Text.Tracking = 0.1f;
	FZQGlyphStyle Larger = MakeStyle();
	Larger.Size = 40.0f;
	struct FCase
	{
		const char* Name;
		FKey Key;
		uint8 Family;
		FZQGlyphStyle Style;
		uint32 LookRevision;
		float Scale;
		float Opacity;
	};
	const FCase Cases[] = {
		{"a key cap", EKeys::A, 0, MakeStyle(), 1, 1.0f, 1.0f},
		{"another key", EKeys::SpaceBar, 0, MakeStyle(), 1, 1.0f, 1.0f},
		{"another colour", EKeys::SpaceBar, 0, Red, 1, 1.0f, 1.0f},
		{"letter spacing", EKeys::SpaceBar, 0, Spaced, 1, 1.0f, 1.0f},
		{"larger", EKeys::SpaceBar, 0, Larger, 1, 1.0f, 1.0f},
		{"another pad family", EKeys::Gamepad_FaceButton_Bottom, 4, Spaced, 1, 1.0f, 1.0f},
		{"at scale 2", EKeys::Gamepad_FaceButton_Bottom, 4, Spaced, 1, 2.0f, 1.0f},
		{"fainter", EKeys::Gamepad_FaceButton_Bottom, 4, Spaced, 1, 2.0f, 0.4f},
		{"as opaque again", EKeys::Gamepad_FaceButton_Bottom, 4, Spaced, 1, 2.0f, 1.0f},
		{"an icon glyph", EKeys::LeftMouseButton, 0, MakeStyle(), 1, 1.0f, 1.0f},
		{"a key cap again", EKeys::A, 0, MakeStyle(), 1, 1.0f, 1.0f},
		{"another look", EKeys::A, 0, MakeStyle(), 2, 1.0f, 1.0f},
		{"an unbound key", EKeys::Invalid, 0, MakeStyle(), 2, 1.0f, 1.0f},
	};
	FZQKeptKeyGlyph Kept;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(400, 100), FSlateLayoutTransform(Case.Scale, FVector2D(0, 0)));
		FSlateWindowElementList Fresh;
		const float Width = ZQGlyphs::DrawKeyGlyph(Fresh, 10, Geometry, Case.Key, Case.Family, FVector2f(100, 50), Case.Style, FZQFontResolver(), Case.Opacity);
		FSlateWindowElementList Drawn;
		EXPECT_EQ(ZQGlyphs::DrawKeptKeyGlyph(Kept, Case.LookRevision, Drawn, 10, Geometry, Case.Key, Case.Family, FVector2f(100, 50), Case.Style, FZQFontResolver(), Case.Opacity),
			Width);
		EXPECT_EQ(Describe(Drawn), Describe(Fresh));
	}
}

TEST_F(FTavroGlyphPaintTest, NativePlatesTakeTheButtonsColourAndAReadableIcon)
{
	const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(400, 100), FSlateLayoutTransform(1.0f, FVector2D(0, 0)));
	FZQKeyGlyph Glyph;
	Glyph.Kind = 2;
	Glyph.Icon = GlyphsDir() + TEXT("xbox_a.svg");
	Glyph.Plate = GlyphsDir() + TEXT("plates/round.svg");
	struct FCase
	{
		const char* Name;
		bool bNative;
		FLinearColor Native;
		FLinearColor Color;
		FLinearColor OnAccent;
		// The plate's and the icon's tints as drawn, linear.
		FLinearColor Plate;
		FLinearColor Icon;
	};
	const FLinearColor Fill(1.0f, 1.0f, 1.0f, 0.12f);
	const FLinearColor Red(1, 0, 0, 1);
	const FLinearColor Green(0, 1, 0, 1);
	const FCase Cases[] = {
		// White reads 1.07 on pure yellow, black 19.6: the second candidate.
		{"pure yellow", true, FLinearColor(1, 1, 0, 1), FLinearColor::White, FLinearColor::Black, FLinearColor(1, 1, 0, 1), FLinearColor::Black},
		{"a dark blue", true, FLinearColor(0, 0, 0.1f, 0.8f), FLinearColor::White, FLinearColor::Black, FLinearColor(0, 0, 0.1f, 1), FLinearColor::White},
		// Neither red nor green reads on mid grey: the better of black and white.
		{"neither candidate", true, FLinearColor(0.4f, 0.4f, 0.4f, 1), Red, Green, FLinearColor(0.4f, 0.4f, 0.4f, 1), FLinearColor::Black},
		{"native colours off", false, FLinearColor(1, 1, 0, 1), FLinearColor::White, FLinearColor::Black, Fill, FLinearColor::White},
		{"a button without a colour", true, FLinearColor(0, 0, 0, 0), FLinearColor::White, FLinearColor::Black, Fill, FLinearColor::White},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FZQGlyphStyle Style;
		Style.NativeColors = Case.bNative;
		Style.Color = Case.Color;
		Style.OnAccent = Case.OnAccent;
		Glyph.NativeColor = Case.Native;
		FSlateWindowElementList Elements;
		ASSERT_TRUE(ZQGlyphs::DrawGlyphIcon(Elements, 3, Geometry, Glyph, FVector2f(50, 50), 30.0f, Style, FZQFontResolver(), 0.5f, 0));
		ASSERT_EQ(Elements.Num(), 2);
		EXPECT_EQ(Elements.GetElement(0).GetLayer(), 3);
		EXPECT_EQ(Elements.GetElement(1).GetLayer(), 4);
		const FLinearColor PlateTint = Elements.GetElement(0).Tint;
		const FLinearColor IconTint = Elements.GetElement(1).Tint;
		EXPECT_TRUE(PlateTint.Equals(FLinearColor(Case.Plate.R, Case.Plate.G, Case.Plate.B, Case.Plate.A * 0.5f), 1e-5f)) << TCHAR_TO_UTF8(*PlateTint.ToString());
		EXPECT_TRUE(IconTint.Equals(FLinearColor(Case.Icon.R, Case.Icon.G, Case.Icon.B, Case.Icon.A * 0.5f), 1e-5f)) << TCHAR_TO_UTF8(*IconTint.ToString());
	}
	// The second icon draws alone; a missing icon or size draws nothing and says so.
	FSlateWindowElementList Elements;
	Glyph.AltIcon = GlyphsDir() + TEXT("ps_cross.svg");
	EXPECT_TRUE(ZQGlyphs::DrawGlyphIcon(Elements, 3, Geometry, Glyph, FVector2f(50, 50), 30.0f, FZQGlyphStyle(), FZQFontResolver(), 1.0f, 1));
	EXPECT_EQ(Elements.Num(), 1);
	EXPECT_FALSE(ZQGlyphs::DrawGlyphIcon(Elements, 3, Geometry, Glyph, FVector2f(50, 50), 0.0f, FZQGlyphStyle(), FZQFontResolver(), 1.0f, 0));
	Glyph.AltIcon.Empty();
	EXPECT_FALSE(ZQGlyphs::DrawGlyphIcon(Elements, 3, Geometry, Glyph, FVector2f(50, 50), 30.0f, FZQGlyphStyle(), FZQFontResolver(), 1.0f, 1));
	EXPECT_TRUE(ZQGlyphs::DrawGlyphIcon(Elements, 3, Geometry, Glyph, FVector2f(50, 50), 30.0f, FZQGlyphStyle(), FZQFontResolver(), 0.0f, 0));
	EXPECT_EQ(Elements.Num(), 1);

	const FZQBoxStyle Cap = ZQGlyphs::MakeKeycapBoxStyle(FZQGlyphStyle(), 6.0f, 0.5f);
	EXPECT_TRUE(Cap.Background.Color.Equals(FLinearColor(1, 1, 1, 0.06f), 1e-6f));
	EXPECT_TRUE(Cap.Border.Fill.Color.Equals(FLinearColor(1, 1, 1, 0.5f), 1e-6f));
	EXPECT_EQ(Cap.Border.Width, 2.0f);
	EXPECT_EQ(Cap.Radius[0] + Cap.Radius[1] + Cap.Radius[2] + Cap.Radius[3], 24.0f);
}

TEST_F(FTavroGlyphPaintTest, AGlyphSheetBesideATextLineInFiveScripts)
{
	StandIn::SetFontMeasurer(StandIn::EFontMeasurer::RealFonts);
	// The body role names a font that has Latin, Cyrillic and Greek: Arabic and Thai come from the
	// engine's fallbacks.
	const FString Body = PluginDir() + TEXT("Source/ThirdParty/Fonts/Body.ttf");
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(Body), true);
	ASSERT_EQ(IFileManager::Get().Copy(*Body, *FPaths::Combine(ZQFonts::GetEngineFontDir(), TEXT("Roboto-Regular.ttf"))), uint32(COPY_OK));
	zq::Compilation Compilation;
	zq::SourceSet Sources;
	Sources.sources.push_back({"sheet.zqset", "zqset 1\ntheme sheet {\n  font body \"fonts/Body.ttf\"\n}\n"});
	Sources.Compile(Compilation, zq::CompileOptions());
	const TSharedRef<FZQMenuSkin> Skin = MakeShared<FZQMenuSkin>();
	Skin->SetTheme(*zq::ThemeSet::Find(Compilation.themes, "sheet"), false, FZQPalette(), ResourcesDir(), 1.0f);
	const FZQFontResolver Resolver = Skin->MakeFontResolver();

	const FColor Background(20, 20, 24);
	const FColor FillColor(40, 90, 200);
	FZQGlyphStyle Style;
	Style.Size = 48.0f;
	Style.Fill = FLinearColor(FillColor);
	Style.Stroke = 2.0f;
	Style.Text.Size = 28.0f;
	Style.NativeColors = true;

	FSlateWindowElementList Elements;
	const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(960, 400), FSlateLayoutTransform(1.0f, FVector2D(0, 0)));
	struct FPlaced
	{
		FKey Key;
		uint8 Family;
		FVector2f Centre;
		float Width = 0.0f;
	};
	FPlaced Caps[] = {{EKeys::A, 0, FVector2f(80, 60)}, {EKeys::SpaceBar, 0, FVector2f(240, 60)}, {EKeys::F13, 0, FVector2f(420, 60)}, {EKeys::Invalid, 0, FVector2f(560, 60)}};
	FPlaced Others[] = {{EKeys::LeftMouseButton, 0, FVector2f(80, 150)}, {EKeys::RightMouseButton, 0, FVector2f(180, 150)},
		{EKeys::Gamepad_FaceButton_Bottom, 1, FVector2f(80, 240)}, {EKeys::Gamepad_FaceButton_Bottom, 2, FVector2f(180, 240)},
		{EKeys::Gamepad_FaceButton_Bottom, 3, FVector2f(280, 240)}, {EKeys::Gamepad_FaceButton_Bottom, 4, FVector2f(380, 240)}};
	for (FPlaced& Placed : Caps)
	{
		Placed.Width = ZQGlyphs::DrawKeyGlyph(Elements, 10, Geometry, Placed.Key, Placed.Family, Placed.Centre, Style, Resolver, 1.0f);
	}
	for (FPlaced& Placed : Others)
	{
		Placed.Width = ZQGlyphs::DrawKeyGlyph(Elements, 10, Geometry, Placed.Key, Placed.Family, Placed.Centre, Style, Resolver, 1.0f);
	}

	// The text line, one word per script, in the theme's body role through the text primitives.
	FZQTextStyle LineStyle;
	LineStyle.Size = 30.0f;
	LineStyle.Color = FLinearColor::White;
	const FSlateFontInfo LineFont = ZQPaint::MakeFont(LineStyle, Resolver, 1.0f);
	struct FWord
	{
		const char* Script;
		const TCHAR* Text;
		float X = 0.0f;
		FVector2f Size = FVector2f(0.0f, 0.0f);
	};
	FWord Words[] = {{"Latin", TEXT("Glyphs"), 0.0f, {}}, {"Cyrillic", TEXT("Кириллица"), 0.0f, {}}, {"Greek", TEXT("Ελληνικά"), 0.0f, {}}, {"Arabic", TEXT("العربية"), 0.0f, {}}, {"Thai", TEXT("ภาษาไทย"), 0.0f, {}}};
	float X = 40.0f;
	const float LineY = 330.0f;
	for (FWord& Word : Words)
	{
		Word.X = X;
		Word.Size = ZQPaint::MeasureText(FText::FromString(Word.Text), LineStyle, Resolver, 1.0f);
		ZQPaint::DrawText(Elements, 20, Geometry, FVector2f(X, LineY - Word.Size.Y * 0.5f), Word.Size, FText::FromString(Word.Text), LineStyle, Resolver, 1.0f, 1.0f);
		X += Word.Size.X + 40.0f;
		// Every character has a face: no missing-glyph box.
		const FShapedGlyphSequencePtr Shaped = ZQPaint::GetShapedText(FString(Word.Text), LineFont, 1.0f);
		ASSERT_TRUE(Shaped.IsValid()) << Word.Script;
		for (const FShapedGlyphEntry& Glyph : Shaped->GetGlyphsToRender())
		{
			EXPECT_FALSE(StandIn::GetGlyphFontFile(Glyph).IsEmpty()) << Word.Script;
		}
	}

	StandIn::FRenderedImage Image;
	StandIn::FRenderOptions Options;
	Options.ClearColor = FLinearColor(Background);
	ASSERT_TRUE(StandIn::RenderFrame(Elements, 960, 400, Options, Image));
	const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "glyphs-fonts";
	std::filesystem::create_directories(Folder);
	EXPECT_TRUE(StandIn::WritePng(FString(UTF8_TO_TCHAR((Folder / "glyph-sheet.png").string().c_str())), Image.Width, Image.Height, Image.Pixels));

	// Each cap's plate holds the fill colour inside its border; its label area holds text pixels.
	for (const FPlaced& Cap : Caps)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Cap.Key.ToString()));
		const int32 Left = FMath::RoundToInt(Cap.Centre.X - Cap.Width * 0.5f);
		const int32 Y = FMath::RoundToInt(Cap.Centre.Y);
		const FColor Plate = Image.GetPixel(Left + 6, Y);
		if (Cap.Key.IsValid())
		{
			EXPECT_TRUE(Near(Plate, FillColor, 1)) << ColorText(Plate);
			int32 TextPixels = 0;
			for (int32 PY = Y - 10; PY <= Y + 10; ++PY)
			{
				for (int32 PX = int32(Cap.Centre.X) - 8; PX <= int32(Cap.Centre.X) + 8; ++PX)
				{
					TextPixels += Image.GetPixel(PX, PY).R > 120 ? 1 : 0;
				}
			}
			EXPECT_GT(TextPixels, 10);
		}
		else
		{
			// The unbound cap is half as opaque: half its fill over the background.
			const FColor Half((FillColor.R + Background.R) / 2, (FillColor.G + Background.G) / 2, (FillColor.B + Background.B) / 2);
			EXPECT_TRUE(Near(Plate, Half, 2)) << ColorText(Plate);
			EXPECT_TRUE(Near(Image.GetPixel(int32(Cap.Centre.X), Y), Half, 2));
		}
	}
	// Each script's region holds glyph pixels.
	for (const FWord& Word : Words)
	{
		int32 Lit = 0;
		for (int32 PY = int32(LineY - Word.Size.Y * 0.5f); PY < int32(LineY + Word.Size.Y * 0.5f); ++PY)
		{
			for (int32 PX = int32(Word.X); PX < int32(Word.X + Word.Size.X); ++PX)
			{
				Lit += Image.GetPixel(PX, PY).R > 128 ? 1 : 0;
			}
		}
		EXPECT_GT(Lit, 40) << Word.Script;
	}
}
