// The style overlay: when a request opens it and when it is dropped, its keys and the keys' releases,
// its clicks, its upkeep (the last menu screen, a fade, a cleared viewport), the version badge and the
// prompts that follow the device.
#include "DemoTest.h"
#include "Flow/ZQTravelFade.h"
#include "Framework/Application/IInputProcessor.h"
#include "Input/ZQInputService.h"
#include "StandIn/EngineStandIn.h"
#include "StandIn/OptionalPluginsStandIn.h"
#include "StandIn/PluginStandIn.h"
#include "ZQRuntimeHooks.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
	// Registered after the demo's pre-processor: it hears what the demo lets through to the menus.
	class FKeyWitness final : public IInputProcessor
	{
	public:
		void Tick(const float, FSlateApplication&, TSharedRef<ICursor>) override {}
		bool HandleKeyDownEvent(FSlateApplication&, const FKeyEvent& Event) override
		{
			Heard.Add(TEXT("down ") + Event.GetKey().ToString());
			return false;
		}
		bool HandleKeyUpEvent(FSlateApplication&, const FKeyEvent& Event) override
		{
			Heard.Add(TEXT("up ") + Event.GetKey().ToString());
			return false;
		}
		TArray<FString> Heard;
	};
}

class FDemoOverlayTest : public FDemoTest
{
protected:
	TSharedRef<FKeyWitness> AddWitness()
	{
		const TSharedRef<FKeyWitness> Witness = MakeShared<FKeyWitness>();
		FSlateApplication::Get().RegisterInputPreProcessor(Witness);
		return Witness;
	}
};

TEST_F(FDemoOverlayTest, ARequestOpensTheOverlayOnlyOverAMenuWhenNothingElseIsUp)
{
	struct FCase
	{
		const char* Name;
		std::function<void(FDemoOverlayTest&)> Arrange;
		bool bOpens;
	};
	const FCase Cases[] = {
		{"over the pause menu", [](FDemoOverlayTest& Test) { Test.Push(ETavroScreen::PauseMenu); }, true},
		{"over the main menu", [](FDemoOverlayTest& Test) { Test.Push(ETavroScreen::MainMenu); }, true},
		{"over no screen", [](FDemoOverlayTest&) {}, false},
		{"under a dialog", [](FDemoOverlayTest& Test) { Test.Push(ETavroScreen::PauseMenu); Test.Push(ETavroScreen::Dialog); }, false},
		{"while the player captures a key", [](FDemoOverlayTest& Test) {
			 Test.Push(ETavroScreen::PauseMenu);
			 // A capture running for the player, as the input service records one.
			 FZQKeyCapture& Capture = RequireEngineRuntime().GetInputService().Bridge.FindOrAddPlayer(Test.Player().GetLocalPlayer()).KeyCapture;
			 Capture.CaptureState = 1;
			 Capture.RowId = TEXT("move.jump");
			 ASSERT_TRUE(Test.Player().IsCapturingKey());
		 }, false},
		{"during a travel fade", [](FDemoOverlayTest& Test) {
			 Test.Push(ETavroScreen::PauseMenu);
			 Test.Menu().GetMenuController()->GetTravelFade()->SetFade(FZQTravelFade::EState::FadingOut, 0.4f);
		 }, false},
		{"while the loading screen shows", [](FDemoOverlayTest& Test) {
			 Test.Push(ETavroScreen::PauseMenu);
			 // The loading-screen plugin shows its screen.
			 StandIn::RegisterLoadingScreenBridge(StandIn::ELoadingScreenBridge::Conforming);
			 StandIn::RegisterLoadingScreenOwnerFeature();
			 StandIn::GetLoadingScreenBridgeState().bVisible = true;
		 }, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		StartDemo();
		ASSERT_TRUE(Demo().IsReady());
		Case.Arrange(*this);
		RequestOverlay();
		EXPECT_EQ(Overlay().IsShown(), Case.bOpens);
		// A dropped request is not remembered.
		Menu().GetMenuController()->GetTravelFade()->End();
		StandIn::GetLoadingScreenBridgeState().bVisible = false;
		Tick();
		EXPECT_EQ(Overlay().IsShown(), Case.bOpens);
		StopGame();
	}
}

TEST_F(FDemoOverlayTest, ARequestBeforeTheGameIsReadyIsDropped)
{
	// Fewer than three ready ticks.
	StartGame(1);
	Push(ETavroScreen::PauseMenu);
	RequestOverlay();
	EXPECT_FALSE(Demo().IsReady());
	EXPECT_FALSE(Overlay().IsShown());
	TickFrames(3);
	EXPECT_TRUE(Demo().IsReady());
	EXPECT_FALSE(Overlay().IsShown());
	StopGame();

	// A main menu that the project enables is waited for up to 15 seconds (here it is closed as
	// soon as the menu flow opens it).
	GetMutableDefault<UTavroSettingsProjectSettings>()->bMainMenu = true;
	StartGame(1);
	Push(ETavroScreen::PauseMenu);
	const auto FramesWithoutMainMenu = [this](int32 Frames) {
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			Tick();
			Player().CloseScreensOfKind(ETavroScreen::MainMenu, ETavroScreenCloseReason::Code);
		}
	};
	FramesWithoutMainMenu(14 * 60);
	RequestOverlay();
	EXPECT_FALSE(Demo().IsReady());
	EXPECT_FALSE(Overlay().IsShown());
	FramesWithoutMainMenu(90);
	EXPECT_TRUE(Demo().IsReady());
	EXPECT_FALSE(Overlay().IsShown());
	RequestOverlay();
	EXPECT_TRUE(Overlay().IsShown());
	StopGame();

	// The main menu opening ends the wait at once.
	StartGame(1);
	Push(ETavroScreen::MainMenu);
	TickFrames(3);
	EXPECT_TRUE(Demo().IsReady());
	StopGame();
	// The menu flow opens it by itself in the first world of the game.
	StartGame(1);
	TickFrames(8);
	EXPECT_TRUE(Player().IsScreenOpen(ETavroScreen::MainMenu));
	EXPECT_TRUE(Demo().IsReady());
}

