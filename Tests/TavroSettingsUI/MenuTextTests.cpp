// The menus' text primitives through the stand-in's font services under the fixed rule (each code
// point advances Size x (0.5 + spacing / 1000), a line is 1.2 x Size high): fonts from text styles,
// measuring, drawn elements, and the shaped-text cache.
#include "EngineTestHarness.h"
#include "Fonts/FontCache.h"
#include "Framework/Application/SlateApplication.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "Rendering/SlateRenderer.h"
#include "SkinTestSupport.h"
#include "StandIn/SlateFontStandIn.h"
#include "Styling/CoreStyle.h"
#include "UI/ZQFontCache.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleRecords.h"
#include "UI/ZQTextPaint.h"

namespace
{
	// Prints at most two decimals and no trailing zeros, which keeps the expected strings short:
	// 52.5 goes from "52.50" to "52.5", and 15 goes from "15.00" through "15." to "15".
	FString TextNumber(double Value)
	{
		// A magnitude under 0.005 rounds to zero, and a negative one would print as "-0.00", so it
		// is replaced by a plain 0 first.
		FString Text = FString::Printf(TEXT("%.2f"), FMath::Abs(Value) < 0.005 ? 0.0 : Value);
		// The point has to go last, because it shields the digits of the whole part: 10 becomes
		// "10.", which no longer ends in a zero, and then "10". With the point gone earlier, the
		// single-zero step would leave "1".
		Text.RemoveFromEnd(TEXT("00"));
		Text.RemoveFromEnd(TEXT("0"));
		Text.RemoveFromEnd(TEXT("."));
		return Text;
	}

	FString TextColor(const FLinearColor& Color)
	{
		return FString::Printf(TEXT("%s %s %s %s"), *TextNumber(Color.R), *TextNumber(Color.G), *TextNumber(Color.B), *TextNumber(Color.A));
	}

	// The expected numbers below rest on size 20: a font of 15 points, 7.5 wide per code point and
	// 18 high.
	FZQTextStyle PaintTextStyle(float Size = 20.0f)
	{
		FZQTextStyle Style;
		Style.Size = Size;
		return Style;
	}

	// "size 15, spacing 40, outline 1 (r g b a)".
	FString DescribeFont(const FSlateFontInfo& Font)
	{
		FString Text = FString::Printf(TEXT("size %s, spacing %d"), *TextNumber(Font.Size), Font.LetterSpacing);
		// With no outline size the colour is left out, so a case without an outline says nothing
		// about the colour its font carries.
		if (Font.OutlineSettings.OutlineSize != 0)
		{
			Text += FString::Printf(TEXT(", outline %d (%s)"), Font.OutlineSettings.OutlineSize, *TextColor(Font.OutlineSettings.OutlineColor));
		}
		return Text;
	}

	// Each text element: "text L2 (x,y) w x h tint r g b a" with "shaped ... outline r g b a" for runs.
	FString DescribeTextElements(const FSlateWindowElementList& Elements)
	{
		TArray<FString> Parts;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			// Whatever is not a shaped run is labelled "text", so an element of another kind would
			// appear under that name too.
			const bool bShaped = Element.GetElementType() == FSlateDrawElement::EElementType::ET_ShapedText;
			// The recorded position includes the geometry's scale while the size is in layout
			// units: at scale 2 a run placed at (10,31) prints as (20,62) with its height still
			// 18.
			FString Part = FString::Printf(TEXT("%s L%d (%s,%s) %sx%s tint %s"), bShaped ? TEXT("shaped") : TEXT("text"), Element.GetLayer(), *TextNumber(Element.GetPosition().X),
				*TextNumber(Element.GetPosition().Y), *TextNumber(Element.GetLocalSize().X), *TextNumber(Element.GetLocalSize().Y), *TextColor(Element.Tint));
			if (bShaped)
			{
				Part += TEXT(" outline ") + TextColor(Element.OutlineTint);
			}
			Parts.Add(Part);
		}
		return FString::Join(Parts, TEXT(", "));
	}
}

// Creates the Slate application before each test, because measuring and shaping need its renderer.
// The tests of behaviour without a renderer shut it down themselves, after everything that depends
// on it.
class FZQTextPaintTest : public FEngineTest
{
protected:
	void SetUp() override
	{
		FEngineTest::SetUp();
		FSlateApplication::Create();
	}

