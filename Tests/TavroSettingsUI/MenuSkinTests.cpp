// The skin over a theme the core compiled: box and text styles under states, single properties,
// palette colours, layout values, tokens, motions and fonts; the defaults of a skin without a
// theme; its caches; the high-contrast variant; and bad input.
#include "AllocationCounter.h"
#include "RecipeFolderFixture.h"
#include "SkinTestSupport.h"
#include "Misc/App.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQRuntimeLook.h"
#include "ZQTheme.h"

#include <cmath>
#include <limits>

using namespace SkinTest;

namespace
{
	// Every kind of value a skin reads: palette, layout values, tokens, motions, styles with state
	// blocks and a high-contrast variant; "plain" has none of them.
	const char* const LookRecipe = R"(zqset 1
theme look {
  palette { accent #FF0000; half #FF000080; ink #FFFFFF; panel #202020 }
  layout tabs { margin_min 24; content_width 900 }
  token gap_big 18
  token title_text "Settings"
  motion hover spring 4
  motion focus spring 0.01
  motion page 5s
  motion value 500ms
  style screen { font_scale 1.25 }
  style row { bg panel; border 2 accent; radius 4; pad 10 20; height 40
    hover { bg #00FF00 }
    focus { height 50; bg #0000FF }
    disabled { height 30; opacity 0.5 } }
  style row.marker { size 9 }
  style button { min_width 80; max_width 600 }
  style row.label { color ink; size 24; case upper; font title; tracking 0.03; outline 2 #000000
    focus { color accent } }
  variant high_contrast { palette { accent #FFFF00 } style row { height 44 } }
}
theme plain { }
theme big { style screen { font_scale 3 } }
theme small { style screen { font_scale 0.2 } motion value 50ms }
)";

	// Each state block of "row" sets its own height, so the block that wins shows.
	const char* const StatesRecipe = R"(zqset 1
theme states {
  style row { height 1
    off { height 80 } on { height 40 } empty { height 100 } changed { height 20 } hover { height 1.1 }
    selected { height 10 } focus { height 2 } capture { height 200 } pressed { height 4 } disabled { height 8 } }
}
)";

	// Made before any lookup, so that the name spells itself in capitals while the theme's selector
	// is "row.marker".
	const FName CapitalMarker(TEXT("Row.Marker"));
}

// Supplies skins built through the whole path, from recipe text to a compiled theme, so the tests
// also cover how the compiler hands its values to the skin.
class FMenuSkinTest : public FTavroRecipeFolderTest
{
protected:
	// A skin built for the theme of that id from the recipe, a theme file of the plugin that the
	// runtime compiles.
	TSharedRef<FZQMenuSkin> BuildSkin(const char* Recipe, const TCHAR* ThemeId, bool bHighContrast = false)
	{
		// Written before the runtime is made, so the recipe is in the folder whenever the runtime
		// reads it. The file name is fixed, so a second call within a test replaces the first
		// recipe.
		WriteFile(ResourcesDir() + TEXT("themes/look.zqset"), Recipe);
		Runtime = MakeFolderRuntime();
		TSharedRef<FZQMenuSkin> Skin = MakeShared<FZQMenuSkin>();
		// An EXPECT rather than an ASSERT, because ASSERT can only be used in functions that
		// return nothing. After a failed build the skin is still returned, and the test goes on
		// with it.
		EXPECT_TRUE(Skin->Build(*Runtime, ThemeId, bHighContrast));
		return Skin;
	}

	// Kept after BuildSkin so a test can build the same skin again for another theme of the
	// recipe, or for its high-contrast variant.
	TSharedPtr<FZQRuntime> Runtime;
};

TEST_F(FMenuSkinTest, ACompiledThemeResolvesIntoStylesUnderStates)
{
	const TSharedRef<FZQMenuSkin> Skin = BuildSkin(LookRecipe, TEXT("look"));
	struct FCase
	{
		uint32 States;
		const char* Box;
		const char* Text;
	};
	// Changes lists what differs from a default style, so the label's white ink is not mentioned,
	// while its red under focus is. The last case mixes blocks: the blue comes from focus, and the
	// height 30 and the opacity from disabled, which is applied later. The two numbers of "pad 10
	// 20" are top and bottom, then left and right.
	const FCase Cases[] = {
		{EZQStyleState::None, "Background solid(0.014 0.014 0.014 1.000), Border 2 solid(1.000 0.000 0.000 1.000), Radius 4 4 4 4, Padding l=20 t=10 r=20 b=10, Height 40",
			"Font title, Size 24, bUpper true, Tracking 0.03, OutlineSize 2, OutlineColor 0.000 0.000 0.000 1.000"},
		{EZQStyleState::Hover, "Background solid(0.000 1.000 0.000 1.000), Border 2 solid(1.000 0.000 0.000 1.000), Radius 4 4 4 4, Padding l=20 t=10 r=20 b=10, Height 40",
			"Font title, Size 24, bUpper true, Tracking 0.03, OutlineSize 2, OutlineColor 0.000 0.000 0.000 1.000"},
		{EZQStyleState::Focus, "Background solid(0.000 0.000 1.000 1.000), Border 2 solid(1.000 0.000 0.000 1.000), Radius 4 4 4 4, Padding l=20 t=10 r=20 b=10, Height 50",
			"Font title, Size 24, Color 1.000 0.000 0.000 1.000, bUpper true, Tracking 0.03, OutlineSize 2, OutlineColor 0.000 0.000 0.000 1.000"},
		{EZQStyleState::Focus | EZQStyleState::Disabled,
			"Background solid(0.000 0.000 1.000 1.000), Border 2 solid(1.000 0.000 0.000 1.000), Radius 4 4 4 4, Padding l=20 t=10 r=20 b=10, Height 30, Opacity 0.5",
			"Font title, Size 24, Color 1.000 0.000 0.000 1.000, bUpper true, Tracking 0.03, OutlineSize 2, OutlineColor 0.000 0.000 0.000 1.000"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.States);
		EXPECT_EQ(Changes(Skin->GetBoxStyle(RowPart, Case.States)), Case.Box);
		EXPECT_EQ(Changes(Skin->GetTextStyle(LabelPart, Case.States)), Case.Text);
	}

	// Single properties, with the caller's default where the theme sets none or another form.
	EXPECT_EQ(Skin->GetNumber(RowPart, "height", 0.0f, EZQStyleState::Focus), 50.0f);
	EXPECT_EQ(Skin->GetNumber(RowPart, "gap", 7.0f), 7.0f);
	// The row does have a "bg", but it is a colour and not a number, so the caller's default comes
	// back just as for a property that is not set.
	EXPECT_EQ(Skin->GetNumber(RowPart, "bg", 7.0f), 7.0f);
	EXPECT_FSTREQ(Skin->GetString(LabelPart, "case", TEXT("x")), TEXT("upper"));
	EXPECT_FSTREQ(Skin->GetString(LabelPart, "size", TEXT("x")), TEXT("x"));
	EXPECT_TRUE(Skin->GetStyleBool(RowPart, "bg", true));
	EXPECT_EQ(Text(Skin->GetStyleColor(RowPart, "bg", Magenta, EZQStyleState::Hover)), "0.000 1.000 0.000 1.000");
	EXPECT_EQ(Text(Skin->GetStyleColor(RowPart, "height", Magenta)), Text(Magenta));
	EXPECT_EQ(Text(Skin->GetStyleFill(RowPart, "bg", FZQFill())), "solid(0.014 0.014 0.014 1.000)");
	EXPECT_EQ(Text(Skin->GetStyleFill(RowPart, "pad", FZQFill::MakeSolid(Magenta))), "solid(1.000 0.000 1.000 1.000)");
	EXPECT_EQ(Text(Skin->GetStyleBorder(RowPart, "border", FZQBorderSide())), "2 solid(1.000 0.000 0.000 1.000)");
	EXPECT_EQ(Skin->GetNumber(FName(TEXT("row.marker")), "size", 0.0f), 9.0f);
	// Two names of one length whose first, middle and last letters agree.
	EXPECT_EQ(Skin->GetNumber(FName(TEXT("button")), "min_width", 0.0f), 80.0f);
	EXPECT_EQ(Skin->GetNumber(FName(TEXT("button")), "max_width", 0.0f), 600.0f);
	// Not set in the recipe, though it has the length and the compared letters of the two names
	// above. It has to miss rather than return a neighbour's value.
	EXPECT_EQ(Skin->GetNumber(FName(TEXT("button")), "mid_width", 7.0f), 7.0f);
	// FName ignores case when comparing, so this is the same name as "row.marker", yet it can
	// spell itself in capitals. The lookup must still reach the selector, which the theme keeps in
	// lower case.
	EXPECT_EQ(Skin->GetNumber(CapitalMarker, "size", 0.0f), 9.0f);
	EXPECT_TRUE(Skin->HasStyleValue(RowPart, "pad"));
	EXPECT_FALSE(Skin->HasStyleValue(RowPart, "gap"));
	EXPECT_TRUE(Skin->HasPart("row"));
	EXPECT_FALSE(Skin->HasPart("toast"));

	// Theme-wide values: palette colours come out linear, layout values and tokens are two tables.
	EXPECT_EQ(Text(Skin->GetColor("accent", Magenta)), "1.000 0.000 0.000 1.000");
	// The last two digits are the alpha: 0x80 is 128 / 255 = 0.502. Alpha stays as written, while
	// the colour channels are converted to linear.
	EXPECT_EQ(Text(Skin->GetColor("half", Magenta)), "1.000 0.000 0.000 0.502");
	EXPECT_EQ(Text(Skin->GetColor("missing", Magenta)), Text(Magenta));
	EXPECT_EQ(Skin->GetMetric("margin_min", 0.0f), 24.0f);
	// "gap_big" is a token and "margin_min" a layout value. Asking the wrong table gives the
	// default, so the same name could be used in both without a clash.
	EXPECT_EQ(Skin->GetMetric("gap_big", 5.0f), 5.0f);
	EXPECT_EQ(Skin->GetParam("gap_big", 5.0f), 18.0f);
	EXPECT_EQ(Skin->GetParam("margin_min", 5.0f), 5.0f);
	// The token exists but holds text, so it has no number to give.
	EXPECT_EQ(Skin->GetParam("title_text", 5.0f), 5.0f);
	EXPECT_FSTREQ(Skin->GetThemeId(), TEXT("look"));
	EXPECT_EQ(Skin->GetFontScale(), 1.25f);
	EXPECT_EQ(Skin->GetUiScale(), 1.0f);
	EXPECT_FALSE(Skin->IsHighContrastVariant());
}

TEST_F(FMenuSkinTest, StatesResolveInTheThemeLanguagesOrder)
{
	const TSharedRef<FZQMenuSkin> Skin = BuildSkin(StatesRecipe, TEXT("states"));
	// Each pair is two neighbours of the order off, on, empty, changed, hover, selected, focus,
	// capture, pressed, disabled: the later one wins.
	struct FCase
	{
		const char* Name;
		uint32 States;
		float Height;
	};
	// The heights neither rise nor fall along the order: on with 40 beats off with 80, and empty
	// with 100 beats on. A skin that picked the largest, the smallest or the first match would
	// fail. The last mask clears the low ten bits, which are the ones the ten states use, so the
	// base height of 1 stays.
	const FCase Cases[] = {
		{"none", EZQStyleState::None, 1.0f},
		{"off, on", EZQStyleState::Off | EZQStyleState::On, 40.0f},
		{"on, empty", EZQStyleState::On | EZQStyleState::Empty, 100.0f},
		{"empty, changed", EZQStyleState::Empty | EZQStyleState::Changed, 20.0f},
		{"changed, hover", EZQStyleState::Changed | EZQStyleState::Hover, 1.1f},
		{"hover, selected", EZQStyleState::Hover | EZQStyleState::Selected, 10.0f},
		{"selected, focus", EZQStyleState::Selected | EZQStyleState::Focus, 2.0f},
		{"focus, capture", EZQStyleState::Focus | EZQStyleState::Capture, 200.0f},
		{"capture, pressed", EZQStyleState::Capture | EZQStyleState::Pressed, 4.0f},
		{"focus, disabled", EZQStyleState::Focus | EZQStyleState::Disabled, 8.0f},
		{"every bit", 0xFFFFFFFFu, 8.0f},
		{"bits no state names", 0xFFFFFC00u, 1.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(Skin->GetBoxStyle(RowPart, Case.States).Height, Case.Height);
		// The single property is looked up by another call than the whole style, and both have to
		// apply the state blocks in the same order.
		EXPECT_EQ(Skin->GetNumber(RowPart, "height", 0.0f, Case.States), Case.Height);
	}
}

// A blend takes weights for hover, focus and press and mixes resolved styles by them. This lets an
// animated row pass smoothly between states that the theme defines only as whole blocks.
TEST_F(FMenuSkinTest, BlendsTowardsHoverFocusAndPressedFocus)
{
	const TSharedRef<FZQMenuSkin> Skin = BuildSkin(LookRecipe, TEXT("look"));
	struct FCase
	{
		float Hover;
		float Focus;
		float Press;
		const char* Background;
		float Height;
	};
	// Hover turns the panel green, focus blue and 50 high; pressing blends towards Pressed and Focus.
	const FCase Cases[] = {
		{0.0f, 0.0f, 0.0f, "solid(0.014 0.014 0.014 1.000)", 40.0f},
		{0.001f, 0.001f, 0.001f, "solid(0.014 0.014 0.014 1.000)", 40.0f},
		{0.5f, 0.0f, 0.0f, "solid(0.007 0.507 0.007 1.000)", 40.0f},
		{0.0f, 0.5f, 0.0f, "solid(0.007 0.007 0.507 1.000)", 45.0f},
		{0.0f, 0.0f, 1.0f, "solid(0.000 0.000 1.000 1.000)", 50.0f},
		{1.0f, 1.0f, 0.0f, "solid(0.000 0.000 1.000 1.000)", 50.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Text(Case.Hover) + " " + Text(Case.Focus) + " " + Text(Case.Press));
		const FZQBoxStyle Box = Skin->BlendBoxStyle(RowPart, EZQStyleState::None, Case.Hover, Case.Focus, Case.Press);
		EXPECT_EQ(Text(Box.Background), Case.Background);
		EXPECT_FLOAT_EQ(Box.Height, Case.Height);
	}
	// Halfway from the white ink to the red accent: red stays 1, while green and blue drop to 0.5.
	EXPECT_EQ(Text(Skin->BlendTextStyle(LabelPart, EZQStyleState::None, 0.0f, 0.5f, 0.0f).Color), "1.000 0.500 0.500 1.000");
	// The label has no hover block: any weight of hover leaves it as it is.
	EXPECT_EQ(Changes(Skin->BlendTextStyle(LabelPart, EZQStyleState::None, 0.7f, 0.0f, 0.0f)), Changes(Skin->GetTextStyle(LabelPart)));
	// The blend starts from the states given: disabled rows blend towards disabled and focus.
	const FZQBoxStyle Disabled = Skin->BlendBoxStyle(RowPart, EZQStyleState::Disabled, 0.0f, 0.5f, 0.0f);
	// Both ends of this blend are disabled and so 30 high; the 50 of the focus block must not show
	// through. The background still moves, because the disabled block sets none.
	EXPECT_FLOAT_EQ(Disabled.Height, 30.0f);
	EXPECT_EQ(Text(Disabled.Background), "solid(0.007 0.007 0.507 1.000)");
}

TEST_F(FMenuSkinTest, TheStandardPartsNameTheThemesSelectors)
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	EXPECT_EQ(&Parts, &FZQStyleParts::Get());
	struct FCase
	{
		// A pointer to a member, so the table can name the field itself and the loop can read it
		// from the one shared instance.
		FName FZQStyleParts::*Part;
		const char* Selector;
	};
	const FCase Cases[] = {
		{&FZQStyleParts::Screen, "screen"}, {&FZQStyleParts::Panel, "panel"}, {&FZQStyleParts::Header, "header"}, {&FZQStyleParts::Title, "title"},
		{&FZQStyleParts::Subtitle, "subtitle"}, {&FZQStyleParts::Tabs, "tabs"}, {&FZQStyleParts::Tab, "tab"}, {&FZQStyleParts::TabIndicator, "tab.indicator"},
		{&FZQStyleParts::Rail, "rail"}, {&FZQStyleParts::RailItem, "rail.item"}, {&FZQStyleParts::List, "list"}, {&FZQStyleParts::Section, "section"},
		{&FZQStyleParts::Row, "row"}, {&FZQStyleParts::RowLabel, "row.label"}, {&FZQStyleParts::RowValue, "row.value"}, {&FZQStyleParts::RowMarker, "row.marker"},
		{&FZQStyleParts::Focus, "focus"}, {&FZQStyleParts::Toggle, "toggle"}, {&FZQStyleParts::Choice, "choice"}, {&FZQStyleParts::Slider, "slider"},
		{&FZQStyleParts::Keycap, "keycap"}, {&FZQStyleParts::Glyph, "glyph"}, {&FZQStyleParts::Button, "button"}, {&FZQStyleParts::ButtonPrimary, "button.primary"},
		{&FZQStyleParts::Detail, "detail"}, {&FZQStyleParts::DetailTitle, "detail.title"}, {&FZQStyleParts::DetailBody, "detail.body"},
		{&FZQStyleParts::DetailReason, "detail.reason"}, {&FZQStyleParts::DetailCost, "detail.cost"}, {&FZQStyleParts::Badge, "badge"},
		{&FZQStyleParts::Prompts, "prompts"}, {&FZQStyleParts::Prompt, "prompt"}, {&FZQStyleParts::Modal, "modal"}, {&FZQStyleParts::ModalDim, "modal.dim"},
		{&FZQStyleParts::ModalTitle, "modal.title"}, {&FZQStyleParts::ModalBody, "modal.body"}, {&FZQStyleParts::Toast, "toast"},
		{&FZQStyleParts::Scrollbar, "scrollbar"}, {&FZQStyleParts::Ornament, "ornament"},
	};
	// Each part's style sets its own gap: its place in the table. The theme language lets only box
	// parts have a gap, so the styles are put in the compiled theme directly.
	const TSharedRef<FZQMenuSkin> Built = BuildSkin("zqset 1\ntheme parts { }\n", TEXT("parts"));
	// A copy, so the styles added below do not touch the skin that compiled the theme.
	zq::Theme Theme = *Built->GetTheme();
	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Cases)); ++Index)
	{
		zq::ThemeValue Gap;
		Gap.Kind = zq::ThemeValueKind::Number;
		// Numbered from 1, because 0 is the gap of a part without a style. A part that resolves to
		// nothing therefore cannot pass as the first entry.
		Gap.Numbers = {float(Index + 1)};
		Theme.Styles[Cases[Index].Selector].Properties["gap"] = Gap;
	}
	const TSharedRef<FZQMenuSkin> Skin = MakeShared<FZQMenuSkin>();
	// Hands the edited theme straight to the skin, without a runtime: no high contrast, no palette
	// overrides, no variant name and a UI scale of 1.
	Skin->SetTheme(Theme, false, FZQPalette(), FString(), 1.0f);
	// Guards the table itself: a row dropped from it by mistake would otherwise go unnoticed.
	EXPECT_EQ(UE_ARRAY_COUNT(Cases), 39u);
	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Cases)); ++Index)
	{
		const FName& Part = Parts.*(Cases[Index].Part);
		// The number is unique to its selector, so two fields with swapped names fail here,
		// although both would still resolve to some style.
		EXPECT_EQ(Skin->GetBoxStyle(Part).Gap, float(Index + 1)) << Cases[Index].Selector;
		EXPECT_TRUE(Skin->HasPart(Cases[Index].Selector)) << Cases[Index].Selector;
	}
	// A part outside the table resolves the same way.
	EXPECT_EQ(Skin->GetBoxStyle(FName(TEXT("pause.item"))).Gap, 0.0f);
}

