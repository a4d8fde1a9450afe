// A reflected setter with two text arguments, beside the same function called through ProcessEvent
// with a parameter block prepared once: set through a reflect binding of a setting, whose call is
// prepared once per binding (BM_ReflectBindingSetter, the figure the speed goal names), and called
// by name without a binding (BM_SetterByName), as the drivers' one-off calls are.
#include "Drivers/ZQSettingDriver.h"
#include "EngineTestHarness.h"
#include "ReflectBenchTypes.h"
#include "Reflection/ZQReflection.h"
#include "Runtime/ZQRuntime.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/EngineStandIn.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"
#include "ZQCompile.h"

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

	// A choice whose value is the setter's first argument; the binding gives the second.
	const char* const BindingRecipe = R"(page p "Page" {
  choice channel "Channel" {
    bind reflect "/Script/ReflectBenchTypes.ReflectBenchTarget" set SetPair Second=0.75
    options {
      Music "Music"
      Voice "Voice"
    }
    default Voice
  }
}
)";

	void BM_ReflectBindingSetter(benchmark::State& State)
	{
		FEngineTestWorld World;
		// A binding reaches its target through the running engine.
		StandIn::StartEngine();
		const TSharedRef<FZQRuntime> Runtime = FZQRuntime::Create();
		Runtime->Configure(FZQRuntimeOptions());
		zq::SourceSet Sources;
		Sources.sources.push_back({"bench.zqset", BindingRecipe});
		zq::Compilation Compilation;
		Sources.Compile(Compilation, zq::CompileOptions());
		Runtime->UseCompilation(MoveTemp(Compilation), false);
		const FZQDriverContext Context{&Runtime.Get(), Runtime->GetModel().FindSetting("p.channel"), nullptr};
		FZQSettingDriver* Driver = Runtime->FindDriverByName(FName(TEXT("reflect")));
		// Two values in turn, so that every call converts a new one.
		const zq::Value Values[] = {zq::Value::FromString("Music"), zq::Value::FromString("Voice")};
		bool bApplied = Context.Setting && Driver;
		int Turn = 0;
		for (auto _ : State)
		{
			bApplied &= Driver->Apply(Context, Values[Turn]);
			Turn ^= 1;
		}
		// Each call adds the lengths of the value and of "0.75" to the class default object's.
		State.counters["applied"] = bApplied ? 1.0 : 0.0;
		benchmark::DoNotOptimize(GetDefault<UReflectBenchTarget>()->Length);
	}
	BENCHMARK(BM_ReflectBindingSetter);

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
