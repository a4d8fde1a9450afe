// The demo's walk as tools/run-demo runs it: every picture is a 1920x1080 PNG that is not one flat
// colour and differs from the one before, the main menu's backdrop holds the style's background and
// its badge holds text, the overlay's panel its surface, the dialogs and the pause menu text, the fade
// darkens the frame, the FPS counter shows once turned on, the saved documents hold the walk's
// changes; the log reports no problem, a second walk writes the same pictures, and so does the walk
// in a window under Xvfb.
#include "ProgramRun.h"
#include "StandIn/TextureStandIn.h"

#include "EngineTestHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	struct FPicture
	{
		std::string Name;
		int32 Width = 0;
		int32 Height = 0;
		TArray<FColor> Pixels;
		std::string Bytes;
	};

	std::string ReadBytes(const std::filesystem::path& Path)
	{
		std::ifstream File(Path, std::ios::binary);
		std::stringstream Text;
		Text << File.rdbuf();
		return Text.str();
	}

	// The walk's pictures in walk order.
	std::vector<FPicture> ReadPictures(const std::filesystem::path& Folder)
	{
		std::vector<FPicture> Pictures;
		std::vector<std::filesystem::path> Files;
		for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(Folder))
		{
			if (Entry.path().extension() == ".png")
			{
				Files.push_back(Entry.path());
			}
		}
		std::sort(Files.begin(), Files.end());
		for (const std::filesystem::path& File : Files)
		{
			FPicture Picture;
			Picture.Name = File.filename().string();
			StandIn::ReadPng(FString(UTF8_TO_TCHAR(File.string().c_str())), Picture.Width, Picture.Height, Picture.Pixels);
			Picture.Bytes = ReadBytes(File);
			Pictures.push_back(MoveTemp(Picture));
		}
		return Pictures;
	}

	const FPicture* FindPicture(const std::vector<FPicture>& Pictures, const std::string& Name)
	{
		for (const FPicture& Picture : Pictures)
		{
			if (Picture.Name == Name)
			{
				return &Picture;
			}
		}
		return nullptr;
	}

	// The mean colour of a rectangle, per channel.
	FLinearColor MeanOf(const FPicture& Picture, const FIntRect& Area)
	{
		double Sum[3] = {};
		for (int32 Y = Area.Min.Y; Y < Area.Max.Y; ++Y)
		{
			for (int32 X = Area.Min.X; X < Area.Max.X; ++X)
			{
				const FColor& Pixel = Picture.Pixels[Y * Picture.Width + X];
				Sum[0] += Pixel.R;
				Sum[1] += Pixel.G;
				Sum[2] += Pixel.B;
			}
		}
		const double Count = double(Area.Width()) * double(Area.Height());
		return FLinearColor(float(Sum[0] / Count), float(Sum[1] / Count), float(Sum[2] / Count));
	}

	// The mean relative luminance of a whole picture, 0-255.
	double MeanLuminanceOf(const FPicture& Picture)
	{
		double Sum = 0.0;
		for (const FColor& Pixel : Picture.Pixels)
		{
			Sum += 0.2126 * Pixel.R + 0.7152 * Pixel.G + 0.0722 * Pixel.B;
		}
		return Sum / double(Picture.Pixels.Num());
	}

	// Pixels of a rectangle light enough to be text ink (each channel above Threshold).
	int32 CountInk(const FPicture& Picture, const FIntRect& Area, int32 Threshold = 200)
	{
		int32 Ink = 0;
		for (int32 Y = Area.Min.Y; Y < Area.Max.Y; ++Y)
		{
			for (int32 X = Area.Min.X; X < Area.Max.X; ++X)
			{
				const FColor& Pixel = Picture.Pixels[Y * Picture.Width + X];
				Ink += Pixel.R > Threshold && Pixel.G > Threshold && Pixel.B > Threshold ? 1 : 0;
			}
		}
		return Ink;
	}

	bool IsNear(const FColor& Pixel, const FColor& Expected, int32 Tolerance)
	{
		return FMath::Abs(int32(Pixel.R) - Expected.R) <= Tolerance && FMath::Abs(int32(Pixel.G) - Expected.G) <= Tolerance && FMath::Abs(int32(Pixel.B) - Expected.B) <= Tolerance;
	}
}

class FDemoWalkTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::string Pattern = (std::filesystem::temp_directory_path() / "tavro-demo-walk-XXXXXX").string();
		ASSERT_NE(mkdtemp(Pattern.data()), nullptr);
		Folder = Pattern;
	}

	void TearDown() override
	{
		std::error_code Error;
		std::filesystem::remove_all(Folder, Error);
	}

	// The walk as tools/run-demo runs it (or another walk file), into a folder of the test's own.
	FProgramRun Walk(const std::string& Name, const std::string& WalkFile = DEMO_WALK_PATH) const
	{
		const std::filesystem::path Out = Folder / Name;
		return RunProgram("'" HEADLESS_RUNNER_PATH "' --project='" DEMO_PROJECT_PATH "' --walk='" + WalkFile + "' --walk-output='" + Out.string() + "' --saved-dir='"
			+ (Out / "Saved").string() + "' -unattended");
	}

	// The walk's steps before the line that starts with Stop, as a walk file of the test's own.
	std::string WriteWalkBefore(const std::string& Stop) const
	{
		std::ifstream Whole(DEMO_WALK_PATH);
		const std::filesystem::path Short = Folder / "short-walk.txt";
		std::ofstream Out(Short);
		for (std::string Line; std::getline(Whole, Line) && Line.rfind(Stop, 0) != 0;)
		{
			Out << Line << "\n";
		}
		return Short.string();
	}

	std::filesystem::path Folder;
};

