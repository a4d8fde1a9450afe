// The module's enumerations and structures as the reflection data registers them (names, order,
// field types, access and the defaults of a default-constructed value), and the classes that games
// derive from or name in the project settings.

#include "EngineTestHarness.h"
#include "TavroDialogWidget.h"
#include "TavroMenuScreenWidget.h"
#include "TavroScreenPresenter.h"
#include "TavroScreenWidget.h"
#include "TavroSettingsRecipe.h"
#include "TavroSettingsStorage.h"
#include "TavroSettingsTypes.h"
#include "TavroToastWidget.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"

#include <vector>

namespace
{
	// The script package the tests look into. It prefixes the names given to FindObject, as in
	// /Script/TavroSettings.ETavroScreen, and NamesInPackage compares object packages with it, so
	// the lookups and the full listings cover the same set.
	const TCHAR* const Package = TEXT("/Script/TavroSettings");

	// "Name: Type = Default" for every field of a default-constructed value, in declaration order.
	TArray<FString> DescribeFields(const UScriptStruct* Struct)
	{
		// The struct type is known only at run time, so its value lives in a plain byte buffer.
		// The vector frees the bytes but knows nothing of the value in them, which is why
		// construction and destruction are explicit calls here. The 16 spare bytes lie behind the
		// value.
		std::vector<uint8> Memory(static_cast<size_t>(Struct->GetStructureSize()) + 16, 0);
		void* Value = Memory.data();
		// Zeroed bytes alone would show every number as 0. This call makes the value a
		// default-constructed one, so defaults such as ZOrder = 10000 or Step = 0.05 appear in the
		// text.
		Struct->InitializeStruct(Value);
		TArray<FString> Fields;
		// The iterator also walks the fields of a parent struct. The structure test checks that
		// there is no parent, so the lines stand for the struct's own fields alone.
		for (TFieldIterator<FProperty> It(Struct); It; ++It)
		{
			FString Extended;
			// GetCPPType returns the outer type name and puts template arguments into Extended.
			// For an array of strings it returns "TArray" and fills in "<FString>", which join to
			// "TArray<FString>". For a plain type such as bool, Extended stays empty.
			const FString Type = It->GetCPPType(&Extended) + Extended;
			FString Default;
			// With PPF_None a string field is written bare, so an empty one leaves nothing after
			// "= ". Strings inside a nested struct are quoted instead, hence String=\"\" in the
			// Value line of TavroSettingInfo.
			It->ExportTextItem_Direct(Default, It->ContainerPtrToValuePtr<void>(Value), nullptr, nullptr, PPF_None);
			Fields.Add(FString::Printf(TEXT("%s: %s = %s"), *It->GetName(), *Type, *Default));
		}
		// Must run while Memory is still alive: strings, texts and arrays in the value own
		// allocations that the byte vector would not release. The returned lines are separate
		// strings and stay valid.
		Struct->DestroyStruct(Value);
		return Fields;
	}

	// How the property editor and Blueprints reach a field: "editable", "read-write", "read-only".
	FString DescribeAccess(const FProperty* Property)
	{
		TArray<FString> Words;
		// The edit flag and the Blueprint flags are tested independently, so a field can give one
		// word, two or none. The edit flag alone gives "editable", together with read-only
		// Blueprint access it gives "editable, read-only", and a field with neither gives an empty
		// string.
		if (Property->HasAnyPropertyFlags(CPF_Edit))
		{
			Words.Add(TEXT("editable"));
		}
		if (Property->HasAnyPropertyFlags(CPF_BlueprintVisible))
		{
			// The read-only flag matters only for a field that Blueprints can see at all. A
			// visible field without it counts as read-write.
			Words.Add(Property->HasAnyPropertyFlags(CPF_BlueprintReadOnly) ? TEXT("read-only") : TEXT("read-write"));
		}
		return FString::Join(Words, TEXT(", "));
	}

