// The framework's Blueprint-visible surface as the reflection data declares it (classes, events,
// functions and delegate signatures), calls by name of library functions without a settings
// runtime, the world types that get the menu world subsystem, the player a world context leads to
// and the controls of Widget Blueprints bound to the row widgets' child widgets.

#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Blueprint/ZQLibraryPlayer.h"
#include "Components/Button.h"
#include "Components/CheckBox.h"
#include "Components/ComboBoxString.h"
#include "Components/Image.h"
#include "Components/Slider.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Drivers/ZQCameraModifier.h"
#include "Drivers/ZQInputModifier.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineGameTest.h"
#include "EngineTestHarness.h"
#include "Flow/ZQMenuWorldSubsystem.h"
#include "GameFramework/PlayerController.h"
#include "Input/ZQInputRelay.h"
#include "Input/ZQKeyProfile.h"
#include "ReflectionTestSupport.h"
#include "StandIn/ObjectStandIn.h"
#include "StandIn/UMGStandIn.h"
#include "TavroDialogActions.h"
#include "TavroDialogWidget.h"
#include "TavroInputPrompt.h"
#include "TavroKeyBindingWidget.h"
#include "TavroMenuScreenWidget.h"
#include "TavroMenuSubsystem.h"
#include "TavroRebindButton.h"
#include "TavroScreenPresenter.h"
#include "TavroScreenWidget.h"
#include "TavroSectionHeaderWidget.h"
#include "TavroSettingRow.h"
#include "TavroSettingWidget.h"
#include "TavroSettingsBridge.h"
#include "TavroSettingsDelegates.h"
#include "TavroSettingsLibrary.h"
#include "TavroSettingsList.h"
#include "TavroSettingsPanel.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsRecipe.h"
#include "TavroSettingsStorage.h"
#include "TavroSettingsSubsystem.h"
#include "TavroToastWidget.h"
#include "UI/ZQMenuSoundWave.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include <limits>

namespace
{
	// Unreal puts a module's native types in the package "/Script/<module>". The class checks
	// compare with it, and the delegate signatures are looked up under it.
	const TCHAR* const ModulePackage = TEXT("/Script/TavroSettings");

	// "const FTavroSettingsValue& Value": the type as the function's declaration writes it. A const
	// input that is not an object pointer is a constant reference (the reflection data marks only
	// output references as references).
	FString DescribeParameter(const FProperty* Property)
	{
		// GetCPPType returns the bare type and puts template arguments in the second string, so a
		// list of strings is "TArray" plus "<FString>". Without the second part, containers of
		// different elements would read the same.
		FString Extended;
		FString Type = Property->GetCPPType(&Extended) + Extended;
		const bool bObject = Property->IsA<FObjectPropertyBase>();
		// The star is added only where the type text does not already end in one, so an object
		// parameter reads "APlayerController* Player" either way.
		if (bObject && !Type.EndsWith(TEXT("*")))
		{
			Type += TEXT("*");
		}
		const bool bConst = Property->HasAnyPropertyFlags(CPF_ConstParm);
		// "const FKey& Key" gets its ampersand from the const flag alone, while "const UObject*
		// WorldContextObject" stays a plain pointer. A parameter with neither flag, such as
		// "FString SettingId", is written by value.
		const bool bReference = Property->HasAnyPropertyFlags(CPF_ReferenceParm) || (bConst && !bObject);
		return FString::Printf(TEXT("%s%s%s %s"), bConst ? TEXT("const ") : TEXT(""), *Type, bReference ? TEXT("&") : TEXT(""), *Property->GetName());
	}

	// Joins the parameters in declaration order, which is also the order of the arguments in a
	// call. A function without parameters gives an empty string, so its description shows "()".
	FString DescribeParameters(const UFunction* Function)
	{
		TArray<FString> Parameters;
		// A function's parameters come first among its properties, so the loop can end at the
		// first property that is not one.
		for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
		{
			// The return value is stored as a parameter too. It is left out here because
			// DescribeFunction writes it after the arrow.
			if (!It->HasAnyPropertyFlags(CPF_ReturnParm))
			{
				Parameters.Add(DescribeParameter(*It));
			}
		}
		return FString::Join(Parameters, TEXT(", "));
	}

	// The order of the tests decides the answer, since the flags overlap. Events are asked for
	// first, because an event may be callable as well, and pure comes before callable, because a
	// pure function carries both flags.
	FString DescribeKind(const UFunction* Function)
	{
		if (Function->HasAnyFunctionFlags(FUNC_Event))
		{
			// An event with a native body is a BlueprintNativeEvent, which falls back to C++; one
			// without is a BlueprintImplementableEvent, which does nothing until a Blueprint gives
			// it a body.
			return Function->HasAnyFunctionFlags(FUNC_Native) ? TEXT("native event") : TEXT("implementable event");
		}
		if (Function->HasAnyFunctionFlags(FUNC_BlueprintPure))
		{
			return TEXT("pure");
		}
		return Function->HasAnyFunctionFlags(FUNC_BlueprintCallable) ? TEXT("callable") : TEXT("not Blueprint-visible");
	}

	// "Name(Type Param, ...) -> Result; kind[, static][, const][, private]".
	FString DescribeFunction(const UFunction* Function)
	{
		// Stays "void" for a function without a return property.
		FString Result = TEXT("void");
		if (const FProperty* Return = Function->GetReturnProperty())
		{
			FString Extended;
			Result = Return->GetCPPType(&Extended) + Extended;
		}
		FString Kind = DescribeKind(Function);
		// The additions always come in the order static, const, private, and the expected texts
		// rely on it, as in "pure, const". Protected functions get no mark of their own.
		if (Function->HasAnyFunctionFlags(FUNC_Static))
		{
			Kind += TEXT(", static");
		}
		if (Function->HasAnyFunctionFlags(FUNC_Const))
		{
			Kind += TEXT(", const");
		}
		if (Function->HasAnyFunctionFlags(FUNC_Private))
		{
			Kind += TEXT(", private");
		}
		return FString::Printf(TEXT("%s(%s) -> %s; %s"), *Function->GetName(), *DescribeParameters(Function), *Result, *Kind);
	}

	// The functions the class itself declares, by name.
	TArray<FString> DescribeFunctions(const UClass* Class)
	{
		// Inherited functions are left out, so each function is checked once, at the class that
		// declares it, and a change in an engine base class does not disturb the lists.
		TArray<FString> Functions;
		for (TFieldIterator<UFunction> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			Functions.Add(DescribeFunction(*It));
		}
		// Sorted so that the result does not depend on the order in which reflection hands the
		// functions out. The expected list goes through the same sort before the two are compared.
		Functions.Sort();
		return Functions;
	}

	// "Name: Signature" of every event the class declares, in declaration order.
	TArray<FString> DescribeEvents(const UClass* Class)
	{
		TArray<FString> Events;
		for (TFieldIterator<FProperty> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			// The cast gives null for properties that are no multicast delegate, so ordinary
			// fields are passed over.
			if (const FMulticastDelegateProperty* Event = CastField<FMulticastDelegateProperty>(*It))
			{
				const bool bAssignable = It->HasAnyPropertyFlags(CPF_BlueprintAssignable);
				// The signature's own name is used, with the "__DelegateSignature" ending that
				// reflection gives it, so an entry reads "OnPlay:
				// TavroPlayerEvent__DelegateSignature". An event that Blueprints cannot bind to is
				// marked instead of dropped.
				Events.Add(FString::Printf(TEXT("%s: %s%s"), *It->GetName(), *Event->SignatureFunction->GetName(),
					bAssignable ? TEXT("") : TEXT(" (not assignable)")));
			}
		}
		return Events;
	}

	// The flags the class's declaration gives, leaving out those it only takes over from its base.
	FString DescribeClassFlags(const UClass* Class)
	{
		// CLASS_Inherit is the engine's mask of flags that pass from a base to its subclasses; a
		// class without a base takes over nothing. Abstract is not in the mask, so the toggle row
		// is still described as abstract although its base is abstract too. A flag in the mask
		// that a class repeats after its base is left out.
		const EClassFlags Inherited = Class->GetSuperClass() ? (Class->GetSuperClass()->GetClassFlags() & CLASS_Inherit) : CLASS_None;
		const EClassFlags Own = Class->GetClassFlags() & ~Inherited;
		TArray<FString> Flags;
		if (Own & CLASS_Abstract)
		{
			Flags.Add(TEXT("abstract"));
		}
		if (Own & CLASS_HideDropDown)
		{
			Flags.Add(TEXT("hidden from class pickers"));
		}
		if (Own & CLASS_Transient)
		{
			Flags.Add(TEXT("transient"));
		}
		if (Own & CLASS_Config)
		{
			// The name of the configuration file is part of the text, in lower case: a class saved
			// to Game reads "game configuration", one saved to Engine reads "engine
			// configuration".
			Flags.Add(Class->GetConfigName().ToString().ToLower() + TEXT(" configuration"));
		}
		if (Own & CLASS_DefaultConfig)
		{
			Flags.Add(TEXT("default-config saving"));
		}
		// The words appear in the order of the tests above, which the expected texts have to
		// follow: "hidden from class pickers, transient", never the other way round. No flags give
		// an empty text.
		return FString::Join(Flags, TEXT(", "));
	}

	// Calls by name every function the class itself declares, on the object, with every parameter
	// at its type's default; "Class.Function = Result" for each whose result is not its type's
	// default (an object as its class). Returns how many it called.
	int32 CallEveryFunctionByName(UObject* Object, const UClass* Class, TArray<FString>& OutNonDefault)
	{
		// Counts only the functions that were found and run, so a function that cannot be found
		// also shows as a wrong count in the caller.
		int32 Called = 0;
		for (TFieldIterator<UFunction> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			// Looked up by name on the object instead of using the iterator's function directly.
			// This is the route a call by name takes, and for an object of a subclass it finds an
			// override before the function declared here.
			UFunction* Function = Object->FindFunction(It->GetFName());
			if (!Function)
			{
				OutNonDefault.Add(FString::Printf(TEXT("%s.%s not found by name"), *Class->GetName(), *It->GetName()));
				continue;
			}
			// One memory block holds the arguments and the return value; ProcessEvent reads the
			// former from it and writes the latter into it.
			FParameterBlock Parms(Function);
			const bool bHasResult = Function->GetReturnProperty() != nullptr;
			// Has to be read before the call, which overwrites the return value in the same block.
			// Both texts come from the same getter, so they differ only if the value does.
			const FString Default = bHasResult ? Parms.Get(TEXT("ReturnValue")) : FString();
			Object->ProcessEvent(Function, Parms.Memory());
			++Called;
			FString Result = bHasResult ? Parms.Get(TEXT("ReturnValue")) : FString();
			// An object's own name can change from run to run, so its class stands for it. A null
			// result becomes "None", and for a function without a return value the cast gives null
			// and this step is skipped.
			if (const FObjectPropertyBase* ObjectResult = CastField<FObjectPropertyBase>(Function->GetReturnProperty()))
			{
				const UObject* Made = ObjectResult->GetObjectPropertyValue_InContainer(Parms.Memory());
				Result = Made ? Made->GetClass()->GetName() : FString(TEXT("None"));
			}
			if (Result != Default)
			{
				// A line reads like "TavroDialogWidget.GetDialogId = -1". Results equal to the
				// default leave no line, so the list holds just the exceptions.
				OutNonDefault.Add(FString::Printf(TEXT("%s.%s = %s"), *Class->GetName(), *Function->GetName(), *Result));
			}
		}
		return Called;
	}
}

// Starts no game, so the tests on this fixture see the classes, their default objects and the
// library as they answer before any settings runtime exists.
class FTavroBlueprintSurfaceTest : public FEngineTest
{
};

