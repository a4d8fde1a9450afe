// The travel fade layer: the black veil at its alpha and the mouse it swallows, and the travel
// fade that puts it over the game viewport and writes its alpha and input block.
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Flow/ZQMenuController.h"
#include "Flow/ZQTravelFade.h"
#include "Input/Events.h"
#include "StandIn/EngineStandIn.h"
#include "TavroMenuSubsystem.h"
#include "UI/SZQTravelFadeLayer.h"
#include "UI/ZQViewportContent.h"
#include "WidgetTestSupport.h"
#include "Widgets/SOverlay.h"

using namespace WidgetTest;

namespace
{
	// Entries keep the order in which the viewport content is listed and are joined by single
	// spaces, so a counter under the veil reads "SZQFpsCounter@250 SZQTravelFadeLayer@260". A
	// viewport without content gives an empty string.
	std::string DescribeViewport(const UGameViewportClient* Client)
	{
		std::string Out;
		for (const StandIn::FViewportContent& Slot : StandIn::GetViewportContent(Client))
		{
			Out += (Out.empty() ? "" : " ") + U8(Slot.Widget->GetTypeAsString()) + "@" + std::to_string(Slot.ZOrder);
		}
		return Out;
	}

	// What the layer draws and how its four mouse handlers answer: "boxes tint | down up wheel double".
	std::string DescribeLayer(SZQTravelFadeLayer& Layer)
	{
		FSlateWindowElementList Elements;
		// Painting at 320x180 and scale 1 lets an element that fills the layer report exactly that
		// size.
		StandIn::LayOutAndPaint(Layer, FVector2D(320.0, 180.0), 1.0f, Elements);
		std::string Out = std::to_string(Elements.Num());
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			// The cast to int32 drops the decimals, so a size prints as "320x180".
			Out += " " + U8(Element.Tint.ToString()) + " at " + std::to_string(int32(Element.GetLocalSize().X)) + "x" + std::to_string(int32(Element.GetLocalSize().Y));
		}
		const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(320.0, 180.0), FSlateLayoutTransform());
		const FPointerEvent Click;
		Out += " |";
		// A braced list is evaluated from left to right, so the replies come out in the order the
		// format above names.
		for (const FReply& Reply : {Layer.OnMouseButtonDown(Geometry, Click), Layer.OnMouseButtonUp(Geometry, Click), Layer.OnMouseWheel(Geometry, Click),
				 Layer.OnMouseButtonDoubleClick(Geometry, Click)})
		{
			Out += Reply.IsEventHandled() ? " handled" : " passed";
		}
		return Out;
	}
}

class FTravelFadeTest : public FWidgetTest
{
protected:
	// Starts a one-player game and reaches the fade through the game instance's menu subsystem and
	// its menu controller. The game has to be started first, as the lookup begins at its game
	// instance.
	FZQTravelFade& StartFade()
	{
		StartGame(1);
		UTavroMenuSubsystem* Menus = GetGameInstance()->GetSubsystem<UTavroMenuSubsystem>();
		// Every link is checked because the return below dereferences the whole chain.
		check(Menus && Menus->GetMenuController() && Menus->GetMenuController()->GetTravelFade());
		return *Menus->GetMenuController()->GetTravelFade();
	}
};

TEST_F(FTravelFadeTest, TheLayerDrawsBlackAtItsAlphaAndSwallowsTheMouseWhileItBlocks)
{
	struct FCase
	{
		float Alpha;
		bool bBlockInput;
		const char* Expected;
	};
	// Alpha and blocking vary independently: at alpha 0 or below no element is drawn, yet the
	// mouse is still swallowed if the layer blocks, while a fully black layer that does not block
	// lets all four events pass.
	const FCase Cases[] = {
		{0.0f, true, "0 | handled handled handled handled"},
		{-0.5f, true, "0 | handled handled handled handled"},
		{0.5f, true, "1 (R=0.000000,G=0.000000,B=0.000000,A=0.500000) at 320x180 | handled handled handled handled"},
		{1.0f, false, "1 (R=0.000000,G=0.000000,B=0.000000,A=1.000000) at 320x180 | passed passed passed passed"},
		{0.0f, false, "0 | passed passed passed passed"},
	};
	for (const FCase& Case : Cases)
	{
		// A new layer for each case, so the defaults can be checked before the case overwrites
		// them.
		const TSharedRef<SZQTravelFadeLayer> Layer = SNew(SZQTravelFadeLayer);
		EXPECT_EQ(Layer->Alpha, 0.0f);
		EXPECT_TRUE(Layer->bBlockInput);
		Layer->Alpha = Case.Alpha;
		Layer->bBlockInput = Case.bBlockInput;
		EXPECT_EQ(DescribeLayer(*Layer), Case.Expected) << Case.Alpha << " " << Case.bBlockInput;
		// The layer fills whatever slot it is given and asks for no room of its own.
		Layer->SlatePrepass(1.0f);
		EXPECT_EQ(Layer->GetDesiredSize(), FVector2D(0.0, 0.0));
	}
}

