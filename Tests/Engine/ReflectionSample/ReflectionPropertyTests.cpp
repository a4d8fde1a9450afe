// Properties read and written by name over raw memory; enums; structs and their text form.

#include "EngineTestHarness.h"
#include "ReflectionTestSupport.h"
#include "SampleObject.h"
#include "SampleSettings.h"

// Checks that reflected properties describe, read and write the same memory as the C++ members
// they stand for. Tests look a property up by name, turn an object's address into the address of
// the value, then change it on one side and read it on the other. Text import and export run over
// the same properties, with USampleSettings supplying most of the value types. Structs and enums
// are also tested directly, through StaticStruct and StaticEnum.
class FReflectionPropertyTest : public FEngineTest
{
};

TEST_F(FReflectionPropertyTest, PropertiesHaveTheirEngineTypesAndDefaultValues)
{
	struct FCase
	{
		UClass* Class;
		const TCHAR* Property;
		const TCHAR* CppType; // with the element types of containers
		const TCHAR* DefaultText;
	};
	// One row for each kind of property. The texts also fix the export format: floats keep a
	// decimal point, empty containers give "()", and unset references give "None".
	const FCase Cases[] = {
		{USampleSettings::StaticClass(), TEXT("Theme"), TEXT("FString"), TEXT("noir")},
		{USampleSettings::StaticClass(), TEXT("MaxToasts"), TEXT("int32"), TEXT("3")},
		{USampleSettings::StaticClass(), TEXT("Scale"), TEXT("float"), TEXT("1.0")},
		{USampleSettings::StaticClass(), TEXT("bEnabled"), TEXT("bool"), TEXT("True")},
		{USampleSettings::StaticClass(), TEXT("Quality"), TEXT("ESampleQuality"), TEXT("High")},
		{USampleSettings::StaticClass(), TEXT("HiddenPages"), TEXT("TArray<FString>"), TEXT("()")},
		{USampleSettings::StaticClass(), TEXT("Entry"), TEXT("FSampleEntry"), TEXT("(Label=\"\",Count=2,Quality=Medium,Tags=())")},
		{USampleSettings::StaticClass(), TEXT("Palette"), TEXT("TMap<FName, FLinearColor>"), TEXT("()")},
		{USampleSettings::StaticClass(), TEXT("Features"), TEXT("TSet<FName>"), TEXT("()")},
		{USampleSettings::StaticClass(), TEXT("Sound"), TEXT("FSoftObjectPath"), TEXT("None")},
		{USampleSettings::StaticClass(), TEXT("PresenterClass"), TEXT("TSoftClassPtr<UObject>"), TEXT("None")},
		{USampleSettings::StaticClass(), TEXT("Title"), TEXT("FText"), TEXT("")},
		{USampleSettings::StaticClass(), TEXT("Size"), TEXT("FVector2D"), TEXT("(X=1920.0,Y=1080.0)")},
		{USampleObject::StaticClass(), TEXT("Target"), TEXT("TObjectPtr<UObject>"), TEXT("None")},
		{USampleObject::StaticClass(), TEXT("Children"), TEXT("TArray<TObjectPtr<USampleObject>>"), TEXT("()")},
		{USampleObject::StaticClass(), TEXT("WeakTarget"), TEXT("TWeakObjectPtr<UObject>"), TEXT("None")},
		{USampleObject::StaticClass(), TEXT("Picture"), TEXT("TSoftObjectPtr<USampleObject>"), TEXT("None")},
		{USampleObject::StaticClass(), TEXT("ChildClass"), TEXT("TSubclassOf<USampleObject>"), TEXT("None")},
		{USampleObject::StaticClass(), TEXT("Legacy"), TEXT("TEnumAsByte<ESampleLegacy::Type>"), TEXT("First")},
		{USampleObject::StaticClass(), TEXT("Ratio"), TEXT("double"), TEXT("0.5")},
		{USampleObject::StaticClass(), TEXT("Tag"), TEXT("FName"), TEXT("Sample")},
		{USampleObject::StaticClass(), TEXT("OnValueChanged"), TEXT("FSampleValueChanged"), TEXT("()")},
		{USampleObject::StaticClass(), TEXT("Scorer"), TEXT("FSampleScorer"), TEXT("None")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Property));
		FProperty* Property = Case.Class->FindPropertyByName(FName(Case.Property));
		ASSERT_NE(Property, nullptr);
		// GetCPPType returns the outer type and puts the template arguments of a container in this
		// string. For HiddenPages that is "TArray" plus "<FString>"; for plain types it stays
		// empty.
		FString Extended;
		const FString Type = Property->GetCPPType(&Extended);
		EXPECT_EQ(Type + Extended, FString(Case.CppType));
		// Read from the class default object, so the values are the ones the class sets up, not
		// those of an instance.
		EXPECT_EQ(ExportOf(Case.Class->GetDefaultObject(), Case.Property), FString(Case.DefaultText));
	}
}