	// Goes through the running application, so it must not be called once a test has shut that
	// down.
	static FSlateRenderer& Renderer() { return *FSlateApplication::Get().GetRenderer(); }
	// The root has no offset, so a recorded position is the local position times Scale.
	static FGeometry TextRoot(float Scale = 1.0f) { return FGeometry::MakeRoot(FVector2D(400.0, 300.0), FSlateLayoutTransform(Scale, FVector2D(0.0, 0.0))); }
};

// The table passes an empty resolver, which makes MakeFont fall back to the default font. The two
// resolvers after it return fonts of their own and show which settings the style may still fill
// in.
TEST_F(FZQTextPaintTest, FontsComeFromTheResolverWithTheStylesTrackingAndOutline)
{
	// Opaque on purpose, since an outline colour of alpha 0 suppresses the outline. The last case
	// of the table sets an outline size but no colour and relies on the style's default for that.
	const FLinearColor Black(0.0f, 0.0f, 0.0f, 1.0f);
	struct FCase
	{
		const char* Name;
		TFunction<void(FZQTextStyle&)> Edit;
		float Scale;
		const TCHAR* Expected;
	};
	// Tracking is relative to the style's size and letter spacing to the font's: 0.03 x 20 = 0.6,
	// and 0.6 / 15 = 0.04 em, or 40 thousandths. The outline is scaled before it is rounded, so
	// 2.6 x 2 = 5.2 gives 5, while 0.4 is raised to 1 instead of vanishing.
	const FCase Cases[] = {
		{"unbound: the default font at 0.75 x size", [](FZQTextStyle&) {}, 1.0f, TEXT("size 15, spacing 0")},
		{"unbound at scale 2", [](FZQTextStyle&) {}, 2.0f, TEXT("size 30, spacing 0")},
		{"size 1 stays 1, not 0.75", [](FZQTextStyle& S) { S.Size = 1.0f; }, 1.0f, TEXT("size 1, spacing 0")},
		{"tracking 0.03 is 40 thousandths of an em", [](FZQTextStyle& S) { S.Tracking = 0.03f; }, 1.0f, TEXT("size 15, spacing 40")},
		{"tracking -0.03", [](FZQTextStyle& S) { S.Tracking = -0.03f; }, 1.0f, TEXT("size 15, spacing -40")},
		{"tracking too small to matter", [](FZQTextStyle& S) { S.Tracking = 1e-9f; }, 1.0f, TEXT("size 15, spacing 0")},
		{"outline 0.4 rounds up to 1", [&](FZQTextStyle& S) { S.OutlineSize = 0.4f; S.OutlineColor = Black; }, 1.0f, TEXT("size 15, spacing 0, outline 1 (0 0 0 1)")},
		{"outline 2.6 at scale 2", [&](FZQTextStyle& S) { S.OutlineSize = 2.6f; S.OutlineColor = Black; }, 2.0f, TEXT("size 30, spacing 0, outline 5 (0 0 0 1)")},
		{"an outline colour of alpha 0 draws no outline", [](FZQTextStyle& S) { S.OutlineSize = 2.0f; }, 1.0f, TEXT("size 15, spacing 0")},
	};
	for (const FCase& Case : Cases)
	{
		FZQTextStyle Style = PaintTextStyle();
		Case.Edit(Style);
		EXPECT_FSTREQ(DescribeFont(ZQPaint::MakeFont(Style, FZQFontResolver(), Case.Scale)), Case.Expected) << Case.Name;
	}

	// What a resolver set wins over the style; what it left alone the style fills in.
	FZQTextStyle Style = PaintTextStyle();
	Style.Tracking = 0.03f;
	Style.OutlineSize = 2.0f;
	Style.OutlineColor = Black;
	// Sets both spacing and outline size and applies the scale itself, 10 x 2 = 20. The style
	// would have given spacing 40 and outline 4, so the expected 100 and 3 can come only from
	// here.
	const FZQFontResolver Spaced = [](const FZQTextStyle&, float Scale) {
		FSlateFontInfo Font = FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 10.0f * Scale);
		Font.LetterSpacing = 100;
		Font.OutlineSettings.OutlineSize = 3;
		return Font;
	};
	EXPECT_FSTREQ(DescribeFont(ZQPaint::MakeFont(Style, Spaced, 2.0f)), TEXT("size 20, spacing 100, outline 3 (0 0 0 1)"));
	// Leaves spacing and outline unset and ignores the scale. The style's spacing arrives as 40
	// although this font has 10 points: the conversion uses the fixed 0.75 ratio, where dividing
	// by the font's real size would give 60.
	const FZQFontResolver Plain = [](const FZQTextStyle&, float) { return FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 10.0f); };
	EXPECT_FSTREQ(DescribeFont(ZQPaint::MakeFont(Style, Plain, 1.0f)), TEXT("size 10, spacing 40, outline 2 (0 0 0 1)"));
}