	// Lists the live reflected objects of type T that belong to the module, sorted by name. The
	// tests compare the list with their own tables, so a type that is registered but has no table
	// row makes them fail.
	template <class T>
	TArray<FString> NamesInPackage()
	{
		TArray<FString> Names;
		for (TObjectIterator<T> It; It; ++It)
		{
			// The iterator visits objects of the whole process, including the engine's own
			// enumerations and structures. The outermost object is the package, and its name
			// separates the module's types from the rest.
			if (It->GetOutermost()->GetName() == Package)
			{
				Names.Add(It->GetName());
			}
		}
		// Iteration follows the object table, whose order says nothing about names. Both sides of
		// the later comparison are sorted, so only the set of names matters.
		Names.Sort();
		return Names;
	}
}

// Adds nothing to FEngineTest; it gives the tests below their suite name and the harness fixture.
class FTavroReflectedTypesTest : public FEngineTest
{
};

// Checks in both directions. Each table row is looked up and compared with its registered
// enumeration, then the sorted row names are compared with all the enumerations of the package. A
// new enumeration therefore needs a row here and a higher count at the end.
TEST_F(FTavroReflectedTypesTest, EnumerationsHaveTheirEnumeratorsInOrder)
{
	struct FCase
	{
		// The full name with its E, because enumerations are registered with the prefix.
		// Structures are registered without theirs, as the next test shows.
		const TCHAR* Name;
		TArray<FString> Enumerators; // valued 0, 1, 2... in this order
	};
	const FCase Cases[] = {
		{TEXT("ETavroSettingKind"), {TEXT("Toggle"), TEXT("Slider"), TEXT("Choice"), TEXT("Button"), TEXT("Info")}},
		{TEXT("ETavroSettingScope"), {TEXT("Machine"), TEXT("User")}},
		{TEXT("ETavroApplyMode"), {TEXT("Instant"), TEXT("Confirm"), TEXT("Restart"), TEXT("Pending")}},
		{TEXT("ETavroSettingsValueType"), {TEXT("None"), TEXT("Bool"), TEXT("Number"), TEXT("String")}},
		{TEXT("ETavroSettingsCustomKind"), {TEXT("Toggle"), TEXT("Slider"), TEXT("Choice")}},
		{TEXT("ETavroScreen"), {TEXT("Settings"), TEXT("MainMenu"), TEXT("PauseMenu"), TEXT("Dialog")}},
		{TEXT("ETavroScreenCloseReason"), {TEXT("Player"), TEXT("Code"), TEXT("Travel"), TEXT("Cleared")}},
		{TEXT("ETavroSettingsLoadingPhase"), {TEXT("Hidden"), TEXT("Opening"), TEXT("Covering"), TEXT("Holding"), TEXT("Closing")}},
		{TEXT("ETavroMenuAction"),
			{TEXT("Play"), TEXT("Resume"), TEXT("Settings"), TEXT("OpenLevel"), TEXT("Restart"), TEXT("MainMenu"), TEXT("Quit"), TEXT("Event")}},
		{TEXT("ETavroDialogButtonStyle"), {TEXT("Normal"), TEXT("Primary"), TEXT("Destructive")}},
		{TEXT("ETavroToastKind"), {TEXT("Info"), TEXT("Success"), TEXT("Warning"), TEXT("Error")}},
		{TEXT("ETavroGlyphFamily"),
			{TEXT("Auto"), TEXT("Controller"), TEXT("KeyboardMouse"), TEXT("Xbox"), TEXT("PlayStation"), TEXT("Nintendo"), TEXT("Generic")}},
		{TEXT("ETavroInputDevice"), {TEXT("KeyboardMouse"), TEXT("Gamepad")}},
		{TEXT("ETavroScreenProfile"), {TEXT("Auto"), TEXT("Desktop"), TEXT("Handheld"), TEXT("TV")}},
		{TEXT("ETavroScreenProfileSource"), {TEXT("Detected"), TEXT("Player"), TEXT("Project"), TEXT("Override")}},
		{TEXT("ETavroScreenCorner"), {TEXT("TopLeft"), TEXT("TopRight"), TEXT("BottomLeft"), TEXT("BottomRight")}},
		{TEXT("ETavroSettingsStorage"), {TEXT("Auto"), TEXT("Files"), TEXT("SaveSlots"), TEXT("Custom"), TEXT("None")}},
		{TEXT("ETavroSharedSettingsAccess"), {TEXT("ReadOnly"), TEXT("Hidden"), TEXT("Editable")}},
		{TEXT("ETavroSettingsEditorApply"), {TEXT("Nothing"), TEXT("SafeOnly"), TEXT("Everything")}},
		{TEXT("ETavroSettingsFovMode"), {TEXT("Relative"), TEXT("Absolute"), TEXT("Off")}},
		{TEXT("ETavroFirstLaunchQuality"),
			{TEXT("Engine"), TEXT("Low"), TEXT("Medium"), TEXT("High"), TEXT("Epic"), TEXT("Cinematic"), TEXT("AutoDetect")}},
		{TEXT("ETavroCornerShape"), {TEXT("StyleOwn"), TEXT("Square"), TEXT("Rounded"), TEXT("Cut")}},
		{TEXT("ETavroSelectionLook"), {TEXT("StyleOwn"), TEXT("Outline"), TEXT("Fill"), TEXT("Bar"), TEXT("Brackets"), TEXT("Underline")}},
		{TEXT("ETavroMotionPace"), {TEXT("StyleOwn"), TEXT("Snappy"), TEXT("Smooth")}},
		{TEXT("ETavroMenuPosition"),
			{TEXT("StyleOwn"), TEXT("TopLeft"), TEXT("Top"), TEXT("TopRight"), TEXT("Left"), TEXT("Center"), TEXT("Right"), TEXT("BottomLeft"),
				TEXT("Bottom"), TEXT("BottomRight")}},
	};

	TArray<FString> Expected;
	for (const FCase& Case : Cases)
	{
		// The assertions are the same for each row, so the trace puts the enumeration's name into
		// the failure message.
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		Expected.Add(Case.Name);
		// The path is complete, for example /Script/TavroSettings.ETavroToastKind, so no outer
		// object is given. FindObject only finds what is already registered in memory; it loads
		// nothing.
		const UEnum* Enum = FindObject<UEnum>(nullptr, *FString::Printf(TEXT("%s.%s"), Package, Case.Name));
		// Ends the whole test on failure, because the next lines dereference the pointer. The rows
		// after a missing enumeration are then not checked.
		ASSERT_NE(Enum, nullptr);
		EXPECT_EQ(Enum->GetCppForm(), UEnum::ECppForm::EnumClass);
		// The enumerators and the engine's automatic _MAX one.
		ASSERT_EQ(Enum->NumEnums(), Case.Enumerators.Num() + 1);
		TArray<FString> Names;
		for (int32 Index = 0; Index < Case.Enumerators.Num(); ++Index)
		{
			// Ties each value to its position: in ETavroSettingKind, Choice is at index 2 and must
			// be worth 2. A gap or an explicit value that breaks the count from zero fails here.
			EXPECT_EQ(Enum->GetValueByIndex(Index), Index);
			// Gives the short name without the enumeration's scope, "Toggle" and not
			// "ETavroSettingKind::Toggle", which is the form used in the table.
			Names.Add(Enum->GetNameStringByIndex(Index));
			// No display names: tools show the enumerator names.
			EXPECT_FSTREQ(Enum->GetDisplayNameTextByIndex(Index).ToString(), Case.Enumerators[Index]);
		}
		EXPECT_EQ(Names, Case.Enumerators);
	}
	Expected.Sort();
	// The loop proves that each row exists in the package. This proves the reverse, that the
	// package has no enumeration without a row.
	EXPECT_EQ(NamesInPackage<UEnum>(), Expected);
	// If an enumeration and its row were removed together, the comparison above would still hold.
	// The fixed number makes such a change visible.
	EXPECT_EQ(Expected.Num(), 25);
	// Checked by the compiler, so a wider underlying type for either of these two enumerations
	// stops the build before a test runs.
	static_assert(sizeof(ETavroMenuPosition) == 1 && sizeof(ETavroSettingKind) == 1, "enumerations are stored as bytes");
}

