// The setting previews of the detail pane: the values they read from the settings they sample,
// the subtitle layout, image resolution under the read roots with its file-system calls, and the
// four previews drawn by the software renderer with pixel facts; PNGs under
// pictures/standalone-widgets.
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "StandIn/FileStandIn.h"
#include "StandIn/PluginStandIn.h"
#include "UI/SZQPreview.h"
#include "UI/ZQIcons.h"
#include "UI/ZQPreview.h"
#include "WidgetTestSupport.h"
#include "Widgets/Layout/SBox.h"
#include "ZQValue.h"

using namespace WidgetTest;

namespace
{
	int32 PreviewColorDistance(const FColor& A, const FColor& B)
	{
		return FMath::Max(FMath::Max(FMath::Abs(A.R - B.R), FMath::Abs(A.G - B.G)), FMath::Abs(A.B - B.B));
	}

	// The recipe of one page holding the declarations.
	std::string PreviewRecipe(const char* Declarations)
	{
		return std::string("zqset 1\npage access \"Access\" {\n") + Declarations + "\n}\n";
	}

	// A PNG's first bytes: the signature, IHDR's length and name, then the width and height.
	TArray<uint8> PngHeader(uint32 Width, uint32 Height, int32 Length = 24)
	{
		TArray<uint8> Bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
		for (const uint32 Value : {Width, Height})
		{
			for (int32 Shift = 24; Shift >= 0; Shift -= 8)
			{
				Bytes.Add(uint8((Value >> Shift) & 0xFF));
			}
		}
		Bytes.SetNum(Length);
		return Bytes;
	}
}

class FPreviewTest : public FWidgetTest
{
protected:
	void SetUp() override
	{
		FWidgetTest::SetUp();
		ZQPreview::EmptyImageCache();
		FZQIconCache::Get().Empty();
	}
	void TearDown() override
	{
		ZQPreview::EmptyImageCache();
		FZQIconCache::Get().Empty();
		FWidgetTest::TearDown();
	}

	// A runtime over the recipe of one page with those declarations alone.
	TSharedRef<FZQRuntime> RuntimeWith(const char* Declarations)
	{
		const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
		EXPECT_TRUE(UseRecipe(*Runtime, PreviewRecipe(Declarations))) << Declarations;
		return Runtime;
	}

	// The plugin moved to the test's own folder, so that its resources can be written.
	FString UseOwnPluginFolder()
	{
		const FString PluginDir = GetRootDir() + TEXT("Plugin/TavroSettings");
		IFileManager::Get().MakeDirectory(*(PluginDir / TEXT("Resources/TavroSettings")), true);
		StandIn::AddPlugin(TEXT("TavroSettings"), PluginDir);
		return PluginDir / TEXT("Resources/TavroSettings");
	}

	static void WriteBytes(const FString& Path, const TArray<uint8>& Bytes)
	{
		IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true);
		ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes, *Path)) << U8(Path);
	}

	static TSharedRef<SZQPreview> MakePreview(const TSharedPtr<FZQRuntime>& Runtime, const TCHAR* Kind, const FString& Argument = FString())
	{
		const TSharedRef<SZQPreview> Preview = MakeShared<SZQPreview>();
		FZQTextStyle Style;
		Style.Color = FLinearColor(0.9f, 0.92f, 0.95f, 1.0f);
		Preview->Construct(SZQPreview::FArguments().Runtime(Runtime).PreviewKind(FName(Kind)).PreviewArg(Argument).TextStyle(Style).Accent(FLinearColor(1.0f, 0.6f, 0.1f, 1.0f)));
		return Preview;
	}

	// The preview at its desired size, Inset from the corner of a frame as much larger, over the
	// background.
	static StandIn::FRenderedImage Render(const TSharedRef<SZQPreview>& Preview, const FLinearColor& Background, float Inset = 20.0f, const TCHAR* Picture = nullptr)
	{
		Preview->SlatePrepass(1.0f);
		const FVector2D Size = Preview->GetDesiredSize();
		const TSharedRef<SBox> Frame = SNew(SBox).Padding(FMargin(Inset))[SNew(SBox).WidthOverride(float(Size.X)).HeightOverride(float(Size.Y))[Preview]];
		const FVector2D FrameSize = Size + FVector2D(2.0 * Inset, 2.0 * Inset);
		FSlateWindowElementList Elements;
		Paint(*Frame, Elements, FrameSize);
		StandIn::FRenderOptions Options;
		Options.ClearColor = Background;
		StandIn::FRenderedImage Image;
		EXPECT_TRUE(StandIn::RenderFrame(Elements, int32(FrameSize.X), int32(FrameSize.Y), Options, Image));
		if (Picture)
		{
			EXPECT_TRUE(StandIn::WritePng(PictureFile(Picture), Image.Width, Image.Height, Image.Pixels));
		}
		return Image;
	}
};