// Pins each class's package, direct base, own flags and events. Blueprints derive from these
// classes and bind to these events, so a difference here is a change in what existing assets rely
// on.
TEST_F(FTavroBlueprintSurfaceTest, ClassesHaveTheirBasesFlagsAndEvents)
{
	struct FCase
	{
		UClass* Class;
		// The direct base only, without the U prefix, as UClass::GetName gives it.
		const TCHAR* Base;
		// The text DescribeClassFlags is expected to give; empty when the class adds no flag of
		// its own to those it inherits.
		const TCHAR* Flags;
		// In declaration order: the comparison does not sort, so moving an event in its class
		// changes the result.
		TArray<FString> Events;
	};
	const FCase Cases[] = {
		{UTavroSettingsLibrary::StaticClass(), TEXT("BlueprintFunctionLibrary"), TEXT(""), {}},
		{UTavroSettingsProjectSettings::StaticClass(), TEXT("DeveloperSettings"), TEXT("game configuration, default-config saving"), {}},
		{UTavroSettingsSubsystem::StaticClass(), TEXT("EngineSubsystem"), TEXT("engine configuration"),
			{TEXT("OnSettingChanged: TavroSettingChanged__DelegateSignature"), TEXT("OnMenuOpened: TavroSettingsMenuEvent__DelegateSignature"),
				TEXT("OnMenuClosed: TavroSettingsMenuEvent__DelegateSignature"),
				TEXT("OnCustomEvent: TavroSettingsCustomEvent__DelegateSignature")}},
		{UTavroSettingsPlayerSubsystem::StaticClass(), TEXT("LocalPlayerSubsystem"), TEXT(""),
			{TEXT("OnSettingChanged: TavroSettingChangedForPlayer__DelegateSignature"),
				TEXT("OnSettingsStateChanged: TavroSimpleEvent__DelegateSignature"),
				TEXT("OnDisplayConfirmationChanged: TavroSimpleEvent__DelegateSignature"),
				TEXT("OnSettingsLoaded: TavroSimpleEvent__DelegateSignature"), TEXT("OnScreenOpened: TavroScreenOpenedEvent__DelegateSignature"),
				TEXT("OnScreenClosed: TavroScreenClosedEvent__DelegateSignature"),
				TEXT("OnGlyphFamilyChanged: TavroGlyphFamilyEvent__DelegateSignature"),
				TEXT("OnKeyCaptureFinished: TavroKeyCaptureEvent__DelegateSignature"),
				TEXT("OnBindingsChanged: TavroSimpleEvent__DelegateSignature")}},
		{UTavroMenuSubsystem::StaticClass(), TEXT("GameInstanceSubsystem"), TEXT(""),
			{TEXT("OnPlay: TavroPlayerEvent__DelegateSignature"), TEXT("OnMenuEvent: TavroMenuEvent__DelegateSignature"),
				TEXT("OnTravelStarted: TavroTravelEvent__DelegateSignature"), TEXT("OnTravelFinished: TavroSimpleEvent__DelegateSignature"),
				TEXT("OnConnectionLost: TavroConnectionLostEvent__DelegateSignature"),
				TEXT("OnLoadingScreenVisibilityChanged: TavroBoolEvent__DelegateSignature")}},
		{UZQMenuWorldSubsystem::StaticClass(), TEXT("WorldSubsystem"), TEXT(""), {}},
		{UTavroSettingsBridge::StaticClass(), TEXT("Object"), TEXT(""), {}},
		{UTavroSettingsPanel::StaticClass(), TEXT("Widget"), TEXT(""), {TEXT("OnBackRequested: TavroSettingsPanelEvent__DelegateSignature")}},
		{UTavroSettingRow::StaticClass(), TEXT("Widget"), TEXT(""), {TEXT("OnValueChanged: TavroSettingRowEvent__DelegateSignature")}},
		{UZQInputModifier::StaticClass(), TEXT("InputModifier"), TEXT("hidden from class pickers, transient"), {}},
		{UZQMenuSoundWave::StaticClass(), TEXT("SoundWaveProcedural"), TEXT("transient"), {}},
		{UTavroConfirmDialogAction::StaticClass(), TEXT("CancellableAsyncAction"), TEXT(""),
			{TEXT("OnConfirmed: TavroDialogExec__DelegateSignature"), TEXT("OnCancelled: TavroDialogExec__DelegateSignature")}},
		{UTavroChoiceDialogAction::StaticClass(), TEXT("CancellableAsyncAction"), TEXT(""), {TEXT("OnChosen: TavroDialogChosen__DelegateSignature")}},
		{UTavroScreenPresenter::StaticClass(), TEXT("Object"), TEXT("abstract"), {}},
		{UTavroScreenWidget::StaticClass(), TEXT("Widget"), TEXT("hidden from class pickers"), {}},
		{UTavroMenuScreenWidget::StaticClass(), TEXT("UserWidget"), TEXT("abstract"), {}},
		{UTavroDialogWidget::StaticClass(), TEXT("UserWidget"), TEXT("abstract"), {}},
		{UTavroToastWidget::StaticClass(), TEXT("UserWidget"), TEXT("abstract"), {}},
		{UTavroSettingsRecipe::StaticClass(), TEXT("Object"), TEXT(""), {}},
		{UTavroSettingsStorage::StaticClass(), TEXT("Object"), TEXT("abstract"), {}},
		{UZQCameraModifier::StaticClass(), TEXT("CameraModifier"), TEXT("hidden from class pickers, transient"), {}},
		{UTavroSettingWidget::StaticClass(), TEXT("UserWidget"), TEXT("abstract"), {}},
		{UTavroToggleSettingWidget::StaticClass(), TEXT("TavroSettingWidget"), TEXT("abstract"), {}},
		{UTavroSliderSettingWidget::StaticClass(), TEXT("TavroSettingWidget"), TEXT("abstract"), {}},
		{UTavroChoiceSettingWidget::StaticClass(), TEXT("TavroSettingWidget"), TEXT("abstract"), {}},
		{UTavroActionSettingWidget::StaticClass(), TEXT("TavroSettingWidget"), TEXT("abstract"), {}},
		{UTavroKeyBindingWidget::StaticClass(), TEXT("UserWidget"), TEXT("abstract"), {}},
		{UTavroSectionHeaderWidget::StaticClass(), TEXT("UserWidget"), TEXT("abstract"), {}},
		{UTavroSettingsList::StaticClass(), TEXT("UserWidget"), TEXT("abstract"), {}},
		{UTavroInputPrompt::StaticClass(), TEXT("Widget"), TEXT(""), {}},
		{UTavroRebindButton::StaticClass(), TEXT("Widget"), TEXT(""), {TEXT("OnRebound: TavroReboundEvent__DelegateSignature")}},
		{UZQKeyProfile::StaticClass(), TEXT("EnhancedPlayerMappableKeyProfile"), TEXT("hidden from class pickers"), {}},
		{UZQInputRelay::StaticClass(), TEXT("Object"), TEXT("transient"), {}},
	};
	// Stops the build when a row is added or removed without changing the number. The function
	// table below carries the same check, so a new class needs a row and a new count in both.
	static_assert(UE_ARRAY_COUNT(Cases) == 33, "every class of the module");
	for (const FCase& Case : Cases)
	{
		// Every failure inside the loop then names the class it belongs to; without it the message
		// would show only the differing texts.
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Class->GetName()));
		EXPECT_EQ(Case.Class->GetOutermost()->GetName(), FString(ModulePackage));
		// An assertion, because the next line reads the base's name.
		ASSERT_NE(Case.Class->GetSuperClass(), nullptr);
		EXPECT_EQ(Case.Class->GetSuperClass()->GetName(), FString(Case.Base));
		EXPECT_EQ(DescribeClassFlags(Case.Class), FString(Case.Flags));
		EXPECT_EQ(DescribeEvents(Case.Class), Case.Events);
	}
}

