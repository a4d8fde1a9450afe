// The key-binding row views of 500 bindable rows for one player beside the views of 500 plain
// toggle settings built through the runtime's setting view builder, in one run.
#include "EngineTestHarness.h"
#include "Input/ZQInputService.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsProjectSettings.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"
#include "Views/ZQPageViews.h"
#include "ZQCompile.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <benchmark/benchmark.h>
#include <string>

namespace
{
	// Both benchmarks size their input by this count, one in mapped actions and the other in
	// toggles, so the time of one iteration can be compared directly between them.
	constexpr int32 RowCount = 500;

	// 500 keyboard actions of one context, one key each, a fifth of them rebound by the player.
	void BM_BindingRowViews(benchmark::State& State)
	{
		FEngineTestWorld World;
		// Strong references keep the context and its actions from being garbage collected while
		// the benchmark runs.
		TArray<TStrongObjectPtr<UObject>> Kept;
		// The pause rows would make 502.
		UTavroSettingsProjectSettings* Project = GetMutableDefault<UTavroSettingsProjectSettings>();
		const bool bPauseMenuBefore = Project->bPauseMenu;
		Project->bPauseMenu = false;
		{
			FZQRuntimeOptions Options;
			Options.ManageKeyBindings = true;
			const TSharedRef<FZQRuntime> Runtime = FZQRuntime::Create();
			Runtime->Configure(Options);
			FZQInputService& Input = Runtime->GetInputService();
			TArray<FKey> Keys;
			TArray<FKey> AllKeys;
			EKeys::GetAllKeys(AllKeys);
			for (const FKey& Key : AllKeys)
			{
				// What passes is digital and can be bound to an action, so mouse buttons may be
				// among the keys as well.
				if (Key.IsValid() && !Key.IsGamepadKey() && !Key.IsAnalog() && !Key.IsTouch() && !Key.IsGesture() && Key.IsBindableToActions())
				{
					Keys.Add(Key);
				}
			}
			UPackage* Package = CreatePackage(TEXT("/Game/Bench/IMC_Views"));
			UInputMappingContext* Context = NewObject<UInputMappingContext>(Package, TEXT("IMC_Views"), RF_Public);
			Kept.Add(TStrongObjectPtr<UObject>(Context));
			for (int32 Index = 0; Index < RowCount; ++Index)
			{
				UInputAction* Action = NewObject<UInputAction>(Package, FName(*FString::Printf(TEXT("IA_Action%d"), Index)), RF_Public);
				Kept.Add(TStrongObjectPtr<UObject>(Action));
				// The modulo reuses keys once the list runs out: with 100 keys, action 100 would
				// get key 0 again. The list must not be empty, or this divides by zero.
				Context->MapKey(Action, Keys[Index % Keys.Num()]);
			}
			Input.Bridge.RememberContext(Context);
			Input.BuildBindableRows();
			// The rows have to be built by now, since their ids key the overrides. With 500 rows,
			// the indices 0, 5, ... 495 give 100 overrides.
			for (int32 Index = 0; Index < Input.Bridge.RowDefs.Num(); Index += 5)
			{
				Input.Bridge.PrimaryEntry.Overrides[ZQText::ToStdString(Input.Bridge.RowDefs[Index].Id)] = {"K", "J"};
			}
			for (auto _ : State)
			{
				// The array is made and freed within the iteration, so the time covers both.
				TArray<FZQSettingView> Views = Input.BuildBindingRowViews(false, nullptr);
				benchmark::DoNotOptimize(Views.GetData());
			}
			State.SetItemsProcessed(State.iterations() * RowCount);
			// This extra build runs after the timed loop and counts the views really made, while
			// the items processed above assume RowCount.
			State.counters["rows"] = double(Input.BuildBindingRowViews(false, nullptr).Num());
		}
		// The scope above has already dropped its reference to the runtime, and the objects are
		// let go while World still exists.
		Kept.Reset();
		// The project settings are the class's default object, shared by the whole process, so a
		// changed value would carry over into later benchmarks.
		Project->bPauseMenu = bPauseMenuBefore;
	}

	// 500 toggles bound to nothing but the store, their views built one by one.
	void BM_ToggleSettingViews(benchmark::State& State)
	{
		FEngineTestWorld World;
		std::string Recipe = "page toggles \"Toggles\" {\n";
		for (int32 Index = 0; Index < RowCount; ++Index)
		{
			Recipe += "  toggle t" + std::to_string(Index) + " \"Toggle " + std::to_string(Index) + "\" {\n    default true\n  }\n";
		}
		Recipe += "}\n";
		const TSharedRef<FZQRuntime> Runtime = FZQRuntime::Create();
		Runtime->Configure(FZQRuntimeOptions());
		zq::SourceSet Sources;
		Sources.sources.push_back({"toggles.zqset", Recipe});
		zq::Compilation Compilation;
		if (!Sources.Compile(Compilation, zq::CompileOptions()))
		{
			State.SkipWithError("the toggles do not compile");
			return;
		}
		Runtime->UseCompilation(MoveTemp(Compilation), false);
		// The locks and the player context are fetched once, which leaves their cost out of the
		// time per view.
		const TMap<FString, FZQLockedSetting> Locked = Runtime->GetLockedSettings();
		const FZQPlayerContext Context = Runtime->GetPlayerContext(nullptr);
		// Compilation was moved from, so the settings are read from the runtime's model.
		const std::vector<zq::Setting>& Settings = Runtime->GetModel().settings;
		for (auto _ : State)
		{
			TArray<FZQSettingView> Views;
			// Reserving up front keeps regrowth of the array out of the measurement.
			Views.Reserve(int32(Settings.size()));
			for (const zq::Setting& Setting : Settings)
			{
				Views.Add(Runtime->BuildSettingView(Setting, Locked, Context));
			}
			benchmark::DoNotOptimize(Views.GetData());
		}
		State.SetItemsProcessed(State.iterations() * int64(Settings.size()));
		State.counters["rows"] = double(Settings.size());
	}
}

BENCHMARK(BM_BindingRowViews)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToggleSettingViews)->Unit(benchmark::kMicrosecond);