TEST_F(FMenuSkinTest, MotionsFontScalesAndTheHighContrastVariant)
{
	const TSharedRef<FZQMenuSkin> Skin = BuildSkin(LookRecipe, TEXT("look"));
	struct FCase
	{
		const char* Motion;
		float Default;
		const char* Seconds;
	};
	// The theme sets no "tab", so its rows show what happens to the caller's default: it is held
	// between 0 and 2 seconds. A plain duration has the same upper limit, as "page" shows with 5s
	// becoming 2, while the very slow spring of "focus" stops earlier, at 0.6.
	const FCase Cases[] = {
		{"hover", 0.3f, "0.183"},
		{"focus", 0.3f, "0.600"},
		{"page", 0.3f, "2.000"},
		{"tab", 0.3f, "0.300"},
		{"tab", 5.0f, "2.000"},
		{"tab", -1.0f, "0.000"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Motion);
		char Seconds[16];
		// Compared as text with three decimals, because the time of a spring is computed and not
		// written in the recipe.
		std::snprintf(Seconds, sizeof(Seconds), "%.3f", double(Skin->GetMotionSeconds(Case.Motion, Case.Default)));
		EXPECT_EQ(std::string(Seconds), Case.Seconds);
	}
	// A motion the theme sets ignores the caller's 0.3 and 5. The fallback below returns just
	// those arguments, with frequency 0 and damping 1.
	const zq::ThemeMotion Spring = Skin->GetMotion("hover", 0.3f, 5);
	EXPECT_EQ(Text(Spring.Duration) + " " + std::to_string(Spring.Easing) + " " + Text(Spring.Frequency) + " " + Text(Spring.Damping), "0.15 12 4 1");
	const zq::ThemeMotion Fallback = Skin->GetMotion("tab", 0.3f, 7);
	EXPECT_EQ(Text(Fallback.Duration) + " " + std::to_string(Fallback.Easing) + " " + Text(Fallback.Frequency) + " " + Text(Fallback.Damping), "0.3 7 0 1");
	// The recipe asks for 500ms. Value animations are held between 0.1 and 0.2 seconds, and last
	// 0.15 when the theme sets none; the table below shows the lower end and the default.
	EXPECT_EQ(Skin->GetValueAnimSeconds(), 0.2f);

	struct FScaleCase
	{
		const TCHAR* Theme;
		float FontScale;
		float ValueSeconds;
	};
	// Font scales are held between 0.5 and 2. "plain" comes last on purpose: it sets no scale, so
	// it would reveal a value left over from "small" when the same skin is built again.
	const FScaleCase Scales[] = {
		{TEXT("big"), 2.0f, 0.15f},
		{TEXT("small"), 0.5f, 0.1f},
		{TEXT("plain"), 1.0f, 0.15f},
	};
	for (const FScaleCase& Case : Scales)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Theme));
		ASSERT_TRUE(Skin->Build(*Runtime, Case.Theme, false));
		EXPECT_EQ(Skin->GetFontScale(), Case.FontScale);
		EXPECT_EQ(Skin->GetValueAnimSeconds(), Case.ValueSeconds);
	}

	ASSERT_TRUE(Skin->Build(*Runtime, TEXT("look"), true));
	EXPECT_TRUE(Skin->IsHighContrastVariant());
	EXPECT_EQ(Skin->GetVariantName(), "high_contrast");
	EXPECT_EQ(Text(Skin->GetColor("accent", Magenta)), "1.000 1.000 0.000 1.000");
	// The border is written as "2 accent" in the base style, and the variant changes only the
	// palette entry. The style has to pick up the variant's yellow rather than the red it was
	// first written against.
	EXPECT_EQ(Text(Skin->GetBoxStyle(RowPart).Border.Fill.Color), "1.000 1.000 0.000 1.000");
	EXPECT_EQ(Skin->GetBoxStyle(RowPart).Height, 44.0f);
	// High contrast is requested, but "plain" has no such variant. The build still succeeds with
	// the normal theme, and the skin reports that no variant is in use.
	ASSERT_TRUE(Skin->Build(*Runtime, TEXT("plain"), true));
	EXPECT_FALSE(Skin->IsHighContrastVariant());
	EXPECT_EQ(Skin->GetVariantName(), "");
}

