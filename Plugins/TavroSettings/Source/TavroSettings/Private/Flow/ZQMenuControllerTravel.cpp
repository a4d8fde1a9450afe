// The menu controller's map, travel and failure handlers: what a map load or a seamless travel of
// this game instance marks in the flow record for the next world, the menus it closes and the
// values it drops, and how a failed travel or a lost connection is reported.
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Flow/ZQMenuController.h"
#include "Flow/ZQTravelEvents.h"
#include "Flow/ZQTravelFade.h"
#include "Flow/ZQTravelFailures.h"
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
	UGameInstance* GameInstance = GetGameInstance();
	if (!GameInstance || Context.OwningGameInstance != GameInstance)
	{
		return;
	}
	if (TravelFade)
	{
		TravelFade->HandleTravelStarted();
	}
	Pending = FZQPendingWorldAction();
	// The first map of the game is loading: nothing to drop or close yet.
	if (!Flags.MarkMapLoad(false, KeepsMenusOpenOnSeamlessTravel()).bTravel)
	{
		return;
	}
	ZQTravelEvents::DiscardPendingBeforeTravel(GameInstance);
	ZQTravelEvents::CloseAllScreens(GameInstance);
	if (Owner)
	{
		Owner->NotifyTravelStarted(false);
	}
}

void FZQMenuController::HandleMapLoaded(UWorld* World)
{
	if (World && TravelFade && GetGameInstance() && World->GetGameInstance() == GetGameInstance())
	{
		TravelFade->HandleMapLoaded(World);
	}
}

void FZQMenuController::HandleSeamlessTravelStart(UWorld* World, const FString& /*MapName*/)
{
	UGameInstance* GameInstance = GetGameInstance();
	if (!World || !GameInstance || World->GetGameInstance() != GameInstance)
	{
		return;
	}
	if (TravelFade)
	{
		TravelFade->HandleTravelStarted();
	}
	Pending = FZQPendingWorldAction();
	// Pending values survive a seamless travel.
	const FZQMapLoadResult Result = Flags.MarkMapLoad(true, KeepsMenusOpenOnSeamlessTravel());
	if (!Result.bTravel)
	{
		return;
	}
	ZQTravelEvents::WarnIfNoTransitionMap();
	if (Result.bCloseAllScreens)
	{
		ZQTravelEvents::CloseAllScreens(GameInstance);
	}
	else if (Result.bCloseMainMenus)
	{
		ZQTravelEvents::CloseMainMenus(GameInstance);
	}
	if (Owner)
	{
		Owner->NotifyTravelStarted(true);
	}
}

void FZQMenuController::HandleNetworkFailure(UWorld* World, UNetDriver* NetDriver, ENetworkFailure::Type FailureType, const FString& /*ErrorString*/)
{
	if (UWorld* FailedWorld = ZQTravelEvents::FindNetworkFailureWorld(World, NetDriver, FailureType))
	{
		ReportFailure(FailedWorld, uint8(ZQTravelFailures::Classify(FailureType)));
	}
}

void FZQMenuController::HandleTravelFailure(UWorld* World, ETravelFailure::Type FailureType, const FString& /*ErrorString*/)
{
	ReportFailure(World, uint8(ZQTravelFailures::Classify(FailureType)));
}

void FZQMenuController::ReportFailure(UWorld* World, uint8 Category)
{
	UGameInstance* GameInstance = GetGameInstance();
	if (!World || !GameInstance || World->GetGameInstance() != GameInstance)
	{
		return;
	}
	const FText Message = ZQTravelEvents::GetFailureMessage(ZQTravelFailures::ECategory(Category));
	Flags.MarkFailure(Category);
	if (TravelFade)
	{
		TravelFade->HandleTravelFailure();
	}
	FailureMessage = Message;
	Pending = FZQPendingWorldAction();
	ZQTravelEvents::CloseAllScreens(GameInstance);
	if (Owner)
	{
		Owner->NotifyConnectionLost(Message);
	}
}
