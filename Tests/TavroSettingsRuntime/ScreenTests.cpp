// The screen: profile words, the screen type and menu scale computations, the adapter's detection
// on the stand-in (console variables, command-line switches, Steam Deck and handheld signs, the
// Windows probe), the player's profile and UI scale, the screen line, the monitor watch and the
// reference record of runtimes that serve no game screen.
#include "DriverTestSupport.h"
#include "Engine/GameViewportClient.h"
#include "EngineTestHarness.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformMisc.h"
#include "Misc/CommandLine.h"
#include "Misc/CoreDelegates.h"
#include "RuntimeTestFixtures.h"
#include "Screen/ZQScreenAdapter.h"
#include "Screen/ZQScreenInfo.h"
#include "StandIn/ApplicationCoreStandIn.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/EngineStandIn.h"
#include "StandIn/WindowsProbeStandIn.h"
#include "Widgets/SWindow.h"

#include <functional>
#include <string>

namespace
{
	// "<profile> <source> '<reason>' scale <menu scale> layout <w>x<h> capped <yes|no>".
	std::string DescribeScreen(const FTavroScreenInfo& Info)
	{
		// Indexed by the value of the source, so the words must stand in the order of the enum.
		static const TCHAR* const Sources[] = {TEXT("detected"), TEXT("player"), TEXT("project"), TEXT("override")};
		// Adding 0.5 before the cast rounds the layout to whole units: 1920 / 1.45 = 1324.1 is
		// written as 1324.
		return U8(FString::Printf(TEXT("%s %s '%s' scale %.2f layout %dx%d capped %s"), ZQScreen::ProfileWord(Info.Profile), Sources[uint8(Info.Source)], *Info.Reason, Info.MenuScale,
			int32(Info.LayoutSize.X + 0.5), int32(Info.LayoutSize.Y + 0.5), Info.bCapped ? TEXT("yes") : TEXT("no")));
	}

	// "os <scale> <known|unknown>".
	std::string DescribeOsScale(const FTavroScreenInfo& Info)
	{
		return U8(FString::Printf(TEXT("os %.2f %s"), Info.OsScale, Info.bOsScaleKnown ? TEXT("known") : TEXT("unknown")));
	}

	FZQDetectedScreen Desktop(int32 Width, int32 Height, bool bOsScaleKnown = true)
	{
		// Fields not set here keep the defaults of the struct, which the tests of the computation
		// take as a plain desktop screen.
		FZQDetectedScreen Detected;
		Detected.ViewportPixels = FIntPoint(Width, Height);
		Detected.bOsScaleKnown = bOsScaleKnown;
		return Detected;
	}

	IConsoleVariable* ScreenVariable(const TCHAR* Name)
	{
		// Gives null for a name that is not registered, and the callers use the result without a
		// check, so only registered variables may be asked for.
		return IConsoleManager::Get().FindConsoleVariable(Name);
	}
}

class FTavroScreenTest : public FTavroRuntimeTest
{
protected:
	void SetUp() override
	{
		FTavroRuntimeTest::SetUp();
		// A copy, taken before a test changes the probe; RestorePlatform writes it back through
		// the reference the same function returns.
		FreshProbe = StandIn::GetWindowsProbe();
		FreshGpuBrand = FPlatformMisc::GetPrimaryGPUBrand();
	}

	// The platform as the world began, between the cases of one test.
	void RestorePlatform()
	{
		StandIn::GetWindowsProbe() = FreshProbe;
		StandIn::SetPrimaryGPUBrand(FreshGpuBrand);
		StandIn::SetHandheldDevice(false);
		StandIn::SetDPIScaleFactor(1.0f);
		StandIn::SetHighDPIAwarenessEnabled(true);
		StandIn::SetMonitors({StandIn::MakeDefaultMonitor()});
		// Whatever sign a case switches on has to be undone in this function, or the following
		// cases would detect it too.
		StandIn::ClearEnvironmentVariable(TEXT("SteamDeck"));
		StandIn::ClearEnvironmentVariable(TEXT("SteamTenfoot"));
		ScreenVariable(TEXT("TavroSettings.Screen.Profile"))->Set(TEXT("auto"));
		// Zero means no override: the scale of the system is used again.
		ScreenVariable(TEXT("TavroSettings.Screen.OsScale"))->Set(TEXT("0"));
		FCommandLine::Set(TEXT(""));
	}

	void TearDown() override
	{
		// The command line belongs to the process. It is cleared here as well for tests that set
		// it without calling RestorePlatform, and before the base class takes its world down.
		FCommandLine::Set(TEXT(""));
		FTavroRuntimeTest::TearDown();
	}

	StandIn::FWindowsProbe FreshProbe;
	FString FreshGpuBrand;

	// Counts over the whole captured log, so the tests take the difference of two calls when they
	// want the lines of a single step.
	int32 CountLines(const TCHAR* Prefix) const
	{
		int32 Count = 0;
		for (const FCapturedLogLine& Line : GetLogLines())
		{
			Count += Line.Message.StartsWith(Prefix) ? 1 : 0;
		}
		return Count;
	}
};

// The word alone cannot tell an unknown text from a chosen "auto", since both give Auto; the flag
// makes the difference.
TEST_F(FTavroScreenTest, ProfileWordsReadWithOrWithoutRecognition)
{
	struct FCase
	{
		const TCHAR* Text;
		ETavroScreenProfile Profile;
		bool bRecognised;
	};
	// Blanks around a word and its case do not matter, but a blank inside does: "  MoNiToR \t" is
	// read as desktop, "d esktop" is not recognised.
	const FCase Cases[] = {
		{TEXT("desktop"), ETavroScreenProfile::Desktop, true},
		{TEXT("  MoNiToR \t"), ETavroScreenProfile::Desktop, true},
		{TEXT("Handheld"), ETavroScreenProfile::Handheld, true},
		{TEXT("TV"), ETavroScreenProfile::TV, true},
		{TEXT(""), ETavroScreenProfile::Auto, true},
		{TEXT("auto"), ETavroScreenProfile::Auto, true},
		{TEXT("Automatic"), ETavroScreenProfile::Auto, true},
		{TEXT("television"), ETavroScreenProfile::Auto, false},
		{TEXT("d esktop"), ETavroScreenProfile::Auto, false},
	};
	for (const FCase& Case : Cases)
	{
		// Starts as the opposite of the expected flag, so a parser that leaves it unwritten fails
		// in the recognised and the unrecognised cases alike.
		bool bRecognised = !Case.bRecognised;
		EXPECT_EQ(ZQScreen::ParseProfileWord(Case.Text, bRecognised), Case.Profile) << U8(Case.Text);
		EXPECT_EQ(bRecognised, Case.bRecognised) << U8(Case.Text);
	}
}

