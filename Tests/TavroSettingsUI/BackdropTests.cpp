// The backdrop widget painted by the stand-in's Slate: blur strength, the fallback colour against
// blur, Slate.AllowBackgroundBlurWidgets and the opaque flag, the effects mesh and the film grain.
#include "Brushes/SlateDynamicImageBrush.h"
#include "EngineTestHarness.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "Rendering/DrawElements.h"
#include "Rendering/SlateRenderer.h"
#include "StandIn/SlateCoreStandIn.h"
#include "UI/SZQBackdrop.h"
#include "UI/ZQStyleRecords.h"
#include "Widgets/Layout/SBackgroundBlur.h"

namespace
{
	// DescribeBackdrop tells these two tints apart by comparing red and blue exactly with 1 and 0,
	// so a replacement colour must keep those channel values. The alphas play no part in the
	// naming.
	const FLinearColor BackdropRed(1.0f, 0.0f, 0.0f, 0.9f);
	const FLinearColor BackdropBlue(0.0f, 0.0f, 1.0f, 0.5f);

	// Prints three decimals, then strips trailing zeros and a leftover point: 0.120 becomes "0.12"
	// and 2.000 becomes "2". The point ends the loop, so zeros before it survive and 10.000 gives
	// "10", not "1".
	FString BackdropNumber(double Value)
	{
		FString Text = FString::Printf(TEXT("%.3f"), Value);
		while (Text.EndsWith(TEXT("0")))
		{
			Text.LeftChopInline(1);
		}
		Text.RemoveFromEnd(TEXT("."));
		return Text;
	}

	// "fallback L0", "blur L1 strength 2", "dim L3", "effects L4 385/2112", "grain L5 alpha 0.12".
	FString DescribeBackdrop(const FSlateWindowElementList& Elements)
	{
		// Parts follow the order in which the elements were recorded, so a comparison with the
		// joined text checks painting order as well as layers. An empty list gives an empty
		// string, which the tests use for "nothing painted".
		TArray<FString> Parts;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			switch (Element.GetElementType())
			{
			case FSlateDrawElement::EElementType::ET_PostProcessPass:
				Parts.Add(FString::Printf(TEXT("blur L%d strength %s"), Element.GetLayer(), *BackdropNumber(Element.PostProcessParams.Y)));
				break;
			case FSlateDrawElement::EElementType::ET_Box:
			{
				// The grain is an image; the fallback and the dim are the white brush tinted red and blue.
				const TCHAR* Name = !Element.Brush.GetResourceName().IsNone() ? nullptr : Element.Tint.R == 1.0f && Element.Tint.B == 0.0f ? TEXT("fallback") : TEXT("dim");
				// A null name marks a box whose brush has a resource, the grain. Its alpha is
				// printed because noise and amount show up there, while the two tinted boxes are
				// told apart by name and layer alone.
				Parts.Add(Name ? FString::Printf(TEXT("%s L%d"), Name, Element.GetLayer())
							   : FString::Printf(TEXT("grain L%d alpha %s"), Element.GetLayer(), *BackdropNumber(Element.Tint.A)));
				break;
			}
			case FSlateDrawElement::EElementType::ET_CustomVerts:
				Parts.Add(FString::Printf(TEXT("effects L%d %d/%d"), Element.GetLayer(), Element.Vertices.Num(), Element.Indices.Num()));
				break;
			default:
				// An element of an unexpected type still leaves a word in the text, so a stray
				// draw fails the comparison instead of going unnoticed.
				Parts.Add(TEXT("other"));
				break;
			}
		}
		return FString::Join(Parts, TEXT(", "));
	}
}

class FZQBackdropTest : public FEngineTest
{
protected:
	void SetUp() override
	{
		FEngineTest::SetUp();
		// The grain texture is made through the application's renderer, so the application must
		// exist before a style with noise is set. The last test shuts it down and gets no grain
		// brush.
		FSlateApplication::Create();
	}

