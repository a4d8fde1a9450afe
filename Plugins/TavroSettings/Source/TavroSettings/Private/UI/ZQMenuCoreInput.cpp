// The settings menu's input entry points: keys and the left stick routed by the menu's state (a
// dialog, a key capture, the inline modal, the row list), the input method they publish, and the
// menu's keyboard focus; leaving the menu and losing the pointer's capture end the pointer state.
#include "UI/ZQMenuCore.h"

#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "Input/Events.h"
#include "Input/ZQInputService.h"
#include "Runtime/ZQRuntime.h"
#include "UI/ZQMenuKeys.h"
#include "UI/ZQPadFamily.h"
#include "Widgets/SWidget.h"

namespace
{
	// The gap between the two thresholds stops a wavering stick from stepping twice: after firing
	// at 0.5 it must fall below 0.35 to be armed again, so moving between 0.45 and 0.52 gives one
	// step.
	constexpr float MenuStickArmBelow = 0.35f;
	constexpr float MenuStickFireAt = 0.5f;

	bool IsMenuKeyOf(const FKey& Key, std::initializer_list<FKey> Keys)
	{
		for (const FKey& Each : Keys)
		{
			if (Key == Each)
			{
				return true;
			}
		}
		return false;
	}

	EUINavigationAction MenuNavigationActionOf(const FKeyEvent& Event)
	{
		// Without Slate no key maps to an action, and the callers' own key lists decide alone.
		return FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetNavigationActionFromKey(Event) : EUINavigationAction::Invalid;
	}
}

void FZQMenuCore::FocusForUser(int32 User)
{
	FocusUserIndex = User;
	// A refused focus request leaves bFocusPending set. A negative user asks for focus as user 0,
	// while FocusUserIndex keeps the number it was given.
	bFocusPending = FSlateApplication::IsInitialized() && !FSlateApplication::Get().SetUserFocus(uint32(FMath::Max(User, 0)), Owner->AsShared(), EFocusCause::SetDirectly);
}

// Publishes the tracker's method as three facts of which at most one is true: 0 is mouse, 1
// keyboard and 2 gamepad. Call it after the tracker has reported a change.
void FZQMenuCore::SetInputDevice()
{
	const uint8 Method = DeviceTracker.Method;
	if (Runtime)
	{
		SetMenuFact(TEXT("input.gamepad"), zq::Value::FromBool(Method == 2));
		SetMenuFact(TEXT("input.keyboard"), zq::Value::FromBool(Method == 1));
		SetMenuFact(TEXT("input.mouse"), zq::Value::FromBool(Method == 0));
	}
	// A pointer left lying over the menu must not keep a row or button highlighted once keys or a
	// pad are in use.
	if (Method != 0)
	{
		HoverRow = -1;
		bHoverValid = false;
		HoverTargetKind = 0;
		HoverTargetIndex = -1;
		ModalHoveredButton = -1;
	}
	// Row conditions may read the facts just written.
	bRowsDirty = true;
	if (FSlateApplication::IsInitialized())
	{
		// The pointer may not have moved, so Slate is told to ask for the cursor again.
		FSlateApplication::Get().QueryCursor();
	}
}

void FZQMenuCore::NoteGamepadDevice(FInputDeviceId Device, bool bForce)
{
	// The same device is not looked up again unless forced, which the callers do when the input
	// method has just changed.
	if (Device.GetId() == ControllerIndex && !bForce)
	{
		return;
	}
	ControllerIndex = Device.GetId();
	NextGlyphCheckTime = Now + 1.0;
	const ULocalPlayer* const LivePlayer = GetPlayer();
	const FPlatformUserId User = LivePlayer ? LivePlayer->GetPlatformUserId() : FPlatformUserId::CreateFromInternalId(-1);
	GlyphFamily = ZQGlyphs::GetPlatformPadFamily(User, Device);
}