TEST_F(FTavroScreenTest, TheProjectsScreenSettingsAreClampedToTheirRanges)
{
	struct FCase
	{
		const char* Name;
		int32 Min;
		int32 Max;
		float TV;
		float Handheld;
		const char* Clamped;
	};
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	// The minimum is held to 720..1440 and the maximum to 1080..4320, after which a maximum below
	// the minimum is raised to it: 1440 and 1200 give 1440 and 1440. A maximum of zero or less
	// means none and is stored as 0. The TV scale is held to 1..2 and the handheld scale to
	// 1..1.5; a value that is not finite falls back to 1.45 or 1.20, since a range check alone
	// would not catch NaN.
	const FCase Cases[] = {
		{"in range", 1080, 1440, 1.45f, 1.2f, "1080 1440 1.45 1.20"},
		{"too small", 100, 500, 0.5f, 0.5f, "720 1080 1.00 1.00"},
		{"too large", 5000, 9000, 3.0f, 3.0f, "1440 4320 2.00 1.50"},
		{"no maximum", 1200, 0, 1.45f, 1.2f, "1200 0 1.45 1.20"},
		{"maximum below the minimum", 1440, 1200, 1.45f, 1.2f, "1440 1440 1.45 1.20"},
		{"scales not finite", 1080, -1, NaN, NaN, "1080 0 1.45 1.20"},
	};
	for (const FCase& Case : Cases)
	{
		FZQScreenSettings Settings;
		Settings.MinMenuHeightOnMonitors = Case.Min;
		Settings.MaxMenuHeightOnMonitors = Case.Max;
		Settings.TVMenuScale = Case.TV;
		Settings.HandheldMenuScale = Case.Handheld;
		const FZQScreenSettings Clamped = Settings.Clamped();
		EXPECT_EQ(U8(FString::Printf(TEXT("%d %d %.2f %.2f"), Clamped.MinMenuHeightOnMonitors, Clamped.MaxMenuHeightOnMonitors, Clamped.TVMenuScale, Clamped.HandheldMenuScale)), Case.Clamped)
			<< Case.Name;
	}
}

// Feeds records straight to the decision, without a platform behind them, and compares the screen
// type with the reason that is shown in the log.
TEST_F(FTavroScreenTest, TheDetectedScreenTypeFollowsTheFirstSignThatMatches)
{
	struct FCase
	{
		const char* Name;
		std::function<void(FZQDetectedScreen&)> Change;
		ETavroScreenProfile Profile;
		const char* Reason;
	};
	// Cases with two signs fix their order: a console wins over the Steam Deck's GPU, and a
	// handheld's built-in panel wins over SteamTenfoot=1. Where two heights are known the smaller
	// counts, so a display of 720 lines makes SteamDeck=1 a handheld. Heights of zero are unknown,
	// not small: the Steam Deck is then taken as docked.
	const FCase Cases[] = {
		{"a desktop", [](FZQDetectedScreen&) {}, ETavroScreenProfile::Desktop, "default"},
		{"a console", [](FZQDetectedScreen& D) { D.PlatformKind = 1; D.bSteamDeckGpu = true; }, ETavroScreenProfile::TV, "console"},
		{"a mobile platform", [](FZQDetectedScreen& D) { D.PlatformKind = 2; }, ETavroScreenProfile::Handheld, "mobile platform"},
		{"Steam Deck at 800 lines", [](FZQDetectedScreen& D) { D.bSteamDeckGpu = true; D.ViewportPixels = FIntPoint(1280, 800); }, ETavroScreenProfile::Handheld, "Steam Deck, built-in display"},
		{"Steam Deck docked", [](FZQDetectedScreen& D) { D.bSteamDeckGpu = true; }, ETavroScreenProfile::TV, "Steam Deck, external display"},
		{"Steam Deck, heights unknown", [](FZQDetectedScreen& D) { D.bSteamDeckGpu = true; D.ViewportPixels = FIntPoint(0, 0); }, ETavroScreenProfile::TV, "Steam Deck, external display"},
		{"SteamDeck=1, the display is the smaller", [](FZQDetectedScreen& D) { D.bSteamDeckEnv = true; D.DisplayHeight = 720; }, ETavroScreenProfile::Handheld, "SteamDeck=1, 720 lines"},
		{"SteamDeck=1 at 1080 lines", [](FZQDetectedScreen& D) { D.bSteamDeckEnv = true; }, ETavroScreenProfile::Desktop, "default"},
		{"handheld PC, built-in panel", [](FZQDetectedScreen& D) { D.bHandheldDevice = true; D.DisplayKind = 1; D.DisplayCount = 2; }, ETavroScreenProfile::Handheld, "handheld PC, built-in display"},
		{"handheld PC, one display of unknown kind", [](FZQDetectedScreen& D) { D.bHandheldDevice = true; }, ETavroScreenProfile::Handheld, "handheld PC, single display"},
		{"handheld PC, two displays of unknown kind", [](FZQDetectedScreen& D) { D.bHandheldDevice = true; D.DisplayCount = 2; }, ETavroScreenProfile::Desktop, "handheld PC, several displays"},
		{"handheld PC, external display", [](FZQDetectedScreen& D) { D.bHandheldDevice = true; D.DisplayKind = 2; }, ETavroScreenProfile::Desktop, "handheld PC, external display"},
		{"SteamTenfoot=1", [](FZQDetectedScreen& D) { D.bSteamTenfootEnv = true; }, ETavroScreenProfile::TV, "SteamTenfoot=1"},
		{"SteamTenfoot=1 on a handheld's panel", [](FZQDetectedScreen& D) { D.bSteamTenfootEnv = true; D.bHandheldDevice = true; D.DisplayKind = 1; }, ETavroScreenProfile::Handheld, "handheld PC, built-in display"},
	};
	for (const FCase& Case : Cases)
	{
		FZQDetectedScreen Detected;
		// Works on a fresh record, so a case has to set only the signs it is about.
		Case.Change(Detected);
		FString Reason;
		EXPECT_EQ(ZQScreen::DetectScreenType(Detected, Reason), Case.Profile) << Case.Name;
		EXPECT_EQ(U8(Reason), Case.Reason) << Case.Name;
	}
}

