// The pause menu screen's idle frame beside its peer in the same run: a warm frame of a pause
// menu of six items (its tick with the item refresh, then the paint into a reused element list)
// beside the same frame of a plain overlay of six text blocks with the same texts, with the heap
// allocations each makes.
#include "AllocationCounter.h"
#include "EngineTestHarness.h"
#include "Flow/ZQMenus.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/FileManager.h"
#include "Input/HittestGrid.h"
#include "Layout/Geometry.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Rendering/DrawElements.h"
#include "Runtime/ZQRuntime.h"
#include "StandIn/SlateCoreStandIn.h"
#include "UI/SZQMenuScreen.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
	std::string PauseMenuRecipe()
	{
		std::string Text = "zqset 1\n"
						   "theme bench \"Bench\" {\n"
						   "  palette { bg #0C1420; surface #16202E; ink #F4ECD8; text #C8C8C8; muted #5A6068; accent #3CB4FF; danger #FF4A3A }\n"
						   "  style pause { align center; bg surface; pad 40; width 520 }\n"
						   "  style pause.title { size 44; color ink; align center }\n"
						   "  style pause.item { height 52; pad 0 20; size 22; color text; focus { bg #3CB4FF; color #0C1420 } }\n"
						   "}\n"
						   // The catalog's pause menu shows four items on the stand-in; two more make six.
						   "menu pause {\n"
						   "  item controls \"Controls\" {\n    action event \"controls\"\n    order 25\n  }\n"
						   "  item restart \"Restart\" {\n    action restart\n    order 26\n  }\n"
						   "}\n";
		return Text;
	}

	// A stand-in world whose runtime compiled the pause menu, and a widget laid out and painted at
	// 1920 x 1080 each frame into one element list.
	struct FScreenWorld
	{
		FEngineTestWorld World;
		TSharedPtr<FZQRuntime> Runtime;
		TSharedPtr<SWidget> Widget;
		FGeometry Geometry = FGeometry::MakeRoot(FVector2D(1920.0, 1080.0), FSlateLayoutTransform(1.0f));
		FSlateWindowElementList Elements;
		FHittestGrid Grid;
		double Time = 10.0;

		explicit FScreenWorld(bool bMenuScreen)
		{
			const FString Folder = FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("TavroSettings"));
			IFileManager::Get().MakeDirectory(*Folder, true);
			const std::string Text = PauseMenuRecipe();
			TArray<uint8> Bytes;
			Bytes.Append(reinterpret_cast<const uint8*>(Text.data()), int32(Text.size()));
			FFileHelper::SaveArrayToFile(Bytes, *FPaths::Combine(Folder, TEXT("pause.zqset")));
			Runtime = FZQRuntime::Create();
			Runtime->Configure(FZQRuntimeOptions());
			FSlateApplication::Create();
			if (bMenuScreen)
			{
				Widget = SNew(SZQMenuScreen).Runtime(Runtime).Kind(ETavroScreen::PauseMenu).ThemeId(TEXT("bench")).bMuteSounds(true);
			}
			else
			{
				const TSharedRef<SOverlay> Overlay = SNew(SOverlay);
				const TArray<FTavroMenuItemView> Items = ZQMenus::BuildMenuItems(Runtime.Get(), ETavroScreen::PauseMenu, nullptr);
				for (int32 Index = 0; Index < Items.Num(); ++Index)
				{
					Overlay->AddSlot().Padding(FMargin(700.0f, 300.0f + 56.0f * float(Index), 0.0f, 0.0f))[SNew(STextBlock).Text(Items[Index].Label)];
				}
				Widget = Overlay;
			}
			for (int Warm = 0; Warm < 30; ++Warm)
			{
				Frame();
			}
		}

		void Frame()
		{
			Time += 1.0 / 60.0;
			StandIn::LayOutAndPaint(*Widget, Geometry, Elements, Grid, Time, 1.0f / 60.0f);
		}
	};

	// Frames measured by MeasuredFrame in this process, each side on its own, for MenuScreenBench.sh.
	int64 FramesCounted[2] = {0, 0};

	// One measured frame; its own function, so that callgrind can count inside it alone.
	[[gnu::noinline]] void MeasuredFrame(FScreenWorld& World, bool bMenuScreen)
	{
		World.Frame();
		++FramesCounted[bMenuScreen ? 1 : 0];
	}

	void RunIdleFrames(benchmark::State& State, bool bMenuScreen)
	{
		FScreenWorld World(bMenuScreen);
		if (bMenuScreen && StaticCastSharedPtr<SZQMenuScreen>(World.Widget)->GetItems().Num() != 6)
		{
			State.SkipWithError("the pause menu did not show its six items");
			return;
		}
		int64 Allocations = 0;
		int64 Frames = 0;
		for (auto _ : State)
		{
			const FAllocationCounter Counter;
			MeasuredFrame(World, bMenuScreen);
			Allocations += Counter.GetCount();
			++Frames;
		}
		State.counters["elements"] = double(World.Elements.Num());
		State.counters["allocations/frame"] = Frames > 0 ? double(Allocations) / double(Frames) : 0.0;
		if (std::getenv("ZQ_MENU_BENCH_COUNT") != nullptr)
		{
			std::fprintf(stderr, "frames counted: %lld\n", static_cast<long long>(FramesCounted[bMenuScreen ? 1 : 0]));
		}
	}

	void BM_PauseMenuIdleFrame(benchmark::State& State)
	{
		RunIdleFrames(State, true);
	}

	void BM_PlainOverlayIdleFrame(benchmark::State& State)
	{
		RunIdleFrames(State, false);
	}
}

BENCHMARK(BM_PauseMenuIdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainOverlayIdleFrame)->Unit(benchmark::kMicrosecond);
