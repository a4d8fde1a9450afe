// The settings runtime's SetSettingValue of an Instant slider through a driver, on a model of 1,000
// settings, beside zq::Store::ChangeValue of the same value on the same model.
#include "Drivers/ZQSettingDriver.h"
#include "EngineTestHarness.h"
#include "Runtime/ZQRuntime.h"
#include "ZQCompile.h"
#include "ZQModel.h"
#include "ZQStore.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
	constexpr int SettingCount = 1000;

	// Sliders p.s0 to p.s999 from 0 to 100; p.s0 is the one set, through the driver
	// bench.slider.
	std::string ModelText()
	{
		std::string Text = "page p \"Page\" {\n";
		for (int Index = 0; Index < SettingCount; ++Index)
		{
			Text += "  slider s" + std::to_string(Index) + " \"Slider\" {\n" + (Index == 0 ? "    bind driver bench.slider\n" : "") +
				"    range 0 .. 100\n    step 1\n    default 50\n  }\n";
		}
		return Text + "}\n";
	}

	zq::Model CompileModel()
	{
		zq::SourceSet Sources;
		Sources.sources.push_back({"bench.zqset", ModelText()});
		zq::Compilation Compilation;
		Sources.Compile(Compilation, zq::CompileOptions());
		return Compilation.model;
	}

	// Keeps the value it is given, as an engine setting would.
	class FBenchSliderDriver final : public FZQSettingDriver
	{
	public:
		FName GetKey() const override { return Key; }
		zq::Value Read(const FZQDriverContext&) const override { return Value; }
		bool Apply(const FZQDriverContext&, const zq::Value& InValue) override
		{
			Value = InValue;
			return true;
		}

		const FName Key = TEXT("bench.slider");
		zq::Value Value;
	};

	// Two values in turn, so that every call changes the value.
	const zq::Value Values[] = {zq::Value::FromNumber(25), zq::Value::FromNumber(75)};

	void BM_RuntimeSetSettingValue(benchmark::State& State)
	{
		FEngineTestWorld World;
		const TSharedRef<FZQRuntime> Runtime = FZQRuntime::Create();
		Runtime->RegisterDriver(MakeShared<FBenchSliderDriver>());
		zq::Compilation Compilation;
		Compilation.model = CompileModel();
		Runtime->UseCompilation(MoveTemp(Compilation), false);
		// Started, so that every change runs the forced-value follow-up as in a game.
		Runtime->Start();
		const FString Id = TEXT("p.s0");
		int Turn = 0;
		for (auto _ : State)
		{
			benchmark::DoNotOptimize(Runtime->SetSettingValue(Id, Values[Turn], false, nullptr));
			Turn ^= 1;
		}
		Runtime->Shutdown();
		State.counters["settings"] = double(Runtime->GetModel().settings.size());
	}
	BENCHMARK(BM_RuntimeSetSettingValue);

	void BM_StoreChangeValue(benchmark::State& State)
	{
		const zq::Model Model = CompileModel();
		zq::Store Store(Model);
		const std::string Id = "p.s0";
		int Turn = 0;
		for (auto _ : State)
		{
			std::vector<std::string> Changed;
			benchmark::DoNotOptimize(Store.ChangeValue(Id, Values[Turn], &Changed));
			Turn ^= 1;
		}
		State.counters["settings"] = double(Model.settings.size());
	}
	BENCHMARK(BM_StoreChangeValue);
}