// Runs the whole computation from a detected record and the project's settings to the finished
// screen record: profile, source, reason, menu scale and layout.
TEST_F(FTavroScreenTest, TheMenuScaleFollowsTheProfileTheViewportAndTheProjectsHeights)
{
	struct FCase
	{
		const char* Name;
		FZQDetectedScreen Detected;
		std::function<void(FZQDetectedScreen&, FZQScreenSettings&)> Change;
		const char* Screen;
	};
	const auto Keep = [](FZQDetectedScreen&, FZQScreenSettings&) {};
	// The layout is the viewport divided by the menu scale. For 4K without a maximum that is 2160
	// / 1080 = 2.00 and 3840 / 2.00 = 1920 units of width. With a maximum of 1440 lines the scale
	// is 1440 / 1080 = 1.33 and the layout 3840 / 1.33 = 2887 units, reported as capped. In a
	// small window a known OS scale leads to a larger scale than an unknown one, 0.88 against
	// 0.67.
	const FCase Cases[] = {
		{"1080p desktop", Desktop(1920, 1080), Keep, "desktop detected 'default' scale 1.00 layout 1920x1080 capped no"},
		{"4K desktop without maximum", Desktop(3840, 2160), [](FZQDetectedScreen&, FZQScreenSettings& S) { S.MaxMenuHeightOnMonitors = 0; },
			"desktop detected 'default' scale 2.00 layout 1920x1080 capped no"},
		{"4K desktop with maximum 1440", Desktop(3840, 2160), Keep, "desktop detected 'default' scale 1.33 layout 2887x1624 capped yes"},
		{"small window, OS scale known", Desktop(640, 360), Keep, "desktop detected 'default' scale 0.88 layout 727x409 capped no"},
		{"small window, OS scale unknown", Desktop(640, 360, false), Keep, "desktop detected 'default' scale 0.67 layout 955x537 capped no"},
		{"1440p at 150 % OS scale", Desktop(2560, 1440), [](FZQDetectedScreen& D, FZQScreenSettings&) { D.OsScale = 1.5f; },
			"desktop detected 'default' scale 1.50 layout 1707x960 capped no"},
		{"exclusive fullscreen 720p on a 4K monitor", Desktop(1280, 720),
			[](FZQDetectedScreen& D, FZQScreenSettings&) {
				// The monitor spreads the 720 lines over its whole height, so the menu is sized
				// for the screen and not for a small window: 720 / 1080 = 0.67, and 1280 pixels
				// still give 1920 units of width.
				D.bExclusiveFullscreen = true;
				D.NativeHeight = 2160;
				D.OsScale = 1.5f;
			},
			"desktop detected 'default' scale 0.67 layout 1920x1080 capped no"},
		{"UI scale 1.5", Desktop(1920, 1080), [](FZQDetectedScreen& D, FZQScreenSettings&) { D.UiScale = 1.5f; }, "desktop detected 'default' scale 1.50 layout 1280x720 capped no"},
		{"UI scale not finite", Desktop(1920, 1080), [](FZQDetectedScreen& D, FZQScreenSettings&) { D.UiScale = std::numeric_limits<float>::infinity(); },
			"desktop detected 'default' scale 1.00 layout 1920x1080 capped no"},
		{"Steam Deck, UI scale 1.5", Desktop(1280, 800),
			[](FZQDetectedScreen& D, FZQScreenSettings&) {
				// At a UI scale of 1 this screen gets 0.89, as the adapter's cases below show. One
				// and a half times that would be 1.33; the expected 1.19 shows that the player's
				// wish is not granted in full on so small a screen.
				D.bSteamDeckGpu = true;
				D.UiScale = 1.5f;
			},
			"handheld detected 'Steam Deck, built-in display' scale 1.19 layout 1076x672 capped no"},
		{"Steam Deck docked to a TV", Desktop(1920, 1080), [](FZQDetectedScreen& D, FZQScreenSettings&) { D.bSteamDeckGpu = true; },
			"tv detected 'Steam Deck, external display' scale 1.45 layout 1324x745 capped no"},
		{"the variable over project and player", Desktop(1920, 1080),
			[](FZQDetectedScreen& D, FZQScreenSettings& S) {
				// The three sources contradict one another on purpose, so the result shows which
				// one wins: the variable, then the project, then the player, and detection last.
				D.OverrideProfile = ETavroScreenProfile::TV;
				D.PlayerProfile = ETavroScreenProfile::Desktop;
				S.ScreenProfile = ETavroScreenProfile::Handheld;
			},
			"tv override 'TavroSettings.Screen.Profile' scale 1.45 layout 1324x745 capped no"},
		{"the project over the player", Desktop(1920, 1080),
			[](FZQDetectedScreen& D, FZQScreenSettings& S) {
				D.PlayerProfile = ETavroScreenProfile::TV;
				S.ScreenProfile = ETavroScreenProfile::Handheld;
			},
			"handheld project 'Project Settings' scale 1.20 layout 1600x900 capped no"},
		{"the player on a desktop", Desktop(1920, 1080), [](FZQDetectedScreen& D, FZQScreenSettings&) { D.PlayerProfile = ETavroScreenProfile::TV; },
			"tv player 'Screen Type' scale 1.45 layout 1324x745 capped no"},
		{"the player on a console", Desktop(1920, 1080),
			[](FZQDetectedScreen& D, FZQScreenSettings&) {
				// The player's choice does not apply on a console: the result is the detected TV,
				// with detection as its source.
				D.PlayerProfile = ETavroScreenProfile::Desktop;
				D.PlatformKind = 1;
			},
			"tv detected 'console' scale 1.45 layout 1324x745 capped no"},
		{"the player without adaptation: the project's DPI scale", Desktop(1920, 1080),
			[](FZQDetectedScreen& D, FZQScreenSettings& S) {
				// With adaptation off neither the player's profile nor the TV scale counts. The
				// project's DPI scale is taken as it is: 1920 / 1.25 = 1536 units.
				D.PlayerProfile = ETavroScreenProfile::TV;
				D.ProjectDpiScale = 1.25f;
				S.bAdaptMenuToScreen = false;
			},
			"desktop detected 'default' scale 1.25 layout 1536x864 capped no"},
		{"no size at all: one pixel", Desktop(0, 0), Keep, "desktop detected 'default' scale 0.01 layout 100x100 capped no"},
	};
	for (const FCase& Case : Cases)
	{
		FZQDetectedScreen Detected = Case.Detected;
		FZQScreenSettings Settings;
		// The change may touch the detected record and the settings, so it has to run before the
		// settings are clamped for the computation.
		Case.Change(Detected, Settings);
		EXPECT_EQ(DescribeScreen(ZQScreen::MakeScreenInfo(Detected, Settings.Clamped())), Case.Screen) << Case.Name;
	}
}

