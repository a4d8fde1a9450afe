// The FPS counter's smoothing of frame times, when its text may change, and the text itself.
#include "EngineTestHarness.h"
#include "UI/ZQFpsDisplay.h"

#include <cmath>

TEST(FpsSmootherTest, UpdatesComeAtMostFourTimesASecondAndALongFrameGivesOne)
{
	struct FCase
	{
		const char* Name;
		TArray<double> Deltas;
		// One character per tick: 'u' when the display should update.
		const char* Updates;
	};
	const FCase Cases[] = {
		// The first positive delta updates at once; then 0.3 s gathers (0.05 carried), then 0.25 s.
		{"steady 0.1 s ticks", {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, "u..u.u..u.u"},
		// A gap of half a second or more drops the remainder: one update, not two.
		{"one tick of 0.6 s", {0.1, 0.6, 0.1, 0.1, 0.1}, "uu..u"},
		{"deltas of 0 and below", {0.0, -1.0, 0.1, 0.0, 0.25}, "..u.u"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FZQFpsSmoother Smoother;
		std::string Updates;
		for (const double Delta : Case.Deltas)
		{
			Updates += Smoother.AddFrame(Delta) ? 'u' : '.';
		}
		EXPECT_EQ(Updates, Case.Updates);
	}
}

TEST(FpsSmootherTest, TheAverageFollowsFrameTimesWithAHalfSecondTimeConstant)
{
	FZQFpsSmoother Smoother;
	EXPECT_EQ(Smoother.GetFps(), 0.0);
	EXPECT_EQ(Smoother.GetFrameMilliseconds(), 0.0);
	Smoother.AddFrame(0.02);
	EXPECT_DOUBLE_EQ(Smoother.GetFps(), 50.0);
	EXPECT_DOUBLE_EQ(Smoother.GetFrameMilliseconds(), 20.0);
	// One 0.1 s frame moves the average by 1 - e^(-0.2) of the way.
	Smoother.AddFrame(0.1);
	const double Expected = 0.02 + (1.0 - std::exp(-0.2)) * 0.08;
	EXPECT_DOUBLE_EQ(Smoother.GetFrameMilliseconds(), Expected * 1000.0);
	EXPECT_DOUBLE_EQ(Smoother.GetFps(), 1.0 / Expected);
	Smoother.Reset();
	EXPECT_EQ(Smoother.GetFps(), 0.0);
	EXPECT_TRUE(Smoother.AddFrame(0.5));
}

class FFpsTextTest : public FEngineTest
{
};

TEST_F(FFpsTextTest, TheCounterLineRoundsHalvesAwayFromZeroWithoutGrouping)
{
	struct FCase
	{
		EZQFpsMode Mode;
		double Fps;
		double FrameMs;
		const char* Expected;
	};
	const FCase Cases[] = {
		{EZQFpsMode::Fps, 59.5, 16.75, "60 FPS"},
		{EZQFpsMode::FpsMs, 59.5, 16.75, "60 FPS \xC2\xB7 16.8 ms"},
		{EZQFpsMode::FpsMs, 144.0, 6.0, "144 FPS \xC2\xB7 6.0 ms"},
		{EZQFpsMode::Fps, 1234.4, 0.8, "1234 FPS"},
		{EZQFpsMode::FpsMs, -3.0, -1.0, "0 FPS \xC2\xB7 0.0 ms"},
		{EZQFpsMode::FpsMs, 0.49, 2040.25, "0 FPS \xC2\xB7 2040.3 ms"},
		{EZQFpsMode::Off, 60.0, 16.7, ""},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*ZQFpsText::Format(nullptr, Case.Mode, Case.Fps, Case.FrameMs).ToString())), Case.Expected);
	}
}
