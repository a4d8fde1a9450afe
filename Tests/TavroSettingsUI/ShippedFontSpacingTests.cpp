// The plugin's shipped font files laid out by their own metrics, as the game draws them: every
// letter of a known text comes from the file, each letter makes the text wider, the letters of a
// monospaced face advance by its one advance (also where its table of advances is shorter than its
// glyphs), and no letter's ink runs into the next one's.

#include "EngineTestHarness.h"
#include "Fonts/CompositeFont.h"
#include "Fonts/FontCache.h"
#include "Fonts/FontMeasure.h"
#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "StandIn/SlateFontStandIn.h"

namespace
{
	// Capitals and small letters of many shapes: round, square, diagonal, narrow and wide.
	const TCHAR* const SpacingText = TEXT("HAMBURGEFONTSIVhamburgefontsiv");

	FString ShippedFontFile(const TCHAR* File)
	{
		return FString(TEXT(TAVRO_PLUGIN_DIR)) / TEXT("Source/ThirdParty/Fonts") / File;
	}

	FShapedGlyphSequenceRef ShapeIn(const FString& Text, const FSlateFontInfo& Font)
	{
		return FSlateFontCache().ShapeBidirectionalText(Text, Font, 1.0f, TextBiDi::ETextDirection::LeftToRight, ETextShapingMethod::Auto);
	}
}

class FShippedFontSpacingTest : public FEngineTest
{
protected:
	void SetUp() override
	{
		FEngineTest::SetUp();
		StandIn::SetFontMeasurer(StandIn::EFontMeasurer::RealFonts);
	}
};

TEST_F(FShippedFontSpacingTest, EachShippedFontSpacesAKnownTextByItsOwnAdvances)
{
	struct FCase
	{
		const TCHAR* File;
		// The one advance of a monospaced face in thousandths of the em; 0 for a proportional face.
		int32 MonoAdvance;
	};
	// C-64 lists one advance for its 487 glyphs, 3270 four for 2226: the rest take the last one.
	const FCase Cases[] = {
		{TEXT("3270-Regular.ttf"), 540},
		{TEXT("B612-Bold.otf"), 0},
		{TEXT("B612-Regular.otf"), 0},
		{TEXT("BebasNeue-Regular.otf"), 0},
		{TEXT("C-64-Regular.ttf"), 1000},
		{TEXT("ComicNeue-Bold.otf"), 0},
		{TEXT("ComicNeue-Regular.otf"), 0},
		{TEXT("Inter-Bold.otf"), 0},
		{TEXT("Inter-Regular.otf"), 0},
		{TEXT("Inter-SemiBold.otf"), 0},
		{TEXT("JetBrainsMono-Bold.ttf"), 600},
		{TEXT("JetBrainsMono-Regular.ttf"), 600},
		{TEXT("LeagueSpartan-Bold.otf"), 0},
		{TEXT("le-murmure.otf"), 0},
		{TEXT("Quicksand-Bold.ttf"), 0},
		{TEXT("Quicksand-Regular.ttf"), 0},
		{TEXT("RobotoSlab-Bold.otf"), 0},
		{TEXT("RobotoSlab-Regular.otf"), 0},
		{TEXT("Vollkorn-Bold.ttf"), 0},
		{TEXT("Vollkorn-Regular.ttf"), 0},
	};
	// The table covers the folder: a font added to it is added here.
	TArray<FString> Shipped;
	IFileManager::Get().FindFiles(Shipped, *ShippedFontFile(TEXT("")), nullptr);
	Shipped.RemoveAll([](const FString& File) { return !File.EndsWith(TEXT(".ttf")) && !File.EndsWith(TEXT(".otf")); });
	Shipped.Sort();
	TArray<FString> Listed;
	for (const FCase& Case : Cases)
	{
		Listed.Add(Case.File);
	}
	Listed.Sort();
	EXPECT_EQ(Shipped, Listed);

	constexpr float PointSize = 24.0f;
	constexpr float PixelSize = PointSize * 4.0f / 3.0f;
	const TSharedRef<FSlateFontMeasure> Measure = FSlateFontMeasure::Create();
	const FString Text = SpacingText;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.File));
		const FString File = ShippedFontFile(Case.File);
		const TSharedRef<const FCompositeFont> Composite = MakeShared<FCompositeFont>(TEXT("Regular"), File, EFontHinting::Default, EFontLoadingPolicy::LazyLoad);
		const FSlateFontInfo Font(Composite, PointSize);
		const FShapedGlyphSequenceRef Sequence = ShapeIn(Text, Font);
		ASSERT_EQ(Sequence->GetGlyphsToRender().Num(), Text.Len());

		// Each letter from the file, and each one more making the text wider.
		double Last = 0.0;
		for (int32 Length = 1; Length <= Text.Len(); ++Length)
		{
			const double Width = Measure->Measure(Text.Left(Length), Font).X;
			EXPECT_GT(Width, Last + 0.05 * PixelSize) << TCHAR_TO_UTF8(*Text.Left(Length));
			Last = Width;
		}
		if (Case.MonoAdvance > 0)
		{
			EXPECT_NEAR(Last, Text.Len() * PixelSize * Case.MonoAdvance / 1000.0, 0.01 * Text.Len());
		}

		// Letters side by side: the ink of one runs at most a tenth of the em into the next one's.
		float Pen = 0.0f;
		bool bHasLast = false;
		float LastRight = 0.0f;
		float Worst = 0.0f;
		int32 WorstAt = -1;
		for (int32 Index = 0; Index < Sequence->GetGlyphsToRender().Num(); ++Index)
		{
			const FShapedGlyphEntry& Glyph = Sequence->GetGlyphsToRender()[Index];
			EXPECT_EQ(StandIn::GetGlyphFontFile(Glyph), File) << "letter " << Index;
			const StandIn::FGlyphBitmap* Bitmap = StandIn::FindGlyphBitmap(Glyph, 0.0f);
			ASSERT_NE(Bitmap, nullptr) << "letter " << Index;
			EXPECT_GT(Bitmap->Width, 0) << "letter " << Index;
			EXPECT_LT(Bitmap->Width, 1.3f * PixelSize) << "letter " << Index;
			const float Left = Pen + Glyph.XOffset + float(Bitmap->Left);
			if (bHasLast && LastRight - Left > Worst)
			{
				Worst = LastRight - Left;
				WorstAt = Index;
			}
			LastRight = Left + float(Bitmap->Width);
			bHasLast = true;
			Pen += Glyph.XAdvance;
		}
		EXPECT_LE(Worst, 0.1f * PixelSize) << "before letter " << WorstAt << " of " << TCHAR_TO_UTF8(SpacingText);
	}
}