TEST_F(FDemoOverlayTest, KeysMoveApplyAndCloseAndTheMenuBehindHearsNone)
{
	StartDemo();
	Push(ETavroScreen::PauseMenu);
	RequestOverlay();
	ASSERT_TRUE(Overlay().IsShown());
	EXPECT_EQ(Overlay().GetSelectedIndex(), 1);
	const TSharedRef<FKeyWitness> Witness = AddWitness();
	int32 Reloads = 0;
	const FDelegateHandle Hook = FZQRuntimeHooks::Subscribe(FSimpleDelegate::CreateLambda([&Reloads]() { ++Reloads; }));

	const struct
	{
		const char* Step;
		FKey Key;
		bool bDown;
		bool bRepeat;
		int32 Selected;
		const char* Theme;
		bool bShown;
	} Steps[] = {
		{"Down", EKeys::Down, true, false, 2, "noir", true},
		{"Down held", EKeys::Down, true, true, 3, "noir", true},
		{"Down held", EKeys::Down, true, true, 4, "noir", true},
		{"Down released", EKeys::Down, false, false, 4, "noir", true},
		{"Up on the pad", EKeys::Gamepad_DPad_Up, true, false, 3, "noir", true},
		{"Enter", EKeys::Enter, true, false, 3, "holo", true},
		{"Enter held", EKeys::Enter, true, true, 3, "holo", true},
		{"Enter released", EKeys::Enter, false, false, 3, "holo", true},
		{"an unbound key", EKeys::F, true, false, 3, "holo", true},
		{"Escape held before its press closes nothing", EKeys::Escape, true, true, 3, "holo", true},
		{"Escape", EKeys::Escape, true, false, 3, "holo", false},
		{"Escape released after the close", EKeys::Escape, false, false, 3, "holo", false},
		{"F released after the close", EKeys::F, false, false, 3, "holo", false},
	};
	for (const auto& Step : Steps)
	{
		SCOPED_TRACE(Step.Step);
		const bool bHandled = Step.bDown ? StandIn::SendKeyDown(Step.Key, FModifierKeysState(), Step.bRepeat) : StandIn::SendKeyUp(Step.Key);
		EXPECT_TRUE(bHandled);
		EXPECT_EQ(Overlay().GetSelectedIndex(), Step.Selected);
		EXPECT_EQ(DemoTest::U8(GetDefault<UTavroSettingsProjectSettings>()->Theme), Step.Theme);
		EXPECT_EQ(Overlay().IsShown(), Step.bShown);
	}
	EXPECT_EQ(Reloads, 1);
	EXPECT_TRUE(Witness->Heard.IsEmpty()) << DemoTest::U8(FString::Join(Witness->Heard, TEXT(", ")));
	EXPECT_TRUE(GetPlayerController(0) && StandIn::GetReceivedInput(GetPlayerController(0)).IsEmpty());

	// Closed, the overlay lets keys through; a key pressed then is released normally.
	StandIn::SendKeyDown(EKeys::G);
	StandIn::SendKeyUp(EKeys::G);
	// A key pressed before the overlay opened is swallowed only while the overlay is shown.
	StandIn::SendKeyDown(EKeys::H);
	RequestOverlay();
	ASSERT_TRUE(Overlay().IsShown());
	EXPECT_TRUE(StandIn::SendKeyUp(EKeys::H));
	EXPECT_EQ(DemoTest::U8(FString::Join(Witness->Heard, TEXT(", "))), "down G, up G, down H");
	FZQRuntimeHooks::RemoveHook(Hook);
	FSlateApplication::Get().UnregisterInputPreProcessor(Witness);
}

