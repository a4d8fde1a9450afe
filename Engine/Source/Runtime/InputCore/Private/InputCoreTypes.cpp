// Keys: the catalogue with each key's details and display names, and the keys' text form.
#include "InputCoreTypes.h"

#include "Containers/Map.h"
#include "Misc/Char.h"

// The macro's argument serves as both the member's name and its text, so the two cannot differ:
// Tab becomes EKeys::Tab holding "Tab". That text is also what ties the key to its row in
// KeyTable; a key defined here without a row of the same spelling would exist but fail IsValid,
// since validity is a lookup in the catalogue.
#define INPUTCORE_DEFINE_KEY(Name) const FKey EKeys::Name(TEXT(#Name));

// The order of these definitions has no effect on GetAllKeys, which follows KeyTable. A new key
// needs a line here and a row there.
INPUTCORE_DEFINE_KEY(MouseX)
INPUTCORE_DEFINE_KEY(MouseY)
INPUTCORE_DEFINE_KEY(Mouse2D)
INPUTCORE_DEFINE_KEY(MouseScrollUp)
INPUTCORE_DEFINE_KEY(MouseScrollDown)
INPUTCORE_DEFINE_KEY(MouseWheelAxis)
INPUTCORE_DEFINE_KEY(LeftMouseButton)
INPUTCORE_DEFINE_KEY(RightMouseButton)
INPUTCORE_DEFINE_KEY(MiddleMouseButton)
INPUTCORE_DEFINE_KEY(ThumbMouseButton)
INPUTCORE_DEFINE_KEY(ThumbMouseButton2)
INPUTCORE_DEFINE_KEY(BackSpace)
INPUTCORE_DEFINE_KEY(Tab)
INPUTCORE_DEFINE_KEY(Enter)
INPUTCORE_DEFINE_KEY(Pause)
INPUTCORE_DEFINE_KEY(CapsLock)
INPUTCORE_DEFINE_KEY(Escape)
INPUTCORE_DEFINE_KEY(SpaceBar)
INPUTCORE_DEFINE_KEY(PageUp)
INPUTCORE_DEFINE_KEY(PageDown)
INPUTCORE_DEFINE_KEY(End)
INPUTCORE_DEFINE_KEY(Home)
INPUTCORE_DEFINE_KEY(Left)
INPUTCORE_DEFINE_KEY(Up)
INPUTCORE_DEFINE_KEY(Right)
INPUTCORE_DEFINE_KEY(Down)
INPUTCORE_DEFINE_KEY(Insert)
INPUTCORE_DEFINE_KEY(Delete)
INPUTCORE_DEFINE_KEY(Zero)
INPUTCORE_DEFINE_KEY(One)
INPUTCORE_DEFINE_KEY(Two)
INPUTCORE_DEFINE_KEY(Three)
INPUTCORE_DEFINE_KEY(Four)
INPUTCORE_DEFINE_KEY(Five)
INPUTCORE_DEFINE_KEY(Six)
INPUTCORE_DEFINE_KEY(Seven)
INPUTCORE_DEFINE_KEY(Eight)
INPUTCORE_DEFINE_KEY(Nine)
INPUTCORE_DEFINE_KEY(A)
INPUTCORE_DEFINE_KEY(B)
INPUTCORE_DEFINE_KEY(C)
INPUTCORE_DEFINE_KEY(D)
INPUTCORE_DEFINE_KEY(E)
INPUTCORE_DEFINE_KEY(F)
INPUTCORE_DEFINE_KEY(G)
INPUTCORE_DEFINE_KEY(H)
INPUTCORE_DEFINE_KEY(I)
INPUTCORE_DEFINE_KEY(J)
INPUTCORE_DEFINE_KEY(K)
INPUTCORE_DEFINE_KEY(L)
INPUTCORE_DEFINE_KEY(M)
INPUTCORE_DEFINE_KEY(N)
INPUTCORE_DEFINE_KEY(O)
INPUTCORE_DEFINE_KEY(P)
INPUTCORE_DEFINE_KEY(Q)
INPUTCORE_DEFINE_KEY(R)
INPUTCORE_DEFINE_KEY(S)
INPUTCORE_DEFINE_KEY(T)
INPUTCORE_DEFINE_KEY(U)
INPUTCORE_DEFINE_KEY(V)
INPUTCORE_DEFINE_KEY(W)
INPUTCORE_DEFINE_KEY(X)
INPUTCORE_DEFINE_KEY(Y)
INPUTCORE_DEFINE_KEY(Z)
INPUTCORE_DEFINE_KEY(F1)
INPUTCORE_DEFINE_KEY(F2)
INPUTCORE_DEFINE_KEY(F3)
INPUTCORE_DEFINE_KEY(F4)
INPUTCORE_DEFINE_KEY(F5)
INPUTCORE_DEFINE_KEY(F6)
INPUTCORE_DEFINE_KEY(F7)
INPUTCORE_DEFINE_KEY(F8)
INPUTCORE_DEFINE_KEY(F9)
INPUTCORE_DEFINE_KEY(F10)
INPUTCORE_DEFINE_KEY(F11)
INPUTCORE_DEFINE_KEY(F12)
INPUTCORE_DEFINE_KEY(F13)
INPUTCORE_DEFINE_KEY(F14)
INPUTCORE_DEFINE_KEY(F15)
INPUTCORE_DEFINE_KEY(F16)
INPUTCORE_DEFINE_KEY(F17)
INPUTCORE_DEFINE_KEY(F18)
INPUTCORE_DEFINE_KEY(F19)
INPUTCORE_DEFINE_KEY(F20)
INPUTCORE_DEFINE_KEY(F21)
INPUTCORE_DEFINE_KEY(F22)
INPUTCORE_DEFINE_KEY(F23)
INPUTCORE_DEFINE_KEY(F24)
INPUTCORE_DEFINE_KEY(LeftShift)
INPUTCORE_DEFINE_KEY(RightShift)
INPUTCORE_DEFINE_KEY(LeftControl)
INPUTCORE_DEFINE_KEY(RightControl)
INPUTCORE_DEFINE_KEY(LeftAlt)
INPUTCORE_DEFINE_KEY(RightAlt)
INPUTCORE_DEFINE_KEY(LeftCommand)
INPUTCORE_DEFINE_KEY(RightCommand)
INPUTCORE_DEFINE_KEY(Tilde)
INPUTCORE_DEFINE_KEY(Gamepad_Left2D)
INPUTCORE_DEFINE_KEY(Gamepad_LeftX)
INPUTCORE_DEFINE_KEY(Gamepad_LeftY)
INPUTCORE_DEFINE_KEY(Gamepad_Right2D)
INPUTCORE_DEFINE_KEY(Gamepad_RightX)
INPUTCORE_DEFINE_KEY(Gamepad_RightY)
INPUTCORE_DEFINE_KEY(Gamepad_LeftTriggerAxis)
INPUTCORE_DEFINE_KEY(Gamepad_RightTriggerAxis)
INPUTCORE_DEFINE_KEY(Gamepad_LeftThumbstick)
INPUTCORE_DEFINE_KEY(Gamepad_RightThumbstick)
INPUTCORE_DEFINE_KEY(Gamepad_Special_Left)
INPUTCORE_DEFINE_KEY(Gamepad_Special_Right)
INPUTCORE_DEFINE_KEY(Gamepad_FaceButton_Bottom)
INPUTCORE_DEFINE_KEY(Gamepad_FaceButton_Right)
INPUTCORE_DEFINE_KEY(Gamepad_FaceButton_Left)
INPUTCORE_DEFINE_KEY(Gamepad_FaceButton_Top)
INPUTCORE_DEFINE_KEY(Gamepad_LeftShoulder)
INPUTCORE_DEFINE_KEY(Gamepad_RightShoulder)
INPUTCORE_DEFINE_KEY(Gamepad_LeftTrigger)
INPUTCORE_DEFINE_KEY(Gamepad_RightTrigger)
INPUTCORE_DEFINE_KEY(Gamepad_DPad_Up)
INPUTCORE_DEFINE_KEY(Gamepad_DPad_Down)
INPUTCORE_DEFINE_KEY(Gamepad_DPad_Right)
INPUTCORE_DEFINE_KEY(Gamepad_DPad_Left)
INPUTCORE_DEFINE_KEY(Gamepad_LeftStick_Up)
INPUTCORE_DEFINE_KEY(Gamepad_LeftStick_Down)
INPUTCORE_DEFINE_KEY(Gamepad_LeftStick_Right)
INPUTCORE_DEFINE_KEY(Gamepad_LeftStick_Left)
INPUTCORE_DEFINE_KEY(Gamepad_RightStick_Up)
INPUTCORE_DEFINE_KEY(Gamepad_RightStick_Down)
INPUTCORE_DEFINE_KEY(Gamepad_RightStick_Right)
INPUTCORE_DEFINE_KEY(Gamepad_RightStick_Left)
INPUTCORE_DEFINE_KEY(Touch1)
INPUTCORE_DEFINE_KEY(Touch2)
INPUTCORE_DEFINE_KEY(Touch3)
INPUTCORE_DEFINE_KEY(Touch4)
INPUTCORE_DEFINE_KEY(Touch5)
INPUTCORE_DEFINE_KEY(Touch6)
INPUTCORE_DEFINE_KEY(Touch7)
INPUTCORE_DEFINE_KEY(Touch8)
INPUTCORE_DEFINE_KEY(Touch9)
INPUTCORE_DEFINE_KEY(Touch10)
INPUTCORE_DEFINE_KEY(Gesture_Pinch)
INPUTCORE_DEFINE_KEY(Gesture_Flick)
INPUTCORE_DEFINE_KEY(Gesture_Rotate)
INPUTCORE_DEFINE_KEY(Virtual_Accept)
INPUTCORE_DEFINE_KEY(Virtual_Back)

