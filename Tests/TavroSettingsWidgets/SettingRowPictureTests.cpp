// Pictures of the setting row drawn by the stand-in's software renderer: a row of each kind, one
// focused, in a dark and a segmented look. Pixel facts are asserted; the PNGs go to the build
// tree's pictures/standalone-widgets.
#include "UI/SZQSettingRow.h"
#include "UI/ZQMenuSkin.h"
#include "WidgetTestSupport.h"

using namespace WidgetTest;

namespace
{
	const char* const RowPictureRecipe = R"(zqset 1
page rows "Rows" {
  toggle flag "Subtitles" {
    default true
  }
  slider level "Master Volume" {
    range 0 .. 10
    step 1
    default 3
    format int
  }
  choice mode "Window Mode" {
    options {
      a "Fullscreen"
      b "Windowed"
      c "Borderless"
    }
    default b
  }
  button wipe "Reset the page" {
    action reset_page
  }
  info note "Graphics API" {
    value from rhi_name
  }
  toggle locked "Ray Tracing" {
    enabled when cap.nothing
  }
}
)";

	constexpr int32 RowPictureWidth = 900;
	constexpr int32 RowPictureHeight = 72;

	int32 RowPictureDistance(const FColor& A, const FColor& B)
	{
		return FMath::Max3(FMath::Abs(A.R - B.R), FMath::Abs(A.G - B.G), FMath::Abs(A.B - B.B));
	}

	// Pixels of the box that differ from the colour by more than the slack.
	int32 CountRowInk(const StandIn::FRenderedImage& Image, int32 Left, int32 Top, int32 Right, int32 Bottom, const FColor& Ground, int32 Slack = 24)
	{
		int32 Count = 0;
		for (int32 Y = FMath::Max(Top, 0); Y < FMath::Min(Bottom, Image.Height); ++Y)
		{
			for (int32 X = FMath::Max(Left, 0); X < FMath::Min(Right, Image.Width); ++X)
			{
				Count += RowPictureDistance(Image.GetPixel(X, Y), Ground) > Slack ? 1 : 0;
			}
		}
		return Count;
	}
}

class FSettingRowPictureTest : public FWidgetTest
{
};

