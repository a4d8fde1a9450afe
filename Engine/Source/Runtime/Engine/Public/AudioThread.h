// Mirrors the engine's AudioThread.h: FAudioThread, IsInAudioThread.
#pragma once

#include "CoreMinimal.h"
#include "Async/TaskGraphInterfaces.h"
#include "Templates/Function.h"

// The audio thread. The stand-in queues its commands and runs them, in order, on a thread of
// their own at the start of every frame (or when a test asks, StandIn/AudioStandIn.h); results
// that commands post to the game thread run in the same frame.
class ENGINE_API FAudioThread
{
public:
	static void RunCommandOnAudioThread(TFunction<void()> InFunction, const TStatId InStatId = TStatId());
	static void RunCommandOnGameThread(TFunction<void()> InFunction, const TStatId InStatId = TStatId());
	static bool IsAudioThreadRunning() { return true; }
};

// True only inside a command the audio thread runs.
ENGINE_API bool IsInAudioThread();
