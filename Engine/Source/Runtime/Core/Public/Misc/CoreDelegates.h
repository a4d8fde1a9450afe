// Mirrors the engine's Misc/CoreDelegates.h: FCoreDelegates.
#pragma once

#include "Delegates/Delegate.h"
#include "HAL/Platform.h"

// The engine's process-wide events. The test harness broadcasts them when a test asks and clears
// them between tests.
class FCoreDelegates
{
public:
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnSystemResolutionChanged, uint32, uint32);

	static FSimpleMulticastDelegate OnPostEngineInit;
	static FSimpleMulticastDelegate OnFEngineLoopInitComplete;
	static FSimpleMulticastDelegate OnEnginePreExit;
	static FSimpleMulticastDelegate OnPreExit;
	static FSimpleMulticastDelegate OnExit;
	static FSimpleMulticastDelegate OnAllModuleLoadingPhasesComplete;
	static FOnSystemResolutionChanged OnSystemResolutionChanged;
	static FSimpleMulticastDelegate ApplicationWillDeactivateDelegate;
	static FSimpleMulticastDelegate ApplicationHasReactivatedDelegate;
	static FSimpleMulticastDelegate ApplicationWillEnterBackgroundDelegate;
	static FSimpleMulticastDelegate ApplicationHasEnteredForegroundDelegate;
	static FSimpleMulticastDelegate OnBeginFrame;
	static FSimpleMulticastDelegate OnEndFrame;

	// Clears every binding.
	static void ResetAll();
};