// Pins every reflected function as one line of text. Parameter names are part of it, since
// Blueprint pins and calls by name go by them: renaming a parameter fails here just as changing
// its type does.
TEST_F(FTavroBlueprintSurfaceTest, FunctionsHaveTheirParametersResultsAndKinds)
{
	struct FCase
	{
		UClass* Class;
		TArray<FString> Functions; // in name order
	};
	// Functions that Blueprints cannot see are listed too, so one that becomes visible, or stops
	// being so, shows up as a changed line. Classes that declare no function keep an empty row,
	// which fails as soon as they gain one.
	const FCase Cases[] = {
		{UTavroSettingsLibrary::StaticClass(),
			{
				TEXT("AddLoadingScreenHold(UObject* Holder, FString Reason) -> void; callable, static"),
				TEXT("ApplyPendingSettings(const UObject* WorldContextObject, APlayerController* Player) -> void; callable, static"),
				TEXT("AreSettingsLoaded() -> bool; pure, static"),
				TEXT("CloseAllMenus(const UObject* WorldContextObject, APlayerController* Player) -> void; callable, static"),
				TEXT("CloseDialogs(const UObject* WorldContextObject, APlayerController* Player) -> void; callable, static"),
				TEXT("CloseSettingsMenu(const UObject* WorldContextObject, APlayerController* Player) -> void; callable, static"),
				TEXT("DiscardPendingSettings(const UObject* WorldContextObject, APlayerController* Player) -> void; callable, static"),
				TEXT("ExportSettingsTextsToCsv(FString FilePath, FString Namespace) -> int32; callable, static"),
				TEXT("ExportSettingsToFile(FString FilePath) -> FString; callable, static"),
				TEXT("ExportSettingsToJson() -> FString; callable, static"),
				TEXT("FormatSettingValue(FString SettingId, const FTavroSettingsValue& Value) -> FText; pure, static"),
				TEXT("GetAllSettingIds() -> TArray<FString>; pure, static"),
				TEXT("GetCapability(FString Name) -> FTavroSettingsCapability; pure, static"),
				TEXT("GetCurrentGlyphFamily(const UObject* WorldContextObject, APlayerController* Player) -> ETavroGlyphFamily; pure, static"),
				TEXT("GetDiagnostics() -> TArray<FString>; pure, static"),
				TEXT("GetDisplayConfirmation() -> FTavroDisplayConfirmation; pure, static"),
				TEXT("GetInputGlyph(const FKey& Key, ETavroGlyphFamily Family, float Size) -> FTavroInputGlyph; pure, static"),
				TEXT("GetInputGlyphForAction(const UObject* WorldContextObject, const UInputAction* Action, ETavroGlyphFamily Family, float Size, APlayerController* Player) -> FTavroInputGlyph; pure, static"),
				TEXT("GetMenuItemIdOptions() -> TArray<FString>; not Blueprint-visible, static"),
				TEXT("GetPageIds(const UObject* WorldContextObject, APlayerController* Player) -> TArray<FString>; pure, static"),
				TEXT("GetPageInfo(const UObject* WorldContextObject, FString PageId, APlayerController* Player) -> FTavroPageInfo; pure, static"),
				TEXT("GetScreenInfo() -> FTavroScreenInfo; pure, static"),
				TEXT("GetSettingBool(const UObject* WorldContextObject, FString SettingId, bool Fallback, APlayerController* Player) -> bool; pure, static"),
				TEXT("GetSettingFloat(const UObject* WorldContextObject, FString SettingId, float Fallback, APlayerController* Player) -> float; pure, static"),
				TEXT("GetSettingIdOptions() -> TArray<FString>; not Blueprint-visible, static"),
				TEXT("GetSettingInfo(const UObject* WorldContextObject, FString SettingId, APlayerController* Player) -> FTavroSettingInfo; pure, static"),
				TEXT("GetSettingInt(const UObject* WorldContextObject, FString SettingId, int32 Fallback, APlayerController* Player) -> int32; pure, static"),
				TEXT("GetSettingLabel(FString SettingId) -> FText; pure, static"),
				TEXT("GetSettingsTexts() -> TArray<FTavroSettingsText>; callable, static"),
				TEXT("GetSettingString(const UObject* WorldContextObject, FString SettingId, FString Fallback, APlayerController* Player) -> FString; pure, static"),
				TEXT("GetSettingValue(const UObject* WorldContextObject, FString SettingId, APlayerController* Player) -> FTavroSettingsValue; pure, static"),
				TEXT("GetThemeColor(FName Token, FString Theme) -> FLinearColor; pure, static"),
				TEXT("GetThemeFont(FName Role, float Size, FString Theme) -> FSlateFontInfo; pure, static"),
				TEXT("HasPendingSettings(const UObject* WorldContextObject, APlayerController* Player) -> bool; pure, static"),
				TEXT("HideLoadingScreen(const UObject* WorldContextObject) -> void; callable, static"),
				TEXT("ImportSettingsFromFile(FString FilePath) -> FTavroSettingsImportResult; callable, static"),
				TEXT("ImportSettingsFromJson(FString Json) -> FTavroSettingsImportResult; callable, static"),
				TEXT("IsAnyMenuOpen(const UObject* WorldContextObject, APlayerController* Player) -> bool; pure, static"),
				TEXT("IsRestartRequired() -> bool; pure, static"),
				TEXT("IsSettingsMenuOpen(const UObject* WorldContextObject, APlayerController* Player) -> bool; pure, static"),
				TEXT("KeepDisplayChanges() -> void; callable, static"),
				TEXT("OpenMainMenu(const UObject* WorldContextObject, APlayerController* Player) -> bool; callable, static"),
				TEXT("OpenPauseMenu(const UObject* WorldContextObject, APlayerController* Player) -> bool; callable, static"),
				TEXT("OpenSettingsMenu(UObject* WorldContextObject, const FTavroSettingsOpenOptions& Options) -> bool; callable, static"),
				TEXT("QuitGameWithConfirmation(const UObject* WorldContextObject, bool bConfirm) -> void; callable, static"),
				TEXT("RemoveLoadingScreenHold(UObject* Holder) -> void; callable, static"),
				TEXT("ResetAllSettings(const UObject* WorldContextObject, APlayerController* Player) -> void; callable, static"),
				TEXT("ResetPage(const UObject* WorldContextObject, FString PageId, APlayerController* Player) -> void; callable, static"),
				TEXT("ResetSetting(const UObject* WorldContextObject, FString SettingId, APlayerController* Player) -> void; callable, static"),
				TEXT("ReturnToMainMenu(const UObject* WorldContextObject, bool bConfirm) -> void; callable, static"),
				TEXT("RevertDisplayChanges() -> void; callable, static"),
				TEXT("RunQualityBenchmark() -> bool; callable, static"),
				TEXT("SaveSettingsNow() -> void; callable, static"),
				TEXT("SetMenuFact(const UObject* WorldContextObject, FName Name, bool bValue) -> void; callable, static"),
				TEXT("SetPauseMenuAllowed(const UObject* WorldContextObject, bool bAllowed, APlayerController* Player) -> void; callable, static"),
				TEXT("SetSettingBool(const UObject* WorldContextObject, FString SettingId, bool Value, APlayerController* Player) -> bool; callable, static"),
				TEXT("SetSettingFloat(const UObject* WorldContextObject, FString SettingId, float Value, APlayerController* Player) -> bool; callable, static"),
				TEXT("SetSettingString(const UObject* WorldContextObject, FString SettingId, FString Value, APlayerController* Player) -> bool; callable, static"),
				TEXT("SetSettingValue(const UObject* WorldContextObject, FString SettingId, const FTavroSettingsValue& Value, APlayerController* Player) -> bool; callable, static"),
				TEXT("SetSettingValueAsPlayer(const UObject* WorldContextObject, FString SettingId, const FTavroSettingsValue& Value, APlayerController* Player) -> bool; callable, static"),
				TEXT("ShowLoadingScreen(const UObject* WorldContextObject, FText Reason) -> void; callable, static"),
				TEXT("ShowToast(const UObject* WorldContextObject, FText Message, ETavroToastKind Kind, float DurationSeconds, APlayerController* Player) -> void; callable, static"),
			}},
		{UTavroSettingsPlayerSubsystem::StaticClass(),
			{
				TEXT("AreSettingsLoaded() -> bool; pure, const"),
				TEXT("BeginKeyCapture(const UInputAction* Action, ETavroInputDevice Device, int32 KeySlot) -> bool; callable"),
				TEXT("CancelKeyCapture() -> void; callable"),
				TEXT("CloseAllDialogs() -> void; callable"),
				TEXT("CloseAllScreens() -> void; callable"),
				TEXT("CloseDialog(int32 DialogId) -> void; callable"),
				TEXT("FinishDialog(int32 DialogId, FName ButtonId) -> void; callable"),
				TEXT("GetDisplayConfirmation() -> FTavroDisplayConfirmation; pure, const"),
				TEXT("GetGlyphFamily() -> ETavroGlyphFamily; pure, const"),
				TEXT("GetKeyForAction(const UInputAction* Action, ETavroInputDevice Device, int32 KeySlot) -> FKey; pure, const"),
				TEXT("GetLocalPlayerIndex() -> int32; pure, const"),
				TEXT("GetSettingBool(FString SettingId, bool Fallback) -> bool; pure, const"),
				TEXT("GetSettingFloat(FString SettingId, float Fallback) -> float; pure, const"),
				TEXT("GetSettingInt(FString SettingId, int32 Fallback) -> int32; pure, const"),
				TEXT("GetSettingString(FString SettingId, FString Fallback) -> FString; pure, const"),
				TEXT("GetSettingValue(FString SettingId) -> FTavroSettingsValue; pure, const"),
				TEXT("IsAnyScreenOpen() -> bool; pure, const"),
				TEXT("IsCapturingKey() -> bool; pure, const"),
				TEXT("IsPrimaryPlayer() -> bool; pure, const"),
				TEXT("IsScreenOpen(ETavroScreen Screen) -> bool; pure, const"),
				TEXT("KeepDisplayChanges() -> void; callable"),
				TEXT("OpenMainMenu() -> bool; callable"),
				TEXT("OpenPauseMenu() -> bool; callable"),
				TEXT("OpenSettings(const FTavroSettingsOpenOptions& Options) -> bool; callable"),
				TEXT("ResetPage(FString PageId) -> void; callable"),
				TEXT("ResetSetting(FString SettingId) -> void; callable"),
				TEXT("RevertDisplayChanges() -> void; callable"),
				TEXT("SetPauseMenuAllowed(bool bAllowed) -> void; callable"),
				TEXT("SetSettingBool(FString SettingId, bool Value) -> bool; callable"),
				TEXT("SetSettingFloat(FString SettingId, float Value) -> bool; callable"),
				TEXT("SetSettingString(FString SettingId, FString Value) -> bool; callable"),
				TEXT("SetSettingValue(FString SettingId, const FTavroSettingsValue& Value) -> bool; callable"),
				TEXT("SetSettingValueAsPlayer(FString SettingId, const FTavroSettingsValue& Value) -> bool; callable"),
				TEXT("ShowToast(const FTavroToast& Toast) -> void; callable"),
			}},
		{UTavroMenuSubsystem::StaticClass(),
			{
				TEXT("AddLoadingScreenHold(UObject* Holder, FString Reason) -> void; callable"),
				TEXT("GetLoadingPhase() -> uint8; not Blueprint-visible, const"),
				TEXT("GetLoadingScreenPhase() -> ETavroSettingsLoadingPhase; pure, const"),
				TEXT("GetMenuItems(ETavroScreen Menu, APlayerController* Player) -> TArray<FTavroMenuItemView>; pure, const"),
				TEXT("GetMenuTitle(ETavroScreen Menu, APlayerController* Player) -> FText; pure, const"),
				TEXT("HideLoadingScreen() -> void; callable"),
				TEXT("IsLoadingScreenVisible() -> bool; pure, const"),
				TEXT("QuitGame(bool bConfirm) -> void; callable"),
				TEXT("RemoveLoadingScreenHold(UObject* Holder) -> void; callable"),
				TEXT("ReturnToMainMenu(bool bConfirm) -> void; callable"),
				TEXT("RunMenuItem(FName ItemId, APlayerController* Player) -> bool; callable"),
				TEXT("SetMenuFact(FName Name, bool bValue) -> void; callable"),
				TEXT("ShowLoadingScreen(FText Reason) -> void; callable"),
				TEXT("ShowMainMenu() -> bool; callable"),
				TEXT("StartPlaying() -> void; callable"),
				TEXT("StepMenuItem(FName ItemId, int32 Direction, APlayerController* Player) -> bool; callable"),
			}},
		{UTavroScreenPresenter::StaticClass(),
			{
				TEXT("PresentScreen(const FTavroScreenRequest& Request) -> bool; native event"),
				TEXT("DismissScreen(const FTavroScreenRequest& Request) -> void; native event"),
			}},
		{UTavroSettingsStorage::StaticClass(),
			{
				TEXT("LoadSettings(FString Scope, int32 UserIndex) -> FString; native event"),
				TEXT("SaveSettings(FString Scope, int32 UserIndex, FString Json) -> void; native event"),
			}},
		{UTavroScreenWidget::StaticClass(),
			{
				TEXT("GetScreen() -> ETavroScreen; pure, const"),
				TEXT("RequestBack() -> void; callable"),
			}},
		{UTavroMenuScreenWidget::StaticClass(),
			{
				TEXT("GetItems() -> TArray<FTavroMenuItemView>; pure, const"),
				TEXT("GetMenu() -> ETavroScreen; pure, const"),
				TEXT("GetTitle() -> FText; pure, const"),
				TEXT("OnMenuRefresh(const FText& Title, const TArray<FTavroMenuItemView>& Items) -> void; implementable event"),
				TEXT("RequestBack() -> void; callable"),
				TEXT("RunItem(FName ItemId) -> bool; callable"),
				TEXT("StepItem(FName ItemId, int32 Direction) -> bool; callable"),
			}},
		{UTavroDialogWidget::StaticClass(),
			{
				TEXT("Answer(FName ButtonId) -> void; callable"),
				TEXT("GetDialogId() -> int32; pure, const"),
				TEXT("GetSpec() -> FTavroDialogSpec; pure, const"),
				TEXT("OnCountdown(float SecondsLeft) -> void; implementable event"),
				TEXT("OnDialogShown(const FTavroDialogSpec& Spec) -> void; implementable event"),
			}},
		{UTavroToastWidget::StaticClass(),
			{
				TEXT("GetToast() -> FTavroToast; pure, const"),
				TEXT("OnToastHidden() -> void; implementable event"),
				TEXT("OnToastShown(const FTavroToast& Toast) -> void; implementable event"),
			}},
		{UTavroSettingsRecipe::StaticClass(), {}},
		{UTavroSettingsBridge::StaticClass(),
			{
				TEXT("ExportLoadingFacts(APlayerController* Player) -> FString; not Blueprint-visible, static"),
				TEXT("ExportLoadingLayers() -> FString; not Blueprint-visible, static"),
				TEXT("ExportLoadingLook(FString ThemeId) -> FString; not Blueprint-visible, static"),
				TEXT("GetBridgeCapabilities() -> TArray<FName>; not Blueprint-visible, static"),
				TEXT("GetBridgeVersion() -> int32; not Blueprint-visible, static"),
				TEXT("GetLookRevision() -> int32; not Blueprint-visible, static"),
			}},
		{UTavroSettingsPanel::StaticClass(), {TEXT("FocusPanel() -> void; callable")}},
		{UTavroSettingRow::StaticClass(), {TEXT("FocusRow() -> void; callable")}},
		{UTavroConfirmDialogAction::StaticClass(),
			{TEXT("ShowConfirmDialog(const UObject* WorldContextObject, FText Title, FText Message, FText ConfirmLabel, FText CancelLabel, "
				  "bool bDestructive, float TimeoutSeconds, APlayerController* Player) -> UTavroConfirmDialogAction*; callable, static")}},
		{UTavroChoiceDialogAction::StaticClass(),
			{TEXT("ShowChoiceDialog(const UObject* WorldContextObject, const FTavroDialogSpec& Spec, APlayerController* Player) -> "
				  "UTavroChoiceDialogAction*; callable, static")}},
		{UTavroSettingWidget::StaticClass(),
			{
				TEXT("GetInfo() -> FTavroSettingInfo; pure, const"),
				TEXT("OnRefresh(const FTavroSettingInfo& Info) -> void; implementable event"),
				TEXT("Refresh() -> void; callable"),
				TEXT("ResetToDefault() -> void; callable"),
				TEXT("SetValue(const FTavroSettingsValue& Value) -> bool; callable"),
				TEXT("Step(int32 Direction) -> void; callable"),
			}},
		{UTavroToggleSettingWidget::StaticClass(), {TEXT("HandleCheckStateChanged(bool bIsChecked) -> void; not Blueprint-visible, private")}},
		{UTavroSliderSettingWidget::StaticClass(), {TEXT("HandleSliderValueChanged(float NewValue) -> void; not Blueprint-visible, private")}},
		{UTavroChoiceSettingWidget::StaticClass(),
			{
				TEXT("HandleComboSelectionChanged(FString SelectedItem, TEnumAsByte<ESelectInfo::Type> SelectionType) -> void; not Blueprint-visible, private"),
				TEXT("HandleNextClicked() -> void; not Blueprint-visible, private"),
				TEXT("HandlePrevClicked() -> void; not Blueprint-visible, private"),
			}},
		{UTavroActionSettingWidget::StaticClass(),
			{
				TEXT("HandleButtonClicked() -> void; not Blueprint-visible, private"),
				TEXT("RunAction() -> void; callable"),
			}},
		{UTavroKeyBindingWidget::StaticClass(),
			{
				TEXT("BeginCapture() -> bool; callable"),
				TEXT("GetKey() -> FKey; pure, const"),
				TEXT("IsCapturing() -> bool; pure, const"),
				TEXT("OnKeyRefresh(const FKey& Key, const FTavroInputGlyph& Glyph, bool bIsCapturing) -> void; implementable event"),
				TEXT("Refresh() -> void; callable"),
				TEXT("HandleBindingsChanged() -> void; not Blueprint-visible, private"),
				TEXT("HandleGlyphFamilyChanged(ETavroGlyphFamily NewFamily) -> void; not Blueprint-visible, private"),
				TEXT("HandleKeyButtonClicked() -> void; not Blueprint-visible, private"),
				TEXT("HandleKeyCaptureFinished(const UInputAction* CaptureAction, ETavroInputDevice CaptureDevice, int32 CaptureSlot, bool bBound, "
					 "FKey NewKey) -> void; not Blueprint-visible, private"),
			}},
		{UTavroSectionHeaderWidget::StaticClass(), {TEXT("OnSection(const FTavroSectionInfo& Section) -> void; implementable event")}},
		{UTavroSettingsList::StaticClass(),
			{
				TEXT("FindRow(FString SettingId) -> UTavroSettingWidget*; pure, const"),
				TEXT("GetPageIdOptions() -> TArray<FString>; not Blueprint-visible, const"),
				TEXT("Rebuild() -> void; callable"),
				TEXT("SetPage(FString NewPageId) -> void; callable"),
			}},
		{UTavroInputPrompt::StaticClass(),
			{
				TEXT("SetAction(UInputAction* NewAction) -> void; callable"),
				TEXT("SetKey(FKey NewKey) -> void; callable"),
				TEXT("SetLabel(FText NewLabel) -> void; callable"),
				TEXT("HandleBindingsChanged() -> void; not Blueprint-visible, private"),
				TEXT("HandleGlyphFamilyChanged(ETavroGlyphFamily NewFamily) -> void; not Blueprint-visible, private"),
				TEXT("HandleSettingChanged(FString ChangedSettingId, const FTavroSettingsValue& Value) -> void; not Blueprint-visible, private"),
			}},
		{UTavroRebindButton::StaticClass(),
			{
				TEXT("BeginCapture() -> bool; callable"),
				TEXT("IsCapturing() -> bool; pure, const"),
				TEXT("HandleBindingsChanged() -> void; not Blueprint-visible, private"),
				TEXT("HandleGlyphFamilyChanged(ETavroGlyphFamily NewFamily) -> void; not Blueprint-visible, private"),
				TEXT("HandleKeyCaptureFinished(const UInputAction* CaptureAction, ETavroInputDevice CaptureDevice, int32 CaptureSlot, bool bBound, "
					 "FKey NewKey) -> void; not Blueprint-visible, private"),
			}},
		{UTavroSettingsProjectSettings::StaticClass(), {TEXT("GetThemeIds() -> TArray<FString>; not Blueprint-visible, static")}},
		{UZQInputRelay::StaticClass(),
			{
				TEXT("HandleControlMappingsRebuilt() -> void; not Blueprint-visible"),
				TEXT("HandleInputMethodChanged(uint8 InputType) -> void; not Blueprint-visible"),
				TEXT("HandleMappingContextAdded(const UInputMappingContext* MappingContext) -> void; not Blueprint-visible"),
			}},
		{UZQMenuWorldSubsystem::StaticClass(), {}},
		{UZQMenuSoundWave::StaticClass(), {}},
		{UZQInputModifier::StaticClass(), {}},
		{UZQCameraModifier::StaticClass(), {}},
		{UZQKeyProfile::StaticClass(), {}},
		{UTavroSettingsSubsystem::StaticClass(), {}},
	};
	// The same count as in the class table above, so both cover the same number of classes.
	static_assert(UE_ARRAY_COUNT(Cases) == 33, "every class of the module");
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Class->GetName()));
		// Copied because the cases are constant. Several rows are not in strict name order, for
		// example where the handlers follow the public functions: the input prompt lists SetAction
		// before HandleBindingsChanged.
		TArray<FString> Expected = Case.Functions;
		// Uses the same comparison of strings as DescribeFunctions, so the two lists line up
		// whatever that comparison makes of upper and lower case.
		Expected.Sort();
		EXPECT_EQ(DescribeFunctions(Case.Class), Expected);
	}
}