#undef INPUTCORE_DEFINE_KEY

const FKey EKeys::Invalid;
// These three must keep the same text as their entries in CategoryNames, because the catalogue
// builds each key's menu category from that array and callers can compare the result with these
// names.
const FName EKeys::NAME_KeyboardCategory(TEXT("Keyboard"));
const FName EKeys::NAME_GamepadCategory(TEXT("Gamepad"));
const FName EKeys::NAME_MouseCategory(TEXT("Mouse"));

namespace
{
	// The values are used as indices into CategoryNames, so the two lists must keep the same
	// order. Virtual has to stay last, because the assertion below takes the number of categories
	// from it.
	enum class ECategory : uint8
	{
		Keyboard,
		Mouse,
		Gamepad,
		Touch,
		Gesture,
		Virtual,
	};

	const TCHAR* const CategoryNames[] = {TEXT("Keyboard"), TEXT("Mouse"), TEXT("Gamepad"), TEXT("Touch"), TEXT("Gesture"), TEXT("Virtual")};
	// Virtual is 5, so six names are required. This catches a category added without a name, but
	// it compares counts only: two names in the wrong order would still compile and would give
	// keys the wrong category.
	static_assert(UE_ARRAY_COUNT(CategoryNames) == static_cast<int32>(ECategory::Virtual) + 1, "one name per category");