TEST_F(FPreviewTest, TheSubtitleSampleTakesItsSizeFromTheSettingByItsRangeFormatOrWord)
{
	struct FCase
	{
		const char* Declaration;
		float Size;
	};
	const FCase Cases[] = {
		// A range up to 4 holds factors of 40.
		{"slider access.subtitle_size \"S\" { range 0.5 .. 2\n default 1.5 }", 60.0f},
		{"slider access.subtitle_size \"S\" { range 0 .. 4\n default 0.1 }", 20.0f},
		// Up to 100 with a percent format: percentages of 40.
		{"slider access.subtitle_size \"S\" { range 0 .. 100\n format percent\n default 80 }", 32.0f},
		// Otherwise a font size, 12 to 120.
		{"slider access.subtitle_size \"S\" { range 0 .. 100\n default 80 }", 80.0f},
		{"slider access.subtitle_size \"S\" { range 0 .. 200\n default 30 }", 30.0f},
		{"slider access.subtitle_size \"S\" { range 0 .. 200\n default 150 }", 120.0f},
		{"slider access.subtitle_size \"S\" { range 0 .. 200\n default 5 }", 12.0f},
		// Words of the table, in any letter case, else by the option's place.
		{"choice access.subtitle_size \"S\" { options { small \"S\"\n medium \"M\" }\n default small }", 32.0f},
		{"choice access.subtitle_size \"S\" { options { Normal \"N\"\n b \"B\" }\n default Normal }", 40.0f},
		{"choice access.subtitle_size \"S\" { options { a \"A\"\n LARGE \"L\" }\n default LARGE }", 48.0f},
		{"choice access.subtitle_size \"S\" { options { a \"A\"\n very_large \"V\" }\n default very_large }", 58.0f},
		{"choice access.subtitle_size \"S\" { options { tiny \"T\"\n mid \"M\"\n giant \"G\" }\n default mid }", 45.0f},
		{"choice access.subtitle_size \"S\" { options { tiny \"T\"\n mid \"M\"\n giant \"G\" }\n default giant }", 58.0f},
		{"choice access.subtitle_size \"S\" { options { only \"O\" }\n default only }", 45.0f},
		// Another kind of value, or no such setting.
		{"toggle access.subtitle_size \"S\" { default true }", 40.0f},
		{"toggle other \"O\"", 40.0f},
	};
	for (const FCase& Case : Cases)
	{
		const TSharedRef<FZQRuntime> Runtime = RuntimeWith(Case.Declaration);
		EXPECT_NEAR(ZQPreview::GetSubtitleScale(&Runtime.Get()), Case.Size, 1e-4f) << Case.Declaration;
	}
	EXPECT_EQ(ZQPreview::GetSubtitleScale(nullptr), 40.0f);
}