TEST_F(FSettingRowPictureTest, ARowOfEachKindInTwoLooks)
{
	const TCHAR* const Ids[] = {TEXT("rows.flag"), TEXT("rows.level"), TEXT("rows.mode"), TEXT("rows.wipe"), TEXT("rows.note"), TEXT("rows.locked")};
	constexpr int32 NumRows = UE_ARRAY_COUNT(Ids);
	for (const TCHAR* Theme : {TEXT("noir"), TEXT("frontier")})
	{
		ProjectSettings().Theme = Theme;
		WriteProjectFile(TEXT("Config/TavroSettings/rows.zqset"), UTF8_TO_TCHAR(RowPictureRecipe));
		StartGame(1);
		FZQRuntime& Runtime = RequireEngineRuntime();
		TArray<TSharedRef<SZQSettingRow>> Rows;
		for (const TCHAR* Id : Ids)
		{
			Rows.Add(SNew(SZQSettingRow).Runtime(Runtime.AsShared()).SettingId(Id).Player(GetLocalPlayer(0)).ControllerId(0));
			ASSERT_TRUE(Rows.Last()->HasView()) << U8(Id);
			ASSERT_TRUE(Rows.Last()->GetSkin().IsValid()) << U8(Id);
		}
		// The first row has the focus, its frame fully shown.
		const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(RowPictureWidth, RowPictureHeight), FSlateLayoutTransform());
		Rows[0]->OnFocusReceived(Geometry, FFocusEvent());
		for (int32 Frame = 0; Frame < 40; ++Frame)
		{
			TickFrames(1);
			for (const TSharedRef<SZQSettingRow>& Row : Rows)
			{
				Row->Tick(Geometry, 0.0, 1.0f / 60.0f);
			}
		}

		const FZQMenuSkin& Skin = *Rows[0]->GetSkin();
		const FLinearColor Background = Skin.GetColor("bg", FLinearColor::Black);
		StandIn::FRenderOptions Options;
		Options.ClearColor = Background;
		StandIn::FRenderedImage Image;
		ASSERT_TRUE(StandIn::RenderFrame(FSlateWindowElementList(), RowPictureWidth, RowPictureHeight * NumRows, Options, Image));
		for (int32 Index = 0; Index < NumRows; ++Index)
		{
			FSlateWindowElementList Elements;
			StandIn::LayOutAndPaint(*Rows[Index], FVector2D(RowPictureWidth, RowPictureHeight), 1.0f, Elements);
			// The origin is the desktop position of the image's top-left pixel.
			StandIn::RenderElements(Elements, FVector2D(0.0, -double(Index * RowPictureHeight)), Image);
		}
		const FString File = FString::Printf(TEXT("setting-rows-%s.png"), Theme);
		ASSERT_TRUE(StandIn::WritePng(PictureFile(*File), Image.Width, Image.Height, Image.Pixels));

		// Every row draws its label on the left and its control on the right: ink against the
		// row's own box in both halves.
		for (int32 Index = 0; Index < NumRows; ++Index)
		{
			const int32 Top = Index * RowPictureHeight;
			const FColor Box = Image.GetPixel(RowPictureWidth / 2, Top + 3);
			EXPECT_GT(CountRowInk(Image, 0, Top + 8, 300, Top + RowPictureHeight - 8, Box), 40) << U8(Theme) << " label " << U8(Ids[Index]);
			EXPECT_GT(CountRowInk(Image, 520, Top + 8, RowPictureWidth, Top + RowPictureHeight - 8, Box), 40) << U8(Theme) << " control " << U8(Ids[Index]);
		}

		// The focused row differs from an unfocused row of the same setting.
		{
			const TSharedRef<SZQSettingRow> Plain = SNew(SZQSettingRow).Runtime(Runtime.AsShared()).SettingId(Ids[0]).Player(GetLocalPlayer(0)).ControllerId(0);
			StandIn::FRenderedImage PlainImage;
			ASSERT_TRUE(StandIn::RenderFrame(FSlateWindowElementList(), RowPictureWidth, RowPictureHeight, Options, PlainImage));
			FSlateWindowElementList Elements;
			StandIn::LayOutAndPaint(*Plain, FVector2D(RowPictureWidth, RowPictureHeight), 1.0f, Elements);
			StandIn::RenderElements(Elements, FVector2D::ZeroVector, PlainImage);
			int32 Differing = 0;
			for (int32 Y = 0; Y < RowPictureHeight; ++Y)
			{
				for (int32 X = 0; X < RowPictureWidth; ++X)
				{
					Differing += RowPictureDistance(PlainImage.GetPixel(X, Y), Image.GetPixel(X, Y)) > 16 ? 1 : 0;
				}
			}
			EXPECT_GT(Differing, 500) << U8(Theme);
		}

		// The slider's filled part (3 of 10) is drawn apart from the rest of its track.
		const FZQRowHitZone* Track = Rows[1]->GetHitZones().FindByPredicate([](const FZQRowHitZone& Zone) { return Zone.Kind == FZQRowHitZone::SliderTrack; });
		ASSERT_TRUE(Track) << U8(Theme);
		const int32 TrackY = RowPictureHeight + int32(Track->Y + Track->Height / 2.0f);
		const int32 TrackLeft = int32(Track->X + 12.0f);
		const int32 TrackRight = int32(Track->X + Track->Width - 12.0f);
		const FColor Filled = Image.GetPixel(TrackLeft + 4, TrackY);
		const FColor Empty = Image.GetPixel(TrackRight - 4, TrackY);
		EXPECT_GT(RowPictureDistance(Filled, Empty), 40) << U8(Theme);

		StopGame();
	}
}
