// Mirrors the engine's Runtime/InputCore/Classes/InputCoreTypes.h: keys, their details and display names.
#pragma once

#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"
#include "UObject/ObjectMacros.h"
#include "InputCoreTypes.generated.h"

// References and pointers to these types are all this header needs before their definitions, so
// declaring them here avoids further includes.
class FOutputDevice;
class UObject;
struct FKeyDetails;
struct FKeyCatalogueAccess;

// A key, mouse axis or button, named as the engine names it ("MouseX", "SpaceBar"). Names compare
// without regard to case; a name the catalogue does not know keeps its name and is not valid. The
// text form is the name alone, so configuration reads "Key=F13".
USTRUCT(BlueprintType)
struct INPUTCORE_API FKey
{
	GENERATED_BODY()

	FKey() = default;
	// These three constructors are implicit, so a name or literal can be passed where an FKey is
	// expected, as in EKeys::GetKeyDetails(TEXT("MouseX")). They store the name unchecked; a
	// misspelled name still builds a key, and IsValid() is the way to find out.
	FKey(const FName InName) : KeyName(InName) {}
	FKey(const TCHAR* InName) : KeyName(InName) {}
	FKey(const ANSICHAR* InName) : KeyName(InName) {}

	// An FKey holds nothing but its name, so the answers to these queries cannot come from the key
	// itself; the flags behind them sit in FKeyDetails.
	bool IsValid() const;
	bool IsModifierKey() const;
	bool IsGamepadKey() const;
	bool IsTouch() const;
	bool IsMouseButton() const;
	// A button driven by an axis (triggers, stick directions, the wheel keys).
	bool IsButtonAxis() const;
	bool IsAxis1D() const;
	bool IsAxis2D() const;
	bool IsAxis3D() const;
	bool IsDigital() const;
	bool IsAnalog() const;
	bool IsBindableInBlueprints() const;
	bool ShouldUpdateAxisWithoutSamples() const;
	bool IsBindableToActions() const;
	bool IsDeprecated() const;
	bool IsGesture() const;
	FText GetDisplayName(const bool bLongDisplayName = true) const;
	// Gives the bare name, which is not meant for players; GetDisplayName() returns the
	// localisable text.
	FString ToString() const { return KeyName.ToString(); }
	FName GetFName() const { return KeyName; }
	FName GetMenuCategory() const;

	bool ExportTextItem(FString& ValueStr, FKey const& DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const;
	// By the engine's text import convention, Buffer is taken by reference so that the importer
	// can move it past the characters it used, and the caller carries on from there.
	bool ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText);

	// Only names are compared, so two keys unknown to the catalogue are equal when their names
	// match, and two default-built keys are equal as well.
	friend bool operator==(const FKey& KeyA, const FKey& KeyB) { return KeyA.KeyName == KeyB.KeyName; }
	friend bool operator!=(const FKey& KeyA, const FKey& KeyB) { return !(KeyA == KeyB); }
	// Sorts alphabetically rather than by name table index, so the order is the same from run to
	// run. It is text order, not numeric: "F10" comes before "F2".
	friend bool operator<(const FKey& KeyA, const FKey& KeyB) { return KeyA.KeyName.LexicalLess(KeyB.KeyName); }
	// Must be built from the same field as operator==, because TMap and TSet need equal keys to
	// have equal hashes.
	friend uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.KeyName); }

	friend struct EKeys;

private:
	// The key's whole state. Keeping flags and texts out of it makes a key as cheap to copy as an
	// FName, and the property is what the editor shows and reflection sees.
	UPROPERTY(EditAnywhere, Category = "Input")
	FName KeyName;

	// Returns a raw pointer, so the caller gets no ownership and must not delete it.
	const FKeyDetails* FindDetails() const;
};

// What the catalogue knows of a key: its kind and its display names.
struct INPUTCORE_API FKeyDetails
{
	// Each flag has a bit of its own, so kinds combine with a bitwise or: GamepadKey | Axis1D is 1
	// + 32 = 33. A new flag needs an unused bit, or two queries would answer together.
	enum EKeyFlags
	{
		GamepadKey = 1 << 0,
		Touch = 1 << 1,
		MouseButton = 1 << 2,
		ModifierKey = 1 << 3,
		// This flag and NotActionBindableKey are negative: a key is bindable unless the bit is
		// set, so a key built with NoFlags can be bound in both ways.
		NotBlueprintBindableKey = 1 << 4,
		Axis1D = 1 << 5,
		Axis3D = 1 << 6,
		UpdateAxisWithoutSamples = 1 << 7,
		NotActionBindableKey = 1 << 8,
		Deprecated = 1 << 9,
		ButtonAxis = 1 << 10,
		Axis2D = 1 << 11,
		Gesture = 1 << 12,
		Virtual = 1 << 13,

