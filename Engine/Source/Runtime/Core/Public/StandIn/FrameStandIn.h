// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// One frame of the stand-in's main loop, for programs and tests that drive the engine.

#include "HAL/Platform.h"
#include "Templates/Function.h"

namespace StandIn
{
	// The clock moves by DeltaSeconds, the application times follow, the frame counter grows, the
	// frame begins, tasks posted to the game thread run, the core ticker ticks, the engine's own
	// step runs (when one is given: the game framework's frame), the frame ends.
	void TickFrame(float DeltaSeconds, const TFunction<void(float)>& EngineStep = TFunction<void(float)>());
}
