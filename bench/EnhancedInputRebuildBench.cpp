// The rebuild of a player's control mappings: 2,000 mappings in 20 contexts beside 4,000 in 40.
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EngineTestHarness.h"
#include "EnhancedInputSubsystems.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "InputModifiers.h"
#include "StandIn/EngineStandIn.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"

#include <benchmark/benchmark.h>

namespace
{
	// Mappings of 25 actions per context over the catalogue's keys, every fourth with a dead zone.
	void BM_RebuildControlMappings(benchmark::State& State)
	{
		const int32 NumContexts = static_cast<int32>(State.range(0));
		const int32 MappingsPerContext = static_cast<int32>(State.range(1));
		FEngineTestWorld World;
		const UGameInstance* Game = StandIn::StartGame();
		UEnhancedInputLocalPlayerSubsystem* Subsystem = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Game->GetFirstGamePlayer());
		TArray<FKey> Keys;
		EKeys::GetAllKeys(Keys);
		// Strong references keep the contexts and actions from garbage collection, which does not
		// see the raw pointers in these local arrays.
		TArray<TStrongObjectPtr<UObject>> Kept;
		for (int32 ContextIndex = 0; ContextIndex < NumContexts; ++ContextIndex)
		{
			UInputMappingContext* MappingContext = NewObject<UInputMappingContext>(GetTransientPackage());
			Kept.Add(TStrongObjectPtr<UObject>(MappingContext));
			TArray<UInputAction*> Actions;
			for (int32 ActionIndex = 0; ActionIndex < 25; ++ActionIndex)
			{
				UInputAction* Action = NewObject<UInputAction>(GetTransientPackage());
				Action->ValueType = EInputActionValueType::Axis2D;
				Kept.Add(TStrongObjectPtr<UObject>(Action));
				Actions.Add(Action);
			}
			for (int32 MappingIndex = 0; MappingIndex < MappingsPerContext; ++MappingIndex)
			{
				// The key index runs on across contexts: with 100 mappings each, mapping 30 of
				// context 1 takes action 30 % 25 = 5 and key 130, wrapped at the key count. The
				// returned reference is used before the next MapKey call, which may move the
				// mappings.
				FEnhancedActionKeyMapping& Mapping = MappingContext->MapKey(Actions[MappingIndex % Actions.Num()], Keys[(ContextIndex * MappingsPerContext + MappingIndex) % Keys.Num()]);
				// With 100 mappings this picks 0, 4, ... 96, which lands once on each of the 25
				// actions.
				if (MappingIndex % 4 == 0)
				{
					Mapping.Modifiers.Add(NewObject<UInputModifierDeadZone>(MappingContext));
				}
			}
			// The index doubles as the priority, so no two contexts tie.
			Subsystem->AddMappingContext(MappingContext, ContextIndex);
		}
		FModifyContextOptions Options;
		// Makes the rebuild run inside the call; otherwise it is deferred and the loop would time
		// only the request.
		Options.bForceImmediately = true;
		for (auto _ : State)
		{
			Subsystem->RequestRebuildControlMappings(Options);
		}
		// Items are mappings: 20 * 100 = 2,000 per iteration in the smaller run.
		State.SetItemsProcessed(State.iterations() * NumContexts * MappingsPerContext);
		StandIn::StopEngine();
	}
}

BENCHMARK(BM_RebuildControlMappings)->Args({20, 100})->Args({40, 100})->Unit(benchmark::kMicrosecond);
