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
	// Transparent black. With all channels at zero, a blend that let this end's colour through
	// would visibly darken the other end, which the Lerp tests look for.
	const FLinearColor Clear(0.0f, 0.0f, 0.0f, 0.0f);

	// Every converter on one value. "default" is a flag that follows its default; "-" is a converter
	// that answered false and left its output alone.
	std::string ConvertAll(const zq::ThemeValue* Value)
	{
		// Two calls with opposite defaults tell a decided flag from a followed default. "height 4"
		// answers true both times and gives "true"; a gradient answers false, then true, and gives
		// "default". "inverted" would mean that the converter returned the opposite of its
		// default.
		const bool bFalseDefault = ZQThemeValues::ToBool(Value, false);
		const bool bTrueDefault = ZQThemeValues::ToBool(Value, true);
		const std::string Flag = bFalseDefault == bTrueDefault ? (bTrueDefault ? "true" : "false") : (bTrueDefault ? "default" : "inverted");

		// A colour that no case in the tables produces, so an output that still equals it was not
		// written.
		const FLinearColor ColorBefore(0.25f, 0.5f, 0.75f, 1.0f);
		FLinearColor Color = ColorBefore;
		const bool bColor = ZQThemeValues::ToColor(Value, Color);

		const FZQFill FillBefore = FZQFill::MakeSolid(ColorBefore);
		FZQFill Fill = FillBefore;
		const bool bFill = ZQThemeValues::ToFill(Value, Fill);

		// Width 9 and a blue fill serve as markers. A value of numbers alone replaces the width
		// and keeps the fill, which is why "height 4" expects "border=4 solid(0.000 0.000 1.000
		// 1.000)".
		FZQBorderSide BorderBefore;
		BorderBefore.Width = 9.0f;
		BorderBefore.Fill = FZQFill::MakeSolid(Blue);
		FZQBorderSide Border = BorderBefore;
		const bool bBorder = ZQThemeValues::ToBorder(Value, Border);

		// Used when a converter answers false: "-" if the output kept its earlier value, otherwise
		// a text that matches no expected row.
		const auto Untouched = [](bool bUntouched) { return std::string(bUntouched ? "-" : "changed on false"); };
		// The last argument of ToNumber picks the number by index. The default of -7 marks a
		// missing one, so "height 4" gives num=4 and num1=-7, and "<d>" marks a value without text
		// in the same way.
		return "bool=" + Flag + " num=" + Text(ZQThemeValues::ToNumber(Value, -7.0f, 0)) + " num1=" + Text(ZQThemeValues::ToNumber(Value, -7.0f, 1)) +
			" color=" + (bColor ? Text(Color) : Untouched(Color == ColorBefore)) + " fill=" + (bFill ? Text(Fill) : Untouched(Fill.Color == FillBefore.Color && Fill.Kind == FillBefore.Kind)) +
			" border=" + (bBorder ? Text(Border) : Untouched(Border.Width == 9.0f && Border.Fill.Color == Blue)) + " text=" +
			TCHAR_TO_UTF8(*ZQThemeValues::ToText(Value, TEXT("<d>")));
	}

	// Builds number values directly, for numbers such as NaN. Kind has to agree with the count:
	// one number is a Number, and another count, zero included, is Numbers.
	zq::ThemeValue Numbers(std::initializer_list<float> List)
	{
		zq::ThemeValue Value;
		Value.Numbers = List;
		Value.Kind = Value.Numbers.size() == 1 ? zq::ThemeValueKind::Number : zq::ThemeValueKind::Numbers;
		return Value;
	}

	// Color stays at its default, so a colour seen on the converted fill comes from the stops.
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
		// Goes through CompileValue, so the part's style grammar is tried first and the token form
		// second.
		const char* Line;
		// The complete output of ConvertAll, so one row pins what the value means to each
		// converter and also which of them refuse it.
		const char* Expected;
	};
	// Colours are written in sRGB and read in linear light: #808080 is 128/255 = 0.502, which
	// becomes 0.216. Alpha is not converted, so 80 stays 0.502. A gradient read as one colour is
	// the average of its stops, red and blue giving 0.5 0 0.5, while the fill's own Color is the
	// first stop. A colour without a width makes a border of 1. The word none after "case" also
	// counts as false and 0, whereas "bg none" is an empty fill and leaves flags and numbers at
	// their defaults.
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
	// A null value is a valid input and means that the property is absent: the flags, numbers and
	// text follow their defaults and the other converters answer false.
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
	// Each number is judged by itself: {-infinity, 2} loses index 0 and still gives num1=2, and
	// {1, infinity} the reverse. The flag follows index 0, so it falls back to its default there.
	// A border is still accepted, with width 0 in place of the unusable number and its earlier
	// blue fill kept.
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
		// Holds what Changes lists, so a field missing from the text is expected to be at its
		// default. An empty text means that the lines changed nothing.
		const char* Expected;
	};
	// Two radii alternate round the corners, three use the first for all, and a fifth is dropped.
	// Padding of two is vertical then horizontal, and of three is top, horizontal, bottom. Chamfer
	// flags run tl, tr, br, bl as bits 1, 2, 4, 8: "1 0 1 0" gives 1 + 4 = 0x05 and "0 1 1 0"
	// gives 2 + 4 = 0x06. A row that lists Chamfer without CornerMask expects the full mask 0x0F,
	// as with four zeros. "border 3" has no fill, because the record starts without one.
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
		{"pad 10 20 30", "Padding l=20 t=10 r=20 b=30"},
		{"pad 1 2 3 4", "Padding l=4 t=1 r=2 b=3"},
		{"pad upper", ""},
		{"chamfer 12", "Chamfer 12"},
		{"chamfer 10 tl br", "Chamfer 10, CornerMask 0x05"},
		{"chamfer 10 1 0 1 0", "Chamfer 10, CornerMask 0x05"},
		{"chamfer 10 0 1 1 0", "Chamfer 10, CornerMask 0x06"},
		{"chamfer 10 0 0 0 0", "Chamfer 10"},
		{"chamfer 10 0.5 0 0.25 0", "Chamfer 10"},
		{"chamfer 10 1 1", "Chamfer 10"},
		{"shadow 0 4 12 #00000080", "ShadowOffset 0 4, ShadowBlur 12, ShadowColor 0.000 0.000 0.000 0.502"},
		{"shadow 2 3 #FF0000", "ShadowOffset 2 3, ShadowColor 1.000 0.000 0.000 1.000"},
		{"shadow 0 4", "ShadowOffset 0 4"},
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
		// Covers the whole path from theme text through the resolved style to the record. A value
		// of the wrong kind, such as "height upper", has to leave the field's default in place.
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
	// The words for case and align are matched without regard to letter case, and an unknown one
	// such as "middle" leaves the default. Align counts center as 1 and right as 2. A text shadow
	// takes two numbers; with a third the whole shadow is dropped, colour included, unlike a box
	// shadow, which reads the third as its blur. "color none" is a real value, transparent black,
	// while "color 4" is ignored.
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
		{"case lower", ""},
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

	// A shadow of one number and a colour, which no theme text gives, is left out as well.
	zq::ThemeValue OneNumber;
	// Kind and Numbers are set together by hand, since the reader may look at either. The single 3
	// must not end up as half an offset.
	OneNumber.Kind = zq::ThemeValueKind::NumbersColor;
	OneNumber.Numbers = {3.0f};
	zq::ResolvedStyle Style;
	Style["shadow"] = OneNumber;
	EXPECT_EQ(Changes(FZQTextStyle::Read(Style)), "");
}

