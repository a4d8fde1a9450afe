// Counts the heap allocations of idle frames of a game on the engine stand-in. Built twice: with
// the settings plugin linked in (its runtime then starts with the engine) and without it, so that a
// test can compare the two counts. Prints "<N> allocations in <F> idle frames" and, with the
// plugin, whether the settings runtime had started.

#include "AllocationCounter.h"
#include "CoreGlobals.h"
#include "Engine/GameInstance.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/EngineStandIn.h"
#include "StandIn/FrameStandIn.h"
#if TAVRO_PROBE_WITH_PLUGIN
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsSubsystem.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace
{
	constexpr int WarmUpFrames = 30;
	constexpr int CountedFrames = 60;

	void TickFrames(int Count)
	{
		for (int Frame = 0; Frame < Count; ++Frame)
		{
			StandIn::TickFrame(1.0f / 60.0f, [](float DeltaSeconds) { StandIn::TickEngine(DeltaSeconds); });
		}
	}
}

int main()
{
	std::string Pattern = (std::filesystem::temp_directory_path() / "tavro-idle-frame-XXXXXX").string();
	if (!mkdtemp(Pattern.data()))
	{
		std::fprintf(stderr, "IdleFrameProbe: cannot make a temporary folder\n");
		return 1;
	}
	StandIn::SetRootDirectory(FString(UTF8_TO_TCHAR(Pattern.c_str())));
	StandIn::ResetWorld();
	StandIn::SetGameThreadToCurrent();

	if (!StandIn::StartGame())
	{
		std::fprintf(stderr, "IdleFrameProbe: the game did not start\n");
		return 1;
	}
	TickFrames(WarmUpFrames);
	long long NumAllocations = 0;
	{
		const FAllocationCounter Counter;
		TickFrames(CountedFrames);
		NumAllocations = static_cast<long long>(Counter.GetCount());
	}
	std::printf("%lld allocations in %d idle frames\n", NumAllocations, CountedFrames);
#if TAVRO_PROBE_WITH_PLUGIN
	const UTavroSettingsSubsystem* Subsystem = UTavroSettingsSubsystem::Get();
	const bool bStarted = Subsystem && Subsystem->GetRuntime().IsValid() && Subsystem->GetRuntime()->IsStarted();
	std::printf("settings runtime started: %s\n", bStarted ? "yes" : "no");
#endif

	StandIn::StopEngine();
	StandIn::ResetWorld();
	std::error_code Error;
	std::filesystem::remove_all(Pattern, Error);
	return 0;
}
