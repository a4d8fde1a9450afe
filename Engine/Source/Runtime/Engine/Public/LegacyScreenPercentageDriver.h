// Mirrors the engine's LegacyScreenPercentageDriver.h: FStaticResolutionFractionHeuristic.
#pragma once

#include "CoreMinimal.h"

// How the default screen percentage is chosen.
enum class EScreenPercentageMode : uint8
{
	// The fraction given.
	Manual,
	// From the output size: the render height is held between the section's rendering bounds.
	BasedOnDisplayResolution,
	// The inverse of the display's DPI scale.
	BasedOnDPIScale,
};

// The engine's static screen-percentage heuristic: the render resolution as a fraction of the
// output, from the settings of section "Rendering.AutoScreenPercentage" of the engine
// configuration (MinRenderingResolution, default 720, and MaxRenderingResolution, default 1440,
// in lines) and the r.ScreenPercentage.Default variables.
struct ENGINE_API FStaticResolutionFractionHeuristic
{
	struct ENGINE_API FUserSettings
	{
		EScreenPercentageMode Mode = EScreenPercentageMode::Manual;
		// The fraction of Manual mode (1 = 100 %).
		float GlobalResolutionFraction = 1.0f;
		float MinRenderingResolution = 720.0f;
		float MaxRenderingResolution = 1440.0f;

		// Reads the bounds from the configuration, the mode from r.ScreenPercentage.Default.Desktop.Mode
		// and the manual fraction from r.ScreenPercentage.Default.
		void PullRunTimeRenderingSettings();
	};

	FUserSettings Settings;
	// Output pixels (width times height).
	int32 TotalDisplayedPixelCount = 0;
	float SecondaryViewFraction = 1.0f;
	float DPIScale = 1.0f;

	// The fraction, 0.01 to 4, times the secondary view fraction.
	float ResolveResolutionFraction() const;
};