TEST_F(FReflectionPropertyTest, PropertiesAreFoundByNameIgnoringCaseAndThroughBases)
{
	UClass* Derived = USampleDerivedSettings::StaticClass();
	// FName comparison ignores case, so "theme" finds Theme.
	EXPECT_NE(Derived->FindPropertyByName(FName(TEXT("theme"))), nullptr);
	// The derived class gives back the base's own property object rather than a copy, so pointers
	// can be compared.
	EXPECT_EQ(Derived->FindPropertyByName(FName(TEXT("theme"))), USampleSettings::StaticClass()->FindPropertyByName(FName(TEXT("Theme"))));
	EXPECT_NE(Derived->FindPropertyByName(FName(TEXT("Flavour"))), nullptr);
	// Lookup climbs from a class to its bases and never goes down, so the base does not see the
	// derived property.
	EXPECT_EQ(USampleSettings::StaticClass()->FindPropertyByName(FName(TEXT("Flavour"))), nullptr);

	// The derived class's own properties come first, then those of its bases in declaration order.
	TArray<FString> Names;
	for (TFieldIterator<FProperty> It(Derived); It; ++It)
	{
		Names.Add(It->GetName());
	}
	// Guards the three indexed reads below; the rest of the list is left open so that settings can
	// gain properties.
	ASSERT_GE(Names.Num(), 3);
	EXPECT_EQ(Names[0], FString(TEXT("Flavour")));
	EXPECT_EQ(Names[1], FString(TEXT("Theme")));
	EXPECT_EQ(Names[2], FString(TEXT("MaxToasts")));

	TArray<FString> OwnOnly;
	for (TFieldIterator<FProperty> It(Derived, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		OwnOnly.Add(It->GetName());
	}
	EXPECT_EQ(OwnOnly, TArray<FString>({TEXT("Flavour")}));
}

TEST_F(FReflectionPropertyTest, TypedPropertiesReadAndWriteObjectMemory)
{
	USampleSettings* Settings = NewObject<USampleSettings>();
	UClass* Class = Settings->GetClass();

	FNumericProperty* Toasts = CastField<FNumericProperty>(Class->FindPropertyByName(FName(TEXT("MaxToasts"))));
	ASSERT_NE(Toasts, nullptr);
	EXPECT_TRUE(Toasts->IsInteger());
	EXPECT_FALSE(Toasts->IsFloatingPoint());
	// ContainerPtrToValuePtr adds the property's offset to the object's address. The setter writes
	// at whatever address it receives, so passing the object itself would overwrite the wrong
	// memory.
	Toasts->SetIntPropertyValue(Toasts->ContainerPtrToValuePtr<void>(Settings), int64(5));
	EXPECT_EQ(Settings->MaxToasts, 5);
	EXPECT_EQ(Toasts->GetSignedIntPropertyValue(Toasts->ContainerPtrToValuePtr<void>(Settings)), 5);

	FNumericProperty* Scale = CastField<FNumericProperty>(Class->FindPropertyByName(FName(TEXT("Scale"))));
	ASSERT_NE(Scale, nullptr);
	EXPECT_TRUE(Scale->IsFloatingPoint());
	EXPECT_NE(CastField<FFloatProperty>(Scale), nullptr);
	// 0.25 is exact in both double and float, so the exact comparison below holds after narrowing.
	Scale->SetFloatingPointPropertyValue(Scale->ContainerPtrToValuePtr<void>(Settings), 0.25);
	EXPECT_EQ(Settings->Scale, 0.25f);

	FEnumProperty* Quality = CastField<FEnumProperty>(Class->FindPropertyByName(FName(TEXT("Quality"))));
	ASSERT_NE(Quality, nullptr);
	ASSERT_NE(Quality->GetEnum(), nullptr);
	EXPECT_EQ(Quality->GetEnum(), StaticEnum<ESampleQuality>());
	EXPECT_EQ(Quality->GetUnderlyingProperty()->GetElementSize(), 1);
	// An enum property has no number setter of its own; the write goes through the underlying
	// integer property, at the address of the enum value. Value 3 is Epic.
	Quality->GetUnderlyingProperty()->SetIntPropertyValue(Quality->ContainerPtrToValuePtr<void>(Settings), int64(3));
	EXPECT_EQ(Settings->Quality, ESampleQuality::Epic);

	FBoolProperty* Enabled = CastField<FBoolProperty>(Class->FindPropertyByName(FName(TEXT("bEnabled"))));
	ASSERT_NE(Enabled, nullptr);
	// The _InContainer form takes the object and adds the offset itself, so no value pointer is
	// computed here.
	Enabled->SetPropertyValue_InContainer(Settings, false);
	EXPECT_FALSE(Settings->bEnabled);

	FStructProperty* Entry = CastField<FStructProperty>(Class->FindPropertyByName(FName(TEXT("Entry"))));
	ASSERT_NE(Entry, nullptr);
	EXPECT_EQ(Entry->Struct, FSampleEntry::StaticStruct());
	EXPECT_EQ(Entry->Struct->GetName(), FString(TEXT("SampleEntry")));
	FIntProperty* Count = CastField<FIntProperty>(Entry->Struct->FindPropertyByName(FName(TEXT("Count"))));
	ASSERT_NE(Count, nullptr);
	// Two offsets are needed: Entry's within Settings, then Count's within the struct. The
	// container for Count is therefore the struct value, not the object.
	Count->SetPropertyValue_InContainer(Entry->ContainerPtrToValuePtr<void>(Settings), 9);
	EXPECT_EQ(Settings->Entry.Count, 9);

	Settings->HiddenPages = {TEXT("audio"), TEXT("video")};
	FArrayProperty* Hidden = CastField<FArrayProperty>(Class->FindPropertyByName(FName(TEXT("HiddenPages"))));
	ASSERT_NE(Hidden, nullptr);
	// The helper works on the live array and not on a copy, so what it adds appears in
	// Settings->HiddenPages.
	FScriptArrayHelper Pages(Hidden, Hidden->ContainerPtrToValuePtr<void>(Settings));
	ASSERT_EQ(Pages.Num(), 2);
	EXPECT_EQ(*reinterpret_cast<const FString*>(Pages.GetRawPtr(1)), FString(TEXT("video")));
	// The new element is already constructed, so assigning to it as an FString is valid. Its
	// pointer is fetched after the call because growing the array may move the elements.
	Pages.AddValue();
	*reinterpret_cast<FString*>(Pages.GetRawPtr(2)) = TEXT("input");
	EXPECT_EQ(Settings->HiddenPages.Num(), 3);
	EXPECT_EQ(Settings->HiddenPages[2], FString(TEXT("input")));

	Settings->Palette.Add(FName(TEXT("Accent")), FLinearColor(1.0f, 0.5f, 0.0f, 1.0f));
	FMapProperty* Palette = CastField<FMapProperty>(Class->FindPropertyByName(FName(TEXT("Palette"))));
	ASSERT_NE(Palette, nullptr);
	FScriptMapHelper Colours(Palette, Palette->ContainerPtrToValuePtr<void>(Settings));
	ASSERT_EQ(Colours.Num(), 1);
	// Slot 0 is valid because this is the only entry ever added to the map. The lower-case name
	// matches since FName ignores case.
	EXPECT_EQ(*reinterpret_cast<const FName*>(Colours.GetKeyPtr(0)), FName(TEXT("accent")));
	EXPECT_EQ(reinterpret_cast<const FLinearColor*>(Colours.GetValuePtr(0))->G, 0.5f);

	FObjectPropertyBase* Target = CastField<FObjectPropertyBase>(USampleObject::StaticClass()->FindPropertyByName(FName(TEXT("Target"))));
	ASSERT_NE(Target, nullptr);
	// The property's class is the declared pointee type, UObject, which is why a settings object
	// can be stored in it.
	EXPECT_EQ(Target->PropertyClass, UObject::StaticClass());
	USampleObject* Holder = NewObject<USampleObject>();
	Target->SetObjectPropertyValue_InContainer(Holder, Settings);
	EXPECT_EQ(Holder->Target, Settings);
	EXPECT_EQ(Target->GetObjectPropertyValue_InContainer(Holder), Settings);
}

TEST_F(FReflectionPropertyTest, TextFormsOfValuesReadBack)
{
	struct FCase
	{
		const TCHAR* Property;
		const TCHAR* Text;
		const TCHAR* Expected; // what ExportText gives after the import; null when the import fails
	};
	// Rows cover what import tolerates and what it rejects. Extra spaces, hexadecimal numbers,
	// short or qualified enum names, unknown struct fields and a trailing comma pass. Unknown
	// words, a struct without parentheses, an unclosed map and a missing comma fail. Duplicates in
	// a set collapse to the first spelling: "(Grain, Blur, grain)" becomes "(\"Grain\",\"Blur\")".
	const FCase Cases[] = {
		{TEXT("MaxToasts"), TEXT("12"), TEXT("12")},
		{TEXT("MaxToasts"), TEXT(" 7 "), TEXT("7")},
		{TEXT("MaxToasts"), TEXT("0x10"), TEXT("16")},
		{TEXT("MaxToasts"), TEXT("many"), nullptr},
		{TEXT("Scale"), TEXT("0.05"), TEXT("0.05")},
		{TEXT("Scale"), TEXT("2"), TEXT("2.0")},
		{TEXT("bEnabled"), TEXT("false"), TEXT("False")},
		{TEXT("bEnabled"), TEXT("Yes"), TEXT("True")},
		{TEXT("bEnabled"), TEXT("maybe"), nullptr},
		{TEXT("Quality"), TEXT("Epic"), TEXT("Epic")},
		{TEXT("Quality"), TEXT("ESampleQuality::Low"), TEXT("Low")},
		{TEXT("Quality"), TEXT("medium"), TEXT("Medium")},
		{TEXT("Quality"), TEXT("1"), TEXT("Medium")},
		{TEXT("Quality"), TEXT("Ultra"), nullptr},
		// Top-level strings are taken as written, spaces and quotes included.
		{TEXT("Theme"), TEXT("ocean blue"), TEXT("ocean blue")},
		{TEXT("Entry"), TEXT("(Label=\"A, b\",Count=5,Quality=Low,Tags=(\"x\",y))"), TEXT("(Label=\"A, b\",Count=5,Quality=Low,Tags=(\"x\",\"y\"))")},
		{TEXT("Entry"), TEXT("( Count = 8 )"), TEXT("(Label=\"\",Count=8,Quality=Medium,Tags=())")},
		{TEXT("Entry"), TEXT("(Unknown=3,Count=1)"), TEXT("(Label=\"\",Count=1,Quality=Medium,Tags=())")},
		{TEXT("Entry"), TEXT("Count=8"), nullptr},
		{TEXT("HiddenPages"), TEXT("(\"audio\",video)"), TEXT("(\"audio\",\"video\")")},
		{TEXT("Palette"), TEXT("((Accent, (R=1,G=0,B=0,A=1)),(\"Base\", (R=0.5)))"),
			TEXT("((\"Accent\", (R=1.0,G=0.0,B=0.0,A=1.0)),(\"Base\", (R=0.5,G=0.0,B=0.0,A=0.0)))")},
		{TEXT("Palette"), TEXT("((Accent, (R=1)"), nullptr},
		{TEXT("Features"), TEXT("(Grain, Blur, grain)"), TEXT("(\"Grain\",\"Blur\")")},
		{TEXT("Features"), TEXT("()"), TEXT("()")},
		{TEXT("HiddenPages"), TEXT("(\"audio\",)"), TEXT("(\"audio\")")},
		{TEXT("HiddenPages"), TEXT("(\"audio\" \"video\")"), nullptr},
		{TEXT("Size"), TEXT("(X=1280,Y=720)"), TEXT("(X=1280.0,Y=720.0)")},
		{TEXT("Sound"), TEXT("/Game/Audio/Click.Click"), TEXT("/Game/Audio/Click.Click")},
		{TEXT("Sound"), TEXT("SoundWave'/Game/Audio/Click.Click'"), TEXT("/Game/Audio/Click.Click")},
		{TEXT("PresenterClass"), TEXT("/Script/ReflectionSample.SampleObject"), TEXT("/Script/ReflectionSample.SampleObject")},
		{TEXT("Title"), TEXT("NSLOCTEXT(\"Sample\", \"Title\", \"My Game\")"), TEXT("NSLOCTEXT(\"Sample\", \"Title\", \"My Game\")")},
		{TEXT("Title"), TEXT("INVTEXT(\"Fixed\")"), TEXT("INVTEXT(\"Fixed\")")},
		{TEXT("Title"), TEXT("Plain words"), TEXT("Plain words")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s = %s"), Case.Property, Case.Text)));
		// A fresh object for each row, so fields the text leaves out show their defaults and not
		// the previous row's values. "( Count = 8 )" thus still exports Quality=Medium.
		USampleSettings* Settings = NewObject<USampleSettings>();
		FProperty* Property = Settings->GetClass()->FindPropertyByName(FName(Case.Property));
		ASSERT_NE(Property, nullptr);
		// Returns the position where reading stopped, or null when the text is rejected.
		const TCHAR* End = Property->ImportText_InContainer(Case.Text, Settings, Settings, PPF_None);
		if (!Case.Expected)
		{
			EXPECT_EQ(End, nullptr);
			// After a failed import only the null result is checked; what the property then holds
			// is left open.
			continue;
		}
		ASSERT_NE(End, nullptr);
		// The export is compared with its normalised form, which may differ from the input: "0x10"
		// comes back as "16" and "2" as "2.0".
		EXPECT_EQ(ExportOf(Settings, Case.Property), FString(Case.Expected));
	}
}

TEST_F(FReflectionPropertyTest, StructTextLeavesOutFieldsEqualToTheDefaults)
{
	FSampleEntry Defaults;
	FSampleEntry Value;
	Value.Count = 6;
	FString Text;
	// Given a defaults pointer, the export writes only the fields that differ from it. Count is 6
	// against the default 2; the other fields match and are left out.
	FSampleEntry::StaticStruct()->ExportText(Text, &Value, &Defaults, nullptr, PPF_None, nullptr);
	EXPECT_EQ(Text, FString(TEXT("(Count=6)")));

	// A derived struct lists its own fields, then those of its base.
	FSampleDerivedEntry Derived;
	// Emptied so that the next comparison sees only the derived struct's text.
	Text.Empty();
	// With null for the defaults there is nothing to compare against, so every field is written,
	// including those still at their defaults.
	FSampleDerivedEntry::StaticStruct()->ExportText(Text, &Derived, nullptr, nullptr, PPF_None, nullptr);
	EXPECT_EQ(Text, FString(TEXT("(bExtra=True,Label=\"\",Count=2,Quality=Medium,Tags=())")));
	EXPECT_EQ(FSampleDerivedEntry::StaticStruct()->GetSuperStruct(), FSampleEntry::StaticStruct());
	EXPECT_TRUE(FSampleDerivedEntry::StaticStruct()->IsChildOf(FSampleEntry::StaticStruct()));

	FSampleEntry Other = Value;
	// Compares the reflected fields of two separate instances; a single extra tag below is enough
	// to make them differ.
	EXPECT_TRUE(FSampleEntry::StaticStruct()->CompareScriptStruct(&Value, &Other, 0));
	Other.Tags.Add(TEXT("t"));
	EXPECT_FALSE(FSampleEntry::StaticStruct()->CompareScriptStruct(&Value, &Other, 0));
}

TEST_F(FReflectionPropertyTest, EnumsMapNamesAndValues)
{
	UEnum* Quality = StaticEnum<ESampleQuality>();
	ASSERT_NE(Quality, nullptr);
	EXPECT_EQ(Quality->GetPathName(), FString(TEXT("/Script/ReflectionSample.ESampleQuality")));
	EXPECT_EQ(Quality->GetCppForm(), UEnum::ECppForm::EnumClass);
	// Four enumerators and the engine's automatic _MAX one.
	ASSERT_EQ(Quality->NumEnums(), 5);
	EXPECT_EQ(Quality->GetNameByIndex(4), FName(TEXT("ESampleQuality::ESampleQuality_MAX")));
	// The automatic entry is one above the highest enumerator: Epic is 3, so it gets 4.
	EXPECT_EQ(Quality->GetValueByIndex(4), 4);

	struct FCase
	{
		const TCHAR* Name;
		int64 Value; // INDEX_NONE: no such enumerator
	};
	// Short and qualified names work, case is ignored and outer spaces are trimmed. A qualifier
	// naming another enum is refused even though Low exists here.
	const FCase Cases[] = {
		{TEXT("Low"), 0},
		{TEXT("ESampleQuality::High"), 2},
		{TEXT("epic"), 3},
		{TEXT("  Medium "), 1},
		{TEXT("Ultra"), INDEX_NONE},
		{TEXT("EOther::Low"), INDEX_NONE},
		{TEXT(""), INDEX_NONE},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		EXPECT_EQ(Quality->GetValueByNameString(Case.Name), Case.Value);
	}

	// The FName form keeps the enum's qualifier, while the string form below drops it.
	EXPECT_EQ(Quality->GetNameByValue(2), FName(TEXT("ESampleQuality::High")));
	EXPECT_EQ(Quality->GetNameStringByValue(2), FString(TEXT("High")));
	// A value without an enumerator gives an empty string rather than an error.
	EXPECT_EQ(Quality->GetNameStringByValue(9), FString());
	// High has a display name of its own, "High!"; Epic has none and falls back to its enumerator
	// name.
	EXPECT_EQ(Quality->GetDisplayNameTextByValue(2).ToString(), FString(TEXT("High!")));
	EXPECT_EQ(Quality->GetDisplayNameTextByValue(3).ToString(), FString(TEXT("Epic")));
	EXPECT_TRUE(Quality->IsValidEnumValue(3));
	EXPECT_FALSE(Quality->IsValidEnumValue(5));
	EXPECT_EQ(UEnum::GetValueAsString(ESampleQuality::Medium), FString(TEXT("Medium")));

	UEnum* Legacy = StaticEnum<ESampleLegacy::Type>();
	ASSERT_NE(Legacy, nullptr);
	// A namespaced enum goes by the name of its namespace, not of the inner Type, and its
	// enumerators are qualified the same way.
	EXPECT_EQ(Legacy->GetName(), FString(TEXT("ESampleLegacy")));
	EXPECT_EQ(Legacy->GetCppForm(), UEnum::ECppForm::Namespaced);
	EXPECT_EQ(Legacy->GetNameByValue(1), FName(TEXT("ESampleLegacy::Second")));
	// The short name is enough here too, as with the enum class above.
	EXPECT_EQ(Legacy->GetValueByNameString(TEXT("Second")), 1);
}
