// Fonts: the engine's font files in the content folder, the face each script's code points are
// drawn from, missing files skipped, shaping under the fixed rule and the real fonts, and shaped
// glyphs whose faces stay loaded until a face is unloaded or the font cache is flushed.

#include "EngineTestHarness.h"
#include "Fonts/CompositeFont.h"
#include "Fonts/FontCache.h"
#include "Fonts/FontMeasure.h"
#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "Rendering/SlateRenderer.h"
#include "StandIn/SlateFontStandIn.h"
#include "Styling/CoreStyle.h"

namespace
{
	// Builds the path without looking at the disk, and asks for the content folder afresh at each
	// call, so one file name can give an existing file before UseEmptyEngineFontFolder and a
	// missing one after it.
	FString EngineFont(const TCHAR* File)
	{
		return FPaths::EngineContentDir() / TEXT("Slate/Fonts") / File;
	}

	// Shapes through a font cache that is gone when the call returns. The sequence outlives it,
	// and the last step of the unloading test relies on its faces still being loaded then.
	FShapedGlyphSequenceRef Shape(const FString& Text, const FSlateFontInfo& Font, float Scale = 1.0f)
	{
		return FSlateFontCache().ShapeBidirectionalText(Text, Font, Scale, TextBiDi::ETextDirection::LeftToRight, ETextShapingMethod::Auto);
	}

	// The file name of each glyph's face ("-" for a missing-glyph box), joined by spaces.
	FString GlyphFaces(const FShapedGlyphSequence& Sequence)
	{
		FString Faces;
		for (const FShapedGlyphEntry& Glyph : Sequence.GetGlyphsToRender())
		{
			const FString File = StandIn::GetGlyphFontFile(Glyph);
			// An empty file name becomes a dash, so Faces is no longer empty after the first glyph
			// and each later one gets its space: "a" and U+4E2D in Medium give "Roboto-Medium.ttf
			// DroidSansFallback.ttf".
			Faces += (Faces.IsEmpty() ? TEXT("") : TEXT(" ")) + (File.IsEmpty() ? FString(TEXT("-")) : FPaths::GetCleanFilename(File));
		}
		return Faces;
	}

	// Looks at the faces as they are now, not as they were when the text was shaped, so the same
	// sequence can count fewer glyphs after an unload.
	int32 NumGlyphsWithLoadedFace(const FShapedGlyphSequence& Sequence)
	{
		int32 Count = 0;
		for (const FShapedGlyphEntry& Glyph : Sequence.GetGlyphsToRender())
		{
			// The null test comes first, so a glyph without face data counts as 0 and is not
			// dereferenced.
			Count += Glyph.FontFaceData && Glyph.FontFaceData->FontFace.IsValid() ? 1 : 0;
		}
		return Count;
	}
}

class FSlateFontTest : public FEngineTest
{
};

TEST_F(FSlateFontTest, TheEngineContentFolderHoldsTheSevenEngineFonts)
{
	const TCHAR* Files[] = {TEXT("Roboto-Bold.ttf"), TEXT("Roboto-Medium.ttf"), TEXT("Roboto-Light.ttf"), TEXT("Roboto-Regular.ttf"),
		TEXT("NotoNaskhArabicUI-Regular.ttf"), TEXT("NotoSansThai-Regular.ttf"), TEXT("DroidSansFallback.ttf")};
	for (const TCHAR* File : Files)
	{
		EXPECT_TRUE(IFileManager::Get().FileExists(*EngineFont(File))) << TCHAR_TO_UTF8(File);
	}
	// Has to follow the loop: from here on the path that was just found leads to no file.
	UseEmptyEngineFontFolder();
	EXPECT_FALSE(IFileManager::Get().FileExists(*EngineFont(TEXT("Roboto-Regular.ttf"))));
}