TEST_F(FMenuSkinTest, ASkinWithoutThemeAnswersTheDefaults)
{
	const TSharedRef<FZQMenuSkin> Skin = MakeShared<FZQMenuSkin>();
	EXPECT_FALSE(Skin->HasTheme());
	EXPECT_EQ(Changes(Skin->GetBoxStyle(RowPart, EZQStyleState::Focus)), "");
	EXPECT_EQ(Changes(Skin->GetTextStyle(LabelPart)), "");
	EXPECT_EQ(Skin->GetTextStyle(LabelPart).Font, FName(TEXT("body")));
	EXPECT_EQ(Text(Skin->GetColor("accent", Magenta)), Text(Magenta));
	EXPECT_EQ(Skin->GetNumber(RowPart, "height", 7.0f), 7.0f);
	EXPECT_EQ(Skin->GetMetric("margin_min", 24.0f), 24.0f);
	EXPECT_EQ(Skin->GetParam("gap_big", 3.0f), 3.0f);
	// The limit of 2 seconds also applies to a default when no theme is set; the shorter 0.25
	// below passes through unchanged.
	EXPECT_EQ(Skin->GetMotionSeconds("hover", 5.0f), 2.0f);
	EXPECT_EQ(Skin->GetMotionSeconds("hover", 0.25f), 0.25f);
	EXPECT_EQ(Skin->GetValueAnimSeconds(), 0.15f);
	EXPECT_FSTREQ(Skin->GetThemeId(), TEXT(""));
	EXPECT_FALSE(Skin->HasPart("row"));
	EXPECT_TRUE(Skin->CapturePalette().empty());
	EXPECT_EQ(Skin->GetUiScale(), 1.0f);
	EXPECT_EQ(Skin->GetFontScale(), 1.0f);
	// No fade was begun, so there is nothing to advance.
	EXPECT_FALSE(Skin->TickCrossFade(1.0));
}

