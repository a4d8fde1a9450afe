/*
 * Defines the static storage for the FCoreDelegates lifecycle, application state and frame events,
 * and a single call that empties them. Code elsewhere binds to these objects and broadcasts them,
 * so the listeners are shared by the whole process.
 */
#include "Misc/CoreDelegates.h"

FSimpleMulticastDelegate FCoreDelegates::OnPostEngineInit;
FSimpleMulticastDelegate FCoreDelegates::OnFEngineLoopInitComplete;
FSimpleMulticastDelegate FCoreDelegates::OnEnginePreExit;
FSimpleMulticastDelegate FCoreDelegates::OnPreExit;
FSimpleMulticastDelegate FCoreDelegates::OnExit;
FSimpleMulticastDelegate FCoreDelegates::OnAllModuleLoadingPhasesComplete;
FCoreDelegates::FOnSystemResolutionChanged FCoreDelegates::OnSystemResolutionChanged;
FSimpleMulticastDelegate FCoreDelegates::ApplicationWillDeactivateDelegate;
FSimpleMulticastDelegate FCoreDelegates::ApplicationHasReactivatedDelegate;
FSimpleMulticastDelegate FCoreDelegates::ApplicationWillEnterBackgroundDelegate;
FSimpleMulticastDelegate FCoreDelegates::ApplicationHasEnteredForegroundDelegate;
FSimpleMulticastDelegate FCoreDelegates::OnBeginFrame;
FSimpleMulticastDelegate FCoreDelegates::OnEndFrame;

// Drops the bindings while the delegate objects stay usable, so listeners must bind again
// afterwards. A delegate added above needs its Clear here too, or its old listeners survive a
// reset.
void FCoreDelegates::ResetAll()
{
	OnPostEngineInit.Clear();
	OnFEngineLoopInitComplete.Clear();
	OnEnginePreExit.Clear();
	OnPreExit.Clear();
	OnExit.Clear();
	OnAllModuleLoadingPhasesComplete.Clear();
	OnSystemResolutionChanged.Clear();
	ApplicationWillDeactivateDelegate.Clear();
	ApplicationHasReactivatedDelegate.Clear();
	ApplicationWillEnterBackgroundDelegate.Clear();
	ApplicationHasEnteredForegroundDelegate.Clear();
	OnBeginFrame.Clear();
	OnEndFrame.Clear();
}
