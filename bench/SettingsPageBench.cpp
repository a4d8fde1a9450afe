// The settings page painted warm beside a baseline painter that draws the same rectangles and texts
// as plain Slate boxes and text elements, with the heap allocations and text measures of a warm
// page paint: the page's chrome alone (a tab strip of eight pages, the header and the panel's
// ornaments), and the whole page with its rows and prompts bar.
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

	// What a frame paints: the chrome alone, or the whole page.
	enum class EPagePart : uint8
	{
		Chrome,
		Whole,
	};

	struct FPageWorld
	{
		FEngineTestWorld World;
		TSharedPtr<FZQRuntime> Runtime;
		TSharedPtr<SZQMenu> Menu;
		FGeometry Geometry = FGeometry::MakeRoot(FVector2D(1920.0, 1080.0), FSlateLayoutTransform(1.0f));
		FSlateRect Clip = FSlateRect(0.0f, 0.0f, 1920.0f, 1080.0f);
		FSlateWindowElementList Elements;
		EPagePart Part;
		double Time = 10.0;

		explicit FPageWorld(EPagePart InPart) : Part(InPart)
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
			const FZQMenuCore& Core = *Menu->GetCore();
			return Part == EPagePart::Chrome ? Core.PaintPageChrome(Geometry, Elements, 0) : Core.PaintPage(Geometry, Clip, Elements, 0);
		}

		bool IsReady() const
		{
			if (!Menu)
			{
				return false;
			}
			const FZQMenuCore& Core = *Menu->GetCore();
			return Core.Skin->GetThemeId() == TEXT("bench") && Core.Layout.bTabs && Core.PageList.Pages.Num() == 8;
		}
	};

	// The page's frame redrawn as plain Slate elements: each box, gradient, mesh and line as a
	// colour box over its rectangle, each text as a text element of the same string and font.
	class FBaselinePainter
	{
	public:
		// False when a shaped text of the page is not one of the labels the page keeps.
		bool Record(const FPageWorld& World)
		{
			const FZQPageDraws& Draws = World.Menu->GetCore()->PageDraws;
			TArray<const FZQPreparedText*> Labels = {&Draws.Title.Prepared, &Draws.PageTitle.Prepared, &Draws.Notice.Label.Prepared};
			for (const FZQPageItemDraw& Item : Draws.Items)
			{
				Labels.Add(&Item.Label.Prepared);
				Labels.Add(&Item.NumberLabel.Prepared);
			}
			for (int32 Index = 0; Index < World.Elements.Num(); ++Index)
			{
				const FSlateDrawElement& Element = World.Elements.GetElement(Index);
				FRect Rect{Element.GetPosition(), Element.GetLocalSize(), INDEX_NONE};
				switch (Element.GetElementType())
				{
				case FSlateDrawElement::EElementType::ET_Text:
					Rect.Text = Texts.Add({Element.Text, Element.FontInfo});
					break;
				case FSlateDrawElement::EElementType::ET_ShapedText:
				{
					const FZQPreparedText* const* Shown = Labels.FindByPredicate([&Element](const FZQPreparedText* Label) {
						return Label->Shaped.IsSet() && Element.ShapedGlyphSequence.Get() == &Label->Shaped.GetValue().Get();
					});
					if (!Shown)
					{
						return false;
					}
					Rect.Text = Texts.Add({(*Shown)->Shown, (*Shown)->Font});
					break;
				}
				case FSlateDrawElement::EElementType::ET_CustomVerts:
					Rect = Bounds(Element.Vertices.Num(), [&Element](int32 At) { return FVector2D(Element.Vertices[At].Position); });
					break;
				case FSlateDrawElement::EElementType::ET_Line:
					Rect = Bounds(Element.Points.Num(), [&Element](int32 At) { return Element.GetPosition() + Element.Points[At]; });
					break;
				default:
					break;
				}
				Rects.Add(Rect);
			}
			return true;
		}

		void Paint(const FGeometry& Geometry)
		{
			Elements.ResetElementList();
			for (int32 Index = 0; Index < Rects.Num(); ++Index)
			{
				const FRect& Rect = Rects[Index];
				const FPaintGeometry Paint = Geometry.ToPaintGeometry(Rect.Position, Rect.Size);
				if (Rect.Text != INDEX_NONE)
				{
					FSlateDrawElement::MakeText(Elements, uint32(Index), Paint, Texts[Rect.Text].Text, Texts[Rect.Text].Font);
				}
				else
				{
					FSlateDrawElement::MakeBox(Elements, uint32(Index), Paint, &Brush);
				}
			}
		}

		int32 Num() const { return Elements.Num(); }

	private:
		struct FRect
		{
			FVector2D Position;
			FVector2D Size;
			int32 Text;
		};
		struct FTextDraw
		{
			FString Text;
			FSlateFontInfo Font;
		};

		template <typename PointOf>
		static FRect Bounds(int32 Count, PointOf Point)
		{
			FVector2D Min(0.0, 0.0);
			FVector2D Max(0.0, 0.0);
			for (int32 At = 0; At < Count; ++At)
			{
				const FVector2D P = Point(At);
				Min = At == 0 ? P : FVector2D(FMath::Min(Min.X, P.X), FMath::Min(Min.Y, P.Y));
				Max = At == 0 ? P : FVector2D(FMath::Max(Max.X, P.X), FMath::Max(Max.Y, P.Y));
			}
			return {Min, Max - Min, INDEX_NONE};
		}

		TArray<FRect> Rects;
		TArray<FTextDraw> Texts;
		const FSlateColorBrush Brush = FSlateColorBrush(FLinearColor(0.2f, 0.3f, 0.4f, 1.0f));
		FSlateWindowElementList Elements;
	};

	// One warm frame of each side, out of line and returning only after the paint, so that a
	// profiler counts frames by its calls.
	FORCENOINLINE int32 PaintPageFrame(FPageWorld& World)
	{
		int32 Layer = World.Paint();
		benchmark::DoNotOptimize(Layer);
		return Layer;
	}
	FORCENOINLINE void PaintBaselineFrame(FBaselinePainter& Baseline, const FGeometry& Geometry)
	{
		Baseline.Paint(Geometry);
		benchmark::ClobberMemory();
	}

	void RunPage(benchmark::State& State, EPagePart Part)
	{
		FPageWorld World(Part);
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
			benchmark::DoNotOptimize(PaintPageFrame(World));
			Allocations += Counter.GetCount();
		}
		State.counters["elements"] = double(World.Elements.Num());
		State.counters["allocations/frame"] = double(Allocations) / double(State.iterations());
		State.counters["measures/frame"] = double(Core.StyledTextMeasures - MeasuresBefore) / double(State.iterations());
	}

	void RunBaseline(benchmark::State& State, EPagePart Part)
	{
		FPageWorld World(Part);
		FBaselinePainter Baseline;
		if (!World.IsReady())
		{
			State.SkipWithError("the menu did not show the bench look's tab strip");
			return;
		}
		World.Paint();
		if (!Baseline.Record(World))
		{
			State.SkipWithError("a text of the page is not one of its kept labels");
			return;
		}
		int64 Allocations = 0;
		for (auto _ : State)
		{
			const FAllocationCounter Counter;
			PaintBaselineFrame(Baseline, World.Geometry);
			Allocations += Counter.GetCount();
		}
		State.counters["elements"] = double(Baseline.Num());
		State.counters["allocations/frame"] = double(Allocations) / double(State.iterations());
	}

	// The tab strip of eight pages, the header and the ornaments.
	void BM_SettingsPageChromeWarm(benchmark::State& State) { RunPage(State, EPagePart::Chrome); }
	void BM_SettingsPageChromeBaseline(benchmark::State& State) { RunBaseline(State, EPagePart::Chrome); }
	// The same with the page's rows and the prompts bar.
	void BM_SettingsPageWarm(benchmark::State& State) { RunPage(State, EPagePart::Whole); }
	void BM_SettingsPageBaseline(benchmark::State& State) { RunBaseline(State, EPagePart::Whole); }
}

BENCHMARK(BM_SettingsPageChromeWarm);
BENCHMARK(BM_SettingsPageChromeBaseline);
BENCHMARK(BM_SettingsPageWarm);
BENCHMARK(BM_SettingsPageBaseline);