TEST_F(FTavroScreenTest, SafeMarginsAreFractionsOfHalfTheLayoutClampedToTheWholeSide)
{
	// A plain 1080p desktop has a menu scale of 1, so the layout is 1920x1080 units and the
	// margins can be checked by hand.
	FZQDetectedScreen Detected = Desktop(1920, 1080);
	Detected.SafeLeft = -0.5f;
	Detected.SafeTop = 2.0f;
	Detected.SafeRight = 0.1f;
	Detected.SafeBottom = 0.05f;
	const FTavroScreenInfo Info = ZQScreen::MakeScreenInfo(Detected, FZQScreenSettings().Clamped());
	// Half the layout is 960 by 540 units. The left value is negative and becomes 0; the top value
	// 2.0 is cut to 1 and gives 540; the right gives 0.1 * 960 = 96 and the bottom 0.05 * 540 =
	// 27.
	EXPECT_EQ(U8(FString::Printf(TEXT("%.1f %.1f %.1f %.1f"), Info.SafeMargin.Left, Info.SafeMargin.Top, Info.SafeMargin.Right, Info.SafeMargin.Bottom)), "0.0 540.0 96.0 27.0");
	const FTavroScreenInfo Handheld = ZQScreen::MakeScreenInfo([] {
		FZQDetectedScreen SteamDeck = Desktop(1280, 800);
		SteamDeck.bSteamDeckGpu = true;
		return SteamDeck;
	}(), FZQScreenSettings().Clamped());
	// The backdrop depends on the screen type: opaque on a handheld, not on the desktop record
	// above.
	EXPECT_TRUE(Handheld.bOpaqueBackdrop);
	EXPECT_FALSE(Info.bOpaqueBackdrop);
}