// Pins the parameters that each event passes to its listeners. A handler bound in a Blueprint has
// to match them in number, type and order.
TEST_F(FTavroBlueprintSurfaceTest, DelegateSignaturesHaveTheirParametersInOrder)
{
	// Each entry is both the name to look up and the full text expected back, so a signature is
	// written down only once.
	const TCHAR* const Signatures[] = {
		TEXT("TavroBoolEvent__DelegateSignature(bool bVisible)"),
		TEXT("TavroConnectionLostEvent__DelegateSignature(const FText& Reason)"),
		TEXT("TavroMenuEvent__DelegateSignature(FName EventName, APlayerController* Player)"),
		TEXT("TavroPlayerEvent__DelegateSignature(APlayerController* Player)"),
		TEXT("TavroSimpleEvent__DelegateSignature()"),
		TEXT("TavroTravelEvent__DelegateSignature(bool bSeamless)"),
		TEXT("TavroGlyphFamilyEvent__DelegateSignature(ETavroGlyphFamily Family)"),
		TEXT("TavroKeyCaptureEvent__DelegateSignature(const UInputAction* Action, ETavroInputDevice Device, int32 KeySlot, bool bBound, FKey NewKey)"),
		TEXT("TavroReboundEvent__DelegateSignature(FKey NewKey)"),
		TEXT("TavroScreenClosedEvent__DelegateSignature(ETavroScreen Screen, ETavroScreenCloseReason Reason)"),
		TEXT("TavroScreenOpenedEvent__DelegateSignature(ETavroScreen Screen)"),
		TEXT("TavroSettingChanged__DelegateSignature(FString SettingId, const FTavroSettingsValue& Value, int32 LocalPlayerIndex)"),
		TEXT("TavroSettingChangedForPlayer__DelegateSignature(FString SettingId, const FTavroSettingsValue& Value)"),
		TEXT("TavroSettingRowEvent__DelegateSignature(FString SettingId, const FTavroSettingsValue& Value)"),
		TEXT("TavroSettingsCustomEvent__DelegateSignature(FString EventName, FString SettingId)"),
		TEXT("TavroSettingsMenuEvent__DelegateSignature()"),
		TEXT("TavroSettingsPanelEvent__DelegateSignature()"),
		TEXT("TavroDialogChosen__DelegateSignature(FName ButtonId)"),
		TEXT("TavroDialogExec__DelegateSignature()"),
	};
	TArray<FString> Expected;
	for (const TCHAR* Signature : Signatures)
	{
		// The part before the first parenthesis: "TavroBoolEvent__DelegateSignature(bool
		// bVisible)" gives "TavroBoolEvent__DelegateSignature".
		const FString Name = FString(Signature).Left(FString(Signature).Find(TEXT("(")));
		SCOPED_TRACE(TCHAR_TO_UTF8(*Name));
		// With a null outer the path has to be complete, here
		// "/Script/TavroSettings.TavroBoolEvent__DelegateSignature". The signature is therefore
		// found only if it belongs to the package itself and not to a class in it.
		const UFunction* Function = FindObject<UFunction>(nullptr, *FString::Printf(TEXT("%s.%s"), ModulePackage, *Name));
		ASSERT_NE(Function, nullptr);
		// Both flags are required: a delegate that takes a single listener has the first but not
		// the second.
		EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_Delegate | FUNC_MulticastDelegate));
		// Several listeners may answer a multicast delegate, so there is no one result it could
		// return.
		EXPECT_EQ(Function->GetReturnProperty(), nullptr);
		// Built again from the reflection data and compared as a whole, so a change in a
		// parameter's type, name or place shows in one line.
		EXPECT_EQ(FString::Printf(TEXT("%s(%s)"), *Function->GetName(), *DescribeParameters(Function)), FString(Signature));
	}
}