	// Amount takes a plain number or a bound attribute, which lets a test change the value between
	// paints. The style is set after Construct, on a widget that is already built.
	static TSharedRef<SZQBackdrop> MakeBackdrop(const FZQBackdropStyle& Style, TAttribute<float> Amount = 1.0f)
	{
		const TSharedRef<SZQBackdrop> Backdrop = MakeShared<SZQBackdrop>();
		Backdrop->Construct(SZQBackdrop::FArguments().Amount(MoveTemp(Amount)));
		Backdrop->SetStyle(Style);
		return Backdrop;
	}

	// Each call paints into a fresh element list, so the text describes one frame. The area grows
	// with the scale, 2000 x 1200 at scale 2.
	static FString Paint(SWidget& Widget, float Scale = 1.0f)
	{
		FSlateWindowElementList Elements;
		StandIn::LayOutAndPaint(Widget, FVector2D(1000.0, 600.0) * Scale, Scale, Elements);
		return DescribeBackdrop(Elements);
	}

	// The console variable is global to the process and outlives the backdrop under test, so a
	// test that sets it to 0 has to put 1 back.
	static void SetAllowBlur(int32 Value)
	{
		IConsoleManager::Get().FindConsoleVariable(TEXT("Slate.AllowBackgroundBlurWidgets"))->Set(Value, ECVF_SetByCode);
	}
};

// The amount is clamped to 0 to 1 before it is multiplied: 0.5 x 2 x 6 / 3 = 2, and an amount of 4
// with blur 6 at scale 1 gives 1 x 1 x 6 / 3 = 2, not 8. Opaque forces the strength to 0 whatever
// the blur.
TEST_F(FZQBackdropTest, TheBlurStrengthIsTheAmountTimesTheScaleTimesAThirdOfTheBlur)
{
	struct FCase
	{
		const char* Name;
		float Amount;
		float Blur;
		float Scale;
		bool bOpaque;
		float Expected;
	};
	const FCase Cases[] = {
		{"amount 0.5, blur 6, scale 2", 0.5f, 6.0f, 2.0f, false, 2.0f},
		{"a theme blur of 9 at scale 1", 1.0f, 9.0f, 1.0f, false, 3.0f},
		{"opaque", 1.0f, 9.0f, 1.0f, true, 0.0f},
		{"no blur", 1.0f, 0.0f, 1.0f, false, 0.0f},
		{"an amount above 1 counts as 1", 4.0f, 6.0f, 1.0f, false, 2.0f},
		{"a negative amount as 0", -1.0f, 6.0f, 1.0f, false, 0.0f},
	};
	for (const FCase& Case : Cases)
	{
		FZQBackdropStyle Style;
		Style.Blur = Case.Blur;
		const TSharedRef<SZQBackdrop> Backdrop = MakeBackdrop(Style, Case.Amount);
		Backdrop->SetOpaque(Case.bOpaque);
		// The scale reaches the backdrop through painting, neither the style nor the amount
		// carries it, so the strength is read after this call.
		Paint(*Backdrop, Case.Scale);
		EXPECT_FLOAT_EQ(Backdrop->GetBlurStrength(), Case.Expected) << Case.Name;
	}

	// Repainted every frame; a repaint is asked for only when the opaque flag changes.
	const TSharedRef<SZQBackdrop> Volatile = MakeBackdrop(FZQBackdropStyle());
	EXPECT_TRUE(Volatile->IsVolatile());
	// Building and styling the widget may already have asked for repaints. Clearing them leaves
	// the first SetOpaque as the one source of the expected count; the second call repeats the
	// value and adds nothing.
	StandIn::ClearInvalidations(*Volatile);
	Volatile->SetOpaque(true);
	Volatile->SetOpaque(true);
	EXPECT_EQ(StandIn::GetInvalidations(*Volatile).Num, 1);

	// The amount is read each frame; the blur child asks the backdrop, and gets 0 once it is gone.
	float Amount = 1.0f;
	FZQBackdropStyle Style;
	Style.Blur = 6.0f;
	// The lambda holds Amount by reference, so the assignment below changes the next paint without
	// a call on the widget: 1 x 6 / 3 = 2, then 0.25 x 6 / 3 = 0.5.
	TSharedPtr<SZQBackdrop> Backdrop = MakeBackdrop(Style, TAttribute<float>::CreateLambda([&Amount] { return Amount; }));
	EXPECT_FSTREQ(Paint(*Backdrop), TEXT("blur L1 strength 2"));
	Amount = 0.25f;
	EXPECT_FSTREQ(Paint(*Backdrop), TEXT("blur L1 strength 0.5"));
	// Holding the child separately keeps it alive when the backdrop is released on the next line.
	// With its owner gone it gets strength 0, and a blur of 0 records no element.
	const TSharedPtr<SBackgroundBlur> Blur = Backdrop->GetBlurWidget();
	Backdrop.Reset();
	EXPECT_FSTREQ(Paint(*Blur), TEXT(""));
}