TEST_F(FPreviewTest, TheSubtitleBackgroundAndTheBrightnessGammaFollowTheirSettings)
{
	struct FCase
	{
		const char* Declaration;
		float Opacity;
	};
	const FCase Backgrounds[] = {
		{"toggle access.subtitle_background \"B\" { default true }", 0.75f},
		{"toggle access.subtitle_background \"B\" { default false }", 0.0f},
		{"slider access.subtitle_background \"B\" { range 0 .. 255\n default 51 }", 0.2f},
		{"slider access.subtitle_background \"B\" { range 0 .. 1\n default 0.4 }", 0.4f},
		{"choice access.subtitle_background \"B\" { options { none \"N\"\n Solid \"S\" }\n default Solid }", 0.88f},
		{"choice access.subtitle_background \"B\" { options { none \"N\"\n Solid \"S\" }\n default none }", 0.0f},
		{"choice access.subtitle_background \"B\" { options { low \"L\"\n on \"O\" }\n default low }", 0.35f},
		{"choice access.subtitle_background \"B\" { options { low \"L\"\n on \"O\" }\n default on }", 0.6f},
		{"choice access.subtitle_background \"B\" { options { a \"A\"\n b \"B\"\n c \"C\" }\n default c }", 0.9f},
		{"choice access.subtitle_background \"B\" { options { a \"A\"\n b \"B\"\n c \"C\" }\n default b }", 0.45f},
		{"toggle other \"O\"", 0.0f},
	};
	for (const FCase& Case : Backgrounds)
	{
		const TSharedRef<FZQRuntime> Runtime = RuntimeWith(Case.Declaration);
		EXPECT_NEAR(ZQPreview::GetSubtitleBackgroundOpacity(&Runtime.Get()), Case.Opacity, 1e-4f) << Case.Declaration;
	}

	// The middle of the range leaves the grey levels as they are; the top raises them to 0.5, the
	// bottom to 2.
	const FCase Gammas[] = {
		{"slider display.brightness \"B\" { range 0 .. 1\n default 0.5 }", 1.0f},
		{"slider display.brightness \"B\" { range 0 .. 1\n default 1 }", 0.5f},
		{"slider display.brightness \"B\" { range 0 .. 1\n default 0 }", 2.0f},
		{"slider display.brightness \"B\" { range 10 .. 20\n default 17.5 }", 0.70710677f},
		{"slider display.brightness \"B\" { range 0 .. 10\n default 10 }", 0.5f},
		{"toggle display.brightness \"B\" { default true }", 1.0f},
		{"toggle other \"O\"", 1.0f},
	};
	for (const FCase& Case : Gammas)
	{
		const TSharedRef<FZQRuntime> Runtime = RuntimeWith(Case.Declaration);
		EXPECT_NEAR(ZQPreview::GetBrightnessGamma(&Runtime.Get()), Case.Opacity, 1e-4f) << Case.Declaration;
	}

	// The sample follows a change of the value at once.
	const TSharedRef<FZQRuntime> Runtime = RuntimeWith("slider display.brightness \"B\" { range 0 .. 1\n default 0.5 }");
	ASSERT_EQ(Runtime->SetSettingValue(TEXT("display.brightness"), zq::Value::FromNumber(1.0), true, nullptr), 1);
	EXPECT_NEAR(ZQPreview::GetBrightnessGamma(&Runtime.Get()), 0.5f, 1e-4f);
}