TEST_F(FMenuSkinTest, CachesFillOnFirstUseAndEmptyOnThemePaletteAndReset)
{
	const TSharedRef<FZQMenuSkin> Skin = BuildSkin(LookRecipe, TEXT("look"));
	// Prints the cache sizes in the order styles, box styles, text styles, font families, font
	// files. The checks below compare all five at once, so an entry in the wrong cache shows as
	// well.
	const auto Counts = [&Skin] {
		const FZQSkinCacheCounts Counts = Skin->GetCacheCounts();
		return FString::Printf(TEXT("%d %d %d %d %d"), Counts.Styles, Counts.BoxStyles, Counts.TextStyles, Counts.FontFamilies, Counts.FontFiles);
	};
	// Setting the theme read the font scale of "screen".
	EXPECT_FSTREQ(Counts(), TEXT("1 0 0 0 0"));
	const FZQBoxStyle& First = Skin->GetBoxStyle(RowPart);
	EXPECT_FSTREQ(Counts(), TEXT("2 1 0 0 0"));
	// The same address means the second call returned the cached style instead of resolving it
	// again.
	EXPECT_EQ(&Skin->GetBoxStyle(RowPart), &First);
	Skin->GetTextStyle(LabelPart, EZQStyleState::Focus);
	Skin->GetNumber(LabelPart, "size", 0.0f, EZQStyleState::Focus);
	// The three styles are "screen", "row" and "row.label". Reading the single number reuses the
	// label's resolved style and adds no entry of its own.
	EXPECT_FSTREQ(Counts(), TEXT("3 1 1 0 0"));
	// A reference stays where it is while the cache grows.
	for (uint32 States = 1; States < 200; ++States)
	{
		Skin->GetBoxStyle(RowPart, States);
	}
	EXPECT_EQ(&Skin->GetBoxStyle(RowPart), &First);
	EXPECT_EQ(First.Height, 40.0f);

	// Resolved styles hold the palette's colours as values, so new colours have to empty the
	// caches. The reference First is not used beyond this point, since its entry is gone.
	Skin->ApplyPaletteOverrides({{"accent", zq::ThemeColor{0.0f, 0.0f, 1.0f, 1.0f}}});
	EXPECT_FSTREQ(Counts(), TEXT("0 0 0 0 0"));
	EXPECT_EQ(Text(Skin->GetBoxStyle(RowPart).Border.Fill.Color), "0.000 0.000 1.000 1.000");
	// The colours were changed in place by ApplyPaletteOverrides, which does not record them as
	// the skin's overrides. That is why the build below brings the red back.
	EXPECT_TRUE(Skin->GetPaletteOverrides().empty());

	// Building reads the font scale again, so the count starts at one style and not at zero.
	ASSERT_TRUE(Skin->Build(*Runtime, TEXT("look"), false));
	EXPECT_FSTREQ(Counts(), TEXT("1 0 0 0 0"));
	EXPECT_EQ(Text(Skin->GetBoxStyle(RowPart).Border.Fill.Color), "1.000 0.000 0.000 1.000");

	Skin->Reset();
	EXPECT_FSTREQ(Counts(), TEXT("0 0 0 0 0"));
	EXPECT_FALSE(Skin->HasTheme());
	EXPECT_EQ(Changes(Skin->GetBoxStyle(RowPart)), "");
	// The scales stay over a reset.
	EXPECT_EQ(Skin->GetFontScale(), 1.25f);
}

