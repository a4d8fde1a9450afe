// Style records read from theme values: the converters against every value kind, boxes and texts
// from theme snippets, fills of 0, 1 and 3 stops, the blends between two looks and the worst-case
// contrast of translucent colours.
#include "SkinTestSupport.h"
#include "UI/ZQColor.h"
#include "UI/ZQStyleRecords.h"
#include "UI/ZQThemeValues.h"
#include "ZQTheme.h"

#include <cmath>
#include <limits>

using namespace SkinTest;

namespace
{
	const FLinearColor Red(1.0f, 0.0f, 0.0f, 1.0f);
	const FLinearColor Green(0.0f, 1.0f, 0.0f, 1.0f);
	const FLinearColor Blue(0.0f, 0.0f, 1.0f, 1.0f);
	const FLinearColor White(1.0f, 1.0f, 1.0f, 1.0f);
	const FLinearColor Clear(0.0f, 0.0f, 0.0f, 0.0f);

	// Every converter on one value. "default" is a flag that follows its default; "-" is a converter
	// that answered false and left its output alone.
	std::string ConvertAll(const zq::ThemeValue* Value)
	{
		const bool bFalseDefault = ZQThemeValues::ToBool(Value, false);
		const bool bTrueDefault = ZQThemeValues::ToBool(Value, true);
		const std::string Flag = bFalseDefault == bTrueDefault ? (bTrueDefault ? "true" : "false") : (bTrueDefault ? "default" : "inverted");

		const FLinearColor ColorBefore(0.25f, 0.5f, 0.75f, 1.0f);
		FLinearColor Color = ColorBefore;
		const bool bColor = ZQThemeValues::ToColor(Value, Color);

		const FZQFill FillBefore = FZQFill::MakeSolid(ColorBefore);
		FZQFill Fill = FillBefore;
		const bool bFill = ZQThemeValues::ToFill(Value, Fill);

		FZQBorderSide BorderBefore;
		BorderBefore.Width = 9.0f;
		BorderBefore.Fill = FZQFill::MakeSolid(Blue);
		FZQBorderSide Border = BorderBefore;
		const bool bBorder = ZQThemeValues::ToBorder(Value, Border);

		const auto Untouched = [](bool bUntouched) { return std::string(bUntouched ? "-" : "changed on false"); };
		return "bool=" + Flag + " num=" + Text(ZQThemeValues::ToNumber(Value, -7.0f, 0)) + " num1=" + Text(ZQThemeValues::ToNumber(Value, -7.0f, 1)) +
			" color=" + (bColor ? Text(Color) : Untouched(Color == ColorBefore)) + " fill=" + (bFill ? Text(Fill) : Untouched(Fill.Color == FillBefore.Color && Fill.Kind == FillBefore.Kind)) +
			" border=" + (bBorder ? Text(Border) : Untouched(Border.Width == 9.0f && Border.Fill.Color == Blue)) + " text=" +
			TCHAR_TO_UTF8(*ZQThemeValues::ToText(Value, TEXT("<d>")));
	}

	zq::ThemeValue Numbers(std::initializer_list<float> List)
	{
		zq::ThemeValue Value;
		Value.Numbers = List;
		Value.Kind = Value.Numbers.size() == 1 ? zq::ThemeValueKind::Number : zq::ThemeValueKind::Numbers;
		return Value;
	}

	zq::ThemeFill Gradient(std::initializer_list<zq::ThemeColor> Stops, float Angle)
	{
		zq::ThemeFill Fill;
		Fill.Kind = zq::ThemeFillKind::Gradient;
		Fill.Stops = Stops;
		Fill.Angle = Angle;
		return Fill;
	}
}

