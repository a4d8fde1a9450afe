// Pictures of the standalone widgets drawn by the stand-in's software renderer: the FPS counter in
// the four corners over a dark and a light background, and the travel fade at half its alpha.
// Pixel facts are asserted; the PNGs go to the build tree's pictures/standalone-widgets.
#include "UI/SZQFpsCounter.h"
#include "UI/SZQTravelFadeLayer.h"
#include "UI/ZQMenuSkin.h"
#include "WidgetTestSupport.h"
#include "Widgets/SOverlay.h"

using namespace WidgetTest;

namespace
{
	constexpr int32 PictureWidth = 960;
	constexpr int32 PictureHeight = 540;

	int32 ColorDistance(const FColor& A, const FColor& B)
	{
		return FMath::Max(FMath::Max(FMath::Abs(A.R - B.R), FMath::Abs(A.G - B.G)), FMath::Abs(A.B - B.B));
	}

	bool Inside(const FSlateRect& Box, int32 X, int32 Y, float Slack)
	{
		return X + 0.5f >= Box.Left - Slack && X + 0.5f <= Box.Right + Slack && Y + 0.5f >= Box.Top - Slack && Y + 0.5f <= Box.Bottom + Slack;
	}
}

class FWidgetPictureTest : public FWidgetTest
{
protected:
	struct FCorners
	{
		StandIn::FRenderedImage Image;
		TArray<FSlateRect> Boxes;
	};

	// Four counters of the overlay's look and text, one per corner, inside a safe margin, over the
	// background colour.
	FCorners RenderCorners(const TCHAR* Theme, const FLinearColor& Background, const FMargin& SafeMargin)
	{
		FZQRuntime& Runtime = StartCounter("fps_ms", Theme);
		TickFrames(120, 1.0f / 59.94f);
		FZQDriversOverlay& Overlay = OverlayOf(Runtime);
		const TSharedRef<SOverlay> Root = SNew(SOverlay);
		TArray<TSharedRef<SZQFpsCounter>> Counters;
		for (const ETavroScreenCorner Corner : {ETavroScreenCorner::TopLeft, ETavroScreenCorner::TopRight, ETavroScreenCorner::BottomLeft, ETavroScreenCorner::BottomRight})
		{
			const TSharedRef<SZQFpsCounter> Counter = SNew(SZQFpsCounter).Corner(Corner);
			Counter->SetStyle(Overlay.CounterStyle, Overlay.Skin->MakeFontResolver());
			Counter->SetText(Overlay.Text, Overlay.WidthTemplate);
			Counter->SetPlacement(0.0f, SafeMargin);
			Root->AddSlot()[Counter];
			Counters.Add(Counter);
		}
		FSlateWindowElementList Elements;
		Paint(*Root, Elements, FVector2D(PictureWidth, PictureHeight));
		FCorners Out;
		StandIn::FRenderOptions Options;
		Options.ClearColor = Background;
		EXPECT_TRUE(StandIn::RenderFrame(Elements, PictureWidth, PictureHeight, Options, Out.Image));
		for (const TSharedRef<SZQFpsCounter>& Counter : Counters)
		{
			EXPECT_TRUE(Counter->GetLastBox().IsSet());
			Out.Boxes.Add(Counter->GetLastBox().Get(FSlateRect()));
		}
		StopGame();
		return Out;
	}
};

