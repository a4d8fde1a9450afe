// The Slate input pre-processors the framework installs.
#include "Input/ZQInputProcessors.h"

#include "Framework/Application/SlateApplication.h"
#include "Framework/Application/SlateUser.h"
#include "GenericPlatform/IInputDeviceMapper.h"
#include "HAL/PlatformTime.h"
#include "Input/Events.h"
#include "Input/ZQInputService.h"
#include "Layout/WidgetPath.h"
#include "Widgets/SWidget.h"

namespace
{
	// Keys whose key-down says nothing of the device: their analog events decide by the stick rule.
	bool IsAnalogDirectionKey(const FKey& Key)
	{
		return Key == EKeys::Gamepad_LeftStick_Up || Key == EKeys::Gamepad_LeftStick_Down || Key == EKeys::Gamepad_LeftStick_Left || Key == EKeys::Gamepad_LeftStick_Right
			|| Key == EKeys::Gamepad_RightStick_Up || Key == EKeys::Gamepad_RightStick_Down || Key == EKeys::Gamepad_RightStick_Left || Key == EKeys::Gamepad_RightStick_Right
			|| Key == EKeys::Gamepad_LeftTrigger || Key == EKeys::Gamepad_RightTrigger || Key.IsAxis1D() || Key.IsAxis2D();
	}

	// The gap between the two limits keeps a stick that trembles around 0.5 from being recorded
	// over and over: it has to fall below 0.35 before it counts again.
	const float StickArmBelow = 0.35f;
	const float StickRecordFrom = 0.5f;
	// Slate can send mouse moves in which the cursor did not move; this limit filters them out.
	const double MouseMoveThreshold = 0.0001;
	const double ReleaseSwallowSeconds = 1.5;
}

// ---- Devices ----

void FZQDevicesProcessor::Tick(const float, FSlateApplication&, TSharedRef<ICursor>)
{
}

// DeviceKind is 0 for keyboard and mouse and 1 for a gamepad. ControllerDeviceId is the gamepad's
// device id, or -1 for keyboard and mouse.
void FZQDevicesProcessor::Record(FInputDeviceId DeviceId, uint8 DeviceKind, int32 ControllerDeviceId) const
{
	if (!InputService)
	{
		return;
	}
	const FPlatformUserId User = IPlatformInputDeviceMapper::Get().GetUserForInputDevice(DeviceId);
	// An id of -1 means that no platform user owns the device, so there is nobody to record it
	// for.
	if (User.GetInternalId() == -1)
	{
		return;
	}
	InputService->SetUserDevice(User.GetInternalId(), DeviceKind, ControllerDeviceId);
}

bool FZQDevicesProcessor::HandleKeyDownEvent(FSlateApplication&, const FKeyEvent& InKeyEvent)
{
	const FKey Key = InKeyEvent.GetKey();
	// Mouse buttons are left to the pointer handlers below. A repeat only continues a press that
	// has already been judged. Like the other handlers of this processor, this one returns false
	// on every path, so it watches input without taking it.
	if (!InputService || InKeyEvent.IsRepeat() || Key.IsModifierKey() || Key.IsMouseButton() || Key.IsTouch())
	{
		return false;
	}
	if (!Key.IsGamepadKey())
	{
		Record(InKeyEvent.GetInputDeviceId(), 0, -1);
	}
	else if (!IsAnalogDirectionKey(Key))
	{
		Record(InKeyEvent.GetInputDeviceId(), 1, InKeyEvent.GetInputDeviceId().GetId());
	}
	return false;
}

bool FZQDevicesProcessor::HandleAnalogInputEvent(FSlateApplication&, const FAnalogInputEvent& InAnalogInputEvent)
{
	const FKey Key = InAnalogInputEvent.GetKey();
	if (!InputService || !Key.IsGamepadKey())
	{
		return false;
	}
	const FInputDeviceId DeviceId = InAnalogInputEvent.GetInputDeviceId();
	// Each axis of each device has its own state, and a new one starts armed so that the first
	// push counts. A run of 0.6, 0.4, 0.7, 0.3, 0.5 records at 0.6, ignores 0.4 and 0.7, arms
	// again at 0.3 and records at 0.5.
	bool& bArmed = StickArmed.FindOrAdd(TPair<int32, FName>(DeviceId.GetId(), Key.GetFName()), true);
	// The sign is dropped, so a push to either side of the axis counts alike.
	const float Deflection = FMath::Abs(InAnalogInputEvent.GetAnalogValue());
	if (Deflection < StickArmBelow)
	{
		bArmed = true;
	}
	else if (Deflection >= StickRecordFrom && bArmed)
	{
		bArmed = false;
		Record(DeviceId, 1, DeviceId.GetId());
	}
	return false;
}