FReply FZQMenuCore::HandleKeyDown(const FKeyEvent& KeyEvent)
{
	// A ControllerId of 0 or more limits the menu to that user; a negative one accepts input from
	// any user.
	if (!Runtime || bClosing || (ControllerId >= 0 && int32(KeyEvent.GetUserIndex()) != ControllerId))
	{
		return FReply::Unhandled();
	}
	const FKey Key = KeyEvent.GetKey();
	// The tracker runs before the ignored-key test, so it sees those keys as well.
	const bool bMethodChanged = DeviceTracker.HandleKeyDown(KeyEvent);
	if (Key.IsGamepadKey())
	{
		NoteGamepadDevice(KeyEvent.GetInputDeviceId(), bMethodChanged);
	}
	if (bMethodChanged)
	{
		SetInputDevice();
	}
	if (ZQKeys::IsIgnoredKey(KeyEvent))
	{
		return FReply::Unhandled();
	}
	const EUINavigationAction Action = MenuNavigationActionOf(KeyEvent);
	const bool bBack = Action == EUINavigationAction::Back || IsMenuKeyOf(Key, {EKeys::Escape, EKeys::Gamepad_FaceButton_Right, EKeys::Gamepad_Special_Right});
	const bool bAccept = Action == EUINavigationAction::Accept || IsMenuKeyOf(Key, {EKeys::Enter, EKeys::SpaceBar, EKeys::Gamepad_FaceButton_Bottom});

	if (DialogKind != 0)
	{
		// The dialog widget has focus and answers its own keys; only a back key reaches the menu.
		if (!KeyEvent.IsRepeat() && (Action == EUINavigationAction::Back || IsMenuKeyOf(Key, {EKeys::Escape, EKeys::Gamepad_Special_Right})))
		{
			Back();
		}
		return FReply::Handled();
	}

	ULocalPlayer* const LivePlayer = GetPlayer();
	FZQInputService& Input = Runtime->GetInputService();
	// This comes before the modal's own keys because a waiting capture must get the raw key: Enter
	// or an arrow may be the key the player wants to bind. In any other capture state the key
	// falls through and works the modal's buttons.
	if (Input.IsCapturing(LivePlayer) || ModalKind == 2 || ModalKind == 3)
	{
		if (Input.GetCapture(LivePlayer).CaptureState == 1)
		{
			HandleCaptureResult(KeyEvent);
			return FReply::Handled();
		}
	}
	if (ModalKind != 0)
	{
		HandleModalKeyDown(KeyEvent, Action);
		return FReply::Handled();
	}
	if (KeyEvent.IsRepeat())
	{
		// Held keys repeat through the menu's own navigation repeat.
		return FReply::Handled();
	}

	// Direction codes are 1 up, 2 down, 3 left, 4 right, 5 page up and 6 page down. Home and End
	// pass 7 and 8 straight to MoveFocus, since repeating them would gain nothing.
	const auto MoveAndRepeat = [this, &Key](uint8 Direction) {
		MoveFocus(Direction, false);
		StartNavRepeat(Key, Direction);
	};
	const int32 PageCount = PageList.Pages.Num();
	if (bBack)
	{
		LeaveOrClose();
	}
	else if (bAccept)
	{
		Confirm(FocusedRow, false);
	}
	else if (IsMenuKeyOf(Key, {EKeys::Up, EKeys::Gamepad_DPad_Up}))
	{
		MoveAndRepeat(1);
	}
	else if (IsMenuKeyOf(Key, {EKeys::Down, EKeys::Gamepad_DPad_Down}))
	{
		MoveAndRepeat(2);
	}
	else if (IsMenuKeyOf(Key, {EKeys::Left, EKeys::Gamepad_DPad_Left}))
	{
		MoveAndRepeat(3);
	}
	else if (IsMenuKeyOf(Key, {EKeys::Right, EKeys::Gamepad_DPad_Right}))
	{
		MoveAndRepeat(4);
	}
	else if (IsMenuKeyOf(Key, {EKeys::PageUp, EKeys::Gamepad_LeftTrigger}))
	{
		MoveAndRepeat(5);
	}
	else if (IsMenuKeyOf(Key, {EKeys::PageDown, EKeys::Gamepad_RightTrigger}))
	{
		MoveAndRepeat(6);
	}
	else if (Key == EKeys::Home)
	{
		MoveFocus(7, false);
	}
	else if (Key == EKeys::End)
	{
		MoveFocus(8, false);
	}
	else if (IsMenuKeyOf(Key, {EKeys::Q, EKeys::Gamepad_LeftShoulder}))
	{
		if (PageCount >= 2)
		{
			// Adding PageCount keeps the left side of the modulo from going negative: from page 0
			// of 4, (0 - 1 + 4) % 4 gives 3.
			SwitchPage((CurrentPageIndex - 1 + PageCount) % PageCount, -1);
		}
	}
	else if (IsMenuKeyOf(Key, {EKeys::E, EKeys::Gamepad_RightShoulder}))
	{
		if (PageCount >= 2)
		{
			SwitchPage((CurrentPageIndex + 1) % PageCount, 1);
		}
	}
	else if (IsMenuKeyOf(Key, {EKeys::BackSpace, EKeys::Delete, EKeys::Gamepad_FaceButton_Left}))
	{
		ResetRow(FocusedRow);
	}
	else if (IsMenuKeyOf(Key, {EKeys::Tab, EKeys::Gamepad_FaceButton_Top}))
	{
		ApplyPending();
	}
	else if (IsMenuKeyOf(Key, {EKeys::R, EKeys::Gamepad_Special_Left}))
	{
		AskResetPage();
	}
	else if (IsMenuKeyOf(Key, {EKeys::I, EKeys::Gamepad_RightThumbstick}) && ShouldShowInfoPrompt())
	{
		// When the info prompt is not shown, these keys fail the condition and are treated like
		// any unused key.
		SetDetailOpen(!bDetailOpen, true);
	}
	else if (!bFullScreen && !FZQInputDeviceTracker::IsNavigationGamepadKey(Key))
	{
		// An embedded menu leaves the keys it has no use for to the game.
		return FReply::Unhandled();
	}
	// A full-screen menu also swallows keys it has no use for, so they do not reach the game
	// behind it.
	return FReply::Handled();
}