TEST_F(FZQTextPaintTest, TextsMeasureWithLetterSpacingThroughTheShapedRun)
{
	struct FCase
	{
		const char* Name;
		const TCHAR* Text;
		float Tracking;
		bool bUpper;
		const TCHAR* Expected;
	};
	// Spacing 40 gives 15 x 0.54 = 8.1 per code point, 32.4 in all, rounded to 32; spacing -40
	// gives 4 x 6.9 = 27.6, rounded to 28. Text without spacing is not rounded: "Straße" in upper
	// case is "STRASSE", seven letters of 7.5, hence 52.5.
	const FCase Cases[] = {
		{"four code points at 15 points: 7.5 each", TEXT("Play"), 0.0f, false, TEXT("30 x 18")},
		{"spacing 40: 8.1 each, the run rounded to whole pixels", TEXT("Play"), 0.03f, false, TEXT("32 x 18")},
		{"spacing -40", TEXT("Play"), -0.03f, false, TEXT("28 x 18")},
		{"upper case is measured as shown", TEXT("Straße"), 0.0f, true, TEXT("52.5 x 18")},
		{"empty", TEXT(""), 0.03f, false, TEXT("0 x 0")},
	};
	for (const FCase& Case : Cases)
	{
		FZQTextStyle Style = PaintTextStyle();
		Style.Tracking = Case.Tracking;
		Style.bUpper = Case.bUpper;
		const FVector2f Size = ZQPaint::MeasureText(FText::FromString(Case.Text), Style, FZQFontResolver(), 1.0f);
		EXPECT_FSTREQ(TextNumber(Size.X) + TEXT(" x ") + TextNumber(Size.Y), Case.Expected) << Case.Name;
	}

	// Without a renderer nothing measures or shapes.
	FSlateApplication::Shutdown();
	// This has to stay behind the table, whose sizes need the renderer. A missing renderer gives a
	// zero size and a null run, not a failure.
	EXPECT_EQ(ZQPaint::MeasureText(FText::FromString(TEXT("Play")), PaintTextStyle(), FZQFontResolver(), 1.0f), FVector2f(0.0f, 0.0f));
	EXPECT_FALSE(ZQPaint::GetShapedText(TEXT("Play"), FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 15.0f), 1.0f).IsValid());
}

