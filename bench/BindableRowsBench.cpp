// The input service on the engine stand-in: building the bindable rows of 2,000 mappings in 20
// contexts beside 4,000 in 40 (the build is linear), and an idle frame of a started runtime with
// four players whose key bindings it manages beside one that leaves them alone, with the heap
// allocations of a frame.
#include "AllocationCounter.h"
#include "Engine/GameInstance.h"
#include "EngineTestHarness.h"
#include "Input/ZQInputService.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "InputModifiers.h"
#include "Runtime/ZQRuntime.h"
#include "StandIn/EngineStandIn.h"
#include "StandIn/FrameStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsSubsystem.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"

#include <benchmark/benchmark.h>

namespace
{
	constexpr int32 ActionsPerContext = 25;

	// Each context maps 25 actions, a fifth of them two-dimensional moves whose keys drive a
	// direction each (swizzle and negate modifiers), over the catalogue's keyboard and gamepad keys.
	void MakeContexts(int32 NumContexts, int32 MappingsPerContext, FZQInputService& Input, TArray<TStrongObjectPtr<UObject>>& Kept)
	{
		TArray<FKey> AllKeys;
		EKeys::GetAllKeys(AllKeys);
		TArray<FKey> Keys;
		for (const FKey& Key : AllKeys)
		{
			if (Key.IsValid() && !Key.IsTouch() && !Key.IsGesture())
			{
				Keys.Add(Key);
			}
		}
		for (int32 ContextIndex = 0; ContextIndex < NumContexts; ++ContextIndex)
		{
			UPackage* Package = CreatePackage(*FString::Printf(TEXT("/Game/Bench/IMC_Bench%d"), ContextIndex));
			UInputMappingContext* Context = NewObject<UInputMappingContext>(Package, FName(*FString::Printf(TEXT("IMC_Bench%d"), ContextIndex)), RF_Public);
			Kept.Add(TStrongObjectPtr<UObject>(Context));
			TArray<UInputAction*> Actions;
			for (int32 ActionIndex = 0; ActionIndex < ActionsPerContext; ++ActionIndex)
			{
				UInputAction* Action = NewObject<UInputAction>(Package, FName(*FString::Printf(TEXT("IA_Action%d_%d"), ContextIndex, ActionIndex)), RF_Public);
				Action->ValueType = ActionIndex % 5 == 0 ? EInputActionValueType::Axis2D : EInputActionValueType::Boolean;
				Kept.Add(TStrongObjectPtr<UObject>(Action));
				Actions.Add(Action);
			}
			for (int32 MappingIndex = 0; MappingIndex < MappingsPerContext; ++MappingIndex)
			{
				UInputAction* Action = Actions[MappingIndex % ActionsPerContext];
				FEnhancedActionKeyMapping& Mapping = Context->MapKey(Action, Keys[(ContextIndex * 7 + MappingIndex) % Keys.Num()]);
				if (Action->ValueType == EInputActionValueType::Axis2D && (MappingIndex / ActionsPerContext) % 2 == 1)
				{
					Mapping.Modifiers.Add(NewObject<UInputModifierSwizzleAxis>(Context));
				}
				if (Action->ValueType == EInputActionValueType::Axis2D && MappingIndex / (2 * ActionsPerContext) % 2 == 1)
				{
					Mapping.Modifiers.Add(NewObject<UInputModifierNegate>(Context));
				}
			}
			Input.Bridge.RememberContext(Context);
		}
	}

	void BM_BuildBindableRows(benchmark::State& State)
	{
		const int32 NumContexts = static_cast<int32>(State.range(0));
		const int32 MappingsPerContext = static_cast<int32>(State.range(1));
		FEngineTestWorld World;
		TArray<TStrongObjectPtr<UObject>> Kept;
		{
			FZQRuntimeOptions Options;
			Options.ManageKeyBindings = true;
			const TSharedRef<FZQRuntime> Runtime = FZQRuntime::Create();
			Runtime->Configure(Options);
			FZQInputService& Input = Runtime->GetInputService();
			MakeContexts(NumContexts, MappingsPerContext, Input, Kept);
			for (auto _ : State)
			{
				Input.BuildBindableRows();
				benchmark::DoNotOptimize(Input.Bridge.RowDefs.GetData());
			}
			State.SetItemsProcessed(State.iterations() * NumContexts * MappingsPerContext);
			State.counters["rows"] = double(Input.Bridge.RowDefs.Num());
		}
		Kept.Reset();
	}

	// Frames of a game whose four players the engine's runtime serves; with key bindings managed,
	// the set-up and its first re-apply ran before the frames are counted.
	void BM_IdleFrame(benchmark::State& State)
	{
		const bool bManaged = State.range(0) != 0;
		FEngineTestWorld World;
		UTavroSettingsProjectSettings* Project = GetMutableDefault<UTavroSettingsProjectSettings>();
		const bool bManagedBefore = Project->bManageKeyBindings;
		StandIn::FGameStartOptions Start;
		Start.NumLocalPlayers = 4;
		Project->bManageKeyBindings = bManaged;
		StandIn::StartGame(Start);
		const UTavroSettingsSubsystem* Subsystem = UTavroSettingsSubsystem::Get();
		FZQRuntime* Runtime = Subsystem ? Subsystem->GetRuntime().Get() : nullptr;
		if (!Runtime || !Runtime->IsStarted() || Runtime->GetInputService().Bridge.bManaged != bManaged)
		{
			State.SkipWithError("the engine's settings runtime did not start as asked");
			StandIn::StopEngine();
			Project->bManageKeyBindings = bManagedBefore;
			return;
		}
		auto Frame = [] { StandIn::TickFrame(1.0f / 60.0f, [](float DeltaSeconds) { StandIn::TickEngine(DeltaSeconds); }); };
		for (int32 WarmUp = 0; WarmUp < 30; ++WarmUp)
		{
			Frame();
		}
		int64 Allocations = 0;
		int64 Frames = 0;
		for (auto _ : State)
		{
			const FAllocationCounter Counter;
			Frame();
			Allocations += Counter.GetCount();
			++Frames;
		}
		State.counters["allocations/frame"] = Frames > 0 ? double(Allocations) / double(Frames) : 0.0;
		State.counters["relays"] = double(Runtime->GetInputService().Bridge.Relays.Num());
		StandIn::StopEngine();
		Project->bManageKeyBindings = bManagedBefore;
	}
}

BENCHMARK(BM_BuildBindableRows)->Args({20, 100})->Args({40, 100})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
