// The settings menu's teardown: a key capture the menu started ends, at once or, during garbage
// collection, on the next tick; widgets of its tree that outlive it read their defaults and draw
// nothing.
#include "Input/ZQInputService.h"
#include "Rendering/DrawElements.h"
#include "SettingsMenuTest.h"
#include "StandIn/ObjectStandIn.h"
#include "StandIn/SlateCoreStandIn.h"
#include "UI/SZQBackdrop.h"
#include "UI/SZQToastStack.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Text/STextBlock.h"

class FMenuTeardownTest : public FSettingsMenuTest
{
protected:
	// A capture running for the player's entry (null: the shared values' player), as the input
	// service records one.
	static void StartCapture(FZQRuntime& Runtime, ULocalPlayer* Player)
	{
		FZQKeyCapture& Capture = Runtime.GetInputService().Bridge.FindOrAddPlayer(Player).KeyCapture;
		Capture.CaptureState = 1;
		Capture.RowId = TEXT("move.jump");
	}
};

TEST_F(FMenuTeardownTest, ACaptureTheMenuStartedEndsWithItAndDuringGarbageCollectionOnTheNextTick)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, MenuTest::Recipe);
	FZQInputService& Input = Runtime.GetInputService();
	struct FCase
	{
		const char* Name;
		bool bPlayer;
		// The menu started the capture (another widget did when false).
		bool bOurs;
		bool bDuringCollection;
		// Capturing right after the menu went, and after the next tick.
		bool bAfterTeardown;
		bool bAfterTick;
	};
	const FCase Cases[] = {
		{"ours", false, true, false, false, false},
		{"ours, a player's", true, true, false, false, false},
		{"ours, during garbage collection", false, true, true, true, false},
		{"ours, a player's, during garbage collection", true, true, true, true, false},
		{"another widget's", false, false, false, true, true},
		{"another widget's, during garbage collection", true, false, true, true, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ULocalPlayer* const Player = Case.bPlayer ? GetLocalPlayer(0) : nullptr;
		TSharedPtr<SZQMenu> Menu = MakeMenu(&Runtime, Player);
		StartCapture(Runtime, Player);
		Frame(*Menu);
		FZQMenuCore& Core = CoreOf(*Menu);
		EXPECT_EQ(Core.ModalKind, 2) << "the capture's question shows";
		Core.bCaptureOurs = Case.bOurs;
		StandIn::SetGarbageCollecting(Case.bDuringCollection);
		Menu.Reset();
		StandIn::SetGarbageCollecting(false);
		EXPECT_EQ(Input.IsCapturing(Player), Case.bAfterTeardown);
		Tick();
		EXPECT_EQ(Input.IsCapturing(Player), Case.bAfterTick);
		Input.CancelKeyCapture(Player);
	}
}

TEST_F(FMenuTeardownTest, AMenuThatOpensEndsACaptureLeftRunningForItsPlayer)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, MenuTest::Recipe);
	ULocalPlayer* const Player = GetLocalPlayer(0);
	StartCapture(Runtime, Player);
	const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, Player);
	EXPECT_FALSE(Runtime.GetInputService().IsCapturing(Player));
}

TEST_F(FMenuTeardownTest, WidgetsOfTheTreeKeptPastTheMenuReadTheirDefaultsAndDrawNothing)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, MenuTest::Recipe);
	for (const bool bFixedDesign : {false, true})
	{
		SCOPED_TRACE(bFixedDesign ? "fixed design" : "scaled to the screen");
		MenuTest::FMenuOptions Options;
		Options.bFixedDesign = bFixedDesign;
		TSharedPtr<SZQMenu> Menu = MakeMenu(&Runtime, nullptr, Options);
		const FVector2D Pixels(1280.0, 720.0);
		FSlateWindowElementList Elements;
		Frame(*Menu, Pixels);
		StandIn::LayOutAndPaint(*Menu, Pixels, 1.0f, Elements);
		EXPECT_GT(Elements.Num(), 0) << "the menu draws while it lives";

		// What a parent of the tree, or another owner, might still hold.
		const TSharedRef<SWidget> Tree = Menu->GetChildren()->GetChildAt(0);
		const FZQMenuCore& Core = CoreOf(*Menu);
		const TSharedPtr<SBox> DetailArea = Core.DetailArea;
		const TSharedPtr<STextBlock> Title = Core.DetailTitle;
		const TSharedPtr<SZQBackdrop> Backdrop = Core.Backdrop;
		const TSharedPtr<SZQToastStack> Toasts = Core.ToastStack;
		Menu.Reset();

		const TSharedRef<SWidget> KeptWidgets[] = {Tree, DetailArea.ToSharedRef(), Title.ToSharedRef(), Backdrop.ToSharedRef()};
		for (const TSharedRef<SWidget>& Kept : KeptWidgets)
		{
			FSlateWindowElementList After;
			StandIn::LayOutAndPaint(*Kept, Pixels, 1.0f, After);
			StandIn::LayOutAndPaint(*Kept, Pixels, 1.0f, After);
			EXPECT_EQ(After.Num(), 0);
		}
		EXPECT_TRUE(Title->GetText().IsEmpty());
		// A fixed design has no stack of its own.
		EXPECT_EQ(Toasts.IsValid(), !bFixedDesign);
		EXPECT_EQ(Toasts ? Toasts->GetSafeArea() : FMargin(), FMargin());
		DetailArea->SlatePrepass(1.0f);
		EXPECT_EQ(DetailArea->GetDesiredSize(), FVector2D(0.0, 0.0));
	}
}
