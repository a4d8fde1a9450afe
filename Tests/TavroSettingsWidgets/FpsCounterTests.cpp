// The FPS counter overlay: its text and box, its corner inside the safe margin, its readable look,
// the loading screen, the game viewports it follows, leaving at mode off, and bad input.
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "StandIn/EngineStandIn.h"
#include "StandIn/ObjectStandIn.h"
#include "StandIn/OptionalPluginsStandIn.h"
#include "TavroMenuSubsystem.h"
#include "UI/SZQFpsCounter.h"
#include "UI/ZQColor.h"
#include "UI/ZQMenuSkin.h"
#include "WidgetTestSupport.h"
#include "Widgets/SOverlay.h"

using namespace WidgetTest;

namespace
{
	// The viewport's overlay slots as "type@z" in order.
	std::string DescribeContent(const UGameViewportClient* Client)
	{
		std::string Out;
		for (const StandIn::FViewportContent& Slot : StandIn::GetViewportContent(Client))
		{
			Out += (Out.empty() ? "" : " ") + U8(Slot.Widget->GetTypeAsString()) + "@" + std::to_string(Slot.ZOrder);
		}
		return Out;
	}

	bool OverlayHolds(const SOverlay& Overlay, const TSharedPtr<SZQFpsCounter>& Counter)
	{
		for (int32 Index = 0; Index < Overlay.GetNumWidgets(); ++Index)
		{
			if (Overlay.GetSlot(Index).GetWidget() == Counter)
			{
				return true;
			}
		}
		return false;
	}

	std::string RectText(const FSlateRect& Rect)
	{
		return std::to_string(int32(std::lround(Rect.Left))) + "," + std::to_string(int32(std::lround(Rect.Top))) + " " +
			std::to_string(int32(std::lround(Rect.Right))) + "," + std::to_string(int32(std::lround(Rect.Bottom)));
	}
}

class FFpsCounterTest : public FWidgetTest
{
protected:
	static TSharedPtr<SZQFpsCounter> OnlyCounter(FZQRuntime& Runtime)
	{
		FZQDriversOverlay& Overlay = OverlayOf(Runtime);
		return Overlay.Counters.Num() == 1 ? Overlay.Counters[0].Counter : nullptr;
	}

	// The box the counter paints over a full-HD viewport at that layout scale.
	static FSlateRect PaintedBox(SZQFpsCounter& Counter, float Scale = 1.0f)
	{
		FSlateWindowElementList Elements;
		Paint(Counter, Elements, FVector2D(1920.0, 1080.0), Scale);
		return Counter.GetLastBox().Get(FSlateRect(-1.0f, -1.0f, -1.0f, -1.0f));
	}
};

