// The display drivers on a running game: monitors, window modes, resolutions, vsync, frame limits,
// dynamic resolution and HDR reach the engine's game user settings and console variables; a batch
// applies the video mode once, and the mode is confirmed and saved only after the player answered.
#include "DisplayDriverTest.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "RHI.h"
#include "StandIn/RHIStandIn.h"
#include "StandIn/WindowsProbeStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "Widgets/SWindow.h"

using namespace ZQDisplayTest;

// A refused text must return false and also leave the stored size alone, so each row checks the
// return value and the size together.
TEST_F(FZQDisplayDriverTest, ResolutionTextsApplyTheirSizeOrAreRefusedLeavingTheSettingsAlone)
{
	const zq::Setting Resolution = SettingBoundTo("display.resolution");
	// Fullscreen makes the stored size count. In Windowed Fullscreen the resolution driver reads
	// the desktop's size instead, as the next test shows.
	Settings()->SetFullscreenMode(EWindowMode::Fullscreen);
	struct FCase
	{
		const char* Text;
		bool bApplies;
		FIntPoint Size;
	};
	// Each side is cut to a whole number and then must lie between 1 and 16384: "1920.7" gives
	// 1920, while "0.9" gives 0 and is refused. The separator may be x, X or the multiplication
	// sign, with spaces around it. That sign is written as UTF-8 bytes, and its literal ends
	// before "900" because the 9 would otherwise be read as part of the hex escape.
	const FCase Cases[] = {
		{"1920x1080", true, FIntPoint(1920, 1080)},
		{"1600\xC3\x97" "900", true, FIntPoint(1600, 900)},
		{"1280 x 720", true, FIntPoint(1280, 720)},
		{"2560X1440", true, FIntPoint(2560, 1440)},
		{"1920.7x1080", true, FIntPoint(1920, 1080)},
		{"+1366x768", true, FIntPoint(1366, 768)},
		{"00000000000000000000000000001024x768", true, FIntPoint(1024, 768)},
		{"16384x16384", true, FIntPoint(16384, 16384)},
		{"1920x", false, FIntPoint(0, 0)},
		{"x1080", false, FIntPoint(0, 0)},
		{"0x1080", false, FIntPoint(0, 0)},
		{"1920x0.9", false, FIntPoint(0, 0)},
		{"-1920x1080", false, FIntPoint(0, 0)},
		{"16385x1080", false, FIntPoint(0, 0)},
		{"1920x99999999999999999999999999", false, FIntPoint(0, 0)},
		{"1920x1080x720", false, FIntPoint(0, 0)},
		{"1920..5x1080", false, FIntPoint(0, 0)},
		{"wide", false, FIntPoint(0, 0)},
		{"", false, FIntPoint(0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		// Starting each row from 800 x 600 keeps a size left by the row before from passing as
		// this row's result, and gives the refused rows a known value to find again.
		Settings()->SetScreenResolution(FIntPoint(800, 600));
		EXPECT_EQ(Apply(Resolution, Text(Case.Text)), Case.bApplies);
		EXPECT_EQ(Settings()->GetScreenResolution(), Case.bApplies ? Case.Size : FIntPoint(800, 600));
	}
}

// The stored size stays 1280 x 720 throughout. Only the mode changes, so a different reading or
// reason comes from the mode alone.
TEST_F(FZQDisplayDriverTest, ResolutionReadsTheDesktopInWindowedFullscreenWithItsReason)
{
	const zq::Setting Resolution = SettingBoundTo("display.resolution");
	Settings()->SetScreenResolution(FIntPoint(1280, 720));
	struct FCase
	{
		EWindowMode::Type Mode;
		const TCHAR* Read;
		const TCHAR* Reason;
	};
	const FCase Cases[] = {
		{EWindowMode::Fullscreen, TEXT("1280x720"), TEXT("")},
		{EWindowMode::Windowed, TEXT("1280x720"), TEXT("")},
		{EWindowMode::WindowedFullscreen, TEXT("1920x1080"), TEXT("Windowed Fullscreen always uses the resolution of your desktop.")},
	};
	for (const FCase& Case : Cases)
	{
		Settings()->SetFullscreenMode(Case.Mode);
		EXPECT_FSTREQ(TextOf(Read(Resolution)), FString(Case.Read));
		EXPECT_FSTREQ(Driver(Resolution).GetUnavailableReason(Context(Resolution)).ToString(), FString(Case.Reason));
	}
	// A size of 0 x 0 stands for no resolution at all and must read as none, not as the text
	// "0x0". Fullscreen is set again because the last row left Windowed Fullscreen, which would
	// read the desktop.
	Settings()->SetScreenResolution(FIntPoint(0, 0));
	Settings()->SetFullscreenMode(EWindowMode::Fullscreen);
	EXPECT_FSTREQ(TextOf(Read(Resolution)), FString(TEXT("<none>")));
}

TEST_F(FZQDisplayDriverTest, MonitorsAreChosenByIdIgnoringCaseOrByNumberAndListedWithDistinctLabels)
{
	UseThreeMonitors();
	const zq::Setting Monitor = SettingBoundTo("display.monitor");
	EXPECT_TRUE(Driver(Monitor).IsAvailable(Context(Monitor)));
	EXPECT_FSTREQ(TextOf(Read(Monitor)), FString(TEXT("MON-A")));
	struct FCase
	{
		const char* Text;
		bool bApplies;
		const TCHAR* Read;
	};
	// The rows build on one another: "#2" selects MON-C, and the refused rows after it must still
	// read MON-C. Numbers count from zero, so "#2" is the third monitor and "#7" is out of range.
	// A number reads back as the monitor's id where the list gives one, and the monitor at index 1
	// is listed under its number, so it reads "#1".
	const FCase Cases[] = {
		{"#1", true, TEXT("#1")},
		{"mon-c", true, TEXT("MON-C")},
		{"MON-A", true, TEXT("MON-A")},
		{"#2", true, TEXT("MON-C")},
		{"#7", false, TEXT("MON-C")},
		{"#", false, TEXT("MON-C")},
		{"#-1", false, TEXT("MON-C")},
		{"#1x", false, TEXT("MON-C")},
		{"MON-X", false, TEXT("MON-C")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		EXPECT_EQ(Apply(Monitor, Text(Case.Text)), Case.bApplies);
		EXPECT_FSTREQ(TextOf(Read(Monitor)), FString(Case.Read));
	}
	const TArray<FZQDriverOption> Rows = Options(Monitor);
	EXPECT_FSTREQ(Ids(Rows), FString(TEXT("MON-A,#1,MON-C")));
	// Two monitors share the name Dell, so a counter keeps their labels apart. The third is
	// labelled with its device name.
	EXPECT_FSTREQ(Labels(Rows), FString(TEXT("Dell (1)|Dell (2)|\\\\.\\DISPLAY3")));

	// With a single monitor there is nothing to choose, so the setting becomes unavailable.
	StandIn::SetMonitors({StandIn::MakeDefaultMonitor()});
	EXPECT_FALSE(Driver(Monitor).IsAvailable(Context(Monitor)));
}

TEST_F(FZQDisplayDriverTest, WindowModesMapToTheEnginesModesAndFitTheResolutionToTheMonitor)
{
	const zq::Setting WindowMode = SettingBoundTo("display.window_mode");
	struct FCase
	{
		const char* Text;
		FIntPoint Before;
		bool bApplies;
		EWindowMode::Type Mode;
		FIntPoint After;
	};
	// The mode names ignore case. Fullscreen keeps 1280 x 720 but replaces 1000 x 700 with 1920 x
	// 1080, and Borderless takes the desktop's size whatever was stored. An unknown name must
	// change neither the mode nor the size.
	const FCase Cases[] = {
		// The stand-in's monitor lists 60 Hz modes up to 1920 x 1080.
		{"fullscreen", FIntPoint(1280, 720), true, EWindowMode::Fullscreen, FIntPoint(1280, 720)},
		{"FULLSCREEN", FIntPoint(1000, 700), true, EWindowMode::Fullscreen, FIntPoint(1920, 1080)},
		{"Borderless", FIntPoint(1280, 720), true, EWindowMode::WindowedFullscreen, FIntPoint(1920, 1080)},
		{"windowed", FIntPoint(1280, 720), true, EWindowMode::Windowed, FIntPoint(1280, 720)},
		// Not strictly inside the 1920 x 1040 work area: the largest windowed size that fits.
		{"windowed", FIntPoint(1920, 1080), true, EWindowMode::Windowed, FIntPoint(1600, 900)},
		{"tiled", FIntPoint(1280, 720), false, EWindowMode::Windowed, FIntPoint(1280, 720)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Text);
		// Each row starts in Windowed, so a row that expects another mode proves that Apply set
		// it, and the refused "tiled" row has a known mode to keep.
		Settings()->SetFullscreenMode(EWindowMode::Windowed);
		Settings()->SetScreenResolution(Case.Before);
		EXPECT_EQ(Apply(WindowMode, Text(Case.Text)), Case.bApplies);
		EXPECT_EQ(Settings()->GetFullscreenMode(), Case.Mode);
		EXPECT_EQ(Settings()->GetScreenResolution(), Case.After);
	}
	EXPECT_FSTREQ(Ids(Options(WindowMode)), FString(TEXT("fullscreen,borderless,windowed")));
	EXPECT_FSTREQ(Labels(Options(WindowMode)), FString(TEXT("Fullscreen|Windowed Fullscreen|Windowed")));
	// The last row was refused, so the mode is still the Windowed set at the start of that row.
	EXPECT_FSTREQ(TextOf(Read(WindowMode)), FString(TEXT("windowed")));
}

TEST_F(FZQDisplayDriverTest, ResolutionOptionsFollowTheWindowModeLargestFirstWithTheCurrentSize)
{
	const zq::Setting Resolution = SettingBoundTo("display.resolution");
	// 1920 x 1080 is given at two refresh rates and must be listed once, since the options are
	// sizes without rates. 1024 x 576 and 640 x 480 lie below the 720 line limit.
	StandIn::SetAvailableResolutions(StandIn::MakeMonitorHandle(1),
		{{1280, 720, 60}, {1920, 1080, 60}, {1920, 1080, 144}, {1024, 576, 60}, {640, 480, 60}, {1680, 1050, 60}});
	struct FCase
	{
		EWindowMode::Type Mode;
		FIntPoint Current;
		const TCHAR* Ids;
	};
	// Sizes are sorted by width and then by height, so 1280x800 comes before 1280x720, and the
	// added 1000x750 falls in at its place by width. The windowed row holds sizes such as 1600x900
	// that the monitor never reported: that list comes from a set of window sizes, not from the
	// monitor's modes.
	const FCase Cases[] = {
		// Below 720 lines is dropped; the current size joins the list.
		{EWindowMode::Fullscreen, FIntPoint(1920, 1080), TEXT("1920x1080,1680x1050,1280x720")},
		{EWindowMode::Fullscreen, FIntPoint(1000, 750), TEXT("1920x1080,1680x1050,1280x720,1000x750")},
		// Windowed sizes that fit the 1920 x 1040 work area.
		{EWindowMode::Windowed, FIntPoint(1280, 720), TEXT("1600x900,1440x900,1366x768,1280x800,1280x720,1024x768,800x600")},
	};
	for (const FCase& Case : Cases)
	{
		Settings()->SetFullscreenMode(Case.Mode);
		Settings()->SetScreenResolution(Case.Current);
		EXPECT_FSTREQ(Ids(Options(Resolution)), FString(Case.Ids));
	}
	Settings()->SetFullscreenMode(EWindowMode::Fullscreen);
	Settings()->SetScreenResolution(FIntPoint(1920, 1080));
	// Labels use the multiplication sign with spaces, while the ids keep the plain x.
	EXPECT_FSTREQ(Labels(Options(Resolution)), FString(TEXT("1920 \u00D7 1080|1680 \u00D7 1050|1280 \u00D7 720")));
	TArray<FZQDriverOption> FromProvider;
	// The list is also registered as a provider under the name "resolutions". Both ways must give
	// the same rows, so a change to one has to reach the other.
	Runtime->GetDriverRegistry().GetOptionsProviders().FindChecked(FName(TEXT("resolutions")))(*Runtime, Resolution, FromProvider);
	EXPECT_FSTREQ(Ids(FromProvider), Ids(Options(Resolution)));
}

// With two monitors of different size, the fullscreen list must not offer modes of a screen the
// game isn't on.
TEST_F(FZQDisplayDriverTest, TheFullscreenListKeepsToTheMonitorUnderTheWindowsCentre)
{
	const zq::Setting Resolution = SettingBoundTo("display.resolution");
	// The second rectangle runs from 1920 to 4480, so that monitor is 2560 x 1440 on the desktop.
	// Its modes 3840 x 2160 and 2560 x 1600 exceed this and must be missing from the list even
	// though they are reported.
	StandIn::SetMonitors({StandIn::MakeMonitorInfo(TEXT("MON-A"), TEXT("Small"), FPlatformRect(0, 0, 1920, 1080), true, 1),
		StandIn::MakeMonitorInfo(TEXT("MON-B"), TEXT("Large"), FPlatformRect(1920, 0, 4480, 1440), false, 2)});
	StandIn::SetAvailableResolutions(StandIn::MakeMonitorHandle(1), {{1920, 1080, 60}, {1280, 720, 60}});
	StandIn::SetAvailableResolutions(StandIn::MakeMonitorHandle(2),
		{{3840, 2160, 60}, {1920, 1080, 60}, {2560, 1440, 144}, {2560, 1440, 60}, {2560, 1600, 60}, {1280, 720, 60}});
	Settings()->SetFullscreenMode(EWindowMode::Fullscreen);
	Settings()->SetScreenResolution(FIntPoint(1920, 1080));
	const TSharedPtr<SWindow> Window = GEngine->GameViewport->GetWindow();
	ASSERT_TRUE(Window.IsValid());
	// The fixed width of 1280 puts the centre 640 to the right of each position below.
	Window->Resize(FVector2D(1280.0, 720.0));
	struct FCase
	{
		// The window's top left corner: its centre decides the monitor.
		FVector2D Position;
		const TCHAR* Ids;
	};
	// Centres: 1800 + 640 = 2440 is past 1920 and so on the second monitor, while 100 + 640 = 740
	// is on the first. In the last row the window reaches to 2280 and overlaps both, but its
	// centre at 1640 still picks the first.
	const FCase Cases[] = {
		{FVector2D(1800.0, 100.0), TEXT("2560x1440,1920x1080,1280x720")},
		{FVector2D(100.0, 100.0), TEXT("1920x1080,1280x720")},
		{FVector2D(1000.0, 100.0), TEXT("1920x1080,1280x720")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Position.X);
		Window->MoveWindowTo(Case.Position);
		EXPECT_FSTREQ(Ids(Options(Resolution)), FString(Case.Ids));
	}
}

// The engine writes r.VSync itself at the game setting priority when the settings are applied, and
// such a write is ignored if something stronger holds the variable. The driver has to step in just
// for that case.
TEST_F(FZQDisplayDriverTest, VSyncWritesTheConsoleVariableOnlyWhenItIsHeldAboveTheGameSetting)
{
	const zq::Setting VSync = SettingBoundTo("display.vsync", zq::SettingKind::Toggle);
	struct FCase
	{
		EConsoleVariableFlags HeldBy;
		int32 ValueAfterApply;
		uint32 PriorityAfterApply;
	};
	// Up to the game setting priority, Apply leaves the variable at 0 for the engine to write
	// later. Above it, the driver writes 1 at the game override priority. A value held by the
	// console outranks that too, so there the value changes while the console priority stays.
	const FCase Cases[] = {
		{ECVF_SetByConstructor, 0, ECVF_SetByConstructor},
		{ECVF_SetByGameSetting, 0, ECVF_SetByGameSetting},
		{ECVF_SetByProjectSetting, 1, ECVF_SetByGameOverride},
		{ECVF_SetByDeviceProfile, 1, ECVF_SetByGameOverride},
		{ECVF_SetByConsole, 1, ECVF_SetByConsole},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.HeldBy);
		IConsoleManager::Get().FindConsoleVariable(TEXT("r.VSync"))->Set(TEXT("0"), IConsoleVariable::FSetContext(Case.HeldBy, NAME_None));
		// The stored setting and the variable both start off, so whatever is on afterwards was set
		// by Apply.
		Settings()->SetVSyncEnabled(false);
		EXPECT_TRUE(Apply(VSync, zq::Value::FromBool(true)));
		EXPECT_TRUE(Settings()->IsVSyncEnabled());
		EXPECT_EQ(Variable(TEXT("r.VSync"))->GetInt(), Case.ValueAfterApply);
		EXPECT_EQ(PriorityOf(TEXT("r.VSync")), Case.PriorityAfterApply);
		// This reads true even in the rows where the variable is still 0, because the driver reads
		// the stored setting and not the variable.
		EXPECT_EQ(TextOf(Read(VSync)), FString(TEXT("true")));
	}
}

TEST_F(FZQDisplayDriverTest, FrameLimitsReadRoundedAndListTheMonitorsRateAndTheCurrentLimit)
{
	// Both settings are bound to the same driver and share one stored limit. The kind of setting
	// decides the form of the value: text for the choice, a number for the slider.
	const zq::Setting Choice = SettingBoundTo("display.frame_limit");
	const zq::Setting Slider = SettingBoundTo("display.frame_limit", zq::SettingKind::Slider);
	struct FCase
	{
		double Applied;
		float Stored;
		const TCHAR* ChoiceRead;
	};
	// The exact limit is stored and rounding happens when the choice reads it: 59.5 stays 59.5 and
	// reads "60". Negative limits become 0, which means unlimited.
	const FCase Cases[] = {
		{59.5, 59.5f, TEXT("60")},
		{144.0, 144.0f, TEXT("144")},
		{-5.0, 0.0f, TEXT("0")},
		{0.0, 0.0f, TEXT("0")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(Apply(Slider, zq::Value::FromNumber(Case.Applied)));
		EXPECT_EQ(Settings()->GetFrameRateLimit(), Case.Stored);
		EXPECT_FSTREQ(TextOf(Read(Choice)), FString(Case.ChoiceRead));
		EXPECT_EQ(Read(Slider).kind, zq::ValueKind::Number);
	}

	// The 75 Hz mode is the one rate here that the fixed list lacks, so its row shows that the
	// monitor's rate was added.
	StandIn::SetAvailableResolutions(StandIn::MakeMonitorHandle(1), {{1920, 1080, 60}, {1920, 1080, 75}, {1280, 720, 120}});
	EXPECT_FSTREQ(Ids(Options(Choice)), FString(TEXT("30,60,75,90,120,144,165,240,0")));
	// 49.6 rounds to 50 and is sorted in between 30 and 60. The row for 0 stays at the end
	// although it is the smallest number, because it stands for no limit.
	Settings()->SetFrameRateLimit(49.6f);
	EXPECT_FSTREQ(Ids(Options(Choice)), FString(TEXT("30,50,60,75,90,120,144,165,240,0")));
	EXPECT_FSTREQ(Labels(Options(Choice)), FString(TEXT("30 FPS|50 FPS|60 FPS|75 FPS|90 FPS|120 FPS|144 FPS|165 FPS|240 FPS|Unlimited")));
}

// The display labels are the runtime's texts: a recipe's strings reword them, as a catalog translates them.
TEST_F(FZQDisplayDriverTest, TheFrameLimitLabelsAreTheRuntimesTexts)
{
	// The placeholder {0} receives the frame rate. Overriding the two strings must change the
	// labels alone, so the same limits are expected as with the built-in texts.
	ASSERT_TRUE(UseRecipe(*Runtime, "strings {\n  fps_label \"{0} Hz\"\n  unlimited \"No cap\"\n}\n"));
	const zq::Setting Choice = SettingBoundTo("display.frame_limit");
	StandIn::SetAvailableResolutions(StandIn::MakeMonitorHandle(1), {{1920, 1080, 60}});
	// A limit of 60 equals a row that is listed anyway, which keeps the current limit from adding
	// one of its own.
	Settings()->SetFrameRateLimit(60.0f);
	EXPECT_FSTREQ(Labels(Options(Choice)), FString(TEXT("30 Hz|60 Hz|90 Hz|120 Hz|144 Hz|165 Hz|240 Hz|No cap")));
}

TEST_F(FZQDisplayDriverTest, WithoutRhiModesTheFrameLimitsListTheRateThePlatformReportsForTheMonitor)
{
	const zq::Setting Choice = SettingBoundTo("display.frame_limit");
	struct FCase
	{
		const char* Name;
		uint32 RefreshRate;
		bool bSettingsFail;
		const TCHAR* Ids;
	};
	// The rate used is never below 60: 50 is raised to 60, which is already listed, so no row for
	// 50 appears. Windows reports 0 or 1 for the hardware's default rate, so 1 must not be taken
	// as a real frequency. Only the first row has a rate that adds an option, 100 between 90 and
	// 120.
	const FCase Cases[] = {
		{"a 100 Hz monitor", 100, false, TEXT("30,60,90,100,120,144,165,240,0")},
		{"a 60 Hz monitor", 60, false, TEXT("30,60,90,120,144,165,240,0")},
		{"below 60 Hz: at least 60", 50, false, TEXT("30,60,90,120,144,165,240,0")},
		{"the hardware's default rate: 60", 1, false, TEXT("30,60,90,120,144,165,240,0")},
		{"the mode cannot be read: 60", 100, true, TEXT("30,60,90,120,144,165,240,0")},
	};
	for (const FCase& Case : Cases)
	{
		// With the RHI's modes cleared, the driver has to ask the platform. The probe changes in
		// each row and the list must follow, so the rate can't be kept from an earlier call.
		StandIn::ClearAvailableResolutions();
		StandIn::FWindowsProbe& Probe = StandIn::GetWindowsProbe();
		Probe.Monitors[0].RefreshRate = Case.RefreshRate;
		Probe.bDisplaySettingsFail = Case.bSettingsFail;
		EXPECT_FSTREQ(Ids(Options(Choice)), FString(Case.Ids)) << Case.Name;
	}
}

TEST_F(FZQDisplayDriverTest, DynamicResolutionFollowsTheSettingsAndKeepsTheFrameTimeBudget)
{
	const zq::Setting Dynamic = SettingBoundTo("display.dynamic_resolution", zq::SettingKind::Toggle);
	const zq::Setting Limit = SettingBoundTo("display.frame_limit", zq::SettingKind::Slider);
	EXPECT_TRUE(Driver(Dynamic).IsAvailable(Context(Dynamic)));
	// Asked before anything is applied: a saved "on" has to be applied again, while a saved "off"
	// already matches.
	EXPECT_TRUE(Driver(Dynamic).NeedsReapply(Context(Dynamic), zq::Value::FromBool(true)));
	EXPECT_FALSE(Driver(Dynamic).NeedsReapply(Context(Dynamic), zq::Value::FromBool(false)));

	EXPECT_TRUE(Apply(Dynamic, zq::Value::FromBool(true)));
	EXPECT_TRUE(Settings()->IsDynamicResolutionEnabled());
	// Mode 1 makes the engine follow the game user settings, so the stored flag takes effect.
	EXPECT_EQ(Variable(TEXT("r.DynamicRes.OperationMode"))->GetInt(), 1);
	struct FCase
	{
		double Limit;
		bool bVSync;
		const TCHAR* Budget;
	};
	// The budget is 1000 ms divided by the target rate: 1000 / 60 = 16.67, 1000 / 30 = 33.33 and
	// 1000 / 120 = 8.33. With vsync the target is the lower of limit and monitor rate, so a limit
	// of 120 on a 60 Hz monitor gives 16.67 again.
	const FCase Cases[] = {
		// No limit: the 60 Hz monitor's rate.
		{0.0, false, TEXT("16.67")},
		{30.0, false, TEXT("33.33")},
		{120.0, false, TEXT("8.33")},
		// With vsync the monitor caps the limit.
		{120.0, true, TEXT("16.67")},
	};
	for (const FCase& Case : Cases)
	{
		// Vsync is set straight on the settings, past its driver, so it has to come before the
		// limit is applied, which is what recomputes the budget.
		Settings()->SetVSyncEnabled(Case.bVSync);
		EXPECT_TRUE(Apply(Limit, zq::Value::FromNumber(Case.Limit)));
		EXPECT_FSTREQ(FString::Printf(TEXT("%.2f"), Variable(TEXT("r.DynamicRes.FrameTimeBudget"))->GetFloat()), FString(Case.Budget));
	}
	// A budget held above the game's override is left alone.
	Variable(TEXT("r.DynamicRes.FrameTimeBudget"))->Set(TEXT("20"), IConsoleVariable::FSetContext(ECVF_SetByConsole, NAME_None));
	// A limit of 30 would give 33.33, so the 20 that remains shows that nothing was written.
	EXPECT_TRUE(Apply(Limit, zq::Value::FromNumber(30.0)));
	EXPECT_EQ(Variable(TEXT("r.DynamicRes.FrameTimeBudget"))->GetFloat(), 20.0f);

	// Without the engine's support the setting is unavailable, even though it was turned on above.
	StandIn::SetDynamicResolutionSupported(false);
	EXPECT_FALSE(Driver(Dynamic).IsAvailable(Context(Dynamic)));
}

TEST_F(FZQDisplayDriverTest, TheFrameTimeBudgetFollowsTheMonitorAndTheLimitUnlessSomeoneElseHoldsIt)
{
	const zq::Setting Dynamic = SettingBoundTo("display.dynamic_resolution", zq::SettingKind::Toggle);
	const zq::Setting Limit = SettingBoundTo("display.frame_limit", zq::SettingKind::Slider);
	ASSERT_TRUE(Apply(Dynamic, zq::Value::FromBool(true)));
	// Without the RHI's modes the monitor's rate comes from the probe, which lets each row choose
	// its own.
	StandIn::ClearAvailableResolutions();
	struct FCase
	{
		uint32 RefreshRate;
		double Limit;
		bool bVSync;
		const TCHAR* Budget;
	};
	// With no limit the target is the monitor's rate, but not above 144: at 240 Hz the budget is
	// 1000 / 144 = 6.94 and not 4.17. A limit below the monitor's rate wins even with vsync, as in
	// 1000 / 90 = 11.11.
	const FCase Cases[] = {
		{60, 120.0, true, TEXT("16.67")},
		{240, 0.0, false, TEXT("6.94")},
		{240, 0.0, true, TEXT("6.94")},
		{240, 90.0, true, TEXT("11.11")},
		{100, 0.0, false, TEXT("10.00")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.RefreshRate << " Hz, limit " << Case.Limit);
		StandIn::GetWindowsProbe().Monitors[0].RefreshRate = Case.RefreshRate;
		Settings()->SetVSyncEnabled(Case.bVSync);
		EXPECT_TRUE(Apply(Limit, zq::Value::FromNumber(Case.Limit)));
		EXPECT_FSTREQ(FString::Printf(TEXT("%.2f"), Variable(TEXT("r.DynamicRes.FrameTimeBudget"))->GetFloat()), FString(Case.Budget));
	}
	// Another system's value at the framework's priority is its own from then on.
	Variable(TEXT("r.DynamicRes.FrameTimeBudget"))->Set(TEXT("12.5"), IConsoleVariable::FSetContext(ECVF_SetByGameOverride, FName(TEXT("SomeoneElse"))));
	// The foreign value has the same priority as the driver's own, so a write would get through.
	// The driver must tell the two apart by more than priority and leave 12.5 in place, where its
	// own result would be 33.33.
	EXPECT_TRUE(Apply(Limit, zq::Value::FromNumber(30.0)));
	EXPECT_EQ(Variable(TEXT("r.DynamicRes.FrameTimeBudget"))->GetFloat(), 12.5f);
}

TEST_F(FZQDisplayDriverTest, AProjectThatSetsTheFrameTimeBudgetKeepsItForTheProcess)
{
	// The project's value is in place before either setting is applied, so the driver meets it the
	// first time it deals with the budget.
	Variable(TEXT("r.DynamicRes.FrameTimeBudget"))->Set(TEXT("25"), IConsoleVariable::FSetContext(ECVF_SetByProjectSetting, NAME_None));
	const zq::Setting Dynamic = SettingBoundTo("display.dynamic_resolution", zq::SettingKind::Toggle);
	const zq::Setting Limit = SettingBoundTo("display.frame_limit", zq::SettingKind::Slider);
	ASSERT_TRUE(Apply(Dynamic, zq::Value::FromBool(true)));
	// A limit of 60 would give 16.67 if the driver wrote the budget.
	EXPECT_TRUE(Apply(Limit, zq::Value::FromNumber(60.0)));
	EXPECT_EQ(Variable(TEXT("r.DynamicRes.FrameTimeBudget"))->GetFloat(), 25.0f);
	// Even once the project's value is gone, this process leaves the budget to the project.
	Variable(TEXT("r.DynamicRes.FrameTimeBudget"))->Unset(ECVF_SetByProjectSetting);
	// After the Unset no priority blocks the driver any more, so it has to remember that the
	// project once held the budget. The value left underneath is not this test's concern, so the
	// check merely excludes 33.33, which is 1000 / 30.
	EXPECT_TRUE(Apply(Limit, zq::Value::FromNumber(30.0)));
	EXPECT_NE(FString::Printf(TEXT("%.2f"), Variable(TEXT("r.DynamicRes.FrameTimeBudget"))->GetFloat()), FString(TEXT("33.33")));
}

TEST_F(FZQDisplayDriverTest, HdrTurnsOnOnlyWhereTheDisplayAndTheEngineAllowItAndPaperWhiteIsClamped)
{
	const zq::Setting Hdr = SettingBoundTo("display.hdr", zq::SettingKind::Toggle);
	const zq::Setting PaperWhite = SettingBoundTo("display.hdr_paper_white", zq::SettingKind::Slider);
	// No HDR display is present at first, so turning HDR on must fail and leave the stored flag
	// off.
	EXPECT_FALSE(Apply(Hdr, zq::Value::FromBool(true)));
	EXPECT_FALSE(Settings()->IsHDREnabled());
	EXPECT_FSTREQ(Driver(Hdr).GetUnavailableReason(Context(Hdr)).ToString(), FString(TEXT("Requires an HDR display with HDR turned on in the system settings.")));
	// Paper white depends on HDR being on, so its reason names the switch and not the display.
	EXPECT_FSTREQ(Driver(PaperWhite).GetUnavailableReason(Context(PaperWhite)).ToString(), FString(TEXT("Turn on HDR to adjust this setting.")));

	StandIn::SetHDROutputSupported(true);
	// A capable display isn't enough: r.AllowHDR at 0 still blocks both availability and Apply.
	Variable(TEXT("r.AllowHDR"))->Set(TEXT("0"));
	EXPECT_FALSE(Driver(Hdr).IsAvailable(Context(Hdr)));
	EXPECT_FALSE(Apply(Hdr, zq::Value::FromBool(true)));
	Variable(TEXT("r.AllowHDR"))->Set(TEXT("1"));
	EXPECT_TRUE(Apply(Hdr, zq::Value::FromBool(true)));
	EXPECT_TRUE(Settings()->IsHDREnabled());
	EXPECT_FSTREQ(TextOf(Read(Hdr)), FString(TEXT("true")));
	EXPECT_FSTREQ(Driver(Hdr).GetUnavailableReason(Context(Hdr)).ToString(), FString());
	EXPECT_FSTREQ(Driver(PaperWhite).GetUnavailableReason(Context(PaperWhite)).ToString(), FString());

	// Paper white is held between 80 and 1000. A value outside still applies successfully, but as
	// the nearest bound: 50 becomes 80 and 5000 becomes 1000.
	const struct
	{
		double Applied;
		const TCHAR* Read;
	} Cases[] = {{50.0, TEXT("80")}, {5000.0, TEXT("1000")}, {203.0, TEXT("203")}};
	for (const auto& Case : Cases)
	{
		EXPECT_TRUE(Apply(PaperWhite, zq::Value::FromNumber(Case.Applied)));
		EXPECT_FSTREQ(TextOf(Read(PaperWhite)), FString(Case.Read));
	}

	// Disabling the technology by name takes both settings away although the display supports HDR
	// and it is switched on.
	GetMutableDefault<UTavroSettingsProjectSettings>()->DisabledTechnologies = {TEXT("HDR")};
	EXPECT_FALSE(Driver(Hdr).IsAvailable(Context(Hdr)));
	EXPECT_FALSE(Driver(PaperWhite).IsAvailable(Context(PaperWhite)));
	// The settings' default object is shared by the whole process, so the list has to be emptied
	// again or later tests would find HDR disabled.
	GetMutableDefault<UTavroSettingsProjectSettings>()->DisabledTechnologies.Reset();
}

TEST_F(FZQDisplayDriverTest, ABatchAppliesTheVideoModeOnceAndThePollConfirmsItAfterTheAnswer)
{
	const zq::Setting WindowMode = SettingBoundTo("display.window_mode");
	const zq::Setting Resolution = SettingBoundTo("display.resolution");
	const zq::Setting VSync = SettingBoundTo("display.vsync", zq::SettingKind::Toggle);
	// An open confirmation must exist before the batch is committed, since it is what holds back
	// both the confirming and the saving.
	Runtime->GetConfirmation().Join({"video.window_mode"}, 15.0);
	EXPECT_TRUE(Apply(WindowMode, Text("windowed")));
	EXPECT_TRUE(Apply(Resolution, Text("1280x720")));
	EXPECT_TRUE(Apply(VSync, zq::Value::FromBool(true)));
	// The runtime ends the batch with FinishApply on every touched driver.
	for (const zq::Setting* Touched : {&WindowMode, &Resolution, &VSync})
	{
		// The settings were applied directly on their drivers, so they are marked as touched by
		// hand for CommitTouchedDrivers to finish them. Three drivers are finished, but their work
		// is pooled: one resolution call and one other call are expected below.
		Runtime->GetDriverRegistry().Touch(Runtime->GetDriverRegistry().GetDrivers().FindChecked(FName(Touched->bind.name.c_str())));
	}
	Runtime->CommitTouchedDrivers();
	TickFrames(2);
	EXPECT_EQ(Calls().ApplyResolutionSettings, 1);
	EXPECT_EQ(Calls().ApplyNonResolutionSettings, 1);
	// Nothing is saved while the new video mode waits for the player.
	EXPECT_EQ(Calls().SaveSettings, 0);
	// Three seconds is longer than the two second fallback in the next test but shorter than the
	// 15 second countdown, so this shows that the fallback doesn't run before the player answers.
	AdvanceTime(3.0);
	EXPECT_EQ(Calls().ConfirmVideoMode, 0);

	// The player keeps it, but the engine has not resized the window yet.
	const TSharedPtr<SWindow> Window = GEngine->GameViewport->GetWindow();
	ASSERT_TRUE(Window.IsValid());
	Window->Resize(FVector2D(1920.0, 1080.0));
	// Clearing the confirmation stands for the player keeping the mode. It must not confirm at
	// once, because the window is still 1920 x 1080 and not the requested 1280 x 720.
	Runtime->GetConfirmation().Clear();
	EXPECT_EQ(Calls().ConfirmVideoMode, 0);
	// One second stays under the two second fallback, so the wrong window size alone holds the
	// confirmation back.
	AdvanceTime(1.0);
	EXPECT_EQ(Calls().ConfirmVideoMode, 0);
	Window->Resize(FVector2D(1280.0, 720.0));
	// Once the size matches, the poll must notice within 0.3 seconds, then confirm and save
	// together.
	AdvanceTime(0.3);
	EXPECT_EQ(Calls().ConfirmVideoMode, 1);
	EXPECT_EQ(Calls().SaveSettings, 1);
	// More time brings no further call, so the poll has stopped after its one confirmation.
	AdvanceTime(2.0);
	EXPECT_EQ(Calls().ConfirmVideoMode, 1);
	EXPECT_EQ(Calls().ApplyResolutionSettings, 1);

	// A second change after the first was confirmed arms the poll again and is confirmed once.
	EXPECT_TRUE(Apply(Resolution, Text("1600x900")));
	Runtime->GetDriverRegistry().Touch(Runtime->GetDriverRegistry().GetDrivers().FindChecked(FName(Resolution.bind.name.c_str())));
	Runtime->CommitTouchedDrivers();
	TickFrames(2);
	EXPECT_EQ(Calls().ApplyResolutionSettings, 2);
	// No confirmation was joined this time, so the poll waits just for the window, which is still
	// 1280 x 720 while 1600 x 900 was requested.
	AdvanceTime(1.0);
	EXPECT_EQ(Calls().ConfirmVideoMode, 1);
	Window->Resize(FVector2D(1600.0, 900.0));
	AdvanceTime(0.3);
	// The extra two seconds would expose a second confirmation from the fallback or from a poll
	// still running.
	AdvanceTime(2.0);
	EXPECT_EQ(Calls().ConfirmVideoMode, 2);
	EXPECT_EQ(Calls().SaveSettings, 2);
}

TEST_F(FZQDisplayDriverTest, AKeptModeIsConfirmedAndSavedTwoSecondsAfterTheAnswerWhenTheWindowNeverTakesItsSize)
{
	const zq::Setting WindowMode = SettingBoundTo("display.window_mode");
	const zq::Setting Resolution = SettingBoundTo("display.resolution");
	const TSharedPtr<SWindow> Window = GEngine->GameViewport->GetWindow();
	ASSERT_TRUE(Window.IsValid());
	// The window keeps this size whatever the engine asks for.
	Window->Resize(FVector2D(1920.0, 1080.0));
	Runtime->GetConfirmation().Join({"video.window_mode"}, 15.0);
	EXPECT_TRUE(Apply(WindowMode, Text("windowed")));
	EXPECT_TRUE(Apply(Resolution, Text("1280x720")));
	// Finishing the resolution driver alone carries the window mode along, as the pending work is
	// shared between the display drivers.
	Finish(Resolution);
	TickFrames(2);
	EXPECT_EQ(Calls().ApplyResolutionSettings, 1);

	// Kept, then changed again before the wait for the window ran out: the wait starts over at
	// the second answer.
	Runtime->GetConfirmation().Clear();
	// This is still inside the two seconds that a kept mode waits for the window.
	AdvanceTime(1.5);
	EXPECT_EQ(Calls().ConfirmVideoMode, 0);
	// A new question opens during the wait. The three seconds that follow run past the first
	// deadline, yet nothing may be confirmed while the question is open.
	Runtime->GetConfirmation().Join({"video.resolution"}, 15.0);
	AdvanceTime(3.0);
	EXPECT_EQ(Calls().ConfirmVideoMode, 0);
	Runtime->GetConfirmation().Clear();
	// 1.5 seconds after the second answer is too early. Had the wait counted from the first
	// answer, it would be long over by now.
	AdvanceTime(1.5);
	EXPECT_EQ(Calls().ConfirmVideoMode, 0);
	EXPECT_EQ(Calls().SaveSettings, 0);
	// 1.5 + 0.75 = 2.25 seconds since the second answer, so the fallback confirms the mode
	// although the window never matched.
	AdvanceTime(0.75);
	EXPECT_EQ(Calls().ConfirmVideoMode, 1);
	EXPECT_EQ(Calls().SaveSettings, 1);
	// The requested mode and size are recorded as confirmed, not the 1920 x 1080 that the window
	// kept.
	EXPECT_EQ(Settings()->GetLastConfirmedFullscreenMode(), EWindowMode::Windowed);
	EXPECT_EQ(Settings()->GetLastConfirmedScreenResolution(), FIntPoint(1280, 720));
	// The poll is over.
	AdvanceTime(2.0);
	EXPECT_EQ(Calls().ConfirmVideoMode, 1);
	EXPECT_EQ(Calls().SaveSettings, 1);
}

TEST_F(FZQDisplayDriverTest, WorkNotFinishedByTheBatchRunsOnTheNextTickAndSavesWhatNeedsNoConfirmation)
{
	const zq::Setting VSync = SettingBoundTo("display.vsync", zq::SettingKind::Toggle);
	const zq::Setting Limit = SettingBoundTo("display.frame_limit", zq::SettingKind::Slider);
	EXPECT_TRUE(Apply(VSync, zq::Value::FromBool(true)));
	EXPECT_TRUE(Apply(Limit, zq::Value::FromNumber(90.0)));
	// Apply only stores the values and leaves the engine call pending. Nothing finishes the batch
	// here, so the next tick has to do it.
	EXPECT_EQ(Calls().ApplyNonResolutionSettings, 0);
	TickFrames(3);
	// Two settings and three ticks lead to one call, so the work is pooled and cleared after it
	// ran.
	EXPECT_EQ(Calls().ApplyNonResolutionSettings, 1);
	EXPECT_EQ(Calls().ApplyResolutionSettings, 0);
	// Neither setting changes the video mode, so saving needs no answer from the player and no
	// confirmation follows.
	EXPECT_EQ(Calls().SaveSettings, 1);
	EXPECT_EQ(Calls().ConfirmVideoMode, 0);
}

TEST_F(FZQDisplayDriverTest, InformationValuesDescribeTheAdapterAndTheResolutions)
{
	// The provider runs again on each call, so the values follow the changes made between the
	// checks below.
	auto Value = [this](const TCHAR* Name) { return (*Runtime->GetDriverRegistry().FindValueProvider(FName(Name)))(*Runtime).ToString(); };
	StandIn::ResizeViewport(GEngine->GameViewport, FIntPoint(2560, 1440));
	// The console priority makes sure that no weaker holder of the screen percentage wins over
	// 66.7.
	Variable(TEXT("r.ScreenPercentage"))->Set(TEXT("66.7"), IConsoleVariable::FSetContext(ECVF_SetByConsole, NAME_None));
	EXPECT_FSTREQ(Value(TEXT("gpu_name")), FString(TEXT("Stand-in GPU")));
	EXPECT_FSTREQ(Value(TEXT("rhi_name")), FString(TEXT("DirectX 12")));
	EXPECT_FSTREQ(Value(TEXT("output_resolution")), FString(TEXT("2560 \u00D7 1440")));
	// 2560 x 0.667 = 1707.52 and 1440 x 0.667 = 960.48.
	EXPECT_FSTREQ(Value(TEXT("render_resolution")), FString(TEXT("1708 \u00D7 960")));
	// Eight GiB need the 64-bit type, as 8 shifted by 30 doesn't fit in 32 bits. The expected text
	// goes through the same formatter, so the check doesn't depend on the culture's number format.
	EXPECT_FSTREQ(Value(TEXT("vram_total")), FText::AsMemory(uint64(8) << 30).ToString());
	// A negative amount means that the size isn't known and must not be formatted as memory.
	StandIn::SetDedicatedVideoMemory(-1);
	EXPECT_FSTREQ(Value(TEXT("vram_total")), FString(TEXT("Unknown")));
	// While dynamic resolution runs, the rendered size changes from frame to frame, so the word
	// replaces the numbers although the screen percentage is still 66.7.
	StandIn::SetDynamicResolutionForcedForDebug(true);
	EXPECT_FSTREQ(Value(TEXT("render_resolution")), FString(TEXT("Dynamic")));
}

TEST_F(FZQDisplayDriverTest, WithoutGameUserSettingsTheDriversAnswerNoneOrFalseAndNothingFails)
{
	StandIn::SetGameUserSettingsAvailable(false);
	struct FCase
	{
		const char* Key;
		zq::Value Value;
	};
	// The values are well-formed for their settings, so a refusal comes from the absent settings
	// and not from the text. "#0" is the first monitor's number.
	const FCase Cases[] = {
		{"display.window_mode", Text("windowed")},
		{"display.resolution", Text("1280x720")},
		{"display.vsync", zq::Value::FromBool(true)},
		{"display.frame_limit", zq::Value::FromNumber(60.0)},
		{"display.dynamic_resolution", zq::Value::FromBool(true)},
		{"display.hdr", zq::Value::FromBool(false)},
		{"display.hdr_paper_white", zq::Value::FromNumber(200.0)},
		{"display.monitor", Text("#0")},
		{"render.quality_preset", Text("high")},
		{"render.scalability", Text("high")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Key);
		const zq::Setting Setting = SettingBoundTo(Case.Key);
		// The monitor is left out because its reading doesn't depend on the settings object.
		// Applying it does, so it is still expected to fail below.
		if (std::string(Case.Key) != "display.monitor")
		{
			EXPECT_EQ(Read(Setting).kind, zq::ValueKind::None);
		}
		EXPECT_FALSE(Apply(Setting, Case.Value));
		// Finishing after a refused Apply must cope with the absent settings, and so must the
		// ticks at the end of the test, where leftover work would run.
		Finish(Setting);
	}
	// The monitor is still read from the display metrics.
	EXPECT_FSTREQ(TextOf(Read(SettingBoundTo("display.monitor"))), FString(TEXT("MONITOR\\STD0001\\{00000000-0000-0000-0000-000000000001}\\0001")));
	TickFrames(3);
}

TEST_F(FZQDisplayDriverTest, TheMonitorDriverPublishesTheDisplayFactsAndFollowsDisplayChangesUntilDetached)
{
	const zq::Setting Monitor = SettingBoundTo("display.monitor");
	auto Fact = [this](const TCHAR* Name) { return TextOf(Runtime->GetFacts().FindRef(Name)); };
	// Slate has to exist before Attach, since the driver listens to the display event of Slate's
	// platform application.
	FSlateApplication::Create();
	int32 ValuesChanged = 0;
	Runtime->OnValuesChanged().AddLambda([&ValuesChanged] { ++ValuesChanged; });
	Driver(Monitor).Attach(*Runtime);
	// Attach publishes the facts at once, without waiting for a display change. The fact for
	// several monitors is false because there is just one.
	EXPECT_FSTREQ(Fact(TEXT("cap.monitors")), FString(TEXT("false")));
	EXPECT_FSTREQ(Fact(TEXT("cap.hdr")), FString(TEXT("false")));
	EXPECT_FSTREQ(Fact(TEXT("cap.dynamic_resolution")), FString(TEXT("true")));
	EXPECT_FSTREQ(Fact(TEXT("cap.rhi.dx12")), FString(TEXT("true")));

	UseThreeMonitors();
	const TSharedPtr<GenericApplication> Platform = FSlateApplication::Get().GetPlatformApplication();
	ASSERT_TRUE(Platform.IsValid());
	Platform->OnDisplayMetricsChanged().Broadcast(StandIn::GetDisplayMetrics());
	EXPECT_FSTREQ(Fact(TEXT("cap.monitors")), FString(TEXT("true")));
	EXPECT_EQ(ValuesChanged, 1);

	// Detached, it leaves display changes and its pending work alone.
	EXPECT_TRUE(Apply(SettingBoundTo("display.resolution"), Text("1280x720")));
	// The resolution applied just before is still pending. Detaching the monitor driver drops it,
	// which shows that this driver looks after work shared by the other display drivers.
	Driver(Monitor).Detach(*Runtime);
	StandIn::SetMonitors({StandIn::MakeDefaultMonitor()});
	Platform->OnDisplayMetricsChanged().Broadcast(StandIn::GetDisplayMetrics());
	TickFrames(2);
	EXPECT_EQ(ValuesChanged, 1);
	// The fact keeps its last value although one monitor is left, because nothing updates it after
	// Detach.
	EXPECT_FSTREQ(Fact(TEXT("cap.monitors")), FString(TEXT("true")));
	EXPECT_EQ(Calls().ApplyResolutionSettings, 0);
}

// Derives from the plain runtime fixture, so that these tests run without an engine.
class FZQDisplayDriverWithoutEngineTest : public FTavroRuntimeTest
{
};

TEST_F(FZQDisplayDriverWithoutEngineTest, WithoutAnEngineEveryDisplayDriverAnswersNoneOrFalse)
{
	// The test proves nothing if an engine exists, so it stops here in that case.
	ASSERT_EQ(GEngine, nullptr);
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	// The monitor driver is not in the list, as it reads the display metrics and so can answer
	// without an engine.
	const char* const Keys[] = {"display.window_mode", "display.resolution", "display.vsync", "display.frame_limit", "display.dynamic_resolution", "display.hdr",
		"display.hdr_paper_white", "render.quality_preset", "render.scalability"};
	for (const char* Key : Keys)
	{
		SCOPED_TRACE(Key);
		const zq::Setting Setting = SettingBoundTo(Key);
		FZQSettingDriver* Driver = Runtime->FindDriverByName(FName(Key));
		ASSERT_NE(Driver, nullptr);
		const FZQDriverContext Context{&Runtime.Get(), &Setting, nullptr};
		EXPECT_EQ(Driver->Read(Context).kind, zq::ValueKind::None);
		EXPECT_FALSE(Driver->Apply(Context, Text("1")));
		TArray<FZQDriverOption> Rows;
		// Nothing is expected of the rows. Listing the options and finishing must simply get
		// through without an engine.
		Driver->GetOptions(Context, Rows);
		Driver->FinishApply(*Runtime);
	}
	// The context carries no setting either, so availability has to be answered from the runtime
	// alone.
	EXPECT_FALSE(Runtime->FindDriverByName(FName(TEXT("display.dynamic_resolution")))->IsAvailable(FZQDriverContext{&Runtime.Get(), nullptr, nullptr}));
}

// The engine and its settings are present here, unlike in the tests before. The runtime's own
// option is what keeps it from changing them.
TEST_F(FZQDisplayDriverTest, ARuntimeThatMayNotChangeTheEngineSucceedsWithoutTouchingIt)
{
	FZQRuntimeOptions Options;
	Options.bCommandlet = true;
	const TSharedRef<FZQRuntime> Commandlet = MakeRuntime(Options);
	ASSERT_FALSE(Commandlet->CanApplyEngineValues());
	Settings()->SetScreenResolution(FIntPoint(800, 600));
	const zq::Setting Cases[] = {SettingBoundTo("display.resolution"), SettingBoundTo("display.window_mode"), SettingBoundTo("render.quality_preset")};
	for (const zq::Setting& Setting : Cases)
	{
		SCOPED_TRACE(Setting.bind.name);
		FZQSettingDriver* Driver = Commandlet->FindDriverByName(FName(Setting.bind.name.c_str()));
		ASSERT_NE(Driver, nullptr);
		// "1280x720" is no valid window mode or quality preset, yet all three succeed, so the
		// check for the runtime comes before the text is parsed. Success lets a commandlet work
		// with settings without seeing failures.
		EXPECT_TRUE(Driver->Apply(FZQDriverContext{&Commandlet.Get(), &Setting, nullptr}, Text("1280x720")));
		Driver->FinishApply(*Commandlet);
	}
	// The ticks would run any pending work, so the unchanged size and the zero counts show that
	// none was queued.
	TickFrames(2);
	EXPECT_EQ(Settings()->GetScreenResolution(), FIntPoint(800, 600));
	EXPECT_EQ(Calls().ApplyResolutionSettings, 0);
	EXPECT_EQ(Calls().SaveSettings, 0);
}
