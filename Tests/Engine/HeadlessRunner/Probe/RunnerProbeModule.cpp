// A game module for the runner's tests: it asks the engine to exit after the frames that the
// command line's -ProbeExitAfter= names, reports its start and shutdown, and with -ProbeWidget=<icon
// file> puts the probe's sample frame into the game viewport.

#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "RunnerProbeWidget.h"

#include "Containers/Ticker.h"
#include "CoreGlobals.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY_STATIC(LogRunnerProbe, Log, All);

class FRunnerProbeModule final : public IModuleInterface
{
public:
	void StartupModule() override
	{
		int32 ExitAfter = 0;
		FParse::Value(FCommandLine::Get(), TEXT("ProbeExitAfter="), ExitAfter);
		UE_LOG(LogRunnerProbe, Display, TEXT("RunnerProbe started; exit after %d frames."), ExitAfter);
		FString IconFile;
		FParse::Value(FCommandLine::Get(), TEXT("ProbeWidget="), IconFile);
		TickHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("RunnerProbe"), 0.0f, [this, ExitAfter, IconFile](float) {
			if (!IconFile.IsEmpty() && !bWidgetAdded && GEngine && GEngine->GameViewport)
			{
				GEngine->GameViewport->AddViewportWidgetContent(MakeRunnerProbeWidget(IconFile));
				bWidgetAdded = true;
			}
			if (++Frames == ExitAfter)
			{
				RequestEngineExit(TEXT("RunnerProbe"));
			}
			return true;
		});
	}

	void ShutdownModule() override
	{
		FTSTicker::RemoveTicker(TickHandle);
		UE_LOG(LogRunnerProbe, Display, TEXT("RunnerProbe shut down after %d frames."), Frames);
	}

private:
	FTSTicker::FDelegateHandle TickHandle;
	int32 Frames = 0;
	bool bWidgetAdded = false;
};

IMPLEMENT_MODULE(FRunnerProbeModule, RunnerProbe)