TEST_F(FDemoWalkTest, TheWalkLeavesAPictureOfEveryStepAndALogWithoutProblems)
{
	const FProgramRun First = Walk("First");
	ASSERT_EQ(First.ExitCode, 0) << First.Output;
	const std::vector<FPicture> Pictures = ReadPictures(Folder / "First");
	// Every step's picture, in walk order, and no other.
	const char* const Names[] = {
		"01-main-menu.png",
		"02-style-overlay.png",
		"03-vanguard-applied.png",
		"04-main-menu-vanguard.png",
		"05-settings-graphics.png",
		"06-settings-display.png",
		"07-settings-audio.png",
		"08-settings-controls.png",
		"09-settings-accessibility.png",
		"10-master-volume-stepped.png",
		"11-subtitles-off.png",
		"12-keep-display-asked.png",
		"13-display-reverted.png",
		"14-keep-display-asked-again.png",
		"15-display-kept.png",
		"16-jump-capture.png",
		"17-jump-conflict.png",
		"18-keys-swapped.png",
		"19-main-menu-after-settings.png",
		"20-fade-to-play.png",
		"21-play-map.png",
		"22-pause-menu.png",
		"23-return-asked.png",
		"24-main-menu-after-return.png",
		"25-quit-asked.png",
	};
	ASSERT_EQ(Pictures.size(), std::size(Names));
	std::ifstream LogFile(Folder / "First" / "walkthrough.log");
	std::string Line;
	std::string Last;
	while (std::getline(LogFile, Line))
	{
		Last = Line;
	}
	EXPECT_EQ(Last, "walkthrough: 25 pictures, 0 problems");
	EXPECT_TRUE(First.Contains(Last + "\n" + (Folder / "First").string() + "\n")) << First.Output;

	for (std::size_t Index = 0; Index < Pictures.size(); ++Index)
	{
		const FPicture& Picture = Pictures[Index];
		SCOPED_TRACE(Picture.Name);
		EXPECT_EQ(Picture.Name, Names[Index]);
		ASSERT_EQ(Picture.Width, 1920);
		ASSERT_EQ(Picture.Height, 1080);
		bool bFlat = true;
		for (const FColor& Pixel : Picture.Pixels)
		{
			bFlat &= Pixel == Picture.Pixels[0];
		}
		EXPECT_FALSE(bFlat);
		if (Index > 0)
		{
			EXPECT_NE(Picture.Pixels, Pictures[Index - 1].Pixels);
		}
	}

	// 01: Noir's background behind the main menu (away from the darkened corners), and text in the
	// version badge at the bottom left.
	const FPicture& MainMenu = Pictures[0];
	const FColor NoirBackground(0x0A, 0x0A, 0x0B, 0xFF);
	for (const FIntPoint Point : {FIntPoint(1500, 150), FIntPoint(1300, 700), FIntPoint(1000, 500)})
	{
		const FColor Pixel = MainMenu.Pixels[Point.Y * MainMenu.Width + Point.X];
		EXPECT_TRUE(IsNear(Pixel, NoirBackground, 8)) << Point.X << "," << Point.Y << " " << int(Pixel.R) << " " << int(Pixel.G) << " " << int(Pixel.B);
	}
	int32 BadgeText = 0;
	for (int32 Y = 1000; Y < 1040; ++Y)
	{
		for (int32 X = 60; X < 340; ++X)
		{
			const FColor Pixel = MainMenu.Pixels[Y * MainMenu.Width + X];
			BadgeText += Pixel.R > 90 && Pixel.G > 90 ? 1 : 0;
		}
	}
	EXPECT_GT(BadgeText, 100);

	// The main menu's backdrop is the style's background dimmed to 0.6 over the black world: Noir's
	// before the style changes, Vanguard's after. The overlay's panel (its right margin, beside the
	// rows) is the style's surface.
	struct FColourCase
	{
		const char* Picture;
		FIntRect Area;
		FColor Style;
		float Dim;
	};
	const FColourCase ColourCases[] = {
		{"01-main-menu.png", FIntRect(800, 400, 1100, 650), FColor(0x0A, 0x0A, 0x0B), 0.6f},
		{"04-main-menu-vanguard.png", FIntRect(800, 400, 1100, 650), FColor(0x0C, 0x0F, 0x0D), 0.6f},
		{"02-style-overlay.png", FIntRect(1856, 300, 1861, 800), FColor(0x12, 0x12, 0x14), 1.0f},
		{"03-vanguard-applied.png", FIntRect(1856, 300, 1861, 800), FColor(0x15, 0x1A, 0x17), 1.0f},
	};
	for (const FColourCase& Case : ColourCases)
	{
		SCOPED_TRACE(Case.Picture);
		const FPicture* Picture = FindPicture(Pictures, Case.Picture);
		ASSERT_NE(Picture, nullptr);
		const FLinearColor Mean = MeanOf(*Picture, Case.Area);
		EXPECT_NEAR(Mean.R, Case.Style.R * Case.Dim, 1.0f);
		EXPECT_NEAR(Mean.G, Case.Style.G * Case.Dim, 1.0f);
		EXPECT_NEAR(Mean.B, Case.Style.B * Case.Dim, 1.0f);
	}

	// Each dialog's title and message carry text, and so does the pause menu's panel; the page after
	// the dialog has none there, nor has the play map.
	struct FInkCase
	{
		const char* Picture;
		bool bText;
		FIntRect Area;
	};
	const FIntRect DialogText(660, 400, 1260, 530);
	const FIntRect PausePanel(740, 340, 1180, 720);
	const FInkCase InkCases[] = {
		{"12-keep-display-asked.png", true, DialogText},
		{"14-keep-display-asked-again.png", true, DialogText},
		{"15-display-kept.png", false, DialogText},
		{"16-jump-capture.png", true, DialogText},
		{"17-jump-conflict.png", true, DialogText},
		{"21-play-map.png", false, PausePanel},
		{"22-pause-menu.png", true, PausePanel},
		{"23-return-asked.png", true, DialogText},
		{"25-quit-asked.png", true, DialogText},
	};
	for (const FInkCase& Case : InkCases)
	{
		SCOPED_TRACE(Case.Picture);
		const FPicture* Picture = FindPicture(Pictures, Case.Picture);
		ASSERT_NE(Picture, nullptr);
		const int32 Ink = CountInk(*Picture, Case.Area);
		if (Case.bText)
		{
			EXPECT_GT(Ink, 500);
		}
		else
		{
			EXPECT_LT(Ink, 100);
		}
	}

	// The fade to the play map darkens the frame: its mean luminance is below the main menu's
	// before it.
	const FPicture* BeforeFade = FindPicture(Pictures, "19-main-menu-after-settings.png");
	const FPicture* Fade = FindPicture(Pictures, "20-fade-to-play.png");
	ASSERT_NE(BeforeFade, nullptr);
	ASSERT_NE(Fade, nullptr);
	EXPECT_LT(MeanLuminanceOf(*Fade), MeanLuminanceOf(*BeforeFade));

	// The FPS counter, turned on on the Display page, shows its text in the top right corner of
	// every picture from then on, the empty play map's too, and in none before.
	const FIntRect CounterText(1815, 20, 1895, 48);
	for (std::size_t Index = 0; Index < Pictures.size(); ++Index)
	{
		SCOPED_TRACE(Pictures[Index].Name);
		const bool bCounterOn = Index >= 5;
		const int32 Ink = CountInk(Pictures[Index], CounterText, 150);
		if (bCounterOn)
		{
			EXPECT_GT(Ink, 40);
		}
		else
		{
			EXPECT_EQ(Ink, 0);
		}
	}

	// The saved documents hold the walk's changes: the volume a step down, subtitles off, Jump and
	// Interact swapped, and the window mode kept.
	struct FSavedCase
	{
		const char* File;
		const char* Text;
	};
	const FSavedCase SavedCases[] = {
		{"TavroSettings/User0.json", "\"audio.master\": 0.95"},
		{"TavroSettings/User0.json", "\"access.subtitles\": false"},
		{"TavroSettings/User0.json", "\"/Game/Input/IMC_Default/IA_Jump/SpaceBar\": [\n      \"F\",\n      \"\"\n    ]"},
		{"TavroSettings/User0.json", "\"/Game/Input/IMC_Default/IA_Interact/F\": [\n      \"SpaceBar\",\n      \"\"\n    ]"},
		{"TavroSettings/Machine.json", "\"display.window_mode\": \"windowed\""},
		{"TavroSettings/Machine.json", "\"display.fps_counter\": \"fps\""},
		// The engine's own user settings hold the kept window mode (2, windowed), confirmed.
		{"Config/Windows/GameUserSettings.ini", "\nFullscreenMode=2\n"},
		{"Config/Windows/GameUserSettings.ini", "\nLastConfirmedFullscreenMode=2\n"},
	};
	for (const FSavedCase& Case : SavedCases)
	{
		const std::string Document = ReadBytes(Folder / "First" / "Saved" / Case.File);
		EXPECT_NE(Document.find(Case.Text), std::string::npos) << Case.File << " lacks " << Case.Text << "\n" << Document;
	}

	// A second walk writes the same pictures, byte for byte.
	const FProgramRun Second = Walk("Second");
	ASSERT_EQ(Second.ExitCode, 0) << Second.Output;
	const std::vector<FPicture> Again = ReadPictures(Folder / "Second");
	ASSERT_EQ(Again.size(), Pictures.size());
	for (std::size_t Index = 0; Index < Pictures.size(); ++Index)
	{
		EXPECT_EQ(Again[Index].Name, Pictures[Index].Name);
		EXPECT_TRUE(Again[Index].Bytes == Pictures[Index].Bytes) << Pictures[Index].Name;
	}
}

