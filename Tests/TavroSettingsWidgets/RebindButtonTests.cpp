// The rebind button on the stand-in's UMG: slots it cannot rebind, the key it shows without a
// runtime or player, captures that end for it or for another slot, with or without a key, the
// capture's pulse under reduced motion, and its removal during a capture.
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Input/ZQInputService.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "StandIn/ObjectStandIn.h"
#include "StandIn/SlateStandIn.h"
#include "TavroRebindButton.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsSubsystem.h"
#include "UMG/ZQRebindButton.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"
#include "WidgetTestSupport.h"
#include "Widgets/SWindow.h"
#include "ZQValue.h"

using namespace WidgetTest;

namespace
{
	FPointerEvent LeftPress(const FVector2D& Position)
	{
		// The left button is both the pressed set and the effecting button. Click passes this same
		// event for the release too, so there the pressed set still holds the button.
		return FPointerEvent(0, Position, Position, {EKeys::LeftMouseButton}, EKeys::LeftMouseButton, 0.0f, FModifierKeysState());
	}
}

class FRebindButtonTest : public FWidgetTest
{
protected:
	void SetUp() override
	{
		FWidgetTest::SetUp();
		// The setting outlives one test, so its old value is kept here and put back in TearDown.
		// It is turned on before a test body can call StartBindingGame, so the runtime starts with
		// bindings managed.
		bSavedManage = ProjectSettings().bManageKeyBindings;
		ProjectSettings().bManageKeyBindings = true;
	}

	void TearDown() override
	{
		// The strong pointers are dropped before the base class tears down, so the recorder and
		// the input assets are no longer held while it runs. Jump dangles as soon as its asset is
		// collected and must not be used after this.
		Recorder.Reset();
		Assets.Reset();
		ProjectSettings().bManageKeyBindings = bSavedManage;
		FWidgetTest::TearDown();
	}

	// A game whose runtime manages the bindings of one mapping context (Jump on SpaceBar, E and the
	// pad's bottom face button), its player a Slate user of the viewport's window.
	FZQRuntime& StartBindingGame()
	{
		FZQRuntime& Runtime = StartRecipeGame(1);
		// The Slate user takes the player's controller id, which ties the keys sent through Slate
		// to this player.
		FSlateApplication::Get().RegisterNewUser(GetLocalPlayer(0)->GetControllerId());
		// The viewport client may be null, and so may its window; either leaves Window null and
		// skips the step. The Contains check keeps a window that Slate already lists from being
		// added twice.
		if (const TSharedPtr<SWindow> Window = GetViewportClient() ? GetViewportClient()->GetWindow() : nullptr)
		{
			if (!FSlateApplication::Get().GetTopLevelWindows().Contains(Window.ToSharedRef()))
			{
				FSlateApplication::Get().AddWindow(Window.ToSharedRef());
			}
		}
		Jump = MakeAction(TEXT("IA_Jump"));
		UInputMappingContext* Context = MakeContext(TEXT("IMC_Rebind"));
		// The order of these calls sets the slots the tests rely on: SpaceBar is keyboard slot 0
		// and E is slot 1, while the pad's button is slot 0 of its own device.
		Context->MapKey(Jump, EKeys::SpaceBar);
		Context->MapKey(Jump, EKeys::E);
		Context->MapKey(Jump, EKeys::Gamepad_FaceButton_Bottom);
		Runtime.GetInputService().Bridge.RememberContext(Context);
		// The rows are built from the remembered contexts, so this has to follow RememberContext.
		// A test that adds another context must build them again.
		Runtime.GetInputService().BuildBindableRows();
		return Runtime;
	}

	UInputAction* MakeAction(const TCHAR* Name)
	{
		// Each asset gets a package of its own, named after it: IA_Jump lives in
		// /Game/Input/IA_Jump. Names must therefore differ within a test.
		UInputAction* Action = NewObject<UInputAction>(CreatePackage(*(FString(TEXT("/Game/Input/")) + Name)), FName(Name), RF_Public);
		// Nothing else in the fixture holds the asset strongly, as Jump and the tests' locals are
		// raw pointers. This entry keeps it alive until TearDown.
		Assets.Add(TStrongObjectPtr<UObject>(Action));
		return Action;
	}

	UInputMappingContext* MakeContext(const TCHAR* Name)
	{
		UInputMappingContext* Context = NewObject<UInputMappingContext>(CreatePackage(*(FString(TEXT("/Game/Input/")) + Name)), FName(Name), RF_Public);
		Assets.Add(TStrongObjectPtr<UObject>(Context));
		return Context;
	}