TEST(ZQStyleRecordsTest, DefaultRecords)
{
	const FZQBoxStyle Box = FZQBoxStyle::Read(zq::ResolvedStyle());
	// Changes compares with a default-constructed record, so this shows only that reading an empty
	// style alters nothing. The checks below pin the default values themselves, which Changes
	// would not notice moving.
	EXPECT_EQ(Changes(Box), "");
	EXPECT_EQ(Box.CornerMask, 0x0F);
	// A size of -1 stands for one that was not given, as 0 is a size a theme can write. Opacity
	// and scale start at 1, which leaves a box as it is.
	EXPECT_EQ(Text(Box.Height) + " " + Text(Box.Width) + " " + Text(Box.MinWidth) + " " + Text(Box.MaxWidth) + " " + Text(Box.Opacity) + " " + Text(Box.Scale), "-1 -1 -1 -1 1 1");
	// A box with no background, border, glow or shadow has nothing to draw.
	EXPECT_FALSE(Box.IsVisible());
	const FZQTextStyle Style = FZQTextStyle::Read(zq::ResolvedStyle());
	EXPECT_EQ(Style.Font, FName(TEXT("body")));
	EXPECT_EQ(Text(Style.Size) + " " + Text(Style.Color), "20 1.000 1.000 1.000 1.000");
}

