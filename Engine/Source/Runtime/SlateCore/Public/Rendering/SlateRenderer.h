// Mirrors the engine's Rendering/SlateRenderer.h: FSlateRenderer, which draws Slate.
#pragma once

#include "CoreMinimal.h"
#include "Rendering/RenderingCommon.h"

// The renderer that draws Slate; the stand-in keeps its colour-vision correction settings
// (StandIn/SlateCoreStandIn.h reads them back).
class FSlateRenderer
{
public:
	virtual ~FSlateRenderer() = default;

	// Severity runs from 0 to 10. The stand-in keeps what it was given, out of range or not, so
	// that tests see exactly what the caller passed.
	virtual void SetColorVisionDeficiencyType(EColorVisionDeficiency Type, int32 Severity, bool bCorrectDeficiency, bool bShowCorrectionWithDeficiency);

private:
	friend struct FSlateRendererAccess;
	EColorVisionDeficiency DeficiencyType = EColorVisionDeficiency::NormalVision;
	int32 DeficiencySeverity = 0;
	bool bCorrect = false;
	bool bShowCorrectionWithDeficiency = false;
	int32 NumColorVisionCalls = 0;
};
