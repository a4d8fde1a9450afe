// The relay of one player's input events to plain callbacks.
#include "Input/ZQInputRelay.h"

#include "EnhancedInputSubsystems.h"
#include "Engine/LocalPlayer.h"

void UZQInputRelay::Bind(UEnhancedInputLocalPlayerSubsystem* InSubsystem, ULocalPlayer* InPlayer)
{
	Unbind();
	Subsystem = InSubsystem;
	Player = InPlayer;
	if (InSubsystem)
	{
		InSubsystem->ControlMappingsRebuiltDelegate.AddUniqueDynamic(this, &UZQInputRelay::HandleControlMappingsRebuilt);
	}
}

void UZQInputRelay::Unbind()
{
	if (UEnhancedInputLocalPlayerSubsystem* Bound = Subsystem.Get())
	{
		Bound->ControlMappingsRebuiltDelegate.RemoveDynamic(this, &UZQInputRelay::HandleControlMappingsRebuilt);
	}
	Subsystem.Reset();
}

void UZQInputRelay::HandleControlMappingsRebuilt()
{
	if (OnMappingsRebuilt)
	{
		OnMappingsRebuilt();
	}
}

void UZQInputRelay::HandleMappingContextAdded(const UInputMappingContext* MappingContext)
{
	if (OnContextAdded)
	{
		OnContextAdded(Player.Get(), MappingContext);
	}
}

void UZQInputRelay::HandleInputMethodChanged(uint8 InputType)
{
	if (OnInputTypeChanged)
	{
		OnInputTypeChanged(Player.Get(), InputType);
	}
}