		NoFlags = 0,
	};

	bool IsModifierKey() const { return (KeyFlags & ModifierKey) != 0; }
	bool IsGamepadKey() const { return (KeyFlags & GamepadKey) != 0; }
	bool IsTouch() const { return (KeyFlags & Touch) != 0; }
	bool IsMouseButton() const { return (KeyFlags & MouseButton) != 0; }
	bool IsAxis1D() const { return (KeyFlags & Axis1D) != 0; }
	bool IsAxis2D() const { return (KeyFlags & Axis2D) != 0; }
	bool IsAxis3D() const { return (KeyFlags & Axis3D) != 0; }
	bool IsButtonAxis() const { return (KeyFlags & ButtonAxis) != 0; }
	// Derived from the three axis bits alone. ButtonAxis does not count, so a key with GamepadKey
	// | ButtonAxis (1 + 1024 = 1025) is digital, and so is one with NoFlags. A new axis kind has
	// to be added here, or IsDigital() will claim it.
	bool IsAnalog() const { return IsAxis1D() || IsAxis2D() || IsAxis3D(); }
	bool IsDigital() const { return !IsAnalog(); }
	bool IsBindableInBlueprints() const { return (KeyFlags & NotBlueprintBindableKey) == 0; }
	bool ShouldUpdateAxisWithoutSamples() const { return (KeyFlags & UpdateAxisWithoutSamples) != 0; }
	bool IsBindableToActions() const { return (KeyFlags & NotActionBindableKey) == 0; }
	bool IsDeprecated() const { return (KeyFlags & Deprecated) != 0; }
	bool IsGesture() const { return (KeyFlags & Gesture) != 0; }
	FName GetMenuCategory() const { return MenuCategory; }
	FText GetDisplayName(const bool bLongDisplayName = true) const { return bLongDisplayName ? LongDisplayName : ShortDisplayName; }
	const FKey& GetKey() const { return Key; }

private:
	// The constructor is private, so outside code can create details only through this friend.
	friend struct FKeyCatalogueAccess;
	// The members are initialised in the order they are declared below, whatever the order of this
	// list, so keep the two in step.
	FKeyDetails(const FKey& InKey, uint32 InKeyFlags, FName InMenuCategory, const FText& InLongDisplayName, const FText& InShortDisplayName)
		: Key(InKey), KeyFlags(InKeyFlags), MenuCategory(InMenuCategory), LongDisplayName(InLongDisplayName), ShortDisplayName(InShortDisplayName)
	{
	}

	FKey Key;
	// Held as an integer because a combination such as 33 is not one of the enumerators.
	uint32 KeyFlags = 0;
	FName MenuCategory;
	FText LongDisplayName;
	FText ShortDisplayName;
};

// The catalogue of keys, one constant per key.
struct INPUTCORE_API EKeys
{
	// FKey's constructors are not constexpr, so these constants may be set up while the program
	// starts. The language leaves the order between source files open, so a static initialiser in
	// another file must not rely on their values.
	static const FKey MouseX;
	static const FKey MouseY;
	static const FKey Mouse2D;
	static const FKey MouseScrollUp;
	static const FKey MouseScrollDown;
	static const FKey MouseWheelAxis;

	static const FKey LeftMouseButton;
	static const FKey RightMouseButton;
	static const FKey MiddleMouseButton;
	static const FKey ThumbMouseButton;
	static const FKey ThumbMouseButton2;

	static const FKey BackSpace;
	static const FKey Tab;
	static const FKey Enter;
	static const FKey Pause;

	static const FKey CapsLock;
	static const FKey Escape;
	static const FKey SpaceBar;
	static const FKey PageUp;
	static const FKey PageDown;
	static const FKey End;
	static const FKey Home;

	static const FKey Left;
	static const FKey Up;
	static const FKey Right;
	static const FKey Down;

	static const FKey Insert;
	static const FKey Delete;

	static const FKey Zero;
	static const FKey One;
	static const FKey Two;
	static const FKey Three;
	static const FKey Four;
	static const FKey Five;
	static const FKey Six;
	static const FKey Seven;
	static const FKey Eight;
	static const FKey Nine;

