// The test-pause marker of an editor-test pause menu: its place inside the safe area, its fades in
// and out, and its font when the marker's own face is not shipped.
#include "ScreensTest.h"
#include "UI/ZQMenuSkin.h"
#include "ZQValue.h"

class FMenuScreenMarkTest : public FScreensTest
{
protected:
	// Makes the pause menu with bTestPause set, which gives the screen its marker. The caller
	// still has to open it and run frames.
	TSharedRef<SZQMenuScreen> MakeTestPause(FZQRuntime& Runtime)
	{
		FScreenOptions Options;
		Options.Kind = ETavroScreen::PauseMenu;
		Options.bTestPause = true;
		return MakeScreen(&Runtime, Options);
	}
};

TEST_F(FMenuScreenMarkTest, TheMarkerSits24UnitsInsideTheSafeAreasTopRightCornerAndLetsPointersThrough)
{
	FZQRuntime& Runtime = StartScreensGame();
	FTavroScreenInfo Info = Runtime.GetScreen();
	// Left, top, right and bottom all differ, so a marker placed by the wrong side's margin misses
	// the expected corner.
	Info.SafeMargin = FMargin(40.0f, 30.0f, 50.0f, 20.0f);
	Runtime.ApplyScreenInfo(Info);
	const TSharedRef<SZQMenuScreen> Screen = MakeTestPause(Runtime);
	Screen->Open();
	Frames(*Screen, 20);
	// This geometry comes from the last paint, so the frames above have to run first.
	const FGeometry& Mark = Screen->GetTestMark()->GetPaintSpaceGeometry();
	const FVector2D TopRight = Mark.LocalToAbsolute(FVector2D(Mark.GetLocalSize().X, 0.0));
	// The right margin of 50 and the gap of 24 put the marker's right edge 74 units in from the
	// screen's edge; its top edge lies at 30 + 24 = 54.
	EXPECT_NEAR(TopRight.X, Pixels.X - 50.0 - 24.0, 0.5);
	EXPECT_NEAR(TopRight.Y, 30.0 + 24.0, 0.5);
	EXPECT_GT(Mark.GetLocalSize().X, 62.0 + 15.0 + 21.0);
	EXPECT_GE(Mark.GetLocalSize().Y, 50.0);
	// The marker is drawn but neither it nor its children take pointer input, so what lies under
	// it stays clickable.
	EXPECT_EQ(Screen->GetTestMark()->GetVisibility(), EVisibility::HitTestInvisible);
	const StandIn::FRenderedImage Image = Render("pause-test-marker-safe-area");
	// The pill's dark fill inside its border, at its left end.
	const FColor Pill = Image.GetPixel(int32(TopRight.X - Mark.GetLocalSize().X + 40.0), int32(TopRight.Y + 6.0));
	// The three channels add up to less than 120, an average under 40 each.
	EXPECT_LT(int32(Pill.R) + Pill.G + Pill.B, 3 * 40);
}

TEST_F(FMenuScreenMarkTest, TheMarkerFadesInOverAboutAHundredAndFiftyMillisecondsAndOutInAHundredAndTen)
{
	FZQRuntime& Runtime = StartScreensGame();
	const TSharedRef<SZQMenuScreen> Screen = MakeTestPause(Runtime);
	Screen->Open();
	struct FStep
	{
		const char* Name;
		int32 Frames;
		float Opacity;
	};
	// Frames of 1/200 s: the marker rises 1/30 and falls 1/22 of the way per frame.
	const FStep Steps[] = {
		{"opening, 0.075 s", 15, 0.5f},
		{"opening, 0.15 s", 15, 1.0f},
		{"open", 10, 1.0f},
		{"closing, 0.055 s", 11, 0.5f},
		{"closing, 0.11 s", 11, 0.0f},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		// The close starts just before the first closing step, so that step's 11 frames are all
		// closing frames. The comparison is on the step's name: renaming the step in the table
		// without changing it here would leave the screen open.
		if (std::string(Step.Name) == "closing, 0.055 s")
		{
			Screen->Close(nullptr);
		}
		Frames(*Screen, Step.Frames, 1.0f / 200.0f);
		// 15 frames of 1/30 give 0.5 on the way in, and 11 frames of 1/22 take 0.5 off on the way
		// out. The tolerance of 0.02 is smaller than either step per frame, so a fade that runs
		// one frame early or late fails.
		EXPECT_NEAR(Screen->GetTestMarkOpacity(), Step.Opacity, 0.02f);
	}

	// With reduced motion it shows and hides at once.
	Runtime.SetFactValue(TEXT("access.reduce_motion"), zq::Value::FromBool(true));
	// Made after the fact is set, so this screen has reduced motion from its first frame. The
	// exact comparisons below hold because there is no fade to be partway through.
	const TSharedRef<SZQMenuScreen> Reduced = MakeTestPause(Runtime);
	Frames(*Reduced, 1);
	EXPECT_EQ(Reduced->GetTestMarkOpacity(), 1.0f);
	Reduced->Close(nullptr);
	Frames(*Reduced, 1);
	EXPECT_EQ(Reduced->GetTestMarkOpacity(), 0.0f);
}

TEST_F(FMenuScreenMarkTest, WithoutItsOwnFaceTheMarkerUsesTheDisplayRolesFont)
{
	FZQRuntime& Runtime = StartScreensGame();
	const TSharedRef<SZQMenuScreen> Screen = MakeTestPause(Runtime);
	// The comparison below only means something while the marker's own face cannot be found, so
	// the test stops here if a font file turns up.
	ASSERT_TRUE(Screen->GetSkin()->FindFontFile(TEXT("fonts/BarlowCondensed_SemiBold.ttf"), Screen->GetSkin()->GetPluginFolder()).IsEmpty()) << "no shipped font has the marker's face";
	FZQTextStyle Mark;
	FZQTextStyle Note;
	SZQMenuScreen::GetTestMarkTextStyles(Mark, Note);
	EXPECT_EQ(Mark.Font, FName(TEXT("display")));
	// The resolver and the skin get the same style at the same scale, so any difference would come
	// from the marker's own choice of font.
	const FSlateFontInfo Marker = Screen->MakeTestMarkFontResolver()(Mark, 1.0f);
	const FSlateFontInfo Display = Screen->GetSkin()->GetFont(Mark, 1.0f);
	EXPECT_EQ(Marker.Size, Display.Size);
	EXPECT_EQ(Marker.LetterSpacing, Display.LetterSpacing);
	EXPECT_EQ(Marker.TypefaceFontName, Display.TypefaceFontName);
}