	static void PaintFrame() { FSlateApplication::Get().Tick(ESlateTickType::Widgets); }

	// A button of the action's slot on the device made in the player, built.
	UTavroRebindButton* MakeButton(UInputAction* Action, ETavroInputDevice Device, int32 Slot, UObject* Outer)
	{
		// The outer decides whether the button has a player. A null outer puts it in the transient
		// package, where it finds none.
		UTavroRebindButton* Button = NewObject<UTavroRebindButton>(Outer ? Outer : GetTransientPackage());
		Button->Action = Action;
		Button->Device = Device;
		Button->KeySlot = Slot;
		// The action, device and slot are set first because TakeWidget builds the Slate chip from
		// them.
		Button->TakeWidget();
		return Button;
	}

	// The pointer is not checked, so the button must have been built, as MakeButton does, and not
	// released since.
	static SZQRebindButton& ChipOf(UTavroRebindButton& Button) { return *Button.GetButtonWidget(); }

	// Clicks the chip with the left mouse button inside it.
	static void Click(SZQRebindButton& Chip)
	{
		// The geometry is 104 by 40 at the origin with no scale, so the point (50, 20) used for
		// press and release falls inside it.
		const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(104.0, 40.0), FSlateLayoutTransform());
		Chip.OnMouseButtonDown(Geometry, LeftPress(FVector2D(50.0, 20.0)));
		Chip.OnMouseButtonUp(Geometry, LeftPress(FVector2D(50.0, 20.0)));
	}

	URuntimeTestCaptureRecorder& Record(UTavroRebindButton& Button)
	{
		// The recorder is made on first use and then shared, so buttons recorded in one test add
		// to the same lines. Call this once per button, since a dynamic delegate refuses the same
		// binding twice.
		if (!Recorder)
		{
			Recorder.Reset(NewObject<URuntimeTestCaptureRecorder>());
		}
		Button.OnRebound.AddDynamic(Recorder.Get(), &URuntimeTestCaptureRecorder::RecordRebound);
		return *Recorder;
	}

	TStrongObjectPtr<URuntimeTestCaptureRecorder> Recorder;
	UInputAction* Jump = nullptr;

private:
	TArray<TStrongObjectPtr<UObject>> Assets;
	bool bSavedManage = false;
};

