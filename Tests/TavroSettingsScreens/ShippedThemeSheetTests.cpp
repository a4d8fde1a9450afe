// The main menu in each of the twenty shipped styles, drawn by the software renderer in the real
// fonts: one PNG per style and a contact sheet of them all in the build tree's
// pictures/shipped-themes, with pixel facts per style (the backdrop at the style's bg, the focused
// item in the style's focus colour, the title drawn inside its panel, letters side by side) and no
// two pictures alike.
#include "Fonts/FontCache.h"
#include "HAL/FileManager.h"
#include "ScreensTest.h"
#include "StandIn/SlateFontStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "UI/ZQFill.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleRecords.h"
#include "Widgets/Layout/SBox.h"

namespace
{
	const TCHAR* const ShippedStyles[] = {TEXT("arcade"), TEXT("chronicle"), TEXT("cozy"), TEXT("eerie"), TEXT("fathom"), TEXT("fjord"), TEXT("frontier"),
		TEXT("holo"), TEXT("implant"), TEXT("noir"), TEXT("orbit"), TEXT("paper"), TEXT("phosphor"), TEXT("pixel"), TEXT("rebel"), TEXT("retrowave"),
		TEXT("somber"), TEXT("sport"), TEXT("sumi"), TEXT("vanguard")};

	int32 SheetDistance(const FColor& A, const FColor& B)
	{
		return FMath::Max3(FMath::Abs(A.R - B.R), FMath::Abs(A.G - B.G), FMath::Abs(A.B - B.B));
	}

	FIntRect SheetItemPixels(const SZQMenuScreen& Screen, int32 Index)
	{
		const SZQMenuScreen::FItemRect& Rect = Screen.GetItemRects()[Index];
		const FGeometry& Geometry = Screen.GetItemsPainter()->GetPaintedGeometry();
		const FVector2D Min = Geometry.LocalToAbsolute(FVector2D(Rect.X0, Rect.Y0));
		const FVector2D Max = Geometry.LocalToAbsolute(FVector2D(Rect.X1, Rect.Y1));
		return FIntRect(FMath::CeilToInt32(Min.X), FMath::CeilToInt32(Min.Y), FMath::FloorToInt32(Max.X), FMath::FloorToInt32(Max.Y));
	}

	int32 CountSheetNear(const StandIn::FRenderedImage& Image, const FIntRect& Area, const FColor& Color, int32 Tolerance)
	{
		int32 Count = 0;
		for (int32 Y = FMath::Max(Area.Min.Y, 0); Y < FMath::Min(Area.Max.Y, Image.Height); ++Y)
		{
			for (int32 X = FMath::Max(Area.Min.X, 0); X < FMath::Min(Area.Max.X, Image.Width); ++X)
			{
				Count += SheetDistance(Image.GetPixel(X, Y), Color) <= Tolerance ? 1 : 0;
			}
		}
		return Count;
	}

	// The ink of each glyph of a text element that has ink, left to right, in window pixels, as the
	// renderer draws it (a plain text shaped as the renderer shapes it); its pixel size beside.
	struct FGlyphInk
	{
		float Left = 0.0f;
		float Right = 0.0f;
		float PixelSize = 1.0f;
	};

	TArray<FGlyphInk> FindGlyphInks(const FSlateDrawElement& Element)
	{
		TArray<FGlyphInk> Inks;
		FShapedGlyphSequencePtr Sequence = Element.ShapedGlyphSequence;
		if (Element.GetElementType() == FSlateDrawElement::EElementType::ET_Text)
		{
			Sequence = FSlateFontCache().ShapeBidirectionalText(Element.Text, Element.FontInfo, Element.GetScale(), TextBiDi::ETextDirection::LeftToRight, ETextShapingMethod::Auto);
		}
		else if (Element.GetElementType() != FSlateDrawElement::EElementType::ET_ShapedText)
		{
			return Inks;
		}
		if (!Sequence)
		{
			return Inks;
		}
		double Pen = Element.GetRenderTransform().TransformPoint(FVector2D(0.0, 0.0)).X;
		for (const FShapedGlyphEntry& Glyph : Sequence->GetGlyphsToRender())
		{
			const StandIn::FGlyphBitmap* Bitmap = Glyph.bIsVisible ? StandIn::FindGlyphBitmap(Glyph, 0.0f) : nullptr;
			if (Bitmap && Bitmap->Width > 0)
			{
				const float Left = float(Pen + Glyph.XOffset) + float(Bitmap->Left);
				Inks.Add({Left, Left + float(Bitmap->Width), FMath::Max(StandIn::GetGlyphPixelSize(Glyph), 1.0f)});
			}
			Pen += Glyph.XAdvance;
		}
		return Inks;
	}