	// One row of the catalogue as plain literals and flags. FKey, FName and FText objects are made
	// from it later, in FKeyCatalogueAccess::Make, so the table itself needs none of them at
	// start-up.
	struct FKeyEntry
	{
		const TCHAR* Name;
		// FKeyDetails bits joined with |, passed unchanged to the FKeyDetails constructor.
		uint32 Flags;
		ECategory Category;
		const TCHAR* ShortName; // null: the long display name
	};

	// Shorthands that keep the table's rows short. The ones that join two flags exist because a
	// gamepad axis must carry its device flag as well as its axis kind.
	constexpr uint32 Gamepad = FKeyDetails::GamepadKey;
	constexpr uint32 GamepadAxis = FKeyDetails::GamepadKey | FKeyDetails::Axis1D;
	// For controls that are a button with an analog value behind it, such as the stick directions.
	// A trigger therefore has two rows: Gamepad_LeftTrigger with these flags and
	// Gamepad_LeftTriggerAxis with GamepadAxis.
	constexpr uint32 GamepadButtonAxis = FKeyDetails::GamepadKey | FKeyDetails::ButtonAxis;
	// The mouse rows all start from this flag, the movement and wheel axes included: MouseX has it
	// together with Axis1D. The flag alone therefore does not tell a button from an axis.
	constexpr uint32 Mouse = FKeyDetails::MouseButton;
	constexpr uint32 Modifier = FKeyDetails::ModifierKey;
	constexpr uint32 None = FKeyDetails::NoFlags;