TEST_F(FSlateFontTest, EachScriptOfTheEngineFontIsDrawnFromItsFace)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Typeface;
		const TCHAR* Expected;
	};
	// Heavy is expected to fall back to Regular. The Thai letter asked for in Bold still comes
	// from a Regular file, as its script has one face here. The last text is a surrogate pair, two
	// UTF-16 units for one code point, and so gives one dash, not two.
	const FCase Cases[] = {
		{TEXT("A"), TEXT("Regular"), TEXT("Roboto-Regular.ttf")},
		{TEXT("A"), TEXT("Bold"), TEXT("Roboto-Bold.ttf")},
		{TEXT("A"), TEXT("Heavy"), TEXT("Roboto-Regular.ttf")},
		{TEXT("\x0416"), TEXT("Regular"), TEXT("Roboto-Regular.ttf")},
		{TEXT("\x03B1"), TEXT("Light"), TEXT("Roboto-Light.ttf")},
		{TEXT("\x0627"), TEXT("Regular"), TEXT("NotoNaskhArabicUI-Regular.ttf")},
		{TEXT("\x0E01"), TEXT("Bold"), TEXT("NotoSansThai-Regular.ttf")},
		{TEXT("\x4E2D"), TEXT("Regular"), TEXT("DroidSansFallback.ttf")},
		{TEXT("a\x4E2D"), TEXT("Medium"), TEXT("Roboto-Medium.ttf DroidSansFallback.ttf")},
		// Linear B is in none of the files.
		{TEXT("\xD800\xDC00"), TEXT("Regular"), TEXT("-")},
	};
	// The expected faces are the same in both passes: the measurer may change advances, but not
	// which face a code point is drawn from.
	for (const StandIn::EFontMeasurer Measurer : {StandIn::EFontMeasurer::RealFonts, StandIn::EFontMeasurer::FixedRule})
	{
		StandIn::SetFontMeasurer(Measurer);
		for (const FCase& Case : Cases)
		{
			EXPECT_FSTREQ(GlyphFaces(*Shape(Case.Text, FCoreStyle::GetDefaultFontStyle(Case.Typeface, 12.0f))), FString(Case.Expected))
				<< TCHAR_TO_UTF8(Case.Text) << " with measurer " << static_cast<int>(Measurer);
		}
	}
}

TEST_F(FSlateFontTest, AFaceWhoseFileIsMissingIsSkipped)
{
	StandIn::SetFontMeasurer(StandIn::EFontMeasurer::RealFonts);
	const FString Missing = GetRootDir() / TEXT("Missing.ttf");
	TSharedRef<FStandaloneCompositeFont> Font = MakeShared<FStandaloneCompositeFont>(TEXT("Regular"), Missing, EFontHinting::Default, EFontLoadingPolicy::LazyLoad);
	FCompositeSubFont& Latin = Font->SubTypefaces.AddDefaulted_GetRef();
	// The range is A to Z, both ends included. "A" (0x41) therefore tries this sub-font first and
	// "b" (0x62) goes to the default typeface; both name the missing file, so the test covers the
	// way to the fallback from either side.
	Latin.CharacterRanges.Add(FInt32Range::Inclusive(0x41, 0x5A));
	Latin.Typeface.AppendFont(TEXT("Regular"), Missing, EFontHinting::Default, EFontLoadingPolicy::LazyLoad);
	Font->FallbackTypeface.Typeface.AppendFont(TEXT("Regular"), EngineFont(TEXT("Roboto-Light.ttf")), EFontHinting::Default, EFontLoadingPolicy::LazyLoad);
	EXPECT_FSTREQ(GlyphFaces(*Shape(TEXT("Ab"), FSlateFontInfo(Font, 12.0f, TEXT("Regular")))), FString(TEXT("Roboto-Light.ttf Roboto-Light.ttf")));

	// Without the engine's files every code point is a missing-glyph box half the pixel size wide.
	UseEmptyEngineFontFolder();
	const FShapedGlyphSequenceRef Boxes = Shape(TEXT("Ab"), FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 12.0f));
	EXPECT_FSTREQ(GlyphFaces(*Boxes), FString(TEXT("- -")));
	// 12 points are 16 pixels to the em, so each box is 8 wide and two make 16.
	EXPECT_EQ(Boxes->GetMeasuredWidth(), 16);
}

TEST_F(FSlateFontTest, TheFixedRuleShapesRealGlyphsAtTheRulesAdvances)
{
	struct FCase
	{
		const TCHAR* Text;
		float Size;
		int32 LetterSpacing;
		float Scale;
		int32 Width;
		int32 Height;
	};
	const FCase Cases[] = {
		{TEXT("Play"), 10.0f, 0, 1.0f, 20, 12},
		{TEXT("Play"), 10.0f, 100, 1.0f, 24, 12},
		{TEXT("Play"), 10.0f, -600, 1.0f, 0, 12},
		{TEXT("Play"), 10.0f, 0, 2.0f, 40, 24},
		{TEXT("x\xD83D\xDE00y"), 10.0f, 0, 1.0f, 15, 12},
		{TEXT(""), 10.0f, 0, 1.0f, 0, 12},
	};
	for (const FCase& Case : Cases)
	{
		FSlateFontInfo Font = FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), Case.Size);
		Font.LetterSpacing = Case.LetterSpacing;
		const FShapedGlyphSequenceRef Sequence = Shape(Case.Text, Font, Case.Scale);
		EXPECT_EQ(Sequence->GetMeasuredWidth(), Case.Width) << TCHAR_TO_UTF8(Case.Text) << " spacing " << Case.LetterSpacing;
		EXPECT_EQ(Sequence->GetMaxTextHeight(), Case.Height) << TCHAR_TO_UTF8(Case.Text);
	}
}