// Something that keeps a result made from a skin can compare this number to learn whether it is
// out of date. It must therefore move whenever a style or a font could come out differently, and
// stay still for plain reads.
TEST_F(FMenuSkinTest, TheLookRevisionMovesWithEveryChangeOfStylesOrFontsAndNeverRepeatsAcrossSkins)
{
	const TSharedRef<FZQMenuSkin> Skin = BuildSkin(LookRecipe, TEXT("look"));
	const FZQPalette Before = Skin->CapturePalette();
	struct FCase
	{
		const char* Name;
		TFunction<void()> Action;
		bool bMoves;
	};
	// The order matters, as the actions run one after another on one skin: the step needs the fade
	// begun before it and falls 0.1 seconds into its 0.2, and the reset comes last because it
	// takes the theme away.
	const FCase Cases[] = {
		{"styles and properties read", [&] { Skin->GetBoxStyle(RowPart, EZQStyleState::Focus), Skin->GetTextStyle(LabelPart), Skin->GetNumber(RowPart, "height", 0.0f); }, false},
		{"a font made", [&] { Skin->GetFont(Skin->GetTextStyle(LabelPart), 1.0f); }, false},
		{"the palette overridden", [&] { Skin->ApplyPaletteOverrides({{"accent", zq::ThemeColor{0.0f, 0.0f, 1.0f, 1.0f}}}); }, true},
		{"a cross-fade begun", [&] { Skin->BeginCrossFade({{"accent", zq::ThemeColor{0.0f, 1.0f, 0.0f, 1.0f}}}, 0.2f); }, true},
		{"a cross-fade step", [&] { Skin->TickCrossFade(FApp::GetCurrentTime() + 0.1); }, true},
		{"the read roots set", [&] { Skin->SetReadRoots(ZQRuntimeLook::GetReadRoots(*Runtime)); }, true},
		{"built again", [&] { Skin->Build(*Runtime, TEXT("look"), false); }, true},
		{"another theme", [&] { Skin->Build(*Runtime, TEXT("plain"), false); }, true},
		{"reset", [&] { Skin->Reset(); }, true},
	};
	for (const FCase& Case : Cases)
	{
		const uint32 Revision = Skin->GetLookRevision();
		Case.Action();
		// Tests only that the number differs, not by how much, since one action may move it more
		// than once.
		EXPECT_EQ(Skin->GetLookRevision() != Revision, Case.bMoves) << Case.Name;
	}
	// A second skin of the same theme never takes a number the first had.
	const uint32 First = Skin->GetLookRevision();
	const TSharedRef<FZQMenuSkin> Other = BuildSkin(LookRecipe, TEXT("look"));
	// With a separate count for each skin, two skins could reach the same number, and a caller
	// that compares only the number would take one for the other.
	EXPECT_NE(Other->GetLookRevision(), First);
	EXPECT_FALSE(Before.empty());
}

