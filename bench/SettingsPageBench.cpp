// The settings page painted warm (a tab strip of eight pages, the header and the panel's
// ornaments) beside a baseline painter that draws the same rectangles and texts as plain Slate
// boxes and text elements; with the heap allocations and text measures of a warm page paint.
#include "AllocationCounter.h"
#include "Brushes/SlateColorBrush.h"
#include "EngineTestHarness.h"
#include "Framework/Application/SlateApplication.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "Runtime/ZQRuntime.h"
#include "UI/SZQMenu.h"
#include "UI/ZQMenuCore.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleKey.h"
#include "UI/ZQTextPaint.h"
#include "ZQCompile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
	// Eight pages of a few rows in the base look with double rules round the panel.
	std::string PageText()
	{
		std::string Text = "zqset 1\ntheme bench \"Bench\" extends base {\n  style ornament {\n    kind double_rule\n    rules 2\n  }\n}\n";
		const char* const Names[] = {"Video", "Audio", "Controls", "Gameplay", "Interface", "Accessibility", "Network", "Camera"};
		for (int Page = 0; Page < 8; ++Page)
		{
			const std::string Id = "p" + std::to_string(Page);
			Text += "page " + Id + " \"" + Names[Page] + "\" {\n  toggle " + Id + "_a \"Hints\"\n  toggle " + Id + "_b \"Subtitles\"\n}\n";
		}
		return Text;
	}

	struct FPageWorld
	{
		FEngineTestWorld World;
		TSharedPtr<FZQRuntime> Runtime;
		TSharedPtr<SZQMenu> Menu;
		FGeometry Geometry = FGeometry::MakeRoot(FVector2D(1920.0, 1080.0), FSlateLayoutTransform(1.0f));
		FSlateRect Clip = FSlateRect(0.0f, 0.0f, 1920.0f, 1080.0f);
		FSlateWindowElementList Elements;
		double Time = 10.0;

		FPageWorld()
		{
			// The shipped base look and the bench recipe alone, without the plugin's catalog pages.
			Runtime = FZQRuntime::Create();
			Runtime->Configure(FZQRuntimeOptions());
			std::ifstream File(std::filesystem::path(TAVRO_THEMES_DIR) / "base.zqset");
			std::stringstream Base;
			Base << File.rdbuf();
			zq::SourceSet Sources;
			Sources.sources.push_back({"base.zqset", Base.str()});
			Sources.sources.push_back({"pages.zqset", PageText()});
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
				Time += 1.0 / 60.0;
				Menu->Tick(Geometry, Time, 1.0f / 60.0f);
				Paint();
			}
		}

		int32 Paint()
		{
			Elements.ResetElementList();
			return Menu->GetCore()->PaintPage(Geometry, Clip, Elements, 0);
		}

		bool IsReady() const
		{
			const FZQMenuCore& Core = *Menu->GetCore();
			return Core.Skin->GetThemeId() == TEXT("bench") && Core.Layout.bTabs && Core.PageList.Pages.Num() == 8;
		}
	};

	void BM_SettingsPageWarm(benchmark::State& State)
	{
		FPageWorld World;
		if (!World.IsReady())
		{
			State.SkipWithError("the menu did not show the bench look's tab strip");
			return;
		}
		const FZQMenuCore& Core = *World.Menu->GetCore();
		int64 Allocations = 0;
		const int32 MeasuresBefore = Core.StyledTextMeasures;
		for (auto _ : State)
		{
			const FAllocationCounter Counter;
			benchmark::DoNotOptimize(World.Paint());
			Allocations += Counter.GetCount();
		}
		State.counters["elements"] = double(World.Elements.Num());
		State.counters["allocations/frame"] = double(Allocations) / double(State.iterations());
		State.counters["measures/frame"] = double(Core.StyledTextMeasures - MeasuresBefore) / double(State.iterations());
	}

	// The same page's rectangles as plain colour boxes and its texts as plain text elements.
	void BM_SettingsPageBaseline(benchmark::State& State)
	{
		FPageWorld World;
		if (!World.IsReady())
		{
			State.SkipWithError("the menu did not show the bench look's tab strip");
			return;
		}
		const FZQMenuCore& Core = *World.Menu->GetCore();
		World.Paint();
		struct FRect
		{
			FVector2D Position;
			FVector2D Size;
			bool bText;
		};
		TArray<FRect> Rects;
		for (int32 Index = 0; Index < World.Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = World.Elements.GetElement(Index);
			const bool bText = Element.GetElementType() == FSlateDrawElement::EElementType::ET_ShapedText || Element.GetElementType() == FSlateDrawElement::EElementType::ET_Text;
			Rects.Add({Element.GetPosition(), Element.GetLocalSize(), bText});
		}
		TArray<FString> Texts;
		Texts.Add(TEXT("SETTINGS"));
		for (const FZQPageView& Page : Core.PageList.Pages)
		{
			Texts.Add(Page.Label.ToString().ToUpper());
		}
		const FSlateFontInfo Font = ZQPaint::MakeFont(Core.Skin->GetTextStyle(FZQStyleParts::Get().Tab), Core.FontResolver, 1.0f);
		const FSlateColorBrush Brush(FLinearColor(0.2f, 0.3f, 0.4f, 1.0f));
		FSlateWindowElementList Elements;
		int64 Allocations = 0;
		for (auto _ : State)
		{
			const FAllocationCounter Counter;
			Elements.ResetElementList();
			int32 Text = 0;
			for (int32 Index = 0; Index < Rects.Num(); ++Index)
			{
				const FRect& Rect = Rects[Index];
				const FPaintGeometry Paint = World.Geometry.ToPaintGeometry(Rect.Position, Rect.Size);
				if (Rect.bText)
				{
					FSlateDrawElement::MakeText(Elements, uint32(Index), Paint, Texts[Text++ % Texts.Num()], Font);
				}
				else
				{
					FSlateDrawElement::MakeBox(Elements, uint32(Index), Paint, &Brush);
				}
			}
			Allocations += Counter.GetCount();
		}
		State.counters["elements"] = double(Elements.Num());
		State.counters["allocations/frame"] = double(Allocations) / double(State.iterations());
	}
}

BENCHMARK(BM_SettingsPageWarm);
BENCHMARK(BM_SettingsPageBaseline);