TEST_F(FDemoOverlayTest, SelectionWrapsBothWays)
{
	StartDemo(TEXT("vanguard"));
	Push(ETavroScreen::PauseMenu);
	RequestOverlay();
	ASSERT_EQ(Overlay().GetSelectedIndex(), 0);
	const struct
	{
		int32 Step;
		int32 Selected;
	} Steps[] = {{-1, 19}, {1, 0}, {1, 1}, {-2, 19}, {21, 0}, {-41, 19}};
	for (const auto& Step : Steps)
	{
		Overlay().MoveSelection(Step.Step);
		EXPECT_EQ(Overlay().GetSelectedIndex(), Step.Selected) << Step.Step;
	}
	// Moving only highlights.
	EXPECT_EQ(DemoTest::U8(GetDefault<UTavroSettingsProjectSettings>()->Theme), "vanguard");
	// A theme outside the list selects row 0 and marks no row in use.
	Overlay().SetShown(false);
	GetMutableDefault<UTavroSettingsProjectSettings>()->Theme = TEXT("mine");
	Overlay().MoveSelection(5);
	Overlay().SetShown(true);
	EXPECT_EQ(Overlay().GetSelectedIndex(), 0);
}

TEST_F(FDemoOverlayTest, ClicksOnRowsApplyWithTheLeftButtonAndAClickAroundThePanelClosesIt)
{
	StartDemo();
	Push(ETavroScreen::PauseMenu);
	RequestOverlay();
	Tick();
	ASSERT_TRUE(Overlay().IsShown());
	ASSERT_EQ(Overlay().GetRowWidgets().Num(), 20);
	const FVector2D Row5 = CentreOf(Overlay().GetRowWidgets()[5]);

	// Hovering highlights without applying.
	StandIn::SendMouseMove(Row5);
	EXPECT_EQ(Overlay().GetSelectedIndex(), 5);
	EXPECT_EQ(DemoTest::U8(GetDefault<UTavroSettingsProjectSettings>()->Theme), "noir");
	// A right click is handled and applies nothing.
	EXPECT_TRUE(StandIn::SendMouseButtonDown(EKeys::RightMouseButton));
	StandIn::SendMouseButtonUp(EKeys::RightMouseButton);
	EXPECT_EQ(DemoTest::U8(GetDefault<UTavroSettingsProjectSettings>()->Theme), "noir");
	// A left click applies; the panel stays open and is rebuilt with the new style in use.
	EXPECT_TRUE(StandIn::SendMouseButtonDown(EKeys::LeftMouseButton));
	StandIn::SendMouseButtonUp(EKeys::LeftMouseButton);
	EXPECT_EQ(DemoTest::U8(GetDefault<UTavroSettingsProjectSettings>()->Theme), "paper");
	EXPECT_TRUE(Overlay().IsShown());
	Tick();

	// A click on the card's title does not close the panel; one on the screen around it does, and
	// does not reach the menu behind.
	const FGeometry& Card = Overlay().GetPanelCard()->GetPaintSpaceGeometry();
	StandIn::SendMouseMove(Card.LocalToAbsolute(FVector2D(40.0, 40.0)));
	StandIn::SendMouseButtonDown(EKeys::LeftMouseButton);
	StandIn::SendMouseButtonUp(EKeys::LeftMouseButton);
	EXPECT_TRUE(Overlay().IsShown());
	StandIn::SendMouseMove(FVector2D(300.0, 800.0));
	EXPECT_TRUE(StandIn::SendMouseButtonDown(EKeys::LeftMouseButton));
	StandIn::SendMouseButtonUp(EKeys::LeftMouseButton);
	EXPECT_FALSE(Overlay().IsShown());
	EXPECT_EQ(DemoTest::U8(GetDefault<UTavroSettingsProjectSettings>()->Theme), "paper");
}

