// The calls of the optional Audio Modulation plugin that the audio drivers make, reached by class path.
#pragma once

#include "CoreMinimal.h"

class UObject;

namespace ZQAudio
{
	// Calls the named static function of "/Script/AudioModulation.AudioModulationStatics" with a
	// world context, a control bus, a value when given, and a fade time of 0.1 s. Empty on success,
	// else why the call was not made.
	FString CallBusMixFunction(const TCHAR* Function, UObject* WorldContextObject, UObject* Bus, TOptional<float> Value);
}