TEST_F(FPreviewTest, SubtitleWordsAreSetGreedilyAndShrinkByTenthsToTwoLinesNeverBelowThreeTenths)
{
	using FMeasures = SZQPreview::FSubtitleMeasures;
	const auto Measures = [](std::initializer_list<float> Words, float Space, float Prefix, float Height) {
		FMeasures Out;
		for (const float Word : Words)
		{
			Out.WordWidths.Add(Word);
		}
		Out.SpaceWidth = Space;
		Out.PrefixWidth = Prefix;
		Out.TextHeight = Height;
		return Out;
	};
	struct FCase
	{
		const char* Name;
		FMeasures Words;
		FVector2f Size;
		float Scale;
		// Each line's first word and count, and its width.
		TArray<TPair<int32, int32>> Lines;
		TArray<float> Widths;
	};
	const FCase Cases[] = {
		// 50 + 100 + 10 + 100 fits 268; the third word starts the second line.
		{"two lines", Measures({100.0f, 100.0f, 100.0f}, 10.0f, 50.0f, 30.0f), FVector2f(300.0f, 160.0f), 1.0f, {{0, 2}, {2, 1}}, {260.0f, 100.0f}},
		// A first word wider than the line still starts it.
		{"wide first word", Measures({900.0f}, 10.0f, 0.0f, 30.0f), FVector2f(2000.0f, 160.0f), 1.0f, {{0, 1}}, {900.0f}},
		// Five words of 300 take two lines of 408 at 0.9^8: 920 f <= 408.
		{"shrunk", Measures({300.0f, 300.0f, 300.0f, 300.0f, 300.0f}, 10.0f, 0.0f, 30.0f), FVector2f(440.0f, 160.0f), 0.43046721f, {{0, 3}, {3, 2}},
			{920.0f * 0.43046721f, 610.0f * 0.43046721f}},
		// One line too tall for the height until 1.1 x 80 f + 10 + 6 <= 100.
		{"tall", Measures({10.0f}, 5.0f, 0.0f, 80.0f), FVector2f(440.0f, 100.0f), 0.9f, {{0, 1}}, {9.0f}},
		{"taller", Measures({10.0f}, 5.0f, 0.0f, 200.0f), FVector2f(440.0f, 100.0f), 0.34867844f, {{0, 1}}, {3.4867844f}},
		// Never below 0.3.
		{"floor", Measures({1000.0f, 1000.0f, 1000.0f, 1000.0f}, 10.0f, 0.0f, 30.0f), FVector2f(440.0f, 160.0f), 0.3f, {{0, 1}, {1, 1}, {2, 1}, {3, 1}},
			{300.0f, 300.0f, 300.0f, 300.0f}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const SZQPreview::FSubtitleLayout Layout = SZQPreview::FitSubtitles(Case.Words, Case.Size);
		EXPECT_NEAR(Layout.Scale, Case.Scale, 1e-4f);
		EXPECT_NEAR(Layout.LineHeight, 1.1f * Case.Scale * Case.Words.TextHeight, 1e-3f);
		ASSERT_EQ(Layout.Lines.Num(), Case.Lines.Num());
		for (int32 Index = 0; Index < Case.Lines.Num(); ++Index)
		{
			EXPECT_EQ(Layout.Lines[Index].FirstWord, Case.Lines[Index].Key) << Index;
			EXPECT_EQ(Layout.Lines[Index].NumWords, Case.Lines[Index].Value) << Index;
			EXPECT_NEAR(Layout.Lines[Index].Width, Case.Widths[Index], 1e-2f) << Index;
		}
	}
}

TEST_F(FPreviewTest, ImagesAreFoundOnceEachUnderTheReadRootsAndSizedByTheirPngHeader)
{
	const FString Resources = UseOwnPluginFolder();
	WriteBytes(Resources / TEXT("previews/wide.png"), PngHeader(1920, 1080, 40));
	WriteBytes(Resources / TEXT("previews/short.png"), PngHeader(1920, 1080, 23));
	WriteBytes(Resources / TEXT("previews/zero.png"), PngHeader(0, 1080));
	WriteBytes(Resources / TEXT("previews/text.png"), TArray<uint8>({'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g', ' ', 'f', 'i', 'l', 'e', ' ', 'a', 't', ' ', 'a', 'l', 'l', ' ', '.', '.'}));
	WriteBytes(Resources / TEXT("previews/logo.svg"), TArray<uint8>({'<', 's', 'v', 'g', '/', '>'}));
	const FString Outside = GetRootDir() + TEXT("Elsewhere/wide.png");
	WriteBytes(Outside, PngHeader(1920, 1080));
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	ASSERT_FSTREQ(Runtime->GetPluginFolder(), Resources);
	const FString InPlugin = Resources / TEXT("previews/wide.png");

	struct FCase
	{
		FString Name;
		// Empty: nothing is found.
		FString Path;
		FVector2f PixelSize;
		bool bSvg;
		// The paths asked about, in order.
		TArray<FString> Calls;
	};
	const FString Missing = TEXT("previews/missing.png");
	const FString Long = FString::ChrN(2000, TCHAR('a'));
	const FCase Cases[] = {
		{TEXT("previews/wide.png"), InPlugin, FVector2f(1920.0f, 1080.0f), false, {InPlugin, InPlugin}},
		// Names ignore letter case: the entry is kept.
		{TEXT("PREVIEWS/WIDE.PNG"), InPlugin, FVector2f(1920.0f, 1080.0f), false, {}},
		{InPlugin, InPlugin, FVector2f(1920.0f, 1080.0f), false, {InPlugin, InPlugin}},
		// A header of 23 bytes, a zero size or another file: 16 x 9.
		{TEXT("previews/short.png"), Resources / TEXT("previews/short.png"), FVector2f(16.0f, 9.0f), false, {Resources / TEXT("previews/short.png"), Resources / TEXT("previews/short.png")}},
		{TEXT("previews/zero.png"), Resources / TEXT("previews/zero.png"), FVector2f(16.0f, 9.0f), false, {Resources / TEXT("previews/zero.png"), Resources / TEXT("previews/zero.png")}},
		{TEXT("previews/text.png"), Resources / TEXT("previews/text.png"), FVector2f(16.0f, 9.0f), false, {Resources / TEXT("previews/text.png"), Resources / TEXT("previews/text.png")}},
		// An SVG file is never read.
		{TEXT("previews/logo.svg"), Resources / TEXT("previews/logo.svg"), FVector2f(16.0f, 9.0f), true, {Resources / TEXT("previews/logo.svg")}},
		// Both places are asked about a missing file, once.
		{Missing, FString(), FVector2f(), false, {Resources / Missing, Resources / Missing}},
		{Missing, FString(), FVector2f(), false, {}},
		// Outside the roots nothing is asked, whether or not the file exists.
		{Outside, FString(), FVector2f(), false, {}},
		{TEXT("../../../../Elsewhere/wide.png"), FString(), FVector2f(), false, {}},
		{TEXT("\\\\server\\share\\wide.png"), FString(), FVector2f(), false, {}},
		{TEXT("C:/Windows/wide.png"), FString(), FVector2f(), false, {}},
		{FString(), FString(), FVector2f(), false, {}},
		{Long, FString(), FVector2f(), false, {Resources / Long, Resources / Long}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.Name.Left(80)));
		StandIn::StartRecordingFileCalls();
		const FZQPreviewImage* Image = ZQPreview::LoadGlowTextures(&Runtime.Get(), Case.Name);
		const TArray<FString> Calls = StandIn::StopRecordingFileCalls();
		EXPECT_EQ(Calls.Num(), Case.Calls.Num());
		for (int32 Index = 0; Index < FMath::Min(Calls.Num(), Case.Calls.Num()); ++Index)
		{
			EXPECT_FSTREQ(FPaths::ConvertRelativePathToFull(Calls[Index]), FPaths::ConvertRelativePathToFull(Case.Calls[Index]));
		}
		if (Case.Path.IsEmpty())
		{
			EXPECT_EQ(Image, nullptr);
			continue;
		}
		ASSERT_NE(Image, nullptr);
		EXPECT_FSTREQ(FPaths::ConvertRelativePathToFull(Image->Path), FPaths::ConvertRelativePathToFull(Case.Path));
		EXPECT_EQ(Image->Width, Case.PixelSize.X);
		EXPECT_EQ(Image->Height, Case.PixelSize.Y);
		EXPECT_EQ(Image->bSvg, Case.bSvg);
	}
	// A refused file is reported once, however often it is asked for.
	ZQPreview::EmptyImageCache();
	EXPECT_EQ(ZQPreview::LoadGlowTextures(&Runtime.Get(), Outside), nullptr);
	EXPECT_EQ(CountLogLines(FString::Printf(TEXT("The file '%s' lies outside the plugin and project folders; it is not read."), *Outside)), 1) << U8(DescribeLog());

	// Without a runtime the plugin's resources are the place.
	ZQPreview::EmptyImageCache();
	const FZQPreviewImage* Bare = ZQPreview::LoadGlowTextures(nullptr, TEXT("previews/wide.png"));
	ASSERT_NE(Bare, nullptr);
	EXPECT_EQ(Bare->Width, 1920.0f);
}

