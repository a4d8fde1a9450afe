// The project's rendering set-up as the runtime's facts describe it.
#pragma once

#include "CoreMinimal.h"
#include "Runtime/ZQFactMap.h"

// The project's rendering set-up as read from its renderer settings; kept once set.
struct FZQProjectRendering
{
	bool bSet = false;
	// Effect names ("bloom" ...) the renderer settings turn on, and those the project's views were seen using.
	TSet<FString> EffectsOn;
	TSet<FString> EffectsSeen;

	// True for bloom, motion_blur or lens_flares when the record has the effect neither as on nor as seen.
	bool IsEffectUnknown(const FString& Effect) const;
};

namespace ZQProjectRendering
{
	// The project's renderer settings as read.
	FZQProjectRendering ReadSettings();
	// The record with what follows from the settings filled in.
	FZQProjectRendering Detect(const FZQProjectRendering& Record);
	// One developer line, beginning "Project rendering: "; empty while the record says nothing.
	FString Describe(const FZQProjectRendering& Record);
	// The record's project. facts.
	void PublishFacts(const FZQProjectRendering& Record, FZQFactMap& Facts);
}