TEST(ZQStyleRecordsTest, FillsOfZeroOneAndThreeStops)
{
	const zq::ThemeColor SRGBRed{1.0f, 0.0f, 0.0f, 1.0f};
	const zq::ThemeColor SRGBGrey{0.5f, 0.5f, 0.5f, 1.0f};
	// Red and alpha lie beyond 1, which is where the two conversions part: one clamps to 1, the
	// other keeps the excess.
	const zq::ThemeColor Bright{1.5f, 0.0f, 0.0f, 2.0f};
	struct FCase
	{
		const char* Name;
		zq::ThemeFill Fill;
		// Expected from FromThemeFill, which clamps the channels and takes the first stop as
		// Color.
		const char* Style;
		// Expected from FromEffectFill, which keeps bright channels and averages the stops into
		// Color.
		const char* Effect;
	};
	// sRGB 0.5 is 0.214 in linear light and sRGB 1.5 is 2.537. In the three-stop effect Color is
	// the average: red (1 + 0.214 + 2.537) / 3 = 1.250, alpha (1 + 1 + 2) / 3 = 1.333. A single
	// stop collapses to a solid fill in both conversions. Without stops the style fill becomes
	// none, while the effect fill stays a gradient with its angle and a clear Color.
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
	// Visibility is a question of alpha above zero, however faint: a stop of alpha 01, or 1/255,
	// is enough for a gradient, and 00 in both stops is not. A border needs width and a glow needs
	// size besides their colour. Opacity 0 hides the box whatever its background.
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

	// A gradient whose stops are all clear is invisible, whatever its own colour.
	FZQFill ClearStops;
	ClearStops.Kind = FZQFill::KindGradient;
	ClearStops.Color = Red;
	ClearStops.Stops = {Clear, Clear};
	EXPECT_FALSE(ClearStops.IsVisible());
	// With the stops gone there is nothing left to judge but the fill's own Color, here opaque
	// red, so the answer turns to visible.
	ClearStops.Stops.Reset();
	EXPECT_TRUE(ClearStops.IsVisible());
}