// The fallback needs two things at once: a style with a blur above 0, and that blur being ruled
// out by the opaque flag or the console variable. Dim and grain keep layers 3 and 5 in either
// case, so switching between blur and fallback does not shift them.
TEST_F(FZQBackdropTest, TheFallbackColourStandsInWhereTheBlurIsNotWanted)
{
	struct FCase
	{
		const char* Name;
		float Blur;
		bool bOpaque;
		int32 AllowBlur;
		const TCHAR* Expected;
	};
	const FCase Cases[] = {
		{"blur allowed: the engine blurs", 6.0f, false, 1, TEXT("blur L1 strength 2, dim L3, grain L5 alpha 0.12")},
		{"opaque: the fallback, and no blur", 6.0f, true, 1, TEXT("fallback L0, dim L3, grain L5 alpha 0.12")},
		{"Slate.AllowBackgroundBlurWidgets 0: the fallback", 6.0f, false, 0, TEXT("fallback L0, dim L3, grain L5 alpha 0.12")},
		{"no blur: no fallback either, only the dim and the effects", 0.0f, false, 1, TEXT("dim L3, grain L5 alpha 0.12")},
		{"no blur and opaque: still no fallback", 0.0f, true, 0, TEXT("dim L3, grain L5 alpha 0.12")},
	};
	for (const FCase& Case : Cases)
	{
		SetAllowBlur(Case.AllowBlur);
		FZQBackdropStyle Style;
		Style.Blur = Case.Blur;
		Style.Fallback = BackdropRed;
		Style.Dim = FZQFill::MakeSolid(BackdropBlue);
		Style.Noise = 1.0f;
		const TSharedRef<SZQBackdrop> Backdrop = MakeBackdrop(Style);
		Backdrop->SetOpaque(Case.bOpaque);
		EXPECT_FSTREQ(Paint(*Backdrop), Case.Expected) << Case.Name;
	}
	// The rest of this test and later ones expect blurring to be allowed, and the last case left
	// the variable at 0.
	SetAllowBlur(1);

	// Half the amount halves every alpha; no amount paints nothing.
	FZQBackdropStyle Style;
	Style.Noise = 0.5f;
	// Full noise at full amount has alpha 0.12, so noise 0.5 at amount 0.5 gives 0.12 x 0.5 x 0.5
	// = 0.03. An amount of 0.001 is already too faint to draw anything.
	EXPECT_FSTREQ(Paint(*MakeBackdrop(Style, 0.5f)), TEXT("grain L5 alpha 0.03"));
	EXPECT_FSTREQ(Paint(*MakeBackdrop(Style, 0.001f)), TEXT(""));
	// Noise 0 draws no grain but keeps the brush.
	const TSharedRef<SZQBackdrop> Backdrop = MakeBackdrop(Style);
	// MakeBackdrop applied noise 0.5 above, which made the brush. This second style has to hide
	// the grain without releasing it.
	Style.Noise = 0.0f;
	Backdrop->SetStyle(Style);
	EXPECT_FSTREQ(Paint(*Backdrop), TEXT(""));
	EXPECT_TRUE(Backdrop->GetGrainBrush().IsValid());
}

