// One idle frame of a game of four local players, each with a test screen open on its screen stack,
// beside the same frame with every stack empty: the frame of the core ticker (the stacks' ticks with
// their input-mode guards, the runtime's tickers) and of Slate's input side (the pre-tick focus
// checks, the pre-processors); the same with the engine's whole frame, which also paints the four
// screens; the stacks' own calls alone, with the heap allocations they make.
#include "AllocationCounter.h"
#include "Brushes/SlateColorBrush.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EngineTestHarness.h"
#include "Framework/Application/SlateApplication.h"
#include "Players/ZQPlayerScreens.h"
#include "Screens/ZQScreen.h"
#include "StandIn/EngineStandIn.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "Widgets/Layout/SBorder.h"

#include <benchmark/benchmark.h>

namespace
{
	// A screen of one colour that does nothing on its operations.
	class FBenchScreen final : public IZQScreen
	{
	public:
		FBenchScreen() : Brush(FLinearColor(0.2f, 0.3f, 0.4f)) { Widget = SNew(SBorder).BorderImage(&Brush); }

		ETavroScreen GetKind() const override { return ETavroScreen::PauseMenu; }
		TSharedRef<SWidget> GetWidget() override { return Widget.ToSharedRef(); }
		void Open() override {}
		float GetOpenProgress() const override { return 1.0f; }
		void Close(TFunction<void()> OnClosed) override { OnClosed(); }
		bool HandleBack() override { return false; }
		void FocusForUser(int32) override {}
		void CancelPendingFocus() override {}
		bool IsModal() const override { return true; }

	private:
		FSlateColorBrush Brush;
		TSharedPtr<SBorder> Widget;
	};

	constexpr int32 NumPlayers = 4;
	constexpr float FrameSeconds = 1.0f / 60.0f;

	struct FPlayersWorld
	{
		FEngineTestWorld World;
		TArray<FZQPlayerScreens*> Stacks;

		explicit FPlayersWorld(bool bScreensOpen)
		{
			FSlateApplication::Create();
			StandIn::FGameStartOptions Options;
			Options.NumLocalPlayers = NumPlayers;
			const UGameInstance* Game = StandIn::StartGame(Options);
			for (ULocalPlayer* Player : Game->GetLocalPlayers())
			{
				UTavroSettingsPlayerSubsystem* Subsystem = UTavroSettingsPlayerSubsystem::Get(Player);
				FZQPlayerScreens* Screens = Subsystem ? Subsystem->GetScreens() : nullptr;
				if (!Screens)
				{
					continue;
				}
				Stacks.Add(Screens);
				// Opened and closed once, so that both frames have a host and a guard.
				const TSharedRef<FZQScreenEntry> Entry = MakeShared<FZQScreenEntry>();
				Entry->Id = Screens->TakeNextId();
				Entry->Kind = ETavroScreen::PauseMenu;
				Entry->Screen = MakeShared<FBenchScreen>();
				Screens->Push(Entry);
				if (!bScreensOpen)
				{
					Subsystem->CloseAllScreens();
				}
			}
			for (int32 Warm = 0; Warm < 30; ++Warm)
			{
				Frame();
			}
		}

		~FPlayersWorld() { StandIn::StopEngine(); }

		void Frame()
		{
			World.Tick(FrameSeconds);
			FSlateApplication::Get().Tick(ESlateTickType(uint8(ESlateTickType::PlatformAndInput) | uint8(ESlateTickType::Time)));
		}

		void PaintedFrame()
		{
			World.Tick(FrameSeconds);
			StandIn::TickEngine(FrameSeconds);
		}

		// The stacks' own part of a frame: the tick with its guard, and the pre-tick focus check.
		void StackCalls()
		{
			for (FZQPlayerScreens* Screens : Stacks)
			{
				Screens->Tick();
				Screens->CheckFocus(false);
			}
		}
	};

	void RunIdleFrames(benchmark::State& State, bool bScreensOpen, bool bPainted)
	{
		FPlayersWorld World(bScreensOpen);
		int32 Open = 0;
		for (const FZQPlayerScreens* Screens : World.Stacks)
		{
			Open += Screens->GetEntries().Num();
		}
		if (World.Stacks.Num() != NumPlayers || Open != (bScreensOpen ? NumPlayers : 0))
		{
			State.SkipWithError("the four players' stacks are not as the frame needs them");
			return;
		}
		for (auto _ : State)
		{
			if (bPainted)
			{
				World.PaintedFrame();
			}
			else
			{
				World.Frame();
			}
		}
		const FAllocationCounter Counter;
		World.StackCalls();
		State.counters["stack allocations/frame"] = double(Counter.GetCount());
	}

	// The stacks' own calls alone, without the engine's frame around them.
	void RunStackCalls(benchmark::State& State, bool bScreensOpen)
	{
		FPlayersWorld World(bScreensOpen);
		for (auto _ : State)
		{
			World.StackCalls();
		}
	}

	void BM_FourPlayersScreensOpenStackCalls(benchmark::State& State)
	{
		RunStackCalls(State, true);
	}

	void BM_FourPlayersScreensClosedStackCalls(benchmark::State& State)
	{
		RunStackCalls(State, false);
	}

	void BM_FourPlayersScreensOpenIdleFrame(benchmark::State& State)
	{
		RunIdleFrames(State, true, false);
	}

	void BM_FourPlayersScreensClosedIdleFrame(benchmark::State& State)
	{
		RunIdleFrames(State, false, false);
	}

	void BM_FourPlayersScreensOpenPaintedFrame(benchmark::State& State)
	{
		RunIdleFrames(State, true, true);
	}

	void BM_FourPlayersScreensClosedPaintedFrame(benchmark::State& State)
	{
		RunIdleFrames(State, false, true);
	}
}

BENCHMARK(BM_FourPlayersScreensOpenIdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FourPlayersScreensClosedIdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FourPlayersScreensOpenPaintedFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FourPlayersScreensClosedPaintedFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FourPlayersScreensOpenStackCalls)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_FourPlayersScreensClosedStackCalls)->Unit(benchmark::kNanosecond);
