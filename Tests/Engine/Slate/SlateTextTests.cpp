// Text under the fixed measuring rule: the font measure, and text blocks' lines, wrapping, line
// height, shadow, letter spacing, case, justification and the elements they paint.

#include "EngineTestHarness.h"
#include "Fonts/FontMeasure.h"
#include "Rendering/DrawElements.h"
#include "StandIn/SlateCoreStandIn.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Text/STextBlock.h"
#include "SlateTestText.h"

namespace
{
	// Letter spacing is in thousandths of the font size: 100 at size 10 adds 1 unit per code
	// point.
	FSlateFontInfo FontOf(float Size, int32 LetterSpacing = 0)
	{
		FSlateFontInfo Font = FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), Size);
		Font.LetterSpacing = LetterSpacing;
		return Font;
	}
}

class FSlateTextTest : public FEngineTest
{
};

TEST_F(FSlateTextTest, TheMeasureAdvancesHalfTheSizePerCodePointAndLeavesLetterSpacingOut)
{
	struct FCase
	{
		const TCHAR* Text;
		float Size;
		int32 LetterSpacing;
		float Scale;
		// A code point advances half the size and a line is 1.2 times the size high, both
		// multiplied by the scale. For "ab\nc" at size 10 and scale 2, the widest line is 2 * 5 *
		// 2 = 20 and two lines are 2 * 12 * 2 = 48. Empty text still has one line's height, a
		// trailing new line adds a line, and a surrogate pair counts once, so the last row is 3 *
		// 5 = 15.
		FString Expected;
	};
	const FCase Cases[] = {
		{TEXT("Play"), 10.0f, 0, 1.0f, TEXT("20x12")},
		{TEXT(""), 10.0f, 0, 1.0f, TEXT("0x12")},
		{TEXT("ab\nc"), 10.0f, 0, 2.0f, TEXT("20x48")},
		{TEXT("a\n"), 20.0f, 0, 1.0f, TEXT("10x48")},
		{TEXT("ab"), 10.0f, 500, 1.0f, TEXT("10x12")},
		{TEXT("x\xD83D\xDE00y"), 10.0f, 0, 1.0f, TEXT("15x12")},
	};
	const TSharedRef<FSlateFontMeasure> Measure = FSlateFontMeasure::Create();
	for (const FCase& Case : Cases)
	{
		FSlateFontInfo Font = FontOf(Case.Size, Case.LetterSpacing);
		// The expected sizes make no allowance for this outline, so they also check that it
		// doesn't enlarge the measure.
		Font.OutlineSettings.OutlineSize = 2;
		EXPECT_EQ(SizeText(Measure->Measure(FString(Case.Text), Font, Case.Scale)), Case.Expected) << ::testing::PrintToString(FString(Case.Text));
	}
	EXPECT_EQ(Measure->GetMaxCharacterHeight(FontOf(10.0f)), 12);
}

