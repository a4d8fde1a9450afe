// The engine's game user settings: the object the engine hands out, what applying, saving and
// confirming do (and how often they ran), the monitor the window goes fullscreen on, HDR, dynamic resolution, the
// scalability groups, the resolution scale and the hardware benchmark.

#include "Engine/Engine.h"
#include "CoreGlobals.h"
#include "EngineTestHarness.h"
#include "GameFramework/GameUserSettings.h"
#include "GenericPlatform/GenericApplication.h"
#include "HAL/IConsoleManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/CoreDelegates.h"
#include "Scalability.h"
#include "StandIn/ApplicationCoreStandIn.h"
#include "StandIn/EngineStandIn.h"
#include "StandIn/GameUserSettingsStandIn.h"
#include "StandIn/RHIStandIn.h"
#include "StandIn/ScalabilityStandIn.h"
#include "UnrealEngine.h"
#include "Widgets/SWindow.h"

namespace
{
	const TCHAR* const UserSettingsFile = TEXT("Saved/Config/Windows/GameUserSettings.ini");

	// A missing name records a failure but does not stop the test, and callers dereference the
	// result at once. Any name passed here must therefore already be registered.
	IConsoleVariable* Variable(const TCHAR* Name)
	{
		IConsoleVariable* Found = IConsoleManager::Get().FindConsoleVariable(Name);
		EXPECT_NE(Found, nullptr) << TCHAR_TO_UTF8(Name);
		return Found;
	}

	// GetFlags mixes the set-by priority with unrelated flag bits. The mask leaves only the
	// priority, so the result can be compared directly with a single ECVF_SetBy value.
	EConsoleVariableFlags SetBy(const TCHAR* Name)
	{
		return EConsoleVariableFlags(uint32(Variable(Name)->GetFlags()) & ECVF_SetByMask);
	}

	// Flattens all the counters into one string, so a single comparison also catches calls that
	// should not have happened, and a mismatch prints every count. The arguments must stay in the
	// order of the labels in the format.
	FString DescribeCalls(const StandIn::FGameUserSettingsCalls& Calls)
	{
		return FString::Printf(TEXT("apply %d, resolution %d, other %d, load %d, save %d, confirm %d, revert %d, benchmark %d, benchmark results %d"), Calls.ApplySettings,
			Calls.ApplyResolutionSettings, Calls.ApplyNonResolutionSettings, Calls.LoadSettings, Calls.SaveSettings, Calls.ConfirmVideoMode, Calls.RevertVideoMode,
			Calls.RunHardwareBenchmark, Calls.ApplyHardwareBenchmarkResults);
	}
}

class FGameUserSettingsTest : public FEngineTest
{
protected:
	// Starts the engine before asking it for the object, because GEngine is dereferenced right
	// away. Whatever startup has to see, such as a settings file, must be put in place before the
	// first call.
	UGameUserSettings* Settings()
	{
		StandIn::StartEngine();
		return GEngine->GetGameUserSettings();
	}

	FString CallsOf(const UGameUserSettings* Object) const { return DescribeCalls(StandIn::GetGameUserSettingsCalls(Object)); }
};

TEST_F(FGameUserSettingsTest, TheEngineHandsOutOneLoadedObjectOrNone)
{
	// Checked before Settings() starts the engine: at that point the static accessor gives null
	// instead of creating an object.
	EXPECT_EQ(UGameUserSettings::GetGameUserSettings(), nullptr);
	UGameUserSettings* First = Settings();
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(GEngine->GetGameUserSettings(), First);
	EXPECT_EQ(UGameUserSettings::GetGameUserSettings(), First);
	// The object has been fetched three times by now, yet load stands at 1: later requests hand
	// back the same object without reading the settings again.
	EXPECT_FSTREQ(CallsOf(First), TEXT("apply 0, resolution 0, other 0, load 1, save 0, confirm 0, revert 0, benchmark 0, benchmark results 0"));

	// Availability is checked on each request, so even an object that was handed out earlier is no
	// longer returned.
	StandIn::SetGameUserSettingsAvailable(false);
	EXPECT_EQ(GEngine->GetGameUserSettings(), nullptr);
}

