// The views of 1,000 settings of the generated benchmark recipe, built as the menu's search builds
// every row (the row check, then the view), beside zq::StoreOps::GetSettingState of the same
// settings, and the row checks alone. The view build also reports the heap allocations MakeText
// makes once its cache is warm.
#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "EngineTestHarness.h"
#include "Runtime/ZQRuntime.h"
#include "Views/ZQPageViews.h"
#include "ZQCompile.h"
#include "ZQModel.h"
#include "ZQStore.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
	constexpr size_t SettingCount = 1000;

	// The engine's runtime over the generated recipe, started as a game's is; null without the input.
	TSharedPtr<FZQRuntime> MakeBenchRuntime()
	{
		const std::string Text = bench::ReadInput("recipe.zqset");
		if (Text.empty())
		{
			return nullptr;
		}
		zq::SourceSet Sources;
		Sources.sources.push_back({"recipe.zqset", Text});
		zq::Compilation Compilation;
		Sources.Compile(Compilation, zq::CompileOptions());
		const TSharedRef<FZQRuntime> Runtime = FZQRuntime::Create();
		Runtime->Configure(FZQRuntimeOptions());
		Runtime->UseCompilation(MoveTemp(Compilation), false);
		Runtime->Start();
		return Runtime;
	}

	std::vector<const zq::Setting*> FirstSettings(const FZQRuntime& Runtime)
	{
		std::vector<const zq::Setting*> Settings;
		for (const zq::Setting& Setting : Runtime.GetModel().settings)
		{
			if (Settings.size() == SettingCount)
			{
				break;
			}
			Settings.push_back(&Setting);
		}
		return Settings;
	}

	// The texts a view of the setting makes: its label, description and keywords, a button's
	// question, the labels of the options the store shows and the notes that hold.
	int64_t CountMakeTextAllocations(FZQRuntime& Runtime, const std::vector<const zq::Setting*>& Settings)
	{
		zq::Store& Store = *Runtime.GetSharedStore();
		std::vector<const zq::Text*> Texts;
		for (const zq::Setting* Setting : Settings)
		{
			Texts.insert(Texts.end(), {&Setting->label, &Setting->desc, &Setting->keywords});
			if (Setting->kind == zq::SettingKind::Button)
			{
				Texts.push_back(&Setting->confirm);
			}
			for (const zq::Option& Option : Setting->options)
			{
				if (Store.IsOptionShown(*Setting, Option))
				{
					Texts.push_back(&Option.label);
				}
			}
			for (const zq::TitleLine* Note : zq::StoreOps::ActiveNotes(Store, *Setting))
			{
				Texts.push_back(&Note->text);
			}
		}
		const FAllocationCounter Counter;
		for (const zq::Text* Text : Texts)
		{
			benchmark::DoNotOptimize(Runtime.MakeText(*Text));
		}
		return Counter.GetCount();
	}

	void BM_BuildSettingViews(benchmark::State& State)
	{
		bench::StartExtraThread();
		FEngineTestWorld World;
		const TSharedPtr<FZQRuntime> Runtime = MakeBenchRuntime();
		if (!Runtime)
		{
			State.SkipWithError("no benchmark inputs");
			return;
		}
		const std::vector<const zq::Setting*> Settings = FirstSettings(*Runtime);
		const TMap<FString, FZQLockedSetting> Locked = Runtime->GetLockedSettings();
		const FZQPlayerContext Context = Runtime->GetPlayerContext(nullptr);
		std::vector<const zq::Setting*> Shown;
		for (auto _ : State)
		{
			Shown.clear();
			for (const zq::Setting* Setting : Settings)
			{
				if (Runtime->BindDriver(*Setting, Context))
				{
					FZQSettingView View = Runtime->BuildSettingView(*Setting, Locked, Context);
					benchmark::DoNotOptimize(View);
					Shown.push_back(Setting);
				}
			}
		}
		State.counters["settings"] = double(Settings.size());
		State.counters["rows"] = double(Shown.size());
		// Every row was built at least once above, so the cache holds every text its view makes.
		State.counters["maketext_allocs_warm"] = double(CountMakeTextAllocations(*Runtime, Shown));
		Runtime->Shutdown();
	}
	BENCHMARK(BM_BuildSettingViews)->Unit(benchmark::kMicrosecond);

	void BM_GetSettingState(benchmark::State& State)
	{
		bench::StartExtraThread();
		FEngineTestWorld World;
		const TSharedPtr<FZQRuntime> Runtime = MakeBenchRuntime();
		if (!Runtime)
		{
			State.SkipWithError("no benchmark inputs");
			return;
		}
		const std::vector<const zq::Setting*> Settings = FirstSettings(*Runtime);
		zq::Store& Store = *Runtime->GetSharedStore();
		for (auto _ : State)
		{
			for (const zq::Setting* Setting : Settings)
			{
				benchmark::DoNotOptimize(zq::StoreOps::GetSettingState(Store, *Setting));
			}
		}
		State.counters["settings"] = double(Settings.size());
		Runtime->Shutdown();
	}
	BENCHMARK(BM_GetSettingState)->Unit(benchmark::kMicrosecond);

	// The row check of every setting, without the views: what the search pays before any view.
	void BM_RowChecks(benchmark::State& State)
	{
		bench::StartExtraThread();
		FEngineTestWorld World;
		const TSharedPtr<FZQRuntime> Runtime = MakeBenchRuntime();
		if (!Runtime)
		{
			State.SkipWithError("no benchmark inputs");
			return;
		}
		const std::vector<const zq::Setting*> Settings = FirstSettings(*Runtime);
		const FZQPlayerContext Context = Runtime->GetPlayerContext(nullptr);
		for (auto _ : State)
		{
			for (const zq::Setting* Setting : Settings)
			{
				benchmark::DoNotOptimize(Runtime->BindDriver(*Setting, Context));
			}
		}
		Runtime->Shutdown();
	}
	BENCHMARK(BM_RowChecks)->Unit(benchmark::kMicrosecond);
}
