// The settings menu's detail pane refreshed for each of 200 settings in turn, cold (the measure
// cache emptied first) and warm (from the cache), beside the same texts laid out in plain text
// blocks of the pane's width: the cost of the pane's measures over the layout the engine does
// anyway, and whether a warm pass measures any text.
#include "EngineTestHarness.h"
#include "Framework/Application/SlateApplication.h"
#include "Layout/Geometry.h"
#include "Runtime/ZQRuntime.h"
#include "UI/SZQMenu.h"
#include "UI/ZQMenuCore.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleKey.h"
#include "Widgets/Text/STextBlock.h"
#include "ZQCompile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
	constexpr int32 DetailSettings = 200;

	// One page of 200 settings, each with a description of one to three sentences; every fifth
	// carries a cost.
	std::string DetailPageText()
	{
		std::string Text = "zqset 1\ntheme bench \"Bench\" extends base { }\npage video \"Video\" {\n  section all \"All\" {\n";
		const char* const Sentences[] = {"Changes how the game looks on this screen.", "Lower it if the frame rate drops too often.",
			"Higher settings cost frame time on the graphics card and memory on the video card."};
		for (int32 Index = 0; Index < DetailSettings; ++Index)
		{
			std::string Description;
			for (int32 Sentence = 0; Sentence <= Index % 3; ++Sentence)
			{
				Description += std::string(Sentence ? " " : "") + Sentences[(Index + Sentence) % 3];
			}
			Text += "    toggle s" + std::to_string(Index) + " \"Setting Number " + std::to_string(Index) + " of the Page\" {\n      desc \"" + Description + " (" +
				std::to_string(Index) + ")\"\n" + (Index % 5 == 0 ? "      cost gpu moderate\n" : "") + "    }\n";
		}
		Text += "  }\n}\n";
		return Text;
	}

	struct FDetailWorld
	{
		FEngineTestWorld World;
		TSharedPtr<FZQRuntime> Runtime;
		TSharedPtr<SZQMenu> Menu;
		FGeometry Geometry = FGeometry::MakeRoot(FVector2D(1920.0, 1080.0), FSlateLayoutTransform(1.0f));
		double Time = 10.0;

		FDetailWorld()
		{
			Runtime = FZQRuntime::Create();
			Runtime->Configure(FZQRuntimeOptions());
			std::ifstream File(std::filesystem::path(TAVRO_THEMES_DIR) / "base.zqset");
			std::stringstream Base;
			Base << File.rdbuf();
			zq::SourceSet Sources;
			Sources.sources.push_back({"base.zqset", Base.str()});
			Sources.sources.push_back({"detail.zqset", DetailPageText()});
			zq::Compilation Compilation;
			if (!Sources.Compile(Compilation, zq::CompileOptions()))
			{
				return;
			}
			Runtime->UseCompilation(MoveTemp(Compilation), false);
			Runtime->GetRecipes().ResetStyleSet();
			FSlateApplication::Create();
			Menu = MakeShared<SZQMenu>();
			Menu->Construct(SZQMenu::FArguments().Runtime(Runtime).ThemeId(TEXT("bench")).bMuteSounds(true));
			for (int32 Warm = 0; Warm < 10; ++Warm)
			{
				Time += 1.0 / 60.0;
				Menu->Tick(Geometry, Time, 1.0f / 60.0f);
			}
		}

		FZQMenuCore& Core() const { return *Menu->GetCore(); }

		bool IsReady() const { return Menu && Core().SettingViews.Num() == DetailSettings && Core().Layout.Detail.HasArea(); }

		// The pane follows each setting row in turn, as focus moves do.
		void RefreshEach() const
		{
			FZQMenuCore& Menu = Core();
			for (int32 Row = 0; Row < Menu.Rows.Num(); ++Row)
			{
				if (Menu.Rows[Row].SettingIndex >= 0)
				{
					Menu.FocusRow(Row, true, false, true, false);
					Menu.UpdateDetailPane(0.0f);
				}
			}
		}
	};

	void BM_DetailRefreshCold(benchmark::State& State)
	{
		FDetailWorld World;
		if (!World.IsReady())
		{
			State.SkipWithError("the menu did not show the bench page with a detail pane");
			return;
		}
		FZQMenuCore& Core = World.Core();
		int64 Measures = 0;
		for (auto _ : State)
		{
			// A first pass: no measured text and no fitted row.
			Core.TextHeightCache.Reset();
			Core.DetailFits.Reset();
			const int32 Before = Core.TextBlockMeasures;
			World.RefreshEach();
			Measures += Core.TextBlockMeasures - Before;
		}
		State.counters["text layouts/pass"] = double(Measures) / double(State.iterations());
	}

	void BM_DetailRefreshWarm(benchmark::State& State)
	{
		FDetailWorld World;
		if (!World.IsReady())
		{
			State.SkipWithError("the menu did not show the bench page with a detail pane");
			return;
		}
		FZQMenuCore& Core = World.Core();
		// Twice: the row focused when the menu opened is refreshed only once focus has left it.
		World.RefreshEach();
		World.RefreshEach();
		int64 Measures = 0;
		for (auto _ : State)
		{
			const int32 Before = Core.TextBlockMeasures;
			World.RefreshEach();
			Measures += Core.TextBlockMeasures - Before;
		}
		State.counters["text layouts/pass"] = double(Measures) / double(State.iterations());
	}

	// The same titles, reasons and descriptions in plain text blocks of the pane's width and fonts.
	void BM_DetailPlainTextBlocks(benchmark::State& State)
	{
		FDetailWorld World;
		if (!World.IsReady())
		{
			State.SkipWithError("the menu did not show the bench page with a detail pane");
			return;
		}
		const FZQMenuCore& Core = World.Core();
		const FZQStyleParts& Parts = FZQStyleParts::Get();
		const float Width = Core.GetDetailContentWidth(&Core.SettingViews[0]);
		const auto MakeBlock = [&](FName Part, float LineHeight) {
			TSharedRef<STextBlock> Block = SNew(STextBlock);
			Block->SetFont(Core.Skin->GetFont(Core.Skin->GetTextStyle(Part), 1.0f));
			Block->SetWrapTextAt(Width);
			Block->SetLineHeightPercentage(LineHeight);
			return Block;
		};
		const TSharedRef<STextBlock> Title = MakeBlock(Parts.DetailTitle, 1.05f);
		const TSharedRef<STextBlock> Reason = MakeBlock(Parts.DetailReason, 1.2f);
		const TSharedRef<STextBlock> Description = MakeBlock(Parts.DetailBody, 1.25f);
		for (auto _ : State)
		{
			float Height = 0.0f;
			for (const FZQSettingView& View : Core.SettingViews)
			{
				Title->SetText(View.Label);
				Reason->SetText(View.DisabledReason);
				Description->SetText(View.Description);
				for (STextBlock* Block : {&Title.Get(), &Reason.Get(), &Description.Get()})
				{
					Block->SlatePrepass(1.0f);
					Height += float(Block->GetDesiredSize().Y);
				}
			}
			benchmark::DoNotOptimize(Height);
		}
	}
}

BENCHMARK(BM_DetailPlainTextBlocks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetailRefreshCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetailRefreshWarm)->Unit(benchmark::kMicrosecond);