TEST_F(FGameUserSettingsTest, SettingsComeFromTheUserFileAndSaveBackToIt)
{
	// Must be written before Settings(), since the values are loaded when the object is first
	// made. FullscreenMode is stored as the enum's number, so 2 reads back as Windowed and 0 as
	// Fullscreen.
	WriteProjectFile(UserSettingsFile,
		TEXT("[/Script/Engine.GameUserSettings]\n"
			 "ResolutionSizeX=2560\n"
			 "ResolutionSizeY=1440\n"
			 "FullscreenMode=2\n"
			 "bUseVSync=True\n"
			 "FrameRateLimit=120.000000\n"
			 "\n"
			 "[ScalabilityGroups]\n"
			 "sg.ShadowQuality=1\n"));
	UGameUserSettings* User = Settings();
	EXPECT_EQ(User->GetScreenResolution(), FIntPoint(2560, 1440));
	EXPECT_EQ(User->GetFullscreenMode(), EWindowMode::Windowed);
	EXPECT_TRUE(User->IsVSyncEnabled());
	EXPECT_EQ(User->GetFrameRateLimit(), 120.0f);
	// The stored groups are in force from the start.
	EXPECT_EQ(User->GetShadowQuality(), 1);
	EXPECT_EQ(Variable(TEXT("sg.ShadowQuality"))->GetInt(), 1);
	// The file has no entry for this group, so it stays at its default level of 3.
	EXPECT_EQ(User->GetTextureQuality(), 3);

	User->SetScreenResolution(FIntPoint(1280, 720));
	User->SetFullscreenMode(EWindowMode::Fullscreen);
	User->SetShadowQuality(2);
	// Pushes the shadow level into its console variable before the save. The new resolution and
	// window mode are only set, not applied, and are still expected in the file.
	User->ApplyNonResolutionSettings();
	// What others put into the same file goes to disk with the settings.
	GConfig->SetString(TEXT("D3DRHIPreference"), TEXT("PreferredRHI"), TEXT("dx11"), GGameUserSettingsIni);
	User->SaveSettings();
	// Read back from disk rather than from GConfig, which shows that SaveSettings really flushed
	// the file.
	const FString Text = ReadProjectFile(UserSettingsFile);
	for (const TCHAR* Line : {TEXT("ResolutionSizeX=1280"), TEXT("ResolutionSizeY=720"), TEXT("FullscreenMode=0"),
			 TEXT("sg.ShadowQuality=2"), TEXT("PreferredRHI=dx11")})
	{
		EXPECT_TRUE(Text.Contains(Line, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(Line) << " in\n" << TCHAR_TO_UTF8(*Text);
	}
}

TEST_F(FGameUserSettingsTest, EachOperationIsCountedWithItsInnerCalls)
{
	UGameUserSettings* User = Settings();
	// Startup has already counted one load. Clearing it lets the strings below show only what this
	// test calls.
	StandIn::ClearGameUserSettingsCalls(User);
	// One ApplySettings call runs both apply halves and a save, so four counters rise together.
	User->ApplySettings(false);
	EXPECT_FSTREQ(CallsOf(User), TEXT("apply 1, resolution 1, other 1, load 0, save 1, confirm 0, revert 0, benchmark 0, benchmark results 0"));
	User->ApplyResolutionSettings(false);
	User->ConfirmVideoMode();
	User->RunHardwareBenchmark(10, 1.0f, 1.0f);
	User->ApplyHardwareBenchmarkResults();
	// Counts add up from the previous check. The direct call takes resolution from 1 to 2, while
	// other and save each rise by one although the test calls neither directly: applying the
	// benchmark results puts the groups in force and writes the file.
	EXPECT_FSTREQ(CallsOf(User), TEXT("apply 1, resolution 2, other 2, load 0, save 2, confirm 1, revert 0, benchmark 1, benchmark results 1"));
}

TEST_F(FGameUserSettingsTest, VideoModeChangesStayUnconfirmedUntilConfirmed)
{
	UGameUserSettings* User = Settings();
	User->SetFullscreenMode(EWindowMode::Windowed);
	User->SetScreenResolution(FIntPoint(1600, 900));
	// Makes windowed 1600x900 the confirmed mode, the state that RevertVideoMode has to return to
	// below.
	User->ConfirmVideoMode();

	User->SetFullscreenMode(EWindowMode::Fullscreen);
	User->SetScreenResolution(FIntPoint(1280, 720));
	// Applying puts the new mode in force but leaves the confirmed values alone; otherwise there
	// would be nothing to go back to.
	User->ApplyResolutionSettings(false);
	EXPECT_EQ(User->GetLastConfirmedFullscreenMode(), EWindowMode::Windowed);
	EXPECT_EQ(User->GetLastConfirmedScreenResolution(), FIntPoint(1600, 900));

	// Copies the confirmed mode and resolution back into the current settings, so fullscreen
	// 1280x720 becomes windowed 1600x900 again.
	User->RevertVideoMode();
	EXPECT_EQ(User->GetFullscreenMode(), EWindowMode::Windowed);
	EXPECT_EQ(User->GetScreenResolution(), FIntPoint(1600, 900));

	User->SetFullscreenMode(EWindowMode::Fullscreen);
	// Confirming takes the mode as it is currently set; no apply is needed in between.
	User->ConfirmVideoMode();
	EXPECT_EQ(User->GetLastConfirmedFullscreenMode(), EWindowMode::Fullscreen);
}

TEST_F(FGameUserSettingsTest, ApplyingTheResolutionChangesTheSystemResolutionOnce)
{
	UGameUserSettings* User = Settings();
	TArray<FIntPoint> Changes;
	// Records each broadcast, so the test can tell a real change from an apply that altered
	// nothing.
	FCoreDelegates::OnSystemResolutionChanged.AddLambda([&Changes](uint32 X, uint32 Y) { Changes.Add(FIntPoint(int32(X), int32(Y))); });

	struct FCase
	{
		const char* Name;
		EWindowMode::Type Mode;
		FIntPoint Resolution;
		FIntPoint Applied;
		// A running total over all cases, not a count for one case. The repeated fullscreen case
		// stays at 1, then windowed makes it 2 and windowed fullscreen 3, so reordering or
		// inserting cases means renumbering the rest.
		int32 NumChanges;
	};
	const FCase Cases[] = {
		{"fullscreen", EWindowMode::Fullscreen, FIntPoint(1280, 720), FIntPoint(1280, 720), 1},
		{"same again", EWindowMode::Fullscreen, FIntPoint(1280, 720), FIntPoint(1280, 720), 1},
		{"windowed", EWindowMode::Windowed, FIntPoint(1600, 900), FIntPoint(1600, 900), 2},
		// Windowed fullscreen covers the monitor whatever the resolution says.
		{"windowed fullscreen", EWindowMode::WindowedFullscreen, FIntPoint(800, 600), FIntPoint(1920, 1080), 3},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		User->SetFullscreenMode(Case.Mode);
		User->SetScreenResolution(Case.Resolution);
		User->ApplyResolutionSettings(false);
		EXPECT_EQ(FIntPoint(GSystemResolution.ResX, GSystemResolution.ResY), Case.Applied);
		EXPECT_EQ(GSystemResolution.WindowMode, Case.Mode);
		EXPECT_EQ(Variable(TEXT("r.FullScreenMode"))->GetInt(), int32(Case.Mode));
		// Has to be an ASSERT: it ends the test on a wrong count, so Last() is never called on an
		// empty array.
		ASSERT_EQ(Changes.Num(), Case.NumChanges);
		EXPECT_EQ(Changes.Last(), Case.Applied);
	}
}

TEST_F(FGameUserSettingsTest, WindowedFullscreenCoversTheMonitorThatHoldsTheWindow)
{
	// Three monitors side by side, each given by its left, top, right and bottom edges. The sizes
	// differ (1920x1080, 2560x1440 and 2560 to 3840 = 1280 wide by 1024), so the applied
	// resolution alone reveals which one was chosen. The middle one, index 1, is primary.
	StandIn::SetMonitors({
		StandIn::MakeMonitorInfo(TEXT("MON-A"), TEXT("Left"), FPlatformRect(-1920, 0, 0, 1080), false, 2),
		StandIn::MakeMonitorInfo(TEXT("MON-B"), TEXT("Main"), FPlatformRect(0, 0, 2560, 1440), true, 3),
		StandIn::MakeMonitorInfo(TEXT("MON-C"), TEXT("Right"), FPlatformRect(2560, 0, 3840, 1024), false, 4),
	});
	UGameUserSettings* User = Settings();
	User->SetFullscreenMode(EWindowMode::WindowedFullscreen);
	User->ApplyResolutionSettings(false);
	EXPECT_EQ(StandIn::GetWindowMonitorIndex(), 1) << "without a window the primary monitor";

	// The game must be running before the window is attached, because the window is tied to
	// GEngine's GameViewport.
	StandIn::StartGame();
	const TSharedRef<SWindow> Window = MakeShared<SWindow>();
	StandIn::SetGameWindow(GEngine->GameViewport, Window);
	struct FCase
	{
		FVector2D Position;
		// The expected index into the monitor list above, not a window.
		int32 Window;
		FIntPoint Applied;
	};
	const FCase Cases[] = {
		{FVector2D(-1000.0, 200.0), 0, FIntPoint(1920, 1080)},
		{FVector2D(2560.0, 0.0), 2, FIntPoint(1280, 1024)}, // a monitor's left edge is its own
		{FVector2D(0.0, 0.0), 1, FIntPoint(2560, 1440)},
		{FVector2D(9000.0, 0.0), 1, FIntPoint(2560, 1440)}, // off every monitor: the primary one
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Position.X << "," << Case.Position.Y);
		// Moving the window changes nothing by itself; the monitor is looked up again in the apply
		// that follows. X = 2560 is both the main monitor's right edge and the right monitor's
		// left edge, and it counts as the latter.
		Window->MoveWindowTo(Case.Position);
		User->ApplyResolutionSettings(false);
		EXPECT_EQ(StandIn::GetWindowMonitorIndex(), Case.Window);
		EXPECT_EQ(FIntPoint(GSystemResolution.ResX, GSystemResolution.ResY), Case.Applied);
	}
	// The desktop resolution is the primary monitor's size, here with the window lying off every
	// monitor.
	EXPECT_EQ(User->GetDesktopResolution(), FIntPoint(2560, 1440));
}

TEST_F(FGameUserSettingsTest, OtherSettingsApplyAtTheGameSettingLevel)
{
	UGameUserSettings* User = Settings();
	User->SetVSyncEnabled(true);
	User->SetFrameRateLimit(144.0f);
	// The setters only store values in the object; this call writes them to the console variables.
	User->ApplyNonResolutionSettings();
	EXPECT_EQ(Variable(TEXT("r.VSync"))->GetInt(), 1);
	EXPECT_EQ(SetBy(TEXT("r.VSync")), ECVF_SetByGameSetting);
	EXPECT_EQ(Variable(TEXT("t.MaxFPS"))->GetFloat(), 144.0f);

	// A project setting outranks the game user settings.
	Variable(TEXT("r.VSync"))->Set(TEXT("0"), IConsoleVariable::FSetContext(ECVF_SetByProjectSetting, NAME_None));
	// The object still holds VSync on, so this tries to write 1 again. The console manager ignores
	// a write of lower priority than the last one, and the 0 stays.
	User->ApplyNonResolutionSettings();
	EXPECT_EQ(Variable(TEXT("r.VSync"))->GetInt(), 0);
}

TEST_F(FGameUserSettingsTest, DynamicResolutionStatusFollowsModeSettingAndPlatform)
{
	UGameUserSettings* User = Settings();
	// The cases pin down an order of precedence: lack of support beats everything, then forcing
	// for debugging, then the operation mode. The user's setting decides only in mode 1.
	struct FCase
	{
		const char* Name;
		bool bSupported;
		bool bForced;
		const TCHAR* OperationMode;
		bool bUserSetting;
		EDynamicResolutionStatus Status;
	};
	const FCase Cases[] = {
		{"mode 0 ignores the setting", true, false, TEXT("0"), true, EDynamicResolutionStatus::Disabled},
		{"mode 1 follows it on", true, false, TEXT("1"), true, EDynamicResolutionStatus::Enabled},
		{"mode 1 follows it off", true, false, TEXT("1"), false, EDynamicResolutionStatus::Disabled},
		{"mode 2 always on", true, false, TEXT("2"), false, EDynamicResolutionStatus::Enabled},
		{"forced for debugging", true, true, TEXT("0"), false, EDynamicResolutionStatus::DebugForceEnabled},
		{"unsupported", false, true, TEXT("2"), true, EDynamicResolutionStatus::Unsupported},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		StandIn::SetDynamicResolutionSupported(Case.bSupported);
		StandIn::SetDynamicResolutionForcedForDebug(Case.bForced);
		Variable(TEXT("r.DynamicRes.OperationMode"))->Set(Case.OperationMode, IConsoleVariable::FSetContext(ECVF_SetByConsole, NAME_None));
		User->SetDynamicResolutionEnabled(Case.bUserSetting);
		User->ApplyNonResolutionSettings();
		// The user's choice reaches the engine even where it has no effect: in the first case it
		// reads back true while the status is Disabled.
		EXPECT_EQ(GEngine->GetDynamicResolutionUserSetting(), Case.bUserSetting);
		EXPECT_EQ(GEngine->GetDynamicResolutionStatus(), Case.Status);
	}
}

TEST_F(FGameUserSettingsTest, HdrTurnsOnOnlyWhereSupported)
{
	UGameUserSettings* User = Settings();
	EXPECT_FALSE(User->SupportsHDRDisplayOutput());
	// Without support the request is refused with one log line and HDR stays off.
	User->EnableHDRDisplayOutput(true);
	EXPECT_FALSE(User->IsHDREnabled());
	EXPECT_EQ(CountLogLinesContaining(TEXT("HDR output cannot be enabled")), 1);

	// Support is looked up when HDR is requested, so turning it on after startup is enough for the
	// next call to succeed.
	StandIn::SetHDROutputSupported(true);
	User->EnableHDRDisplayOutput(true, 1400);
	EXPECT_TRUE(User->IsHDREnabled());
	EXPECT_EQ(User->GetCurrentHDRDisplayNits(), 1400);
	User->EnableHDRDisplayOutput(false, User->GetCurrentHDRDisplayNits());
	EXPECT_FALSE(User->IsHDREnabled());
}

TEST_F(FGameUserSettingsTest, QualityLevelsAreClampedToTheGroupsLevelCounts)
{
	Variable(TEXT("sg.ShadowQuality.NumLevels"))->Set(TEXT("3"), IConsoleVariable::FSetContext(ECVF_SetByConsole, NAME_None));
	Variable(TEXT("sg.TextureQuality.NumLevels"))->Set(TEXT("0"), IConsoleVariable::FSetContext(ECVF_SetByConsole, NAME_None));
	const Scalability::FQualityLevels Counts = Scalability::GetQualityLevelCounts();
	EXPECT_EQ(Counts.ShadowQuality, 3);
	// A group has at least one level, so a count of 0 is read as 1.
	EXPECT_EQ(Counts.TextureQuality, 1);
	EXPECT_EQ(Counts.ViewDistanceQuality, 5);

	UGameUserSettings* User = Settings();
	// Valid levels run from 0 to the count minus one. With three shadow levels 7 becomes 2, -2 is
	// raised to 0, and landscape keeps 4 because its count is still five.
	User->SetShadowQuality(7);
	User->SetViewDistanceQuality(-2);
	User->SetLandscapeQuality(4);
	EXPECT_EQ(User->GetShadowQuality(), 2);
	EXPECT_EQ(User->GetViewDistanceQuality(), 0);
	EXPECT_EQ(User->GetLandscapeQuality(), 4);
	// The groups now stand at different levels, so no single overall level describes them and -1
	// is returned.
	EXPECT_EQ(User->GetOverallScalabilityLevel(), -1);

	// The overall level sets every group within its own levels and the matching resolution.
	User->SetOverallScalabilityLevel(1);
	EXPECT_EQ(User->GetShadowQuality(), 1);
	// Texture has a single level here, so overall level 1 is cut to 0, while shadow can take 1 as
	// it is.
	EXPECT_EQ(User->GetTextureQuality(), 0);
	float Normalized = 0.0f, Value = 0.0f, Min = 0.0f, Max = 0.0f;
	User->GetResolutionScaleInformationEx(Normalized, Value, Min, Max);
	EXPECT_EQ(Value, 71.0f);
	// The same clamping at the top: shadow stops at 2, its last level, and foliage with five
	// levels reaches 4.
	User->SetOverallScalabilityLevel(4);
	EXPECT_EQ(User->GetShadowQuality(), 2);
	EXPECT_EQ(User->GetFoliageQuality(), 4);
}

TEST_F(FGameUserSettingsTest, AppliedGroupsBringTheVariablesOfTheirSections)
{
	WriteProjectFile(TEXT("Config/DefaultScalability.ini"),
		TEXT("[ShadowQuality@1]\nr.Shadow.MaxResolution=512\n\n[ShadowQuality@Cine]\nr.Shadow.MaxResolution=4096\n"));
	// Registered before any group is applied, so the sections have a variable to write to. The
	// starting value 2048 appears in no section, so it cannot pass for an applied one.
	IConsoleManager::Get().RegisterConsoleVariable(TEXT("r.Shadow.MaxResolution"), 2048, TEXT("Shadow map size."));
	UGameUserSettings* User = Settings();

	// Level 4 is the last of five, so it reads the section named Cine instead of one numbered 4.
	struct FCase
	{
		int32 Level;
		int32 MaxResolution;
	};
	// Level 3 has no section: the variable keeps what the last section gave it.
	const FCase Cases[] = {{1, 512}, {4, 4096}, {3, 4096}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Level);
		User->SetShadowQuality(Case.Level);
		User->ApplyNonResolutionSettings();
		EXPECT_EQ(Variable(TEXT("sg.ShadowQuality"))->GetInt(), Case.Level);
		EXPECT_EQ(Variable(TEXT("r.Shadow.MaxResolution"))->GetInt(), Case.MaxResolution);
	}
	EXPECT_EQ(SetBy(TEXT("r.Shadow.MaxResolution")), ECVF_SetByScalability);
	// The console manager outlives the test, so the variable must be removed here. Passing false
	// drops its state too, so a later registration under this name starts afresh.
	IConsoleManager::Get().UnregisterConsoleObject(TEXT("r.Shadow.MaxResolution"), false);
}

