// Keys: their text form in configuration and reflection.
#include "CoreGlobals.h"
#include "EngineTestHarness.h"
#include "InputCoreTypes.h"
#include "Containers/Set.h"
#include "InputFixtures.h"
#include "UObject/UnrealType.h"

namespace
{
	// Checks how keys turn into text and back, and what each key says about itself. The text tests
	// read keys from a configuration file and through struct import, using ExportOf to get a
	// property's text by name. The catalogue tests walk over the registered keys for round trips,
	// then compare chosen keys with a table in which DescribeKey condenses the yes-or-no queries
	// into one string.
	FString ExportOf(const UObject* Object, const TCHAR* Name)
	{
		FProperty* Property = Object->GetClass()->FindPropertyByName(FName(Name));
		FString Text;
		if (Property)
		{
			// With null as the default value there is nothing to compare against, so the value is
			// written out in full. A property name that does not exist leaves the text empty,
			// which fails the comparison in the test.
			Property->ExportTextItem_Direct(Text, Property->ContainerPtrToValuePtr<void>(Object), nullptr, nullptr, PPF_None);
		}
		return Text;
	}
}

class FKeyTextTest : public FEngineTest
{
};

TEST_F(FKeyTextTest, ConfigurationReadsKeysByName)
{
	// The file is written before the first use of the settings object below, whose properties are
	// expected to hold the configured values.
	WriteProjectFile(TEXT("Config/DefaultGame.ini"),
		TEXT("[/Script/EnhancedInputTestFixtures.TestKeySettings]\n"
			 "Key=F13\n"
			 "QuotedKey=\"Gamepad_LeftX\"\n"
			 "+Keys=SpaceBar\n"
			 "+Keys=Gamepad_FaceButton_Bottom\n"
			 "Binding=(Name=Jump,Key=SpaceBar)\n"));

	struct FCase
	{
		const TCHAR* Property;
		const TCHAR* Expected;
	};
	// Quotes around a configured key are dropped on reading. On export a key is bare text even
	// inside a struct, while the FName beside it is quoted. Untouched does not occur in the file
	// and so keeps the Escape of its initializer.
	const FCase Cases[] = {
		{TEXT("Key"), TEXT("F13")},
		{TEXT("QuotedKey"), TEXT("Gamepad_LeftX")},
		{TEXT("Keys"), TEXT("(SpaceBar,Gamepad_FaceButton_Bottom)")},
		{TEXT("Binding"), TEXT("(Name=\"Jump\",Key=SpaceBar)")},
		{TEXT("Untouched"), TEXT("Escape")},
	};
	const UTestKeySettings* Settings = GetDefault<UTestKeySettings>();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Property));
		EXPECT_EQ(ExportOf(Settings, Case.Property), FString(Case.Expected));
	}
	EXPECT_EQ(Settings->Key, FKey(TEXT("F13")));
	EXPECT_EQ(Settings->Binding.Key, EKeys::SpaceBar);
	// Reading these forms must not log anything; the log is printed if it does.
	EXPECT_EQ(GetLogLines().Num(), 0) << TCHAR_TO_UTF8(*DescribeLog());
}

TEST_F(FKeyTextTest, KeyIsAReflectedStructOfInputCore)
{
	UScriptStruct* Struct = FKey::StaticStruct();
	// Struct is dereferenced from here on, so a missing struct has to end the test at once.
	ASSERT_NE(Struct, nullptr);
	EXPECT_EQ(Struct->GetPathName(), FString(TEXT("/Script/InputCore.Key")));

	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Key; // null: the text is not a key
	};
	// Accepted forms are the bare name, the name after leading blanks, the quoted name and the
	// struct form with KeyName. A quote that is never closed is refused.
	const FCase Cases[] = {
		{TEXT("SpaceBar"), TEXT("SpaceBar")},
		{TEXT("  Gamepad_Left2D"), TEXT("Gamepad_Left2D")},
		{TEXT("\"Tilde\""), TEXT("Tilde")},
		{TEXT("(KeyName=\"Enter\")"), TEXT("Enter")},
		{TEXT(""), nullptr},
		{TEXT("\"Open"), nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Text));
		FKey Key;
		// ImportText returns the position after the text it consumed, or null on failure. That
		// makes the pointer itself the verdict, and Key is compared only on success.
		const TCHAR* End = Struct->ImportText(Case.Text, &Key, nullptr, PPF_None, nullptr, FString());
		if (Case.Key)
		{
			EXPECT_NE(End, nullptr);
			EXPECT_EQ(Key.ToString(), FString(Case.Key));
		}
		else
		{
			EXPECT_EQ(End, nullptr);
		}
	}
}

