// The settings menu over a page of 200 rows on the engine stand-in: an idle frame (nothing dirty),
// with the heap allocations it makes, and the row rebuild after one setting event beside the
// runtime's own page list and page view of that page.
#include "AllocationCounter.h"
#include "EngineTestHarness.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/FileManager.h"
#include "Layout/Geometry.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Runtime/ZQRuntime.h"
#include "UI/SZQMenu.h"
#include "UI/ZQMenuCore.h"
#include "Views/ZQPageViews.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
	constexpr int RowCount = 200;

	// Toggles, sliders and choices in sections of twenty, with descriptions.
	std::string PageText()
	{
		std::string Text = "zqset 1\npage big \"Big\" {\n";
		for (int Index = 0; Index < RowCount; ++Index)
		{
			if (Index % 20 == 0)
			{
				Text += std::string(Index ? "  }\n" : "") + "  section s" + std::to_string(Index / 20) + " \"Section\" {\n";
			}
			const std::string Name = "r" + std::to_string(Index);
			switch (Index % 3)
			{
			case 0:
				Text += "    toggle " + Name + " \"Toggle\" {\n      desc \"Turns it on.\"\n    }\n";
				break;
			case 1:
				Text += "    slider " + Name + " \"Slider\" {\n      range 0 .. 100\n      step 5\n      default 50\n    }\n";
				break;
			default:
				Text += "    choice " + Name + " \"Choice\" {\n      default medium\n      options {\n        low \"Low\"\n        medium \"Medium\"\n        high \"High\"\n      }\n    }\n";
				break;
			}
		}
		return Text + "  }\n}\n";
	}

	// A stand-in world whose runtime compiled the page, and a menu on it laid out at 1920 x 1080.
	struct FMenuWorld
	{
		FEngineTestWorld World;
		TSharedPtr<FZQRuntime> Runtime;
		TSharedPtr<SZQMenu> Menu;
		FGeometry Geometry = FGeometry::MakeRoot(FVector2D(1920.0, 1080.0), FSlateLayoutTransform(1.0f));
		double Time = 10.0;

		FMenuWorld()
		{
			const FString Folder = FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("TavroSettings"));
			IFileManager::Get().MakeDirectory(*Folder, true);
			const std::string Text = PageText();
			TArray<uint8> Bytes;
			Bytes.Append(reinterpret_cast<const uint8*>(Text.data()), int32(Text.size()));
			FFileHelper::SaveArrayToFile(Bytes, *FPaths::Combine(Folder, TEXT("big.zqset")));
			Runtime = FZQRuntime::Create();
			Runtime->Configure(FZQRuntimeOptions());
			FSlateApplication::Create();
			Menu = MakeShared<SZQMenu>();
			Menu->Construct(SZQMenu::FArguments().Runtime(Runtime).InitialPage(TEXT("big")).bMuteSounds(true));
			for (int Warm = 0; Warm < 10; ++Warm)
			{
				Frame();
			}
		}

		void Frame()
		{
			Time += 1.0 / 60.0;
			Menu->Tick(Geometry, Time, 1.0f / 60.0f);
		}

		bool IsReady() const { return Menu->GetCore()->Rows.Num() > RowCount; }
	};

	void BM_MenuIdleFrame(benchmark::State& State)
	{
		FMenuWorld World;
		if (!World.IsReady())
		{
			State.SkipWithError("the menu did not show the page's rows");
			return;
		}
		int64 Allocations = 0;
		int64 Frames = 0;
		for (auto _ : State)
		{
			const FAllocationCounter Counter;
			World.Frame();
			Allocations += Counter.GetCount();
			++Frames;
		}
		State.counters["rows"] = double(World.Menu->GetCore()->Rows.Num());
		State.counters["allocations/frame"] = Frames > 0 ? double(Allocations) / double(Frames) : 0.0;
	}

	// One setting event, then the frame that rebuilds the rows.
	void BM_MenuRowRebuild(benchmark::State& State)
	{
		FMenuWorld World;
		if (!World.IsReady())
		{
			State.SkipWithError("the menu did not show the page's rows");
			return;
		}
		const int64 Before = World.Menu->GetCore()->BuildGeneration;
		for (auto _ : State)
		{
			World.Runtime->OnSettingChanged().Broadcast(TEXT("big.r0"), nullptr);
			World.Frame();
		}
		State.counters["rebuilds/iteration"] = double(World.Menu->GetCore()->BuildGeneration - Before) / double(State.iterations());
	}

	// What the runtime does for that page by itself: its page list and the page's view.
	void BM_RuntimePageBuild(benchmark::State& State)
	{
		FMenuWorld World;
		if (!World.IsReady())
		{
			State.SkipWithError("the menu did not show the page's rows");
			return;
		}
		FZQPageList Pages;
		const FString PageId(TEXT("big"));
		for (auto _ : State)
		{
			World.Runtime->BuildPages(Pages, nullptr);
			FZQPageView View = World.Runtime->BuildPageView(PageId, nullptr);
			benchmark::DoNotOptimize(View.Sections.GetData());
		}
	}
}

BENCHMARK(BM_MenuIdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuRowRebuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RuntimePageBuild)->Unit(benchmark::kMicrosecond);