void FZQDevicesProcessor::RecordPointer(const FPointerEvent& Event) const
{
	// Touch is neither of the two device kinds, so it leaves the recorded device alone.
	if (!Event.IsTouchEvent())
	{
		Record(Event.GetInputDeviceId(), 0, -1);
	}
}

bool FZQDevicesProcessor::HandleMouseMoveEvent(FSlateApplication&, const FPointerEvent& MouseEvent)
{
	const FVector2D& Delta = MouseEvent.GetCursorDelta();
	if (FMath::Abs(Delta.X) > MouseMoveThreshold || FMath::Abs(Delta.Y) > MouseMoveThreshold)
	{
		RecordPointer(MouseEvent);
	}
	return false;
}

bool FZQDevicesProcessor::HandleMouseButtonDownEvent(FSlateApplication&, const FPointerEvent& MouseEvent)
{
	RecordPointer(MouseEvent);
	return false;
}

bool FZQDevicesProcessor::HandleMouseButtonDoubleClickEvent(FSlateApplication&, const FPointerEvent& MouseEvent)
{
	RecordPointer(MouseEvent);
	return false;
}

bool FZQDevicesProcessor::HandleMouseWheelOrGestureEvent(FSlateApplication&, const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent)
{
	// With a gesture event present the input is not taken as a sign of a mouse.
	if (!InGestureEvent)
	{
		RecordPointer(InWheelEvent);
	}
	return false;
}

// ---- Pad accept ----

void FZQPadAcceptTarget::Attach(SWidget& Widget, FCallback Callback)
{
	// The target travels as widget metadata, so it lives with the widget, and FindTarget can find
	// it again by type.
	Widget.AddMetadata(MakeShared<FZQPadAcceptTarget>(MoveTemp(Callback)));
}

void FZQPadAcceptProcessor::Tick(const float, FSlateApplication&, TSharedRef<ICursor>)
{
}

TSharedPtr<FZQPadAcceptTarget> FZQPadAcceptProcessor::FindTarget(FSlateApplication& SlateApp, int32 UserIndex)
{
	const TSharedPtr<FSlateUser> User = SlateApp.GetUser(UserIndex);
	if (!User)
	{
		return nullptr;
	}
	const TArray<TWeakPtr<SWidget>>& Path = User->GetWeakFocusPath().Widgets;
	// Walks from the focused widget out to the root, so the innermost target wins; widgets that
	// are already gone are skipped.
	for (int32 Index = Path.Num() - 1; Index >= 0; --Index)
	{
		if (const TSharedPtr<SWidget> Widget = Path[Index].Pin())
		{
			if (TSharedPtr<FZQPadAcceptTarget> Target = Widget->GetMetaData<FZQPadAcceptTarget>())
			{
				return Target;
			}
		}
	}
	return nullptr;
}