TEST_F(FSlateTextTest, TextBlocksBreakIntoLinesAndAddLineHeightAndShadowToTheirSize)
{
	struct FCase
	{
		const char* Name;
		const TCHAR* Text;
		// Zero turns wrapping off. The limit is inclusive: "one two three" is 13 * 5 = 65 and
		// stays whole at 65, but at 50 it breaks after "one two". The space at the break is
		// dropped, giving 35 rather than 40.
		float WrapAt;
		float LineHeightPercentage;
		// The size grows by the absolute offset on each axis, so (2, -3) turns 10x12 into 12x15.
		FVector2D Shadow;
		// An advance can't go below zero: -600 would make it 5 - 6 = -1, and the block ends up 0
		// wide.
		int32 LetterSpacing;
		ETextTransformPolicy Policy;
		float Scale;
		FString ExpectedSize;
		// One entry per painted element, not per line: a shadow paints its line a second time, and
		// empty text paints nothing though it keeps a line's height.
		TArray<FString> ExpectedLines;
	};
	// A 10 point font: 5 units a code point, 12 a line.
	const FCase Cases[] = {
		{"one line", TEXT("Play"), 0.0f, 1.0f, FVector2D(0, 0), 0, ETextTransformPolicy::None, 1.0f, TEXT("20x12"), {TEXT("Play")}},
		{"empty", TEXT(""), 0.0f, 1.0f, FVector2D(0, 0), 0, ETextTransformPolicy::None, 1.0f, TEXT("0x12"), {}},
		{"new lines", TEXT("New Game\nQuit"), 0.0f, 1.0f, FVector2D(0, 0), 0, ETextTransformPolicy::None, 1.0f, TEXT("40x24"), {TEXT("New Game"), TEXT("Quit")}},
		{"wrapped at spaces", TEXT("one two three"), 50.0f, 1.0f, FVector2D(0, 0), 0, ETextTransformPolicy::None, 1.0f, TEXT("35x24"), {TEXT("one two"), TEXT("three")}},
		{"a line that fits exactly", TEXT("one two three"), 65.0f, 1.0f, FVector2D(0, 0), 0, ETextTransformPolicy::None, 1.0f, TEXT("65x12"), {TEXT("one two three")}},
		{"an overlong word stands alone", TEXT("a verylongword b"), 20.0f, 1.0f, FVector2D(0, 0), 0, ETextTransformPolicy::None, 1.0f, TEXT("60x36"),
			{TEXT("a"), TEXT("verylongword"), TEXT("b")}},
		{"wrapping and new lines", TEXT("aa bb\ncc"), 12.0f, 1.0f, FVector2D(0, 0), 0, ETextTransformPolicy::None, 1.0f, TEXT("10x36"), {TEXT("aa"), TEXT("bb"), TEXT("cc")}},
		{"line-height percentage", TEXT("a\nb"), 0.0f, 1.5f, FVector2D(0, 0), 0, ETextTransformPolicy::None, 1.0f, TEXT("5x36"), {TEXT("a"), TEXT("b")}},
		{"shadow offset", TEXT("ab"), 0.0f, 1.0f, FVector2D(2, -3), 0, ETextTransformPolicy::None, 1.0f, TEXT("12x15"), {TEXT("ab"), TEXT("ab")}},
		{"letter spacing", TEXT("abc"), 0.0f, 1.0f, FVector2D(0, 0), 100, ETextTransformPolicy::None, 1.0f, TEXT("18x12"), {TEXT("abc")}},
		{"negative letter spacing stops at 0", TEXT("abc"), 0.0f, 1.0f, FVector2D(0, 0), -600, ETextTransformPolicy::None, 1.0f, TEXT("0x12"), {TEXT("abc")}},
		{"upper case", TEXT("Menu"), 0.0f, 1.0f, FVector2D(0, 0), 0, ETextTransformPolicy::ToUpper, 1.0f, TEXT("20x12"), {TEXT("MENU")}},
		{"at a layout scale", TEXT("Play it"), 20.0f, 1.0f, FVector2D(0, 0), 0, ETextTransformPolicy::None, 2.0f, TEXT("20x24"), {TEXT("Play"), TEXT("it")}},
	};
	for (const FCase& Case : Cases)
	{
		TSharedRef<STextBlock> Text = SNew(STextBlock)
			.Text(FText::FromString(Case.Text))
			.Font(FontOf(10.0f, Case.LetterSpacing))
			.WrapTextAt(Case.WrapAt)
			.LineHeightPercentage(Case.LineHeightPercentage)
			.ShadowOffset(Case.Shadow)
			.TransformPolicy(Case.Policy);
		FSlateWindowElementList Elements;
		// The space grows with the scale, so the block has 200x200 local units in every row. Wrap
		// width and desired size are local as well, which is why the scale 2 row still expects
		// 20x24.
		StandIn::LayOutAndPaint(*Text, FVector2D(200, 200) * static_cast<double>(Case.Scale), Case.Scale, Elements);
		EXPECT_EQ(SizeText(Text->GetDesiredSize()), Case.ExpectedSize) << Case.Name;
		TArray<FString> Painted;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			Painted.Add(Elements.GetElement(Index).Text);
		}
		EXPECT_EQ(Painted, Case.ExpectedLines) << Case.Name;
	}
}

