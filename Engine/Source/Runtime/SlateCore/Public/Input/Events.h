// Mirrors the engine's Input/Events.h: the input events Slate routes and the focus cause.
#pragma once

#include "CoreMinimal.h"
#include "GenericPlatform/GenericApplication.h"
#include "GenericPlatform/IInputDeviceMapper.h"
#include "InputCoreTypes.h"
#include "Types/SlateEnums.h"

// Why focus is changing.
enum class EFocusCause : uint8
{
	// Mouse has the value 0, so a zeroed EFocusCause reads as Mouse. A default FFocusEvent sets
	// SetDirectly explicitly instead, so its cause does not depend on the order of this list.
	Mouse,
	Navigation,
	SetDirectly,
	Cleared,
	// The last two causes name something other than the newly focused widget: another widget
	// giving focus up, or a window being activated.
	OtherWidgetLostFocus,
	WindowActivate,
};

// What every input event carries: the modifier keys, whether it repeats, its Slate user and device.
struct FInputEvent
{
public:
	FInputEvent() = default;
	// The user index doubles as the internal device id and the platform mapper is not asked: user
	// 2 yields device id 2 and UserIndex 2. The index is stored unsigned, so -1 is kept as
	// 4294967295.
	FInputEvent(const FModifierKeysState& InModifierKeys, const int32 InUserIndex, const bool bInIsRepeat)
		: ModifierKeys(InModifierKeys)
		, InputDeviceId(FInputDeviceId::CreateFromInternalId(InUserIndex))
		, UserIndex(static_cast<uint32>(InUserIndex))
		, bIsRepeat(bInIsRepeat)
	{
	}
	// The event belongs to the Slate user of its device's platform user.
	FInputEvent(const FModifierKeysState& InModifierKeys, const FInputDeviceId InDeviceId, const bool bInIsRepeat)
		: ModifierKeys(InModifierKeys)
		, InputDeviceId(InDeviceId)
		, UserIndex(static_cast<uint32>(UserIndexOfDevice(InDeviceId)))
		, bIsRepeat(bInIsRepeat)
	{
	}
	// Virtual because events are used through the base, with IsPointerEvent and IsKeyEvent
	// overridden below. Copying a derived event into an FInputEvent by value would slice off its
	// own fields and those overrides.
	virtual ~FInputEvent() = default;

	bool IsRepeat() const { return bIsRepeat; }
	// This and the other modifier queries read the copy taken when the event was built, so they
	// answer for that moment and not for the keyboard's present state.
	bool IsShiftDown() const { return ModifierKeys.IsShiftDown(); }
	bool IsLeftShiftDown() const { return ModifierKeys.IsLeftShiftDown(); }
	bool IsRightShiftDown() const { return ModifierKeys.IsRightShiftDown(); }
	bool IsControlDown() const { return ModifierKeys.IsControlDown(); }
	bool IsLeftControlDown() const { return ModifierKeys.IsLeftControlDown(); }
	bool IsRightControlDown() const { return ModifierKeys.IsRightControlDown(); }
	bool IsAltDown() const { return ModifierKeys.IsAltDown(); }
	bool IsLeftAltDown() const { return ModifierKeys.IsLeftAltDown(); }
	bool IsRightAltDown() const { return ModifierKeys.IsRightAltDown(); }
	bool IsCommandDown() const { return ModifierKeys.IsCommandDown(); }
	bool IsLeftCommandDown() const { return ModifierKeys.IsLeftCommandDown(); }
	bool IsRightCommandDown() const { return ModifierKeys.IsRightCommandDown(); }
	bool AreCapsLocked() const { return ModifierKeys.AreCapsLocked(); }
	const FModifierKeysState& GetModifierKeys() const { return ModifierKeys; }
	uint32 GetUserIndex() const { return UserIndex; }
	FInputDeviceId GetInputDeviceId() const { return InputDeviceId; }
	// FPointerEvent is the type here that answers true. Character, motion and navigation events
	// override neither of these two queries, so they are false for both.
	virtual bool IsPointerEvent() const { return false; }
	virtual bool IsKeyEvent() const { return false; }

protected:
	// Goes from device to platform user, then from platform user to user index. It is static
	// because a constructor calls it inside its initializer list, while the object is still being
	// built, so it must not depend on members.
	static int32 UserIndexOfDevice(const FInputDeviceId DeviceId)
	{
		const IPlatformInputDeviceMapper& Mapper = IPlatformInputDeviceMapper::Get();
		return Mapper.GetUserIndexForPlatformUser(Mapper.GetUserForInputDevice(DeviceId));
	}