	// The catalogue in the order GetAllKeys gives it.
	const FKeyEntry KeyTable[] = {
		{TEXT("MouseX"), Mouse | FKeyDetails::Axis1D | FKeyDetails::UpdateAxisWithoutSamples, ECategory::Mouse, nullptr},
		{TEXT("MouseY"), Mouse | FKeyDetails::Axis1D | FKeyDetails::UpdateAxisWithoutSamples, ECategory::Mouse, nullptr},
		{TEXT("Mouse2D"), Mouse | FKeyDetails::Axis2D | FKeyDetails::UpdateAxisWithoutSamples, ECategory::Mouse, nullptr},
		{TEXT("MouseScrollUp"), Mouse | FKeyDetails::ButtonAxis, ECategory::Mouse, nullptr},
		{TEXT("MouseScrollDown"), Mouse | FKeyDetails::ButtonAxis, ECategory::Mouse, nullptr},
		{TEXT("MouseWheelAxis"), Mouse | FKeyDetails::Axis1D | FKeyDetails::UpdateAxisWithoutSamples, ECategory::Mouse, nullptr},
		{TEXT("LeftMouseButton"), Mouse, ECategory::Mouse, TEXT("LMB")},
		{TEXT("RightMouseButton"), Mouse, ECategory::Mouse, TEXT("RMB")},
		{TEXT("MiddleMouseButton"), Mouse, ECategory::Mouse, TEXT("MMB")},
		{TEXT("ThumbMouseButton"), Mouse, ECategory::Mouse, nullptr},
		{TEXT("ThumbMouseButton2"), Mouse, ECategory::Mouse, nullptr},
		{TEXT("BackSpace"), None, ECategory::Keyboard, nullptr},
		{TEXT("Tab"), None, ECategory::Keyboard, nullptr},
		{TEXT("Enter"), None, ECategory::Keyboard, nullptr},
		{TEXT("Pause"), None, ECategory::Keyboard, nullptr},
		{TEXT("CapsLock"), None, ECategory::Keyboard, nullptr},
		{TEXT("Escape"), None, ECategory::Keyboard, TEXT("Esc")},
		{TEXT("SpaceBar"), None, ECategory::Keyboard, TEXT("Space")},
		{TEXT("PageUp"), None, ECategory::Keyboard, nullptr},
		{TEXT("PageDown"), None, ECategory::Keyboard, nullptr},
		{TEXT("End"), None, ECategory::Keyboard, nullptr},
		{TEXT("Home"), None, ECategory::Keyboard, nullptr},
		{TEXT("Left"), None, ECategory::Keyboard, nullptr},
		{TEXT("Up"), None, ECategory::Keyboard, nullptr},
		{TEXT("Right"), None, ECategory::Keyboard, nullptr},
		{TEXT("Down"), None, ECategory::Keyboard, nullptr},
		{TEXT("Insert"), None, ECategory::Keyboard, nullptr},
		{TEXT("Delete"), None, ECategory::Keyboard, nullptr},
		{TEXT("Zero"), None, ECategory::Keyboard, nullptr},
		{TEXT("One"), None, ECategory::Keyboard, nullptr},
		{TEXT("Two"), None, ECategory::Keyboard, nullptr},
		{TEXT("Three"), None, ECategory::Keyboard, nullptr},
		{TEXT("Four"), None, ECategory::Keyboard, nullptr},
		{TEXT("Five"), None, ECategory::Keyboard, nullptr},
		{TEXT("Six"), None, ECategory::Keyboard, nullptr},
		{TEXT("Seven"), None, ECategory::Keyboard, nullptr},
		{TEXT("Eight"), None, ECategory::Keyboard, nullptr},
		{TEXT("Nine"), None, ECategory::Keyboard, nullptr},
		{TEXT("A"), None, ECategory::Keyboard, nullptr},
		{TEXT("B"), None, ECategory::Keyboard, nullptr},
		{TEXT("C"), None, ECategory::Keyboard, nullptr},
		{TEXT("D"), None, ECategory::Keyboard, nullptr},
		{TEXT("E"), None, ECategory::Keyboard, nullptr},
		{TEXT("F"), None, ECategory::Keyboard, nullptr},
		{TEXT("G"), None, ECategory::Keyboard, nullptr},
		{TEXT("H"), None, ECategory::Keyboard, nullptr},
		{TEXT("I"), None, ECategory::Keyboard, nullptr},
		{TEXT("J"), None, ECategory::Keyboard, nullptr},
		{TEXT("K"), None, ECategory::Keyboard, nullptr},
		{TEXT("L"), None, ECategory::Keyboard, nullptr},
		{TEXT("M"), None, ECategory::Keyboard, nullptr},
		{TEXT("N"), None, ECategory::Keyboard, nullptr},
		{TEXT("O"), None, ECategory::Keyboard, nullptr},
		{TEXT("P"), None, ECategory::Keyboard, nullptr},
		{TEXT("Q"), None, ECategory::Keyboard, nullptr},
		{TEXT("R"), None, ECategory::Keyboard, nullptr},
		{TEXT("S"), None, ECategory::Keyboard, nullptr},
		{TEXT("T"), None, ECategory::Keyboard, nullptr},
		{TEXT("U"), None, ECategory::Keyboard, nullptr},
		{TEXT("V"), None, ECategory::Keyboard, nullptr},
		{TEXT("W"), None, ECategory::Keyboard, nullptr},
		{TEXT("X"), None, ECategory::Keyboard, nullptr},
		{TEXT("Y"), None, ECategory::Keyboard, nullptr},
		{TEXT("Z"), None, ECategory::Keyboard, nullptr},
		{TEXT("F1"), None, ECategory::Keyboard, nullptr},
		{TEXT("F2"), None, ECategory::Keyboard, nullptr},
		{TEXT("F3"), None, ECategory::Keyboard, nullptr},
		{TEXT("F4"), None, ECategory::Keyboard, nullptr},
		{TEXT("F5"), None, ECategory::Keyboard, nullptr},
		{TEXT("F6"), None, ECategory::Keyboard, nullptr},
		{TEXT("F7"), None, ECategory::Keyboard, nullptr},
		{TEXT("F8"), None, ECategory::Keyboard, nullptr},
		{TEXT("F9"), None, ECategory::Keyboard, nullptr},
		{TEXT("F10"), None, ECategory::Keyboard, nullptr},
		{TEXT("F11"), None, ECategory::Keyboard, nullptr},
		{TEXT("F12"), None, ECategory::Keyboard, nullptr},
		{TEXT("F13"), None, ECategory::Keyboard, nullptr},
		{TEXT("F14"), None, ECategory::Keyboard, nullptr},
		{TEXT("F15"), None, ECategory::Keyboard, nullptr},
		{TEXT("F16"), None, ECategory::Keyboard, nullptr},
		{TEXT("F17"), None, ECategory::Keyboard, nullptr},
		{TEXT("F18"), None, ECategory::Keyboard, nullptr},
		{TEXT("F19"), None, ECategory::Keyboard, nullptr},
		{TEXT("F20"), None, ECategory::Keyboard, nullptr},
		{TEXT("F21"), None, ECategory::Keyboard, nullptr},
		{TEXT("F22"), None, ECategory::Keyboard, nullptr},
		{TEXT("F23"), None, ECategory::Keyboard, nullptr},
		{TEXT("F24"), None, ECategory::Keyboard, nullptr},
		{TEXT("LeftShift"), Modifier, ECategory::Keyboard, nullptr},
		{TEXT("RightShift"), Modifier, ECategory::Keyboard, nullptr},
		{TEXT("LeftControl"), Modifier, ECategory::Keyboard, nullptr},
		{TEXT("RightControl"), Modifier, ECategory::Keyboard, nullptr},
		{TEXT("LeftAlt"), Modifier, ECategory::Keyboard, nullptr},
		{TEXT("RightAlt"), Modifier, ECategory::Keyboard, nullptr},
		{TEXT("LeftCommand"), Modifier, ECategory::Keyboard, nullptr},
		{TEXT("RightCommand"), Modifier, ECategory::Keyboard, nullptr},
		{TEXT("Tilde"), None, ECategory::Keyboard, nullptr},
		{TEXT("Gamepad_Left2D"), Gamepad | FKeyDetails::Axis2D, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_LeftX"), GamepadAxis, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_LeftY"), GamepadAxis, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_Right2D"), Gamepad | FKeyDetails::Axis2D, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_RightX"), GamepadAxis, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_RightY"), GamepadAxis, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_LeftTriggerAxis"), GamepadAxis, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_RightTriggerAxis"), GamepadAxis, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_LeftThumbstick"), Gamepad, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_RightThumbstick"), Gamepad, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_Special_Left"), Gamepad, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_Special_Right"), Gamepad, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_FaceButton_Bottom"), Gamepad, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_FaceButton_Right"), Gamepad, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_FaceButton_Left"), Gamepad, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_FaceButton_Top"), Gamepad, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_LeftShoulder"), Gamepad, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_RightShoulder"), Gamepad, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_LeftTrigger"), GamepadButtonAxis, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_RightTrigger"), GamepadButtonAxis, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_DPad_Up"), Gamepad, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_DPad_Down"), Gamepad, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_DPad_Right"), Gamepad, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_DPad_Left"), Gamepad, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_LeftStick_Up"), GamepadButtonAxis, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_LeftStick_Down"), GamepadButtonAxis, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_LeftStick_Right"), GamepadButtonAxis, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_LeftStick_Left"), GamepadButtonAxis, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_RightStick_Up"), GamepadButtonAxis, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_RightStick_Down"), GamepadButtonAxis, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_RightStick_Right"), GamepadButtonAxis, ECategory::Gamepad, nullptr},
		{TEXT("Gamepad_RightStick_Left"), GamepadButtonAxis, ECategory::Gamepad, nullptr},
		{TEXT("Touch1"), FKeyDetails::Touch, ECategory::Touch, nullptr},
		{TEXT("Touch2"), FKeyDetails::Touch, ECategory::Touch, nullptr},
		{TEXT("Touch3"), FKeyDetails::Touch, ECategory::Touch, nullptr},
		{TEXT("Touch4"), FKeyDetails::Touch, ECategory::Touch, nullptr},
		{TEXT("Touch5"), FKeyDetails::Touch, ECategory::Touch, nullptr},
		{TEXT("Touch6"), FKeyDetails::Touch, ECategory::Touch, nullptr},
		{TEXT("Touch7"), FKeyDetails::Touch, ECategory::Touch, nullptr},
		{TEXT("Touch8"), FKeyDetails::Touch, ECategory::Touch, nullptr},
		{TEXT("Touch9"), FKeyDetails::Touch, ECategory::Touch, nullptr},
		{TEXT("Touch10"), FKeyDetails::Touch, ECategory::Touch, nullptr},
		{TEXT("Gesture_Pinch"), FKeyDetails::Gesture, ECategory::Gesture, nullptr},
		{TEXT("Gesture_Flick"), FKeyDetails::Gesture, ECategory::Gesture, nullptr},
		{TEXT("Gesture_Rotate"), FKeyDetails::Gesture, ECategory::Gesture, nullptr},
		{TEXT("Virtual_Accept"), FKeyDetails::Virtual | FKeyDetails::NotBlueprintBindableKey | FKeyDetails::NotActionBindableKey, ECategory::Virtual, nullptr},
		{TEXT("Virtual_Back"), FKeyDetails::Virtual | FKeyDetails::NotBlueprintBindableKey | FKeyDetails::NotActionBindableKey, ECategory::Virtual, nullptr},
	};

	// The position in the array is the digit shown, so the order from Zero to Nine must not
	// change.
	const TCHAR* const DigitNames[] = {TEXT("Zero"), TEXT("One"), TEXT("Two"), TEXT("Three"), TEXT("Four"), TEXT("Five"), TEXT("Six"), TEXT("Seven"), TEXT("Eight"), TEXT("Nine")};

	// The long display name: "_" reads as a space, and a capital after a small letter starts a word.
	FString LongDisplayName(const TCHAR* Name)
	{
		// The digit keys are settled first, since the word rules below would leave "Three" as a
		// word instead of "3". The whole name has to match, so a longer name that merely contains
		// a digit's word is not caught.
		for (int32 Digit = 0; Digit < static_cast<int32>(UE_ARRAY_COUNT(DigitNames)); ++Digit)
		{
			if (FCString::Strcmp(Name, DigitNames[Digit]) == 0)
			{
				return FString::Printf(TEXT("%d"), Digit);
			}
		}
		FString Display;
		// Some results: "LeftMouseButton" gives "Left Mouse Button", "Gamepad_FaceButton_Bottom"
		// gives "Gamepad Face Button Bottom" and "PageUp" gives "Page Up". Digits do not start a
		// word, so "ThumbMouseButton2" ends in "Button2", and "Mouse2D" stays whole because its D
		// follows a digit.
		for (const TCHAR* Cursor = Name; *Cursor; ++Cursor)
		{
			if (*Cursor == TCHAR('_'))
			{
				Display.AppendChar(TCHAR(' '));
				continue;
			}
			// The first test keeps Cursor[-1] from reading before the start of the string. Asking
			// for a small letter before the capital has two effects: a capital after "_" gets no
			// second space, and a run of capitals stays together, so "Gamepad_DPad_Up" becomes
			// "Gamepad DPad Up" and not "Gamepad D Pad Up".
			if (Cursor != Name && FChar::IsUpper(*Cursor) && FChar::IsLower(Cursor[-1]))
			{
				Display.AppendChar(TCHAR(' '));
			}
			Display.AppendChar(*Cursor);
		}
		return Display;
	}

	// Two views of the same rows: the array keeps the table's order for listing, and the map
	// answers lookups by key. Make fills both in one pass, so they hold the same keys.
	struct FKeyCatalogue
	{
		TArray<FKey> Keys;
		// Shared pointers, because GetKeyDetails hands out a share of the entry while FindDetails
		// lends a raw pointer to it. The catalogue's own share keeps the raw pointers good for as
		// long as the catalogue lives.
		TMap<FKey, TSharedPtr<FKeyDetails>> Details;
	};
}

