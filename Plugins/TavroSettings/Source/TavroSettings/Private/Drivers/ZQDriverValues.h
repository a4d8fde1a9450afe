// Numbers as drivers take them: clamped into the setting's range, never refused.
#pragma once

#include "CoreMinimal.h"
#include "ZQValue.h"

namespace ZQDrivers
{
	// The value's number clamped to Min..Max; Fallback when it has no number (not a number, or a
	// text that does not read as one).
	float ClampNumber(const zq::Value& Value, double Min, double Max, double Fallback);
}