	// The most that one letter's ink runs into the next one's, as a share of the text's pixel size,
	// over every text of a frame, and the text where it does.
	struct FLetterOverlap
	{
		float Share = 0.0f;
		FString Text;
	};

	FLetterOverlap FindWorstLetterOverlap(const FSlateWindowElementList& Elements)
	{
		FLetterOverlap Worst;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			const TArray<FGlyphInk> Inks = FindGlyphInks(Element);
			for (int32 Glyph = 1; Glyph < Inks.Num(); ++Glyph)
			{
				const float Share = (Inks[Glyph - 1].Right - Inks[Glyph].Left) / Inks[Glyph].PixelSize;
				if (Share > Worst.Share)
				{
					Worst.Share = Share;
					Worst.Text = Element.GetElementType() == FSlateDrawElement::EElementType::ET_Text ? Element.Text : FString::Printf(TEXT("%d glyphs"), Inks.Num());
				}
			}
		}
		return Worst;
	}

	// The span from the first glyph's ink to the last one's of each text element reading Text (in
	// any letter case).
	TArray<TPair<float, float>> FindInkSpans(const FSlateWindowElementList& Elements, const FString& Text)
	{
		TArray<TPair<float, float>> Spans;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			if (Element.GetElementType() != FSlateDrawElement::EElementType::ET_Text || !Element.Text.Equals(Text, ESearchCase::IgnoreCase))
			{
				continue;
			}
			TPair<float, float> Span(TNumericLimits<float>::Max(), TNumericLimits<float>::Lowest());
			for (const FGlyphInk& Ink : FindGlyphInks(Element))
			{
				Span.Key = FMath::Min(Span.Key, Ink.Left);
				Span.Value = FMath::Max(Span.Value, Ink.Right);
			}
			if (Span.Key <= Span.Value)
			{
				Spans.Add(Span);
			}
		}
		return Spans;
	}

	bool WriteSheetPicture(const StandIn::FRenderedImage& Image, const FString& Name)
	{
		const FString Folder = FString(TEXT(TAVRO_PICTURES_DIR)) / TEXT("shipped-themes");
		IFileManager::Get().MakeDirectory(*Folder, true);
		return StandIn::WritePng(Folder / Name, Image.Width, Image.Height, Image.Pixels);
	}
}

class FShippedThemeSheetTest : public FScreensTest
{
};

