// ReloadRecipes of the settings runtime on a generated set of 1,000 settings in ten project recipe
// files: with nothing changed beside with one file changed before each reload.
#include "EngineTestHarness.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Runtime/ZQRuntime.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
	constexpr int FileCount = 10;
	constexpr int SettingsPerFile = 100;

	std::string PageText(int Page, int Revision)
	{
		std::string Text = "zqset 1\n# revision " + std::to_string(Revision) + "\npage p" + std::to_string(Page) + " \"Page\" {\n";
		for (int Index = 0; Index < SettingsPerFile; ++Index)
		{
			const std::string Name = "s" + std::to_string(Index);
			switch (Index % 3)
			{
			case 0:
				Text += "  toggle " + Name + " \"Toggle\" {\n    default true\n  }\n";
				break;
			case 1:
				Text += "  slider " + Name + " \"Slider\" {\n    range 0 .. 100\n    step 5\n    default 50\n    apply restart\n  }\n";
				break;
			default:
				Text += "  choice " + Name + " \"Choice\" {\n    default medium\n    options {\n      low \"Low\"\n      medium \"Medium\"\n      high \"High\"\n    }\n  }\n";
				break;
			}
		}
		return Text + "}\n";
	}

	FString PagePath(int Page)
	{
		return FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("TavroSettings"), FString::Printf(TEXT("page%02d.zqset"), Page));
	}

	void WritePage(int Page, int Revision)
	{
		const std::string Text = PageText(Page, Revision);
		TArray<uint8> Bytes;
		Bytes.Append(reinterpret_cast<const uint8*>(Text.data()), int32(Text.size()));
		FFileHelper::SaveArrayToFile(Bytes, *PagePath(Page));
	}

	// A fresh stand-in world with the generated recipes and a configured runtime over them.
	struct FReloadWorld
	{
		FEngineTestWorld World;
		TSharedPtr<FZQRuntime> Runtime;

		FReloadWorld()
		{
			IFileManager::Get().MakeDirectory(*FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("TavroSettings")), true);
			for (int Page = 0; Page < FileCount; ++Page)
			{
				WritePage(Page, 0);
			}
			Runtime = FZQRuntime::Create();
			Runtime->Configure(FZQRuntimeOptions());
		}
	};

	void BM_ReloadUnchanged(benchmark::State& State)
	{
		FReloadWorld World;
		for (auto _ : State)
		{
			World.Runtime->ReloadRecipes();
		}
		State.counters["settings"] = double(World.Runtime->GetModel().settings.size());
	}
	BENCHMARK(BM_ReloadUnchanged)->Unit(benchmark::kMillisecond);

	void BM_ReloadOneFileChanged(benchmark::State& State)
	{
		FReloadWorld World;
		int Revision = 0;
		for (auto _ : State)
		{
			State.PauseTiming();
			// A new revision each time, so no compiled set of the cache matches.
			WritePage(0, ++Revision);
			World.World.ClearLog();
			State.ResumeTiming();
			World.Runtime->ReloadRecipes();
		}
		State.counters["settings"] = double(World.Runtime->GetModel().settings.size());
	}
	BENCHMARK(BM_ReloadOneFileChanged)->Unit(benchmark::kMillisecond);
}