TEST_F(FZQBackdropTest, GlowsGridScanLinesAndVignetteShareOneMesh)
{
	const FLinearColor Line(1.0f, 1.0f, 1.0f, 0.2f);
	struct FCase
	{
		const char* Name;
		TFunction<void(FZQBackdropStyle&)> Edit;
		// The numbers are vertices/indices. A glow has 1 + 6 x 64 = 385 vertices; its centre fan
		// takes 64 x 3 indices and the five bands between rings 5 x 64 x 6, together 2112. A line
		// is a quad of 4 and 6, so 160 grid lines give 640/960. The vignette has 7 x 64 = 448
		// vertices and six bands, 6 x 64 x 6 = 2304 indices.
		const TCHAR* Expected;
	};
	// A 1000 x 600 backdrop: a glow is a centre and six rings of 64; a grid step is at least
	// (1000 + 600) x 0.0025 = 4, so spacing 4 draws 250 + 150 lines; scan lines every 3 draw 200.
	const FCase Cases[] = {
		{"one glow", [](FZQBackdropStyle& S) { S.Glows.Add({FLinearColor(0.2f, 0.4f, 1.0f, 0.6f), 300.0f, 0.3f, 0.3f}); }, TEXT("effects L4 385/2112")},
		{"a transparent glow is left out", [](FZQBackdropStyle& S) { S.Glows.Add({FLinearColor(1, 1, 1, 0.001f), 300.0f, 0.5f, 0.5f}); }, TEXT("")},
		{"grid 4: step 4", [&](FZQBackdropStyle& S) { S.GridSpacing = 4.0f; S.GridColor = Line; }, TEXT("effects L4 1600/2400")},
		{"grid 10", [&](FZQBackdropStyle& S) { S.GridSpacing = 10.0f; S.GridColor = Line; }, TEXT("effects L4 640/960")},
		{"a grid finer than 4 is not drawn", [&](FZQBackdropStyle& S) { S.GridSpacing = 3.9f; S.GridColor = Line; }, TEXT("")},
		{"grid 0", [&](FZQBackdropStyle& S) { S.GridColor = Line; }, TEXT("")},
		{"a transparent grid", [](FZQBackdropStyle& S) { S.GridSpacing = 10.0f; }, TEXT("")},
		{"scan lines every 3", [&](FZQBackdropStyle& S) { S.ScanlineSpacing = 3.0f; S.ScanlineColor = Line; }, TEXT("effects L4 800/1200")},
		{"scan lines finer than 2 are not drawn", [&](FZQBackdropStyle& S) { S.ScanlineSpacing = 1.9f; S.ScanlineColor = Line; }, TEXT("")},
		{"vignette: seven rings, the centre open", [](FZQBackdropStyle& S) { S.Vignette = 0.5f; }, TEXT("effects L4 448/2304")},
		{"all of them in one draw", [&](FZQBackdropStyle& S) {
			 // The counts of the single cases add up: 385 + 640 + 800 + 448 = 2273 vertices and
			 // 2112 + 960 + 1200 + 2304 = 6576 indices, in one element on layer 4.
			 S.Glows.Add({FLinearColor(0.2f, 0.4f, 1.0f, 0.6f), 300.0f, 0.3f, 0.3f});
			 S.GridSpacing = 10.0f;
			 S.GridColor = Line;
			 S.ScanlineSpacing = 3.0f;
			 S.ScanlineColor = Line;
			 S.Vignette = 0.5f;
		 },
			TEXT("effects L4 2273/6576")},
	};
	for (const FCase& Case : Cases)
	{
		FZQBackdropStyle Style;
		Case.Edit(Style);
		EXPECT_FSTREQ(Paint(*MakeBackdrop(Style)), Case.Expected) << Case.Name;
	}

	// The grid passes through the centre; the vignette's rings run from clear at 0.45 of the radii to its strength.
	FZQBackdropStyle Style;
	// Seven does not divide 500, so a grid counted from the left edge would have lines at 497 and
	// 504. A line at 500 shows that the grid is laid out from the centre.
	Style.GridSpacing = 7.0f;
	Style.GridColor = Line;
	Style.Vignette = 0.5f;
	FSlateWindowElementList Elements;
	StandIn::LayOutAndPaint(*MakeBackdrop(Style), FVector2D(1000.0, 600.0), 1.0f, Elements);
	ASSERT_EQ(Elements.Num(), 1);
	const TArray<FSlateVertex>& Vertices = Elements.GetElement(0).Vertices;
	const bool bCentreLine = Vertices.ContainsByPredicate([](const FSlateVertex& Vertex) { return Vertex.Position.X == 499.5f && Vertex.Position.Y == 0.0f; });
	EXPECT_TRUE(bCentreLine) << "a vertical line from 499.5 to 500.5";
	// The vignette is appended last, so its seven rings of 64 are the tail of the array and Rings
	// is the index of its first vertex. Adding an effect after it would break this offset.
	const int32 Rings = Vertices.Num() - 7 * 64;
	EXPECT_EQ(Vertices[Rings].Color.A, 0);
	// A ring starts to the right of the centre. The square root of 2 makes the full ellipse pass
	// through the corners; 0.45 of it puts this vertex at about x = 818.2, level with the centre.
	EXPECT_NEAR(Vertices[Rings].Position.X, 500.0 + 500.0 * 1.4142135 * 0.45, 1e-3);
	EXPECT_NEAR(Vertices[Rings].Position.Y, 300.0, 1e-3);
	// Strength 0.5 is 127.5 of 255 and is cut to 127. The last two rings both have the full
	// strength.
	EXPECT_EQ(Vertices[Rings + 5 * 64].Color.A, 127);
	EXPECT_EQ(Vertices[Rings + 6 * 64].Color.A, 127);
}