// Pins the properties that a designer sets or a Blueprint reads. A changed default matters as much
// as a changed type, because assets that never touched the property take the new value.
TEST_F(FTavroBlueprintSurfaceTest, WidgetPropertiesHaveTheirTypesAccessAndDefaults)
{
	struct FCase
	{
		UClass* Class;
		// An empty string leaves nothing after the equals sign, so such entries end in "= ". The
		// first word tells whether the editor shows the field, the second what Blueprint graphs
		// may do with it.
		TArray<FString> Properties; // "Name: Type, access = default" in declaration order, events left out
	};
	const FCase Cases[] = {
		{UTavroSettingsPanel::StaticClass(),
			{TEXT("Theme: FString, editable, read-write = "), TEXT("Page: FString, editable, read-write = "),
				TEXT("bDrawBackdrop: bool, editable, read-write = False"), TEXT("bFromMainMenu: bool, editable, read-write = False")}},
		{UTavroSettingRow::StaticClass(), {TEXT("SettingId: FString, editable, read-write = "), TEXT("Theme: FString, editable, read-write = ")}},
		{UTavroSettingWidget::StaticClass(),
			{TEXT("SettingId: FString, editable, read-write = "), TEXT("bUseStyle: bool, editable, read-write = False"),
				TEXT("bCollapseWhenHidden: bool, editable, read-write = True"), TEXT("LabelText: TObjectPtr<UTextBlock>, read-only, instanced = None"),
				TEXT("ValueText: TObjectPtr<UTextBlock>, read-only, instanced = None"),
				TEXT("DescriptionText: TObjectPtr<UTextBlock>, read-only, instanced = None"),
				TEXT("ReasonText: TObjectPtr<UTextBlock>, read-only, instanced = None")}},
		{UTavroToggleSettingWidget::StaticClass(), {TEXT("CheckBox: TObjectPtr<UCheckBox>, read-only, instanced = None")}},
		{UTavroSliderSettingWidget::StaticClass(), {TEXT("Slider: TObjectPtr<USlider>, read-only, instanced = None")}},
		{UTavroChoiceSettingWidget::StaticClass(),
			{TEXT("PrevButton: TObjectPtr<UButton>, read-only, instanced = None"), TEXT("NextButton: TObjectPtr<UButton>, read-only, instanced = None"),
				TEXT("ComboBox: TObjectPtr<UComboBoxString>, read-only, instanced = None")}},
		{UTavroActionSettingWidget::StaticClass(), {TEXT("Button: TObjectPtr<UButton>, read-only, instanced = None")}},
		{UTavroKeyBindingWidget::StaticClass(),
			{TEXT("Action: TObjectPtr<UInputAction>, editable, read-write = None"),
				TEXT("Device: ETavroInputDevice, editable, read-write = KeyboardMouse"), TEXT("KeySlot: int32, editable, read-write = 0"),
				TEXT("bUseStyle: bool, editable, read-write = False"), TEXT("KeyButton: TObjectPtr<UButton>, read-only, instanced = None"),
				TEXT("LabelText: TObjectPtr<UTextBlock>, read-only, instanced = None"),
				TEXT("KeyText: TObjectPtr<UTextBlock>, read-only, instanced = None"),
				TEXT("KeyImage: TObjectPtr<UImage>, read-only, instanced = None"),
				TEXT("PlateImage: TObjectPtr<UImage>, read-only, instanced = None")}},
		{UTavroSectionHeaderWidget::StaticClass(),
			{TEXT("bUseStyle: bool, editable, read-write = False"), TEXT("LabelText: TObjectPtr<UTextBlock>, read-only, instanced = None")}},
		{UTavroSettingsList::StaticClass(),
			{TEXT("PageId: FString, editable, read-write = "),
				TEXT("RowClasses: TMap<ETavroSettingKind, TSubclassOf<UTavroSettingWidget>>, editable, read-write = ()"),
				TEXT("KeyBindingRowClass: TSubclassOf<UTavroKeyBindingWidget>, editable, read-write = None"),
				TEXT("SectionHeaderClass: TSubclassOf<UTavroSectionHeaderWidget>, editable, read-write = None"),
				TEXT("bShowAdvanced: bool, editable, read-write = True"), TEXT("Rows: TObjectPtr<UPanelWidget>, read-only, instanced = None"),
				TEXT("BuiltWidgets: TMap<FString, TObjectPtr<UWidget>>, transient = ()")}},
		{UTavroInputPrompt::StaticClass(),
			{TEXT("Action: TObjectPtr<UInputAction>, editable, read-write = None"), TEXT("Key: FKey, editable, read-write = None"),
				TEXT("Label: FText, editable, read-write = "), TEXT("bShowLabel: bool, editable, read-write = True"),
				TEXT("Family: ETavroGlyphFamily, editable, read-write = Auto"), TEXT("Size: float, editable, read-write = 32.0"),
				TEXT("Tint: FLinearColor, editable, read-write = (R=1.0,G=1.0,B=1.0,A=1.0)"),
				TEXT("PlateTint: FLinearColor, editable, read-write = (R=0.08,G=0.08,B=0.08,A=0.85)"),
				TEXT("bHideWhenUnbound: bool, editable, read-write = False")}},
		{UTavroRebindButton::StaticClass(),
			{TEXT("Action: TObjectPtr<UInputAction>, editable, read-write = None"),
				TEXT("Device: ETavroInputDevice, editable, read-write = KeyboardMouse"), TEXT("KeySlot: int32, editable, read-write = 0"),
				TEXT("Theme: FString, editable, read-write = ")}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Class->GetName()));
		// The class default object holds the values a new instance starts from. It exists for
		// abstract classes as well, so the widget bases need no subclass here.
		const UObject* Defaults = Case.Class->GetDefaultObject();
		ASSERT_NE(Defaults, nullptr);
		TArray<FString> Properties;
		for (TFieldIterator<FProperty> It(Case.Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			// Events are properties too, but the class test above already covers them.
			if (It->IsA<FMulticastDelegateProperty>())
			{
				continue;
			}
			// The words are added in a fixed order: editable, Blueprint access, transient,
			// instanced. The expected texts rely on it, as in "read-only, instanced".
			TArray<FString> Words;
			if (It->HasAnyPropertyFlags(CPF_Edit))
			{
				Words.Add(TEXT("editable"));
			}
			if (It->HasAnyPropertyFlags(CPF_BlueprintVisible))
			{
				// The read-only flag only narrows the access of a visible property, so it is asked
				// about after visibility. A property that Blueprints cannot see gets neither word,
				// as with the list's BuiltWidgets.
				Words.Add(It->HasAnyPropertyFlags(CPF_BlueprintReadOnly) ? TEXT("read-only") : TEXT("read-write"));
			}
			if (It->HasAnyPropertyFlags(CPF_Transient))
			{
				Words.Add(TEXT("transient"));
			}
			// Among the expected properties, the direct pointers to child widgets are the ones
			// that carry this flag.
			if (It->HasAnyPropertyFlags(CPF_PersistentInstance))
			{
				Words.Add(TEXT("instanced"));
			}
			FString Extended;
			// The two parts are joined as for parameters: "TMap" is followed by its key and value
			// types, which tell the list's two maps apart.
			const FString Type = It->GetCPPType(&Extended) + Extended;
			FString Default;
			// No value to compare against is passed, so the whole value is written and not just
			// its difference. A colour gives all four channels, as in "(R=1.0,G=1.0,B=1.0,A=1.0)".
			It->ExportTextItem_Direct(Default, It->ContainerPtrToValuePtr<void>(Defaults), nullptr, nullptr, PPF_None);
			Properties.Add(FString::Printf(TEXT("%s: %s, %s = %s"), *It->GetName(), *Type, *FString::Join(Words, TEXT(", ")), *Default));
		}
		EXPECT_EQ(Properties, Case.Properties);
	}
}

// Pins the three fields of the recipe asset in declaration order, each of them visible in the
// editor's details without being changeable there.
TEST_F(FTavroBlueprintSurfaceTest, RecipeAssetFieldsAreShownButNotEditedInTheEditor)
{
	TArray<FString> Fields;
	for (TFieldIterator<FProperty> It(UTavroSettingsRecipe::StaticClass(), EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		// Both flags have to be set. Edit alone would let the editor change the field, and only
		// together with EditConst is it shown as read-only. The type is taken without template
		// arguments, which plain strings do not have.
		Fields.Add(FString::Printf(TEXT("%s: %s%s"), *It->GetName(), *It->GetCPPType(),
			It->HasAllPropertyFlags(CPF_Edit | CPF_EditConst) ? TEXT(", edit-const") : TEXT("")));
	}
	EXPECT_EQ(Fields, TArray<FString>({TEXT("Text: FString, edit-const"), TEXT("SourceFile: FString, edit-const"),
						  TEXT("SourceHash: FString, edit-const")}));
}

// Calls library functions through reflection, as a Blueprint node does, while no settings runtime
// is running. Getters have to hand back the caller's fallback, setters and openers have to refuse,
// and functions without a result have to return quietly.
TEST_F(FTavroBlueprintSurfaceTest, LibraryCallsByNameAnswerTheirFallbacksWithoutARuntime)
{
	struct FCase
	{
		const TCHAR* Function;
		TArray<TPair<const TCHAR*, const TCHAR*>> Arguments; // the world context and player stay null
		const TCHAR* Result;                                 // the return value as text; null for none
	};
	// The fallbacks differ from their type's default (True, 0.75, -3, "dusk"), so an untouched
	// return value cannot pass for a working fallback. The GetThemeFont rows show the range of the
	// size: 18 stays 18, 0 comes back as 1 and 5000 comes back as 1000.
	const FCase Cases[] = {
		{TEXT("GetSettingBool"), {{TEXT("SettingId"), TEXT("video.vsync")}, {TEXT("Fallback"), TEXT("True")}}, TEXT("True")},
		{TEXT("GetSettingFloat"), {{TEXT("SettingId"), TEXT("no.such.setting")}, {TEXT("Fallback"), TEXT("0.75")}}, TEXT("0.75")},
		{TEXT("GetSettingInt"), {{TEXT("SettingId"), TEXT("")}, {TEXT("Fallback"), TEXT("-3")}}, TEXT("-3")},
		{TEXT("GetSettingString"), {{TEXT("SettingId"), TEXT("ui.theme")}, {TEXT("Fallback"), TEXT("dusk")}}, TEXT("dusk")},
		{TEXT("GetSettingValue"), {{TEXT("SettingId"), TEXT("ui.theme")}}, TEXT("(Type=None,Bool=False,Number=0.0,String=\"\")")},
		{TEXT("SetSettingBool"), {{TEXT("SettingId"), TEXT("video.vsync")}, {TEXT("Value"), TEXT("True")}}, TEXT("False")},
		{TEXT("SetSettingValue"), {{TEXT("SettingId"), TEXT("ui.theme")}, {TEXT("Value"), TEXT("(Type=String,String=\"dusk\")")}}, TEXT("False")},
		{TEXT("AreSettingsLoaded"), {}, TEXT("False")},
		{TEXT("IsAnyMenuOpen"), {}, TEXT("False")},
		{TEXT("OpenMainMenu"), {}, TEXT("False")},
		{TEXT("OpenSettingsMenu"), {{TEXT("Options"), TEXT("(Page=\"video\")")}}, TEXT("False")},
		{TEXT("GetAllSettingIds"), {}, TEXT("()")},
		{TEXT("GetPageIds"), {}, TEXT("()")},
		{TEXT("GetSettingLabel"), {{TEXT("SettingId"), TEXT("video.vsync")}}, TEXT("")},
		{TEXT("ExportSettingsToJson"), {}, TEXT("")},
		{TEXT("ExportSettingsTextsToCsv"), {{TEXT("FilePath"), TEXT("")}}, TEXT("-1")},
		{TEXT("ImportSettingsFromJson"), {{TEXT("Json"), TEXT("{}")}}, TEXT("(bSuccess=False,Applied=0,Rejected=0,Unknown=0,Messages=(\"Tavro Settings is not running.\"))")},
		{TEXT("RunQualityBenchmark"), {}, TEXT("False")},
		// Without a player or a pad in use: keyboard and mouse.
		{TEXT("GetCurrentGlyphFamily"), {}, TEXT("KeyboardMouse")},
		{TEXT("GetThemeColor"), {{TEXT("Token"), TEXT("accent")}}, TEXT("(R=1.0,G=0.0,B=1.0,A=1.0)")},
		{TEXT("GetThemeFont"), {{TEXT("Role"), TEXT("title")}, {TEXT("Size"), TEXT("18")}},
			TEXT("(FontObject=None,OutlineSettings=(OutlineSize=0,bSeparateFillAlpha=False,bApplyOutlineToDropShadows=False,OutlineColor=(R=0.0,G=0.0,B=0.0,A=1.0)),TypefaceFontName=\"Regular\",Size=18.0,LetterSpacing=0)")},
		{TEXT("GetThemeFont"), {{TEXT("Size"), TEXT("0")}},
			TEXT("(FontObject=None,OutlineSettings=(OutlineSize=0,bSeparateFillAlpha=False,bApplyOutlineToDropShadows=False,OutlineColor=(R=0.0,G=0.0,B=0.0,A=1.0)),TypefaceFontName=\"Regular\",Size=1.0,LetterSpacing=0)")},
		{TEXT("GetThemeFont"), {{TEXT("Size"), TEXT("5000")}, {TEXT("Theme"), TEXT("noir")}},
			TEXT("(FontObject=None,OutlineSettings=(OutlineSize=0,bSeparateFillAlpha=False,bApplyOutlineToDropShadows=False,OutlineColor=(R=0.0,G=0.0,B=0.0,A=1.0)),TypefaceFontName=\"Regular\",Size=1000.0,LetterSpacing=0)")},
		{TEXT("SetMenuFact"), {{TEXT("Name"), TEXT("has_save")}, {TEXT("bValue"), TEXT("True")}}, nullptr},
		{TEXT("ResetSetting"), {{TEXT("SettingId"), TEXT("video.vsync")}}, nullptr},
		{TEXT("ShowToast"), {{TEXT("Message"), TEXT("Saved")}, {TEXT("Kind"), TEXT("Success")}}, nullptr},
		{TEXT("ReturnToMainMenu"), {{TEXT("bConfirm"), TEXT("False")}}, nullptr},
		{TEXT("SaveSettingsNow"), {}, nullptr},
	};
	// ProcessEvent needs an object even for a static function, and the library's default object
	// serves as one.
	UObject* Library = UTavroSettingsLibrary::StaticClass()->GetDefaultObject();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Function));
		UFunction* Function = Library->FindFunction(FName(Case.Function));
		// An assertion, because the parameter block below is laid out from the function.
		ASSERT_NE(Function, nullptr);
		// A new block for each case, so no argument or result of one call reaches the next.
		// Parameters the case does not name keep the value the block starts with.
		FParameterBlock Parms(Function);
		for (const TPair<const TCHAR*, const TCHAR*>& Argument : Case.Arguments)
		{
			// Stops the test when an argument is not taken. Otherwise a misspelt name in the table
			// would run the call with the default and test something else.
			ASSERT_TRUE(Parms.Set(Argument.Key, Argument.Value)) << TCHAR_TO_UTF8(Argument.Key);
		}
		Library->ProcessEvent(Function, Parms.Memory());
		if (Case.Result)
		{
			// Results are compared as exported text, so one table can hold numbers, strings, lists
			// and whole structures.
			EXPECT_EQ(Parms.Get(TEXT("ReturnValue")), FString(Case.Result));
		}
		else
		{
			// A null result in the table is a claim of its own: the function must have no return
			// value, so a forgotten expectation does not slip through.
			EXPECT_EQ(Function->GetReturnProperty(), nullptr);
		}
	}
}

