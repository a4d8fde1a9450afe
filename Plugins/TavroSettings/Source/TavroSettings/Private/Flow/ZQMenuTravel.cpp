// The menu controller's travels: one way in for every map change the menus start, and the engine
// call behind each kind of travel.
#include "Flow/ZQMenuController.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Flow/ZQTravelEvents.h"
#include "Flow/ZQTravelFade.h"
#include "Kismet/GameplayStatics.h"

void FZQMenuController::Travel(const FString& Url, EZQTravelKind Kind)
{
	const UGameInstance* Game = GetGameInstance();
	UWorld* World = Game ? Game->GetWorld() : nullptr;
	if (!World)
	{
		return;
	}
	ZQTravelEvents::TravelBehindCover(*World, Url, uint8(Kind), TravelFade.Get(),
		[](UWorld& Target, const FString& TargetUrl, uint8 TargetKind) { TravelNow(Target, TargetUrl, EZQTravelKind(TargetKind)); });
}

void FZQMenuController::TravelNow(UWorld& World, const FString& Url, EZQTravelKind Kind)
{
	switch (Kind)
	{
	case EZQTravelKind::ServerTravel:
		World.ServerTravel(Url, false, false);
		break;
	case EZQTravelKind::ReturnToMainMenu:
		// The engine's own return disconnects and loads the game default map; the url is not used.
		if (UGameInstance* Game = World.GetGameInstance())
		{
			Game->ReturnToMainMenu();
		}
		break;
	case EZQTravelKind::OpenLevel:
	default:
		UGameplayStatics::OpenLevel(&World, FName(*Url), true, FString());
		break;
	}
}