TEST_F(FSlateFontTest, RealFontsMeasureByTheFacesAtFourThirdsOfThePointSize)
{
	StandIn::SetFontMeasurer(StandIn::EFontMeasurer::RealFonts);
	const TSharedRef<FSlateFontMeasure> Measure = FSlateFontMeasure::Create();
	FSlateFontInfo Font = FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 12.0f);
	// Roboto's line is 2400 of 2048 units to the em: 18.75 pixels at 16 pixels to the em.
	EXPECT_FLOAT_EQ(FSlateFontMeasure::GetLineHeight(Font, 1.0f), 18.75f);
	EXPECT_FLOAT_EQ(FSlateFontMeasure::GetLineHeight(Font, 2.0f), 37.5f);
	const FVector2D Play = Measure->Measure(FString(TEXT("Play")), Font);
	// Shaping reports whole pixels while the measure keeps fractions, so the measured width is
	// rounded before the two are compared.
	EXPECT_EQ(FMath::RoundToInt(Play.X), Shape(TEXT("Play"), Font)->GetMeasuredWidth());
	EXPECT_FLOAT_EQ(static_cast<float>(Play.Y), 18.75f);
	EXPECT_FLOAT_EQ(static_cast<float>(Measure->Measure(FString(TEXT("Play\nPlay")), Font).Y), 37.5f);
	EXPECT_NEAR(Measure->Measure(FString(TEXT("Play")), Font, 2.0f).X, 2.0 * Play.X, 1.0);

	// Letter spacing: 100 thousandths of a 16-pixel em add 1.6 pixels per glyph to shaping, not to the measure.
	Font.LetterSpacing = 100;
	EXPECT_NEAR(FSlateFontMeasure::MeasureSpacedWidth(TEXT("Play"), Font, 1.0f), Play.X + 4 * 1.6, 1e-3);
	EXPECT_DOUBLE_EQ(Measure->Measure(FString(TEXT("Play")), Font).X, Play.X);
	// The spacing is added to the unrounded width and the sum rounded once; rounding 1.6 per glyph
	// first would add 8 instead of 6.4.
	EXPECT_EQ(Shape(TEXT("Play"), Font)->GetMeasuredWidth(), FMath::RoundToInt(static_cast<float>(Play.X) + 6.4f));
}

TEST_F(FSlateFontTest, ShapedGlyphsKeepTheirFacesLoadedUntilAFaceIsUnloadedOrTheCacheFlushed)
{
	for (const StandIn::EFontMeasurer Measurer : {StandIn::EFontMeasurer::RealFonts, StandIn::EFontMeasurer::FixedRule})
	{
		StandIn::SetFontMeasurer(Measurer);
		FSlateRenderer Renderer;
		const FSlateFontInfo Font = FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 12.0f);
		const FShapedGlyphSequenceRef Mixed = Renderer.GetFontCache()->ShapeBidirectionalText(TEXT("ab\x0E01"), Font, 1.0f, TextBiDi::ETextDirection::LeftToRight,
			ETextShapingMethod::Auto);
		ASSERT_EQ(Mixed->GetGlyphsToRender().Num(), 3);
		EXPECT_EQ(NumGlyphsWithLoadedFace(*Mixed), 3);
		// Three glyphs but two faces: "a" and "b" share Roboto-Regular. In the second pass that
		// face may still be loaded from the end of the first, which leaves the count at 2.
		EXPECT_EQ(StandIn::GetLoadedFontFaces().Num(), 2);

		EXPECT_TRUE(StandIn::UnloadFontFace(EngineFont(TEXT("NotoSansThai-Regular.ttf"))));
		// The second unload finds nothing left to unload and says so by returning false.
		EXPECT_FALSE(StandIn::UnloadFontFace(EngineFont(TEXT("NotoSansThai-Regular.ttf"))));
		EXPECT_EQ(NumGlyphsWithLoadedFace(*Mixed), 2);

		Renderer.FlushFontCache(TEXT("test"));
		// Mixed is still held here, so holding a sequence does not keep its faces loaded through a
		// flush.
		EXPECT_EQ(NumGlyphsWithLoadedFace(*Mixed), 0);
		EXPECT_TRUE(StandIn::GetLoadedFontFaces().IsEmpty());
		// Shaping again loads the faces again.
		EXPECT_EQ(NumGlyphsWithLoadedFace(*Shape(TEXT("ab"), Font)), 2);
	}
}