// Offers the key to the focus path in Slate's own order: previews from the root inward, then the
// normal handlers from the focused widget outward, stopping at the first that handles it.
bool FZQPadAcceptProcessor::RouteAlongFocusPath(FSlateApplication& SlateApp, const FKeyEvent& Event, bool bKeyDown)
{
	const TSharedPtr<FSlateUser> User = SlateApp.GetUser(int32(Event.GetUserIndex()));
	if (!User)
	{
		return false;
	}
	// The resolved path holds strong references, so the widgets stay alive even if a handler
	// closes the menu they belong to.
	const FWidgetPath Path = User->GetWeakFocusPath().ToWidgetPath();
	const int32 Count = Path.Widgets.Num();
	auto Offer = [&SlateApp, &Path, &Event](int32 Index, bool bPreview, bool bDown) {
		const FArrangedWidget& Arranged = Path.Widgets[Index];
		// A disabled widget is passed over, and the walk goes on to the next one.
		if (!Arranged.Widget->IsEnabled())
		{
			return false;
		}
		const FReply Reply = bPreview ? Arranged.Widget->OnPreviewKeyDown(Arranged.Geometry, Event)
			: bDown ? Arranged.Widget->OnKeyDown(Arranged.Geometry, Event) : Arranged.Widget->OnKeyUp(Arranged.Geometry, Event);
		if (!Reply.IsEventHandled())
		{
			return false;
		}
		// A reply can ask for focus, capture or navigation. Calling a handler directly does not
		// carry that out, so the reply is handed to Slate.
		SlateApp.ProcessReply(Path, Reply, nullptr, nullptr, Event.GetUserIndex());
		return true;
	};
	// Only a key-down has a preview pass; a release goes straight to the outward walk.
	if (bKeyDown)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			if (Offer(Index, true, true))
			{
				return true;
			}
		}
	}
	for (int32 Index = Count - 1; Index >= 0; --Index)
	{
		if (Offer(Index, false, bKeyDown))
		{
			return true;
		}
	}
	return false;
}

bool FZQPadAcceptProcessor::HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent)
{
	if (InKeyEvent.GetKey() != EKeys::Gamepad_FaceButton_Bottom)
	{
		return false;
	}
	const int32 UserIndex = int32(InKeyEvent.GetUserIndex());
	// Repeats share the fate of their press: after a consumed press they are routed here and
	// consumed, otherwise they go on to Slate.
	if (InKeyEvent.IsRepeat())
	{
		if (!ConsumedUsers.Contains(UserIndex))
		{
			return false;
		}
		RouteAlongFocusPath(SlateApp, InKeyEvent, true);
		return true;
	}
	// Clears a mark left by an earlier press whose release never arrived, so this press is judged
	// afresh.
	ConsumedUsers.Remove(UserIndex);
	const TSharedPtr<FZQPadAcceptTarget> Target = FindTarget(SlateApp, UserIndex);
	// Without a target in the focus path, or when its callback returns true, the press is left to
	// Slate. A false result, or a target with no callback, makes this processor route the press
	// itself.
	if (!Target || (Target->Callback && Target->Callback()))
	{
		return false;
	}
	ConsumedUsers.Add(UserIndex);
	// The result is ignored on purpose: the press counts as consumed even if no widget handled it,
	// and its repeats and release are then treated to match.
	RouteAlongFocusPath(SlateApp, InKeyEvent, true);
	return true;
}

bool FZQPadAcceptProcessor::HandleKeyUpEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent)
{
	// The key is compared first, so the release of another button does not clear the user's mark.
	if (InKeyEvent.GetKey() != EKeys::Gamepad_FaceButton_Bottom || ConsumedUsers.Remove(int32(InKeyEvent.GetUserIndex())) == 0)
	{
		return false;
	}
	// The focus may have moved since the press, so the release is routed only while a target is
	// still in the path. It is consumed either way, because Slate never saw the press it belongs
	// to.
	if (FindTarget(SlateApp, int32(InKeyEvent.GetUserIndex())))
	{
		RouteAlongFocusPath(SlateApp, InKeyEvent, false);
	}
	return true;
}

// ---- Key capture ----

void FZQKeyCaptureProcessor::Tick(const float, FSlateApplication&, TSharedRef<ICursor>)
{
}

bool FZQKeyCaptureProcessor::Offer(const FKey& Key) const
{
	// A copy: the callback may end the capture and with it this processor.
	const FOnKey Callback = OnKey;
	// The callback's answer decides whether the input is swallowed; without a callback it passes
	// through.
	return Callback && Callback(Key);
}

bool FZQKeyCaptureProcessor::HandleKeyDownEvent(FSlateApplication&, const FKeyEvent& InKeyEvent)
{
	// The checks stand before Offer so that the callback never hears of another user's keys, nor
	// of the repeats of a key that was already held when the capture began.
	return int32(InKeyEvent.GetUserIndex()) == UserIndex && !InKeyEvent.IsRepeat() && Offer(InKeyEvent.GetKey());
}

bool FZQKeyCaptureProcessor::HandleMouseButtonDownEvent(FSlateApplication&, const FPointerEvent& MouseEvent)
{
	return int32(MouseEvent.GetUserIndex()) == UserIndex && Offer(MouseEvent.GetEffectingButton());
}