TEST_F(FFpsCounterTest, TheTextFollowsTheFrameRateInABoxAsWideAsTheHundredFpsTemplate)
{
	FZQRuntime& Runtime = StartCounter("fps_ms");
	struct FCase
	{
		const char* Mode;
		float FramesPerSecond;
		const char* Text;
		const char* Template;
	};
	const FCase Cases[] = {
		{"fps_ms", 59.94f, "60 FPS \u00B7 16.7 ms", "100 FPS \u00B7 10.0 ms"},
		{"fps_ms", 144.0f, "144 FPS \u00B7 6.9 ms", "100 FPS \u00B7 10.0 ms"},
		{"fps", 29.97f, "30 FPS", "100 FPS"},
	};
	for (const FCase& Case : Cases)
	{
		ASSERT_TRUE(ApplySetting(Runtime, "v.counter", zq::Value::FromString(Case.Mode)));
		// Six seconds: the half-second average has settled on the new rate.
		TickFrames(int32(6.0f * Case.FramesPerSecond), 1.0f / Case.FramesPerSecond);
		const TSharedPtr<SZQFpsCounter> Counter = OnlyCounter(Runtime);
		ASSERT_TRUE(Counter.IsValid()) << Case.Mode;
		EXPECT_EQ(U8(Counter->GetText().ToString()), Case.Text) << Case.FramesPerSecond;
		EXPECT_EQ(U8(Counter->GetWidthTemplate().ToString()), Case.Template) << Case.FramesPerSecond;

		// Digits are one cell wide each, so the box is the template's width and padding whatever the
		// numbers: three digits of the template against two of the frame rate.
		const FSlateRect Box = PaintedBox(*Counter);
		const float Padding = Counter->GetStyle().Box.Padding.Left + Counter->GetStyle().Box.Padding.Right;
		EXPECT_FLOAT_EQ(Box.GetSize().X, FMath::Max(Counter->GetLineWidth(), Counter->GetTemplateWidth()) + Padding) << Case.FramesPerSecond;
		EXPECT_EQ(Padding, 24.0f);
		float DigitCells = 0.0f;
		int32 Digits = 0;
		for (const SZQFpsCounter::FRun& Run : Counter->GetRuns())
		{
			DigitCells += Run.bDigit ? Run.Width : 0.0f;
			Digits += Run.bDigit ? 1 : 0;
			EXPECT_GT(Run.Width, 0.0f);
		}
		ASSERT_GT(Digits, 0);
		const float Cell = DigitCells / float(Digits);
		for (const SZQFpsCounter::FRun& Run : Counter->GetRuns())
		{
			if (Run.bDigit)
			{
				EXPECT_FLOAT_EQ(Run.Width, Cell);
			}
		}
	}
	// The same 59.94 frames a second keep the box's width as the numbers wander.
	ASSERT_TRUE(ApplySetting(Runtime, "v.counter", zq::Value::FromString("fps_ms")));
	TickFrames(120, 1.0f / 59.94f);
	const TSharedPtr<SZQFpsCounter> Counter = OnlyCounter(Runtime);
	const float Steady = PaintedBox(*Counter).GetSize().X;
	TickFrames(480, 1.0f / 75.0f);
	EXPECT_EQ(U8(Counter->GetText().ToString()), "75 FPS \u00B7 13.3 ms");
	EXPECT_FLOAT_EQ(PaintedBox(*Counter).GetSize().X, Steady);
}

TEST_F(FFpsCounterTest, TheBoxSitsInTheProjectsCornerInsideTheSafeMargin)
{
	FZQRuntime& Runtime = StartCounter("fps");
	TickFrames(30);
	struct FCase
	{
		ETavroScreenCorner Corner;
		FMargin SafeMargin;
		float MenuScale;
		// The box in the viewport's layout units: left,top right,bottom.
		const char* Box;
	};
	// The box is 24 + the template's width (71.25) wide and 8 + a line (24.2) high; BottomLeft with
	// a bottom margin of 48 puts its lower edge 48 + 16 = 64 above the viewport's bottom (1016).
	const FCase Cases[] = {
		{ETavroScreenCorner::BottomLeft, FMargin(0.0f, 0.0f, 0.0f, 48.0f), 0.0f, "16,992 87,1016"},
		{ETavroScreenCorner::TopLeft, FMargin(10.0f, 20.0f, 30.0f, 40.0f), 0.0f, "26,36 97,60"},
		{ETavroScreenCorner::TopRight, FMargin(10.0f, 20.0f, 30.0f, 40.0f), 0.0f, "1803,36 1874,60"},
		{ETavroScreenCorner::BottomRight, FMargin(10.0f, 20.0f, 30.0f, 40.0f), 0.0f, "1803,1000 1874,1024"},
		// At menu scale 2 the box and its offsets double on screen: 2 x (16 + 10) from the left.
		{ETavroScreenCorner::TopLeft, FMargin(10.0f, 20.0f, 30.0f, 40.0f), 2.0f, "52,72 195,120"},
	};
	for (const FCase& Case : Cases)
	{
		ProjectSettings().FpsCounterCorner = Case.Corner;
		SetScreen(Runtime, Case.SafeMargin, Case.MenuScale);
		Tick();
		const TSharedPtr<SZQFpsCounter> Counter = OnlyCounter(Runtime);
		ASSERT_TRUE(Counter.IsValid());
		EXPECT_EQ(Counter->GetCorner(), Case.Corner);
		EXPECT_EQ(RectText(PaintedBox(*Counter)), Case.Box) << int32(Case.Corner) << " at " << Case.MenuScale;
	}
	// The menu scale holds against the viewport's own: a viewport at layout scale 2 shows the
	// same box on screen as one at 1 when the menu scale is 2.
	const TSharedPtr<SZQFpsCounter> Counter = OnlyCounter(Runtime);
	const FSlateRect Local = PaintedBox(*Counter, 2.0f);
	EXPECT_EQ(RectText(FSlateRect(Local.Left * 2.0f, Local.Top * 2.0f, Local.Right * 2.0f, Local.Bottom * 2.0f)), "52,72 195,120");
}

