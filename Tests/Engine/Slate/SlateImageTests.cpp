// Images as the plugin draws them: a PNG in the project's Content folder loaded through a soft
// reference as a texture of its size, drawn through an image brush; dynamic images made from raw
// pixels; and the renderer's resource handles of each kind of brush.

#include "Brushes/SlateColorBrush.h"
#include "Brushes/SlateDynamicImageBrush.h"
#include "Brushes/SlateImageBrush.h"
#include "EngineGameTest.h"
#include "Engine/Texture2D.h"
#include "Framework/Application/SlateApplication.h"
#include "Rendering/DrawElements.h"
#include "Rendering/SlateRenderer.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/TextureStandIn.h"
#include "Styling/CoreStyle.h"
#include "Styling/ISlateStyle.h"
#include "UObject/SoftObjectPtr.h"
#include "Widgets/Images/SImage.h"
#include "SlateTestText.h"

namespace
{
	// A 3 x 2 image: red, green, blue over half-transparent white, black and clear.
	TArray<FColor> SmallImage()
	{
		return {FColor(255, 0, 0), FColor(0, 255, 0), FColor(0, 0, 255), FColor(255, 255, 255, 128), FColor(0, 0, 0), FColor(0, 0, 0, 0)};
	}
}

class FSlateImageTest : public FEngineGameTest
{
};

TEST_F(FSlateImageTest, APngInContentLoadsThroughASoftReferenceAsATextureOfItsSizeAndDrawsThroughAnImageBrush)
{
	const TArray<FColor> Pixels = SmallImage();
	ASSERT_TRUE(StandIn::WritePng(GetProjectDir() / TEXT("Content/UI/Logo.png"), 3, 2, Pixels));
	WriteProjectFile(TEXT("Content/UI/Broken.png"), TEXT("not a PNG"));
	StartGame(1);

	struct FCase
	{
		const TCHAR* Path;
		int32 SizeX;
		int32 SizeY;
		bool bLoads;
	};
	const FCase Cases[] = {
		{TEXT("/Game/UI/Logo.Logo"), 3, 2, true},
		{TEXT("/Game/UI/Broken.Broken"), 0, 0, false},
		{TEXT("/Game/UI/Missing.Missing"), 0, 0, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Ascii(Case.Path));
		EXPECT_EQ(FindObject<UTexture2D>(nullptr, Case.Path), nullptr) << "not loaded before it is asked for";
		const TSoftObjectPtr<UTexture2D> Reference(FSoftObjectPath(Case.Path));
		UTexture2D* Texture = Reference.LoadSynchronous();
		ASSERT_EQ(Texture != nullptr, Case.bLoads);
		if (Texture)
		{
			EXPECT_EQ(Texture->GetSizeX(), Case.SizeX);
			EXPECT_EQ(Texture->GetSizeY(), Case.SizeY);
			EXPECT_EQ(Reference.Get(), Texture);
		}
	}
	EXPECT_EQ(CountLogLinesContaining(TEXT("Broken.png: not a PNG")), 1);

	UTexture2D* Logo = TSoftObjectPtr<UTexture2D>(FSoftObjectPath(TEXT("/Game/UI/Logo.Logo"))).LoadSynchronous();
	ASSERT_NE(Logo, nullptr);
	const TArrayView<const FColor> Loaded = StandIn::GetTexturePixels(*Logo);
	ASSERT_EQ(Loaded.Num(), Pixels.Num());
	for (int32 Index = 0; Index < Pixels.Num(); ++Index)
	{
		EXPECT_EQ(Loaded[Index], Pixels[Index]) << "pixel " << Index;
	}

	// Drawn through an image brush on the texture, at the brush's size, by an image widget.
	const FSlateImageBrush Brush(Logo, FVector2D(48.0, 32.0));
	const TSharedRef<SImage> Image = SNew(SImage).Image(&Brush);
	FSlateWindowElementList Elements;
	StandIn::LayOutAndPaint(*Image, FVector2D(48.0, 32.0), 1.0f, Elements);
	ASSERT_EQ(Elements.Num(), 1);
	const FSlateDrawElement& Box = Elements.GetElement(0);
	EXPECT_EQ(Box.GetElementType(), FSlateDrawElement::EElementType::ET_Box);
	EXPECT_EQ(Box.Brush.GetResourceObject(), Logo);
	EXPECT_EQ(Box.Brush.GetDrawType(), ESlateBrushDrawType::Image);
	EXPECT_EQ(Image->GetDesiredSize(), FVector2D(48.0, 32.0));
}

TEST_F(FSlateImageTest, ReadingAPngKeepsEveryPixelAndRefusesWhatIsNotOne)
{
	const FString File = GetProjectDir() / TEXT("Saved/Image.png");
	const TArray<FColor> Pixels = SmallImage();
	struct FCase
	{
		const char* What;
		int32 Width;
		int32 Height;
		bool bWrites;
	};
	const FCase Writes[] = {
		{"the pixels of its size", 3, 2, true},
		{"too few pixels for its size", 3, 3, false},
		{"no pixels", 0, 0, false},
		{"wider than a texture can be", StandIn::MaxTextureSize + 1, 1, false},
	};
	for (const FCase& Case : Writes)
	{
		SCOPED_TRACE(Case.What);
		EXPECT_EQ(StandIn::WritePng(File, Case.Width, Case.Height, Pixels), Case.bWrites);
	}
	int32 Width = 0;
	int32 Height = 0;
	TArray<FColor> Read;
	ASSERT_TRUE(StandIn::ReadPng(File, Width, Height, Read));
	EXPECT_EQ(Width, 3);
	EXPECT_EQ(Height, 2);
	EXPECT_EQ(Read, Pixels);

	WriteProjectFile(TEXT("Saved/Text.png"), TEXT("\x89PNG but no more"));
	EXPECT_FALSE(StandIn::ReadPng(GetProjectDir() / TEXT("Saved/Text.png"), Width, Height, Read));
	EXPECT_FALSE(StandIn::ReadPng(GetProjectDir() / TEXT("Saved/None.png"), Width, Height, Read));
	EXPECT_EQ(Width, 3) << "a refused read leaves its outputs alone";
}