// Works like the enumeration test, with one text line per field. DescribeFields turns a
// default-constructed value into lines, so a changed name, type, default or position shows up as a
// differing line.
TEST_F(FTavroReflectedTypesTest, StructuresHaveTheirFieldsTypesAccessAndDefaults)
{
	struct FCase
	{
		const TCHAR* Name;   // without the F
		// One string serves the whole struct, so fields of the same struct must share their
		// access. A field with a different access fails in the inner loop below.
		const TCHAR* Access; // of every field
		TArray<FString> Fields;
	};
	// Several kinds of default print as "None": an empty FName, a null object reference and an
	// enumerator of that name. The type in the middle of the line tells them apart. Enumeration
	// defaults are shown by name, such as Event for the action of TavroMenuItem and Play for that
	// of TavroMenuItemView.
	const FCase Cases[] = {
		{TEXT("TavroSettingsValue"), TEXT("editable, read-write"),
			{TEXT("Type: ETavroSettingsValueType = None"), TEXT("Bool: bool = False"), TEXT("Number: double = 0.0"), TEXT("String: FString = ")}},
		{TEXT("TavroSettingOption"), TEXT("read-only"),
			{TEXT("Id: FString = "), TEXT("Label: FText = "), TEXT("bEnabled: bool = True"), TEXT("DisabledReason: FText = ")}},
		{TEXT("TavroSettingInfo"), TEXT("read-only"),
			{TEXT("Id: FString = "), TEXT("Kind: ETavroSettingKind = Toggle"), TEXT("Label: FText = "), TEXT("Description: FText = "),
				TEXT("PageId: FString = "), TEXT("SectionId: FString = "), TEXT("Options: TArray<FTavroSettingOption> = ()"),
				TEXT("Min: double = 0.0"), TEXT("Max: double = 1.0"), TEXT("Step: double = 0.05"), TEXT("Format: FString = "),
				TEXT("Scope: ETavroSettingScope = User"), TEXT("ApplyMode: ETavroApplyMode = Instant"), TEXT("bAdvanced: bool = False"),
				TEXT("bVisible: bool = True"), TEXT("bEnabled: bool = True"), TEXT("DisabledReason: FText = "), TEXT("CostGpu: int32 = -1"),
				TEXT("CostVram: int32 = -1"), TEXT("CostCpu: int32 = -1"),
				TEXT("Value: FTavroSettingsValue = (Type=None,Bool=False,Number=0.0,String=\"\")"), TEXT("ValueText: FText = "),
				TEXT("bChanged: bool = False"), TEXT("bPending: bool = False"), TEXT("bRestartRequired: bool = False"),
				TEXT("bPerPlayer: bool = False"), TEXT("bSetByOtherPlayer: bool = False")}},
		{TEXT("TavroBindingInfo"), TEXT("read-only"),
			{TEXT("Action: TObjectPtr<UInputAction> = None"), TEXT("Label: FText = "), TEXT("GroupId: FName = None"),
				TEXT("GroupLabel: FText = "), TEXT("Keys: TArray<FKey> = ()"), TEXT("bLocked: bool = False")}},
		{TEXT("TavroSectionInfo"), TEXT("read-only"),
			{TEXT("Id: FString = "), TEXT("Label: FText = "), TEXT("SettingIds: TArray<FString> = ()"),
				TEXT("Bindings: TArray<FTavroBindingInfo> = ()")}},
		{TEXT("TavroPageInfo"), TEXT("read-only"),
			{TEXT("Id: FString = "), TEXT("Label: FText = "), TEXT("Icon: FName = None"), TEXT("bBindings: bool = False"),
				TEXT("Device: ETavroInputDevice = KeyboardMouse"), TEXT("KeySlots: int32 = 1"), TEXT("Sections: TArray<FTavroSectionInfo> = ()")}},
		{TEXT("TavroDisplayConfirmation"), TEXT("read-only"),
			{TEXT("bWaiting: bool = False"), TEXT("SecondsLeft: float = 0.0"), TEXT("SecondsTotal: float = 0.0"),
				TEXT("SettingIds: TArray<FString> = ()")}},
		{TEXT("TavroSettingsCapability"), TEXT("read-only"),
			{TEXT("bPresent: bool = False"), TEXT("bSupported: bool = False"), TEXT("Reason: FText = ")}},
		{TEXT("TavroSettingsImportResult"), TEXT("read-only"),
			{TEXT("bSuccess: bool = False"), TEXT("Applied: int32 = 0"), TEXT("Rejected: int32 = 0"), TEXT("Unknown: int32 = 0"),
				TEXT("Messages: TArray<FString> = ()")}},
		{TEXT("TavroSettingsText"), TEXT("read-only"),
			{TEXT("Namespace: FString = "), TEXT("Key: FString = "), TEXT("English: FString = ")}},
		{TEXT("TavroSettingsOpenOptions"), TEXT("editable, read-write"),
			{TEXT("Page: FString = "), TEXT("bPauseGame: bool = False"), TEXT("Theme: FString = "), TEXT("bFromMainMenu: bool = False"),
				TEXT("ZOrder: int32 = 10000"), TEXT("Player: TObjectPtr<APlayerController> = None")}},
		{TEXT("TavroScreenInfo"), TEXT("read-only"),
			{TEXT("Profile: ETavroScreenProfile = Desktop"), TEXT("Source: ETavroScreenProfileSource = Detected"), TEXT("Reason: FString = "),
				TEXT("ViewportPixels: FIntPoint = (X=1920,Y=1080)"), TEXT("OsScale: float = 1.0"), TEXT("bOsScaleKnown: bool = False"),
				TEXT("PixelsPerScaledPixel: float = 1.0"), TEXT("FillScale: float = 1.0"), TEXT("BaseScale: float = 1.0"),
				TEXT("InterfaceSize: float = 1.0"), TEXT("MenuScale: float = 1.0"), TEXT("LayoutSize: FVector2D = (X=1920.0,Y=1080.0)"),
				TEXT("StageMax: FVector2D = (X=1920.0,Y=1080.0)"), TEXT("SafeMargin: FMargin = (Left=0.0,Top=0.0,Right=0.0,Bottom=0.0)"),
				TEXT("bAdaptive: bool = True"), TEXT("bCapped: bool = False"), TEXT("bOpaqueBackdrop: bool = False"),
				TEXT("bDetailsOnDemand: bool = True"), TEXT("Revision: int32 = 0")}},
		{TEXT("TavroInputGlyph"), TEXT("read-only"),
			{TEXT("Key: FKey = None"), TEXT("Family: ETavroGlyphFamily = KeyboardMouse"), TEXT("bHasBrush: bool = False"),
				TEXT("Brush: FSlateBrush = (ImageSize=(X=32.0,Y=32.0),Margin=(Left=0.0,Top=0.0,Right=0.0,Bottom=0.0),ResourceObject=None)"),
				TEXT("bHasPlate: bool = False"),
				TEXT("Plate: FSlateBrush = (ImageSize=(X=32.0,Y=32.0),Margin=(Left=0.0,Top=0.0,Right=0.0,Bottom=0.0),ResourceObject=None)"),
				TEXT("bKeycap: bool = False"), TEXT("KeycapWidth: float = 1.0"), TEXT("Text: FText = "),
				TEXT("NativeColor: FLinearColor = (R=0.0,G=0.0,B=0.0,A=0.0)")}},
		{TEXT("TavroMenuItem"), TEXT("editable, read-write"),
			{TEXT("Id: FName = None"), TEXT("Label: FText = "), TEXT("Action: ETavroMenuAction = Event"),
				TEXT("Level: TSoftObjectPtr<UWorld> = None"), TEXT("EventName: FName = None"), TEXT("Page: FString = "),
				TEXT("bConfirm: bool = False"), TEXT("ConfirmText: FText = "), TEXT("bDestructive: bool = False"),
				TEXT("bDesktopOnly: bool = False"), TEXT("Order: int32 = 100")}},
		{TEXT("TavroMenuItemView"), TEXT("read-only"),
			{TEXT("Id: FName = None"), TEXT("Label: FText = "), TEXT("Action: ETavroMenuAction = Play"), TEXT("bEnabled: bool = True"),
				TEXT("DisabledReason: FText = "), TEXT("bDestructive: bool = False"), TEXT("bArrows: bool = False")}},
		{TEXT("TavroDialogButton"), TEXT("editable, read-write"),
			{TEXT("Id: FName = None"), TEXT("Label: FText = "), TEXT("Style: ETavroDialogButtonStyle = Normal")}},
		{TEXT("TavroDialogSpec"), TEXT("editable, read-write"),
			{TEXT("Title: FText = "), TEXT("Message: FText = "), TEXT("Buttons: TArray<FTavroDialogButton> = ()"),
				TEXT("DefaultButton: FName = None"), TEXT("CancelButton: FName = None"), TEXT("TimeoutSeconds: float = 0.0"),
				TEXT("TimeoutButton: FName = None")}},
		{TEXT("TavroToast"), TEXT("editable, read-write"),
			{TEXT("Message: FText = "), TEXT("Kind: ETavroToastKind = Info"), TEXT("DurationSeconds: float = 0.0")}},
		{TEXT("TavroScreenRequest"), TEXT("read-only"),
			{TEXT("Screen: ETavroScreen = Settings"), TEXT("Player: TObjectPtr<APlayerController> = None"),
				TEXT("Widget: TObjectPtr<UTavroScreenWidget> = None"), TEXT("bModal: bool = True")}},
		{TEXT("TavroSettingsCustomOption"), TEXT("editable"), {TEXT("Id: FString = "), TEXT("Label: FText = ")}},
		{TEXT("TavroSettingsCustomSetting"), TEXT("editable"),
			{TEXT("Id: FString = "), TEXT("Section: FString = main"), TEXT("Kind: ETavroSettingsCustomKind = Toggle"), TEXT("Label: FText = "),
				TEXT("Description: FText = "), TEXT("bDefaultOn: bool = True"), TEXT("Default: double = 1.0"), TEXT("Min: double = 0.0"),
				TEXT("Max: double = 1.0"), TEXT("Step: double = 0.05"), TEXT("Format: FString = percent"),
				TEXT("Options: TArray<FTavroSettingsCustomOption> = ()"), TEXT("DefaultOption: FString = "), TEXT("bPerMachine: bool = False")}},
		{TEXT("TavroSettingsAudioChannel"), TEXT("editable"),
			{TEXT("Channel: FName = None"), TEXT("SoundClasses: TArray<FSoftObjectPath> = ()"), TEXT("ControlBuses: TArray<FSoftObjectPath> = ()")}},
		{TEXT("TavroSettingRule"), TEXT("editable, read-write"),
			{TEXT("Setting: FString = "), TEXT("Condition: FString = "), TEXT("Value: FString = "), TEXT("Reason: FText = ")}},
		{TEXT("TavroPresetLine"), TEXT("editable, read-write"),
			{TEXT("Preset: FString = "), TEXT("Level: FName = None"), TEXT("LevelLabel: FText = "), TEXT("Setting: FString = "),
				TEXT("Value: FString = ")}},
		{TEXT("TavroInputConflictGroup"), TEXT("editable, read-only"),
			{TEXT("Id: FName = None"), TEXT("Label: FText = "), TEXT("Contexts: TArray<TSoftObjectPtr<UInputMappingContext>> = ()")}},
		{TEXT("TavroStyleEdits"), TEXT("editable, read-only"),
			{TEXT("Name: FString = "), TEXT("TitleFont: FString = "), TEXT("TextFont: FString = "), TEXT("Corners: ETavroCornerShape = StyleOwn"),
				TEXT("CornerSize: float = 8.0"), TEXT("Outline: int32 = -1"), TEXT("Selection: ETavroSelectionLook = StyleOwn"),
				TEXT("Blur: float = -1.0"), TEXT("Shade: float = 1.0"), TEXT("Motion: ETavroMotionPace = StyleOwn"), TEXT("Sounds: FString = "),
				TEXT("MenuPosition: ETavroMenuPosition = StyleOwn")}},
	};

	TArray<FString> Expected;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		Expected.Add(Case.Name);
		// Structures are registered without the F of their C++ name, so FTavroToast is found as
		// /Script/TavroSettings.TavroToast.
		const UScriptStruct* Struct = FindObject<UScriptStruct>(nullptr, *FString::Printf(TEXT("%s.%s"), Package, Case.Name));
		ASSERT_NE(Struct, nullptr);
		// A parent's fields would be mixed into the described lines, so the absence of one is part
		// of the expected shape.
		EXPECT_EQ(Struct->GetSuperStruct(), nullptr);
		EXPECT_EQ(DescribeFields(Struct), Case.Fields);
		for (TFieldIterator<FProperty> It(Struct); It; ++It)
		{
			// Nested in the trace of the row, so a failed access check names both the struct and
			// the field.
			SCOPED_TRACE(TCHAR_TO_UTF8(*It->GetName()));
			EXPECT_FSTREQ(DescribeAccess(*It), FString(Case.Access));
		}
	}
	Expected.Sort();
	// Catches a structure that the module registers but the table lacks, as the loop visits table
	// rows only.
	EXPECT_EQ(NamesInPackage<UScriptStruct>(), Expected);
	EXPECT_EQ(Expected.Num(), 26);

	// The player of the open options sits behind the advanced pins; the request's widget is instanced.
	const FProperty* Player = FTavroSettingsOpenOptions::StaticStruct()->FindPropertyByName(FName(TEXT("Player")));
	ASSERT_NE(Player, nullptr);
	EXPECT_TRUE(Player->HasAnyPropertyFlags(CPF_AdvancedDisplay));
	const FProperty* Widget = FTavroScreenRequest::StaticStruct()->FindPropertyByName(FName(TEXT("Widget")));
	ASSERT_NE(Widget, nullptr);
	// HasAllPropertyFlags demands both flags; the "any" form used above would accept either one
	// alone.
	EXPECT_TRUE(Widget->HasAllPropertyFlags(CPF_InstancedReference | CPF_PersistentInstance));
}

