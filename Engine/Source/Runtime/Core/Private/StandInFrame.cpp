#include "StandIn/FrameStandIn.h"

#include "Containers/Ticker.h"
#include "CoreGlobals.h"
#include "Misc/App.h"
#include "Misc/CoreDelegates.h"
#include "StandIn/CoreStandIn.h"

void StandIn::TickFrame(float DeltaSeconds, const TFunction<void(float)>& EngineStep)
{
	AdvanceClock(DeltaSeconds);
	FApp::UpdateLastTime();
	FApp::SetCurrentTime(GetClock());
	FApp::SetDeltaTime(DeltaSeconds);
	FApp::SetGameTime(FApp::GetGameTime() + DeltaSeconds);
	++GFrameCounter;
	FCoreDelegates::OnBeginFrame.Broadcast();
	RunGameThreadTasks();
	FTSTicker::GetCoreTicker().Tick(DeltaSeconds);
	if (EngineStep)
	{
		EngineStep(DeltaSeconds);
	}
	FCoreDelegates::OnEndFrame.Broadcast();
}