FReply FZQMenuCore::HandleKeyUp(const FKeyEvent& KeyEvent)
{
	if (!Runtime || bClosing || (ControllerId >= 0 && int32(KeyEvent.GetUserIndex()) != ControllerId))
	{
		return FReply::Unhandled();
	}
	// Stopped before the ignored-key test, so releasing an ignored key still ends its repeat.
	if (bNavRepeat && KeyEvent.GetKey() == NavRepeatKey)
	{
		bNavRepeat = false;
	}
	if (ZQKeys::IsIgnoredKey(KeyEvent))
	{
		return FReply::Unhandled();
	}
	return bFullScreen ? FReply::Handled() : FReply::Unhandled();
}

FReply FZQMenuCore::HandleAnalog(const FAnalogInputEvent& AnalogEvent)
{
	if (!Runtime || bClosing || (ControllerId >= 0 && int32(AnalogEvent.GetUserIndex()) != ControllerId))
	{
		return FReply::Unhandled();
	}
	const FKey Key = AnalogEvent.GetKey();
	const float Value = AnalogEvent.GetAnalogValue();
	const bool bMethodChanged = DeviceTracker.HandleAnalog(AnalogEvent);
	// A weak reading does not claim the device, so a drifting stick on another pad leaves the
	// glyph family alone unless the method itself changed.
	if (Key.IsGamepadKey() && (bMethodChanged || FMath::Abs(Value) >= MenuStickFireAt))
	{
		NoteGamepadDevice(AnalogEvent.GetInputDeviceId(), bMethodChanged);
	}
	if (bMethodChanged)
	{
		SetInputDevice();
	}
	if (DialogKind != 0)
	{
		return FReply::Handled();
	}
	if (Key != EKeys::Gamepad_LeftX && Key != EKeys::Gamepad_LeftY)
	{
		return bFullScreen ? FReply::Handled() : FReply::Unhandled();
	}
	(Key == EKeys::Gamepad_LeftX ? StickX : StickY) = FMath::IsFinite(Value) ? Value : 0.0f;
	// An event carries one axis, so both are remembered and the larger decides: X at 0.3 with Y at
	// 0.6 gives 0.6. A value that is not finite has been stored as 0.
	const float AbsX = FMath::Abs(StickX);
	const float AbsY = FMath::Abs(StickY);
	const float Magnitude = FMath::Max(AbsX, AbsY);
	if (Magnitude < MenuStickArmBelow)
	{
		bStickArmed = true;
		// Centring the stick ends a repeat the stick began, not that of a held key.
		if (bNavRepeat && NavRepeatKey == EKeys::Gamepad_Left2D)
		{
			bNavRepeat = false;
		}
	}
	else if (Magnitude >= MenuStickFireAt && bStickArmed)
	{
		// Disarmed even when a capture swallows the step below, so a stick still held over when
		// the capture ends does not move the focus.
		bStickArmed = false;
		// The stronger axis wins and a tie goes to the vertical one. X at 0.6 with Y at 0.5 gives
		// 4, right; positive Y is up.
		const uint8 Direction = AbsX <= AbsY ? (StickY > 0.0f ? 1 : 2) : (StickX > 0.0f ? 4 : 3);
		if (!Runtime->GetInputService().IsCapturing(GetPlayer()))
		{
			if (ModalKind != 0)
			{
				MoveModalButtonFocus(Direction == 1 || Direction == 3 ? -1 : 1);
			}
			else
			{
				MoveFocus(Direction, false);
				StartNavRepeat(EKeys::Gamepad_Left2D, Direction);
			}
		}
	}
	return FReply::Handled();
}

