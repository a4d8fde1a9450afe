// The image-quality resolver: which upscaler and frame generation the game may use and uses.
#pragma once

#include "CoreMinimal.h"

class FZQRuntime;

class FZQImageQualityResolver
{
public:
	explicit FZQImageQualityResolver(FZQRuntime& InRuntime) : Runtime(InRuntime) {}

	// Recomputes which image technologies are available here.
	void Refresh();
	// Whether that frame-generation provider takes effect only after a restart.
	bool RequiresRestartFor(const FString& ProviderId) const;

private:
	FZQRuntime& Runtime;
};
