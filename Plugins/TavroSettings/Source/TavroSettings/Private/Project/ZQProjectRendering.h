// The project's rendering set-up as the runtime's facts describe it.
#pragma once

#include "CoreMinimal.h"
#include "Runtime/ZQRuntime.h"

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
