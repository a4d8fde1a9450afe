// What the menu flow does when a map change of its game instance begins or fails, whoever started
// it: values changed but not applied are dropped, the menus close (dialogs stay), and a failure
// is classified and worded for the next world.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Flow/ZQTravelFailures.h"
#include "Templates/Function.h"

class FZQTravelFade;
class UGameInstance;
class UNetDriver;
class UWorld;

namespace ZQTravelEvents
{
	// Reverts display changes that wait for confirmation (when the first player may edit the shared
	// values), then drops each player's pending values with an Info toast for each player that had some.
	void DiscardPendingBeforeTravel(UGameInstance* GameInstance);
	// Every screen but the dialogs leaves each player's stack, newest first, for the travel.
	void CloseAllScreens(UGameInstance* GameInstance);
	// Each player's main menu leaves, with what lies over it except dialogs.
	void CloseMainMenus(UGameInstance* GameInstance);

	// The world a network failure belongs to; null when it does not concern the game: another
	// driver than the game's or the joining game's, a listen server's own connection, or a driver
	// that no world of the engine runs.
	UWorld* FindNetworkFailureWorld(UWorld* World, UNetDriver* NetDriver, ENetworkFailure::Type Type);

	// The category's message in the runtime's language; the English default without a runtime.
	FText GetFailureMessage(ZQTravelFailures::ECategory Category);

	// The travel target the fade keeps for its notes: an option-only url ("?restart") names the
	// world's map, without the play-in-editor prefix.
	FString MakeFadeTarget(const UWorld& World, const FString& Url);

	// The engine call behind a travel of that kind (the menu controller's TravelNow).
	using FTravelNow = TFunction<void(UWorld& World, const FString& Url, uint8 Kind)>;
	// A travel the menus start, behind a cover: the loading-screen plugin travels when a provider is
	// present (else, or when it declines, the travel runs at once); without one the fade goes black
	// first and the travel runs at full black, while the world still exists. A request while the
	// fade darkens or holds the screen black is dropped; no fade, or a fade that refuses, travels at once.
	void TravelBehindCover(UWorld& World, const FString& Url, uint8 Kind, FZQTravelFade* Fade, const FTravelNow& TravelNow);

	// Written when a seamless travel starts while the project names no transition map.
	void WarnIfNoTransitionMap();
}