TEST_F(FGameUserSettingsTest, SectionNamesAndLevelTexts)
{
	struct FCase
	{
		int32 Level;
		int32 NumLevels;
		const TCHAR* Section;
		const TCHAR* Text;
	};
	// The section is Cine for the last level and anything above it, so 9 of 3 still gets it. The
	// text is stricter: names such as Low and Epic need the full five levels, Cinematic needs
	// exactly the last level, and anything else shows its number. Hence 1 of 3 reads "1" and 9 of
	// 3 reads "9".
	const FCase Cases[] = {
		{0, 5, TEXT("ShadowQuality@0"), TEXT("Low")},
		{3, 5, TEXT("ShadowQuality@3"), TEXT("Epic")},
		{4, 5, TEXT("ShadowQuality@Cine"), TEXT("Cinematic")},
		{1, 3, TEXT("ShadowQuality@1"), TEXT("1")},
		{2, 3, TEXT("ShadowQuality@Cine"), TEXT("Cinematic")},
		{9, 3, TEXT("ShadowQuality@Cine"), TEXT("9")},
		{0, 1, TEXT("ShadowQuality@Cine"), TEXT("Cinematic")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Level << " of " << Case.NumLevels);
		EXPECT_FSTREQ(Scalability::GetScalabilitySectionString(TEXT("ShadowQuality"), Case.Level, Case.NumLevels), Case.Section);
		EXPECT_FSTREQ(Scalability::GetQualityLevelText(Case.Level, Case.NumLevels).ToString(), Case.Text);
	}
}