// Made on first use, so that it does not depend on the order in which statics start.
struct FKeyCatalogueAccess
{
	static const FKeyCatalogue& Get()
	{
		// A function-local static is initialised once, even when several threads arrive together;
		// later calls only return the reference. Nothing in this code adds or removes entries
		// after Make, so pointers into the map stay put.
		static const FKeyCatalogue Catalogue = Make();
		return Catalogue;
	}

	static FKeyCatalogue Make()
	{
		FKeyCatalogue Catalogue;
		for (const FKeyEntry& Entry : KeyTable)
		{
			// Built from the same text as the EKeys member, so looking up EKeys::Tab finds the row
			// named "Tab".
			const FKey Key(Entry.Name);
			const FText Long = FText::FromString(LongDisplayName(Entry.Name));
			// Few rows name a short form. Escape has the long name "Escape" and the short one
			// "Esc", and SpaceBar has "Space Bar" and "Space"; a row with null, such as PageUp,
			// uses "Page Up" for both.
			const FText Short = Entry.ShortName ? FText::FromString(FString(Entry.ShortName)) : Long;
			// The enum value picks the text: Gamepad is 2, which is the third name, "Gamepad".
			const FName Category(CategoryNames[static_cast<int32>(Entry.Category)]);
			Catalogue.Keys.Add(Key);
			// The new details object is owned by the shared pointer from the start. It holds the
			// key itself along with its flags, category and both names, so a lookup needs nothing
			// more from KeyTable.
			Catalogue.Details.Add(Key, TSharedPtr<FKeyDetails>(new FKeyDetails(Key, Entry.Flags, Category, Long, Short)));
		}
		return Catalogue;
	}
};

