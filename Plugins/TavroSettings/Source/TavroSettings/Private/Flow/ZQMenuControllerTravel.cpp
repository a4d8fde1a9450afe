// The menu controller's map, travel and failure handlers: what a map load or a seamless travel of
// this game instance marks in the flow record for the next world.
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Flow/ZQMenuController.h"
#include "TavroSettingsProjectSettings.h"

namespace
{
	bool KeepsMenusOpenOnSeamlessTravel()
	{
		const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
		return !Settings || Settings->bKeepMenusOpenOnSeamlessTravel;
	}
}

void FZQMenuController::HandleMapLoadStart(const FWorldContext& Context, const FString& /*MapName*/)
{
	if (!GetGameInstance() || Context.OwningGameInstance != GetGameInstance())
	{
		return;
	}
	if (Flags.MarkMapLoad(false, KeepsMenusOpenOnSeamlessTravel()).bTravel)
	{
		Pending = FZQPendingWorldAction();
	}
}

void FZQMenuController::HandleMapLoaded(UWorld* /*World*/)
{
}

void FZQMenuController::HandleSeamlessTravelStart(UWorld* World, const FString& /*MapName*/)
{
	if (!World || !GetGameInstance() || World->GetGameInstance() != GetGameInstance())
	{
		return;
	}
	if (Flags.MarkMapLoad(true, KeepsMenusOpenOnSeamlessTravel()).bTravel)
	{
		Pending = FZQPendingWorldAction();
	}
}

void FZQMenuController::HandleNetworkFailure(UWorld* /*World*/, UNetDriver* /*NetDriver*/, ENetworkFailure::Type /*FailureType*/, const FString& /*ErrorString*/)
{
}

void FZQMenuController::HandleTravelFailure(UWorld* /*World*/, ETravelFailure::Type /*FailureType*/, const FString& /*ErrorString*/)
{
}
