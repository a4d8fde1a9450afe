// The settings list on the engine stand-in, a page of 200 setting rows: a values-changed event,
// which updates the rows in place, beside rebuilding the same page (its widgets reused by row id),
// building it into an empty list (every widget made) and the page description both start from,
// with the widgets each creates.
#include "BenchSupport.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/CheckBox.h"
#include "Components/HorizontalBox.h"
#include "Components/Slider.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "EngineTestHarness.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "Runtime/ZQRuntime.h"
#include "StandIn/EngineStandIn.h"
#include "StandIn/UMGStandIn.h"
#include "TavroSettingWidget.h"
#include "TavroSettingsList.h"
#include "TavroSettingsSubsystem.h"
#include "TavroSettingsPageTypes.h"
#include "UI/ZQUI.h"
#include "UObject/UObjectIterator.h"

#include <benchmark/benchmark.h>
#include <string>

namespace
{
	// The 10 * 20 = 200 rows made here are the count IsReady demands; the skip messages spell out
	// 200 as text, so they need changing along with either constant.
	constexpr int32 Sections = 10;
	constexpr int32 RowsPerSection = 20;

	// Page "big": ten sections of ten toggles and ten sliders.
	FString MakeRecipe()
	{
		std::string Text = "zqset 1\npage big \"Big\" {\n";
		for (int32 Section = 0; Section < Sections; ++Section)
		{
			Text += "  section s" + std::to_string(Section) + " \"Section " + std::to_string(Section) + "\" {\n";
			for (int32 Row = 0; Row < RowsPerSection; ++Row)
			{
				// Section and row together keep ids unique across the page: section 3 gives toggle
				// t3_4 for row 4 and slider v3_5 for row 5.
				const std::string Id = std::to_string(Section) + "_" + std::to_string(Row);
				Text += Row % 2 == 0 ? "    toggle t" + Id + " \"Toggle " + Id + "\"\n"
									 : "    slider v" + Id + " \"Slider " + Id + "\" {\n      range 0 .. 1\n      default 0.5\n    }\n";
			}
			Text += "  }\n";
		}
		// The joined string is a temporary that lives until the end of this statement, long enough
		// for the returned FString to copy the converted text.
		return UTF8_TO_TCHAR((Text + "}\n").c_str());
	}