TEST_F(FMenuSkinTest, CacheHitsAllocateNothing)
{
	const TSharedRef<FZQMenuSkin> Skin = BuildSkin(LookRecipe, TEXT("look"));
	// The keys are made outside the counted block, so that building strings is not counted as work
	// of the skin.
	const std::string Height = "height";
	const std::string Accent = "accent";
	// Fills the caches for the two parts. The number read in the loop uses the row's resolved
	// style and so needs no warming of its own.
	Skin->GetBoxStyle(RowPart, EZQStyleState::Focus);
	Skin->GetTextStyle(LabelPart, EZQStyleState::Focus);
	float Sum = 0.0f;
	int64_t Allocations = 0;
	{
		const FAllocationCounter Counter;
		for (int32 Round = 0; Round < 100; ++Round)
		{
			Sum += Skin->GetBoxStyle(RowPart, EZQStyleState::Focus).Height;
			Sum += Skin->GetTextStyle(LabelPart, EZQStyleState::Focus).Size;
			Sum += Skin->GetNumber(RowPart, Height, 0.0f, EZQStyleState::Focus);
			Sum += Skin->GetColor(Accent, Magenta).R;
		}
		// Read while the counter is still alive and before the checks, which may allocate memory
		// themselves.
		Allocations = Counter.GetCount();
	}
	EXPECT_EQ(Allocations, 0);
	// One round adds 50 + 24 + 50 + 1 = 125. Checking the sum shows that the cached answers were
	// the right ones, and it gives the loop a result that is used.
	EXPECT_EQ(Sum, 100.0f * (50.0f + 24.0f + 50.0f + 1.0f));
}