TEST_F(FDemoOverlayTest, TheOverlayClosesWithTheLastMenuScreenAndComesBackAfterTheViewportWasCleared)
{
	StartDemo();
	const int32 Pause = Push(ETavroScreen::PauseMenu);
	const int32 Settings = Push(ETavroScreen::Settings);
	RequestOverlay();
	ASSERT_TRUE(Overlay().IsShown());
	Close(Settings);
	Tick();
	EXPECT_TRUE(Overlay().IsShown());
	Close(Pause);
	Tick();
	EXPECT_FALSE(Overlay().IsShown());

	// A fade closes it too.
	Push(ETavroScreen::PauseMenu);
	RequestOverlay();
	ASSERT_TRUE(Overlay().IsShown());
	Menu().GetMenuController()->GetTravelFade()->SetFade(FZQTravelFade::EState::HeldBlack, 1.0f);
	Tick();
	EXPECT_FALSE(Overlay().IsShown());
	Menu().GetMenuController()->GetTravelFade()->End();

	// The viewport's widgets cleared: back on the next tick at its z order, as it was.
	RequestOverlay();
	ASSERT_TRUE(Overlay().IsShown());
	const TSharedRef<SWidget> Widget = Demo().GetOverlay().ToSharedRef();
	GetViewportClient()->RemoveAllViewportWidgets();
	EXPECT_FALSE(Widget->GetParentWidget().IsValid());
	Tick();
	int32 Found = 0;
	for (const StandIn::FViewportContent& Content : StandIn::GetViewportContent(GetViewportClient()))
	{
		if (Content.Widget == Widget)
		{
			++Found;
			EXPECT_EQ(Content.ZOrder, 255);
		}
	}
	EXPECT_EQ(Found, 1);
	EXPECT_TRUE(Overlay().IsShown());
	EXPECT_EQ(Demo().GetOverlay().Get(), &Widget.Get());
}

TEST_F(FDemoOverlayTest, TheVersionBadgeShowsOnTheMainMenuOnly)
{
	StartDemo();
	const struct
	{
		const char* Step;
		std::function<void(FDemoOverlayTest&, TArray<int32>&)> Act;
		bool bBadge;
	} Steps[] = {
		{"no screen", [](FDemoOverlayTest&, TArray<int32>&) {}, false},
		{"the pause menu", [](FDemoOverlayTest& Test, TArray<int32>& Ids) { Ids.Add(Test.Push(ETavroScreen::PauseMenu)); }, false},
		{"the main menu", [](FDemoOverlayTest& Test, TArray<int32>& Ids) { Test.Close(Ids.Pop()); Ids.Add(Test.Push(ETavroScreen::MainMenu)); }, true},
		{"settings over the main menu", [](FDemoOverlayTest& Test, TArray<int32>& Ids) { Ids.Add(Test.Push(ETavroScreen::Settings)); }, false},
		{"the settings closed", [](FDemoOverlayTest& Test, TArray<int32>& Ids) { Test.Close(Ids.Pop()); }, true},
		{"a fade", [](FDemoOverlayTest& Test, TArray<int32>&) { Test.Menu().GetMenuController()->GetTravelFade()->SetFade(FZQTravelFade::EState::FadingOut, 0.2f); }, false},
	};
	TArray<int32> Ids;
	for (const auto& Step : Steps)
	{
		SCOPED_TRACE(Step.Step);
		Step.Act(*this, Ids);
		Tick();
		EXPECT_EQ(Overlay().IsVersionBadgeShown(), Step.bBadge);
	}
}

TEST_F(FDemoOverlayTest, TheVersionIsTheDescriptorsVersionName)
{
	StartGame(1);
	EXPECT_EQ(DemoTest::U8(UTavroDemoSubsystem::GetPluginVersion()), "0.1");
	// A descriptor without a version name, and no plugin at all.
	StandIn::AddPlugin(TEXT("TavroSettings"), GetRootDir() / TEXT("NoDescriptor"));
	EXPECT_EQ(DemoTest::U8(UTavroDemoSubsystem::GetPluginVersion()), "1.0.0");
	StandIn::RemovePlugin(TEXT("TavroSettings"));
	EXPECT_EQ(DemoTest::U8(UTavroDemoSubsystem::GetPluginVersion()), "1.0.0");
}

TEST_F(FDemoOverlayTest, PromptsFollowTheDeviceWithinATick)
{
	StartDemo();
	Push(ETavroScreen::PauseMenu);
	RequestOverlay();
	ASSERT_TRUE(Overlay().IsShown());
	EXPECT_FALSE(Overlay().ShowsControllerPrompts());
	FZQInputService& Input = RequireEngineRuntime().GetInputService();
	const int32 User = GetLocalPlayer(0)->GetPlatformUserId().GetInternalId();
	Input.SetUserDevice(User, 1, 0);
	Tick();
	EXPECT_TRUE(Overlay().ShowsControllerPrompts());
	Input.SetUserDevice(User, 0, 0);
	Tick();
	EXPECT_FALSE(Overlay().ShowsControllerPrompts());
}