TEST_F(FPreviewTest, AnImageFillsTheWidthOrTheHeightCentred)
{
	struct FCase
	{
		FVector2f Size;
		FVector2f Pixels;
		FSlateRect Drawn;
	};
	const FCase Cases[] = {
		{FVector2f(440.0f, 248.0f), FVector2f(1920.0f, 1080.0f), FSlateRect(0.0f, 0.25f, 440.0f, 247.75f)},
		{FVector2f(440.0f, 248.0f), FVector2f(16.0f, 9.0f), FSlateRect(0.0f, 0.25f, 440.0f, 247.75f)},
		{FVector2f(440.0f, 248.0f), FVector2f(100.0f, 400.0f), FSlateRect(189.0f, 0.0f, 251.0f, 248.0f)},
		{FVector2f(440.0f, 248.0f), FVector2f(500.0f, 0.0f), FSlateRect(0.0f, 123.56f, 440.0f, 124.44f)},
		{FVector2f(440.0f, 248.0f), FVector2f(0.0f, 100.0f), FSlateRect(220.0f, 0.0f, 220.0f, 248.0f)},
	};
	for (const FCase& Case : Cases)
	{
		const FSlateRect Drawn = SZQPreview::FitImage(Case.Size, Case.Pixels.X, Case.Pixels.Y);
		EXPECT_NEAR(Drawn.Left, Case.Drawn.Left, 1e-3f) << Case.Pixels.X << " x " << Case.Pixels.Y;
		EXPECT_NEAR(Drawn.Top, Case.Drawn.Top, 1e-3f) << Case.Pixels.X << " x " << Case.Pixels.Y;
		EXPECT_NEAR(Drawn.Right, Case.Drawn.Right, 1e-3f) << Case.Pixels.X << " x " << Case.Pixels.Y;
		EXPECT_NEAR(Drawn.Bottom, Case.Drawn.Bottom, 1e-3f) << Case.Pixels.X << " x " << Case.Pixels.Y;
	}
}