// Changes one sign of the platform per case and lets a real runtime find it, so the path from the
// platform's calls to the finished record is covered, not only the decision.
TEST_F(FTavroScreenTest, TheAdapterDetectsTheScreenFromTheStandInsPlatform)
{
	struct FCase
	{
		const char* Name;
		std::function<void(StandIn::FGameStartOptions&)> Prepare;
		const char* Screen;
		const char* OsScale;
	};
	// Besides the record, the cases check whether the OS scale counts as known. The variable wins
	// over the system's own scale. Without DPI awareness, for the thread or for the application,
	// the scale is reported as 1.00 and unknown, because the system's answer cannot be relied on
	// then.
	const FCase Cases[] = {
		{"a 1080p desktop", [](StandIn::FGameStartOptions&) {}, "desktop detected 'default' scale 1.00 layout 1920x1080 capped no", "os 1.00 known"},
		{"the OS-scale variable", [](StandIn::FGameStartOptions&) { ScreenVariable(TEXT("TavroSettings.Screen.OsScale"))->Set(TEXT("1.25")); },
			"desktop detected 'default' scale 1.25 layout 1536x864 capped no", "os 1.25 known"},
		{"the system's DPI scale", [](StandIn::FGameStartOptions&) { StandIn::SetDPIScaleFactor(1.5f); }, "desktop detected 'default' scale 1.50 layout 1280x720 capped no",
			"os 1.50 known"},
		{"a thread that is not per-monitor aware", [](StandIn::FGameStartOptions&) { StandIn::GetWindowsProbe().ThreadDpiAwareness = 1; },
			"desktop detected 'default' scale 1.00 layout 1920x1080 capped no", "os 1.00 unknown"},
		{"high DPI support off", [](StandIn::FGameStartOptions&) { StandIn::SetHighDPIAwarenessEnabled(false); }, "desktop detected 'default' scale 1.00 layout 1920x1080 capped no",
			"os 1.00 unknown"},
		{"the profile variable", [](StandIn::FGameStartOptions&) { ScreenVariable(TEXT("TavroSettings.Screen.Profile"))->Set(TEXT(" Handheld ")); },
			"handheld override 'TavroSettings.Screen.Profile' scale 1.20 layout 1600x900 capped no", "os 1.00 known"},
		{"the command-line switches",
			[](StandIn::FGameStartOptions&) {
				// Both switches end in the console variables, which is why the expected reason
				// names the variable and not the switch.
				FCommandLine::Set(TEXT("-ZQScreenProfile=tv -ZQOsScale=1.5"));
				// The switches are read once per process, and an earlier runtime may have read
				// them already; without this call the new command line would be ignored.
				FZQScreenAdapter::ForgetCommandLineSwitches();
			},
			"tv override 'TavroSettings.Screen.Profile' scale 1.45 layout 1324x745 capped no", "os 1.50 known"},
		{"SteamDeck=1 at 800 lines",
			[](StandIn::FGameStartOptions& Options) {
				StandIn::SetEnvironmentVariable(TEXT("SteamDeck"), TEXT("1"));
				// The screen type depends on the height as well: the variable SteamDeck=1 alone,
				// at 1080 lines, would leave a desktop.
				Options.ViewportSize = FIntPoint(1280, 800);
			},
			"handheld detected 'SteamDeck=1, 800 lines' scale 0.89 layout 1438x899 capped no", "os 1.00 known"},
		{"the Steam Deck's GPU",
			[](StandIn::FGameStartOptions& Options) {
				StandIn::SetPrimaryGPUBrand(TEXT("AMD Custom APU 0932 (RADV VANGOGH)"));
				Options.ViewportSize = FIntPoint(1280, 800);
			},
			"handheld detected 'Steam Deck, built-in display' scale 0.89 layout 1438x899 capped no", "os 1.00 known"},
		{"SteamTenfoot=1", [](StandIn::FGameStartOptions&) { StandIn::SetEnvironmentVariable(TEXT("SteamTenfoot"), TEXT("1")); },
			"tv detected 'SteamTenfoot=1' scale 1.45 layout 1324x745 capped no", "os 1.00 known"},
		{"a handheld PC's panel",
			[](StandIn::FGameStartOptions&) {
				StandIn::SetHandheldDevice(true);
				StandIn::GetWindowsProbe().ActivePaths[0].OutputTechnology = 0x80000000;
			},
			"handheld detected 'handheld PC, built-in display' scale 1.20 layout 1600x900 capped no", "os 1.00 known"},
		{"a handheld PC on an HDMI display", [](StandIn::FGameStartOptions&) { StandIn::SetHandheldDevice(true); },
			"desktop detected 'handheld PC, external display' scale 1.00 layout 1920x1080 capped no", "os 1.00 known"},
		{"a handheld PC whose display query fails",
			[](StandIn::FGameStartOptions&) {
				StandIn::SetHandheldDevice(true);
				// With the query failing the kind of the display is unknown and the number of
				// monitors decides: with one it must be the handheld's own panel, with two, as in
				// the next case, the screen is taken as a desktop.
				StandIn::GetWindowsProbe().bDisplayConfigFails = true;
			},
			"handheld detected 'handheld PC, single display' scale 1.20 layout 1600x900 capped no", "os 1.00 known"},
		{"a handheld PC with two displays of unknown kind",
			[](StandIn::FGameStartOptions&) {
				StandIn::SetHandheldDevice(true);
				StandIn::GetWindowsProbe().bDisplayConfigFails = true;
				StandIn::SetMonitors({StandIn::MakeDefaultMonitor(), StandIn::MakeMonitorInfo(TEXT("MON-B"), TEXT("TV"), FPlatformRect(1920, 0, 3840, 1080), false, 2)});
			},
			"desktop detected 'handheld PC, several displays' scale 1.00 layout 1920x1080 capped no", "os 1.00 known"},
	};
	for (const FCase& Case : Cases)
	{
		StandIn::FGameStartOptions Options;
		// Runs before the game starts, because it may change the size of the viewport the game is
		// started with.
		Case.Prepare(Options);
		FSlateApplication::Create();
		StartGame(Options);
		{
			// A runtime that starts in the running game, as one whose engine starts with it does.
			const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
			Runtime->Start();
			EXPECT_EQ(DescribeScreen(Runtime->GetScreen()), Case.Screen) << Case.Name;
			EXPECT_EQ(DescribeOsScale(Runtime->GetScreen()), Case.OsScale) << Case.Name;
		}
		// The block above has released the runtime by now, so it goes while the game is still
		// there, and the platform is restored last.
		StopGame();
		RestorePlatform();
	}
}

// Starts with both switches on the command line and follows the variables through the first
// runtime of the process and a second one.
TEST_F(FTavroScreenTest, TheCommandLineSwitchesSetTheVariablesOncePerProcessWithTheirOwnPriority)
{
	FCommandLine::Set(TEXT("-ZQScreenProfile=handheld -ZQOsScale=2"));
	FZQScreenAdapter::ForgetCommandLineSwitches();
	// The test makes no runtime of its own here: the one that comes up with the game reads the
	// switches, and the variables already carry them.
	StartGame(1);
	IConsoleVariable* Profile = ScreenVariable(TEXT("TavroSettings.Screen.Profile"));
	IConsoleVariable* OsScale = ScreenVariable(TEXT("TavroSettings.Screen.OsScale"));
	EXPECT_EQ(U8(Profile->GetString()), "handheld");
	EXPECT_FLOAT_EQ(OsScale->GetFloat(), 2.0f);
	// The mask leaves only the bits that say who set the variable last; both variables must carry
	// the same priority.
	EXPECT_EQ(uint32(Profile->GetFlags()) & ECVF_SetByMask, 0x0D000000u);
	EXPECT_EQ(uint32(OsScale->GetFlags()) & ECVF_SetByMask, 0x0D000000u);
	// A second runtime of the process leaves the variables as the console set them.
	Profile->Set(TEXT("desktop"), IConsoleVariable::FSetContext(ECVF_SetByConsole, NAME_None));
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	Runtime->Start();
	// The switches are still on the command line, so a second reading of them would try to bring
	// handheld back.
	EXPECT_EQ(U8(Profile->GetString()), "desktop");
	EXPECT_EQ(Runtime->GetScreen().Profile, ETavroScreenProfile::Desktop);
}

