// What the net mode lets a menu travel do, and how it travels.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"

// How a menu travel runs; the number is also what the loading-screen plugin receives.
enum class EZQTravelKind : uint8
{
	OpenLevel = 0,
	ServerTravel = 1,
	// The game instance's own return to the main menu: it disconnects and loads the game default map.
	ReturnToMainMenu = 2,
};

// What a menu asks for: a level opened (play, open level, restart) or the way back to the main menu.
enum class EZQTravelRequest : uint8
{
	OpenLevel,
	ReturnToMainMenu,
};

struct FZQTravelPlan
{
	// Meaningful only when allowed.
	EZQTravelKind Kind = EZQTravelKind::OpenLevel;
	bool bAllowed = false;

	// A return to the main menu is always allowed, through the game instance when networked; a level
	// opens standalone, travels the server along on a listen server, and is refused on a client or a
	// dedicated server.
	static FZQTravelPlan Make(EZQTravelRequest Request, ENetMode NetMode);
};
