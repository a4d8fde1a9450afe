#include "Rendering/SlateRenderer.h"

#include "Fonts/FontCache.h"
#include "Fonts/FontMeasure.h"

#include "StandIn/SlateCoreStandIn.h"

struct FSlateRendererAccess
{
	static StandIn::FColorVisionState Read(const FSlateRenderer& Renderer)
	{
		StandIn::FColorVisionState State;
		State.Type = Renderer.DeficiencyType;
		State.Severity = Renderer.DeficiencySeverity;
		State.bCorrectDeficiency = Renderer.bCorrect;
		State.bShowCorrectionWithDeficiency = Renderer.bShowCorrectionWithDeficiency;
		State.NumCalls = Renderer.NumColorVisionCalls;
		return State;
	}
};

FSlateRenderer::FSlateRenderer() : FontMeasure(FSlateFontMeasure::Create()), FontCache(MakeShared<FSlateFontCache>()) {}

void FSlateRenderer::FlushFontCache(const FString& FlushReason)
{
	(void)FlushReason;
	FontCache->FlushData();
}

FSlateResourceHandle FSlateRenderer::GetResourceHandle(const FSlateBrush& Brush)
{
	(void)Brush;
	return FSlateResourceHandle();
}

void FSlateRenderer::SetColorVisionDeficiencyType(EColorVisionDeficiency Type, int32 Severity, bool bCorrectDeficiency, bool bInShowCorrectionWithDeficiency)
{
	DeficiencyType = Type;
	DeficiencySeverity = Severity;
	bCorrect = bCorrectDeficiency;
	bShowCorrectionWithDeficiency = bInShowCorrectionWithDeficiency;
	++NumColorVisionCalls;
}

StandIn::FColorVisionState StandIn::GetColorVisionState(const FSlateRenderer& Renderer)
{
	return FSlateRendererAccess::Read(Renderer);
}
