// Mirrors the engine's Rendering/SlateRenderer.h: FSlateRenderer, which draws Slate and measures text.
#pragma once

#include "CoreMinimal.h"
#include "Rendering/RenderingCommon.h"
#include "Rendering/SlateResourceHandle.h"

class FSlateFontCache;
class FSlateFontMeasure;
struct FSlateBrush;

// The renderer that draws Slate; the stand-in keeps its colour-vision correction settings
// (StandIn/SlateCoreStandIn.h reads them back).
class FSlateRenderer
{
public:
	FSlateRenderer();
	virtual ~FSlateRenderer() = default;

	// A brush's rendering resource. The stand-in's renderer keeps no GPU resources, so the handle is empty.
	virtual FSlateResourceHandle GetResourceHandle(const FSlateBrush& Brush);

	// How text is measured for layout.
	const TSharedRef<FSlateFontMeasure>& GetFontMeasureService() const { return FontMeasure; }
	// How text is shaped into glyphs of loaded faces.
	TSharedRef<FSlateFontCache> GetFontCache() const { return FontCache; }
	// Lets every loaded font face go; the reason is for the log.
	void FlushFontCache(const FString& FlushReason);

	// Severity runs from 0 to 10. The stand-in keeps what it was given, out of range or not, so
	// that tests see exactly what the caller passed.
	virtual void SetColorVisionDeficiencyType(EColorVisionDeficiency Type, int32 Severity, bool bCorrectDeficiency, bool bShowCorrectionWithDeficiency);

private:
	friend struct FSlateRendererAccess;
	TSharedRef<FSlateFontMeasure> FontMeasure;
	TSharedRef<FSlateFontCache> FontCache;
	EColorVisionDeficiency DeficiencyType = EColorVisionDeficiency::NormalVision;
	int32 DeficiencySeverity = 0;
	bool bCorrect = false;
	bool bShowCorrectionWithDeficiency = false;
	int32 NumColorVisionCalls = 0;
};