// Returns true for any key, used or not, so nothing leaks from an open modal to the rows behind
// it.
bool FZQMenuCore::HandleModalKeyDown(const FKeyEvent& KeyEvent, EUINavigationAction Action)
{
	if (KeyEvent.IsRepeat())
	{
		return true;
	}
	const FKey Key = KeyEvent.GetKey();
	if (Action == EUINavigationAction::Back || IsMenuKeyOf(Key, {EKeys::Escape, EKeys::Gamepad_FaceButton_Right, EKeys::Gamepad_Special_Right}))
	{
		BackOutOfInlineModal();
	}
	else if (Action == EUINavigationAction::Accept || IsMenuKeyOf(Key, {EKeys::Enter, EKeys::SpaceBar, EKeys::Gamepad_FaceButton_Bottom}))
	{
		PressInlineModalButton(ModalFocusedButton);
	}
	else if (IsMenuKeyOf(Key, {EKeys::Left, EKeys::Up, EKeys::Gamepad_DPad_Left, EKeys::Gamepad_DPad_Up}))
	{
		MoveModalButtonFocus(-1);
	}
	else if (IsMenuKeyOf(Key, {EKeys::Right, EKeys::Down, EKeys::Gamepad_DPad_Right, EKeys::Gamepad_DPad_Down, EKeys::Tab}))
	{
		MoveModalButtonFocus(1);
	}
	return true;
}

bool FZQMenuCore::HandleCaptureResult(const FKeyEvent& KeyEvent)
{
	if (!Runtime || KeyEvent.IsRepeat())
	{
		return true;
	}
	ULocalPlayer* const LivePlayer = GetPlayer();
	FZQInputService& Input = Runtime->GetInputService();
	const FKey Key = KeyEvent.GetKey();
	// These two keys cancel a capture, so they are not offered for binding here.
	if (Key == EKeys::Escape || Key == EKeys::Gamepad_Special_Right)
	{
		Input.CancelKeyCapture(LivePlayer);
		Sounds.Play(TEXT("back"), 1.0f);
	}
	else
	{
		// The service takes every key a waiting capture is offered; one it refuses leaves the
		// capture waiting. A conflict waits for an answer in the conflict modal that follows.
		const bool bTaken = Input.OfferCapturedKey(Key, LivePlayer);
		// The state after the offer tells the outcomes apart. Taken with state 0 means the key is
		// bound; a refusal, or state 1, plays the error and shakes the modal; taken with state 2
		// is silent, as another modal follows.
		const uint8 After = Input.GetCapture(LivePlayer).CaptureState;
		if (bTaken && After == 0)
		{
			Sounds.Play(TEXT("captured"), 1.0f);
		}
		else if (!bTaken || After == 1)
		{
			Sounds.Play(TEXT("error"), 0.6f);
			ModalShakeSeconds = 0.3f;
		}
	}
	// Run at once so that the modal follows the new capture state within this key event, not a
	// frame later.
	SyncRuntimeRequests();
	return true;
}

void FZQMenuCore::MoveModalButtonFocus(int32 Step)
{
	const int32 Count = ModalButtons.Num();
	if (Count < 2)
	{
		return;
	}
	const int32 Start = ModalButtons.IsValidIndex(ModalFocusedButton) ? ModalFocusedButton : 0;
	// The remainder of a negative number is negative in C++, hence the added Count: from button 0
	// of 3, a step of -1 gives (3 - 1) % 3, which is 2. An invalid focus counts as button 0.
	ModalFocusedButton = (Count + (Start + Step) % Count) % Count;
	Sounds.Play(TEXT("move"), 0.8f);
}

void FZQMenuCore::ClearHover()
{
	bPointerInside = false;
	HoverRow = -1;
	bHoverValid = false;
	HoverTargetKind = 0;
	HoverTargetIndex = -1;
	ModalHoveredButton = -1;
}

// Drops what the pointer was doing without carrying it out: a button held down is forgotten, not
// pressed.
void FZQMenuCore::EndPointerInteractions()
{
	bPressed = false;
	bSliderDrag = false;
	bScrollDrag = false;
	bAdjustRepeat = false;
	ModalPressedButton = -1;
}
