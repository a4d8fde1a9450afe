// The box painter beside the engine's own elements, in one run: 300 rounded boxes with solid fills
// and borders through ZQPaint::DrawBox against the same 300 pairs of rounded-box elements made
// directly with the engine's brush (goal: at most 2 times, and no mesh: "meshes" counts the
// custom-vertex elements per frame); 20 boxes with a shadow and a glow against the same 20 plain
// (goal: at most 8 times); and a warm box-style lookup of the skin ("allocs_per_lookup", goal 0).
#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "Brushes/SlateRoundedBoxBrush.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQMenuSkin.h"
#include "ZQCompile.h"
#include "ZQTheme.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace
{
	const char* const BoxTheme = R"(zqset 1
theme boxes {
  palette { panel #202838; edge #5080C0 }
  style row { bg panel; radius 6; border 1 edge
    hover { bg #283048 } focus { border 2 edge } }
  style toast { bg panel; radius 6; border 1 edge; shadow 0 6 12 #000000A0; glow 8 #4090FF80 }
  style row.label { size 20; color #FFFFFF }
}
)";

	struct FBoxBench
	{
		zq::Compilation Compilation;
		FZQMenuSkin Skin;
		FGeometry Geometry = FGeometry::MakeRoot(FVector2D(1920.0, 1080.0), FSlateLayoutTransform());
		FSlateWindowElementList Elements;

		FBoxBench()
		{
			bench::StartExtraThread();
			zq::SourceSet Sources;
			Sources.sources.push_back({"boxes.zqset", BoxTheme});
			Sources.Compile(Compilation, zq::CompileOptions());
			Skin.SetTheme(*zq::ThemeSet::Find(Compilation.themes, "boxes"), false, FZQPalette(), FString(), 1.0f);
		}

		// Box Index of a grid of 20 columns, 90 x 32 each.
		static FVector2f Place(int32 Index) { return FVector2f(10.0f + 95.0f * float(Index % 20), 10.0f + 36.0f * float(Index / 20)); }
	};

	FBoxBench& GetBoxBench()
	{
		static FBoxBench Bench;
		return Bench;
	}

	const FVector2f BoxSize(90.0f, 32.0f);

	// The custom-vertex elements of a frame and their vertices, as counters.
	void CountMeshes(benchmark::State& State, const FSlateWindowElementList& Elements)
	{
		int32 Meshes = 0;
		int32 Vertices = 0;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			Meshes += Element.GetElementType() == FSlateDrawElement::EElementType::ET_CustomVerts ? 1 : 0;
			Vertices += Element.Vertices.Num();
		}
		State.counters["elements"] = double(Elements.Num());
		State.counters["meshes"] = double(Meshes);
		State.counters["vertices"] = double(Vertices);
	}

	// Each iteration is one frame of Count boxes of the part.
	void PaintBoxes(benchmark::State& State, const FName Part, int32 Count)
	{
		FBoxBench& Bench = GetBoxBench();
		for (auto _ : State)
		{
			Bench.Elements.ResetElementList();
			for (int32 Index = 0; Index < Count; ++Index)
			{
				ZQPaint::DrawBox(Bench.Elements, 0, Bench.Geometry, FBoxBench::Place(Index), BoxSize, Bench.Skin.GetBoxStyle(Part), 1.0f);
			}
			benchmark::DoNotOptimize(Bench.Elements.Num());
		}
		CountMeshes(State, Bench.Elements);
	}

	void BM_RoundedBoxesThroughTheEngine300(benchmark::State& State)
	{
		FBoxBench& Bench = GetBoxBench();
		const FLinearColor Panel = Bench.Skin.GetColor("panel", FLinearColor::Black);
		const FLinearColor Edge = Bench.Skin.GetColor("edge", FLinearColor::White);
		for (auto _ : State)
		{
			Bench.Elements.ResetElementList();
			for (int32 Index = 0; Index < 300; ++Index)
			{
				const FPaintGeometry Paint = Bench.Geometry.ToPaintGeometry(FVector2D(BoxSize), FSlateLayoutTransform(FVector2D(FBoxBench::Place(Index))));
				const FSlateRoundedBoxBrush Fill(FLinearColor::White, FVector4(6.0, 6.0, 6.0, 6.0));
				FSlateDrawElement::MakeBox(Bench.Elements, 1, Paint, &Fill, ESlateDrawEffect::None, Panel);
				const FSlateRoundedBoxBrush Frame(FLinearColor::Transparent, FVector4(6.0, 6.0, 6.0, 6.0), Edge, 1.0f);
				FSlateDrawElement::MakeBox(Bench.Elements, 2, Paint, &Frame, ESlateDrawEffect::None, FLinearColor::Transparent);
			}
			benchmark::DoNotOptimize(Bench.Elements.Num());
		}
		CountMeshes(State, Bench.Elements);
	}
	BENCHMARK(BM_RoundedBoxesThroughTheEngine300);

	void BM_RoundedBoxesThroughDrawBox300(benchmark::State& State)
	{
		PaintBoxes(State, FName(TEXT("row")), 300);
	}
	BENCHMARK(BM_RoundedBoxesThroughDrawBox300);

	void BM_PlainBoxesThroughDrawBox20(benchmark::State& State)
	{
		PaintBoxes(State, FName(TEXT("row")), 20);
	}
	BENCHMARK(BM_PlainBoxesThroughDrawBox20);

	void BM_ShadowedGlowingBoxesThroughDrawBox20(benchmark::State& State)
	{
		PaintBoxes(State, FName(TEXT("toast")), 20);
	}
	BENCHMARK(BM_ShadowedGlowingBoxesThroughDrawBox20);

	// Each iteration is one lookup that hits the cache; the allocations are per lookup.
	void BM_WarmStyleLookups(benchmark::State& State)
	{
		FBoxBench& Bench = GetBoxBench();
		const FName Parts[] = {FName(TEXT("row")), FName(TEXT("toast")), FName(TEXT("row.label"))};
		const uint32 States[] = {EZQStyleState::None, EZQStyleState::Hover, EZQStyleState::Focus};
		for (const FName& Part : Parts)
		{
			for (const uint32 States : States)
			{
				Bench.Skin.GetBoxStyle(Part, States);
				Bench.Skin.GetTextStyle(Part, States);
			}
		}
		int32 Next = 0;
		const FAllocationCounter Counter;
		for (auto _ : State)
		{
			const FName& Part = Parts[Next % 3];
			const uint32 StateBits = States[(Next / 3) % 3];
			benchmark::DoNotOptimize(Bench.Skin.GetBoxStyle(Part, StateBits).Height + Bench.Skin.GetTextStyle(Part, StateBits).Size);
			Next = Next == 8 ? 0 : Next + 1;
		}
		State.counters["allocs_per_lookup"] = double(Counter.GetCount()) / double(std::max<benchmark::IterationCount>(State.iterations(), 1));
	}
	BENCHMARK(BM_WarmStyleLookups);
}