TEST_F(FGameUserSettingsTest, ResolutionScaleStaysWithinItsBoundsAndReachesTheScreenPercentage)
{
	UGameUserSettings* User = Settings();
	struct FCase
	{
		float Requested;
		float Value;
		float Normalized;
	};
	// The scale is clamped to 10 to 100 and normalized as (value - 10) / 90. So 83 gives 73 / 90,
	// about 0.811, while 5 is raised to 10 and gives 0, and 150 is cut to 100 and gives 1.
	const FCase Cases[] = {{83.0f, 83.0f, 73.0f / 90.0f}, {5.0f, 10.0f, 0.0f}, {150.0f, 100.0f, 1.0f}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Requested);
		User->SetResolutionScaleValueEx(Case.Requested);
		float Normalized = 0.0f, Value = 0.0f, Min = 0.0f, Max = 0.0f;
		User->GetResolutionScaleInformationEx(Normalized, Value, Min, Max);
		EXPECT_EQ(Value, Case.Value);
		EXPECT_NEAR(Normalized, Case.Normalized, 1e-6);
		EXPECT_EQ(Min, 10.0f);
		EXPECT_EQ(Max, 100.0f);
	}
	// The reverse mapping: 10 + 0.5 * 90 = 55, which reaches r.ScreenPercentage only with the
	// apply.
	User->SetResolutionScaleNormalized(0.5f);
	User->ApplyNonResolutionSettings();
	EXPECT_EQ(Variable(TEXT("r.ScreenPercentage"))->GetFloat(), 55.0f);
	// The scale travels with the scalability groups, so it is written at their priority and not at
	// the game setting one that VSync uses.
	EXPECT_EQ(SetBy(TEXT("r.ScreenPercentage")), ECVF_SetByScalability);
}

