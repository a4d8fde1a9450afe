/*
 * Works out the fraction of the output resolution at which a view is rendered.
 * PullRunTimeRenderingSettings copies the console variables and engine configuration into the
 * settings, and ResolveResolutionFraction computes from that copy, so it must be pulled again
 * before a changed variable has an effect.
 */
#include "LegacyScreenPercentageDriver.h"

#include "CoreGlobals.h"
#include "HAL/IConsoleManager.h"
#include "Misc/ConfigCacheIni.h"

namespace
{
	TAutoConsoleVariable<float> CVarScreenPercentageDefault(TEXT("r.ScreenPercentage.Default"), 100.0f,
		TEXT("The screen percentage of the manual default mode."));
	TAutoConsoleVariable<int32> CVarScreenPercentageDesktopMode(TEXT("r.ScreenPercentage.Default.Desktop.Mode"), 1,
		TEXT("How desktop games choose the default screen percentage: 0 manual, 1 from the display resolution, 2 from the DPI scale."));

	constexpr float MinResolutionFraction = 0.01f;
	constexpr float MaxResolutionFraction = 4.0f;
	const TCHAR* const HeuristicSection = TEXT("Rendering.AutoScreenPercentage");
}

void FStaticResolutionFractionHeuristic::FUserSettings::PullRunTimeRenderingSettings()
{
	// Clamped before the cast so that the mode is one of the three that the switch below handles.
	Mode = EScreenPercentageMode(FMath::Clamp(CVarScreenPercentageDesktopMode.GetValueOnGameThread(), 0, 2));
	GlobalResolutionFraction = CVarScreenPercentageDefault.GetValueOnGameThread() / 100.0f;
	if (GConfig)
	{
		GConfig->GetFloat(HeuristicSection, TEXT("MinRenderingResolution"), MinRenderingResolution, GEngineIni);
		GConfig->GetFloat(HeuristicSection, TEXT("MaxRenderingResolution"), MaxRenderingResolution, GEngineIni);
	}
}

float FStaticResolutionFractionHeuristic::ResolveResolutionFraction() const
{
	float Fraction = 1.0f;
	switch (Settings.Mode)
	{
	case EScreenPercentageMode::Manual:
		Fraction = Settings.GlobalResolutionFraction;
		break;
	case EScreenPercentageMode::BasedOnDisplayResolution:
	{
		// The output's height at 16:9, rendered at no fewer than the minimum and no more than the
		// maximum lines, and never above the output itself.
		const double DisplayLines = FMath::Sqrt(double(FMath::Max(1, TotalDisplayedPixelCount)) * 9.0 / 16.0);
		// The upper bound is raised to the lower one if they are reversed, since Clamp needs an
		// ordered range. An output of 3840x2160 has 2160 lines; with a range of 720 to 1440 the
		// fraction is 1440 / 2160, about 0.67.
		const double RenderLines = FMath::Clamp(DisplayLines, double(Settings.MinRenderingResolution), double(FMath::Max(Settings.MinRenderingResolution, Settings.MaxRenderingResolution)));
		Fraction = float(FMath::Min(1.0, RenderLines / DisplayLines));
		break;
	}
	case EScreenPercentageMode::BasedOnDPIScale:
		// A scale of 1.5 gives about 0.67. Scales below 1 don't enlarge, and zero or less counts
		// as unscaled.
		Fraction = DPIScale > 0.0f ? FMath::Min(1.0f, 1.0f / DPIScale) : 1.0f;
		break;
	}
	// The limits apply before the secondary fraction, so the product itself may fall outside them.
	return FMath::Clamp(Fraction, MinResolutionFraction, MaxResolutionFraction) * SecondaryViewFraction;
}