TEST_F(FRebindButtonTest, ASlotBeyondItsRowOrALockedRowLooksDisabledAndDoesNotClick)
{
	FZQRuntime& Runtime = StartBindingGame();
	// Look is bound to the mouse's two axes, which no row can rebind.
	UInputAction* Look = MakeAction(TEXT("IA_Look"));
	UInputMappingContext* Axes = MakeContext(TEXT("IMC_Axes"));
	Axes->MapKey(Look, EKeys::Mouse2D);
	Runtime.GetInputService().Bridge.RememberContext(Axes);
	// StartBindingGame built the rows before Look's context was known, so they are built again to
	// give Look its locked row.
	Runtime.GetInputService().BuildBindableRows();
	UTavroSettingsPlayerSubsystem* Subsystem = UTavroSettingsPlayerSubsystem::Get(GetLocalPlayer(0));
	ASSERT_NE(Subsystem, nullptr);
	struct FCase
	{
		const char* Name;
		UInputAction* Action;
		ETavroInputDevice Device;
		int32 Slot;
		FKey Shown;
		bool bEnabled;
	};
	// Slots count from 0 within a device. Jump has two keyboard keys, so slot 2 has no key and is
	// disabled. Look's row shows its key, Mouse2D, yet is disabled too.
	const FCase Cases[] = {
		{"the first key", Jump, ETavroInputDevice::KeyboardMouse, 0, EKeys::SpaceBar, true},
		{"the second key", Jump, ETavroInputDevice::KeyboardMouse, 1, EKeys::E, true},
		{"a slot beyond the row's two", Jump, ETavroInputDevice::KeyboardMouse, 2, FKey(), false},
		{"the pad's key", Jump, ETavroInputDevice::Gamepad, 0, EKeys::Gamepad_FaceButton_Bottom, true},
		{"a locked row", Look, ETavroInputDevice::KeyboardMouse, 0, EKeys::Mouse2D, false},
		{"no action", nullptr, ETavroInputDevice::KeyboardMouse, 0, FKey(), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UTavroRebindButton* Button = MakeButton(Case.Action, Case.Device, Case.Slot, GetLocalPlayer(0));
		SZQRebindButton& Chip = ChipOf(*Button);
		EXPECT_EQ(Chip.GetView().Key, Case.Shown);
		EXPECT_EQ(Chip.GetView().bEnabled, Case.bEnabled);
		EXPECT_TRUE(Chip.GetSkin().IsValid());
		Click(Chip);
		// One flag answers three checks: an enabled chip starts a capture on the button and in the
		// subsystem, and a disabled one leaves both idle.
		EXPECT_EQ(Button->IsCapturing(), Case.bEnabled);
		EXPECT_EQ(Subsystem->IsCapturingKey(), Case.bEnabled);
		// Releasing the widget cancels the capture the click began, so the next case starts with
		// the subsystem idle.
		Button->ReleaseSlateResources(true);
		EXPECT_FALSE(Subsystem->IsCapturingKey());
	}
}

TEST_F(FRebindButtonTest, WithoutRuntimeOrPlayerItShowsTheMappedKeyAsText)
{
	// This test must not call StartBindingGame: with a started runtime the button would not fall
	// back to the mapped keys.
	ASSERT_EQ(UTavroSettingsSubsystem::GetStartedRuntime(), nullptr);
	UInputAction* Dash = MakeAction(TEXT("IA_Dash"));
	UInputMappingContext* Context = MakeContext(TEXT("IMC_Dash"));
	Context->MapKey(Dash, EKeys::LeftShift);
	// The pad's key sits between the two keyboard keys to show that slots are counted per device:
	// RightShift is the third mapping but keyboard slot 1.
	Context->MapKey(Dash, EKeys::Gamepad_RightShoulder);
	Context->MapKey(Dash, EKeys::RightShift);
	struct FCase
	{
		ETavroInputDevice Device;
		int32 Slot;
		FKey Shown;
	};
	const FCase Cases[] = {
		{ETavroInputDevice::KeyboardMouse, 0, EKeys::LeftShift},
		{ETavroInputDevice::KeyboardMouse, 1, EKeys::RightShift},
		{ETavroInputDevice::KeyboardMouse, 2, FKey()},
		{ETavroInputDevice::Gamepad, 0, EKeys::Gamepad_RightShoulder},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Slot);
		UTavroRebindButton* Button = MakeButton(Dash, Case.Device, Case.Slot, nullptr);
		SZQRebindButton& Chip = ChipOf(*Button);
		EXPECT_EQ(Chip.GetView().Key, Case.Shown);
		// Even slot 2, which has no key, stays enabled here, unlike a slot beyond its row when a
		// runtime manages the bindings.
		EXPECT_TRUE(Chip.GetView().bEnabled);
		EXPECT_FALSE(Chip.GetSkin().IsValid());
		EXPECT_EQ(Chip.GetView().UnboundText.ToString(), FString(TEXT("Unbound")));
		// Only its text is drawn: the key's long name, or the unbound text.
		FSlateWindowElementList Elements;
		StandIn::LayOutAndPaint(Chip, FVector2D(104.0, 40.0), 1.0f, Elements);
		ASSERT_EQ(Elements.Num(), 1);
		EXPECT_EQ(Elements.GetElement(0).FontInfo.TypefaceFontName, FName(TEXT("Regular")));
		// Without a player nothing captures.
		EXPECT_FALSE(Button->BeginCapture());
	}
}