bool FZQKeyCaptureProcessor::HandleMouseWheelOrGestureEvent(FSlateApplication&, const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent)
{
	// Only a real wheel turn is offered; gestures and a delta of 0 pass through.
	if (int32(InWheelEvent.GetUserIndex()) != UserIndex || InGestureEvent || InWheelEvent.GetWheelDelta() == 0.0f)
	{
		return false;
	}
	// Only the sign matters: a delta of 1 or 3 gives MouseScrollUp, and -1 gives MouseScrollDown.
	return Offer(InWheelEvent.GetWheelDelta() > 0.0f ? EKeys::MouseScrollUp : EKeys::MouseScrollDown);
}

// ---- Debug key ----

FZQDebugKeyProcessor::FZQDebugKeyProcessor(const FKey& InKey, TWeakObjectPtr<UTavroSettingsSubsystem> InSubsystem)
	: DebugKey(InKey), SettingsSubsystem(MoveTemp(InSubsystem))
{
}

namespace
{
	FZQDebugKeyProcessor::FAction& GetDebugKeyAction()
	{
		// One action is shared by every debug key processor, so it can be set before or after a
		// processor is created, and setting it again replaces the old one.
		static FZQDebugKeyProcessor::FAction Action;
		return Action;
	}
}

void FZQDebugKeyProcessor::SetAction(FAction InAction)
{
	GetDebugKeyAction() = MoveTemp(InAction);
}

void FZQDebugKeyProcessor::Tick(const float, FSlateApplication&, TSharedRef<ICursor>)
{
}

bool FZQDebugKeyProcessor::HandleKeyDownEvent(FSlateApplication&, const FKeyEvent& InKeyEvent)
{
	if (InKeyEvent.GetKey() != DebugKey || InKeyEvent.IsRepeat() || !SettingsSubsystem.IsValid())
	{
		return false;
	}
	// A copy: the action may install another.
	const FAction Action = GetDebugKeyAction();
	// The key is consumed only when the action returns true; with no action set it passes on.
	return Action && Action();
}

// ---- Key release ----

void FZQKeyReleaseProcessor::Tick(const float, FSlateApplication&, TSharedRef<ICursor>)
{
}

// Starts from a clean state, so keys left over from an earlier recording cannot swallow releases
// in this one.
void FZQKeyReleaseProcessor::BeginRecording(int32 InUserIndex)
{
	UserIndex = InUserIndex;
	bRecording = true;
	bSwallowReleases = false;
	HeldKeys.Reset();
}

void FZQKeyReleaseProcessor::EndRecording(double Now)
{
	bRecording = false;
	// Swallowing is needed only if some recorded key is still down; its release would otherwise
	// reach the game as a stray key-up.
	bSwallowReleases = HeldKeys.Num() > 0;
	// Now has to come from the same clock as FPlatformTime::Seconds, which the key-up handler
	// compares it with. A recording that ends at 100.0 swallows until 101.5.
	ReleaseDeadline = Now + ReleaseSwallowSeconds;
}

bool FZQKeyReleaseProcessor::HandleKeyDownEvent(FSlateApplication&, const FKeyEvent& InKeyEvent)
{
	if (bRecording && int32(InKeyEvent.GetUserIndex()) == UserIndex && !InKeyEvent.IsRepeat())
	{
		// Presses are only noted here and still go on to the other handlers.
		HeldKeys.Add(InKeyEvent.GetKey());
	}
	return false;
}

bool FZQKeyReleaseProcessor::HandleKeyUpEvent(FSlateApplication&, const FKeyEvent& InKeyEvent)
{
	if (int32(InKeyEvent.GetUserIndex()) != UserIndex)
	{
		return false;
	}
	if (bSwallowReleases && FPlatformTime::Seconds() > ReleaseDeadline)
	{
		// Past the deadline a release is the game's again.
		bSwallowReleases = false;
		HeldKeys.Reset();
	}
	// The removal stands first because it must also run while recording: a key released by then is
	// no longer held and must not count in EndRecording. Afterwards it makes each held key's
	// release get swallowed once, so the next press and release of that key pass normally.
	return HeldKeys.Remove(InKeyEvent.GetKey()) > 0 && bSwallowReleases;
}
