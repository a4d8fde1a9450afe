// The state of every setting of a 1,000-setting model whose conditions name runtime facts: the
// store asks the runtime for each through ResolveFact, beside the same model with those facts set
// in the store itself.
#include "EngineTestHarness.h"
#include "Runtime/ZQRuntime.h"
#include "ZQCompile.h"
#include "ZQModel.h"
#include "ZQStore.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
	constexpr int SettingCount = 1000;

	// Facts of every namespace the runtime answers, the computed keyboard fact and a capability among them.
	const char* const FactNames[] = {"platform.windows", "platform.handheld", "menu.ingame", "menu.mainmenu", "screen.desktop", "screen.tv",
		"project.fg_menu_suspend", "input.gamepad", "input.keyboard", "cap.dlss", "cap.dlss.supported", "net.client"};
	constexpr int FactCount = int(sizeof(FactNames) / sizeof(FactNames[0]));

	std::string RecipeText()
	{
		std::string Text = "page p \"Page\" {\n";
		for (int Index = 0; Index < SettingCount; ++Index)
		{
			const char* First = FactNames[Index % FactCount];
			const char* Second = FactNames[(Index * 7 + 3) % FactCount];
			Text += "  toggle s" + std::to_string(Index) + " \"Toggle\" {\n    visible when " + First + " or not " + Second + "\n    enabled when not " + Second + "\n  }\n";
		}
		return Text + "}\n";
	}

	// A stand-in world with a configured runtime over the generated model and a store on it.
	struct FFactsWorld
	{
		FEngineTestWorld World;
		TSharedPtr<FZQRuntime> Runtime;
		std::unique_ptr<zq::Store> Store;

		explicit FFactsWorld(bool bFactsInStore)
		{
			Runtime = FZQRuntime::Create();
			Runtime->Configure(FZQRuntimeOptions());
			zq::SourceSet Sources;
			Sources.sources.push_back({"bench.zqset", RecipeText()});
			zq::Compilation Compilation;
			Sources.Compile(Compilation, zq::CompileOptions());
			Runtime->UseCompilation(MoveTemp(Compilation), false);
			Store = std::make_unique<zq::Store>(Runtime->GetModel());
			Store->Host = Runtime.Get();
			if (bFactsInStore)
			{
				for (const char* Name : FactNames)
				{
					Store->SetFact(Name, Runtime->ResolveFact(Name));
				}
			}
		}
	};

	void EvaluateEveryState(benchmark::State& State, bool bFactsInStore)
	{
		FFactsWorld World(bFactsInStore);
		int64_t Visible = 0;
		for (auto _ : State)
		{
			for (const zq::Setting& Setting : World.Runtime->GetModel().settings)
			{
				const zq::SettingState SettingState = zq::StoreOps::GetSettingState(*World.Store, Setting);
				Visible += SettingState.bVisible ? 1 : 0;
			}
		}
		benchmark::DoNotOptimize(Visible);
		State.counters["settings"] = double(World.Runtime->GetModel().settings.size());
		State.counters["unknown"] = double(World.Store->UnknownNames.size());
	}

	void BM_StatesWithFactsFromTheRuntime(benchmark::State& State)
	{
		EvaluateEveryState(State, false);
	}

	void BM_StatesWithFactsInTheStore(benchmark::State& State)
	{
		EvaluateEveryState(State, true);
	}
}

BENCHMARK(BM_StatesWithFactsFromTheRuntime)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StatesWithFactsInTheStore)->Unit(benchmark::kMicrosecond);