// Calls native events through their C++ functions on classes built to act as Blueprint subclasses,
// with and without overrides. The override has to receive the arguments and supply the result;
// without one the C++ default answers.
TEST_F(FTavroBlueprintSurfaceTest, NativeEventsRunTheOverrideOfABlueprintSubclassElseTheNativeDefault)
{
	// Overrides only LoadSettings, so SaveSettings still runs the native default on the same
	// object.
	UClass* SlotStorage = StandIn::FBlueprintClassBuilder(UTavroSettingsStorage::StaticClass(), TEXT("BP_SlotStorage_C"))
							  .Override(FName(TEXT("LoadSettings")),
								  [](UObject*, const StandIn::FScriptCallParms& Parms)
								  {
									  // Builds the result from both arguments, so "user" and 2
									  // give "user/2". A parameter that arrived empty or in the
									  // wrong place would show in the text.
									  Parms.SetReturnValue(FString::Printf(TEXT("%s/%d"), *Parms.Get<FString>(TEXT("Scope")), Parms.Get<int32>(TEXT("UserIndex"))));
								  })
							  .Build();
	// Derived without any override. The storage class is abstract, so reaching its native defaults
	// takes a subclass all the same.
	UClass* EmptyStorage = StandIn::FBlueprintClassBuilder(UTavroSettingsStorage::StaticClass(), TEXT("BP_EmptyStorage_C")).Build();
	// Written by the DismissScreen override through a reference, so it has to outlive every call
	// made on the presenters below.
	TArray<ETavroScreen> Dismissed;
	// Accepts the main menu and refuses every other screen, which shows that the request reaches
	// the override with its contents: a fixed answer would fail one of the two cases.
	UClass* MenuPresenter = StandIn::FBlueprintClassBuilder(UTavroScreenPresenter::StaticClass(), TEXT("BP_MenuPresenter_C"))
								.Override(FName(TEXT("PresentScreen")),
									[](UObject*, const StandIn::FScriptCallParms& Parms)
									{ Parms.SetReturnValue(Parms.Get<FTavroScreenRequest>(TEXT("Request")).Screen == ETavroScreen::MainMenu); })
								.Override(FName(TEXT("DismissScreen")), [&Dismissed](UObject*, const StandIn::FScriptCallParms& Parms)
									{ Dismissed.Add(Parms.Get<FTavroScreenRequest>(TEXT("Request")).Screen); })
								.Build();
	UClass* EmptyPresenter = StandIn::FBlueprintClassBuilder(UTavroScreenPresenter::StaticClass(), TEXT("BP_EmptyPresenter_C")).Build();
	// Checks all four classes before any object is made from them.
	ASSERT_TRUE(SlotStorage && EmptyStorage && MenuPresenter && EmptyPresenter);

	struct FStorageCase
	{
		UClass* Class;
		const TCHAR* Scope;
		int32 UserIndex;
		// The native default loads an empty string, while the override answers with the scope and
		// the index joined by a slash.
		const TCHAR* Loaded;
	};
	const FStorageCase StorageCases[] = {
		{SlotStorage, TEXT("machine"), 0, TEXT("machine/0")},
		{SlotStorage, TEXT("user"), 2, TEXT("user/2")},
		{EmptyStorage, TEXT("user"), 1, TEXT("")},
	};
	for (const FStorageCase& Case : StorageCases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Class->GetName()));
		// The object is made from the built class but held through the native base, as C++ code
		// would hold it.
		UTavroSettingsStorage* Storage = NewObject<UTavroSettingsStorage>(GetTransientPackage(), Case.Class);
		ASSERT_NE(Storage, nullptr);
		// The function called here is the wrapper that reflection generates for a native event. It
		// finds the override if the object's class has one and otherwise runs the C++ default.
		EXPECT_EQ(Storage->LoadSettings(Case.Scope, Case.UserIndex), FString(Case.Loaded));
		// Neither class overrides this one and it returns nothing, so the call only has to come
		// back.
		Storage->SaveSettings(Case.Scope, Case.UserIndex, TEXT("{}"));
	}

	struct FPresenterCase
	{
		UClass* Class;
		ETavroScreen Screen;
		bool bPresented;
	};
	// The presenter without overrides gets the main menu as well, so the difference between true
	// and false for that screen can come only from the override.
	const FPresenterCase PresenterCases[] = {
		{MenuPresenter, ETavroScreen::MainMenu, true},
		{MenuPresenter, ETavroScreen::Settings, false},
		{EmptyPresenter, ETavroScreen::MainMenu, false},
		{EmptyPresenter, ETavroScreen::Dialog, false},
	};
	for (const FPresenterCase& Case : PresenterCases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Class->GetName()));
		UTavroScreenPresenter* Presenter = NewObject<UTavroScreenPresenter>(GetTransientPackage(), Case.Class);
		ASSERT_NE(Presenter, nullptr);
		FTavroScreenRequest Request;
		Request.Screen = Case.Screen;
		// The native default answers false, meaning that the presenter did not show the screen.
		EXPECT_EQ(Presenter->PresentScreen(Request), Case.bPresented);
		// Called whether or not the screen was presented. That is why the recorded list below
		// holds Settings too, although the presenter refused it.
		Presenter->DismissScreen(Request);
	}
	// Only the override records; the native default ignores the empty presenter's dismissals.
	EXPECT_EQ(Dismissed, TArray<ETavroScreen>({ETavroScreen::MainMenu, ETavroScreen::Settings}));
}

// Makes each widget on its own, with no dialog, toast or menu behind it, and checks that its
// getters give an empty answer. The events have no native body and no Blueprint body here, so
// raising them has to do nothing.
TEST_F(FTavroBlueprintSurfaceTest, WidgetsWithoutAScreenAnswerTheirDefaultsAndBodilessEventsDoNothing)
{
	// The three widget classes are abstract, so each needs a concrete subclass before an object
	// can be made.
	UClass* Dialog = StandIn::FBlueprintClassBuilder(UTavroDialogWidget::StaticClass(), TEXT("WBP_Dialog_C")).Build();
	UClass* Toast = StandIn::FBlueprintClassBuilder(UTavroToastWidget::StaticClass(), TEXT("WBP_Toast_C")).Build();
	UClass* Menu = StandIn::FBlueprintClassBuilder(UTavroMenuScreenWidget::StaticClass(), TEXT("WBP_Menu_C")).Build();
	ASSERT_TRUE(Dialog && Toast && Menu);

	// Made with NewObject and not CreateWidget, so no player, world or game instance is needed.
	UTavroDialogWidget* DialogWidget = NewObject<UTavroDialogWidget>(GetTransientPackage(), Dialog);
	// -1 is the answer while the widget shows no dialog; 0 is not used for that.
	EXPECT_EQ(DialogWidget->GetDialogId(), -1);
	EXPECT_TRUE(DialogWidget->GetSpec().Buttons.IsEmpty());
	// An event without a body is an ordinary call for C++ code, which need not know whether the
	// Blueprint handles it.
	DialogWidget->OnCountdown(3.0f);
	DialogWidget->OnDialogShown(FTavroDialogSpec());

	UTavroToastWidget* ToastWidget = NewObject<UTavroToastWidget>(GetTransientPackage(), Toast);
	EXPECT_TRUE(ToastWidget->GetToast().Message.IsEmpty());
	ToastWidget->OnToastShown(FTavroToast());
	ToastWidget->OnToastHidden();

	UTavroMenuScreenWidget* MenuWidget = NewObject<UTavroMenuScreenWidget>(GetTransientPackage(), Menu);
	// MainMenu is also the answer of a widget that was never opened, so the value alone does not
	// show that the main menu is on screen.
	EXPECT_EQ(MenuWidget->GetMenu(), ETavroScreen::MainMenu);
	EXPECT_TRUE(MenuWidget->GetItems().IsEmpty());
	// With no menu behind the widget there is nothing to run, and the call says so instead of
	// failing.
	EXPECT_FALSE(MenuWidget->RunItem(FName(TEXT("play"))));
	MenuWidget->OnMenuRefresh(FText::FromString(TEXT("Title")), {});
}

// Creates a bare world of each kind and asks it for the subsystem. It must be there where a game
// runs and absent from editor, preview and inactive worlds.
TEST_F(FTavroBlueprintSurfaceTest, TheMenuWorldSubsystemExistsInGameAndPlayInEditorWorldsOnly)
{
	struct FCase
	{
		EWorldType::Type WorldType;
		bool bCreated;
	};
	// The two kinds that get the subsystem come first. GamePreview and GameRPC are listed because
	// their names suggest a game, yet they are expected to go without.
	const FCase Cases[] = {
		{EWorldType::Game, true},
		{EWorldType::PIE, true},
		{EWorldType::None, false},
		{EWorldType::Editor, false},
		{EWorldType::EditorPreview, false},
		{EWorldType::GamePreview, false},
		{EWorldType::GameRPC, false},
		{EWorldType::Inactive, false},
	};
	for (const FCase& Case : Cases)
	{
		// The world type is an enum, so the trace shows it as a number.
		SCOPED_TRACE(static_cast<int32>(Case.WorldType));
		// The second argument keeps the engine from being told of the world.
		UWorld* World = UWorld::CreateWorld(Case.WorldType, false);
		ASSERT_NE(World, nullptr);
		// A world makes its subsystems while it is being set up, so the answer is settled by now.
		// A subsystem that declined the world type is simply null here.
		EXPECT_EQ(World->GetSubsystem<UZQMenuWorldSubsystem>() != nullptr, Case.bCreated);
		// Ends the world's subsystems before the next case makes a world of its own.
		World->CleanupWorld();
	}
}