namespace
{
	// The queries that hold for a key, in a fixed order.
	FString DescribeKey(const FKey& Key)
	{
		struct FQuery
		{
			const TCHAR* Name;
			bool (FKey::*Query)() const;
		};
		// The order of this table is the order of the words in the result, so the expected strings
		// further down depend on it. LeftAlt, for example, gives "Valid Modifier Bindable". Moving
		// or adding a row means going through those strings again.
		const FQuery Queries[] = {
			{TEXT("Valid"), &FKey::IsValid},
			{TEXT("Modifier"), &FKey::IsModifierKey},
			{TEXT("Gamepad"), &FKey::IsGamepadKey},
			{TEXT("Mouse"), &FKey::IsMouseButton},
			{TEXT("Touch"), &FKey::IsTouch},
			{TEXT("Gesture"), &FKey::IsGesture},
			{TEXT("Axis1D"), &FKey::IsAxis1D},
			{TEXT("Axis2D"), &FKey::IsAxis2D},
			{TEXT("Axis3D"), &FKey::IsAxis3D},
			{TEXT("ButtonAxis"), &FKey::IsButtonAxis},
			{TEXT("Analog"), &FKey::IsAnalog},
			{TEXT("Bindable"), &FKey::IsBindableToActions},
			{TEXT("Deprecated"), &FKey::IsDeprecated},
		};
		FString Description;
		for (const FQuery& Query : Queries)
		{
			// Query.Query is a pointer to a const member function of FKey, called here on the key
			// being described.
			if ((Key.*Query.Query)())
			{
				// The blank goes in front of each word but the first, so the text has none at
				// either end, and a key for which no query holds gives an empty string.
				Description += Description.IsEmpty() ? FString(Query.Name) : FString(TEXT(" ")) + Query.Name;
			}
		}
		return Description;
	}
}

class FKeyCatalogueTest : public FEngineTest
{
};

TEST_F(FKeyCatalogueTest, EveryKeyRoundTripsThroughItsName)
{
	TArray<FKey> Keys;
	EKeys::GetAllKeys(Keys);
	TSet<FKey> Distinct;
	for (const FKey& Key : Keys)
	{
		Distinct.Add(Key);
	}
	// A set drops duplicates, so equal counts mean that no key is listed twice.
	EXPECT_EQ(Distinct.Num(), Keys.Num());
	for (const FKey& Key : Keys)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Key.ToString()));
		EXPECT_TRUE(Key.IsValid());
		EXPECT_EQ(FKey(Key.GetFName()), Key);
		EXPECT_EQ(FKey(*Key.ToString()), Key);
		// Key names are FNames, which compare without regard to case, so the lower-case text has
		// to lead to the same key.
		EXPECT_EQ(FKey(*Key.ToString().ToLower()), Key);
		FKey Imported;
		// Text has to stay alive while Buffer points into it. ImportTextItem takes the pointer by
		// reference and moves it on, which is why Buffer is a separate variable.
		const FString Text = Key.ToString();
		const TCHAR* Buffer = *Text;
		EXPECT_TRUE(Imported.ImportTextItem(Buffer, PPF_None, nullptr, nullptr));
		EXPECT_EQ(Imported, Key);
		const TSharedPtr<FKeyDetails> Details = EKeys::GetKeyDetails(Key);
		// An assertion rather than an expectation, because the next line dereferences the details.
		// It also ends the loop at the first key without them.
		ASSERT_TRUE(Details.IsValid());
		EXPECT_EQ(Details->GetKey(), Key);
		EXPECT_FALSE(Key.GetDisplayName(true).ToString().IsEmpty());
	}
}