// Checks only the classes in its table. Unlike the tests for enumerations and structures it does
// not list the package, so another class in the module needs no row here.
TEST_F(FTavroReflectedTypesTest, ClassesThatGamesDeriveFromHaveTheirBasesAndFlags)
{
	struct FCase
	{
		// Taken from StaticClass, so a renamed or removed class fails to compile and no lookup by
		// name is needed.
		UClass* Class;
		// Nearest base first and without the U prefix, as GetName returns it.
		const TCHAR* Bases; // up to UObject
		// Empty when the class has none of the flags tested below; several would be joined by
		// commas in the order of those tests.
		const TCHAR* Flags;
	};
	const FCase Cases[] = {
		{UTavroSettingsRecipe::StaticClass(), TEXT("Object"), TEXT("")},
		{UTavroSettingsStorage::StaticClass(), TEXT("Object"), TEXT("abstract")},
		{UTavroScreenPresenter::StaticClass(), TEXT("Object"), TEXT("abstract")},
		{UTavroScreenWidget::StaticClass(), TEXT("Widget < Visual < Object"), TEXT("hidden from class pickers")},
		{UTavroMenuScreenWidget::StaticClass(), TEXT("UserWidget < Widget < Visual < Object"), TEXT("abstract")},
		{UTavroDialogWidget::StaticClass(), TEXT("UserWidget < Widget < Visual < Object"), TEXT("abstract")},
		{UTavroToastWidget::StaticClass(), TEXT("UserWidget < Widget < Visual < Object"), TEXT("abstract")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Class->GetName()));
		EXPECT_EQ(Case.Class->GetOutermost()->GetName(), FString(Package));
		TArray<FString> Bases;
		// Starts at the direct base, so the class itself is not in the list, and stops after
		// UObject, which has no base. For UTavroScreenWidget this gives "Widget < Visual <
		// Object".
		for (const UClass* Super = Case.Class->GetSuperClass(); Super; Super = Super->GetSuperClass())
		{
			Bases.Add(Super->GetName());
		}
		EXPECT_FSTREQ(FString::Join(Bases, TEXT(" < ")), FString(Case.Bases));
		TArray<FString> Flags;
		if (Case.Class->HasAnyClassFlags(CLASS_Abstract))
		{
			Flags.Add(TEXT("abstract"));
		}
		if (Case.Class->HasAnyClassFlags(CLASS_HideDropDown))
		{
			Flags.Add(TEXT("hidden from class pickers"));
		}
		// No row expects this word, so a listed class that becomes transient fails the comparison
		// below.
		if (Case.Class->HasAnyClassFlags(CLASS_Transient))
		{
			Flags.Add(TEXT("transient"));
		}
		EXPECT_FSTREQ(FString::Join(Flags, TEXT(", ")), FString(Case.Flags));
	}
}
