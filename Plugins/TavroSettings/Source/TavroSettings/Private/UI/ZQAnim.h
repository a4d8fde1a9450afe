// The frame step of widget animations.
#pragma once

#include "CoreMinimal.h"

namespace ZQAnim
{
	// The time since LastTime on the application clock, once per frame: 0 for a second call in the
	// same frame; the engine's frame delta on first use (LastTime below 0) or after a gap longer
	// than MaxStep; never above MaxStep. LastTime becomes now.
	float StepDelta(double& LastTime, float MaxStep);
}