TEST_F(FRebindButtonTest, ACaptureEndsOnlyForItsOwnSlotAndReportsOnlyANewKey)
{
	StartBindingGame();
	UTavroSettingsPlayerSubsystem* Subsystem = UTavroSettingsPlayerSubsystem::Get(GetLocalPlayer(0));
	ASSERT_NE(Subsystem, nullptr);
	UTavroRebindButton* Button = MakeButton(Jump, ETavroInputDevice::KeyboardMouse, 0, GetLocalPlayer(0));
	URuntimeTestCaptureRecorder& Rebound = Record(*Button);
	struct FStep
	{
		const char* Name;
		TFunction<void()> Do;
		bool bCapturing;
		TArray<FString> Lines;
	};
	// The steps run in order on one button, each starting from the state the last one left. Lines
	// is the whole record so far, not what a step adds, because the recorder is never cleared.
	const FStep Steps[] = {
		{"begun", [&]() { EXPECT_TRUE(Button->BeginCapture()); }, true, {}},
		{"begun again", [&]() { EXPECT_FALSE(Button->BeginCapture()); }, true, {}},
		{"another slot ended", [&]() { Subsystem->OnKeyCaptureFinished.Broadcast(Jump, ETavroInputDevice::KeyboardMouse, 1, true, EKeys::K); }, true, {}},
		{"the pad's slot ended", [&]() { Subsystem->OnKeyCaptureFinished.Broadcast(Jump, ETavroInputDevice::Gamepad, 0, true, EKeys::K); }, true, {}},
		{"cancelled", [&]() { Subsystem->CancelKeyCapture(); }, false, {}},
		{"begun and given K", [&]() {
			 EXPECT_TRUE(Button->BeginCapture());
			 // A widget tick runs between the start of the capture and the key, so the key arrives
			 // after a frame has passed.
			 PaintFrame();
			 StandIn::SendKeyDown(EKeys::K);
			 StandIn::SendKeyUp(EKeys::K);
		 }, false, {TEXT("rebound K")}},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		Step.Do();
		EXPECT_EQ(Button->IsCapturing(), Step.bCapturing);
		EXPECT_EQ(ChipOf(*Button).GetView().bCapturing, Step.bCapturing);
		EXPECT_EQ(Rebound.Lines, Step.Lines);
	}
	// The chip showed SpaceBar before; the finished capture has replaced it in slot 0.
	EXPECT_EQ(ChipOf(*Button).GetView().Key, EKeys::K);
}

TEST_F(FRebindButtonTest, ReducedMotionStopsThePulseAndItsRepaint)
{
	FZQRuntime& Runtime = StartBindingGame();
	struct FCase
	{
		bool bReduceMotion;
		bool bVolatile;
	};
	for (const FCase& Case : {FCase{false, true}, FCase{true, false}})
	{
		SCOPED_TRACE(Case.bReduceMotion);
		// The fact is set before the button is made and its capture begun. Both cases share one
		// runtime, so each writes its own value.
		Runtime.SetFactValue(TEXT("access.reduce_motion"), zq::Value::FromBool(Case.bReduceMotion));
		UTavroRebindButton* Button = MakeButton(Jump, ETavroInputDevice::KeyboardMouse, 0, GetLocalPlayer(0));
		ASSERT_TRUE(Button->BeginCapture());
		EXPECT_EQ(ChipOf(*Button).GetView().bReduceMotion, Case.bReduceMotion);
		// Slate repaints a volatile widget every frame instead of reusing its cached drawing. The
		// pulse needs that, while a still chip does not.
		EXPECT_EQ(ChipOf(*Button).IsVolatile(), Case.bVolatile);
		Button->ReleaseSlateResources(true);
	}
}

TEST_F(FRebindButtonTest, RemovedDuringItsCaptureItCancelsItOnTheNextTickWhileGarbageIsCollected)
{
	StartBindingGame();
	UTavroSettingsPlayerSubsystem* Subsystem = UTavroSettingsPlayerSubsystem::Get(GetLocalPlayer(0));
	ASSERT_NE(Subsystem, nullptr);
	// An idle button's removal cancels another's capture not.
	UTavroRebindButton* Idle = MakeButton(Jump, ETavroInputDevice::KeyboardMouse, 1, GetLocalPlayer(0));
	UTavroRebindButton* Capturing = MakeButton(Jump, ETavroInputDevice::KeyboardMouse, 0, GetLocalPlayer(0));
	ASSERT_TRUE(Capturing->BeginCapture());
	// Slot 1 belongs to the same action and device as the capturing slot 0, yet its release leaves
	// the subsystem's capture running.
	Idle->ReleaseSlateResources(true);
	EXPECT_TRUE(Subsystem->IsCapturingKey());
	Capturing->ReleaseSlateResources(true);
	EXPECT_FALSE(Subsystem->IsCapturingKey());
	EXPECT_FALSE(Capturing->IsCapturing());

	// During garbage collection the cancel waits for the next tick.
	Capturing->TakeWidget();
	ASSERT_TRUE(Capturing->BeginCapture());
	StandIn::SetGarbageCollecting(true);
	Capturing->ReleaseSlateResources(true);
	// The flag covers only the release. The button has stopped capturing at once, but the
	// subsystem still holds the capture until the tick below cancels it.
	StandIn::SetGarbageCollecting(false);
	EXPECT_TRUE(Subsystem->IsCapturingKey());
	EXPECT_FALSE(Capturing->IsCapturing());
	Tick();
	EXPECT_FALSE(Subsystem->IsCapturingKey());
}