TEST_F(FMenuSkinTest, FontsFollowTheStyleAndTheScales)
{
	const TSharedRef<FZQMenuSkin> Skin = BuildSkin(LookRecipe, TEXT("look"));
	struct FCase
	{
		float Scale;
		float Tracking;
		float Points;
		int32 LetterSpacing;
	};
	// 24 at font scale 1.25 is 30 pixels, drawn at 0.75 points a pixel; never below 1 pixel.
	const FCase Cases[] = {
		{1.0f, 0.03f, 22.5f, 40},
		{2.0f, -0.03f, 45.0f, -40},
		{0.0f, 0.0f, 0.75f, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Scale);
		// Taken by value, so the tracking set on the next line does not reach the style in the
		// skin's cache.
		FZQTextStyle Style = Skin->GetTextStyle(LabelPart);
		Style.Tracking = Case.Tracking;
		const FSlateFontInfo Font = Skin->GetFont(Style, Case.Scale);
		EXPECT_EQ(Font.Size, Case.Points);
		EXPECT_EQ(Font.LetterSpacing, Case.LetterSpacing);
		EXPECT_EQ(Font.TypefaceFontName, FName(TEXT("Regular")));
		// The outline keeps the 2 of the theme at every scale in the table; only the size follows
		// the scale.
		EXPECT_EQ(Font.OutlineSettings.OutlineSize, 2);
		EXPECT_TRUE(Font.HasValidFont());
	}
}