TEST_F(FTravelFadeTest, TheFadeWritesItsLayersAlphaAndInputBlockOverTheViewport)
{
	FZQTravelFade& Fade = StartFade();
	UGameViewportClient* Client = GetViewportClient();
	// No layer exists until a fade state is first set.
	EXPECT_EQ(Fade.GetLayer(), nullptr);
	struct FStep
	{
		FZQTravelFade::EState State;
		float Alpha;
		// The viewport's widgets, then the layer's alpha, whether it blocks and its visibility.
		const char* Expected;
	};
	// The steps share one fade, so their order matters: a single entry at 260 after each one shows
	// that repeated calls do not stack layers. Alpha is clamped to 0..1 (1.7 gives 1.00, -2.0
	// gives 0.00) and NaN becomes 0. Idle removes the layer whatever alpha comes with it; its text
	// starts with a space because the viewport part is empty.
	const FStep Steps[] = {
		{FZQTravelFade::EState::FadingOut, 0.4f, "SZQTravelFadeLayer@260 | 0.40 blocks Visible"},
		{FZQTravelFade::EState::HeldBlack, 1.7f, "SZQTravelFadeLayer@260 | 1.00 blocks Visible"},
		{FZQTravelFade::EState::Revealing, 0.3f, "SZQTravelFadeLayer@260 | 0.30 passes HitTestInvisible"},
		{FZQTravelFade::EState::FadingOut, std::numeric_limits<float>::quiet_NaN(), "SZQTravelFadeLayer@260 | 0.00 blocks Visible"},
		{FZQTravelFade::EState::Revealing, -2.0f, "SZQTravelFadeLayer@260 | 0.00 passes HitTestInvisible"},
		{FZQTravelFade::EState::Idle, 0.8f, " | none"},
	};
	for (const FStep& Step : Steps)
	{
		Fade.SetFade(Step.State, Step.Alpha);
		std::string Got = DescribeViewport(Client) + " | ";
		if (const TSharedPtr<SZQTravelFadeLayer>& Layer = Fade.GetLayer())
		{
			char Alpha[16];
			// Two decimals hide float rounding, so 0.4f compares as "0.40".
			std::snprintf(Alpha, sizeof(Alpha), "%.2f", Layer->Alpha);
			Got += std::string(Alpha) + (Layer->bBlockInput ? " blocks " : " passes ") + U8(Layer->GetVisibility().ToString());
		}
		else
		{
			Got += "none";
		}
		EXPECT_EQ(Got, Step.Expected) << int32(Step.State) << " " << Step.Alpha;
	}
}

TEST_F(FTravelFadeTest, TheLayerFollowsTheViewportContentAndLiesOverTheFpsCounter)
{
	FZQTravelFade& Fade = StartFade();
	UGameViewportClient* Client = GetViewportClient();
	FZQRuntime& Runtime = RequireEngineRuntime();
	ASSERT_TRUE(Runtime.FindDriverByName(FName(TEXT("display.fps_counter"))));
	FZQDriversOverlay& Overlay = OverlayOf(Runtime);
	// The mode is set before the start, and the tick comes before the fade, so the counter and the
	// layer are both present for the first comparison.
	Overlay.Mode = EZQFpsMode::Fps;
	Overlay.Start();
	Tick();
	Fade.SetFade(FZQTravelFade::EState::FadingOut, 0.5f);
	EXPECT_EQ(DescribeViewport(Client), "SZQFpsCounter@250 SZQTravelFadeLayer@260");

	// The viewport's content is rebuilt, as a map load may do: the next placement moves the layer.
	const TSharedPtr<SZQTravelFadeLayer> Layer = Fade.GetLayer();
	const TSharedRef<SOverlay> NewContent = SNew(SOverlay);
	// Fetched before the overlay is replaced, since afterwards the current content would be the
	// new one. The shared pointer also keeps the old overlay alive for the last check on it.
	const TSharedPtr<SOverlay> OldContent = StaticCastSharedPtr<SOverlay>(ZQViewportContent::GetCurrent(*Client));
	ASSERT_TRUE(OldContent.IsValid());
	StandIn::SetViewportOverlay(Client, NewContent);
	Fade.AttachLayer();
	Tick();
	EXPECT_EQ(DescribeViewport(Client), "SZQFpsCounter@250 SZQTravelFadeLayer@260");
	// The same pointer as before: the layer was moved, not made anew.
	EXPECT_EQ(Fade.GetLayer(), Layer);
	EXPECT_TRUE(Layer->IsParentValid());
	// Neither the layer nor the counter may stay behind in the replaced overlay.
	EXPECT_EQ(OldContent->GetNumWidgets(), 0);

	// Ending takes the layer off; the counter stays until its mode returns to off.
	Fade.End();
	EXPECT_EQ(DescribeViewport(Client), "SZQFpsCounter@250");
	Overlay.Shutdown();
	EXPECT_EQ(DescribeViewport(Client), "");
}