TEST_F(FSlateFontTest, TheFontCacheCountsTheTextsItShapesUntilTheWorldIsReset)
{
	const FSlateFontInfo Font = FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 12.0f);
	FSlateFontCache Cache;
	EXPECT_EQ(StandIn::GetNumShapedTexts(), 0);
	Cache.ShapeBidirectionalText(TEXT("ab"), Font, 1.0f, TextBiDi::ETextDirection::LeftToRight, ETextShapingMethod::Auto);
	Cache.ShapeUnidirectionalText(TEXT("ab"), Font, 1.0f, TextBiDi::ETextDirection::LeftToRight, ETextShapingMethod::Auto);
	FSlateFontMeasure::Create()->Measure(FString(TEXT("ab")), Font);
	// The count is taken before the reset below, and the discarded results of the two calls above
	// do not matter to it.
	EXPECT_EQ(StandIn::GetNumShapedTexts(), 2) << "each shaping call counts, the same text too; measuring is not shaping";
	StandIn::ResetWorld();
	EXPECT_EQ(StandIn::GetNumShapedTexts(), 0);
}

TEST_F(FSlateFontTest, AMeasuredWidthBelongsToItsFontNotToTheAddressAFontWasMadeAt)
{
	// Two places for a composite font: a font is made in the first one that is free, so a font let
	// go gives its place, and its address, to the next one made.
	struct FSlots
	{
		// Raw bytes, so no font exists until MakeFont constructs one in place; the alignment is
		// what makes that construction valid.
		alignas(FCompositeFont) uint8 Memory[2][sizeof(FCompositeFont)];
		bool bInUse[2] = {false, false};
	};
	// Static, so the lambdas can use it without capturing it and the memory is still there for a
	// font that a cache holds beyond this test.
	static FSlots Slots;
	const auto MakeFont = [](const FString& File) {
		// Slot 1 is taken without a check when slot 0 is in use, so at most two fonts may be alive
		// at once; the loop below makes two.
		const int32 Slot = Slots.bInUse[0] ? 1 : 0;
		Slots.bInUse[Slot] = true;
		FCompositeFont* Font = new (Slots.Memory[Slot]) FCompositeFont(TEXT("Regular"), File, EFontHinting::Default, EFontLoadingPolicy::LazyLoad);
		// The memory was not allocated with new, so the deleter runs the destructor itself, and
		// marks the slot free only after that.
		return TSharedPtr<const FCompositeFont>(MakeShareable(Font, [Slot](FCompositeFont* Made) {
			Made->~FCompositeFont();
			Slots.bInUse[Slot] = false;
		}));
	};
	StandIn::SetFontMeasurer(StandIn::EFontMeasurer::RealFonts);
	const TSharedRef<FSlateFontMeasure> Measure = FSlateFontMeasure::Create();
	// Roboto has no U+4E2D: four missing-glyph boxes of half the em each; the fallback has it a full em wide.
	const TCHAR* Files[] = {TEXT("Roboto-Regular.ttf"), TEXT("DroidSansFallback.ttf")};
	TArray<double> Widths;
	for (const TCHAR* File : Files)
	{
		// This reference goes at the end of each round. If the measure remembered widths by
		// address alone, the second font could land in slot 0 and get the first one's width; if
		// the font is kept alive with its width, the second lands in slot 1.
		TSharedPtr<const FCompositeFont> Font = MakeFont(EngineFont(File));
		Widths.Add(Measure->Measure(FString(TEXT("\x4E2D\x4E2D\x4E2D\x4E2D")), FSlateFontInfo(Font, 12.0f)).X);
	}
	// Flushed through a new cache object, so the flush has to reach fonts kept outside that
	// object.
	FSlateFontCache().FlushData();
	EXPECT_FALSE(Slots.bInUse[0] || Slots.bInUse[1]) << "a flush lets go of every font it kept";
	ASSERT_EQ(Widths.Num(), 2);
	EXPECT_NEAR(Widths[0], 4 * 8.0, 0.01);
	// A full em is 16 pixels, so four glyphs take 64, against 32 for Roboto's boxes; a stale width
	// would show as 32 here.
	EXPECT_NEAR(Widths[1], 4 * 16.0, 0.01);
}
