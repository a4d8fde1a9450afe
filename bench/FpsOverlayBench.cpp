// The FPS counter overlay's tick between text changes with two game viewports on the engine
// stand-in, with the heap allocations it makes, beside the walk of the engine's world contexts
// that its viewport list makes.
#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "Drivers/ZQDriversOverlay.h"
#include "EngineTestHarness.h"
#include "Framework/Application/SlateApplication.h"
#include "Runtime/ZQRuntime.h"
#include "StandIn/EngineStandIn.h"

#include <benchmark/benchmark.h>

namespace
{
	constexpr float FrameSeconds = 1.0f / 60.0f;

	// A stand-in engine running two games, each with its own viewport, and an overlay showing
	// the counter on both at a steady 60 frames a second.
	struct FOverlayWorld
	{
		FEngineTestWorld World;
		TSharedPtr<FZQRuntime> Runtime;
		TUniquePtr<FZQDriversOverlay> Overlay;

		FOverlayWorld()
		{
			bench::StartExtraThread();
			FSlateApplication::Create();
			StandIn::StartGame();
			StandIn::StartGame();
			Runtime = FZQRuntime::Create();
			Runtime->Configure(FZQRuntimeOptions());
			Overlay = MakeUnique<FZQDriversOverlay>(*Runtime);
			Overlay->Mode = EZQFpsMode::FpsMs;
			Overlay->Start();
			// Warm: the average settles, the text stops changing and every buffer has its size.
			for (int Warm = 0; Warm < 600; ++Warm)
			{
				Overlay->Tick(FrameSeconds);
			}
		}

		~FOverlayWorld()
		{
			Overlay.Reset();
			StandIn::StopEngine();
		}

		bool IsReady() const { return Overlay->Counters.Num() == 2; }
	};

	void BM_OverlayTick(benchmark::State& State)
	{
		FOverlayWorld World;
		if (!World.IsReady())
		{
			State.SkipWithError("the overlay did not place a counter on both viewports");
			return;
		}
		const FString Before = World.Overlay->Text.ToString();
		// One counter over the whole loop: the timing loop itself allocates nothing, and a counter
		// made in every iteration would be timed with the tick.
		int64 Allocations = 0;
		{
			const FAllocationCounter Counter;
			for (auto _ : State)
			{
				benchmark::DoNotOptimize(World.Overlay->Tick(FrameSeconds));
			}
			Allocations = Counter.GetCount();
		}
		if (!World.Overlay->Text.ToString().Equals(Before))
		{
			State.SkipWithError("the counter's text changed while measured");
			return;
		}
		State.counters["viewports"] = double(World.Overlay->Counters.Num());
		State.counters["allocations/tick"] = double(Allocations) / double(State.iterations());
	}

	// The peer: the engine's world contexts walked as the viewport list walks them, into a list
	// that keeps its room.
	void BM_WorldContextWalk(benchmark::State& State)
	{
		FOverlayWorld World;
		if (!World.IsReady())
		{
			State.SkipWithError("the overlay did not place a counter on both viewports");
			return;
		}
		TArray<FZQOverlayViewport> Viewports;
		for (auto _ : State)
		{
			World.Overlay->CollectViewports(Viewports);
			benchmark::DoNotOptimize(Viewports.GetData());
			Viewports.Reset();
		}
	}
}

BENCHMARK(BM_OverlayTick)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_WorldContextWalk)->Unit(benchmark::kNanosecond);
