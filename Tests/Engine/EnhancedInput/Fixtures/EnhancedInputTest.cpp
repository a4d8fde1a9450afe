// The Enhanced Input test fixture.
#include "EnhancedInputTest.h"

#include "CoreGlobals.h"
#include "Engine/LocalPlayer.h"
#include "EnhancedInputComponent.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedPlayerInput.h"
#include "GameFramework/PlayerController.h"
#include "InputKeyEventArgs.h"
#include "PlayerMappableKeySettings.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/UnrealType.h"

namespace
{
	// Builds Enhanced Input objects in C++ and feeds keys and axis moves to the players'
	// controllers, so that a test can compare the events and broadcasts that come back. Objects
	// that nothing else would hold go through Keep into a static list, which TearDown empties.
	// Input travels from Press, Release and the axis helpers into the controller's InputKey.
	// Bindings made by Record write to one shared recorder, which TakeEvents drains. The helpers
	// that send input need a running game that has the given player.
	template <class T>
	T& StructMember(FEnhancedActionKeyMapping& Mapping, const TCHAR* Name)
	{
		// The member is found by its reflected name, which works whatever its C++ access is. T has
		// to be the member's exact type, because the address is cast without comparing types.
		FProperty* Property = FEnhancedActionKeyMapping::StaticStruct()->FindPropertyByName(FName(Name));
		check(Property);
		return *Property->ContainerPtrToValuePtr<T>(&Mapping);
	}

	UPlayerMappableKeySettings* MakeKeySettings(UObject* Outer, const TCHAR* MappingName)
	{
		// The settings are not kept here: an action that is their outer also points to them
		// through its property, while settings made in the transient package need a Keep from the
		// caller.
		UPlayerMappableKeySettings* Settings = NewObject<UPlayerMappableKeySettings>(Outer);
		Settings->Name = FName(MappingName);
		// The mapping tests rely on this suffix: the name LookUp gives the display name "LookUp
		// key".
		Settings->DisplayName = FText::FromString(FString(MappingName) + TEXT(" key"));
		Settings->DisplayCategory = FText::FromString(TEXT("Test"));
		return Settings;
	}

	// Keeps the objects a test makes in the transient package alive until the test ends.
	TArray<TStrongObjectPtr<UObject>>& KeptObjects()
	{
		static TArray<TStrongObjectPtr<UObject>> Objects;
		return Objects;
	}

	template <class T>
	T* Keep(T* Object)
	{
		// The strong pointer stops garbage collection of the object. The same pointer comes back,
		// so a NewObject call can be wrapped in place.
		KeptObjects().Add(TStrongObjectPtr<UObject>(Object));
		return Object;
	}
}

UInputAction* FEnhancedInputTest::MakeAction(const TCHAR* Name, EInputActionValueType ValueType, const TCHAR* MappingName, bool bTriggerWhenPaused)
{
	UInputAction* Action = Keep(NewObject<UInputAction>(GetTransientPackage(), FName(Name)));
	Action->ValueType = ValueType;
	Action->bTriggerWhenPaused = bTriggerWhenPaused;
	if (MappingName)
	{
		FProperty* Property = UInputAction::StaticClass()->FindPropertyByName(TEXT("PlayerMappableKeySettings"));
		check(Property);
		*Property->ContainerPtrToValuePtr<TObjectPtr<UPlayerMappableKeySettings>>(Action) = MakeKeySettings(Action, MappingName);
	}
	return Action;
}

UInputMappingContext* FEnhancedInputTest::MakeContext(const TCHAR* Name)
{
	return Keep(NewObject<UInputMappingContext>(GetTransientPackage(), FName(Name)));
}

void FEnhancedInputTest::OverrideMappingName(FEnhancedActionKeyMapping& Mapping, const TCHAR* MappingName)
{
	// Both members are needed: the behavior makes the mapping use its own settings instead of the
	// action's, and the settings carry the name.
	StructMember<EPlayerMappableKeySettingBehaviors>(Mapping, TEXT("SettingBehavior")) = EPlayerMappableKeySettingBehaviors::OverrideSettings;
	StructMember<TObjectPtr<UPlayerMappableKeySettings>>(Mapping, TEXT("PlayerMappableKeySettings")) = Keep(MakeKeySettings(GetTransientPackage(), MappingName));
}

void FEnhancedInputTest::IgnoreMappingSettings(FEnhancedActionKeyMapping& Mapping)
{
	StructMember<EPlayerMappableKeySettingBehaviors>(Mapping, TEXT("SettingBehavior")) = EPlayerMappableKeySettingBehaviors::IgnoreSettings;
}

UEnhancedInputLocalPlayerSubsystem* FEnhancedInputTest::GetSubsystem(int32 Player) const
{
	return ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(GetLocalPlayer(Player));
}

