// The relay of one player's input events to plain callbacks, and the binding to CommonInput's
// input-method event, which is reached by class path and reflection.
#include "Input/ZQInputRelay.h"

#include "Engine/LocalPlayer.h"
#include "EnhancedInputSubsystems.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

// Forwards reflected engine events to the callbacks stored on the relay, passing the weakly held
// player along. The callbacks for added contexts and rebuilds must be set before Bind, which binds
// only the events that have one; the two bound flags then keep a repeated Bind from adding them
// again. Unbind clears those flags, so the relay can move to another subsystem. The input-method
// event takes a separate path: the free functions at the end find it by name at run time and bind
// any reflected function to it.
void UZQInputRelay::Bind(UEnhancedInputLocalPlayerSubsystem* InSubsystem, ULocalPlayer* InPlayer)
{
	if (Subsystem.Get() != InSubsystem)
	{
		Unbind();
	}
	Subsystem = InSubsystem;
	Player = InPlayer;
	if (!InSubsystem)
	{
		return;
	}
	if (OnContextAdded && !bContextAddedBound)
	{
		InSubsystem->OnMappingContextAdded.AddUniqueDynamic(this, &UZQInputRelay::HandleMappingContextAdded);
		bContextAddedBound = true;
	}
	if (OnMappingsRebuilt && !bMappingsRebuiltBound)
	{
		InSubsystem->ControlMappingsRebuiltDelegate.AddUniqueDynamic(this, &UZQInputRelay::HandleControlMappingsRebuilt);
		bMappingsRebuiltBound = true;
	}
}

void UZQInputRelay::Unbind()
{
	if (UEnhancedInputLocalPlayerSubsystem* Bound = Subsystem.Get())
	{
		if (bContextAddedBound)
		{
			Bound->OnMappingContextAdded.RemoveDynamic(this, &UZQInputRelay::HandleMappingContextAdded);
		}
		if (bMappingsRebuiltBound)
		{
			Bound->ControlMappingsRebuiltDelegate.RemoveDynamic(this, &UZQInputRelay::HandleControlMappingsRebuilt);
		}
	}
	// Cleared even when the subsystem is already gone; otherwise a later Bind to a new subsystem
	// would take its events for bound and skip them.
	bContextAddedBound = false;
	bMappingsRebuiltBound = false;
	Subsystem.Reset();
}

void UZQInputRelay::HandleMappingContextAdded(const UInputMappingContext* MappingContext)
{
	if (OnContextAdded)
	{
		OnContextAdded(Player.Get(), MappingContext);
	}
}

void UZQInputRelay::HandleControlMappingsRebuilt()
{
	if (OnMappingsRebuilt)
	{
		OnMappingsRebuilt(Player.Get());
	}
}

void UZQInputRelay::HandleInputMethodChanged(uint8 InputType)
{
	if (OnInputTypeChanged)
	{
		OnInputTypeChanged(Player.Get(), InputType);
	}
}

namespace
{
	// CommonInput's input-method event of the player, as a property and its value; false when a
	// piece is missing.
	bool FindInputMethodEvent(ULocalPlayer* Player, UObject*& OutSubsystem, FMulticastDelegateProperty*& OutProperty)
	{
		if (!Player)
		{
			return false;
		}
		// The lookup by path needs no link to CommonInput and finds the class only if it is
		// already loaded.
		UClass* Class = FindObject<UClass>(nullptr, TEXT("/Script/CommonInput.CommonInputSubsystem"));
		if (!Class || !Class->IsChildOf(ULocalPlayerSubsystem::StaticClass()))
		{
			return false;
		}
		OutSubsystem = Player->GetSubsystemBase(Class);
		if (!OutSubsystem)
		{
			return false;
		}
		OutProperty = CastField<FMulticastDelegateProperty>(OutSubsystem->GetClass()->FindPropertyByName(TEXT("OnInputMethodChanged")));
		return OutProperty != nullptr;
	}
}

bool ZQInput::BindInputMethodChanged(ULocalPlayer* Player, UObject* Target, FName Function)
{
	UObject* CommonInput = nullptr;
	FMulticastDelegateProperty* Property = nullptr;
	if (!FindInputMethodEvent(Player, CommonInput, Property) || !Target || !Target->FindFunction(Function))
	{
		return false;
	}
	FScriptDelegate Binding;
	Binding.BindUFunction(Target, Function);
	// The property only describes the event; passing the subsystem object selects whose delegate
	// list receives the binding.
	Property->AddDelegate(MoveTemp(Binding), CommonInput);
	return true;
}

void ZQInput::UnbindInputMethodChanged(ULocalPlayer* Player, UObject* Target, FName Function)
{
	UObject* CommonInput = nullptr;
	FMulticastDelegateProperty* Property = nullptr;
	if (FindInputMethodEvent(Player, CommonInput, Property) && Target)
	{
		FScriptDelegate Binding;
		Binding.BindUFunction(Target, Function);
		// Script delegates compare by object and function name, so a freshly built one matches the
		// binding added earlier.
		Property->RemoveDelegate(Binding, CommonInput);
	}
}
