// Input as the platform delivers it to the Slate application, for tests.

#include "Framework/Application/SlateApplication.h"
#include "Framework/Application/SlateUser.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/SlateStandIn.h"

namespace
{
	// The origin is used when the mouse's user index has no user, so an event can still be built.
	FVector2D CursorPosition()
	{
		const TSharedPtr<FSlateUser> User = FSlateApplication::Get().GetUser(FSlateApplication::Get().GetUserIndexForMouse());
		return User.IsValid() ? User->GetCursorPosition() : FVector2D(0.0, 0.0);
	}

	// The mouse buttons held, as the platform reports them with each pointer event; none in a fresh world.
	TSet<FKey>& PressedButtons()
	{
		static TSet<FKey> Buttons;
		return Buttons;
	}
	// The comma expression is there for its side effect: initialising this constant runs the
	// registration, and its value is simply true.
	const bool bPressedButtonsReset = (StandIn::RegisterWorldReset(TEXT("SlateInput"), 40, [] { PressedButtons().Empty(); }), true);

	// The held set is read at the moment of the call, so senders must change it before they build
	// an event.
	FPointerEvent MakePointerEvent(const FVector2D& Position, const FVector2D& LastPosition, FKey EffectingButton, float WheelDelta, const FModifierKeysState& Modifiers)
	{
		return FPointerEvent(static_cast<uint32>(FSlateApplication::Get().GetUserIndexForMouse()), FSlateApplication::CursorPointerIndex, Position, LastPosition, PressedButtons(),
			EffectingButton, WheelDelta, Modifiers);
	}

	FKeyEvent MakeKeyboardEvent(const FKey& Key, const FModifierKeysState& Modifiers, bool bRepeat)
	{
		// Keyboard events are addressed by user index, while the gamepad senders below pass their
		// device id. The closing zeros are the character and key codes.
		return FKeyEvent(Key, Modifiers, static_cast<uint32>(FSlateApplication::Get().GetUserIndexForKeyboard()), bRepeat, 0, 0);
	}
}

bool StandIn::SendKeyDown(const FKey& Key, const FModifierKeysState& Modifiers, bool bRepeat)
{
	return FSlateApplication::Get().ProcessKeyDownEvent(MakeKeyboardEvent(Key, Modifiers, bRepeat));
}

bool StandIn::SendKeyUp(const FKey& Key, const FModifierKeysState& Modifiers)
{
	return FSlateApplication::Get().ProcessKeyUpEvent(MakeKeyboardEvent(Key, Modifiers, false));
}

bool StandIn::SendGamepadKeyDown(FInputDeviceId DeviceId, const FKey& Key, bool bRepeat)
{
	return FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key, FModifierKeysState(), DeviceId, bRepeat, 0, 0));
}

bool StandIn::SendGamepadKeyUp(FInputDeviceId DeviceId, const FKey& Key)
{
	return FSlateApplication::Get().ProcessKeyUpEvent(FKeyEvent(Key, FModifierKeysState(), DeviceId, false, 0, 0));
}

bool StandIn::SendAnalog(FInputDeviceId DeviceId, const FKey& Axis, float Value)
{
	return FSlateApplication::Get().ProcessAnalogInputEvent(FAnalogInputEvent(Axis, FModifierKeysState(), DeviceId, false, 0, 0, Value));
}

// The old position is read before the cursor moves, as the event needs both ends: a move from (10,
// 10) to (30, 10) reports 20 units of travel.
bool StandIn::SendMouseMove(const FVector2D& ScreenPosition)
{
	// The platform moves its cursor before it reports the move, so later button events come where it is.
	const FVector2D LastPosition = CursorPosition();
	if (const TSharedPtr<ICursor> Cursor = FSlateApplication::Get().GetPlatformCursor())
	{
		// The cursor takes whole pixels but the event keeps the exact position: for X = 10.6 the
		// cursor goes to 11 and the event says 10.6.
		Cursor->SetPosition(FMath::RoundToInt(ScreenPosition.X), FMath::RoundToInt(ScreenPosition.Y));
	}
	return FSlateApplication::Get().ProcessMouseMoveEvent(MakePointerEvent(ScreenPosition, LastPosition, FKey(), 0.0f, FModifierKeysState()));
}

bool StandIn::SendMouseButtonDown(const FKey& Button, const FModifierKeysState& Modifiers)
{
	// Added first, so that the down event already lists its own button as held.
	PressedButtons().Add(Button);
	const FVector2D Position = CursorPosition();
	return FSlateApplication::Get().ProcessMouseButtonDownEvent(nullptr, MakePointerEvent(Position, Position, Button, 0.0f, Modifiers));
}

bool StandIn::SendMouseButtonUp(const FKey& Button, const FModifierKeysState& Modifiers)
{
	// Removed first, so the up event lists just the buttons that stay down; with left and right
	// held, releasing left reports right alone.
	PressedButtons().Remove(Button);
	const FVector2D Position = CursorPosition();
	return FSlateApplication::Get().ProcessMouseButtonUpEvent(MakePointerEvent(Position, Position, Button, 0.0f, Modifiers));
}

bool StandIn::SendMouseDoubleClick(const FKey& Button)
{
	const FVector2D Position = CursorPosition();
	return FSlateApplication::Get().ProcessMouseButtonDoubleClickEvent(nullptr, MakePointerEvent(Position, Position, Button, 0.0f, FModifierKeysState()));
}

bool StandIn::SendMouseWheel(float WheelDelta)
{
	const FVector2D Position = CursorPosition();
	// Equal positions mean no travel, and the empty key says that no button caused the event; the
	// wheel delta alone carries the input.
	return FSlateApplication::Get().ProcessMouseWheelOrGestureEvent(MakePointerEvent(Position, Position, FKey(), WheelDelta, FModifierKeysState()), nullptr);
}
