// The loading-screen exports over the shipped recipes: the look revision with nothing changed
// beside one build of the layers text at a new revision.
#include "EngineTestHarness.h"
#include "Flow/ZQLoadingExportCache.h"
#include "Flow/ZQLoadingExportLayers.h"
#include "Runtime/ZQRuntime.h"
#include "StandIn/PluginStandIn.h"

#include <benchmark/benchmark.h>

namespace
{
	// A stand-in world whose TavroSettings plugin is the shipped one, and a runtime over its recipes.
	struct FExportWorld
	{
		FEngineTestWorld World;
		TSharedPtr<FZQRuntime> Runtime;

		FExportWorld()
		{
			StandIn::AddPlugin(TEXT("TavroSettings"), TEXT(TAVRO_PLUGIN_DIR));
			Runtime = FZQRuntime::Create();
			Runtime->Configure(FZQRuntimeOptions());
		}
	};

	void BM_LookRevisionUnchanged(benchmark::State& State)
	{
		FExportWorld World;
		ZQBridge::ComputeLookRevision(*World.Runtime);
		for (auto _ : State)
		{
			benchmark::DoNotOptimize(ZQBridge::ComputeLookRevision(*World.Runtime));
		}
	}

	void BM_LayersBuildAtNewRevision(benchmark::State& State)
	{
		FExportWorld World;
		int64 Sources = 0;
		for (auto _ : State)
		{
			const TArray<ZQBridge::FLayerSource> Found = ZQBridge::CollectLayerSources(*World.Runtime);
			Sources = Found.Num();
			benchmark::DoNotOptimize(ZQBridge::WriteLoadingLayers(*World.Runtime, Found));
		}
		State.counters["sources"] = double(Sources);
	}
}

BENCHMARK(BM_LookRevisionUnchanged);
BENCHMARK(BM_LayersBuildAtNewRevision)->Unit(benchmark::kMillisecond);