TEST_F(FPreviewTest, TheBrightnessPictureRaisesItsGreysByThePlayersGammaUnderItsCaption)
{
	const FLinearColor Ground(0.3f, 0.3f, 0.35f, 1.0f);
	// The brightest pixel of each symbol's square and the caption band's brightest pixel.
	struct FSample
	{
		int32 Symbols[3] = {0, 0, 0};
		int32 Caption = 0;
		int32 Corner = 0;
	};
	const auto Sample = [this, &Ground](const char* Value, const TCHAR* Picture) {
		const TSharedRef<FZQRuntime> Runtime = RuntimeWith(
			(std::string("slider display.brightness \"B\" { range 0 .. 1\n default ") + Value + " }").c_str());
		const StandIn::FRenderedImage Image = Render(MakePreview(Runtime, TEXT("brightness")), Ground, 20.0f, Picture);
		// 440 x 210: a caption of 48, symbols of 81 centred at 88, 220 and 352, 81 down.
		FSample Out;
		for (int32 Index = 0; Index < 3; ++Index)
		{
			const int32 CentreX = 20 + int32((0.2f + 0.3f * Index) * 440.0f);
			for (int32 Y = 20 + 81 - 40; Y <= 20 + 81 + 40; ++Y)
			{
				for (int32 X = CentreX - 40; X <= CentreX + 40; ++X)
				{
					Out.Symbols[Index] = FMath::Max(Out.Symbols[Index], int32(Image.GetPixel(X, Y).G));
				}
			}
		}
		for (int32 Y = 20 + 162; Y < 20 + 210; ++Y)
		{
			for (int32 X = 20; X < 460; ++X)
			{
				Out.Caption = FMath::Max(Out.Caption, int32(Image.GetPixel(X, Y).G));
			}
		}
		// Just inside the picture's rounded corner the background is black; the frame around is not.
		EXPECT_EQ(Image.GetPixel(30, 30), FColor(0, 0, 0, 255)) << Value;
		EXPECT_EQ(PreviewColorDistance(Image.GetPixel(10, 10), SRGB(Ground)), 0) << Value;
		Out.Corner = Image.GetPixel(20, 20).G;
		return Out;
	};
	const FSample Middle = Sample("0.5", TEXT("previews-brightness.png"));
	const FSample Top = Sample("1", nullptr);
	const FSample Bottom = Sample("0", nullptr);
	for (int32 Index = 0; Index < 3; ++Index)
	{
		SCOPED_TRACE(Index);
		const float Level = Index == 0 ? 0.035f : Index == 1 ? 0.085f : 0.22f;
		EXPECT_NEAR(Middle.Symbols[Index], Level * 255.0f, 2.0f);
		EXPECT_NEAR(Top.Symbols[Index], FMath::Sqrt(Level) * 255.0f, 2.0f);
		EXPECT_NEAR(Bottom.Symbols[Index], Level * Level * 255.0f, 2.0f);
	}
	// The caption is drawn in the widget's text colour below the picture.
	EXPECT_GT(Middle.Caption, 200);
	EXPECT_GT(Middle.Corner, 0) << "the corner is rounded";
}