TEST_F(FKeyCatalogueTest, DetailsAndDisplayNamesOfTheKeysTheGameNames)
{
	struct FCase
	{
		FKey Key;
		const TCHAR* Queries;
		const TCHAR* LongName;
		const TCHAR* ShortName;
	};
	// The third column is the long display name and the fourth the short one; they differ only for
	// some keys, such as "Space Bar" and "Space". Virtual keys are valid but not bindable. A name
	// that is not registered answers no query, yet still displays as itself.
	const FCase Cases[] = {
		{EKeys::Enter, TEXT("Valid Bindable"), TEXT("Enter"), TEXT("Enter")},
		{EKeys::SpaceBar, TEXT("Valid Bindable"), TEXT("Space Bar"), TEXT("Space")},
		{EKeys::Escape, TEXT("Valid Bindable"), TEXT("Escape"), TEXT("Esc")},
		{EKeys::BackSpace, TEXT("Valid Bindable"), TEXT("Back Space"), TEXT("Back Space")},
		{EKeys::PageUp, TEXT("Valid Bindable"), TEXT("Page Up"), TEXT("Page Up")},
		{EKeys::F13, TEXT("Valid Bindable"), TEXT("F13"), TEXT("F13")},
		{EKeys::Q, TEXT("Valid Bindable"), TEXT("Q"), TEXT("Q")},
		{EKeys::Zero, TEXT("Valid Bindable"), TEXT("0"), TEXT("0")},
		{EKeys::Nine, TEXT("Valid Bindable"), TEXT("9"), TEXT("9")},
		{EKeys::Tilde, TEXT("Valid Bindable"), TEXT("Tilde"), TEXT("Tilde")},
		{EKeys::LeftAlt, TEXT("Valid Modifier Bindable"), TEXT("Left Alt"), TEXT("Left Alt")},
		{EKeys::LeftMouseButton, TEXT("Valid Mouse Bindable"), TEXT("Left Mouse Button"), TEXT("LMB")},
		{EKeys::RightMouseButton, TEXT("Valid Mouse Bindable"), TEXT("Right Mouse Button"), TEXT("RMB")},
		{EKeys::MiddleMouseButton, TEXT("Valid Mouse Bindable"), TEXT("Middle Mouse Button"), TEXT("MMB")},
		{EKeys::ThumbMouseButton, TEXT("Valid Mouse Bindable"), TEXT("Thumb Mouse Button"), TEXT("Thumb Mouse Button")},
		{EKeys::MouseScrollUp, TEXT("Valid Mouse ButtonAxis Bindable"), TEXT("Mouse Scroll Up"), TEXT("Mouse Scroll Up")},
		{EKeys::MouseX, TEXT("Valid Mouse Axis1D Analog Bindable"), TEXT("Mouse X"), TEXT("Mouse X")},
		{EKeys::Mouse2D, TEXT("Valid Mouse Axis2D Analog Bindable"), TEXT("Mouse2D"), TEXT("Mouse2D")},
		{EKeys::Gamepad_FaceButton_Bottom, TEXT("Valid Gamepad Bindable"), TEXT("Gamepad Face Button Bottom"), TEXT("Gamepad Face Button Bottom")},
		{EKeys::Gamepad_Special_Right, TEXT("Valid Gamepad Bindable"), TEXT("Gamepad Special Right"), TEXT("Gamepad Special Right")},
		{EKeys::Gamepad_DPad_Up, TEXT("Valid Gamepad Bindable"), TEXT("Gamepad DPad Up"), TEXT("Gamepad DPad Up")},
		{EKeys::Gamepad_LeftTrigger, TEXT("Valid Gamepad ButtonAxis Bindable"), TEXT("Gamepad Left Trigger"), TEXT("Gamepad Left Trigger")},
		{EKeys::Gamepad_RightStick_Left, TEXT("Valid Gamepad ButtonAxis Bindable"), TEXT("Gamepad Right Stick Left"), TEXT("Gamepad Right Stick Left")},
		{EKeys::Gamepad_RightThumbstick, TEXT("Valid Gamepad Bindable"), TEXT("Gamepad Right Thumbstick"), TEXT("Gamepad Right Thumbstick")},
		{EKeys::Gamepad_LeftX, TEXT("Valid Gamepad Axis1D Analog Bindable"), TEXT("Gamepad Left X"), TEXT("Gamepad Left X")},
		{EKeys::Gamepad_LeftTriggerAxis, TEXT("Valid Gamepad Axis1D Analog Bindable"), TEXT("Gamepad Left Trigger Axis"), TEXT("Gamepad Left Trigger Axis")},
		{EKeys::Gamepad_Right2D, TEXT("Valid Gamepad Axis2D Analog Bindable"), TEXT("Gamepad Right2D"), TEXT("Gamepad Right2D")},
		{EKeys::Touch1, TEXT("Valid Touch Bindable"), TEXT("Touch1"), TEXT("Touch1")},
		{EKeys::Gesture_Pinch, TEXT("Valid Gesture Bindable"), TEXT("Gesture Pinch"), TEXT("Gesture Pinch")},
		{EKeys::Virtual_Accept, TEXT("Valid"), TEXT("Virtual Accept"), TEXT("Virtual Accept")},
		{EKeys::Virtual_Back, TEXT("Valid"), TEXT("Virtual Back"), TEXT("Virtual Back")},
		{FKey(TEXT("NoSuchKey")), TEXT(""), TEXT("NoSuchKey"), TEXT("NoSuchKey")},
		{EKeys::Invalid, TEXT(""), TEXT("None"), TEXT("None")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Key.ToString()));
		EXPECT_EQ(DescribeKey(Case.Key), FString(Case.Queries));
		EXPECT_EQ(Case.Key.GetDisplayName(true).ToString(), FString(Case.LongName));
		EXPECT_EQ(Case.Key.GetDisplayName(false).ToString(), FString(Case.ShortName));
		// Details are expected for valid keys and for no others, so NoSuchKey and Invalid must
		// yield a null pointer.
		EXPECT_EQ(EKeys::GetKeyDetails(Case.Key).IsValid(), Case.Key.IsValid());
	}
	EXPECT_EQ(FKey(TEXT("NoSuchKey")).ToString(), FString(TEXT("NoSuchKey")));
	// The lookup ignores case here too, although the key is written with capitals in the
	// catalogue.
	EXPECT_EQ(FKey(TEXT("spacebar")), EKeys::SpaceBar);
}
