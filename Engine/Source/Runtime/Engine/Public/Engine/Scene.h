// Mirrors the engine's Engine/Scene.h: FPostProcessSettings.
#pragma once

#include "CoreMinimal.h"
#include "Math/Vector4.h"

// The post-process settings of a view, as the renderer uses them for one frame.
struct ENGINE_API FPostProcessSettings
{
	float MotionBlurAmount = 0.5f;
	float FilmGrainIntensity = 0.0f;
	float SceneFringeIntensity = 0.0f;
	float VignetteIntensity = 0.4f;
	float BloomIntensity = 0.675f;
	float LensFlareIntensity = 1.0f;

	bool DepthOfFieldEnabled = true;
	float DepthOfFieldScale = 0.0f;
	float DepthOfFieldFstop = 4.0f;
	float DepthOfFieldDepthBlurRadius = 0.0f;

	float AutoExposureBias = 1.0f;
	// Per channel (X, Y, Z) and overall (W).
	FVector4 ColorGamma = FVector4(1.0, 1.0, 1.0, 1.0);
};