// For the tests that need a running game: each of them calls StartGame first and takes its
// players, world and game instance from the fixture.
class FTavroBlueprintPlayerTest : public FEngineGameTest
{
};

// Checks how an arbitrary context object is turned into a local player, and then that this
// player's subsystem knows who it belongs to.
TEST_F(FTavroBlueprintPlayerTest, TheWorldContextLeadsToTheLocalPlayerAlongItsOuters)
{
	// Two players are needed: the first is also the answer when the search finds nobody, so only
	// the second can show that a context really led somewhere.
	StartGame(2);
	ULocalPlayer* First = GetLocalPlayer(0);
	ULocalPlayer* Second = GetLocalPlayer(1);
	ASSERT_TRUE(First && Second);
	// A plain object whose one link to the player is its outer. The storage class is abstract,
	// hence the built subclass.
	UObject* OwnedBySecond = NewObject<UTavroSettingsStorage>(Second, StandIn::FBlueprintClassBuilder(UTavroSettingsStorage::StaticClass(), TEXT("BP_Owned_C")).Build());
	// Seventeen objects out from the player: one step more than the search takes.
	UObject* Deep = Second;
	for (int32 Step = 0; Step < 17; ++Step)
	{
		// Each object becomes the outer of the next. The first lies directly in the player, so
		// after the last step the player is seventeen outers away.
		Deep = NewObject<UTavroSettingsBridge>(Deep);
	}

	struct FCase
	{
		const char* What;
		const UObject* WorldContext;
		APlayerController* Player;
		ULocalPlayer* Expected;
	};
	// The rows that expect the second player prove the search itself. Those that expect the first
	// cover the fallback, except the last one: there the context leads to the second player and
	// the controller passed beside it wins.
	const FCase Cases[] = {
		{"nothing", nullptr, nullptr, First},
		{"the local player", Second, nullptr, Second},
		{"a player controller", GetPlayerController(1), nullptr, Second},
		{"an object the player owns", OwnedBySecond, nullptr, Second},
		// Past the outers the first player of the first game world acts.
		{"too far out", Deep, nullptr, First},
		{"the world", GetGameWorld(), nullptr, First},
		{"a player given beside the context", Second, GetPlayerController(0), First},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		// The player argument is null in all but the last case, so in the others the context alone
		// decides.
		EXPECT_EQ(ZQLibrary::ResolveLocalPlayer(Case.WorldContext, Case.Player), Case.Expected);
	}

	UTavroSettingsPlayerSubsystem* Subsystem = Second->GetSubsystem<UTavroSettingsPlayerSubsystem>();
	ASSERT_NE(Subsystem, nullptr);
	// Indices count from zero, so the second player has index 1 and is not the primary one.
	EXPECT_EQ(Subsystem->GetLocalPlayerIndex(), 1);
	EXPECT_FALSE(Subsystem->IsPrimaryPlayer());
	EXPECT_TRUE(First->GetSubsystem<UTavroSettingsPlayerSubsystem>()->IsPrimaryPlayer());
	// The player's own value of a shipped setting; an id no recipe declares gives the fallback.
	EXPECT_FLOAT_EQ(Subsystem->GetSettingFloat(TEXT("audio.master"), 0.5f), 1.0f);
	// The same fallback as in the call above, which returned 1.0 instead. Together the two show
	// that the fallback is used only where there is no value.
	EXPECT_FLOAT_EQ(Subsystem->GetSettingFloat(TEXT("audio.nothing"), 0.5f), 0.5f);
	EXPECT_NE(GetGameInstance()->GetSubsystem<UTavroMenuSubsystem>(), nullptr);
	// Returns nothing, so this only shows that the call runs to its end while a game and its menu
	// subsystem exist.
	UTavroSettingsLibrary::SetMenuFact(GetPlayerController(0), FName(TEXT("has_save")), true);
}

// Builds a Widget Blueprint for each row class, creates the widget and reads back which control
// each child-widget property points to. Controls are matched by name and class, and a property
// without a match stays null.
TEST_F(FTavroBlueprintPlayerTest, WidgetBlueprintsBindTheirNamedControlsToTheRowsChildWidgets)
{
	StartGame();
	// One control of the tree: the name it is matched by and the class it is made from.
	struct FControl
	{
		const TCHAR* Name;
		UClass* Class;
	};
	struct FCase
	{
		UClass* Parent;
		TArray<FControl> Tree;  // the Blueprint's controls, in one vertical box
		TArray<FString> Bound;  // each child-widget property as "Name=Control", the class's own before its base's
	};
	// Two rows hold a control with a fitting name but the wrong class: a button called ReasonText
	// and an image called ValueText, where the properties want text blocks. Both stay "None", and
	// the widget is still built. The same goes for properties whose control the tree lacks
	// altogether.
	const FCase Cases[] = {
		{UTavroToggleSettingWidget::StaticClass(),
			{{TEXT("LabelText"), UTextBlock::StaticClass()}, {TEXT("ValueText"), UTextBlock::StaticClass()},
				{TEXT("ReasonText"), UButton::StaticClass()}, {TEXT("CheckBox"), UCheckBox::StaticClass()}},
			{TEXT("CheckBox=CheckBox"), TEXT("LabelText=LabelText"), TEXT("ValueText=ValueText"), TEXT("DescriptionText=None"),
				TEXT("ReasonText=None")}},
		{UTavroSliderSettingWidget::StaticClass(), {{TEXT("Slider"), USlider::StaticClass()}, {TEXT("DescriptionText"), UTextBlock::StaticClass()}},
			{TEXT("Slider=Slider"), TEXT("LabelText=None"), TEXT("ValueText=None"), TEXT("DescriptionText=DescriptionText"), TEXT("ReasonText=None")}},
		{UTavroChoiceSettingWidget::StaticClass(),
			{{TEXT("PrevButton"), UButton::StaticClass()}, {TEXT("NextButton"), UButton::StaticClass()},
				{TEXT("ComboBox"), UComboBoxString::StaticClass()}},
			{TEXT("PrevButton=PrevButton"), TEXT("NextButton=NextButton"), TEXT("ComboBox=ComboBox"), TEXT("LabelText=None"), TEXT("ValueText=None"),
				TEXT("DescriptionText=None"), TEXT("ReasonText=None")}},
		{UTavroActionSettingWidget::StaticClass(), {{TEXT("Button"), UButton::StaticClass()}, {TEXT("ValueText"), UImage::StaticClass()}},
			{TEXT("Button=Button"), TEXT("LabelText=None"), TEXT("ValueText=None"), TEXT("DescriptionText=None"), TEXT("ReasonText=None")}},
		{UTavroKeyBindingWidget::StaticClass(),
			{{TEXT("KeyButton"), UButton::StaticClass()}, {TEXT("LabelText"), UTextBlock::StaticClass()}, {TEXT("KeyText"), UTextBlock::StaticClass()},
				{TEXT("KeyImage"), UImage::StaticClass()}, {TEXT("PlateImage"), UImage::StaticClass()}},
			{TEXT("KeyButton=KeyButton"), TEXT("LabelText=LabelText"), TEXT("KeyText=KeyText"), TEXT("KeyImage=KeyImage"),
				TEXT("PlateImage=PlateImage")}},
		{UTavroSectionHeaderWidget::StaticClass(), {{TEXT("LabelText"), UTextBlock::StaticClass()}}, {TEXT("LabelText=LabelText")}},
		{UTavroSettingsList::StaticClass(), {{TEXT("Rows"), UVerticalBox::StaticClass()}}, {TEXT("Rows=Rows")}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Parent->GetName()));
		UClass* Class = StandIn::FWidgetBlueprintBuilder(Case.Parent, TEXT("WBP_") + Case.Parent->GetName())
							.WidgetTree(
								[&Case](UWidgetTree& Tree)
								{
									// A container is needed because a tree has a single root while
									// most cases have several controls. Its name, "Root", matches
									// none of the properties.
									UVerticalBox* Box = Tree.ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("Root"));
									for (const FControl& Control : Case.Tree)
									{
										// The control's class comes from the table at run time, so
										// the template argument is only the common base. Its name
										// is what the binding goes by.
										Box->AddChild(Tree.ConstructWidget<UWidget>(Control.Class, FName(Control.Name)));
									}
									// The tree is reached through its root, so the box has to be
									// set there for its children to belong to the widget.
									Tree.RootWidget = Box;
								})
							.Build();
		ASSERT_NE(Class, nullptr);
		// Unlike NewObject, CreateWidget also initialises the widget, which is when the tree is
		// instantiated and the named controls are bound. The game instance owns it, so no player
		// is needed.
		UUserWidget* Widget = CreateWidget<UUserWidget>(GetGameInstance(), Class);
		ASSERT_NE(Widget, nullptr);
		TArray<FString> Bound;
		// Walks the native parent and not the built class, so nothing the Blueprint adds is
		// listed. Base classes are included and come after the class itself, which is why the
		// toggle row gives CheckBox first and LabelText after it.
		for (TFieldIterator<FObjectProperty> It(Case.Parent); It; ++It)
		{
			// The widget's slot in a parent panel is UMG's own, not a control of the row.
			if (It->PropertyClass && It->PropertyClass->IsChildOf(UWidget::StaticClass()) && It->GetFName() != FName(TEXT("Slot")))
			{
				// Read from the created widget and not from its class, since each widget has
				// controls of its own.
				const UObject* Control = It->GetObjectPropertyValue_InContainer(Widget);
				// A bound property shows its control's name, as in "Slider=Slider"; a null one
				// shows "None".
				Bound.Add(It->GetName() + TEXT("=") + (Control ? Control->GetName() : FString(TEXT("None"))));
			}
		}
		EXPECT_EQ(Bound, Case.Bound);
	}
}