	FModifierKeysState ModifierKeys;
	// Id 0 goes with the default UserIndex of 0, the same pair the index constructor makes for
	// user 0.
	FInputDeviceId InputDeviceId = FInputDeviceId::CreateFromInternalId(0);
	uint32 UserIndex = 0;
	bool bIsRepeat = false;
};

// A key pressed or released.
struct FKeyEvent : public FInputEvent
{
public:
	FKeyEvent() = default;
	// The cast to int32 fits the signed parameter of the base constructor, which casts back to
	// uint32, so the index survives the trip: 4294967295 becomes -1 and then 4294967295 again.
	FKeyEvent(const FKey InKey, const FModifierKeysState& InModifierKeys, const uint32 InUserIndex, const bool bInIsRepeat, const uint32 InCharacterCode, const uint32 InKeyCode)
		: FInputEvent(InModifierKeys, static_cast<int32>(InUserIndex), bInIsRepeat)
		, Key(InKey)
		, CharacterCode(InCharacterCode)
		, KeyCode(InKeyCode)
	{
	}
	// Here the user is not passed in: the base looks it up from the device, so the mapper's
	// pairing at construction decides whose event this is.
	FKeyEvent(const FKey InKey, const FModifierKeysState& InModifierKeys, const FInputDeviceId InDeviceId, const bool bInIsRepeat, const uint32 InCharacterCode, const uint32 InKeyCode)
		: FInputEvent(InModifierKeys, InDeviceId, bInIsRepeat)
		, Key(InKey)
		, CharacterCode(InCharacterCode)
		, KeyCode(InKeyCode)
	{
	}

	FKey GetKey() const { return Key; }
	uint32 GetCharacter() const { return CharacterCode; }
	uint32 GetKeyCode() const { return KeyCode; }
	// FAnalogInputEvent inherits this answer, so a true result does not tell a plain key from an
	// analog one.
	bool IsKeyEvent() const override { return true; }

private:
	FKey Key;
	uint32 CharacterCode = 0;
	uint32 KeyCode = 0;
};

// An analog input (a stick axis or trigger) with its value.
struct FAnalogInputEvent : public FKeyEvent
{
public:
	FAnalogInputEvent() = default;
	// The value is stored as given, with no clamping or dead zone, so any such treatment has to
	// happen before or after the event.
	FAnalogInputEvent(const FKey InKey, const FModifierKeysState& InModifierKeys, const uint32 InUserIndex, const bool bInIsRepeat, const uint32 InCharacterCode, const uint32 InKeyCode,
		const float InAnalogValue)
		: FKeyEvent(InKey, InModifierKeys, InUserIndex, bInIsRepeat, InCharacterCode, InKeyCode)
		, AnalogValue(InAnalogValue)
	{
	}
	FAnalogInputEvent(const FKey InKey, const FModifierKeysState& InModifierKeys, const FInputDeviceId InDeviceId, const bool bInIsRepeat, const uint32 InCharacterCode,
		const uint32 InKeyCode, const float InAnalogValue)
		: FKeyEvent(InKey, InModifierKeys, InDeviceId, bInIsRepeat, InCharacterCode, InKeyCode)
		, AnalogValue(InAnalogValue)
	{
	}

