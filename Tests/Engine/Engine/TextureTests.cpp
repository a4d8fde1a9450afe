// Textures as the plugin loads them: a PNG in the project's Content folder is a texture asset,
// loaded through a soft reference with its size and pixels; PNG files read and written whole.

#include "EngineGameTest.h"
#include "Engine/Texture2D.h"
#include "StandIn/TextureStandIn.h"
#include "UObject/SoftObjectPtr.h"

#include <string>

namespace
{
	// A 3 x 2 image: red, green, blue over half-transparent white, black and clear.
	TArray<FColor> SmallImage()
	{
		// The pixels run row by row from the top left. Those without a fourth value are opaque, so
		// the last two are both black and differ only in alpha, which shows that transparency is
		// kept.
		return {FColor(255, 0, 0), FColor(0, 255, 0), FColor(0, 0, 255), FColor(255, 255, 255, 128), FColor(0, 0, 0), FColor(0, 0, 0, 0)};
	}

	// Cuts each character down to one byte, which is correct for plain ASCII paths such as the
	// ones used here.
	std::string PathText(const TCHAR* Path)
	{
		std::string Result;
		for (; *Path; ++Path)
		{
			Result += static_cast<char>(*Path);
		}
		return Result;
	}
}

class FTextureTest : public FEngineGameTest
{
};

TEST_F(FTextureTest, APngInContentLoadsThroughASoftReferenceAsATextureOfItsSizeAndPixels)
{
	const TArray<FColor> Pixels = SmallImage();
	// Content/UI/Logo.png is what the asset path /Game/UI/Logo.Logo refers to: /Game stands for
	// the Content folder, and the file's base name serves as both package and object name.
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
		SCOPED_TRACE(PathText(Case.Path));
		// FindObject looks only among objects already in memory, so null here shows that neither
		// the file's presence nor the game's start has loaded the texture.
		EXPECT_EQ(FindObject<UTexture2D>(nullptr, Case.Path), nullptr) << "not loaded before it is asked for";
		const TSoftObjectPtr<UTexture2D> Reference(FSoftObjectPath(Case.Path));
		UTexture2D* Texture = Reference.LoadSynchronous();
		ASSERT_EQ(Texture != nullptr, Case.bLoads);
		if (Texture)
		{
			EXPECT_EQ(Texture->GetSizeX(), Case.SizeX);
			EXPECT_EQ(Texture->GetSizeY(), Case.SizeY);
			// After the load the same reference resolves through Get, which does not load anything
			// by itself.
			EXPECT_EQ(Reference.Get(), Texture);
		}
	}
	// Only the file that exists but cannot be decoded logs this line.
	EXPECT_EQ(CountLogLinesContaining(TEXT("Broken.png: not a PNG")), 1);

	UTexture2D* Logo = TSoftObjectPtr<UTexture2D>(FSoftObjectPath(TEXT("/Game/UI/Logo.Logo"))).LoadSynchronous();
	ASSERT_NE(Logo, nullptr);
	const TArrayView<const FColor> Loaded = StandIn::GetTexturePixels(*Logo);
	// An assertion, because the loop below indexes Loaded by the number of expected pixels.
	ASSERT_EQ(Loaded.Num(), Pixels.Num());
	for (int32 Index = 0; Index < Pixels.Num(); ++Index)
	{
		EXPECT_EQ(Loaded[Index], Pixels[Index]) << "pixel " << Index;
	}
}

TEST_F(FTextureTest, ReadingAPngKeepsEveryPixelAndRefusesWhatIsNotOne)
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
	// The valid write comes first and the refused ones go to the same file. The read afterwards
	// still finds the 3 x 2 image, so a refused write does not touch an existing file. Six pixels
	// are too few for 3 x 3, which needs nine.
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
	// A file that holds no image and a file that does not exist are refused alike.
	EXPECT_FALSE(StandIn::ReadPng(GetProjectDir() / TEXT("Saved/Text.png"), Width, Height, Read));
	EXPECT_FALSE(StandIn::ReadPng(GetProjectDir() / TEXT("Saved/None.png"), Width, Height, Read));
	// Width still holds the 3 from the successful read. This differs from loading a save slot,
	// where a failed load empties its output.
	EXPECT_EQ(Width, 3) << "a refused read leaves its outputs alone";
}
