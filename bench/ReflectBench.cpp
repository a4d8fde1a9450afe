// A reflected setter with two text arguments, called by name as a reflect binding calls it, beside
// the same function called through ProcessEvent with a parameter block prepared once.
#include "ReflectBenchTypes.h"
#include "Reflection/ZQReflection.h"
#include "StandIn/CoreStandIn.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

namespace
{
	struct FSetPairParms
	{
		FString First;
		FString Second;
	};

	UReflectBenchTarget* MakeTarget()
	{
		StandIn::SetGameThreadToCurrent();
		UReflectBenchTarget* Target = NewObject<UReflectBenchTarget>();
		Target->AddToRoot();
		return Target;
	}

	void BM_SetterByName(benchmark::State& State)
	{
		UReflectBenchTarget* Target = MakeTarget();
		// The two text arguments, prepared once like the other side's parameter block.
		TArray<FZQReflectArg> Args;
		Args.SetNum(2);
		Args[0].Name = TEXT("First");
		Args[0].Value = TEXT("Music");
		Args[1].Name = TEXT("Second");
		Args[1].Value = TEXT("0.75");
		for (auto _ : State)
		{
			const FZQReflectCallResult Result = FZQReflectCall::CallOnObject(Target, TEXT("SetPair"), Args, FString());
			benchmark::DoNotOptimize(Result.bCalled);
		}
		benchmark::DoNotOptimize(Target->Length);
	}
	BENCHMARK(BM_SetterByName);

	void BM_SetterThroughPreparedProcessEvent(benchmark::State& State)
	{
		UReflectBenchTarget* Target = MakeTarget();
		UFunction* Function = Target->FindFunction(FName(TEXT("SetPair")));
		FSetPairParms Parms{TEXT("Music"), TEXT("0.75")};
		for (auto _ : State)
		{
			Target->ProcessEvent(Function, &Parms);
		}
		benchmark::DoNotOptimize(Target->Length);
	}
	BENCHMARK(BM_SetterThroughPreparedProcessEvent);
}