	float GetAnalogValue() const { return AnalogValue; }

private:
	float AnalogValue = 0.0f;
};

// A character typed.
struct FCharacterEvent : public FInputEvent
{
public:
	FCharacterEvent() = default;
	// Unlike an analog event, a typed character derives straight from FInputEvent. It therefore
	// carries no FKey or key code, and IsKeyEvent stays false for it.
	FCharacterEvent(const TCHAR InCharacter, const FModifierKeysState& InModifierKeys, const uint32 InUserIndex, const bool bInIsRepeat)
		: FInputEvent(InModifierKeys, static_cast<int32>(InUserIndex), bInIsRepeat)
		, Character(InCharacter)
	{
	}
	FCharacterEvent(const TCHAR InCharacter, const FModifierKeysState& InModifierKeys, const FInputDeviceId InDeviceId, const bool bInIsRepeat)
		: FInputEvent(InModifierKeys, InDeviceId, bInIsRepeat)
		, Character(InCharacter)
	{
	}

	TCHAR GetCharacter() const { return Character; }

private:
	TCHAR Character = 0;
};

// A mouse or touch event: where the pointer is and was, the buttons held, the button that caused it
// and the wheel's movement.
struct FPointerEvent : public FInputEvent
{
public:
	FPointerEvent() = default;
	// Without a user index the event belongs to user 0. The two constructors differ by that one
	// leading uint32, so with seven arguments the first number is the pointer index, and with
	// eight it is the user.
	FPointerEvent(uint32 InPointerIndex, const FVector2D& InScreenSpacePosition, const FVector2D& InLastScreenSpacePosition, const TSet<FKey>& InPressedButtons, FKey InEffectingButton,
		float InWheelDelta, const FModifierKeysState& InModifierKeys)
		: FPointerEvent(0, InPointerIndex, InScreenSpacePosition, InLastScreenSpacePosition, InPressedButtons, InEffectingButton, InWheelDelta, InModifierKeys)
	{
	}
	// The delta is worked out once, as current minus last position: from (100, 55) to (110, 50) it
	// is (10, -5). A pointer event is never marked as a repeat, and its device id comes from the
	// user index.
	FPointerEvent(uint32 InUserIndex, uint32 InPointerIndex, const FVector2D& InScreenSpacePosition, const FVector2D& InLastScreenSpacePosition, const TSet<FKey>& InPressedButtons,
		FKey InEffectingButton, float InWheelDelta, const FModifierKeysState& InModifierKeys)
		: FInputEvent(InModifierKeys, static_cast<int32>(InUserIndex), false)
		, ScreenSpacePosition(InScreenSpacePosition)
		, LastScreenSpacePosition(InLastScreenSpacePosition)
		, CursorDelta(InScreenSpacePosition - InLastScreenSpacePosition)
		, PressedButtons(InPressedButtons)
		, EffectingButton(InEffectingButton)
		, PointerIndex(InPointerIndex)
		, WheelOrGestureDelta(0.0, InWheelDelta)
	{
	}

	const FVector2D& GetScreenSpacePosition() const { return ScreenSpacePosition; }
	const FVector2D& GetLastScreenSpacePosition() const { return LastScreenSpacePosition; }
	const FVector2D& GetCursorDelta() const { return CursorDelta; }
	// Looks only in the set the caller passed. The effecting button is not added to it, so whether
	// that button counts as down depends on what the caller put there.
	bool IsMouseButtonDown(FKey MouseButton) const { return PressedButtons.Contains(MouseButton); }
	FKey GetEffectingButton() const { return EffectingButton; }
	// The wheel movement was put in Y by the constructor, with X left at 0, so only Y is read.
	float GetWheelDelta() const { return static_cast<float>(WheelOrGestureDelta.Y); }
	uint32 GetPointerIndex() const { return PointerIndex; }
	bool IsTouchEvent() const { return bIsTouchEvent; }
	const TSet<FKey>& GetPressedButtons() const { return PressedButtons; }
	bool IsPointerEvent() const override { return true; }

private:
	FVector2D ScreenSpacePosition = FVector2D(0.0, 0.0);
	FVector2D LastScreenSpacePosition = FVector2D(0.0, 0.0);
	FVector2D CursorDelta = FVector2D(0.0, 0.0);
	// The event's own copy of the set, so later changes to the caller's set do not alter an event
	// already made.
	TSet<FKey> PressedButtons;
	FKey EffectingButton;
	uint32 PointerIndex = 0;
	FVector2D WheelOrGestureDelta = FVector2D(0.0, 0.0);
	bool bIsTouchEvent = false;
};

