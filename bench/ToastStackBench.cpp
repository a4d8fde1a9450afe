// The toast stack on the engine stand-in: a frame with three live toasts and none arriving, with
// the heap allocations it makes, beside a frame in which one of the three is updated by its key
// (new words on the live toast, its time started over).
#include "AllocationCounter.h"
#include "EngineTestHarness.h"
#include "Framework/Application/SlateApplication.h"
#include "Layout/Geometry.h"
#include "Misc/App.h"
#include "Runtime/ZQRuntime.h"
#include "UI/SZQToastStack.h"

#include <benchmark/benchmark.h>

namespace
{
	struct FToastWorld
	{
		FEngineTestWorld World;
		TSharedPtr<FZQRuntime> Runtime;
		TSharedPtr<SZQToastStack> Stack;
		FGeometry Geometry = FGeometry::MakeRoot(FVector2D(1920.0, 1080.0), FSlateLayoutTransform(1.0f));
		double Time = 10.0;

		FToastWorld()
		{
			Runtime = FZQRuntime::Create();
			Runtime->Configure(FZQRuntimeOptions());
			FSlateApplication::Create();
			Stack = SNew(SZQToastStack).Runtime(Runtime).bMuted(true);
			uint64 Key = 40;
			for (const TCHAR* Message : {TEXT("Settings applied"), TEXT("Defaults restored"), TEXT("Saving")})
			{
				FTavroToast Toast;
				Toast.Message = FText::FromString(Message);
				// Long enough that no toast leaves while it is measured.
				Toast.DurationSeconds = 1.0e6f;
				Stack->Push(Toast, ++Key, false);
			}
			for (int Warm = 0; Warm < 10; ++Warm)
			{
				Frame();
			}
		}

		void Frame()
		{
			Time += 1.0 / 60.0;
			FApp::SetCurrentTime(Time);
			Stack->Tick(Geometry, Time, 1.0f / 60.0f);
		}
	};

	void BM_ToastStackIdleFrame(benchmark::State& State)
	{
		FToastWorld World;
		int64 Allocations = 0;
		int64 Frames = 0;
		for (auto _ : State)
		{
			const FAllocationCounter Counter;
			World.Frame();
			Allocations += Counter.GetCount();
			++Frames;
		}
		State.counters["live"] = double(World.Stack->GetLive().Num());
		State.counters["allocations/frame"] = Frames > 0 ? double(Allocations) / double(Frames) : 0.0;
	}

	void BM_ToastStackUpdatingFrame(benchmark::State& State)
	{
		FToastWorld World;
		const FText Words[] = {FText::FromString(TEXT("Saving 40%")), FText::FromString(TEXT("Saving 60%"))};
		FTavroToast Toast;
		Toast.DurationSeconds = 1.0e6f;
		int64 Allocations = 0;
		int64 Frames = 0;
		for (auto _ : State)
		{
			Toast.Message = Words[Frames % 2];
			const FAllocationCounter Counter;
			World.Stack->Push(Toast, 43, false);
			World.Frame();
			Allocations += Counter.GetCount();
			++Frames;
		}
		State.counters["live"] = double(World.Stack->GetLive().Num());
		State.counters["allocations/frame"] = Frames > 0 ? double(Allocations) / double(Frames) : 0.0;
	}
}

BENCHMARK(BM_ToastStackIdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToastStackUpdatingFrame)->Unit(benchmark::kMicrosecond);