TEST_F(FShippedThemeSheetTest, TheMainMenuInEachShippedStyleOnOneContactSheet)
{
	// The plugin's own recipes and style set, as a game without recipes of its own has them.
	StartGame(1);
	FZQRuntime& Runtime = RequireEngineRuntime();
	// The fonts' own advances, as the game lays text out: the fixed rule's half-em advances would
	// pile a full-em pixel font's letters on one another.
	StandIn::SetFontMeasurer(StandIn::EFontMeasurer::RealFonts);
	constexpr int32 Columns = 5;
	constexpr int32 Thumb = 2;
	const int32 CellW = int32(Pixels.X) / Thumb;
	const int32 CellH = int32(Pixels.Y) / Thumb;
	constexpr int32 NumStyles = UE_ARRAY_COUNT(ShippedStyles);
	StandIn::FRenderedImage Sheet;
	Sheet.Width = Columns * CellW;
	Sheet.Height = (NumStyles + Columns - 1) / Columns * CellH;
	Sheet.Pixels.SetNumZeroed(Sheet.Width * Sheet.Height);
	TArray<TArray<FColor>> Seen;

	for (int32 Index = 0; Index < NumStyles; ++Index)
	{
		const TCHAR* Style = ShippedStyles[Index];
		SCOPED_TRACE(ScreensTest::U8(Style));
		FScreenOptions Options;
		Options.ThemeId = Style;
		const TSharedRef<SZQMenuScreen> Screen = MakeScreen(&Runtime, Options);
		Screen->Open();
		Frames(*Screen, 40);
		ASSERT_TRUE(Screen->GetSkin().IsValid());
		const FZQMenuSkin& Skin = *Screen->GetSkin();
		ASSERT_EQ(Skin.GetThemeId(), FString(Style));
		ASSERT_GE(Screen->GetItems().Num(), 2);
		// The menu screen dims what lies under it; here that is the style's own ground.
		StandIn::FRenderOptions Render;
		Render.ClearColor = Skin.GetColor("bg", FLinearColor::Black);
		StandIn::FRenderedImage Image;
		ASSERT_TRUE(StandIn::RenderFrame(Elements, int32(Pixels.X), int32(Pixels.Y), Render, Image));
		EXPECT_TRUE(WriteSheetPicture(Image, FString::Printf(TEXT("main-menu-%s.png"), Style)));

		// The backdrop holds the style's ground: its dim, glows, grid and vignette leave much of the
		// picture at the style's bg.
		const FColor Ground = Render.ClearColor.ToFColor(true);
		const int32 AtGround = CountSheetNear(Image, FIntRect(0, 0, Image.Width, Image.Height), Ground, 6);
		EXPECT_GE(AtGround, Image.Width * Image.Height / 4) << "pixels at " << ScreensTest::U8(Ground.ToHex());

		// The focused item shows the style's focus colour, where the style puts it: its focus box's
		// fill, border or edge bars as they compose over what an unfocused item stands on, or its
		// focused label; the unfocused item shows far less of it.
		const FIntRect Focused = SheetItemPixels(*Screen, Screen->GetFocusIndex());
		const int32 OtherIndex = Screen->GetFocusIndex() == 0 ? 1 : 0;
		const FIntRect Other = SheetItemPixels(*Screen, OtherIndex);
		const FZQBoxStyle Focus = Screen->GetFocusBoxStyle(EZQStyleState::None, 0.0f);
		const FLinearColor Under = FLinearColor(Image.GetPixel(Other.Max.X - 2, (Other.Min.Y + Other.Max.Y) / 2));
		TArray<FLinearColor> Candidates;
		const auto AddFill = [&](const FZQFill& Fill, float Width) {
			const FLinearColor Colour = Fill.GetAverageColor();
			const float Alpha = FMath::Clamp(Colour.A * Focus.Opacity, 0.0f, 1.0f);
			if (Fill.IsVisible() && Width > 0.0f && Alpha > 0.05f)
			{
				Candidates.Add(Under + (FLinearColor(Colour.R, Colour.G, Colour.B, 1.0f) - Under) * Alpha);
			}
		};
		AddFill(Focus.Background, 1.0f);
		AddFill(Focus.Border.Fill, Focus.Border.Width);
		for (const FZQBorderSide* Side : {&Focus.BorderLeft, &Focus.BorderRight, &Focus.BorderTop, &Focus.BorderBottom})
		{
			AddFill(Side->Fill, Side->Width);
		}
		const FLinearColor FocusedText = Screen->GetItemTextStyle(OtherIndex, 0.0f, 1.0f, 0.0f).Color;
		Candidates.Add(FLinearColor(FocusedText.R, FocusedText.G, FocusedText.B, 1.0f));
		FString Found;
		for (const FLinearColor& Candidate : Candidates)
		{
			const FColor Expected = Candidate.ToFColor(true);
			const int32 InFocused = CountSheetNear(Image, Focused, Expected, 10);
			const int32 InOther = CountSheetNear(Image, Other, Expected, 10);
			if (InFocused >= 20 && InFocused > 3 * InOther + 5)
			{
				Found = Expected.ToHex();
				break;
			}
		}
		EXPECT_FALSE(Found.IsEmpty()) << "no focus colour of " << Candidates.Num() << " on the focused item";

		// The title is drawn: ink against the title area's own ground.
		const TSharedPtr<SWidget>& Title = Screen->GetTitleWidget();
		ASSERT_TRUE(Title.IsValid());
		const FGeometry& TitleGeometry = Title->GetPaintSpaceGeometry();
		const FVector2D TitleMin = TitleGeometry.LocalToAbsolute(FVector2D(0.0, 0.0));
		const FVector2D TitleMax = TitleGeometry.LocalToAbsolute(TitleGeometry.GetLocalSize());
		const FIntRect TitleArea(int32(TitleMin.X), int32(TitleMin.Y), int32(TitleMax.X), int32(TitleMax.Y));
		ASSERT_GT(TitleArea.Area(), 0);
		const FColor TitleGround = Image.GetPixel(TitleArea.Min.X, TitleArea.Min.Y);
		EXPECT_GT(TitleArea.Area() - CountSheetNear(Image, TitleArea, TitleGround, 24), 60) << "title ink";
		// ... and inside the panel where the style draws one, shadows and all, however wide its
		// font's letters are.
		const TArray<TPair<float, float>> TitleSpans = FindInkSpans(Elements, Screen->GetTitle().ToString());
		EXPECT_FALSE(TitleSpans.IsEmpty());
		const FZQBoxStyle Panel = Skin.GetBoxStyle(Screen->GetScreenPart());
		if (Panel.Background.IsVisible() || (Panel.Border.Fill.IsVisible() && Panel.Border.Width > 0.0f))
		{
			const FGeometry& PanelGeometry = Screen->GetPanelBox()->GetPaintSpaceGeometry();
			const double PanelLeft = PanelGeometry.LocalToAbsolute(FVector2D(0.0, 0.0)).X + Panel.Border.Width;
			const double PanelRight = PanelGeometry.LocalToAbsolute(PanelGeometry.GetLocalSize()).X - Panel.Border.Width;
			for (const TPair<float, float>& Span : TitleSpans)
			{
				EXPECT_GE(Span.Key, PanelLeft) << "title ink past the panel's left edge";
				EXPECT_LE(Span.Value, PanelRight) << "title ink past the panel's right edge";
			}
		}

		// Letters stand side by side as their fonts space them: no letter's ink runs far into the next one's.
		const FLetterOverlap Overlap = FindWorstLetterOverlap(Elements);
		EXPECT_LE(Overlap.Share, 0.15f) << ScreensTest::U8(Overlap.Text);

		// No two styles draw the same picture.
		for (const TArray<FColor>& Earlier : Seen)
		{
			EXPECT_NE(Earlier, Image.Pixels);
		}
		Seen.Add(Image.Pixels);

		// The sheet's cell: each block of Thumb x Thumb pixels averaged.
		const int32 Left = (Index % Columns) * CellW;
		const int32 Top = (Index / Columns) * CellH;
		for (int32 Y = 0; Y < CellH; ++Y)
		{
			for (int32 X = 0; X < CellW; ++X)
			{
				int32 R = 0, G = 0, B = 0;
				for (int32 V = 0; V < Thumb; ++V)
				{
					for (int32 U = 0; U < Thumb; ++U)
					{
						const FColor Pixel = Image.GetPixel(X * Thumb + U, Y * Thumb + V);
						R += Pixel.R;
						G += Pixel.G;
						B += Pixel.B;
					}
				}
				const int32 N = Thumb * Thumb;
				Sheet.Pixels[(Top + Y) * Sheet.Width + Left + X] = FColor(uint8(R / N), uint8(G / N), uint8(B / N), 255);
			}
		}
	}
	EXPECT_TRUE(WriteSheetPicture(Sheet, TEXT("main-menu-contact-sheet.png")));
}