// A focus change: why, and for which Slate user.
struct FFocusEvent
{
public:
	FFocusEvent() = default;
	// A focus event is not an FInputEvent: it has no modifier keys, device or repeat flag, and
	// cannot be passed where an input event is expected.
	FFocusEvent(const EFocusCause InCause, uint32 InUserIndex) : Cause(InCause), UserIndex(InUserIndex) {}

	EFocusCause GetCause() const { return Cause; }
	uint32 GetUser() const { return UserIndex; }

private:
	EFocusCause Cause = EFocusCause::SetDirectly;
	uint32 UserIndex = 0;
};

// A device's motion sensors.
struct FMotionEvent : public FInputEvent
{
public:
	FMotionEvent() = default;
	// Motion has no keyboard side, so the base gets a default modifier state and a repeat flag of
	// false.
	FMotionEvent(uint32 InUserIndex, const FVector& InTilt, const FVector& InRotationRate, const FVector& InGravity, const FVector& InAcceleration)
		: FInputEvent(FModifierKeysState(), static_cast<int32>(InUserIndex), false)
		, Tilt(InTilt)
		, RotationRate(InRotationRate)
		, Gravity(InGravity)
		, Acceleration(InAcceleration)
	{
	}

	const FVector& GetTilt() const { return Tilt; }
	const FVector& GetRotationRate() const { return RotationRate; }
	const FVector& GetGravity() const { return Gravity; }
	const FVector& GetAcceleration() const { return Acceleration; }

private:
	FVector Tilt;
	FVector RotationRate;
	FVector Gravity;
	FVector Acceleration;
};

// A request to move focus in a direction.
struct FNavigationEvent : public FInputEvent
{
public:
	FNavigationEvent() = default;
	// The index is already signed here, so it goes to the base uncast. The base also makes the
	// device id from it, and navigation is never marked as a repeat.
	FNavigationEvent(const FModifierKeysState& InModifierKeys, const int32 InUserIndex, EUINavigation InNavigationType, ENavigationGenesis InNavigationGenesis)
		: FInputEvent(InModifierKeys, InUserIndex, false)
		, NavigationType(InNavigationType)
		, NavigationGenesis(InNavigationGenesis)
	{
	}

	EUINavigation GetNavigationType() const { return NavigationType; }
	ENavigationGenesis GetNavigationGenesis() const { return NavigationGenesis; }

private:
	// A default-made event names no direction until the full constructor supplies one.
	EUINavigation NavigationType = EUINavigation::Invalid;
	ENavigationGenesis NavigationGenesis = ENavigationGenesis::User;
};

// Told to a widget that loses the mouse capture.
struct FCaptureLostEvent
{
public:
	// The only constructor taking values, and it rules out a default one: the two indices have no
	// initial values of their own, so both must be given. User comes first, then pointer; as both
	// are uint32, swapped arguments would still compile.
	FCaptureLostEvent(uint32 InUserIndex, uint32 InPointerIndex) : UserIndex(InUserIndex), PointerIndex(InPointerIndex) {}

	uint32 UserIndex;
	uint32 PointerIndex;
};