TEST(ZQThemeValuesTest, EveryConverterAgainstEveryValueKind)
{
	struct FCase
	{
		const char* Part;
		const char* Line;
		const char* Expected;
	};
	const FCase Cases[] = {
		{"row", "height 0", "bool=false num=0 num1=-7 color=- fill=- border=0 solid(0.000 0.000 1.000 1.000) text=<d>"},
		{"row", "height 4", "bool=true num=4 num1=-7 color=- fill=- border=4 solid(0.000 0.000 1.000 1.000) text=<d>"},
		{"row", "radius 1 2 3 4", "bool=true num=1 num1=2 color=- fill=- border=1 solid(0.000 0.000 1.000 1.000) text=<d>"},
		{"row.label", "color #FF000080", "bool=default num=-7 num1=-7 color=1.000 0.000 0.000 0.502 fill=solid(1.000 0.000 0.000 0.502) border=1 solid(1.000 0.000 0.000 0.502) text=<d>"},
		{"row", "bg #808080", "bool=default num=-7 num1=-7 color=0.216 0.216 0.216 1.000 fill=solid(0.216 0.216 0.216 1.000) border=1 solid(0.216 0.216 0.216 1.000) text=<d>"},
		{"row", "bg gradient(down, #FF0000, #0000FF)",
			"bool=default num=-7 num1=-7 color=0.500 0.000 0.500 1.000 fill=gradient@90(1.000 0.000 0.000 1.000; 0.000 0.000 1.000 1.000) color 1.000 0.000 0.000 1.000 "
			"border=1 gradient@90(1.000 0.000 0.000 1.000; 0.000 0.000 1.000 1.000) color 1.000 0.000 0.000 1.000 text=<d>"},
		{"row", "bg none", "bool=default num=-7 num1=-7 color=0.000 0.000 0.000 0.000 fill=none border=1 none text=<d>"},
		{"row.label", "case upper", "bool=default num=-7 num1=-7 color=- fill=- border=- text=upper"},
		{"row.label", "case yes", "bool=true num=-7 num1=-7 color=- fill=- border=- text=yes"},
		{"row.label", "case none", "bool=false num=0 num1=0 color=0.000 0.000 0.000 0.000 fill=none border=0 none text=none"},
		{"row.label", "case \"true\"", "bool=true num=1 num1=1 color=- fill=- border=- text=true"},
		{"row.label", "case \"off\"", "bool=false num=-7 num1=-7 color=- fill=- border=- text=off"},
		{"rail.item", "index true", "bool=true num=1 num1=1 color=- fill=- border=- text=true"},
		{"rail.item", "index false", "bool=false num=0 num1=0 color=- fill=- border=- text=false"},
		{"row", "border 2 #00FF00", "bool=default num=2 num1=-7 color=0.000 1.000 0.000 1.000 fill=solid(0.000 1.000 0.000 1.000) border=2 solid(0.000 1.000 0.000 1.000) text=<d>"},
		{"row", "shadow 0 4 12 #00000080", "bool=default num=0 num1=4 color=0.000 0.000 0.000 0.502 fill=solid(0.000 0.000 0.000 0.502) border=- text=<d>"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Line);
		const zq::ThemeValue Value = CompileValue(Case.Part, Case.Line);
		EXPECT_EQ(ConvertAll(&Value), Case.Expected);
	}
	EXPECT_EQ(ConvertAll(nullptr), "bool=default num=-7 num1=-7 color=- fill=- border=- text=<d>");
}

