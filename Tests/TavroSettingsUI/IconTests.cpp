// Icons and image brushes: pixel sizes, one brush per name or path and size, missing files asked
// about once, painting, and a flush that keeps brushes alive until the next tick.
#include "AllocationCounter.h"
#include "Brushes/SlateVectorImageBrush.h"
#include "Layout/Geometry.h"
#include "MenuTestSupport.h"
#include "Rendering/DrawElements.h"
#include "StandIn/FileStandIn.h"
#include "StandIn/PluginStandIn.h"

class FTavroIconTest : public FTavroMenuTest
{
protected:
	FString IconsDir() const { return ResourcesDir() + TEXT("icons/"); }
};

TEST_F(FTavroIconTest, BrushesAreMadeAtWholePixelSizesFrom1To1024)
{
	WriteFile(IconsDir() + TEXT("gear.svg"), SquareSvg());
	const struct
	{
		float Size;
		int32 Pixels;
	} Cases[] = {{19.5f, 20}, {20.4f, 20}, {19.4f, 19}, {0.2f, 1}, {-3.0f, 1}, {5000.0f, 1024}, {std::numeric_limits<float>::quiet_NaN(), 1}};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Size);
		EXPECT_EQ(ZQIcons::GetPixelSize(Case.Size), Case.Pixels);
		const FSlateBrush* Brush = ZQIcons::GetIconBrush(TEXT("gear"), Case.Size);
		ASSERT_NE(Brush, nullptr);
		EXPECT_EQ(Brush->ImageSize, FVector2D(Case.Pixels, Case.Pixels));
		EXPECT_EQ(Brush->GetResourceName(), FName(IconsDir() + TEXT("gear.svg")));
		EXPECT_EQ(Brush->TintColor.GetSpecifiedColor(), FLinearColor::White);
	}
	// 19.5 and 20.4 share the 20-pixel brush.
	EXPECT_EQ(ZQIcons::GetIconBrush(TEXT("gear"), 19.5f), ZQIcons::GetIconBrush(TEXT("gear"), 20.4f));
	EXPECT_EQ(FZQIconCache::Get().Brushes.Num(), 4);
	// A kept icon is found again without building its key.
	{
		const FAllocationCounter Counter;
		ZQIcons::GetIconBrush(TEXT("gear"), 20.0f);
		EXPECT_EQ(Counter.GetCount(), 0);
	}
	// The same file as an image path is a brush of its own.
	const FSlateBrush* Image = ZQIcons::GetImageBrush(IconsDir() + TEXT("gear.svg"), 20.0f);
	EXPECT_NE(Image, ZQIcons::GetIconBrush(TEXT("gear"), 20.0f));
	EXPECT_EQ(FZQIconCache::Get().Brushes.Num(), 5);
}

TEST_F(FTavroIconTest, MissingFilesAreAskedAboutOncePerProcess)
{
	const FString MissingIcon = IconsDir() + TEXT("missing.svg");
	const FString MissingImage = GlyphsDir() + TEXT("missing.svg");
	const TArray<FString> Asked = RecordFileCalls([&MissingImage] {
		for (int32 Index = 0; Index < 3; ++Index)
		{
			EXPECT_EQ(ZQIcons::GetIconBrush(TEXT("missing"), 16.0f + Index), nullptr);
			EXPECT_EQ(ZQIcons::GetImageBrush(MissingImage, 16.0f + Index), nullptr);
		}
	});
	EXPECT_EQ(CountCalls(Asked, MissingIcon), 1);
	EXPECT_EQ(CountCalls(Asked, MissingImage), 1);
	// A file added later is not seen: the process remembers it as missing.
	WriteFile(MissingIcon, SquareSvg());
	EXPECT_EQ(ZQIcons::GetIconBrush(TEXT("missing"), 16.0f), nullptr);
	EXPECT_EQ(ZQIcons::GetIconBrush(NAME_None, 16.0f), nullptr);
	EXPECT_EQ(ZQIcons::GetImageBrush(FString(), 16.0f), nullptr);
}