	UClass* RowBlueprint(UClass* Parent, const TCHAR* Name, UClass* Control, const TCHAR* ControlName)
	{
		// The lambda captures by value, so it holds no reference to this function's parameters
		// whenever the builder runs it.
		return StandIn::FWidgetBlueprintBuilder(Parent, Name)
			.WidgetTree([Control, ControlName](UWidgetTree& Tree) {
				UHorizontalBox* Box = Tree.ConstructWidget<UHorizontalBox>();
				Box->AddChild(Tree.ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), TEXT("LabelText")));
				Box->AddChild(Tree.ConstructWidget<UWidget>(Control, FName(ControlName)));
				Box->AddChild(Tree.ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), TEXT("ValueText")));
				Tree.RootWidget = Box;
			})
			.Build();
	}

	// Walks the live objects of the class and its subclasses. The benchmarks subtract two counts,
	// so the result is net: a widget made while another is destroyed does not show.
	int32 CountSettingWidgets()
	{
		int32 Count = 0;
		for (TObjectIterator<UTavroSettingWidget> It; It; ++It)
		{
			++Count;
		}
		return Count;
	}

	// A game of one player whose runtime compiles page "big", and a list of it for the player.
	struct FListWorld
	{
		// Declared first, so it exists before the constructor body writes the recipe through it,
		// and is destroyed only after the destructor body has stopped the engine.
		FEngineTestWorld World;
		FZQRuntime* Runtime = nullptr;
		APlayerController* Player = nullptr;
		UClass* ListClass = nullptr;
		UClass* ToggleClass = nullptr;
		UClass* SliderClass = nullptr;
		UTavroSettingsList* List = nullptr;

		FListWorld()
		{
			bench::StartExtraThread();
			// The recipe has to be on disk before StartGame, whose runtime is fetched just below.
			World.WriteProjectFile(TEXT("Config/TavroSettings/big.zqset"), MakeRecipe());
			FSlateApplication::Create();
			UGameInstance* Game = StandIn::StartGame();
			Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
			// Without a game or local player this stays null, MakeList then returns null, and
			// IsReady turns the run into a skip instead of a crash.
			Player = Game && Game->GetLocalPlayers().Num() > 0 ? Game->GetLocalPlayers()[0]->PlayerController.Get() : nullptr;
			ListClass = StandIn::FWidgetBlueprintBuilder(UTavroSettingsList::StaticClass(), TEXT("WBP_BenchList"))
							.WidgetTree([](UWidgetTree& Tree) { Tree.RootWidget = Tree.ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("Rows")); })
							.Build();
			ToggleClass = RowBlueprint(UTavroToggleSettingWidget::StaticClass(), TEXT("WBP_BenchToggle"), UCheckBox::StaticClass(), TEXT("CheckBox"));
			SliderClass = RowBlueprint(UTavroSliderSettingWidget::StaticClass(), TEXT("WBP_BenchSlider"), USlider::StaticClass(), TEXT("Slider"));
			// Comes last because MakeList reads Player and the three classes set above.
			List = MakeList();
		}

		~FListWorld() { StandIn::StopEngine(); }

		UTavroSettingsList* MakeList() const
		{
			UTavroSettingsList* Made = Player ? CreateWidget<UTavroSettingsList>(Player, ListClass) : nullptr;
			if (Made)
			{
				// The page and row classes are set before AddToViewport, since callers read the
				// finished rows as soon as MakeList returns.
				Made->PageId = TEXT("big");
				Made->RowClasses.Add(ETavroSettingKind::Toggle, ToggleClass);
				Made->RowClasses.Add(ETavroSettingKind::Slider, SliderClass);
				Made->AddToViewport();
			}
			return Made;
		}

		// The null checks come first to guard the call on List. The count must match exactly, so a
		// partly built page is refused too.
		bool IsReady() const { return Runtime && List && List->GetRowOrder().Num() == Sections * RowsPerSection; }
	};

	void BM_ListValuesChanged(benchmark::State& State)
	{
		FListWorld World;
		if (!World.IsReady())
		{
			State.SkipWithError("the list did not build the page's 200 rows");
			return;
		}
		// Taken after the setup has built its list, so those first 200 rows are not counted as
		// made.
		const int32 Before = CountSettingWidgets();
		for (auto _ : State)
		{
			World.Runtime->OnValuesChanged().Broadcast();
		}
		State.counters["rows"] = double(World.List->GetRowOrder().Num());
		// A total over the whole run, not per iteration: two widgets made in each of three
		// iterations would report 6.
		State.counters["widgets made"] = double(CountSettingWidgets() - Before);
	}

	void BM_ListRebuild(benchmark::State& State)
	{
		FListWorld World;
		if (!World.IsReady())
		{
			State.SkipWithError("the list did not build the page's 200 rows");
			return;
		}
		const int32 Before = CountSettingWidgets();
		for (auto _ : State)
		{
			// The list already holds its rows from the setup, so even the first iteration has
			// widgets to reuse.
			World.List->Rebuild();
		}
		State.counters["rows"] = double(World.List->GetRowOrder().Num());
		State.counters["widgets made"] = double(CountSettingWidgets() - Before);
	}

	// What both paths start from: the page's description and the info of each of its rows.
	void BM_ListPageDescription(benchmark::State& State)
	{
		FListWorld World;
		if (!World.IsReady())
		{
			State.SkipWithError("the list did not build the page's 200 rows");
			return;
		}
		// Player needs no check here: IsReady requires List, which MakeList creates only for a
		// non-null Player.
		ULocalPlayer* Player = World.Player->GetLocalPlayer();
		for (auto _ : State)
		{
			// Declared inside the loop so that each iteration fills an empty array and pays for
			// its growth.
			TArray<FTavroSettingInfo> Infos;
			benchmark::DoNotOptimize(ZQUI::BuildPageInfo(World.Runtime, TEXT("big"), Player, &Infos));
			benchmark::DoNotOptimize(Infos.Num());
		}
	}

	// Every row made anew: a list built once for each iteration, then taken down.
	void BM_ListFirstBuild(benchmark::State& State)
	{
		FListWorld World;
		if (!World.IsReady())
		{
			State.SkipWithError("the list did not build the page's 200 rows");
			return;
		}
		// Takes the setup's list down first, so that it does not stay in the viewport beside the
		// lists being timed.
		World.List->RemoveFromParent();
		int64 Rows = 0;
		for (auto _ : State)
		{
			UTavroSettingsList* List = World.MakeList();
			Rows = List->GetRowOrder().Num();
			// Only the removal is left out of the timing; creating the list and filling its rows
			// are both measured.
			State.PauseTiming();
			List->RemoveFromParent();
			State.ResumeTiming();
		}
		State.counters["rows"] = double(Rows);
	}
}

BENCHMARK(BM_ListValuesChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListRebuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListPageDescription)->Unit(benchmark::kMicrosecond);
// The fixed count bounds the widgets made, as every iteration creates a new list: 20 * 200 = 4,000
// rows in a run.
BENCHMARK(BM_ListFirstBuild)->Unit(benchmark::kMicrosecond)->Iterations(20);
