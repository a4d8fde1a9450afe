// Images as the plugin draws them: a texture through an image brush, dynamic images made from raw
// pixels, and the renderer's resource handles of each kind of brush.

#include "Brushes/SlateColorBrush.h"
#include "Brushes/SlateDynamicImageBrush.h"
#include "Brushes/SlateImageBrush.h"
#include "EngineTestHarness.h"
#include "Engine/Texture2D.h"
#include "Framework/Application/SlateApplication.h"
#include "Rendering/DrawElements.h"
#include "Rendering/SlateRenderer.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/TextureStandIn.h"
#include "Styling/CoreStyle.h"
#include "Styling/ISlateStyle.h"
#include "Widgets/Images/SImage.h"

class FSlateImageTest : public FEngineTest
{
};

TEST_F(FSlateImageTest, ATextureDrawsThroughAnImageBrushAtTheBrushsSize)
{
	UTexture2D* Logo = NewObject<UTexture2D>();
	TArray<FColor> Pixels;
	// Six pixels are exactly 3 x 2, while the 3 x 3 tried below would need nine.
	Pixels.SetNumZeroed(6);
	ASSERT_TRUE(StandIn::SetTexturePixels(*Logo, 3, 2, Pixels));
	EXPECT_FALSE(StandIn::SetTexturePixels(*Logo, 3, 3, Pixels)) << "too few pixels for the size";
	// The size is still 3 x 2, so the refused call left the texture as it was.
	EXPECT_EQ(Logo->GetSizeX(), 3);
	EXPECT_EQ(Logo->GetSizeY(), 2);

	// Drawn through an image brush on the texture, at the brush's size, by an image widget.
	const FSlateImageBrush Brush(Logo, FVector2D(48.0, 32.0));
	// The widget is given the brush by pointer, so the brush must outlive it.
	const TSharedRef<SImage> Image = SNew(SImage).Image(&Brush);
	FSlateWindowElementList Elements;
	StandIn::LayOutAndPaint(*Image, FVector2D(48.0, 32.0), 1.0f, Elements);
	ASSERT_EQ(Elements.Num(), 1);
	const FSlateDrawElement& Box = Elements.GetElement(0);
	EXPECT_EQ(Box.GetElementType(), FSlateDrawElement::EElementType::ET_Box);
	// The element's brush leads back to the texture object itself.
	EXPECT_EQ(Box.Brush.GetResourceObject(), Logo);
	EXPECT_EQ(Box.Brush.GetDrawType(), ESlateBrushDrawType::Image);
	// The widget wants the brush's 48 x 32, not the texture's 3 x 2.
	EXPECT_EQ(Image->GetDesiredSize(), FVector2D(48.0, 32.0));
}

TEST_F(FSlateImageTest, DynamicImagesAndEveryKindOfBrushHaveTheRenderersResourceHandles)
{
	// 4 x 4 pixels of four bytes each, 64 bytes in all.
	const TArray<uint8> Grain = [] {
		TArray<uint8> Bytes;
		for (int32 Index = 0; Index < 4 * 4 * 4; ++Index)
		{
			Bytes.Add(255);
		}
		return Bytes;
	}();
	// Has to run before the application is created below, because the refusal depends on there
	// being no renderer.
	EXPECT_FALSE(FSlateDynamicImageBrush::CreateWithImageData(TEXT("TavroSettings.Grain"), FVector2D(4.0, 4.0), Grain).IsValid()) << "no renderer without Slate";

	FSlateApplication::Create();
	FSlateRenderer& Renderer = *FSlateApplication::Get().GetRenderer();
	// The number is part of an FName, so this is a different name from the plain one tried above.
	const TSharedPtr<FSlateDynamicImageBrush> Dynamic = FSlateDynamicImageBrush::CreateWithImageData(FName(TEXT("TavroSettings.Grain"), 2), FVector2D(4.0, 4.0), Grain,
		FLinearColor::White, ESlateBrushTileType::Both, ESlateBrushImageType::FullColor);
	ASSERT_TRUE(Dynamic.IsValid());
	EXPECT_EQ(Dynamic->GetResourceName(), FName(TEXT("TavroSettings.Grain"), 2));
	EXPECT_EQ(Dynamic->GetImageSize(), FVector2D(4.0, 4.0));
	EXPECT_EQ(Dynamic->GetTiling(), ESlateBrushTileType::Both);
	EXPECT_EQ(Dynamic->GetDrawType(), ESlateBrushDrawType::Image);
	EXPECT_FALSE(FSlateDynamicImageBrush::CreateWithImageData(FName(TEXT("TavroSettings.Grain"), 2), FVector2D(4.0, 4.0), Grain).IsValid()) << "a name in use";
	// 8 x 8 pixels need 256 bytes and Grain has only 64. The name is new, so the size alone is the
	// reason for the refusal.
	EXPECT_FALSE(FSlateDynamicImageBrush::CreateWithImageData(TEXT("Short"), FVector2D(8.0, 8.0), Grain).IsValid()) << "too few bytes for the size";

	// The file has no size of its own; the 24 x 24 expected below is that of the brush.
	WriteProjectFile(TEXT("Content/Icon.svg"), TEXT("<svg/>"));
	UTexture2D* Texture = NewObject<UTexture2D>();
	UTexture2D* OtherTexture = NewObject<UTexture2D>();
	// Neither texture is given pixels, so the expected 16 x 8 can only come from the brush. Both
	// brushes have the same size, which leaves the texture as their only difference.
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
		// A reference, so the brushes declared above must live as long as the table.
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
		// This also holds for the invalid cases, where two empty handles compare equal.
		EXPECT_TRUE(Renderer.GetResourceHandle(Case.Brush) == Handle) << "one handle per resource";
		// An empty handle has no proxy to read a size from, so the size is checked for valid ones
		// only.
		if (Handle.IsValid())
		{
			EXPECT_EQ(Handle.GetResourceProxy()->ActualSize, Case.ActualSize);
		}
	}
	// Equal sizes do not make handles equal: the resource behind the brush decides.
	EXPECT_FALSE(Renderer.GetResourceHandle(OnTexture) == Renderer.GetResourceHandle(OnOtherTexture));
	EXPECT_TRUE(Renderer.GetResourceHandle(Colour) == Renderer.GetResourceHandle(*FCoreStyle::Get().GetBrush(TEXT("WhiteBrush"))));

	// A released dynamic image leaves its earlier handles empty, and its name free again.
	const FSlateResourceHandle GrainHandle = Renderer.GetResourceHandle(*Dynamic);
	// GrainHandle was taken before the release, so the next check shows that handles already given
	// out are emptied, not just later lookups.
	Dynamic->ReleaseResource();
	EXPECT_FALSE(GrainHandle.IsValid());
	EXPECT_FALSE(Renderer.GetResourceHandle(*Dynamic).IsValid());
	// The name can be used again although the Dynamic brush object still exists; releasing the
	// resource is enough.
	EXPECT_TRUE(FSlateDynamicImageBrush::CreateWithImageData(FName(TEXT("TavroSettings.Grain"), 2), FVector2D(4.0, 4.0), Grain).IsValid());
}
