// Keys: their text form in configuration and reflection.
#include "CoreGlobals.h"
#include "EngineTestHarness.h"
#include "InputCoreTypes.h"
#include "InputFixtures.h"
#include "UObject/UnrealType.h"

namespace
{
	FString ExportOf(const UObject* Object, const TCHAR* Name)
	{
		FProperty* Property = Object->GetClass()->FindPropertyByName(FName(Name));
		FString Text;
		if (Property)
		{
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
	EXPECT_EQ(GetLogLines().Num(), 0) << TCHAR_TO_UTF8(*DescribeLog());
}

TEST_F(FKeyTextTest, KeyIsAReflectedStructOfInputCore)
{
	UScriptStruct* Struct = FKey::StaticStruct();
	ASSERT_NE(Struct, nullptr);
	EXPECT_EQ(Struct->GetPathName(), FString(TEXT("/Script/InputCore.Key")));

	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Key; // null: the text is not a key
	};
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