// The vertical place is 20 + (40 - 18) / 2 = 31. Horizontally, centring gives 10 + (200 - 30) / 2
// = 95 and right alignment 10 + 200 - 30 = 180. Neither is clamped to the box: in the 20 x 10 box
// the same sums give 10 + 20 - 30 = 0 and 20 + (10 - 18) / 2 = 16.
TEST_F(FZQTextPaintTest, TextsDrawAlignedCentredShadowFirstWithOpacityInEveryTint)
{
	const FLinearColor Red(1.0f, 0.0f, 0.0f, 1.0f);
	// Half transparent, so that at opacity 0.5 the shadow's tint must show the product 0.25, which
	// neither factor alone would give.
	const FLinearColor HalfBlack(0.0f, 0.0f, 0.0f, 0.5f);
	struct FCase
	{
		const char* Name;
		TFunction<void(FZQTextStyle&)> Edit;
		FVector2f BoxSize;
		// Multiplied by the colour's alpha before deciding whether to draw: 0.5 x 0.002 = 0.001 is
		// dropped just like an opacity of 0.001 on an opaque colour.
		float Opacity;
		// At 2 the run is shaped for 30 points: 4 x 30 x 0.54 = 64.8 pixels, rounded to 65, which
		// is 32.5 layout units. At scale 1 the same text is 32 wide.
		float GeometryScale;
		const TCHAR* Expected;
	};
	// "Play" at size 20 is 30 x 18 in a box at (10, 20).
	const FCase Cases[] = {
		{"left, centred vertically", [](FZQTextStyle&) {}, {200, 40}, 1.0f, 1.0f, TEXT("text L3 (10,31) 30x18 tint 1 1 1 1")},
		{"centre", [](FZQTextStyle& S) { S.Align = 1; }, {200, 40}, 1.0f, 1.0f, TEXT("text L3 (95,31) 30x18 tint 1 1 1 1")},
		{"right", [](FZQTextStyle& S) { S.Align = 2; }, {200, 40}, 1.0f, 1.0f, TEXT("text L3 (180,31) 30x18 tint 1 1 1 1")},
		{"right-aligned wider than its box starts left of it", [](FZQTextStyle& S) { S.Align = 2; }, {20, 10}, 1.0f, 1.0f, TEXT("text L3 (0,16) 30x18 tint 1 1 1 1")},
		{"shadow first, moved by scale x offset, on the same layer; opacity in both tints",
			[&](FZQTextStyle& S) { S.Color = Red; S.ShadowOffset = FVector2f(2.0f, 3.0f); S.ShadowColor = HalfBlack; }, {200, 40}, 0.5f, 1.0f,
			TEXT("text L3 (12,34) 30x18 tint 0 0 0 0.25, text L3 (10,31) 30x18 tint 1 0 0 0.5")},
		{"no shadow at offset (0, 0)", [&](FZQTextStyle& S) { S.ShadowColor = FLinearColor::Black; }, {200, 40}, 1.0f, 1.0f, TEXT("text L3 (10,31) 30x18 tint 1 1 1 1")},
		{"letter spacing draws a shaped run, the outline at the opacity",
			[&](FZQTextStyle& S) { S.Tracking = 0.03f; S.OutlineSize = 1.0f; S.OutlineColor = FLinearColor::Black; }, {200, 40}, 0.5f, 1.0f,
			TEXT("shaped L3 (10,31) 32x18 tint 1 1 1 0.5 outline 0 0 0 0.5")},
		{"a shaped shadow takes its colour as outline tint",
			[&](FZQTextStyle& S) { S.Tracking = 0.03f; S.ShadowOffset = FVector2f(1.0f, 1.0f); S.ShadowColor = HalfBlack; }, {200, 40}, 1.0f, 1.0f,
			TEXT("shaped L3 (11,32) 32x18 tint 0 0 0 0.5 outline 0 0 0 0.5, shaped L3 (10,31) 32x18 tint 1 1 1 1 outline 0 0 0 1")},
		{"a run shaped at scale 2 measures in layout units", [](FZQTextStyle& S) { S.Tracking = 0.03f; }, {200, 40}, 1.0f, 2.0f,
			TEXT("shaped L3 (20,62) 32.5x18 tint 1 1 1 1 outline 0 0 0 1")},
		{"opacity 0.001", [](FZQTextStyle&) {}, {200, 40}, 0.001f, 1.0f, TEXT("")},
		{"opacity 0.5 of a colour of alpha 0.002", [](FZQTextStyle& S) { S.Color.A = 0.002f; }, {200, 40}, 0.5f, 1.0f, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		FZQTextStyle Style = PaintTextStyle();
		Case.Edit(Style);
		FSlateWindowElementList Elements;
		ZQPaint::DrawText(Elements, 3, TextRoot(Case.GeometryScale), FVector2f(10.0f, 20.0f), Case.BoxSize, FText::FromString(TEXT("Play")), Style, FZQFontResolver(), 1.0f,
			Case.Opacity);
		EXPECT_FSTREQ(DescribeTextElements(Elements), Case.Expected) << Case.Name;

		// The same text made ready once draws the same elements.
		FZQPreparedText Prepared;
		// Preparing takes the geometry but no position, box or opacity; those are supplied at
		// drawing, so a prepared text can be moved or faded without being made again.
		ZQPaint::PrepareText(Prepared, TextRoot(Case.GeometryScale), FText::FromString(TEXT("Play")), Style, FZQFontResolver(), 1.0f);
		FSlateWindowElementList Again;
		ZQPaint::DrawPreparedText(Again, 3, TextRoot(Case.GeometryScale), FVector2f(10.0f, 20.0f), Case.BoxSize, Prepared, Case.Opacity);
		EXPECT_FSTREQ(DescribeTextElements(Again), Case.Expected) << Case.Name << ", made ready";
	}

	FSlateWindowElementList Empty;
	ZQPaint::DrawText(Empty, 0, TextRoot(), FVector2f(0.0f, 0.0f), FVector2f(100.0f, 20.0f), FText::GetEmpty(), PaintTextStyle(), FZQFontResolver(), 1.0f, 1.0f);
	EXPECT_EQ(Empty.Num(), 0);

	// Without a renderer plain text is still issued, one unit square.
	FSlateApplication::Shutdown();
	FSlateWindowElementList Headless;
	ZQPaint::DrawText(Headless, 0, TextRoot(), FVector2f(0.0f, 0.0f), FVector2f(100.0f, 20.0f), FText::FromString(TEXT("Play")), PaintTextStyle(), FZQFontResolver(), 1.0f, 1.0f);
	// The y of 10 is (20 - 0) / 2: centring uses the measured height of 0, and the element itself
	// is then given a size of 1.
	EXPECT_FSTREQ(DescribeTextElements(Headless), TEXT("text L0 (0,10) 1x1 tint 1 1 1 1"));
}

TEST_F(FZQTextPaintTest, ShapedRunsAreCachedUntilTheirFacesGoAndTheCacheEmptiesPast2048)
{
	FZQTextStyle Style = PaintTextStyle();
	// Letter spacing is what makes a text draw as a shaped run; a plain text would have no run to
	// cache.
	Style.Tracking = 0.03f;
	const auto Draw = [&Style](const TCHAR* Text) {
		FSlateWindowElementList Elements;
		ZQPaint::DrawText(Elements, 0, FGeometry::MakeRoot(FVector2D(400.0, 100.0), FSlateLayoutTransform()), FVector2f(0.0f, 0.0f), FVector2f(400.0f, 40.0f),
			FText::FromString(Text), Style, FZQFontResolver(), 1.0f, 1.0f);
	};
	// The counter is compared with this starting value because other tests in the process may
	// already have shaped texts.
	const int32 Before = StandIn::GetNumShapedTexts();
	Draw(TEXT("Keep these display settings?"));
	EXPECT_EQ(StandIn::GetNumShapedTexts(), Before + 1);
	Draw(TEXT("Keep these display settings?"));
	ZQPaint::MeasureText(FText::FromString(TEXT("Keep these display settings?")), Style, FZQFontResolver(), 1.0f);
	EXPECT_EQ(StandIn::GetNumShapedTexts(), Before + 1) << "a second draw and a measure at the same scale shape nothing";
	Renderer().FlushFontCache(TEXT("test"));
	Draw(TEXT("Keep these display settings?"));
	EXPECT_EQ(StandIn::GetNumShapedTexts(), Before + 2) << "after a flush the run refers to no loaded face";

	// The cache is process-wide and its count unknown here: add runs until one empties it, seen by
	// "first" being shaped again, which leaves the cache holding that run and "first".
	const FSlateFontInfo Font = ZQPaint::MakeFont(Style, FZQFontResolver(), 1.0f);
	int32 Distinct = 0;
	// The running number makes each text a new one, so it cannot be found in the cache.
	const auto ShapeNew = [&]() { ZQPaint::GetShapedText(FString::Printf(TEXT("run %d"), Distinct++), Font, 1.0f); };
	// Shapes "first" and tells whether the cache no longer held it.
	const auto FirstWasShapedAgain = [&]() {
		// Asking has a side effect: if "first" was missing, this lookup stores it again, so the
		// next call starts with it held.
		const int32 Shaped = StandIn::GetNumShapedTexts();
		ZQPaint::GetShapedText(TEXT("first"), Font, 1.0f);
		return StandIn::GetNumShapedTexts() != Shaped;
	};
	// The answer is ignored; the call puts "first" in the cache so that the loop can notice it
	// going.
	FirstWasShapedAgain();
	bool bEmptied = false;
	// 2100 attempts are enough: at most 2049 runs are held and an attempt adds one, so the cache
	// is emptied by the 2049th attempt at the latest.
	for (int32 Attempt = 0; Attempt < 2100 && !bEmptied; ++Attempt)
	{
		ShapeNew();
		bEmptied = FirstWasShapedAgain();
	}
	// The counts below start from exactly two held runs, which is known only if the cache was seen
	// to empty.
	ASSERT_TRUE(bEmptied);
	// 2 + 2047 = 2049 held. The limit is tested before a new run is stored, so the cache can reach
	// one more than 2048.
	for (int32 Index = 0; Index < 2047; ++Index)
	{
		ShapeNew();
	}
	EXPECT_FALSE(FirstWasShapedAgain()) << "2049 runs are held";
	ShapeNew();
	EXPECT_TRUE(FirstWasShapedAgain()) << "the next run emptied the cache before it was stored";
}

// A prepared text goes stale with the things it was made from: the pixel scale, the process-wide
// fonts and, if it is a shaped run, the loaded face.
TEST_F(FZQTextPaintTest, APreparedTextIsCurrentUntilThePixelScaleTheFontsOrItsRunsFaceChange)
{
	FZQTextStyle Plain = PaintTextStyle();
	FZQTextStyle Spaced = PaintTextStyle();
	Spaced.Tracking = 0.03f;
	struct FCase
	{
		const char* Name;
		const FZQTextStyle& Style;
		TFunction<void()> Change;
		float Scale;
		bool bCurrent;
	};
	// The flush appears twice because the style decides its effect: a spaced text holds a run that
	// refers to the face, while a plain text holds none and stays current.
	const FCase Cases[] = {
		{"nothing changed", Spaced, [] {}, 1.0f, true},
		{"drawn at another pixel scale", Spaced, [] {}, 2.0f, false},
		{"the process-wide fonts forgotten", Plain, [] { FZQFontCache::Get().Empty(); }, 1.0f, false},
		{"its run's face flushed", Spaced, [] { Renderer().FlushFontCache(TEXT("test")); }, 1.0f, false},
		{"a plain text after a flush", Plain, [] { Renderer().FlushFontCache(TEXT("test")); }, 1.0f, true},
	};
	for (const FCase& Case : Cases)
	{
		FZQPreparedText Prepared;
		// Prepared anew for each case, so a flush or an emptied font cache from an earlier case
		// does not carry over.
		ZQPaint::PrepareText(Prepared, TextRoot(), FText::FromString(TEXT("Apply")), Case.Style, FZQFontResolver(), 1.0f);
		// Checked before the change as well, so that a false answer afterwards can be put down to
		// the change.
		EXPECT_TRUE(ZQPaint::IsPreparedTextCurrent(Prepared, TextRoot())) << Case.Name;
		Case.Change();
		EXPECT_EQ(ZQPaint::IsPreparedTextCurrent(Prepared, TextRoot(Case.Scale)), Case.bCurrent) << Case.Name;
	}
	EXPECT_FALSE(ZQPaint::IsPreparedTextCurrent(FZQPreparedText(), TextRoot())) << "a text never made ready";
}

TEST_F(FZQTextPaintTest, TheSkinsResolverKeepsTheSkinAlive)
{
	const zq::Compilation Compiled = SkinTest::CompileRecipe("zqset 1\ntheme t {\n  style screen { font_scale 2 }\n}\n");
	// Stops the test here if the recipe did not compile, since the first theme is read next.
	ASSERT_EQ(Compiled.themes.size(), 1u);
	TSharedPtr<FZQMenuSkin> Skin = MakeShared<FZQMenuSkin>();
	Skin->SetTheme(Compiled.themes[0], false, FZQPalette(), FString(), 1.0f);
	// Weak, so the test can watch the skin without keeping it alive itself.
	const TWeakPtr<FZQMenuSkin> Weak = Skin;
	const FZQFontResolver Resolver = Skin->MakeFontResolver();
	// Drops the test's own reference; from here the skin lives only through what the resolver
	// holds.
	Skin.Reset();
	ASSERT_TRUE(Weak.IsValid());
	// 20 x 0.75 x 2 = 30, where a resolver that had lost the skin's font scale would give 15.
	EXPECT_FSTREQ(DescribeFont(ZQPaint::MakeFont(PaintTextStyle(), Resolver, 1.0f)), TEXT("size 30, spacing 0")) << "the skin's font scale 2 at size 20";
}