void EKeys::GetAllKeys(TArray<FKey>& OutKeys)
{
	// Copies the list and replaces whatever OutKeys held; the caller may change its copy without
	// touching the catalogue.
	OutKeys = FKeyCatalogueAccess::Get().Keys;
}

TSharedPtr<FKeyDetails> EKeys::GetKeyDetails(const FKey Key)
{
	// Find gives a pointer to the map's value, or null when the key has no row. An unknown key
	// therefore yields an empty shared pointer, which callers must test before using; a known one
	// yields the catalogue's own object, not a copy.
	const TSharedPtr<FKeyDetails>* Found = FKeyCatalogueAccess::Get().Details.Find(Key);
	return Found ? *Found : TSharedPtr<FKeyDetails>();
}

// The lookup behind IsValid, the flag queries, the display name and the menu category. The result
// belongs to the catalogue, so callers must not delete it, and it is null for a key that is
// unnamed or not in the table.
const FKeyDetails* FKey::FindDetails() const
{
	// An unnamed key has no row, so it is answered at once, without a lookup and without causing
	// the catalogue to be built.
	if (KeyName.IsNone())
	{
		return nullptr;
	}
	const TSharedPtr<FKeyDetails>* Found = FKeyCatalogueAccess::Get().Details.Find(*this);
	return Found ? Found->Get() : nullptr;
}