TEST(ZQColorTest, LerpKeepsTheHueOfTransparentEnds)
{
	struct FCase
	{
		FLinearColor A;
		FLinearColor B;
		// One text for each entry of Times, in the same order.
		const char* Expected[4];
	};
	// A quarter of the way from red to clear, mixing each channel alone would give 0.75 0 0 0.75,
	// a darker red. Expected is 1 0 0 0.75: only alpha fades while the visible end lends its hue.
	// At 0 and 1 the ends come back exactly, so full clear is 0 0 0 0 again and not a red of alpha
	// 0. Two opaque colours blend channel by channel.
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
	// Color repeats the first stop, as FromThemeFill sets it. It differs from the average of the
	// stops, 0.333 0.667 0.667, so the row at time 1 shows that the end fill is returned as it
	// was.
	ThreeStops.Color = Green;
	// Two gradients alike except for the angle, so that the turning is all that changes the stops'
	// layout.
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
	// A solid fill blends as if each stop had its colour, with the gradient's angle throughout. At
	// 0.25 the stops' red channels are 0.75, 0.75 and 1, and Color is their average, 0.833. None
	// blends into a solid through alpha, keeping the red. Angles take the short way round: 350 to
	// 10 is a turn of +20 and passes 355 and 360, and 10 to 350 is -20 and passes 5 and 0. The sum
	// is not wrapped, so 360 stays 360 until the end fill gives 10.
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
	// Left at its defaults, with no width and no fill, this is a side that the look does not have.
	FZQBorderSide Hidden;
	FZQBorderSide Shown;
	Shown.Width = 2.0f;
	Shown.Fill = FZQFill::MakeSolid(Red);

	FZQBoxStyle From;
	// -1 is a width not given. Blending it as a number would yield 49.25 at time 0.25, a size that
	// neither look asked for.
	From.Width = -1.0f;
	From.Height = 100.0f;
	// The mask is a set of corner bits, where numbers in between would select unrelated corners,
	// so a switch is expected.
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
	// Font, case and alignment have no halfway values; size and colour do, so the text record
	// mixes both kinds of field.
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
	// Numbers blend evenly: at 0.25 the height is 100 + 0.25 * 100 = 125 and the text size 20 +
	// 0.25 * 20 = 25. Width, mask, font, case and alignment switch at 0.5, the value 0.5 already
	// taking the second look; the mask then vanishes from the text because 0x0F is its default. A
	// border side blended alone at 0 is already a clear red, but the box at 0 lists no border, so
	// it keeps the side it started with.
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
	// Only the red channel is read back, so the zeros in the other two do not matter. The result,
	// 0.216, is then used for all three channels of the grey.
	const float GreyLinear = ZQColor::SRGBToLinear(FLinearColor(128.0f / 255.0f, 0.0f, 0.0f, 1.0f)).R;
	const FLinearColor Grey(GreyLinear, GreyLinear, GreyLinear, 1.0f);
	struct FCase
	{
		const char* Name;
		FLinearColor Foreground;
		FLinearColor Background;
		const char* Expected;
	};
	// The expected ratio is the lower one of blending in sRGB and in linear light. Half white on
	// black is 0.214 in sRGB terms, (0.214 + 0.05) / 0.05 = 5.281, where linear light would give
	// 11. Half black on grey is lower in linear light: (0.216 + 0.05) / (0.108 + 0.05) = 1.683. A
	// translucent background has the least favourable colour behind it: for white text that is
	// white, so half grey becomes 0.608 and gives 1.05 / 0.658 = 1.596, and a clear background
	// gives 1.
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
		// Zeros go first and the point after them: "21.000" becomes "21." and then "21". The point
		// stops the first step from eating zeros of the whole part.
		Rounded.erase(Rounded.find_last_not_of('0') + 1);
		Rounded.erase(Rounded.find_last_not_of('.') + 1);
		EXPECT_EQ(Rounded, Case.Expected);
	}
}