TEST_F(FDemoWalkTest, UnderXvfbTheWindowsWalkWritesTheHeadlessPictures)
{
	if (!TAVRO_WITH_SDL || std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
	{
		GTEST_SKIP() << "needs a runner with SDL2 and xvfb-run";
	}
	// A window draws every frame in full: under the sanitizers that takes many minutes, and the
	// headless walk above runs the same steps there.
	if (TAVRO_SANITIZED)
	{
		GTEST_SKIP() << "not in the sanitizer build";
	}
	// A window draws every frame in full, so the first steps (the main menu with its badge and the
	// style overlay over it) stand for the whole walk.
	const std::string ShortWalk = WriteWalkBefore("# 03");
	const FProgramRun Headless = Walk("Headless", ShortWalk);
	ASSERT_EQ(Headless.ExitCode, 0) << Headless.Output;
	const FProgramRun Window = RunProgram("xvfb-run -a '" HEADLESS_RUNNER_PATH "' --project='" DEMO_PROJECT_PATH "' --window --walk='" + ShortWalk + "' --walk-output='"
		+ (Folder / "Window").string() + "' --saved-dir='" + (Folder / "Window" / "Saved").string() + "' -unattended");
	ASSERT_EQ(Window.ExitCode, 0) << Window.Output;
	const std::vector<FPicture> Expected = ReadPictures(Folder / "Headless");
	const std::vector<FPicture> Shown = ReadPictures(Folder / "Window");
	ASSERT_EQ(Expected.size(), 2u);
	ASSERT_EQ(Shown.size(), Expected.size());
	for (std::size_t Index = 0; Index < Shown.size(); ++Index)
	{
		EXPECT_EQ(Shown[Index].Name, Expected[Index].Name);
		EXPECT_TRUE(Shown[Index].Pixels == Expected[Index].Pixels) << Shown[Index].Name;
	}
}