TEST_F(FSlateTextTest, TextBlocksPaintEachLineJustifiedWithItsShadowALayerBelow)
{
	TSharedRef<STextBlock> Text = SNew(STextBlock)
		.Text(FText::FromString(TEXT("Hi\nThere")))
		.Font(FontOf(10.0f))
		.ColorAndOpacity(FLinearColor::Red)
		.ShadowOffset(FVector2D(1.0, 1.0))
		.ShadowColorAndOpacity(FLinearColor(0.0f, 0.0f, 0.0f, 0.5f))
		.Justification(ETextJustify::Center);
	// Render opacity multiplies the alpha of both colours: 0.5 becomes 0.25 for the shadow and 1
	// becomes 0.5 for the text.
	Text->SetRenderOpacity(0.5f);
	FSlateWindowElementList Elements;
	EXPECT_EQ(StandIn::LayOutAndPaint(*Text, FVector2D(100, 40), 1.0f, Elements), 1);

	struct FExpected
	{
		int32 Layer;
		FVector2D Position;
		FVector2D Size;
		FLinearColor Tint;
	};
	// Elements come line by line, shadow first. Each line is centred by its own width, (100 - 10)
	// / 2 = 45 and (100 - 25) / 2 = 37.5, and the shadow is that position moved by (1, 1).
	const FExpected Expected[] = {
		{0, FVector2D(46, 1), FVector2D(10, 12), FLinearColor(0.0f, 0.0f, 0.0f, 0.25f)},
		{1, FVector2D(45, 0), FVector2D(10, 12), FLinearColor(1.0f, 0.0f, 0.0f, 0.5f)},
		{0, FVector2D(38.5, 13), FVector2D(25, 12), FLinearColor(0.0f, 0.0f, 0.0f, 0.25f)},
		{1, FVector2D(37.5, 12), FVector2D(25, 12), FLinearColor(1.0f, 0.0f, 0.0f, 0.5f)},
	};
	ASSERT_EQ(Elements.Num(), 4);
	for (int32 Index = 0; Index < 4; ++Index)
	{
		const FSlateDrawElement& Element = Elements.GetElement(Index);
		EXPECT_EQ(Element.GetElementType(), FSlateDrawElement::EElementType::ET_Text) << Index;
		EXPECT_EQ(Element.GetLayer(), Expected[Index].Layer) << Index;
		EXPECT_EQ(Element.GetPosition(), Expected[Index].Position) << Index;
		EXPECT_EQ(Element.GetLocalSize(), Expected[Index].Size) << Index;
		EXPECT_EQ(Element.Tint, Expected[Index].Tint) << Index;
		EXPECT_EQ(Element.FontInfo.Size, 10.0f) << Index;
	}

	// Automatic wrapping follows the width the block was last given.
	Text->SetText(FText::FromString(TEXT("aa bb cc")));
	Text->SetAutoWrapText(true);
	// Two passes are needed: the first still measures with the old width of 100 and only then
	// gives the block 30. The second wraps to "aa bb" and "cc", so the size is 25 + 1 by 24 + 1
	// with the shadow.
	StandIn::LayOutAndPaint(*Text, FVector2D(30, 40), 1.0f, Elements);
	StandIn::LayOutAndPaint(*Text, FVector2D(30, 40), 1.0f, Elements);
	EXPECT_EQ(SizeText(Text->GetDesiredSize()), TEXT("26x25"));
	// Wrapping affects only the laid out lines; the stored text gains no line breaks.
	EXPECT_EQ(Text->GetText().ToString(), TEXT("aa bb cc"));
}
