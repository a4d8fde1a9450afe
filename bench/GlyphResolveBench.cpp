// A warm resolve of a key's glyph through the glyph manifest's cache, beside a plain TMap lookup of
// the same (key, family) in a map of the same size.
#include "EngineTestHarness.h"
#include "InputCoreTypes.h"
#include "StandIn/PluginStandIn.h"
#include "UI/ZQGlyphManifest.h"
#include "UI/ZQGlyphs.h"

#include <benchmark/benchmark.h>

namespace
{
	// A plugin whose manifest gives the PlayStation family one key, and a cache warmed with one
	// glyph per family byte of that key and of a few others.
	struct FGlyphWorld
	{
		FEngineTestWorld World;

		FGlyphWorld()
		{
			WriteManifest();
			FZQGlyphManifest::Get() = FZQGlyphManifest();
			for (const FKey& Key : Keys())
			{
				for (int32 Family = 0; Family < 64; ++Family)
				{
					ZQGlyphs::ResolveKeyGlyph(Key, uint8(Family));
				}
			}
		}
		~FGlyphWorld() { FZQGlyphManifest::Get() = FZQGlyphManifest(); }

		static TArray<FKey> Keys() { return {EKeys::Gamepad_FaceButton_Bottom, EKeys::SpaceBar, EKeys::LeftMouseButton, EKeys::F13}; }

		void WriteManifest() const
		{
			World.WriteProjectFile(TEXT("Plugins/TavroSettings/Resources/TavroSettings/glyphs/manifest.json"),
				TEXT("{\"format\": \"tavro-glyphs/1\", \"families\": {\"playstation\": {\"keys\": {\"Gamepad_FaceButton_Bottom\": {\"text\": \"Cross\"}}}}}"));
			StandIn::AddPlugin(TEXT("TavroSettings"), World.GetProjectDir() + TEXT("Plugins/TavroSettings"));
		}
	};

	void BM_WarmGlyphResolve(benchmark::State& State)
	{
		FGlyphWorld World;
		FKey Key = EKeys::Gamepad_FaceButton_Bottom;
		uint8 Family = 2;
		for (auto _ : State)
		{
			benchmark::DoNotOptimize(Key);
			benchmark::DoNotOptimize(Family);
			const FZQKeyGlyph& Glyph = ZQGlyphs::ResolveKeyGlyph(Key, Family);
			benchmark::DoNotOptimize(&Glyph);
		}
		State.counters["cached"] = double(FZQGlyphManifest::Get().GlyphCache.Num());
	}

	void BM_PlainMapLookup(benchmark::State& State)
	{
		FGlyphWorld World;
		// A copy of the warmed cache, looked up by the same key.
		TMap<FZQGlyphCacheKey, FZQKeyGlyph> Map = FZQGlyphManifest::Get().GlyphCache;
		FKey Key = EKeys::Gamepad_FaceButton_Bottom;
		uint8 Family = 2;
		for (auto _ : State)
		{
			// The key is read afresh each time, as a caller's would be: its hash is not hoisted.
			benchmark::DoNotOptimize(Key);
			benchmark::DoNotOptimize(Family);
			const FZQKeyGlyph* Glyph = Map.Find(FZQGlyphCacheKey{Key.GetFName(), Family});
			benchmark::DoNotOptimize(Glyph);
		}
		State.counters["cached"] = double(Map.Num());
	}
}

BENCHMARK(BM_WarmGlyphResolve);
BENCHMARK(BM_PlainMapLookup);