TEST_F(FFpsCounterTest, TheTextStaysReadableOnItsBox)
{
	struct FCase
	{
		const TCHAR* Theme;
		// The text colour and the box's fill as the renderer writes them.
		const char* Text;
		const char* Fill;
	};
	const FCase Cases[] = {
		// The overlay's defaults: the palette's bg at 90 %, white ink.
		{TEXT("dark"), "255,255,255,255", "16,20,24,230"},
		// White on a pale box: the text turns black.
		{TEXT("pale"), "0,0,0,255", "244,241,232,255"},
		// A nearly clear box grows opaque in steps of 0.05 until white reads on it.
		{TEXT("faint"), "255,255,255,255", "0,0,0,220"},
		// A theme that does not exist: the shipped noir stands in, with its own counter style.
		{TEXT("nope"), "216,212,204,255", "10,10,11,230"},
	};
	for (const FCase& Case : Cases)
	{
		FZQRuntime& Runtime = StartCounter("fps", Case.Theme);
		TickFrames(2);
		const TSharedPtr<SZQFpsCounter> Counter = OnlyCounter(Runtime);
		ASSERT_TRUE(Counter.IsValid()) << U8(Case.Theme);
		const FZQCounterStyle& Style = Counter->GetStyle();
		const FColor Text = SRGB(Style.Text.Color);
		const FColor Fill = SRGB(Style.Box.Background.Color);
		EXPECT_EQ(std::to_string(Text.R) + "," + std::to_string(Text.G) + "," + std::to_string(Text.B) + "," + std::to_string(Text.A), Case.Text) << U8(Case.Theme);
		EXPECT_EQ(std::to_string(Fill.R) + "," + std::to_string(Fill.G) + "," + std::to_string(Fill.B) + "," + std::to_string(Fill.A), Case.Fill) << U8(Case.Theme);
		EXPECT_GE(ZQColor::MinContrast(Style.Text.Color, Style.Box.Background.Color), 4.5f) << U8(Case.Theme);
		// Never below 18 pixels, in the mono face unless the theme names one.
		EXPECT_GE(Style.Text.Size, 18.0f);
		EXPECT_EQ(Style.Text.Font, FName(TEXT("mono")));
		StopGame();
	}
}

TEST_F(FFpsCounterTest, TheLookFollowsHighContrastWithinAQuarterSecondThoughNoEventTellsOfIt)
{
	FZQRuntime& Runtime = StartCounter("fps");
	TickFrames(30);
	FZQDriversOverlay& Overlay = OverlayOf(Runtime);
	ASSERT_FALSE(Overlay.LookSignature.bHighContrast);
	// Facts and values that change without an event: each is seen at the next smoother update.
	struct FStep
	{
		const char* Name;
		TFunction<void()> Change;
		bool bHighContrast;
	};
	const FStep Steps[] = {
		{"the fact on", [&] { Runtime.SetFactValue(TEXT("access.high_contrast"), zq::Value::FromBool(true)); }, true},
		{"the fact off", [&] { Runtime.SetFactValue(TEXT("access.high_contrast"), zq::Value::FromBool(false)); }, false},
		{"the fact on again", [&] { Runtime.SetFactValue(TEXT("access.high_contrast"), zq::Value::FromNumber(1.0)); }, true},
	};
	for (const FStep& Step : Steps)
	{
		Step.Change();
		TickFrames(16);
		EXPECT_EQ(Overlay.LookSignature.bHighContrast, Step.bHighContrast) << Step.Name;
	}
}

TEST_F(FFpsCounterTest, ASkinWithoutThemeGivesTheOverlaysDefaults)
{
	// What the overlay falls back to when the runtime has no theme at all: its skin is reset.
	const TSharedRef<FZQMenuSkin> Skin = MakeShared<FZQMenuSkin>();
	const FZQCounterStyle Style = FZQDriversOverlay::ResolveCounterStyle(*Skin);
	const FZQBoxStyle& Box = Style.Box;
	EXPECT_EQ(Box.Background.Kind, FZQFill::KindSolid);
	EXPECT_EQ(Box.Background.Color, FLinearColor(0.005f, 0.006f, 0.008f, 0.9f));
	EXPECT_EQ(Box.Border.Width, 1.0f);
	EXPECT_EQ(Box.Border.Fill.Color, FLinearColor(0.02f, 0.025f, 0.035f, 1.0f));
	for (const float Radius : Box.Radius)
	{
		EXPECT_EQ(Radius, 4.0f);
	}
	EXPECT_EQ(Box.Padding, FMargin(12.0f, 4.0f, 12.0f, 4.0f));
	EXPECT_EQ(Box.Opacity, 1.0f);
	EXPECT_EQ(Style.Text.Font, FName(TEXT("mono")));
	EXPECT_EQ(Style.Text.Size, 18.0f);
	EXPECT_EQ(Style.Text.Color, FLinearColor::White);
}