TEST_F(FTavroIconTest, TheIconsFolderIsFixedAtTheFirstRequest)
{
	WriteFile(IconsDir() + TEXT("gear.svg"), SquareSvg());
	StandIn::RemovePlugin(TEXT("TavroSettings"));
	EXPECT_EQ(ZQIcons::GetIconBrush(TEXT("gear"), 16.0f), nullptr);
	// Without a resources folder at the first request there are no icons, even once it is found.
	StandIn::AddPlugin(TEXT("TavroSettings"), PluginDir().LeftChop(1));
	EXPECT_EQ(ZQIcons::GetIconBrush(TEXT("gear"), 16.0f), nullptr);
	EXPECT_TRUE(FZQIconCache::Get().bIconsFolderSet);
	EXPECT_FSTREQ(FZQIconCache::Get().IconsFolder, FString());
}

TEST_F(FTavroIconTest, IconsPaintAsBoxesInTheGeometrysSpace)
{
	WriteFile(IconsDir() + TEXT("gear.svg"), SquareSvg());
	FSlateWindowElementList Elements;
	const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(200, 100), FSlateLayoutTransform(2.0f, FVector2D(10, 20)));
	ZQPaint::DrawIcon(Elements, 3, Geometry, TEXT("gear"), FVector2f(5, 6), 24.0f, FLinearColor(1, 0, 0, 0.5f));
	// Nothing, and no brush made, at size 0 or a tint of alpha 0.001.
	ZQPaint::DrawIcon(Elements, 3, Geometry, TEXT("gear"), FVector2f(5, 6), 0.0f, FLinearColor::White);
	ZQPaint::DrawIcon(Elements, 3, Geometry, TEXT("gear"), FVector2f(5, 6), 30.0f, FLinearColor(1, 1, 1, 0.001f));
	ZQPaint::DrawImage(Elements, 4, Geometry, IconsDir() + TEXT("gear.svg"), FVector2f(0, 0), 10.0f, FLinearColor(1, 1, 1, 0.001f));
	ZQPaint::DrawImage(Elements, 4, Geometry, IconsDir() + TEXT("gear.svg"), FVector2f(1, 2), 10.0f, FLinearColor::White);
	ASSERT_EQ(Elements.Num(), 2);
	const FSlateDrawElement& Icon = Elements.GetElement(0);
	EXPECT_EQ(Icon.GetLayer(), 3);
	EXPECT_EQ(Icon.GetPosition(), FVector2D(20, 32));
	EXPECT_EQ(Icon.GetLocalSize(), FVector2D(24, 24));
	EXPECT_EQ(Icon.GetScale(), 2.0f);
	EXPECT_EQ(Icon.GetDrawEffects(), ESlateDrawEffect::None);
	const FSlateDrawElement& Image = Elements.GetElement(1);
	EXPECT_EQ(Image.GetLayer(), 4);
	EXPECT_EQ(Image.GetPosition(), FVector2D(12, 24));
	EXPECT_EQ(FZQIconCache::Get().Brushes.Num(), 2);
}

TEST_F(FTavroIconTest, AFlushKeepsTheBrushesAliveUntilTheNextTick)
{
	WriteFile(GlyphsDir() + TEXT("a.svg"), SquareSvg());
	FZQIconCache& Cache = FZQIconCache::Get();
	const FString Path = GlyphsDir() + TEXT("a.svg");
	const FSlateBrush* First = ZQIcons::GetImageBrush(Path, 1.0f);
	const TWeakPtr<FSlateVectorImageBrush> Weak = *Cache.Brushes.Find(FString::Printf(TEXT("%s@1"), *Path));
	for (int32 Pixels = 2; Pixels <= 4096; ++Pixels)
	{
		ZQIcons::GetImageBrush(Path, float(Pixels));
	}
	// Sizes are held to 1024, so the cache holds 1,024 brushes of the one file.
	EXPECT_EQ(Cache.Brushes.Num(), 1024);
	for (int32 Index = 0; Index < 3072; ++Index)
	{
		Cache.Brushes.Add(FString::Printf(TEXT("filler@%d"), Index), MakeShared<FSlateVectorImageBrush>(Path, FVector2D(1, 1)));
	}
	ASSERT_EQ(Cache.Brushes.Num(), 4096);
	WriteFile(GlyphsDir() + TEXT("b.svg"), SquareSvg());
	ZQIcons::GetImageBrush(GlyphsDir() + TEXT("b.svg"), 8.0f);
	EXPECT_EQ(Cache.Brushes.Num(), 1);
	// The flushed brush is still there for a frame that already points at it.
	ASSERT_TRUE(Weak.IsValid());
	EXPECT_EQ(Weak.Pin().Get(), First);
	Tick();
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_EQ(FTSTicker::GetCoreTicker().GetNumTickers(), 0);
}
