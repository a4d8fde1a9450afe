// Mirrors the engine's DynamicResolutionState.h.
#pragma once

#include "CoreMinimal.h"

// Whether the engine changes the render resolution to hold the frame-time budget.
enum class EDynamicResolutionStatus
{
	Unsupported,
	Disabled,
	Paused,
	Enabled,
	DebugForceEnabled,
};