TEST_F(FPreviewTest, SubtitleLinesStandOnTheBackgroundThePlayerChose)
{
	const FLinearColor Ground(0.5f, 0.5f, 0.5f, 1.0f);
	struct FCase
	{
		const char* Background;
		float Opacity;
		const TCHAR* Picture;
	};
	const FCase Cases[] = {
		{"solid", 0.88f, TEXT("previews-subtitles.png")},
		{"none", 0.0f, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Background);
		const std::string Declarations = std::string("choice access.subtitle_background \"B\" { options { none \"N\"\n solid \"S\" }\n default ") + Case.Background
			+ " }\nchoice access.subtitle_size \"S\" { options { small \"S\"\n medium \"M\" }\n default medium }";
		const TSharedRef<FZQRuntime> Runtime = RuntimeWith(Declarations.c_str());
		const TSharedRef<SZQPreview> Preview = MakePreview(Runtime, TEXT("subtitles"));
		const StandIn::FRenderedImage Image = Render(Preview, Ground, 20.0f, Case.Picture);
		const SZQPreview::FSubtitleLayout& Layout = Preview->GetLastSubtitleLayout();
		// The default line at 40 wraps to two lines in 408.
		ASSERT_EQ(Layout.Lines.Num(), 2);
		EXPECT_EQ(Layout.Scale, 1.0f);
		// The lines stack up from the bottom margin of 12.8.
		const float FirstTop = 160.0f - 12.8f - 2.0f * Layout.LineHeight;
		const SZQPreview::FSubtitleLine& First = Layout.Lines[0];
		// Just inside the band's left end, beside the text, against the gradient at the same height
		// at the widget's left edge.
		const int32 X = 20 + int32((440.0f - First.Width) * 0.5f - 10.0f) + 3;
		const int32 Y = 20 + int32(FirstTop + Layout.LineHeight * 0.5f);
		const FColor Plain = Image.GetPixel(22, Y);
		const FColor Behind = Image.GetPixel(X, Y);
		EXPECT_NEAR(Behind.G, Plain.G * (1.0f - Case.Opacity), 2.0f) << "behind " << int32(Behind.G) << " plain " << int32(Plain.G);
		// The gradient darkens downwards.
		EXPECT_GT(Image.GetPixel(230, 25).G, Image.GetPixel(230, 175).G);
		// The speaker's name is drawn in the accent: an orange pixel lies in the first line's prefix.
		bool bAccent = false;
		for (int32 PY = 20 + int32(FirstTop); PY < 20 + int32(FirstTop + Layout.LineHeight); ++PY)
		{
			for (int32 PX = X; PX < X + 110; ++PX)
			{
				const FColor Pixel = Image.GetPixel(PX, PY);
				bAccent |= Pixel.R > 200 && Pixel.G > 110 && Pixel.G < 190 && Pixel.B < 80;
			}
		}
		EXPECT_TRUE(bAccent);
	}

	// A large size that cannot fit shrinks; the sample stays inside the widget.
	const TSharedRef<FZQRuntime> Runtime = RuntimeWith("slider access.subtitle_size \"S\" { range 0 .. 200\n default 150 }");
	const TSharedRef<SZQPreview> Preview = MakePreview(Runtime, TEXT("subtitles"));
	Render(Preview, Ground);
	const SZQPreview::FSubtitleLayout& Shrunk = Preview->GetLastSubtitleLayout();
	EXPECT_LT(Shrunk.Scale, 1.0f);
	EXPECT_GE(Shrunk.Scale, 0.3f);
	EXPECT_LE(Shrunk.Lines.Num(), 2);
	EXPECT_LE(float(Shrunk.Lines.Num()) * Shrunk.LineHeight + 12.8f + 6.0f, 160.0f);
}

TEST_F(FPreviewTest, TheColourBlindStripShowsSixSwatchesCentredAndAnImageFillsItsBox)
{
	const FLinearColor Ground(0.05f, 0.05f, 0.06f, 1.0f);
	{
		const StandIn::FRenderedImage Image = Render(MakePreview(nullptr, TEXT("colorblind")), Ground, 20.0f, TEXT("previews-colorblind.png"));
		// 440 x 96: swatches of 66.67 at 74.67 apart from x 0, 14.67 down.
		const FColor Expected[6] = {FColor(230, 56, 54), FColor(250, 140, 0), FColor(252, 217, 54), FColor(66, 161, 71), FColor(31, 135, 230), FColor(143, 36, 171)};
		for (int32 Index = 0; Index < 6; ++Index)
		{
			const int32 X = 20 + int32(Index * 74.6667f + 33.3f);
			EXPECT_LE(PreviewColorDistance(Image.GetPixel(X, 20 + 48), Expected[Index]), 1) << Index;
			// The gaps between swatches show the ground.
			if (Index < 5)
			{
				EXPECT_LE(PreviewColorDistance(Image.GetPixel(20 + int32(Index * 74.6667f + 70.7f), 20 + 48), SRGB(Ground)), 1) << Index;
			}
		}
		// Above and below the strip lies the ground.
		EXPECT_LE(PreviewColorDistance(Image.GetPixel(20 + 33, 20 + 10), SRGB(Ground)), 1);
		EXPECT_LE(PreviewColorDistance(Image.GetPixel(20 + 33, 20 + 86), SRGB(Ground)), 1);
	}

	// A 1920 x 1080 image in 440 x 248: 440 x 247.5 from 0.25 down.
	const FString Resources = UseOwnPluginFolder();
	TArray<FColor> Pixels;
	Pixels.SetNum(1920 * 1080);
	for (int32 Y = 0; Y < 1080; ++Y)
	{
		for (int32 X = 0; X < 1920; ++X)
		{
			const bool bBand = (X / 240 + Y / 270) % 2 == 0;
			Pixels[Y * 1920 + X] = bBand ? FColor(220, 40, 40) : FColor(240, 200, 60);
		}
	}
	ASSERT_TRUE(StandIn::WritePng(Resources / TEXT("previews/sample.png"), 1920, 1080, Pixels));
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	const StandIn::FRenderedImage Image = Render(MakePreview(Runtime, TEXT("image"), TEXT("previews/sample.png")), FLinearColor(0.0f, 0.0f, 1.0f, 1.0f), 20.0f, TEXT("previews-image.png"));
	const FColor Blue(0, 0, 255);
	int32 Covered = 0;
	for (int32 Y = 20; Y < 20 + 248; ++Y)
	{
		for (int32 X = 20; X < 20 + 440; ++X)
		{
			Covered += PreviewColorDistance(Image.GetPixel(X, Y), Blue) > 8 ? 1 : 0;
		}
	}
	EXPECT_EQ(Covered, 440 * 248) << "every pixel of the box shows some of the image";
	// Full rows from the second to the second last; the first and the last are three quarters
	// covered (the image's yellow over the first, its red over the last).
	EXPECT_EQ(Image.GetPixel(20, 21), FColor(220, 40, 40));
	EXPECT_EQ(Image.GetPixel(459, 266), FColor(220, 40, 40));
	EXPECT_NEAR(Image.GetPixel(100, 20).B, 0.25f * 255.0f + 0.75f * 60.0f, 3.0f);
	EXPECT_NEAR(Image.GetPixel(100, 267).B, 0.25f * 255.0f + 0.75f * 40.0f, 3.0f);
	EXPECT_EQ(Image.GetPixel(19, 100), Blue);
	EXPECT_EQ(Image.GetPixel(460, 100), Blue);
	EXPECT_EQ(Image.GetPixel(100, 19), Blue);
	EXPECT_EQ(Image.GetPixel(100, 268), Blue);
}