TEST_F(FMenuSkinTest, BadInputLosesNothingAndAnswersDefaults)
{
	const TSharedRef<FZQMenuSkin> Built = BuildSkin(LookRecipe, TEXT("look"));
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	const float Infinity = std::numeric_limits<float>::infinity();
	// Edits a copy of a compiled theme, to put in values that are not finite numbers and let the
	// skin's own checks meet them.
	zq::Theme Theme = *Built->GetTheme();
	const auto Number = [](float Value) {
		zq::ThemeValue Written;
		Written.Kind = zq::ThemeValueKind::Number;
		Written.Numbers = {Value};
		return Written;
	};
	Theme.Tokens["nan"] = Number(NaN);
	Theme.Tokens["inf"] = Number(Infinity);
	Theme.LayoutParams["margin_min"] = Number(NaN);
	// Replaces the 40 the recipe compiled to. The old height is gone, so the skin can only drop
	// the property, and the row reads as if its height and radius had never been set.
	Theme.Styles["row"].Properties["height"] = Number(Infinity);
	Theme.Styles["row"].Properties["radius"] = Number(NaN);
	Theme.Styles["screen"].Properties["font_scale"] = Number(NaN);

	FZQMenuSkin Skin;
	// The UI scale is NaN as well; it comes out as 1, like the font scale taken from the "screen"
	// style.
	Skin.SetTheme(Theme, false, FZQPalette(), FString(), NaN);
	EXPECT_EQ(Skin.GetParam("nan", 3.0f), 3.0f);
	EXPECT_EQ(Skin.GetParam("inf", 3.0f), 3.0f);
	// The neighbouring token still reads, so one bad entry does not spoil the rest of its table.
	EXPECT_EQ(Skin.GetParam("gap_big", 3.0f), 18.0f);
	EXPECT_EQ(Skin.GetMetric("margin_min", 24.0f), 24.0f);
	EXPECT_EQ(Skin.GetUiScale(), 1.0f);
	EXPECT_EQ(Skin.GetFontScale(), 1.0f);
	// The rest of the row still reads.
	EXPECT_EQ(Changes(Skin.GetBoxStyle(RowPart)), "Background solid(0.014 0.014 0.014 1.000), Border 2 solid(1.000 0.000 0.000 1.000), Padding l=20 t=10 r=20 b=10");
	// Properties of another form, unknown names and parts.
	EXPECT_EQ(Skin.GetNumber(LabelPart, "color", 9.0f), 9.0f);
	// The radius is both not finite and of the wrong form for a colour. Either way the caller's
	// default comes back.
	EXPECT_EQ(Text(Skin.GetStyleColor(RowPart, "radius", Magenta)), Text(Magenta));
	EXPECT_EQ(Text(Skin.GetColor("no_such_colour", Magenta)), Text(Magenta));
	// Asking for an unknown colour must not add it to the palette, or a later capture would carry
	// a name the theme never had.
	EXPECT_EQ(Skin.CapturePalette().count("no_such_colour"), 0u);
	// Unknown part and every state bit at once: the result is a plain default style, with no
	// change to list.
	EXPECT_EQ(Changes(Skin.GetTextStyle(FName(TEXT("no.such.part")), 0xFFFFFFFFu)), "");
}