// Calls every function these classes declare by its name, with default arguments and no runtime.
// The number of calls shows that none was left out, and the results that differ from their type's
// default are compared with a full list.
TEST_F(FTavroBlueprintSurfaceTest, EveryFunctionIsCallableByNameAndWithoutARuntimeAnswersItsFallback)
{
	// Makes a concrete subclass for an abstract parent, named after it: for TavroToastWidget it is
	// "BP_TavroToastWidget_C".
	auto Subclass = [](UClass* Parent) { return StandIn::FBlueprintClassBuilder(Parent, TEXT("BP_") + Parent->GetName() + TEXT("_C")).Build(); };
	struct FCase
	{
		UClass* Class;    // whose own functions are called
		UObject* Object;  // the object called: the default object for static functions
		// How many functions the class declares itself, the same as the number of lines in its row
		// of the function table above.
		int32 Functions;
	};
	// Nine of the module's classes have no row: seven declare no function of their own, and the
	// player and menu subsystems are called in a running game by the next test.
	const FCase Cases[] = {
		{UTavroSettingsLibrary::StaticClass(), UTavroSettingsLibrary::StaticClass()->GetDefaultObject(), 62},
		{UTavroSettingsBridge::StaticClass(), UTavroSettingsBridge::StaticClass()->GetDefaultObject(), 6},
		{UTavroSettingsProjectSettings::StaticClass(), UTavroSettingsProjectSettings::StaticClass()->GetDefaultObject(), 1},
		{UTavroConfirmDialogAction::StaticClass(), UTavroConfirmDialogAction::StaticClass()->GetDefaultObject(), 1},
		{UTavroChoiceDialogAction::StaticClass(), UTavroChoiceDialogAction::StaticClass()->GetDefaultObject(), 1},
		{UTavroSettingsPanel::StaticClass(), NewObject<UTavroSettingsPanel>(GetTransientPackage()), 1},
		{UTavroSettingRow::StaticClass(), NewObject<UTavroSettingRow>(GetTransientPackage()), 1},
		{UTavroScreenWidget::StaticClass(), NewObject<UTavroScreenWidget>(GetTransientPackage()), 2},
		{UTavroInputPrompt::StaticClass(), NewObject<UTavroInputPrompt>(GetTransientPackage()), 6},
		{UTavroRebindButton::StaticClass(), NewObject<UTavroRebindButton>(GetTransientPackage()), 5},
		{UZQInputRelay::StaticClass(), NewObject<UZQInputRelay>(GetTransientPackage()), 3},
		{UTavroScreenPresenter::StaticClass(), NewObject<UObject>(GetTransientPackage(), Subclass(UTavroScreenPresenter::StaticClass())), 2},
		{UTavroSettingsStorage::StaticClass(), NewObject<UObject>(GetTransientPackage(), Subclass(UTavroSettingsStorage::StaticClass())), 2},
		{UTavroMenuScreenWidget::StaticClass(), NewObject<UObject>(GetTransientPackage(), Subclass(UTavroMenuScreenWidget::StaticClass())), 7},
		{UTavroDialogWidget::StaticClass(), NewObject<UObject>(GetTransientPackage(), Subclass(UTavroDialogWidget::StaticClass())), 5},
		{UTavroToastWidget::StaticClass(), NewObject<UObject>(GetTransientPackage(), Subclass(UTavroToastWidget::StaticClass())), 3},
		{UTavroSettingWidget::StaticClass(), NewObject<UObject>(GetTransientPackage(), Subclass(UTavroSettingWidget::StaticClass())), 6},
		{UTavroToggleSettingWidget::StaticClass(), NewObject<UObject>(GetTransientPackage(), Subclass(UTavroToggleSettingWidget::StaticClass())), 1},
		{UTavroSliderSettingWidget::StaticClass(), NewObject<UObject>(GetTransientPackage(), Subclass(UTavroSliderSettingWidget::StaticClass())), 1},
		{UTavroChoiceSettingWidget::StaticClass(), NewObject<UObject>(GetTransientPackage(), Subclass(UTavroChoiceSettingWidget::StaticClass())), 3},
		{UTavroActionSettingWidget::StaticClass(), NewObject<UObject>(GetTransientPackage(), Subclass(UTavroActionSettingWidget::StaticClass())), 2},
		{UTavroKeyBindingWidget::StaticClass(), NewObject<UObject>(GetTransientPackage(), Subclass(UTavroKeyBindingWidget::StaticClass())), 9},
		{UTavroSectionHeaderWidget::StaticClass(), NewObject<UObject>(GetTransientPackage(), Subclass(UTavroSectionHeaderWidget::StaticClass())), 1},
		{UTavroSettingsList::StaticClass(), NewObject<UObject>(GetTransientPackage(), Subclass(UTavroSettingsList::StaticClass())), 4},
	};
	// Shared by all cases, so the lines stand in the order of the rows above. Moving a row means
	// moving its lines in the expected list as well.
	TArray<FString> NonDefault;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Class->GetName()));
		// A failed NewObject would otherwise only show up as a crash inside the helper.
		ASSERT_NE(Case.Object, nullptr);
		// The count covers functions that were found and run. One that cannot be found lowers it
		// and also adds a line to the list.
		EXPECT_EQ(CallEveryFunctionByName(Case.Object, Case.Class, NonDefault), Case.Functions);
	}
	// Everything else answers the default of its result's type.
	EXPECT_EQ(NonDefault, TArray<FString>({
							  // Without a path there is nothing to write; the imports say why they did nothing.
							  TEXT("TavroSettingsLibrary.ExportSettingsTextsToCsv = -1"),
							  // Keyboard and mouse unless a pad is in use; the menu items every game has.
							  TEXT("TavroSettingsLibrary.GetCurrentGlyphFamily = KeyboardMouse"),
							  TEXT("TavroSettingsLibrary.GetMenuItemIdOptions = (\"main.continue\",\"main.play\",\"main.settings\",\"main.quit\",\"pause.resume\","
								   "\"pause.settings\",\"pause.main_menu\",\"pause.leave_game\",\"pause.quit\")"),
							  TEXT("TavroSettingsLibrary.GetThemeColor = (R=1.0,G=0.0,B=1.0,A=1.0)"),
							  TEXT("TavroSettingsLibrary.GetThemeFont = (FontObject=None,OutlineSettings=(OutlineSize=0,bSeparateFillAlpha=False,"
								   "bApplyOutlineToDropShadows=False,OutlineColor=(R=0.0,G=0.0,B=0.0,A=1.0)),TypefaceFontName=\"Regular\",Size=1.0,"
								   "LetterSpacing=0)"),
							  TEXT("TavroSettingsLibrary.ImportSettingsFromFile = (bSuccess=False,Applied=0,Rejected=0,Unknown=0,Messages=(\"Tavro Settings is not running.\"))"),
							  TEXT("TavroSettingsLibrary.ImportSettingsFromJson = (bSuccess=False,Applied=0,Rejected=0,Unknown=0,Messages=(\"Tavro Settings is not running.\"))"),
							  // The bridge tells a loading-screen plugin what it offers even without a runtime.
							  TEXT("TavroSettingsBridge.GetBridgeCapabilities = (\"YieldsLoading\",\"ExportLook\",\"ExportLayers\",\"ExportFacts\",\"SetupHost\")"),
							  TEXT("TavroSettingsBridge.GetBridgeVersion = 2"),
							  TEXT("TavroSettingsProjectSettings.GetThemeIds = (\"arcade\",\"chronicle\",\"holo\",\"noir\",\"vanguard\",\"paper\","
								   "\"pixel\",\"cozy\",\"sport\",\"rebel\",\"fathom\",\"phosphor\",\"retrowave\",\"sumi\",\"implant\",\"somber\","
								   "\"eerie\",\"frontier\",\"orbit\",\"fjord\")"),
							  TEXT("TavroConfirmDialogAction.ShowConfirmDialog = TavroConfirmDialogAction"),
							  TEXT("TavroChoiceDialogAction.ShowChoiceDialog = TavroChoiceDialogAction"),
							  TEXT("TavroMenuScreenWidget.GetMenu = MainMenu"),
							  TEXT("TavroDialogWidget.GetDialogId = -1"),
						  }));
}

// Does for the two game subsystems what the previous test does for the other classes. They belong
// to a local player and a game instance, so a game has to be running first.
TEST_F(FTavroBlueprintPlayerTest, SubsystemFunctionsAreCallableByNameInAGame)
{
	StartGame(2);
	// The second player's subsystem is used, so the calls are also shown to work for a player who
	// is not the primary one.
	UTavroSettingsPlayerSubsystem* Player = GetLocalPlayer(1)->GetSubsystem<UTavroSettingsPlayerSubsystem>();
	UTavroMenuSubsystem* Menu = GetGameInstance()->GetSubsystem<UTavroMenuSubsystem>();
	ASSERT_TRUE(Player && Menu);
	// What these answer is the running game's; here they are found by name and run with every
	// parameter at its default (null players, empty ids, no action).
	TArray<FString> NonDefault;
	// The number is the length of this class's row in the function table, so a new function has to
	// be added in both places.
	EXPECT_EQ(CallEveryFunctionByName(Player, UTavroSettingsPlayerSubsystem::StaticClass(), NonDefault), 34);
	EXPECT_EQ(CallEveryFunctionByName(Menu, UTavroMenuSubsystem::StaticClass(), NonDefault), 16);
	// The ending has to stay in step with the line that CallEveryFunctionByName writes for a
	// function it cannot find. Other lines are allowed, since answers other than the default are
	// expected from a running game.
	EXPECT_FALSE(NonDefault.ContainsByPredicate([](const FString& Line) { return Line.EndsWith(TEXT("not found by name")); }));
}

// Runs the library's C++ functions in a game with contexts and ids that lead to no setting. Here
// the runtime exists, so the fallbacks come from the failed lookup and not from its absence.
TEST_F(FTavroBlueprintPlayerTest, LibraryCallsWithoutAPlayerOrWithUnknownIdsAnswerTheirFallbacks)
{
	StartGame();
	struct FCase
	{
		const char* What;
		const UObject* WorldContext;
		const TCHAR* SettingId;
	};
	// The first two cases vary the context while the id stays unknown; the last two have a player
	// and differ in the id. Together they show that a valid player does not make up for an id that
	// names nothing, be it unknown or empty.
	const FCase Cases[] = {
		{"no world context", nullptr, TEXT("no.such.setting")},
		{"the world, which leads to no player", GetGameWorld(), TEXT("no.such.setting")},
		{"a player's controller and an unknown id", GetPlayerController(0), TEXT("no.such.setting")},
		{"a player's controller and an empty id", GetPlayerController(0), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		// This fallback and the ones below differ from their type's default, so a function that
		// returned an empty value would not pass.
		EXPECT_TRUE(UTavroSettingsLibrary::GetSettingBool(Case.WorldContext, Case.SettingId, true));
		EXPECT_FLOAT_EQ(UTavroSettingsLibrary::GetSettingFloat(Case.WorldContext, Case.SettingId, 0.25f), 0.25f);
		EXPECT_EQ(UTavroSettingsLibrary::GetSettingInt(Case.WorldContext, Case.SettingId, -7), -7);
		EXPECT_EQ(UTavroSettingsLibrary::GetSettingString(Case.WorldContext, Case.SettingId, TEXT("dusk")), FString(TEXT("dusk")));
		// This getter takes no fallback; a value of type None is how it says that there is no such
		// setting.
		EXPECT_EQ(UTavroSettingsLibrary::GetSettingValue(Case.WorldContext, Case.SettingId).Type, ETavroSettingsValueType::None);
		// Setting an unknown id is refused and reported as false instead of creating a setting.
		EXPECT_FALSE(UTavroSettingsLibrary::SetSettingBool(Case.WorldContext, Case.SettingId, true));
		EXPECT_FALSE(UTavroSettingsLibrary::SetSettingString(Case.WorldContext, Case.SettingId, TEXT("dusk")));
		// The returned information is always a structure, so a caller tells a failed lookup by its
		// empty id.
		EXPECT_TRUE(UTavroSettingsLibrary::GetSettingInfo(Case.WorldContext, Case.SettingId).Id.IsEmpty());
		// The setting id serves as the page id here, since the ids in the table name no page
		// either.
		EXPECT_TRUE(UTavroSettingsLibrary::GetPageInfo(Case.WorldContext, Case.SettingId).Id.IsEmpty());
		// The two resets return nothing, so they only have to come back without touching a setting
		// or page that does not exist.
		UTavroSettingsLibrary::ResetSetting(Case.WorldContext, Case.SettingId);
		UTavroSettingsLibrary::ResetPage(Case.WorldContext, Case.SettingId);
		// Takes no world context, so for this function the cases differ only in the id.
		EXPECT_TRUE(UTavroSettingsLibrary::GetSettingLabel(Case.SettingId).IsEmpty());
	}
	// A size that is not a number gives the smallest font rather than one the font cache cannot take.
	EXPECT_FLOAT_EQ(UTavroSettingsLibrary::GetThemeFont(NAME_None, std::numeric_limits<float>::quiet_NaN(), TEXT("")).Size, 1.0f);
}