// Changes the variable step by step and counts only the log lines a step adds, so a report that is
// repeated or left out is tied to its text.
TEST_F(FTavroScreenTest, AnUnknownProfileTextIsReadAsAutoAndReportedOnceInARow)
{
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	Runtime->Start();
	IConsoleVariable* Profile = ScreenVariable(TEXT("TavroSettings.Screen.Profile"));
	struct FStep
	{
		const TCHAR* Text;
		int32 Reports;
	};
	// A text is compared, without regard to case, with the last unknown one only. So "BANANA"
	// after "banana" is silent, while "banana" after "cherry" is reported again.
	const FStep Steps[] = {
		{TEXT("banana"), 1},
		{TEXT("banana"), 0},
		{TEXT("BANANA"), 0},
		{TEXT("automatic"), 0},
		{TEXT("cherry"), 1},
		{TEXT("banana"), 1},
	};
	for (const FStep& Step : Steps)
	{
		const int32 Before = CountLines(TEXT("TavroSettings.Screen.Profile: unknown value"));
		Profile->Set(Step.Text);
		// Setting the variable only asks for an update on the next tick; the direct call makes the
		// report appear within the step.
		Runtime->UpdateScreen();
		EXPECT_EQ(CountLines(TEXT("TavroSettings.Screen.Profile: unknown value")) - Before, Step.Reports) << U8(Step.Text);
		// Unknown text must not count as an override: the source stays the detection, just as with
		// auto.
		EXPECT_EQ(Runtime->GetScreen().Source, ETavroScreenProfileSource::Detected) << U8(Step.Text);
	}
	// The first and the last step; the capitals in between were not reported.
	EXPECT_EQ(CountLines(TEXT("TavroSettings.Screen.Profile: unknown value 'banana', read as auto (auto, desktop, handheld or tv).")), 2);
}

// Takes the player's choice through a setting bound to the driver display.screen_profile and the
// UI scale through the runtime, and reads both back from the screen record.
TEST_F(FTavroScreenTest, ThePlayersProfileAndUiScaleReachTheScreenRecord)
{
	StartGame(1);
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	// The recipe comes before Start, so the very first record can use the setting. Its default is
	// tv, which makes the player the source although nothing has been chosen yet.
	ASSERT_TRUE(UseRecipe(*Runtime, R"(page d "Display" {
  choice screen "Screen type" {
    bind driver display.screen_profile
    options {
      auto "Automatic"
      tv "TV"
      handheld "Handheld"
    }
    default tv
  }
}
)"));
	Runtime->Start();
	EXPECT_EQ(DescribeScreen(Runtime->GetScreen()), "tv player 'Screen Type' scale 1.45 layout 1324x745 capped no");
	Runtime->GetSharedStore()->SetValue("d.screen", zq::Value::FromString("handheld"), true);
	Runtime->SetUiScale(2.0f);
	// The handheld scale 1.20 times 2 would be 2.40; the record is held at 2.00, which leaves 1920
	// / 2 = 960 by 540 units for the menu.
	EXPECT_EQ(DescribeScreen(Runtime->GetScreen()), "handheld player 'Screen Type' scale 2.00 layout 960x540 capped no");
	// The player's UI scale is carried separately from the menu scale; that both are 2 here is a
	// coincidence of the limit above.
	EXPECT_EQ(Runtime->GetScreen().InterfaceSize, 2.0f);
	Runtime->GetSharedStore()->SetValue("d.screen", zq::Value::FromString("auto"), true);
	Runtime->SetUiScale(1.0f);
	// With "auto" the player no longer decides, and the detected desktop is back with its own
	// reason.
	EXPECT_EQ(DescribeScreen(Runtime->GetScreen()), "desktop detected 'default' scale 1.00 layout 1920x1080 capped no");
	EXPECT_TRUE(Runtime->ResolveFact("screen.desktop").IsTruthy());
}

// Hands finished records to the runtime and counts what each one sets off: a log line, the two
// announcements and a new revision.
TEST_F(FTavroScreenTest, AScreenRecordIsReportedAndAnnouncedOncePerChange)
{
	StartGame(1);
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	Runtime->Start();
	int32 ScreenChanges = 0;
	int32 ValueChanges = 0;
	Runtime->OnScreenChanged().AddLambda([&ScreenChanges] { ++ScreenChanges; });
	Runtime->OnValuesChanged().AddLambda([&ValueChanges] { ++ValueChanges; });

	// Copies the record in force when the table below is built, so the steps differ in viewport
	// and profile alone. They all carry the revision from the start; the expected revisions rise
	// nevertheless, since the runtime numbers the records itself.
	const auto WithViewport = [&Runtime](int32 Width, int32 Height, ETavroScreenProfile Profile) {
		FTavroScreenInfo Info = Runtime->GetScreen();
		Info.ViewportPixels = FIntPoint(Width, Height);
		Info.Profile = Profile;
		return Info;
	};
	struct FStep
	{
		const char* Name;
		FTavroScreenInfo Info;
		int32 Lines;
		int32 ScreenChanges;
		int32 ValueChanges;
		int32 Revision;
		const char* ScreenFacts;
	};
	const int32 Start = Runtime->GetScreen().Revision;
	// A new viewport changes the screen but no value, so only the screen is announced. A new
	// profile also changes the facts screen.desktop, screen.handheld and screen.tv, on which
	// recipe conditions can depend, and so the values are announced as well. A record equal to the
	// one in force does nothing.
	const FStep Steps[] = {
		{"the record in force", Runtime->GetScreen(), 0, 0, 0, Start, "desktop"},
		{"another viewport", WithViewport(1600, 900, ETavroScreenProfile::Desktop), 1, 1, 0, Start + 1, "desktop"},
		{"the same again", WithViewport(1600, 900, ETavroScreenProfile::Desktop), 0, 0, 0, Start + 1, "desktop"},
		{"a minor change", WithViewport(1280, 720, ETavroScreenProfile::Desktop), 1, 1, 0, Start + 2, "desktop"},
		{"the minor change again", WithViewport(1280, 720, ETavroScreenProfile::Desktop), 0, 0, 0, Start + 2, "desktop"},
		{"another profile", WithViewport(1280, 720, ETavroScreenProfile::TV), 1, 1, 1, Start + 3, "tv"},
		{"auto", WithViewport(1280, 720, ETavroScreenProfile::Auto), 1, 1, 1, Start + 4, ""},
	};
	for (const FStep& Step : Steps)
	{
		const int32 Lines = CountLines(TEXT("Screen: "));
		// Reset per step, so that the expected numbers are those of one record and not running
		// totals.
		ScreenChanges = 0;
		ValueChanges = 0;
		Runtime->ApplyScreenInfo(Step.Info);
		EXPECT_EQ(CountLines(TEXT("Screen: ")) - Lines, Step.Lines) << Step.Name;
		EXPECT_EQ(ScreenChanges, Step.ScreenChanges) << Step.Name;
		EXPECT_EQ(ValueChanges, Step.ValueChanges) << Step.Name;
		EXPECT_EQ(Runtime->GetScreen().Revision, Step.Revision) << Step.Name;
		std::string Facts;
		// Strings together the words of the facts that are true, so two at once would show up as
		// "desktoptv". The profile Auto makes none of them true.
		for (const char* Word : {"desktop", "handheld", "tv"})
		{
			if (Runtime->ResolveFact(std::string("screen.") + Word).IsTruthy())
			{
				Facts += Word;
			}
		}
		EXPECT_EQ(Facts, Step.ScreenFacts) << Step.Name;
	}
	// The room is still 1920x1080 units beside a viewport of 1280x720: the record is taken over as
	// handed in and not computed again.
	EXPECT_GT(CountLines(TEXT("Screen: tv (default), viewport 1280x720, OS scale 1.00 (known), menu scale 1.00, room 1920x1080 units, capped no")), 0);
}

