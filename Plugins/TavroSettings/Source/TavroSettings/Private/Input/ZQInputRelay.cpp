// The relay of one player's input events to plain callbacks.
#include "Input/ZQInputRelay.h"

#include "EnhancedInputSubsystems.h"
#include "Engine/LocalPlayer.h"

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
	bContextAddedBound = false;
	bMappingsRebuiltBound = false;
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
