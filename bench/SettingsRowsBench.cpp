// One value change on a settings page of 500 rows as the menu answers it (the runtime's event, the
// row rebuild and measure, a relayout and the page paint) beside the runtime's own part of it:
// setting the value and building that page's view.
#include "EngineTestHarness.h"
#include "Framework/Application/SlateApplication.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "Runtime/ZQRuntime.h"
#include "UI/SZQMenu.h"
#include "UI/ZQMenuCore.h"
#include "UI/ZQMenuSkin.h"
#include "ZQCompile.h"
#include "ZQValue.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
	// Ten sections of fifty toggles, sliders, choices and buttons in the base look.
	std::string RowsText()
	{
		std::string Text = "zqset 1\ntheme bench \"Bench\" extends base { }\npage video \"Video\" {\n";
		for (int Section = 0; Section < 10; ++Section)
		{
			Text += "  section s" + std::to_string(Section) + " \"Section " + std::to_string(Section) + "\" {\n";
			for (int Row = 0; Row < 50; ++Row)
			{
				const std::string Id = "r" + std::to_string(Section) + "_" + std::to_string(Row);
				const std::string Label = "\"Setting " + std::to_string(Section * 50 + Row) + "\"";
				switch (Row % 4)
				{
				case 0:
					Text += "    toggle " + Id + " " + Label + "\n";
					break;
				case 1:
					Text += "    slider " + Id + " " + Label + " {\n      range 0 .. 100\n      default 40\n    }\n";
					break;
				case 2:
					Text += "    choice " + Id + " " + Label + " {\n      options {\n        low \"Low\"\n        mid \"Medium\"\n        high \"High\"\n      }\n      default mid\n    }\n";
					break;
				default:
					Text += "    button " + Id + " " + Label + " {\n      action event \"Run\"\n    }\n";
					break;
				}
			}
			Text += "  }\n";
		}
		return Text + "}\n";
	}

	struct FRowsWorld
	{
		FEngineTestWorld World;
		TSharedPtr<FZQRuntime> Runtime;
		TSharedPtr<SZQMenu> Menu;
		FGeometry Geometry = FGeometry::MakeRoot(FVector2D(1920.0, 1080.0), FSlateLayoutTransform(1.0f));
		FSlateRect Clip = FSlateRect(0.0f, 0.0f, 1920.0f, 1080.0f);
		FSlateWindowElementList Elements;
		double Time = 10.0;
		bool bValue = false;

		FRowsWorld()
		{
			Runtime = FZQRuntime::Create();
			Runtime->Configure(FZQRuntimeOptions());
			std::ifstream File(std::filesystem::path(TAVRO_THEMES_DIR) / "base.zqset");
			std::stringstream Base;
			Base << File.rdbuf();
			zq::SourceSet Sources;
			Sources.sources.push_back({"base.zqset", Base.str()});
			Sources.sources.push_back({"rows.zqset", RowsText()});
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
			for (int Warm = 0; Warm < 30; ++Warm)
			{
				Frame();
			}
		}

		void Frame()
		{
			Time += 1.0 / 60.0;
			Menu->Tick(Geometry, Time, 1.0f / 60.0f);
			Elements.ResetElementList();
			Menu->GetCore()->PaintPage(Geometry, Clip, Elements, 0);
		}

		// The first toggle flipped through the runtime.
		int32 Change()
		{
			bValue = !bValue;
			return Runtime->SetSettingValue(TEXT("video.r0_0"), zq::Value::FromBool(bValue), false, nullptr);
		}

		bool IsReady() const { return Menu && Menu->GetCore()->SettingViews.Num() == 500; }
	};

	void BM_RowsValueChangeInTheMenu(benchmark::State& State)
	{
		FRowsWorld World;
		if (!World.IsReady())
		{
			State.SkipWithError("the menu did not show the page of 500 settings");
			return;
		}
		FZQMenuCore& Core = *World.Menu->GetCore();
		int64 Rebuilds = 0;
		for (auto _ : State)
		{
			benchmark::DoNotOptimize(World.Change());
			const int64 Before = Core.BuildGeneration;
			// The next frame rebuilds and measures the rows, lays the page out again and paints it.
			Core.bLayoutDirty = true;
			World.Frame();
			Rebuilds += Core.BuildGeneration - Before;
		}
		State.counters["rebuilds/change"] = double(Rebuilds) / double(State.iterations());
		State.counters["rows"] = double(Core.Rows.Num());
	}

	// The runtime's part alone: the value set and the page's view built again.
	void BM_RowsValueChangeInTheRuntime(benchmark::State& State)
	{
		FRowsWorld World;
		if (!World.IsReady())
		{
			State.SkipWithError("the menu did not show the page of 500 settings");
			return;
		}
		for (auto _ : State)
		{
			benchmark::DoNotOptimize(World.Change());
			benchmark::DoNotOptimize(World.Runtime->BuildPageView(TEXT("video"), nullptr));
		}
	}
}

BENCHMARK(BM_RowsValueChangeInTheMenu);
BENCHMARK(BM_RowsValueChangeInTheRuntime);
