// The settings menu's text measure: heights of wrapped texts in the hidden text block at two layout
// scales, empty texts and words wider than the width, upper-case styles, the cache, and balanced
// wrap widths.
#include "Rendering/DrawElements.h"
#include "SettingsMenuTest.h"
#include "StandIn/SlateCoreStandIn.h"
#include "UI/ZQMenuSkin.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	const char* const TextMeasureRecipe = R"(zqset 1
theme measure "Measure" {
  layout tabs { }
}
page video "Video" {
  toggle vsync "Vertical Sync"
}
)";
}

class FMenuTextMeasureTest : public FSettingsMenuTest
{
protected:
	FZQMenuCore& Open()
	{
		FZQRuntime& Runtime = StartGameWithRecipe(1, TextMeasureRecipe);
		Runtime.GetRecipes().ResetStyleSet();
		MenuTest::FMenuOptions Options;
		Options.ThemeId = TEXT("measure");
		Menu = MakeMenu(&Runtime, GetLocalPlayer(0), Options);
		Frame(*Menu);
		Frame(*Menu);
		return CoreOf(*Menu);
	}

	static float Width(const FZQMenuCore& Core, const TCHAR* Text, const FZQTextStyle& Style)
	{
		return ZQPaint::MeasureText(FText::FromString(Text), Style, Core.FontResolver, 1.0f).X;
	}

	static float Height(const FZQMenuCore& Core, const TCHAR* Text, const FZQTextStyle& Style, float WrapWidth, float LineHeight = 1.25f)
	{
		return Core.MeasureTextBlock(FText::FromString(Text), Style, LineHeight, WrapWidth);
	}

	TSharedPtr<SZQMenu> Menu;
};

TEST_F(FMenuTextMeasureTest, HeightsCountTheLinesTheTextTakesAtTheWrapWidthAndLayoutScale)
{
	FZQMenuCore& Core = Open();
	FZQTextStyle Style;
	Style.Size = 20.0f;
	const float Line = Height(Core, TEXT("Ag"), Style, 0.0f);
	ASSERT_GT(Line, 0.0f);
	const float TwoWords = Width(Core, TEXT("alpha beta"), Style);
	const float Gamma = Width(Core, TEXT("gamma"), Style);
	struct FCase
	{
		const TCHAR* Text;
		float WrapWidth;
		int32 Lines;
	};
	const FCase Cases[] = {
		{TEXT(""), 300.0f, 0},
		{TEXT("alpha beta gamma"), 0.0f, 1},
		{TEXT("alpha beta gamma"), TwoWords + 1.0f, 2},
		// Each word alone on its line.
		{TEXT("alpha beta gamma"), Gamma + 1.0f, 3},
		// A word wider than the width stands alone on one line.
		{TEXT("Supercalifragilistic"), 20.0f, 1},
		{TEXT("Supercalifragilistic words"), 20.0f, 2},
		{TEXT("one\ntwo"), 0.0f, 2},
	};
	for (const float Scale : {1.0f, 1.5f})
	{
		Core.DetailScale = Scale;
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(MenuTest::U8(Case.Text) + " at " + std::to_string(Case.WrapWidth) + ", scale " + std::to_string(Scale));
			EXPECT_NEAR(Height(Core, Case.Text, Style, Case.WrapWidth), Case.Lines * Height(Core, TEXT("Ag"), Style, 0.0f), 0.51f);
		}
	}
	// The line-height percentage is the block's own.
	EXPECT_NEAR(Height(Core, TEXT("Ag"), Style, 0.0f, 2.5f), 2.0f * Height(Core, TEXT("Ag"), Style, 0.0f, 1.25f), 0.51f);
}

TEST_F(FMenuTextMeasureTest, AnUpperCaseStyleLaysOutTheUpperCasedText)
{
	FZQMenuCore& Core = Open();
	FZQTextStyle Upper;
	Upper.bUpper = true;
	for (const bool bUpper : {true, false})
	{
		Upper.bUpper = bUpper;
		Height(Core, TEXT("Motion blur"), Upper, 0.0f);
		// The hidden block shows what it measured.
		FSlateWindowElementList Elements;
		StandIn::LayOutAndPaint(*Core.MeasureText, FVector2D(400.0, 100.0), 1.0f, Elements);
		FString Shown;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			Shown += Elements.GetElement(Index).Text;
		}
		EXPECT_EQ(MenuTest::U8(Shown), bUpper ? "MOTION BLUR" : "Motion blur");
	}
}

