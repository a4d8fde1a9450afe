// The relay of one player's Enhanced Input rebuilds.
#include "Input/ZQInputRelay.h"

#include "EnhancedInputSubsystems.h"

void UZQInputRelay::Bind(UEnhancedInputLocalPlayerSubsystem* InSubsystem, ULocalPlayer* InPlayer)
{
	Unbind();
	Subsystem = InSubsystem;
	Player = InPlayer;
	if (InSubsystem)
	{
		InSubsystem->ControlMappingsRebuiltDelegate.AddUniqueDynamic(this, &UZQInputRelay::HandleMappingsRebuilt);
	}
}

void UZQInputRelay::Unbind()
{
	if (UEnhancedInputLocalPlayerSubsystem* Bound = Subsystem.Get())
	{
		Bound->ControlMappingsRebuiltDelegate.RemoveDynamic(this, &UZQInputRelay::HandleMappingsRebuilt);
	}
	Subsystem.Reset();
}

void UZQInputRelay::HandleMappingsRebuilt()
{
	if (OnMappingsRebuilt)
	{
		OnMappingsRebuilt();
	}
}