UEnhancedPlayerInput* FEnhancedInputTest::GetEnhancedPlayerInput(int32 Player) const
{
	APlayerController* Controller = GetPlayerController(Player);
	return Controller ? Cast<UEnhancedPlayerInput>(Controller->PlayerInput) : nullptr;
}

void FEnhancedInputTest::Press(int32 Player, const FKey& Key) const
{
	GetPlayerController(Player)->InputKey(FInputKeyEventArgs(nullptr, Player, Key, IE_Pressed));
}

void FEnhancedInputTest::Release(int32 Player, const FKey& Key) const
{
	GetPlayerController(Player)->InputKey(FInputKeyEventArgs(nullptr, Player, Key, IE_Released));
}

void FEnhancedInputTest::MoveAxis(int32 Player, const FKey& Key, float Value) const
{
	GetPlayerController(Player)->InputKey(FInputKeyEventArgs(nullptr, Player, Key, IE_Axis, Value, false));
}

void FEnhancedInputTest::MoveAxis2D(int32 Player, const FKey& Key2D, FVector2D Value) const
{
	struct FPair
	{
		const FKey& Key;
		const FKey& X;
		const FKey& Y;
	};
	// Only the component axes are sent, not the two-dimensional key: Gamepad_Left2D with (0.6,
	// -0.8) becomes Gamepad_LeftX 0.6 and Gamepad_LeftY -0.8.
	const FPair Pairs[] = {
		{EKeys::Mouse2D, EKeys::MouseX, EKeys::MouseY},
		{EKeys::Gamepad_Left2D, EKeys::Gamepad_LeftX, EKeys::Gamepad_LeftY},
		{EKeys::Gamepad_Right2D, EKeys::Gamepad_RightX, EKeys::Gamepad_RightY},
	};
	for (const FPair& Pair : Pairs)
	{
		if (Pair.Key == Key2D)
		{
			MoveAxis(Player, Pair.X, static_cast<float>(Value.X));
			MoveAxis(Player, Pair.Y, static_cast<float>(Value.Y));
			return;
		}
	}
	// Reached only when no pair matched, so no input was sent. The failure is recorded and the
	// test runs on.
	ADD_FAILURE() << "not a two-dimensional key: " << TCHAR_TO_UTF8(*Key2D.ToString());
}

UEnhancedInputComponent* FEnhancedInputTest::PushComponent(int32 Player, int32 Priority, bool bBlockInput) const
{
	APlayerController* Controller = GetPlayerController(Player);
	UEnhancedInputComponent* Component = NewObject<UEnhancedInputComponent>(Controller);
	// Priority has to be set before the push, because the controller places the component in its
	// stack by the priority it has at that moment.
	Component->Priority = Priority;
	Component->bBlockInput = bBlockInput;
	Controller->PushInputComponent(Component);
	// The controller's input stack refers to components weakly, so the component needs a strong
	// pointer of its own.
	Keep(Component);
	return Component;
}

void FEnhancedInputTest::Record(UEnhancedInputComponent* Component, const UInputAction* Action, ETriggerEvent Event)
{
	// One recorder serves all bindings of a test, so events of different components and actions
	// end up in one list in the order they fired.
	if (!Recorder)
	{
		Recorder = Keep(NewObject<UTestActionRecorder>(GetTransientPackage()));
	}
	Component->BindAction(Action, Event, Recorder, &UTestActionRecorder::OnAction);
}

TArray<FString> FEnhancedInputTest::TakeEvents()
{
	if (!Recorder)
	{
		return {};
	}
	TArray<FString> Events = MoveTemp(Recorder->Events);
	Recorder->Events.Reset();
	return Events;
}

UTestInputListener* FEnhancedInputTest::Listen(int32 Player) const
{
	UTestInputListener* Listener = Keep(NewObject<UTestInputListener>(GetTransientPackage()));
	UEnhancedInputLocalPlayerSubsystem* Subsystem = GetSubsystem(Player);
	Subsystem->ControlMappingsRebuiltDelegate.AddDynamic(Listener, &UTestInputListener::OnControlMappingsRebuilt);
	Subsystem->OnMappingContextAdded.AddDynamic(Listener, &UTestInputListener::OnMappingContextAdded);
	// User settings are optional. Without them the listener still hears rebuilds and added
	// contexts, and SettingsChanges stays 0.
	if (UEnhancedInputUserSettings* Settings = Subsystem->GetUserSettings())
	{
		Settings->OnSettingsChanged.AddDynamic(Listener, &UTestInputListener::OnSettingsChanged);
	}
	return Listener;
}

void FEnhancedInputTest::TearDown()
{
	// The recorder is owned by the kept list, so the raw pointer is cleared along with it. The
	// list is static and would otherwise carry its objects into the next test.
	Recorder = nullptr;
	KeptObjects().Reset();
	FEngineGameTest::TearDown();
}