TEST(ZQColorTest, SRGBConversionsAndLinearLightMixing)
{
	// Clamped: 2 becomes 1, -1 becomes 0 and alpha 1.5 becomes 1.
	EXPECT_EQ(Text(ZQColor::SRGBToLinear(FLinearColor(0.5f, 2.0f, -1.0f, 1.5f))), "0.214 1.000 0.000 1.000");
	// Unclamped: 2 follows the curve on to 4.954 and alpha stays 1.5. The input 0.04 lies on the
	// straight part of the sRGB curve near black, 0.04 / 12.92 = 0.003.
	EXPECT_EQ(Text(ZQColor::SRGBToLinearUnclamped(FLinearColor(0.5f, 2.0f, 0.04f, 1.5f))), "0.214 4.954 0.003 1.500");
	struct FCase
	{
		float A;
		float B;
		// The weight of B: 0 gives A and 1 gives B. BlendChannel counts the other way round.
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
	// Equal inputs must come back unchanged, so 0.5 with 0.5 also checks the way to linear light
	// and back.
	for (const FCase& Case : Cases)
	{
		char Mixed[16];
		std::snprintf(Mixed, sizeof(Mixed), "%.3f", double(ZQColor::MixSRGB(Case.A, Case.B, Case.T)));
		EXPECT_EQ(std::string(Mixed), Case.Expected) << Case.A << " " << Case.B << " " << Case.T;
	}
}

TEST(ZQColorTest, ContrastRatiosAndChannelBlends)
{
	struct FRatioCase
	{
		const char* Name;
		FLinearColor A;
		FLinearColor B;
		const char* Expected;
	};
	// Luminance 0.2126 R + 0.7152 G + 0.0722 B, channels clamped: green alone is 0.7152.
	const FRatioCase Ratios[] = {
		{"white on black", White, FLinearColor(0.0f, 0.0f, 0.0f, 1.0f), "21.000"},
		{"black on white", FLinearColor(0.0f, 0.0f, 0.0f, 1.0f), White, "21.000"},
		{"a colour with itself", Blue, Blue, "1.000"},
		{"green on black", Green, FLinearColor(0.0f, 0.0f, 0.0f, 1.0f), "15.304"},
		{"channels past 1 count as 1", FLinearColor(4.0f, 4.0f, 4.0f, 1.0f), FLinearColor(-1.0f, 0.0f, 0.0f, 1.0f), "21.000"},
	};
	// The order of the arguments makes no difference, since the lighter colour goes on top: white
	// and black give 1.05 / 0.05 = 21 either way. Green on black is (0.7152 + 0.05) / 0.05 =
	// 15.304.
	for (const FRatioCase& Case : Ratios)
	{
		char Ratio[16];
		std::snprintf(Ratio, sizeof(Ratio), "%.3f", double(ZQColor::ContrastRatio(Case.A, Case.B)));
		EXPECT_EQ(std::string(Ratio), Case.Expected) << Case.Name;
	}

	struct FBlendCase
	{
		float A;
		float B;
		// The weight of A, like the opacity of a foreground over B: with 0.2 over 0.6 a weight of
		// 0 leaves 0.600.
		float T;
		bool bPerceptual;
		const char* Expected;
	};
	// A at T, B at 1 - T; perceptually the two meet at sRGB 0.5 (linear 0.214) halfway.
	const FBlendCase Blends[] = {
		{1.0f, 0.0f, 0.25f, false, "0.250"},
		{1.0f, 0.0f, 0.5f, true, "0.214"},
		{1.0f, 0.0f, 1.0f, true, "1.000"},
		{0.2f, 0.6f, 0.0f, true, "0.600"},
		{2.0f, -1.0f, 0.5f, true, "0.214"},
		{2.0f, -1.0f, 0.5f, false, "0.500"},
	};
	for (const FBlendCase& Case : Blends)
	{
		char Mixed[16];
		std::snprintf(Mixed, sizeof(Mixed), "%.3f", double(ZQColor::BlendChannel(Case.A, Case.B, Case.T, Case.bPerceptual)));
		EXPECT_EQ(std::string(Mixed), Case.Expected) << Case.A << " " << Case.B << " " << Case.T << (Case.bPerceptual ? " perceptual" : " linear");
	}
}

TEST(ZQStyleRecordsTest, BackdropsFromThemeEffects)
{
	// Writes out each field, defaults included, so a row also shows that an effect did not disturb
	// its neighbours. Glows come last, and one that is not there adds nothing.
	const auto Describe = [](const FZQBackdropStyle& Style) {
		std::string Out = "blur " + Text(Style.Blur) + ", fallback " + Text(Style.Fallback) + ", dim " + Text(Style.Dim) + ", vignette " + Text(Style.Vignette) + ", grid " +
			Text(Style.GridSpacing) + " " + Text(Style.GridColor) + ", scanlines " + Text(Style.ScanlineSpacing) + " " + Text(Style.ScanlineColor) + ", noise " +
			Text(Style.Noise);
		for (const FZQGlowLayer& Glow : Style.Glows)
		{
			Out += ", glow " + Text(Glow.Color) + " " + Text(Glow.Radius) + " at " + Text(Glow.X) + "," + Text(Glow.Y);
		}
		return Out;
	};
	const std::string Defaults = "blur 0, fallback 0.000 0.000 0.000 0.900, dim none, vignette 0, grid 0 0.000 0.000 0.000 0.000, scanlines 0 0.000 0.000 0.000 0.000, noise 0";
	struct FCase
	{
		const char* Backdrop;
		const char* Expected;
	};
	// An empty expectation stands for Defaults. A glow is written as colour, radius, x and y; a
	// radius of 0 comes out as 1. Using glow and glow3 without glow2 gives two layers in a row,
	// with no empty one between. Dim is read as an effect fill, so the Color of black to red is
	// the average 0.5 0 0 and not the first stop. Alpha 20 is 32/255 = 0.125.
	const FCase Cases[] = {
		{"", ""},
		{"blur 9; noise 0.3; vignette 0.5", "blur 9, fallback 0.000 0.000 0.000 0.900, dim none, vignette 0.5, grid 0 0.000 0.000 0.000 0.000, scanlines 0 0.000 0.000 0.000 0.000, noise 0.3"},
		{"fallback #FF000080; dim #0000FF", "blur 0, fallback 1.000 0.000 0.000 0.502, dim solid(0.000 0.000 1.000 1.000), vignette 0, grid 0 0.000 0.000 0.000 0.000, "
			"scanlines 0 0.000 0.000 0.000 0.000, noise 0"},
		{"dim gradient(down, #000000, #FF0000)", "blur 0, fallback 0.000 0.000 0.000 0.900, dim gradient@90(0.000 0.000 0.000 1.000; 1.000 0.000 0.000 1.000) color 0.500 0.000 0.000 1.000, "
			"vignette 0, grid 0 0.000 0.000 0.000 0.000, scanlines 0 0.000 0.000 0.000 0.000, noise 0"},
		{"grid 24 #FFFFFF20; scanlines 3 #00000040", "blur 0, fallback 0.000 0.000 0.000 0.900, dim none, vignette 0, grid 24 1.000 1.000 1.000 0.125, "
			"scanlines 3 0.000 0.000 0.000 0.251, noise 0"},
		{"glow #FF0000 300 0.2 0.8; glow3 #00FF00 0 0 1", "blur 0, fallback 0.000 0.000 0.000 0.900, dim none, vignette 0, grid 0 0.000 0.000 0.000 0.000, "
			"scanlines 0 0.000 0.000 0.000 0.000, noise 0, glow 1.000 0.000 0.000 1.000 300 at 0.2,0.8, glow 0.000 1.000 0.000 1.000 1 at 0,1"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Backdrop);
		// Compiled with the error check, so a row with a mistake in its effects fails here instead
		// of quietly comparing as defaults.
		const zq::Compilation Compilation = CompileRecipe(std::string("zqset 1\ntheme t {\n  backdrop { ") + Case.Backdrop + " }\n}\n");
		const zq::Theme* Theme = zq::ThemeSet::Find(Compilation.themes, "t");
		// Fatal, because the lines after it need the theme.
		ASSERT_NE(Theme, nullptr);
		EXPECT_EQ(Describe(FZQBackdropStyle::Read(zq::ResolvedTheme(Theme, ""))), *Case.Expected ? std::string(Case.Expected) : Defaults);
	}
	// A resolved theme with no theme behind it must read like one with an empty backdrop.
	EXPECT_EQ(Describe(FZQBackdropStyle::Read(zq::ResolvedTheme())), Defaults);

	// Forms the theme language refuses but a token can carry: a glow of a colour alone, a grid
	// without a colour, a gradient glow, an effect of another kind.
	const zq::Compilation Compilation = CompileRecipe("zqset 1\ntheme t { backdrop { blur 2 } }\n");
	// A copy, because the compilation is const and the backdrop is edited below.
	zq::Theme Theme = *zq::ThemeSet::Find(Compilation.themes, "t");
	// A glow of a colour alone falls back to radius 600 at the centre, 0.5,0.5.
	Theme.Backdrop["glow"] = CompileValue("row", "bg #FF0000");
	// A glow has one colour, so the gradient is reduced to the average of its stops, 0.5 0 0.
	Theme.Backdrop["glow2"] = CompileValue("row", "bg gradient(down, #000000, #FF0000)");
	// A number carries no colour, so this entry adds no layer: the expected text has two glows,
	// not three.
	Theme.Backdrop["glow4"] = CompileValue("row", "height 40");
	// Without a colour the spacing of 40 is dropped as well, and the grid stays at 0.
	Theme.Backdrop["grid"] = CompileValue("row", "height 40");
	// Replaces the blur of 2 from the text. The negative number must come out as 0.
	Theme.Backdrop["blur"] = CompileValue("row", "offset_x -3");
	EXPECT_EQ(Describe(FZQBackdropStyle::Read(zq::ResolvedTheme(&Theme, ""))),
		"blur 0, fallback 0.000 0.000 0.000 0.900, dim none, vignette 0, grid 0 0.000 0.000 0.000 0.000, scanlines 0 0.000 0.000 0.000 0.000, noise 0, "
		"glow 1.000 0.000 0.000 1.000 600 at 0.5,0.5, glow 0.500 0.000 0.000 1.000 600 at 0.5,0.5");
}