TEST_F(FWidgetPictureTest, TheCounterInTheFourCornersOverADarkAndALightBackground)
{
	const FMargin SafeMargin(20.0f, 10.0f, 40.0f, 48.0f);
	struct FCase
	{
		const TCHAR* Theme;
		FLinearColor Background;
		const TCHAR* File;
		// Text over the pale box turns black: the darkest pixel in each box is black, else light.
		bool bDarkText;
	};
	const FCase Cases[] = {
		{TEXT("dark"), FLinearColor(0.02f, 0.03f, 0.05f, 1.0f), TEXT("fps-corners-dark.png"), false},
		{TEXT("pale"), FLinearColor(0.75f, 0.8f, 0.85f, 1.0f), TEXT("fps-corners-light.png"), true},
	};
	for (const FCase& Case : Cases)
	{
		const FCorners Picture = RenderCorners(Case.Theme, Case.Background, SafeMargin);
		const StandIn::FRenderedImage& Image = Picture.Image;
		ASSERT_EQ(Picture.Boxes.Num(), 4);
		ASSERT_TRUE(StandIn::WritePng(PictureFile(Case.File), Image.Width, Image.Height, Image.Pixels));
		const FColor Ground = SRGB(Case.Background);

		// Nothing is drawn outside the four boxes (a pixel of edge smoothing aside).
		int32 Outside = 0;
		for (int32 Y = 0; Y < Image.Height; ++Y)
		{
			for (int32 X = 0; X < Image.Width; ++X)
			{
				const bool bInBox = Picture.Boxes.ContainsByPredicate([X, Y](const FSlateRect& Box) { return Inside(Box, X, Y, 1.0f); });
				Outside += !bInBox && ColorDistance(Image.GetPixel(X, Y), Ground) > 2 ? 1 : 0;
			}
		}
		EXPECT_EQ(Outside, 0) << U8(Case.File);

		// Each box's edges sit 16 inside the safe margin: the pixels just inside are the box's, just
		// outside the background's.
		const float Left = SafeMargin.Left + SZQFpsCounter::EdgeOffset;
		const float Top = SafeMargin.Top + SZQFpsCounter::EdgeOffset;
		const float Right = PictureWidth - SafeMargin.Right - SZQFpsCounter::EdgeOffset;
		const float Bottom = PictureHeight - SafeMargin.Bottom - SZQFpsCounter::EdgeOffset;
		const FSlateRect& TopLeft = Picture.Boxes[0];
		const FSlateRect& BottomRight = Picture.Boxes[3];
		EXPECT_FLOAT_EQ(TopLeft.Left, Left);
		EXPECT_FLOAT_EQ(TopLeft.Top, Top);
		EXPECT_FLOAT_EQ(Picture.Boxes[1].Right, Right);
		EXPECT_FLOAT_EQ(Picture.Boxes[2].Bottom, Bottom);
		EXPECT_FLOAT_EQ(BottomRight.Right, Right);
		EXPECT_FLOAT_EQ(BottomRight.Bottom, Bottom);
		const int32 MidY = int32(TopLeft.GetCenter().Y);
		EXPECT_LE(ColorDistance(Image.GetPixel(int32(Left) - 2, MidY), Ground), 2) << U8(Case.File);
		EXPECT_GT(ColorDistance(Image.GetPixel(int32(Left) + 2, MidY), Ground), 8) << U8(Case.File);
		const int32 MidX = int32(BottomRight.GetCenter().X);
		EXPECT_LE(ColorDistance(Image.GetPixel(MidX, int32(Bottom) + 1), Ground), 2) << U8(Case.File);
		EXPECT_GT(ColorDistance(Image.GetPixel(MidX, int32(Bottom) - 2), Ground), 8) << U8(Case.File);

		// The text is drawn inside each box, in the colour the look chose: black over the pale box,
		// light over the dark one.
		for (const FSlateRect& Box : Picture.Boxes)
		{
			int32 Darkest = 255;
			int32 Lightest = 0;
			for (int32 Y = int32(Box.Top) + 3; Y < int32(Box.Bottom) - 3; ++Y)
			{
				for (int32 X = int32(Box.Left) + 3; X < int32(Box.Right) - 3; ++X)
				{
					const FColor Pixel = Image.GetPixel(X, Y);
					Darkest = FMath::Min(Darkest, FMath::Max3(int32(Pixel.R), int32(Pixel.G), int32(Pixel.B)));
					Lightest = FMath::Max(Lightest, FMath::Min3(int32(Pixel.R), int32(Pixel.G), int32(Pixel.B)));
				}
			}
			if (Case.bDarkText)
			{
				EXPECT_LE(Darkest, 24) << U8(Case.File);
			}
			else
			{
				EXPECT_GE(Lightest, 200) << U8(Case.File);
			}
		}
	}
}

TEST_F(FWidgetPictureTest, TheFadeAtHalfItsAlphaHalvesAWhiteBackground)
{
	struct FCase
	{
		float Alpha;
		const TCHAR* File;
		// The middle pixel, one channel (the veil is grey over white).
		int32 Channel;
	};
	const FCase Cases[] = {
		{0.5f, TEXT("fade-half.png"), 128},
		{0.0f, nullptr, 255},
		{1.0f, nullptr, 0},
	};
	for (const FCase& Case : Cases)
	{
		const TSharedRef<SZQTravelFadeLayer> Layer = SNew(SZQTravelFadeLayer);
		Layer->Alpha = Case.Alpha;
		FSlateWindowElementList Elements;
		Paint(*Layer, Elements, FVector2D(320.0, 180.0));
		StandIn::FRenderOptions Options;
		Options.ClearColor = FLinearColor::White;
		StandIn::FRenderedImage Image;
		ASSERT_TRUE(StandIn::RenderFrame(Elements, 320, 180, Options, Image));
		if (Case.File)
		{
			ASSERT_TRUE(StandIn::WritePng(PictureFile(Case.File), Image.Width, Image.Height, Image.Pixels));
		}
		// Every pixel alike, corners included: the veil covers the whole layer.
		for (const FIntPoint Point : {FIntPoint(160, 90), FIntPoint(0, 0), FIntPoint(319, 179)})
		{
			const FColor Pixel = Image.GetPixel(Point.X, Point.Y);
			EXPECT_NEAR(Pixel.R, Case.Channel, 1) << Case.Alpha;
			EXPECT_EQ(Pixel.R, Pixel.G);
			EXPECT_EQ(Pixel.G, Pixel.B);
		}
	}
}