TEST_F(FPreviewTest, AMissingImageDrawsTheEmptyFrameAndOtherKindsDrawNothing)
{
	const FLinearColor Ground(0.0f, 0.0f, 0.0f, 1.0f);
	UseOwnPluginFolder();
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	struct FCase
	{
		FString Name;
		// The file-system calls of the first paint; a second paint makes none.
		int32 Calls;
	};
	const FCase Cases[] = {{TEXT("previews/none.png"), 2}, {TEXT("\\\\server\\share\\a.png"), 0}, {FString::ChrN(2000, TCHAR('x')), 2}, {FString(), 0}};
	for (const FCase& Case : Cases)
	{
		const FString& Name = Case.Name;
		SCOPED_TRACE(U8(Name.Left(40)));
		const TSharedRef<SZQPreview> Preview = MakePreview(Runtime, TEXT("image"), Name);
		StandIn::StartRecordingFileCalls();
		const StandIn::FRenderedImage Image = Render(Preview, Ground);
		EXPECT_EQ(StandIn::StopRecordingFileCalls().Num(), Case.Calls);
		StandIn::StartRecordingFileCalls();
		Render(Preview, Ground);
		EXPECT_EQ(StandIn::StopRecordingFileCalls().Num(), 0);
		// A 1-wide border in the text colour at 0.3 along each side, nothing inside.
		const float Border = 0.3f * SRGB(FLinearColor(0.9f, 0.92f, 0.95f, 1.0f)).G;
		EXPECT_NEAR(Image.GetPixel(240, 20).G, Border, 3.0f);
		EXPECT_NEAR(Image.GetPixel(20, 140).G, Border, 3.0f);
		EXPECT_NEAR(Image.GetPixel(459, 140).G, Border, 3.0f);
		EXPECT_EQ(Image.GetPixel(240, 140), FColor(0, 0, 0, 255));
	}
	for (const TCHAR* Kind : {TEXT("weather"), TEXT("")})
	{
		FSlateWindowElementList Elements;
		const TSharedRef<SZQPreview> Preview = MakePreview(Runtime, Kind);
		Paint(*Preview, Elements, FVector2D(440.0, 160.0));
		EXPECT_EQ(Elements.Num(), 0) << U8(Kind);
	}
	// A sliver draws nothing either.
	FSlateWindowElementList Elements;
	Paint(*MakePreview(Runtime, TEXT("colorblind")), Elements, FVector2D(440.0, 4.0));
	EXPECT_EQ(Elements.Num(), 0);
	// Kinds ignore letter case.
	Paint(*MakePreview(Runtime, TEXT("ColorBlind")), Elements, FVector2D(440.0, 96.0));
	EXPECT_GT(Elements.Num(), 0);
}