TEST_F(FZQBackdropTest, TheGrainIsOneNumberedTiledTextureOfFixedSpecks)
{
	FZQBackdropStyle Style;
	Style.Noise = 0.3f;
	const TSharedRef<SZQBackdrop> First = MakeBackdrop(Style);
	const TSharedRef<SZQBackdrop> Second = MakeBackdrop(Style);
	ASSERT_TRUE(First->GetGrainBrush().IsValid());
	ASSERT_TRUE(Second->GetGrainBrush().IsValid());
	const FName Name = First->GetGrainBrush()->GetResourceName();
	EXPECT_EQ(Name.GetPlainNameString(), TEXT("TavroSettings.Grain"));
	// This holds while no other grain is made between First and Second. Separate numbers keep the
	// two backdrops from sharing one texture name.
	EXPECT_EQ(Second->GetGrainBrush()->GetResourceName().GetNumber(), Name.GetNumber() + 1) << "numbered per process";
	EXPECT_EQ(First->GetGrainBrush()->GetTiling(), ESlateBrushTileType::Both);
	EXPECT_EQ(First->GetGrainBrush()->GetImageSize(), FVector2D(128.0, 128.0));
	// The brush keeps its grain: a later style with noise makes no new one.
	const FSlateDynamicImageBrush* Kept = First->GetGrainBrush().Get();
	First->SetStyle(Style);
	EXPECT_EQ(First->GetGrainBrush().Get(), Kept);

	FIntPoint Size(0, 0);
	// Bytes is a view and not a copy, so it has to be read before the application is shut down
	// further below.
	const TArrayView<const uint8> Bytes = StandIn::GetDynamicImageBytes(*FSlateApplication::Get().GetRenderer(), Name, Size);
	ASSERT_EQ(Size, FIntPoint(128, 128));
	ASSERT_EQ(Bytes.Num(), 128 * 128 * 4);
	const struct
	{
		int32 Pixel;
		uint8 Shade;
		uint8 Alpha;
	} Pixels[] = {{0, 0, 192}, {1, 0, 19}, {2, 255, 195}};
	for (const auto& Expected : Pixels)
	{
		// Pixels are stored as blue, green, red, alpha, while FColor takes red first, hence the
		// swapped indices. Specks are black or white and differ in alpha.
		const uint8* Bgra = &Bytes[Expected.Pixel * 4];
		EXPECT_EQ(FColor(Bgra[2], Bgra[1], Bgra[0], Bgra[3]), FColor(Expected.Shade, Expected.Shade, Expected.Shade, Expected.Alpha)) << "pixel " << Expected.Pixel;
	}
	EXPECT_EQ(ZQBackdrop::MakeGrainPixels(), TArray<uint8>(Bytes.GetData(), Bytes.Num())) << "the grain is the same every time";

	// Without a renderer there is no grain texture, and the backdrop paints on without one.
	FSlateApplication::Shutdown();
	const TSharedRef<SZQBackdrop> Headless = MakeBackdrop(Style);
	EXPECT_FALSE(Headless->GetGrainBrush().IsValid());
	// The style has noise and nothing else, so without a texture no element at all is left.
	EXPECT_FSTREQ(Paint(*Headless), TEXT(""));
}
