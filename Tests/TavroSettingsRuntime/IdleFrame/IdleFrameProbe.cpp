// Counts the heap allocations of idle frames of a game on the engine stand-in. Built twice: with
// the settings plugin linked in (its runtime then starts with the engine) and without it, so that a
// test can compare the two counts. Prints "<N> allocations in <F> idle frames" and, with the
// plugin, whether the settings runtime had started.

#include "CoreGlobals.h"
#include "Engine/GameInstance.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/EngineStandIn.h"
#include "StandIn/FrameStandIn.h"
#if TAVRO_PROBE_WITH_PLUGIN
#include "TavroSettingsSubsystem.h"
#include "ZQRuntime.h"
#endif

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <unistd.h>

namespace
{
	std::atomic<bool> bCounting{false};
	std::atomic<long long> AllocationCount{0};

	void* Allocate(std::size_t Size)
	{
		if (bCounting.load(std::memory_order_relaxed))
		{
			AllocationCount.fetch_add(1, std::memory_order_relaxed);
		}
		if (void* Memory = std::malloc(Size > 0 ? Size : 1))
		{
			return Memory;
		}
		throw std::bad_alloc();
	}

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

void* operator new(std::size_t Size)
{
	return Allocate(Size);
}

void* operator new[](std::size_t Size)
{
	return Allocate(Size);
}

// Every form that frees with operator delete below allocates here, so that the pairs match.
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept
{
	try
	{
		return Allocate(Size);
	}
	catch (const std::bad_alloc&)
	{
		return nullptr;
	}
}

void* operator new[](std::size_t Size, const std::nothrow_t& NoThrow) noexcept
{
	return operator new(Size, NoThrow);
}

void operator delete(void* Memory, const std::nothrow_t&) noexcept
{
	std::free(Memory);
}

void operator delete[](void* Memory, const std::nothrow_t&) noexcept
{
	std::free(Memory);
}

void operator delete(void* Memory) noexcept
{
	std::free(Memory);
}

void operator delete[](void* Memory) noexcept
{
	std::free(Memory);
}

void operator delete(void* Memory, std::size_t) noexcept
{
	std::free(Memory);
}

void operator delete[](void* Memory, std::size_t) noexcept
{
	std::free(Memory);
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
	bCounting = true;
	TickFrames(CountedFrames);
	bCounting = false;
	std::printf("%lld allocations in %d idle frames\n", AllocationCount.load(), CountedFrames);
#if TAVRO_PROBE_WITH_PLUGIN
	const UTavroSettingsSubsystem* Subsystem = UTavroSettingsSubsystem::Get();
	const bool bStarted = Subsystem && Subsystem->GetRuntime().IsValid() && Subsystem->GetRuntime()->bStarted;
	std::printf("settings runtime started: %s\n", bStarted ? "yes" : "no");
#endif

	StandIn::StopEngine();
	StandIn::ResetWorld();
	std::error_code Error;
	std::filesystem::remove_all(Pattern, Error);
	return 0;
}