TEST_F(FSlateImageTest, DynamicImagesAndEveryKindOfBrushHaveTheRenderersResourceHandles)
{
	const TArray<uint8> Grain = [] {
		TArray<uint8> Bytes;
		for (int32 Index = 0; Index < 4 * 4 * 4; ++Index)
		{
			Bytes.Add(255);
		}
		return Bytes;
	}();
	EXPECT_FALSE(FSlateDynamicImageBrush::CreateWithImageData(TEXT("TavroSettings.Grain"), FVector2D(4.0, 4.0), Grain).IsValid()) << "no renderer without Slate";

	FSlateApplication::Create();
	FSlateRenderer& Renderer = *FSlateApplication::Get().GetRenderer();
	const TSharedPtr<FSlateDynamicImageBrush> Dynamic = FSlateDynamicImageBrush::CreateWithImageData(FName(TEXT("TavroSettings.Grain"), 2), FVector2D(4.0, 4.0), Grain,
		FLinearColor::White, ESlateBrushTileType::Both, ESlateBrushImageType::FullColor);
	ASSERT_TRUE(Dynamic.IsValid());
	EXPECT_EQ(Dynamic->GetResourceName(), FName(TEXT("TavroSettings.Grain"), 2));
	EXPECT_EQ(Dynamic->GetImageSize(), FVector2D(4.0, 4.0));
	EXPECT_EQ(Dynamic->GetTiling(), ESlateBrushTileType::Both);
	EXPECT_EQ(Dynamic->GetDrawType(), ESlateBrushDrawType::Image);
	EXPECT_FALSE(FSlateDynamicImageBrush::CreateWithImageData(FName(TEXT("TavroSettings.Grain"), 2), FVector2D(4.0, 4.0), Grain).IsValid()) << "a name in use";
	EXPECT_FALSE(FSlateDynamicImageBrush::CreateWithImageData(TEXT("Short"), FVector2D(8.0, 8.0), Grain).IsValid()) << "too few bytes for the size";

	WriteProjectFile(TEXT("Content/Icon.svg"), TEXT("<svg/>"));
	UTexture2D* Texture = NewObject<UTexture2D>();
	UTexture2D* OtherTexture = NewObject<UTexture2D>();
	const FSlateImageBrush OnTexture(Texture, FVector2D(16.0, 8.0));
	const FSlateImageBrush OnOtherTexture(OtherTexture, FVector2D(16.0, 8.0));
	const FSlateImageBrush OnFile(GetProjectDir() / TEXT("Content/Icon.svg"), FVector2D(24.0, 24.0));
	const FSlateImageBrush OnMissingFile(GetProjectDir() / TEXT("Content/Missing.svg"), FVector2D(24.0, 24.0));
	const FSlateColorBrush Colour(FLinearColor::Red);
	FSlateBrush Nothing;
	Nothing.DrawAs = ESlateBrushDrawType::NoDrawType;

	struct FCase
	{
		const char* What;
		const FSlateBrush& Brush;
		bool bValid;
		FIntPoint ActualSize;
	};
	const FCase Cases[] = {
		{"a dynamic image", *Dynamic, true, FIntPoint(4, 4)},
		{"a texture", OnTexture, true, FIntPoint(16, 8)},
		{"an image file that exists", OnFile, true, FIntPoint(24, 24)},
		{"an image file that does not", OnMissingFile, false, FIntPoint(0, 0)},
		{"a colour: the white texture", Colour, true, FIntPoint(1, 1)},
		{"the core style's white brush", *FCoreStyle::Get().GetBrush(TEXT("WhiteBrush")), true, FIntPoint(1, 1)},
		{"a brush that draws nothing", Nothing, false, FIntPoint(0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		const FSlateResourceHandle Handle = Renderer.GetResourceHandle(Case.Brush);
		ASSERT_EQ(Handle.IsValid(), Case.bValid);
		EXPECT_TRUE(Renderer.GetResourceHandle(Case.Brush) == Handle) << "one handle per resource";
		if (Handle.IsValid())
		{
			EXPECT_EQ(Handle.GetResourceProxy()->ActualSize, Case.ActualSize);
		}
	}
	EXPECT_FALSE(Renderer.GetResourceHandle(OnTexture) == Renderer.GetResourceHandle(OnOtherTexture));
	EXPECT_TRUE(Renderer.GetResourceHandle(Colour) == Renderer.GetResourceHandle(*FCoreStyle::Get().GetBrush(TEXT("WhiteBrush"))));

	// A released dynamic image leaves its earlier handles empty, and its name free again.
	const FSlateResourceHandle GrainHandle = Renderer.GetResourceHandle(*Dynamic);
	Dynamic->ReleaseResource();
	EXPECT_FALSE(GrainHandle.IsValid());
	EXPECT_FALSE(Renderer.GetResourceHandle(*Dynamic).IsValid());
	EXPECT_TRUE(FSlateDynamicImageBrush::CreateWithImageData(FName(TEXT("TavroSettings.Grain"), 2), FVector2D(4.0, 4.0), Grain).IsValid());
}
