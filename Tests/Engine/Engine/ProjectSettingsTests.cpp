// Engine settings objects read from the project's configuration: the user-interface DPI scale, the
// legacy input settings and the static screen-percentage heuristic.

#include "Engine/UserInterfaceSettings.h"
#include "EngineTestHarness.h"
#include "GameFramework/InputSettings.h"
#include "GameFramework/PlayerInput.h"
#include "HAL/IConsoleManager.h"
#include "LegacyScreenPercentageDriver.h"

class FProjectSettingsTest : public FEngineTest
{
};

// The scale is the curve's value at the side that the rule picks, multiplied by ApplicationScale
// and kept at 0.01 or more. The cases cover the curve, the rules and the two factors.
TEST_F(FProjectSettingsTest, DpiScaleFollowsTheCurveAtTheRulesSideTimesTheApplicationScale)
{
	// This is the class's default object, changed in place. Each case therefore sets both the rule
	// and the application scale, so that nothing carries over from the one before.
	UUserInterfaceSettings* Settings = GetMutableDefault<UUserInterfaceSettings>();
	struct FCase
	{
		const char* Name;
		EUIScalingRule Rule;
		float ApplicationScale;
		FIntPoint Size;
		float Scale;
	};
	// 900 lies midway between 720 and 1080, so the scale is (0.666 + 1.0) / 2 = 0.833. A side of
	// 300 gets 0.444 and not 300 / 1080 = 0.278, because the curve stays flat below its first key.
	// In the scale-to-fit case the width of 3840 does not raise the result.
	const FCase Cases[] = {
		{"1080p", EUIScalingRule::ShortestSide, 1.0f, FIntPoint(1920, 1080), 1.0f},
		{"720p", EUIScalingRule::ShortestSide, 1.0f, FIntPoint(1280, 720), 0.666f},
		{"between keys", EUIScalingRule::ShortestSide, 1.0f, FIntPoint(1600, 900), 0.833f},
		{"4K", EUIScalingRule::ShortestSide, 1.0f, FIntPoint(3840, 2160), 2.0f},
		{"below the first key", EUIScalingRule::ShortestSide, 1.0f, FIntPoint(400, 300), 0.444f},
		{"portrait, shortest side", EUIScalingRule::ShortestSide, 1.0f, FIntPoint(1080, 1920), 1.0f},
		{"longest side", EUIScalingRule::LongestSide, 1.0f, FIntPoint(1080, 1080), 1.0f},
		{"application scale", EUIScalingRule::ShortestSide, 1.5f, FIntPoint(1920, 1080), 1.5f},
		{"scale to fit", EUIScalingRule::ScaleToFit, 1.0f, FIntPoint(3840, 1080), 1.0f},
		{"never below 0.01", EUIScalingRule::ShortestSide, 0.0f, FIntPoint(1920, 1080), 0.01f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Settings->UIScaleRule = Case.Rule;
		Settings->ApplicationScale = Case.ApplicationScale;
		EXPECT_NEAR(Settings->GetDPIScaleBasedOnSize(Case.Size), Case.Scale, 1e-3);
	}
}

TEST_F(FProjectSettingsTest, UserInterfaceSettingsComeFromTheEngineConfiguration)
{
	// The file is written before the settings object is first asked for in this test, so that the
	// object takes its values from it.
	WriteProjectFile(TEXT("Config/DefaultEngine.ini"), TEXT("[/Script/Engine.UserInterfaceSettings]\nApplicationScale=1.250000\nUIScaleRule=Vertical\n"));
	const UUserInterfaceSettings* Settings = GetDefault<UUserInterfaceSettings>();
	EXPECT_EQ(Settings->ApplicationScale, 1.25f);
	EXPECT_EQ(Settings->UIScaleRule, EUIScalingRule::Vertical);
	// The Vertical rule takes the height: 2160 gives 2.0 on the curve, times 1.25 is 2.5. Using
	// the width of 1080 would give 1.25, so the two cannot be confused.
	EXPECT_NEAR(Settings->GetDPIScaleBasedOnSize(FIntPoint(1080, 2160)), 2.5f, 1e-4);
}

TEST_F(FProjectSettingsTest, InputSettingsReadConsoleKeysAndActionMappings)
{
	// With no input configuration written, Tilde is the only console key.
	EXPECT_EQ(GetDefault<UInputSettings>()->ConsoleKeys, TArray<FKey>({FKey(TEXT("Tilde"))}));

	// The settings were already read above, so the world is reset before the file is written and
	// they are read a second time.
	StandIn::ResetWorld();
	// Adding Tilde again does not list it twice. The Jump entry leaves out bCtrl, bAlt and bCmd,
	// which then keep their defaults, while the Broken entry has no key and is refused with a log
	// line.
	WriteProjectFile(TEXT("Config/DefaultInput.ini"),
		TEXT("[/Script/Engine.InputSettings]\n"
			 "+ConsoleKeys=Tilde\n"
			 "+ConsoleKeys=F10\n"
			 "+ActionMappings=(ActionName=\"Pause\",bShift=False,bCtrl=False,bAlt=False,bCmd=False,Key=P)\n"
			 "+ActionMappings=(ActionName=\"Jump\",bShift=True,Key=SpaceBar)\n"
			 "+ActionMappings=(ActionName=\"Broken\")\n"));
	const UInputSettings* Settings = UInputSettings::GetInputSettings();
	EXPECT_EQ(Settings->ConsoleKeys, TArray<FKey>({FKey(TEXT("Tilde")), FKey(TEXT("F10"))}));
	// Three mappings are written and two remain. This is an assertion because the next line
	// indexes the second one.
	ASSERT_EQ(Settings->GetActionMappings().Num(), 2);
	EXPECT_EQ(Settings->GetActionMappings()[1], FInputActionKeyMapping(FName(TEXT("Jump")), EKeys::SpaceBar, /*bInShift=*/true));
	EXPECT_EQ(CountLogLinesContaining(TEXT("cannot read the action mapping (ActionName=\"Broken\")")), 1);

	TArray<FInputActionKeyMapping> Pause;
	Settings->GetActionMappingByName(FName(TEXT("Pause")), Pause);
	ASSERT_EQ(Pause.Num(), 1);
	EXPECT_EQ(Pause[0], FInputActionKeyMapping(FName(TEXT("Pause")), FKey(TEXT("P"))));
}

TEST_F(FProjectSettingsTest, StaticScreenPercentageHeuristic)
{
	struct FCase
	{
		const char* Name;
		EScreenPercentageMode Mode;
		float ManualFraction;
		FIntPoint Output;
		float DPIScale;
		float Fraction;
	};
	// At 4K the fraction is 1440 / 2160, about 0.667. At 720p the same division would give 2, but
	// the result is held at 1. A manual fraction is taken as it is up to 4, and a DPI scale of 2
	// gives 1 / 2.
	const FCase Cases[] = {
		{"manual", EScreenPercentageMode::Manual, 0.67f, FIntPoint(1920, 1080), 1.0f, 0.67f},
		{"manual above the cap", EScreenPercentageMode::Manual, 9.0f, FIntPoint(1920, 1080), 1.0f, 4.0f},
		{"1080p renders fully", EScreenPercentageMode::BasedOnDisplayResolution, 1.0f, FIntPoint(1920, 1080), 1.0f, 1.0f},
		{"720p is never supersampled", EScreenPercentageMode::BasedOnDisplayResolution, 1.0f, FIntPoint(1280, 720), 1.0f, 1.0f},
		{"4K renders 1440 lines", EScreenPercentageMode::BasedOnDisplayResolution, 1.0f, FIntPoint(3840, 2160), 1.0f, 1440.0f / 2160.0f},
		{"DPI scale 2", EScreenPercentageMode::BasedOnDPIScale, 1.0f, FIntPoint(3840, 2160), 2.0f, 0.5f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FStaticResolutionFractionHeuristic Heuristic;
		// Must come before the assignments below, since pulling fills in the mode and fraction
		// from the console variables and would overwrite the values of the case.
		Heuristic.Settings.PullRunTimeRenderingSettings();
		Heuristic.Settings.Mode = Case.Mode;
		Heuristic.Settings.GlobalResolutionFraction = Case.ManualFraction;
		// The heuristic is given only a number of pixels, not a width and height: 3840 x 2160 is
		// passed as 8294400.
		Heuristic.TotalDisplayedPixelCount = Case.Output.X * Case.Output.Y;
		Heuristic.DPIScale = Case.DPIScale;
		EXPECT_NEAR(Heuristic.ResolveResolutionFraction(), Case.Fraction, 1e-4);
	}
}

TEST_F(FProjectSettingsTest, TheHeuristicPullsItsSettingsFromVariablesAndConfiguration)
{
	WriteProjectFile(TEXT("Config/DefaultEngine.ini"), TEXT("[Rendering.AutoScreenPercentage]\nMaxRenderingResolution=1080\n"));
	// A mode of 7 is read back as BasedOnDPIScale, so a number that is too large still ends up as
	// a usable mode.
	IConsoleManager::Get().FindConsoleVariable(TEXT("r.ScreenPercentage.Default.Desktop.Mode"))->Set(TEXT("7"), IConsoleVariable::FSetContext(ECVF_SetByConsole, NAME_None));
	// The variable holds a percentage and the setting a fraction, so 80 becomes 0.8.
	IConsoleManager::Get().FindConsoleVariable(TEXT("r.ScreenPercentage.Default"))->Set(TEXT("80"), IConsoleVariable::FSetContext(ECVF_SetByConsole, NAME_None));
	FStaticResolutionFractionHeuristic Heuristic;
	Heuristic.Settings.PullRunTimeRenderingSettings();
	EXPECT_EQ(Heuristic.Settings.Mode, EScreenPercentageMode::BasedOnDPIScale);
	EXPECT_NEAR(Heuristic.Settings.GlobalResolutionFraction, 0.8f, 1e-6);
	EXPECT_EQ(Heuristic.Settings.MaxRenderingResolution, 1080.0f);

	// The mode is changed after the pull so that the limit from the file takes effect: 1080 / 2160
	// = 0.5, where the 1440 lines of the test above would give 0.667.
	Heuristic.Settings.Mode = EScreenPercentageMode::BasedOnDisplayResolution;
	Heuristic.TotalDisplayedPixelCount = 3840 * 2160;
	EXPECT_NEAR(Heuristic.ResolveResolutionFraction(), 0.5f, 1e-4);
}