TEST_F(FMenuTextMeasureTest, TheCacheAnswersARepeatWithoutLayingOutAndAnotherScaleIsMeasuredAgain)
{
	FZQMenuCore& Core = Open();
	FZQTextStyle Style;
	const int32 Before = Core.TextBlockMeasures;
	const float First = Height(Core, TEXT("Waits for the display before showing a frame."), Style, 200.0f);
	EXPECT_EQ(Core.TextBlockMeasures, Before + 1);
	// Keys ignore letter case, as the map of texts does.
	EXPECT_EQ(Height(Core, TEXT("waits for the display before showing a frame."), Style, 200.0f), First);
	EXPECT_EQ(Core.TextBlockMeasures, Before + 1);
	Core.DetailScale = 2.0f;
	Height(Core, TEXT("Waits for the display before showing a frame."), Style, 200.0f);
	EXPECT_EQ(Core.TextBlockMeasures, Before + 2);

	// Past 4,096 entries the cache starts again.
	for (int32 Index = 0; Core.TextHeightCache.Num() <= 4096; ++Index)
	{
		Height(Core, *FString::Printf(TEXT("text %d"), Index), Style, 0.0f);
	}
	Height(Core, TEXT("one more"), Style, 0.0f);
	EXPECT_EQ(Core.TextHeightCache.Num(), 1);
}

TEST_F(FMenuTextMeasureTest, WithoutAMeasureBlockOrThemeATextMeasuresNothing)
{
	FZQMenuCore& Core = Open();
	FZQTextStyle Style;
	const TSharedPtr<STextBlock> Block = Core.MeasureText;
	Core.MeasureText.Reset();
	EXPECT_EQ(Height(Core, TEXT("Ag"), Style, 0.0f), 0.0f);
	Core.MeasureText = Block;
	Core.Skin->Reset();
	EXPECT_EQ(Height(Core, TEXT("Ag"), Style, 0.0f), 0.0f);
	EXPECT_EQ(Core.GetBalancedWrapWidth(FText::FromString(TEXT("alpha beta")), Style, 1.05f, 300.0f), 300.0f);
}

TEST_F(FMenuTextMeasureTest, ABalancedWidthKeepsTheLineCountAtTheNarrowestWidthFoundPlusFour)
{
	FZQMenuCore& Core = Open();
	FZQTextStyle Style;
	Style.Size = 24.0f;
	const auto Balanced = [&](const TCHAR* Text, float Max) { return Core.GetBalancedWrapWidth(FText::FromString(Text), Style, 1.05f, Max); };
	const auto Lines = [&](const TCHAR* Text, float Wrap) { return FMath::RoundToInt32(Height(Core, Text, Style, Wrap, 1.05f) / Height(Core, TEXT("Ag"), Style, 0.0f, 1.05f)); };

	// Kept at the maximum: nothing to balance, a width of 40 or less, or one line.
	EXPECT_EQ(Balanced(TEXT(""), 300.0f), 300.0f);
	EXPECT_EQ(Balanced(TEXT("alpha beta gamma delta"), 40.0f), 40.0f);
	EXPECT_EQ(Balanced(TEXT("Brightness"), 600.0f), 600.0f);
	// One word wider than the maximum: the search starts at the maximum and keeps it.
	EXPECT_EQ(Balanced(TEXT("Supercalifragilistic"), 60.0f), 60.0f);

	// A long first line and a short last one come out even.
	const TCHAR* const Title = TEXT("Anisotropic texture filtering quality");
	const float Max = Width(Core, TEXT("Anisotropic texture filtering"), Style) + 2.0f;
	ASSERT_EQ(Lines(Title, Max), 2);
	const float Result = Balanced(Title, Max);
	EXPECT_LT(Result, Max);
	EXPECT_EQ(Lines(Title, Result - 4.0f), 2);
	EXPECT_GT(Lines(Title, Result - 4.0f - 1.5f), 2);
	// A second request is one lookup.
	const int32 Measures = Core.TextBlockMeasures;
	EXPECT_EQ(Balanced(Title, Max), Result);
	EXPECT_EQ(Core.TextBlockMeasures, Measures);
}