TEST_F(FFpsCounterTest, TheCounterHidesWhileTheLoadingScreenShows)
{
	// The loading screen is the loading-screen plugin's; the counter follows what its watch relays.
	ASSERT_TRUE(StandIn::RegisterLoadingScreenBridge(StandIn::ELoadingScreenBridge::Conforming));
	StandIn::RegisterLoadingScreenOwnerFeature();
	FZQRuntime& Runtime = StartCounter("fps");
	TickFrames(30);
	UTavroMenuSubsystem* Menus = GetGameInstance()->GetSubsystem<UTavroMenuSubsystem>();
	ASSERT_NE(Menus, nullptr);
	struct FStep
	{
		bool bLoading;
		bool bHidden;
	};
	const FStep Steps[] = {{false, false}, {true, true}, {true, true}, {false, false}};
	for (const FStep& Step : Steps)
	{
		Step.bLoading ? Menus->ShowLoadingScreen(FText::FromString(TEXT("Travel"))) : Menus->HideLoadingScreen();
		// The watch sees the change in one frame, the counter in the next at the latest.
		TickFrames(2);
		const TSharedPtr<SZQFpsCounter> Counter = OnlyCounter(Runtime);
		ASSERT_TRUE(Counter.IsValid());
		EXPECT_EQ(Counter->IsHidden(), Step.bHidden);
		EXPECT_EQ(Counter->GetVisibility(), Step.bHidden ? EVisibility::Collapsed : EVisibility::HitTestInvisible);
		// A hidden counter draws nothing.
		FSlateWindowElementList Elements;
		Paint(*Counter, Elements);
		EXPECT_EQ(Elements.Num() == 0, Step.bHidden);
	}
}

TEST_F(FFpsCounterTest, CountersFollowViewportsThatAppearChangeContentAndGoAway)
{
	FZQRuntime& Runtime = StartCounter("fps");
	UGameViewportClient* First = GetViewportClient();
	TickFrames(2);
	FZQDriversOverlay& Overlay = OverlayOf(Runtime);
	ASSERT_EQ(Overlay.Counters.Num(), 1);
	EXPECT_EQ(DescribeContent(First), "SZQFpsCounter@250");

	// A second game appears with its own viewport: it gets a counter of its own.
	StandIn::FGameStartOptions Second;
	UGameInstance* SecondGame = StartGame(Second);
	UGameViewportClient* SecondClient = SecondGame->GetGameViewportClient();
	ASSERT_NE(SecondClient, First);
	Tick();
	ASSERT_EQ(Overlay.Counters.Num(), 2);
	EXPECT_EQ(DescribeContent(SecondClient), "SZQFpsCounter@250");
	const TSharedPtr<SZQFpsCounter> SecondCounter = Overlay.Counters[1].Counter;
	EXPECT_NE(SecondCounter, Overlay.Counters[0].Counter);

	// The viewport's content is rebuilt: the counter leaves the old overlay for the new one.
	const TSharedPtr<SWidget> OldContent = Overlay.Counters[1].Content.Pin();
	ASSERT_TRUE(OldContent.IsValid());
	const TSharedRef<SOverlay> NewContent = SNew(SOverlay);
	StandIn::SetViewportOverlay(SecondClient, NewContent);
	Tick();
	EXPECT_FALSE(OverlayHolds(*StaticCastSharedPtr<SOverlay>(OldContent), SecondCounter));
	EXPECT_TRUE(OverlayHolds(*NewContent, SecondCounter));
	EXPECT_EQ(Overlay.Counters[1].Counter, SecondCounter);

	// Something took the counter off the viewport: it is put back.
	SecondClient->RemoveAllViewportWidgets();
	Tick();
	EXPECT_EQ(DescribeContent(SecondClient), "SZQFpsCounter@250");

	// The client is destroyed while the overlay records it, its world context let go of it first
	// as the engine does; the content it showed lives on in the test's hands. The record goes
	// and the counter leaves that content; the dead client is never called.
	for (const FWorldContext& Context : GEngine->GetWorldContexts())
	{
		if (Context.GameViewport == SecondClient)
		{
			const_cast<FWorldContext&>(Context).GameViewport = nullptr;
		}
	}
	StandIn::DestroyObject(SecondClient);
	Tick();
	ASSERT_EQ(Overlay.Counters.Num(), 1);
	EXPECT_FALSE(OverlayHolds(*NewContent, SecondCounter));
	EXPECT_EQ(DescribeContent(First), "SZQFpsCounter@250");

	// Mode off: the counter leaves, the ticker stops and frames place nothing.
	const int32 Tickers = FTSTicker::GetCoreTicker().GetNumTickers();
	ASSERT_TRUE(ApplySetting(Runtime, "v.counter", zq::Value::FromString("off")));
	EXPECT_EQ(Overlay.Counters.Num(), 0);
	EXPECT_EQ(DescribeContent(First), "");
	EXPECT_EQ(FTSTicker::GetCoreTicker().GetNumTickers(), Tickers - 1);
	EXPECT_TRUE(Overlay.Text.IsEmpty());
	TickFrames(30);
	EXPECT_EQ(DescribeContent(First), "");
	EXPECT_EQ(U8(FString(ZQFpsDisplay::ToName(Overlay.Mode))), "off");
}