// Sets up two monitors side by side and checks that only an open menu together with a moved window
// leads to a new computation.
TEST_F(FTavroScreenTest, WhileAMenuIsOpenAMoveToAnotherMonitorUpdatesTheScreen)
{
	struct FCase
	{
		const char* Name;
		bool bMenuOpen;
		bool bMoved;
		const char* OsScale;
	};
	const FCase Cases[] = {
		{"menu open, window moved", true, true, "os 1.50 known"},
		{"menu open, window stays", true, false, "os 1.00 known"},
		{"menu closed, window moved", false, true, "os 1.00 known"},
	};
	for (const FCase& Case : Cases)
	{
		StandIn::SetMonitors({StandIn::MakeMonitorInfo(TEXT("MON-A"), TEXT("Left"), FPlatformRect(0, 0, 1920, 1080), true, 1),
			StandIn::MakeMonitorInfo(TEXT("MON-B"), TEXT("Right"), FPlatformRect(1920, 0, 4480, 1440), false, 2)});
		FSlateApplication::Create();
		StartGame(1);
		const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
		Runtime->Start();
		Runtime->SetMenuFacts(true, false);
		if (!Case.bMenuOpen)
		{
			// The menu is opened first and then closed, so this case tests that the watch ends and
			// not merely that it never began.
			Runtime->SetMenuFacts(false, false);
		}
		TickFrames(1);
		// Confirms the starting point: the window is on the left monitor before it is moved.
		EXPECT_EQ(ZQDrivers::GetWindowMonitorIndex(), 0) << Case.Name;
		if (Case.bMoved)
		{
			// The right monitor covers x from 1920 to 4480, so 2400 lies well inside it.
			GetViewportClient()->GetWindow()->MoveWindowTo(FVector2D(2400.0, 100.0));
		}
		// The system's scale changes unannounced; only a new computation sees it.
		StandIn::SetDPIScaleFactor(1.5f);
		// Two frames leave room for the move to be noticed in one and the update to run in the
		// next.
		TickFrames(2);
		EXPECT_EQ(DescribeOsScale(Runtime->GetScreen()), Case.OsScale) << Case.Name;
		StopGame();
		RestorePlatform();
	}
}

// The scale comes from the DPI of the monitor, with 96 as 100 %: 144 / 96 = 1.50.
TEST_F(FTavroScreenTest, TwoMonitorsWithTheirOwnDpiGiveTheScaleOfTheOneHoldingTheWindow)
{
	struct FCase
	{
		const char* Name;
		FVector2D WindowPosition;
		const char* OsScale;
	};
	const FCase Cases[] = {
		{"on the 96 DPI monitor", FVector2D(100.0, 100.0), "os 1.00 known"},
		{"on the 144 DPI monitor", FVector2D(2400.0, 100.0), "os 1.50 known"},
	};
	for (const FCase& Case : Cases)
	{
		FMonitorInfo Left = StandIn::MakeMonitorInfo(TEXT("MON-A"), TEXT("Left"), FPlatformRect(0, 0, 1920, 1080), true, 1);
		Left.DPI = 96;
		FMonitorInfo Right = StandIn::MakeMonitorInfo(TEXT("MON-B"), TEXT("Right"), FPlatformRect(1920, 0, 4480, 1440), false, 2);
		Right.DPI = 144;
		StandIn::SetMonitors({Left, Right});
		FSlateApplication::Create();
		StartGame(1);
		// Moved before the runtime exists, so its first computation already has to pick the right
		// monitor; no watch or event is involved.
		GetViewportClient()->GetWindow()->MoveWindowTo(Case.WindowPosition);
		const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
		Runtime->Start();
		EXPECT_EQ(DescribeOsScale(Runtime->GetScreen()), Case.OsScale) << Case.Name;
		StopGame();
		RestorePlatform();
	}
}