bool FKey::IsValid() const
{
	// Having a name is not enough: a key made from a word that is not in KeyTable is invalid,
	// although its name can still be shown and exported.
	return FindDetails() != nullptr;
}

// Defines one FKey query that forwards to the FKeyDetails method of the same name. A key without
// details answers false to all of them, so false from IsDigital, for instance, does not by itself
// mean the key is analog; check IsValid where the difference matters.
#define INPUTCORE_KEY_QUERY(Query) \
	bool FKey::Query() const \
	{ \
		const FKeyDetails* Details = FindDetails(); \
		return Details && Details->Query(); \
	}

// Each line needs a const method of that name in both FKey and FKeyDetails. The macro is undefined
// again after the list.
INPUTCORE_KEY_QUERY(IsModifierKey)
INPUTCORE_KEY_QUERY(IsGamepadKey)
INPUTCORE_KEY_QUERY(IsTouch)
INPUTCORE_KEY_QUERY(IsMouseButton)
INPUTCORE_KEY_QUERY(IsButtonAxis)
INPUTCORE_KEY_QUERY(IsAxis1D)
INPUTCORE_KEY_QUERY(IsAxis2D)
INPUTCORE_KEY_QUERY(IsAxis3D)
INPUTCORE_KEY_QUERY(IsDigital)
INPUTCORE_KEY_QUERY(IsAnalog)
INPUTCORE_KEY_QUERY(IsBindableInBlueprints)
INPUTCORE_KEY_QUERY(ShouldUpdateAxisWithoutSamples)
INPUTCORE_KEY_QUERY(IsBindableToActions)
INPUTCORE_KEY_QUERY(IsDeprecated)
INPUTCORE_KEY_QUERY(IsGesture)