TEST_F(FFpsCounterTest, AViewportListerReplacesTheWorldContexts)
{
	FZQRuntime& Runtime = StartCounter("fps");
	FZQDriversOverlay& Overlay = OverlayOf(Runtime);
	UGameViewportClient* Client = GetViewportClient();
	// Listed twice, placed once; then not listed at all, and the counter goes.
	bool bList = true;
	Overlay.ViewportLister = [Client, &bList](TArray<FZQOverlayViewport>& Out) {
		if (bList)
		{
			Out.Add(FZQOverlayViewport{Client, nullptr, Client->GetWorld()});
		}
	};
	Tick();
	EXPECT_EQ(Overlay.Counters.Num(), 1);
	EXPECT_EQ(DescribeContent(Client), "SZQFpsCounter@250");
	bList = false;
	Tick();
	EXPECT_EQ(Overlay.Counters.Num(), 0);
	Overlay.ViewportLister = nullptr;
}

TEST_F(FFpsCounterTest, BadFrameTimesAndModesChangeNothing)
{
	FZQRuntime& Runtime = StartCounter("fps_ms");
	TickFrames(60);
	FZQDriversOverlay& Overlay = OverlayOf(Runtime);
	const std::string Before = U8(Overlay.Text.ToString());
	ASSERT_EQ(Before, "60 FPS \u00B7 16.7 ms");
	// Frame deltas the engine should never give: none of them is averaged in or updates the text.
	const float Deltas[] = {0.0f, -1.0f, -0.016f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()};
	for (const float Delta : Deltas)
	{
		EXPECT_TRUE(Overlay.Tick(Delta)) << Delta;
		EXPECT_EQ(U8(Overlay.Text.ToString()), Before) << Delta;
	}
	// Values that name no mode are refused and leave the counter as it was.
	for (const char* Value : {"", "FPS_MSX", "2", "on", "fps ms"})
	{
		EXPECT_FALSE(ApplySetting(Runtime, "v.counter", zq::Value::FromString(Value))) << Value;
		EXPECT_EQ(Overlay.Mode, EZQFpsMode::FpsMs) << Value;
		EXPECT_EQ(Overlay.Counters.Num(), 1) << Value;
	}
	// Counter setters given nonsense keep a box that paints inside the viewport's width.
	const TSharedPtr<SZQFpsCounter> Counter = OnlyCounter(Runtime);
	Counter->SetPlacement(-3.0f, FMargin(0.0f));
	Counter->SetCorner(static_cast<ETavroScreenCorner>(7));
	const FSlateRect Box = PaintedBox(*Counter);
	EXPECT_GE(Box.Left, 0.0f);
	EXPECT_LE(Box.Right, 1920.0f);
}