// Runtimes in a commandlet or with a storage folder of their own must not look at the platform;
// they carry a fixed 1920x1080 desktop record instead.
TEST_F(FTavroScreenTest, RuntimesThatServeNoGameScreenCarryTheReferenceRecord)
{
	struct FCase
	{
		const char* Name;
		bool bCommandlet;
		const TCHAR* StorageFolder;
		int32 Lines;
	};
	const FCase Cases[] = {
		{"commandlet", true, TEXT(""), 0},
		{"host folder", false, TEXT("Host"), 1},
	};
	for (const FCase& Case : Cases)
	{
		// The variable and the DPI scale are set to values that would change the record if they
		// were read; the unchanged reference record shows that they are not.
		ScreenVariable(TEXT("TavroSettings.Screen.Profile"))->Set(TEXT("tv"));
		StandIn::SetDPIScaleFactor(2.0f);
		FZQRuntimeOptions Options;
		Options.bCommandlet = Case.bCommandlet;
		Options.StorageFolder = Case.StorageFolder;
		const TSharedRef<FZQRuntime> Runtime = MakeRuntime(Options);
		const int32 Lines = CountLines(TEXT("Screen: "));
		Runtime->UpdateScreen();
		// The second call brings the same record, so the host-folder runtime must still have
		// logged one line only; the commandlet logs none.
		Runtime->UpdateScreen();
		EXPECT_EQ(DescribeScreen(Runtime->GetScreen()), "desktop detected '1920x1080 reference' scale 1.00 layout 1920x1080 capped no") << Case.Name;
		EXPECT_EQ(DescribeOsScale(Runtime->GetScreen()), "os 1.00 unknown") << Case.Name;
		EXPECT_EQ(CountLines(TEXT("Screen: ")) - Lines, Case.Lines) << Case.Name;
		EXPECT_FALSE(Runtime->GetScreenAdapter().IsStarted()) << Case.Name;
	}
}

// Raises the sources of an update one by one, first on a started runtime and then after its
// shutdown, and tells from the OS scale whether a computation took place.
TEST_F(FTavroScreenTest, TheAdaptersEventsUpdateTheScreenOnTheNextTickUntilItStops)
{
	struct FCase
	{
		const char* Name;
		std::function<void()> Raise;
	};
	// The events repeat the values already in force, the size 1920x1080, "0" and "auto". The
	// change of the record therefore comes from the computation they ask for, not from what they
	// carry.
	const FCase Cases[] = {
		{"system resolution", [] { FCoreDelegates::OnSystemResolutionChanged.Broadcast(1920, 1080); }},
		{"display metrics", [] { FSlateApplication::Get().GetPlatformApplication()->OnDisplayMetricsChanged().Broadcast(StandIn::GetDisplayMetrics()); }},
		{"the OS-scale variable", [] { ScreenVariable(TEXT("TavroSettings.Screen.OsScale"))->Set(TEXT("0")); }},
		{"the profile variable", [] { ScreenVariable(TEXT("TavroSettings.Screen.Profile"))->Set(TEXT("auto")); }},
		{"the game viewport's resize", [this] { StandIn::ResizeViewport(GetViewportClient(), FIntPoint(1920, 1080)); }},
	};
	FSlateApplication::Create();
	// One game serves all the cases, so a runtime must be fully detached by the end of its case or
	// it would still answer to the events of the next.
	StartGame(1);
	for (const FCase& Case : Cases)
	{
		const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
		Runtime->Start();
		// The system's scale changes unannounced; the events bring a new computation.
		StandIn::SetDPIScaleFactor(1.5f);
		Case.Raise();
		// Raised twice within one frame: the requests are gathered into a single update, which is
		// why one change is expected below.
		Case.Raise();
		int32 Updates = 0;
		const FDelegateHandle Counter = Runtime->OnScreenChanged().AddLambda([&Updates] { ++Updates; });
		// Still the old scale: an event only asks for the update, and the computation waits for
		// the tick.
		EXPECT_EQ(DescribeOsScale(Runtime->GetScreen()), "os 1.00 known") << Case.Name;
		TickFrames(2);
		EXPECT_EQ(DescribeOsScale(Runtime->GetScreen()), "os 1.50 known") << Case.Name;
		EXPECT_EQ(Updates, 1) << Case.Name;
		// The counter is declared after the runtime and so goes out of scope first; the lambda
		// refers to it and must not be left attached.
		Runtime->OnScreenChanged().Remove(Counter);

		Runtime->Shutdown();
		// A second Shutdown has to be harmless.
		Runtime->Shutdown();
		// Serves two purposes: a runtime that still listened would go back to 1.00 and fail the
		// check below, and the next case begins at 1.00 again.
		StandIn::SetDPIScaleFactor(1.0f);
		Case.Raise();
		TickFrames(2);
		EXPECT_EQ(DescribeOsScale(Runtime->GetScreen()), "os 1.50 known") << Case.Name;
		EXPECT_FALSE(Runtime->GetScreenAdapter().IsStarted()) << Case.Name;
	}
}

// Asks for updates without ever starting the runtime, once with the runtime destroyed before the
// tick and once with it alive.
TEST_F(FTavroScreenTest, AnUpdateAskedOfAnAdapterThatIsNotStartedEndsWithItsRuntime)
{
	// Outlives both runtimes, since the lambdas attached to them refer to it.
	int32 Updates = 0;
	{
		const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
		Runtime->OnScreenChanged().AddLambda([&Updates] { ++Updates; });
		Runtime->GetScreenAdapter().RequestUpdate();
		Runtime->GetScreenAdapter().RequestUpdate();
	}
	// The runtime is gone with its request still pending; these ticks would run into it if the
	// request had not ended with it.
	TickFrames(2);
	EXPECT_EQ(Updates, 0);

	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	Runtime->OnScreenChanged().AddLambda([&Updates] { ++Updates; });
	Runtime->GetScreenAdapter().RequestUpdate();
	Runtime->GetScreenAdapter().RequestUpdate();
	// The adapter was never started, but a request made by hand is still served, and the two
	// requests again lead to one update.
	TickFrames(2);
	// The first computation of a fresh runtime: a new record, announced once.
	EXPECT_EQ(Updates, 1);
}
