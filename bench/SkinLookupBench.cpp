// The menu skin's lookups that hit its caches (box style, text style, a number, a palette colour)
// beside a plain TMap lookup of the same FZQStyleKey, with the heap allocations each lookup makes
// ("allocs_per_lookup", 0 for every hit), counted by the test programs' allocation functions. The
// goal: no allocation and at most 3 times the plain lookup's time.
#include "AllocationCounter.h"
#include "UI/ZQMenuSkin.h"
#include "ZQCompile.h"
#include "ZQTheme.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
	const char* const BenchTheme = R"(zqset 1
theme bench {
  palette { accent #FF8800; ink #EEEEEE; panel #202020 }
  style row { bg panel; border 1 accent; radius 4; pad 8 16; height 48
    hover { bg #303030 } focus { border 2 accent } disabled { opacity 0.5 } }
  style row.label { color ink; size 22; focus { color accent } }
  style row.value { color ink; size 20 }
  style tab { bg panel; height 40; selected { bg accent } }
  style keycap { bg #FFFFFF20; radius 6; size 18 }
  style button { bg accent; height 44; hover { bg #FFAA33 } }
}
)";

	// The pairs a frame of painters asks for, over and over.
	struct FBenchSkin
	{
		zq::Compilation Compilation;
		FZQMenuSkin Skin;
		std::vector<FZQStyleKey> Keys;
		TMap<FZQStyleKey, TUniquePtr<FZQBoxStyle>> Plain;

		FBenchSkin()
		{
			zq::SourceSet Sources;
			Sources.sources.push_back({"bench.zqset", BenchTheme});
			Sources.Compile(Compilation, zq::CompileOptions());
			Skin.SetTheme(*zq::ThemeSet::Find(Compilation.themes, "bench"), false, FZQPalette(), FString(), 1.0f);
			const uint32 States[] = {EZQStyleState::None, EZQStyleState::Hover, EZQStyleState::Focus, EZQStyleState::Focus | EZQStyleState::Disabled};
			for (const TCHAR* Part : {TEXT("row"), TEXT("row.label"), TEXT("row.value"), TEXT("tab"), TEXT("keycap"), TEXT("button")})
			{
				for (const uint32 State : States)
				{
					Keys.emplace_back(FName(Part), State);
				}
			}
			for (const FZQStyleKey& Key : Keys)
			{
				Skin.GetBoxStyle(Key.Part, Key.States);
				Skin.GetTextStyle(Key.Part, Key.States);
				Plain.Add(Key, MakeUnique<FZQBoxStyle>(Skin.GetBoxStyle(Key.Part, Key.States)));
			}
		}
	};

	FBenchSkin& GetBenchSkin()
	{
		static FBenchSkin Bench;
		return Bench;
	}

	// Each iteration is one lookup of the next key; the allocations are per lookup.
	template <typename LookupType>
	void RunLookups(benchmark::State& State, LookupType&& Lookup)
	{
		const FBenchSkin& Bench = GetBenchSkin();
		const size_t Count = Bench.Keys.size();
		size_t Next = 0;
		const FAllocationCounter Counter;
		for (auto _ : State)
		{
			benchmark::DoNotOptimize(Lookup(Bench.Keys[Next]));
			Next = Next + 1 == Count ? 0 : Next + 1;
		}
		State.counters["allocs_per_lookup"] = double(Counter.GetCount()) / double(std::max<benchmark::IterationCount>(State.iterations(), 1));
	}

	void BM_PlainMapLookup(benchmark::State& State)
	{
		const FBenchSkin& Bench = GetBenchSkin();
		RunLookups(State, [&Bench](const FZQStyleKey& Key) { return (*Bench.Plain.Find(Key))->Height; });
	}
	BENCHMARK(BM_PlainMapLookup);

	void BM_SkinBoxStyleHit(benchmark::State& State)
	{
		const FBenchSkin& Bench = GetBenchSkin();
		RunLookups(State, [&Bench](const FZQStyleKey& Key) { return Bench.Skin.GetBoxStyle(Key.Part, Key.States).Height; });
	}
	BENCHMARK(BM_SkinBoxStyleHit);

	void BM_SkinTextStyleHit(benchmark::State& State)
	{
		const FBenchSkin& Bench = GetBenchSkin();
		RunLookups(State, [&Bench](const FZQStyleKey& Key) { return Bench.Skin.GetTextStyle(Key.Part, Key.States).Size; });
	}
	BENCHMARK(BM_SkinTextStyleHit);

	void BM_SkinNumberHit(benchmark::State& State)
	{
		const FBenchSkin& Bench = GetBenchSkin();
		const std::string Height = "height";
		RunLookups(State, [&Bench, &Height](const FZQStyleKey& Key) { return Bench.Skin.GetNumber(Key.Part, Height, 0.0f, Key.States); });
	}
	BENCHMARK(BM_SkinNumberHit);

	void BM_SkinColorHit(benchmark::State& State)
	{
		const FBenchSkin& Bench = GetBenchSkin();
		const std::string Names[] = {"accent", "ink", "panel"};
		size_t Next = 0;
		RunLookups(State, [&Bench, &Names, &Next](const FZQStyleKey&) {
			Next = Next == 2 ? 0 : Next + 1;
			return Bench.Skin.GetColor(Names[Next], FLinearColor::Black).R;
		});
	}
	BENCHMARK(BM_SkinColorHit);
}