	static const FKey A;
	static const FKey B;
	static const FKey C;
	static const FKey D;
	static const FKey E;
	static const FKey F;
	static const FKey G;
	static const FKey H;
	static const FKey I;
	static const FKey J;
	static const FKey K;
	static const FKey L;
	static const FKey M;
	static const FKey N;
	static const FKey O;
	static const FKey P;
	static const FKey Q;
	static const FKey R;
	static const FKey S;
	static const FKey T;
	static const FKey U;
	static const FKey V;
	static const FKey W;
	static const FKey X;
	static const FKey Y;
	static const FKey Z;

	static const FKey F1;
	static const FKey F2;
	static const FKey F3;
	static const FKey F4;
	static const FKey F5;
	static const FKey F6;
	static const FKey F7;
	static const FKey F8;
	static const FKey F9;
	static const FKey F10;
	static const FKey F11;
	static const FKey F12;
	static const FKey F13;
	static const FKey F14;
	static const FKey F15;
	static const FKey F16;
	static const FKey F17;
	static const FKey F18;
	static const FKey F19;
	static const FKey F20;
	static const FKey F21;
	static const FKey F22;
	static const FKey F23;
	static const FKey F24;

	static const FKey LeftShift;
	static const FKey RightShift;
	static const FKey LeftControl;
	static const FKey RightControl;
	static const FKey LeftAlt;
	static const FKey RightAlt;
	static const FKey LeftCommand;
	static const FKey RightCommand;

	static const FKey Tilde;

	static const FKey Gamepad_Left2D;
	static const FKey Gamepad_LeftX;
	static const FKey Gamepad_LeftY;
	static const FKey Gamepad_Right2D;
	static const FKey Gamepad_RightX;
	static const FKey Gamepad_RightY;
	static const FKey Gamepad_LeftTriggerAxis;
	static const FKey Gamepad_RightTriggerAxis;

	static const FKey Gamepad_LeftThumbstick;
	static const FKey Gamepad_RightThumbstick;
	static const FKey Gamepad_Special_Left;
	static const FKey Gamepad_Special_Right;
	static const FKey Gamepad_FaceButton_Bottom;
	static const FKey Gamepad_FaceButton_Right;
	static const FKey Gamepad_FaceButton_Left;
	static const FKey Gamepad_FaceButton_Top;
	static const FKey Gamepad_LeftShoulder;
	static const FKey Gamepad_RightShoulder;
	static const FKey Gamepad_LeftTrigger;
	static const FKey Gamepad_RightTrigger;
	static const FKey Gamepad_DPad_Up;
	static const FKey Gamepad_DPad_Down;
	static const FKey Gamepad_DPad_Right;
	static const FKey Gamepad_DPad_Left;

	static const FKey Gamepad_LeftStick_Up;
	static const FKey Gamepad_LeftStick_Down;
	static const FKey Gamepad_LeftStick_Right;
	static const FKey Gamepad_LeftStick_Left;
	static const FKey Gamepad_RightStick_Up;
	static const FKey Gamepad_RightStick_Down;
	static const FKey Gamepad_RightStick_Right;
	static const FKey Gamepad_RightStick_Left;

	static const FKey Touch1;
	static const FKey Touch2;
	static const FKey Touch3;
	static const FKey Touch4;
	static const FKey Touch5;
	static const FKey Touch6;
	static const FKey Touch7;
	static const FKey Touch8;
	static const FKey Touch9;
	static const FKey Touch10;

	static const FKey Gesture_Pinch;
	static const FKey Gesture_Flick;
	static const FKey Gesture_Rotate;

	static const FKey Virtual_Accept;
	static const FKey Virtual_Back;

	// Test a key with IsValid() rather than by comparing with this constant: an unknown key keeps
	// its own name, so it can be invalid without being equal to Invalid.
	static const FKey Invalid;

	// These have the type that GetMenuCategory() returns, so a key's category can be compared with
	// them directly.
	static const FName NAME_KeyboardCategory;
	static const FName NAME_GamepadCategory;
	static const FName NAME_MouseCategory;

	static void GetAllKeys(TArray<FKey>& OutKeys);
	// The shared pointer can be null, so test it before use. A held copy keeps the details alive.
	static TSharedPtr<FKeyDetails> GetKeyDetails(const FKey Key);
};