#undef INPUTCORE_KEY_QUERY

FText FKey::GetDisplayName(const bool bLongDisplayName) const
{
	// An unknown key still gets readable text, its raw name. The word splitting of LongDisplayName
	// is not applied to it, and the long or short choice makes no difference.
	const FKeyDetails* Details = FindDetails();
	return Details ? Details->GetDisplayName(bLongDisplayName) : FText::FromName(KeyName);
}

FName FKey::GetMenuCategory() const
{
	// NAME_None marks a key without details; catalogued keys have one of the CategoryNames.
	const FKeyDetails* Details = FindDetails();
	return Details ? Details->GetMenuCategory() : NAME_None;
}

bool FKey::ExportTextItem(FString& ValueStr, FKey const& DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	(void)DefaultValue;
	(void)Parent;
	(void)PortFlags;
	(void)ExportRootScope;
	// Appends, since ValueStr may already hold text written before this value. The name goes out
	// without quotes, which ImportTextItem can read back for the catalogue's keys because their
	// names use only letters, digits and underscores. DefaultValue is ignored, so a key equal to
	// the default is written too.
	ValueStr += KeyName.ToString();
	return true;
}

// Works on a local cursor and writes KeyName and Buffer only once a whole name has been read. On
// false both are as they were, so the caller can still try the same text another way.
bool FKey::ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText)
{
	(void)PortFlags;
	(void)Parent;
	(void)ErrorText;
	// A key name is one token: letters, digits and underscores, or a quoted name.
	const TCHAR* Cursor = Buffer;
	// Only spaces and tabs are skipped; a line break before the name ends in failure, as it can
	// start neither form.
	while (*Cursor == TCHAR(' ') || *Cursor == TCHAR('\t'))
	{
		++Cursor;
	}
	FString Name;
	if (*Cursor == TCHAR('"'))
	{
		++Cursor;
		// Takes everything up to the next quote as it stands, with no escape sequences, so a
		// quoted name may contain spaces or punctuation but not a quote. The test for the
		// terminator stops the loop at the end of the text.
		while (*Cursor && *Cursor != TCHAR('"'))
		{
			Name.AppendChar(*Cursor++);
		}
		// The text ended before the closing quote.
		if (*Cursor != TCHAR('"'))
		{
			return false;
		}
		// Steps past the closing quote so that it is not left for the caller to parse.
		++Cursor;
	}
	else
	{
		// Stops at the first character that cannot belong to a bare name and leaves it unread:
		// from "Gamepad_LeftX,Tab" it takes "Gamepad_LeftX" and leaves the comma for whoever
		// parses the surrounding text.
		while (FChar::IsAlnum(*Cursor) || *Cursor == TCHAR('_'))
		{
			Name.AppendChar(*Cursor++);
		}
	}
	// Reached with an empty pair of quotes, at the end of the text, or when the first character is
	// a delimiter such as a comma.
	if (Name.IsEmpty())
	{
		return false;
	}
	// The name is not checked against the catalogue. An unknown word imports successfully and
	// gives a key whose IsValid is false, so callers that need a real key must ask. "None", which
	// is what an unnamed key exports, becomes the unnamed key again.
	KeyName = FName(*Name);
	// Moves the caller's position just past the name, or past the closing quote, so parsing can go
	// on from there.
	Buffer = Cursor;
	return true;
}