TEST_F(FGameUserSettingsTest, TheBenchmarkRecommendsAndItsResultsApplyWhenAsked)
{
	// Level 1 differs from the level 3 that the groups start with, so the checks can tell a
	// recommendation from one that has been applied.
	Scalability::FQualityLevels Recommended;
	Recommended.SetFromSingleQualityLevel(1);
	Recommended.CPUBenchmarkResults = 80.0f;
	Recommended.GPUBenchmarkResults = 120.0f;
	StandIn::SetBenchmarkResult(Recommended);
	UGameUserSettings* User = Settings();

	User->RunHardwareBenchmark(10, 1.0f, 1.0f);
	const StandIn::FGameUserSettingsCalls Calls = StandIn::GetGameUserSettingsCalls(User);
	EXPECT_EQ(Calls.BenchmarkWorkScale, 10);
	EXPECT_EQ(Calls.BenchmarkCPUMultiplier, 1.0f);
	EXPECT_EQ(Calls.BenchmarkGPUMultiplier, 1.0f);
	// The getter reads the levels held by the object, which the benchmark has already replaced,
	// while the console variable still has the old one.
	EXPECT_EQ(User->GetOverallScalabilityLevel(), 1);
	EXPECT_EQ(User->GetLastGPUBenchmarkResult(), 120.0f);
	// Recommended, not yet in force.
	EXPECT_EQ(Variable(TEXT("sg.EffectsQuality"))->GetInt(), 3);

	User->ApplyHardwareBenchmarkResults();
	EXPECT_EQ(Variable(TEXT("sg.EffectsQuality"))->GetInt(), 1);
	// The test never calls SaveSettings, so the file can hold the new level only because applying
	// the results also saves.
	EXPECT_TRUE(ReadProjectFile(UserSettingsFile).Contains(TEXT("sg.EffectsQuality=1"), ESearchCase::CaseSensitive));
}

TEST_F(FGameUserSettingsTest, MinimumUiResolutionIsClamped)
{
	struct FCase
	{
		const TCHAR* Value;
		int32 Expected;
	};
	// The accepted range is 200 to 8192: 720 passes unchanged, 100 is raised and 9000 is cut.
	const FCase Cases[] = {{TEXT("720"), 720}, {TEXT("100"), 200}, {TEXT("9000"), 8192}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Value));
		// No engine is started here: the function takes its value from the console variable, so
		// each new value shows in the very next call.
		Variable(TEXT("r.MinYResolutionForUI"))->Set(Case.Value, IConsoleVariable::FSetContext(ECVF_SetByConsole, NAME_None));
		EXPECT_EQ(GetMinYResolutionForUI(), Case.Expected);
	}
}