TEST(ZQThemeValuesTest, NumbersThatAreNotFiniteCountAsAbsent)
{
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	const float Infinity = std::numeric_limits<float>::infinity();
	struct FCase
	{
		const char* Name;
		zq::ThemeValue Value;
		const char* Expected;
	};
	const FCase Cases[] = {
		{"NaN", Numbers({NaN}), "bool=default num=-7 num1=-7 color=- fill=- border=0 solid(0.000 0.000 1.000 1.000) text=<d>"},
		{"1 then infinity", Numbers({1.0f, Infinity}), "bool=true num=1 num1=-7 color=- fill=- border=1 solid(0.000 0.000 1.000 1.000) text=<d>"},
		{"minus infinity", Numbers({-Infinity, 2.0f}), "bool=default num=-7 num1=2 color=- fill=- border=0 solid(0.000 0.000 1.000 1.000) text=<d>"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(ConvertAll(&Case.Value), Case.Expected);
	}
}

TEST(ZQStyleRecordsTest, BoxesFromThemeSnippets)
{
	struct FCase
	{
		const char* Lines;
		const char* Expected;
	};
	const FCase Cases[] = {
		{"", ""},
		{"radius 4", "Radius 4 4 4 4"},
		{"radius 4 8", "Radius 4 8 4 8"},
		{"radius 4 8 12", "Radius 4 4 4 4"},
		{"radius 1 2 3 4", "Radius 1 2 3 4"},
		{"radius 1 2 3 4 5", "Radius 1 2 3 4"},
		{"radius #FF0000", ""},
		{"pad 10", "Padding l=10 t=10 r=10 b=10"},
		{"pad 10 20", "Padding l=20 t=10 r=20 b=10"},
		{"pad 1 2 3", "Padding l=2 t=1 r=2 b=3"},
		{"pad 1 2 3 4", "Padding l=4 t=1 r=2 b=3"},
		{"pad upper", ""},
		{"chamfer 12", "Chamfer 12"},
		{"chamfer 10 tl br", "Chamfer 10, CornerMask 0x05"},
		{"chamfer 10 0.5 0 0.25 0", "Chamfer 10"},
		{"chamfer 10 1 1", "Chamfer 10"},
		{"shadow 0 4 12 #00000080", "ShadowOffset 0 4, ShadowBlur 12, ShadowColor 0.000 0.000 0.000 0.502"},
		{"shadow 2 3 #FF0000", "ShadowOffset 2 3, ShadowColor 1.000 0.000 0.000 1.000"},
		{"shadow none", ""},
		{"glow 6 #00FF00", "GlowSize 6, GlowColor 0.000 1.000 0.000 1.000"},
		{"glow none", ""},
		{"border 2 #00FF00", "Border 2 solid(0.000 1.000 0.000 1.000)"},
		{"border 3", "Border 3 none"},
		{"border #FF0000", "Border 1 solid(1.000 0.000 0.000 1.000)"},
		{"border_left 1 #FF0000; border_bottom 4 #0000FF", "BorderLeft 1 solid(1.000 0.000 0.000 1.000), BorderBottom 4 solid(0.000 0.000 1.000 1.000)"},
		{"bg none", ""},
		{"bg #FF0000", "Background solid(1.000 0.000 0.000 1.000)"},
		{"bg gradient(right, #FF0000, #00FF00, #0000FF)",
			"Background gradient@0(1.000 0.000 0.000 1.000; 0.000 1.000 0.000 1.000; 0.000 0.000 1.000 1.000) color 1.000 0.000 0.000 1.000"},
		{"height 40; width 200; min_width 80; max_width 600; gap 6", "Height 40, Width 200, MinWidth 80, MaxWidth 600, Gap 6"},
		{"opacity 0.5; scale 1.25; offset_x 3; offset_y -2", "Opacity 0.5, Scale 1.25, Offset 3 -2"},
		{"height upper", ""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Lines);
		EXPECT_EQ(Changes(FZQBoxStyle::Read(CompileStyle("row", Case.Lines))), Case.Expected);
	}
}

TEST(ZQStyleRecordsTest, TextsFromThemeSnippets)
{
	struct FCase
	{
		const char* Lines;
		const char* Expected;
	};
	const FCase Cases[] = {
		{"", ""},
		{"font title; size 24; color #FF0000", "Font title, Size 24, Color 1.000 0.000 0.000 1.000"},
		{"font \"\"", ""},
		{"font true", "Font true"},
		{"color none", "Color 0.000 0.000 0.000 0.000"},
		{"color 4", ""},
		{"case upper", "bUpper true"},
		{"case UPPER", "bUpper true"},
		{"case none", ""},
		{"tracking 0.03", "Tracking 0.03"},
		{"shadow 1 2 #000000", "ShadowOffset 1 2, ShadowColor 0.000 0.000 0.000 1.000"},
		{"shadow 1 2 3 #000000", ""},
		{"shadow 1 2", "ShadowOffset 1 2"},
		{"shadow none", ""},
		{"align center", "Align 1"},
		{"align RIGHT", "Align 2"},
		{"align middle", ""},
		{"outline 2 #FF0000", "OutlineSize 2, OutlineColor 1.000 0.000 0.000 1.000"},
		{"outline none", ""},
		{"size #FF0000", ""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Lines);
		EXPECT_EQ(Changes(FZQTextStyle::Read(CompileStyle("row.label", Case.Lines))), Case.Expected);
	}
}

TEST(ZQStyleRecordsTest, DefaultRecords)
{
	const FZQBoxStyle Box = FZQBoxStyle::Read(zq::ResolvedStyle());
	EXPECT_EQ(Changes(Box), "");
	EXPECT_EQ(Box.CornerMask, 0x0F);
	EXPECT_EQ(Text(Box.Height) + " " + Text(Box.Width) + " " + Text(Box.MinWidth) + " " + Text(Box.MaxWidth) + " " + Text(Box.Opacity) + " " + Text(Box.Scale), "-1 -1 -1 -1 1 1");
	EXPECT_FALSE(Box.IsVisible());
	const FZQTextStyle Style = FZQTextStyle::Read(zq::ResolvedStyle());
	EXPECT_EQ(Style.Font, FName(TEXT("body")));
	EXPECT_EQ(Text(Style.Size) + " " + Text(Style.Color), "20 1.000 1.000 1.000 1.000");
}

TEST(ZQStyleRecordsTest, FillsOfZeroOneAndThreeStops)
{
	const zq::ThemeColor SRGBRed{1.0f, 0.0f, 0.0f, 1.0f};
	const zq::ThemeColor SRGBGrey{0.5f, 0.5f, 0.5f, 1.0f};
	const zq::ThemeColor Bright{1.5f, 0.0f, 0.0f, 2.0f};
	struct FCase
	{
		const char* Name;
		zq::ThemeFill Fill;
		const char* Style;
		const char* Effect;
	};
	const FCase Cases[] = {
		{"no stops", Gradient({}, 45.0f), "none", "gradient@45() color 0.000 0.000 0.000 0.000"},
		{"one stop", Gradient({SRGBGrey}, 45.0f), "solid(0.214 0.214 0.214 1.000)", "solid(0.214 0.214 0.214 1.000)"},
		{"three stops", Gradient({SRGBRed, SRGBGrey, Bright}, 90.0f),
			"gradient@90(1.000 0.000 0.000 1.000; 0.214 0.214 0.214 1.000; 1.000 0.000 0.000 1.000) color 1.000 0.000 0.000 1.000",
			"gradient@90(1.000 0.000 0.000 1.000; 0.214 0.214 0.214 1.000; 2.537 0.000 0.000 2.000) color 1.250 0.071 0.071 1.333"},
		{"solid", [&] { zq::ThemeFill Fill; Fill.Kind = zq::ThemeFillKind::Solid; Fill.Color = Bright; return Fill; }(), "solid(1.000 0.000 0.000 1.000)",
			"solid(2.537 0.000 0.000 2.000)"},
		{"none", zq::ThemeFill(), "none", "none"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(Text(FZQFill::FromThemeFill(Case.Fill)), Case.Style);
		EXPECT_EQ(Text(FZQFill::FromEffectFill(Case.Fill)), Case.Effect);
	}
}

TEST(ZQStyleRecordsTest, VisibilityOfFillsAndBoxes)
{
	struct FCase
	{
		const char* Lines;
		bool bVisible;
	};
	const FCase Cases[] = {
		{"bg #FF0000", true},
		{"bg #FF000000", false},
		{"bg gradient(down, #FF000000, #00FF0000)", false},
		{"bg gradient(down, #FF000000, #00FF0001)", true},
		{"bg gradient(down, #FF000000, #00FF0080)", true},
		{"border 2 #FFFFFF", true},
		{"border 0 #FFFFFF", false},
		{"border_top 1 #FFFFFF", true},
		{"glow 0 #FFFFFF", false},
		{"glow 4 #FFFFFF", true},
		{"shadow 0 4 #00000080", true},
		{"bg #FF0000; opacity 0", false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Lines);
		EXPECT_EQ(FZQBoxStyle::Read(CompileStyle("row", Case.Lines)).IsVisible(), Case.bVisible);
	}
}

TEST(ZQColorTest, LerpKeepsTheHueOfTransparentEnds)
{
	struct FCase
	{
		FLinearColor A;
		FLinearColor B;
		const char* Expected[4];
	};
	const FCase Cases[] = {
		{Red, Clear, {"1.000 0.000 0.000 1.000", "1.000 0.000 0.000 0.750", "1.000 0.000 0.000 0.500", "0.000 0.000 0.000 0.000"}},
		{Clear, Blue, {"0.000 0.000 0.000 0.000", "0.000 0.000 1.000 0.250", "0.000 0.000 1.000 0.500", "0.000 0.000 1.000 1.000"}},
		{Red, Blue, {"1.000 0.000 0.000 1.000", "0.750 0.000 0.250 1.000", "0.500 0.000 0.500 1.000", "0.000 0.000 1.000 1.000"}},
		{Clear, Clear, {"0.000 0.000 0.000 0.000", "0.000 0.000 0.000 0.000", "0.000 0.000 0.000 0.000", "0.000 0.000 0.000 0.000"}},
	};
	const float Times[] = {0.0f, 0.25f, 0.5f, 1.0f};
	for (const FCase& Case : Cases)
	{
		for (int32 Index = 0; Index < 4; ++Index)
		{
			SCOPED_TRACE(Text(Case.A) + " to " + Text(Case.B) + " at " + Text(Times[Index]));
			EXPECT_EQ(Text(ZQColor::Lerp(Case.A, Case.B, Times[Index])), Case.Expected[Index]);
		}
	}
}

TEST(ZQStyleRecordsTest, FillLerps)
{
	FZQFill ThreeStops;
	ThreeStops.Kind = FZQFill::KindGradient;
	ThreeStops.Stops = {Green, Blue, White};
	ThreeStops.Angle = 90.0f;
	ThreeStops.Color = Green;
	const auto Turned = [](float Angle) {
		FZQFill Fill;
		Fill.Kind = FZQFill::KindGradient;
		Fill.Stops = {Red, Blue};
		Fill.Angle = Angle;
		Fill.Color = Red;
		return Fill;
	};
	struct FCase
	{
		const char* Name;
		FZQFill A;
		FZQFill B;
		const char* Expected[4];
	};
	const FCase Cases[] = {
		{"solid to three stops", FZQFill::MakeSolid(Red), ThreeStops,
			{"solid(1.000 0.000 0.000 1.000)",
				"gradient@90(0.750 0.250 0.000 1.000; 0.750 0.000 0.250 1.000; 1.000 0.250 0.250 1.000) color 0.833 0.167 0.167 1.000",
				"gradient@90(0.500 0.500 0.000 1.000; 0.500 0.000 0.500 1.000; 1.000 0.500 0.500 1.000) color 0.667 0.333 0.333 1.000",
				"gradient@90(0.000 1.000 0.000 1.000; 0.000 0.000 1.000 1.000; 1.000 1.000 1.000 1.000) color 0.000 1.000 0.000 1.000"}},
		{"none to solid", FZQFill(), FZQFill::MakeSolid(Red),
			{"none", "solid(1.000 0.000 0.000 0.250)", "solid(1.000 0.000 0.000 0.500)", "solid(1.000 0.000 0.000 1.000)"}},
		{"none to none", FZQFill(), FZQFill(), {"none", "none", "none", "none"}},
		{"350 to 10 degrees", Turned(350.0f), Turned(10.0f),
			{"gradient@350(1.000 0.000 0.000 1.000; 0.000 0.000 1.000 1.000) color 1.000 0.000 0.000 1.000",
				"gradient@355(1.000 0.000 0.000 1.000; 0.000 0.000 1.000 1.000) color 0.500 0.000 0.500 1.000",
				"gradient@360(1.000 0.000 0.000 1.000; 0.000 0.000 1.000 1.000) color 0.500 0.000 0.500 1.000",
				"gradient@10(1.000 0.000 0.000 1.000; 0.000 0.000 1.000 1.000) color 1.000 0.000 0.000 1.000"}},
		{"10 to 350 degrees", Turned(10.0f), Turned(350.0f),
			{"gradient@10(1.000 0.000 0.000 1.000; 0.000 0.000 1.000 1.000) color 1.000 0.000 0.000 1.000",
				"gradient@5(1.000 0.000 0.000 1.000; 0.000 0.000 1.000 1.000) color 0.500 0.000 0.500 1.000",
				"gradient@0(1.000 0.000 0.000 1.000; 0.000 0.000 1.000 1.000) color 0.500 0.000 0.500 1.000",
				"gradient@350(1.000 0.000 0.000 1.000; 0.000 0.000 1.000 1.000) color 1.000 0.000 0.000 1.000"}},
	};
	const float Times[] = {0.0f, 0.25f, 0.5f, 1.0f};
	for (const FCase& Case : Cases)
	{
		for (int32 Index = 0; Index < 4; ++Index)
		{
			SCOPED_TRACE(std::string(Case.Name) + " at " + Text(Times[Index]));
			EXPECT_EQ(Text(FZQFill::Lerp(Case.A, Case.B, Times[Index])), Case.Expected[Index]);
		}
	}
}

TEST(ZQStyleRecordsTest, BorderBoxAndTextLerps)
{
	FZQBorderSide Hidden;
	FZQBorderSide Shown;
	Shown.Width = 2.0f;
	Shown.Fill = FZQFill::MakeSolid(Red);

	FZQBoxStyle From;
	From.Width = -1.0f;
	From.Height = 100.0f;
	From.CornerMask = 0x01;
	From.Radius[0] = 4.0f;
	FZQBoxStyle To;
	To.Width = 200.0f;
	To.Height = 200.0f;
	To.CornerMask = 0x0F;
	To.Radius[0] = 8.0f;
	To.Border = Shown;

	FZQTextStyle Body;
	FZQTextStyle Title;
	Title.Font = FName(TEXT("title"));
	Title.Size = 40.0f;
	Title.bUpper = true;
	Title.Align = 2;
	Title.Color = Red;

	struct FCase
	{
		float T;
		const char* Border;
		const char* Box;
		const char* Text;
	};
	const FCase Cases[] = {
		{0.0f, "0 solid(1.000 0.000 0.000 0.000)", "Radius 4 0 0 0, CornerMask 0x01, Height 100", ""},
		{0.25f, "0.5 solid(1.000 0.000 0.000 0.250)", "Border 0.5 solid(1.000 0.000 0.000 0.250), Radius 5 0 0 0, CornerMask 0x01, Height 125",
			"Size 25, Color 1.000 0.750 0.750 1.000"},
		{0.5f, "1 solid(1.000 0.000 0.000 0.500)", "Border 1 solid(1.000 0.000 0.000 0.500), Radius 6 0 0 0, Height 150, Width 200",
			"Font title, Size 30, Color 1.000 0.500 0.500 1.000, bUpper true, Align 2"},
		{1.0f, "2 solid(1.000 0.000 0.000 1.000)", "Border 2 solid(1.000 0.000 0.000 1.000), Radius 8 0 0 0, Height 200, Width 200",
			"Font title, Size 40, Color 1.000 0.000 0.000 1.000, bUpper true, Align 2"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.T);
		EXPECT_EQ(Text(FZQBorderSide::Lerp(Hidden, Shown, Case.T)), Case.Border);
		EXPECT_EQ(Changes(FZQBoxStyle::Lerp(From, To, Case.T)), Case.Box);
		EXPECT_EQ(Changes(FZQTextStyle::Lerp(Body, Title, Case.T)), Case.Text);
	}
	// A side that disappears fades its own colour out.
	EXPECT_EQ(Text(FZQBorderSide::Lerp(Shown, Hidden, 0.5f)), "1 solid(1.000 0.000 0.000 0.500)");
}

TEST(ZQColorTest, MinContrastOfPairs)
{
	const float GreyLinear = ZQColor::SRGBToLinear(FLinearColor(128.0f / 255.0f, 0.0f, 0.0f, 1.0f)).R;
	const FLinearColor Grey(GreyLinear, GreyLinear, GreyLinear, 1.0f);
	struct FCase
	{
		const char* Name;
		FLinearColor Foreground;
		FLinearColor Background;
		const char* Expected;
	};
	const FCase Cases[] = {
		{"a colour over itself", Grey, Grey, "1"},
		{"white on black", White, FLinearColor(0.0f, 0.0f, 0.0f, 1.0f), "21"},
		{"half white on black", FLinearColor(1.0f, 1.0f, 1.0f, 0.5f), FLinearColor(0.0f, 0.0f, 0.0f, 1.0f), "5.281"},
		{"half black on grey", FLinearColor(0.0f, 0.0f, 0.0f, 0.5f), Grey, "1.683"},
		{"white on half grey", White, Grey.CopyWithNewOpacity(0.5f), "1.596"},
		{"white on nothing", White, Clear, "1"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		char Ratio[32];
		std::snprintf(Ratio, sizeof(Ratio), "%.3f", double(ZQColor::MinContrast(Case.Foreground, Case.Background)));
		std::string Rounded = Ratio;
		Rounded.erase(Rounded.find_last_not_of('0') + 1);
		Rounded.erase(Rounded.find_last_not_of('.') + 1);
		EXPECT_EQ(Rounded, Case.Expected);
	}
}

TEST(ZQColorTest, SRGBConversionsAndLinearLightMixing)
{
	EXPECT_EQ(Text(ZQColor::SRGBToLinear(FLinearColor(0.5f, 2.0f, -1.0f, 1.5f))), "0.214 1.000 0.000 1.000");
	EXPECT_EQ(Text(ZQColor::SRGBToLinearUnclamped(FLinearColor(0.5f, 2.0f, 0.04f, 1.5f))), "0.214 4.954 0.003 1.500");
	struct FCase
	{
		float A;
		float B;
		float T;
		const char* Expected;
	};
	// Black and white meet at linear 0.5, sRGB 0.735; out-of-range inputs clamp.
	const FCase Cases[] = {
		{0.0f, 1.0f, 0.5f, "0.735"},
		{0.0f, 1.0f, 0.0f, "0.000"},
		{0.0f, 1.0f, 1.0f, "1.000"},
		{0.5f, 0.5f, 0.3f, "0.500"},
		{-1.0f, 2.0f, 0.5f, "0.735"},
	};
	for (const FCase& Case : Cases)
	{
		char Mixed[16];
		std::snprintf(Mixed, sizeof(Mixed), "%.3f", double(ZQColor::MixSRGB(Case.A, Case.B, Case.T)));
		EXPECT_EQ(std::string(Mixed), Case.Expected) << Case.A << " " << Case.B << " " << Case.T;
	}
}
