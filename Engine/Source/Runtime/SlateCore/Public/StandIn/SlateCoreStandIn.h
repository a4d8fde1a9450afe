// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// Test-facing state of the stand-in's SlateCore. Engine-side code never includes this header.

#include "CoreMinimal.h"
#include "Rendering/RenderingCommon.h"

class FSlateRenderer;
class FSlateApplicationBase;

namespace StandIn
{
	// The renderer's colour-vision settings as last set, and how often they were set.
	struct FColorVisionState
	{
		EColorVisionDeficiency Type = EColorVisionDeficiency::NormalVision;
		int32 Severity = 0;
		bool bCorrectDeficiency = false;
		bool bShowCorrectionWithDeficiency = false;
		int32 NumCalls = 0;
	};
	FColorVisionState GetColorVisionState(const FSlateRenderer& Renderer);

	// How often InvalidateAllWidgets was asked for.
	int32 GetNumInvalidateAllWidgets(const FSlateApplicationBase& Application);
}

struct FGeometry;

namespace StandIn
{
	// The geometry of a window's widgets: its client size at its place on the desktop.
	FGeometry MakeWindowGeometry(const FVector2D& ClientSize, const FVector2D& ScreenPosition);
}
