// The record that carries across a map change why the game travelled, and what the next world
// decides from it.
#pragma once

#include "CoreMinimal.h"

// What a world that begins play tells the record about itself.
struct FZQWorldFacts
{
	bool bMainMenu = false;
	bool bMainMenuInEditor = false;
	bool bMainMenuMapSet = false;
	bool bOnMainMenuMap = false;
	bool bClient = false;
	bool bDedicatedServer = false;
	bool bEditorWorld = false;
};

// What that world does once its first player is ready.
struct FZQWorldDecision
{
	bool bOpenMainMenu = false;
	bool bAnnouncePlay = false;
	bool bTravelFinished = false;
	bool bShowFailure = false;
	uint8 FailureKind = 0;
};

// What a map load or a seamless travel means for the open screens.
struct FZQMapLoadResult
{
	bool bTravel = false;
	bool bCloseAllScreens = false;
	bool bCloseMainMenus = false;
};

// Marked while a world runs and when a map load begins; read and reset once when the next world
// of the game instance begins play. Only the game thread touches it.
struct FZQTravelFlags
{
	// A world of the game instance has begun play since the record was made.
	bool bWorldBegun = false;
	// The coming travel leads back to the main menu; never set together with bPlayTravel.
	bool bReturnToMainMenu = false;
	// The coming travel is the play item's travel to the play map.
	bool bPlayTravel = false;
	// A map load or a seamless travel began after the first world.
	bool bTravelStarted = false;
	// A travel or network failure waits to be reported.
	bool bFailurePending = false;
	// The latest failure: 0 connection lost, 1 version mismatch, 2 join failed, 3 level failed to open.
	uint8 FailureKind = 0;

	// Marks a return to the main menu; the other fields keep their values.
	void Set()
	{
		bReturnToMainMenu = true;
		bPlayTravel = false;
	}

	// Play starts: with a play map the next world announces it. True when there is no play map, so
	// that the caller starts play in the current world.
	bool MarkPlayTravel(bool bPlayMapSet)
	{
		bPlayTravel = bPlayMapSet;
		if (bPlayMapSet)
		{
			bReturnToMainMenu = false;
		}
		return !bPlayMapSet;
	}

	// A failure waits for the next world, which is the main menu's.
	void MarkFailure(uint8 Kind)
	{
		bFailurePending = true;
		FailureKind = Kind;
		Set();
	}

	// Before the first world a map load is the game's start, not a travel.
	FZQMapLoadResult MarkMapLoad(bool bSeamless, bool bKeepMenusOpenOnSeamless)
	{
		FZQMapLoadResult Result;
		if (!bWorldBegun)
		{
			return Result;
		}
		bTravelStarted = true;
		const bool bMenusStay = bSeamless && bKeepMenusOpenOnSeamless;
		Result.bTravel = true;
		Result.bCloseAllScreens = !bMenusStay;
		Result.bCloseMainMenus = bMenusStay && bPlayTravel;
		return Result;
	}

	// Decides for the world that began play and resets the record for the next one.
	FZQWorldDecision DecideForWorld(const FZQWorldFacts& World)
	{
		FZQWorldDecision Decision;
		if (!World.bMainMenu || World.bClient || World.bDedicatedServer || (World.bEditorWorld && !World.bMainMenuInEditor))
		{
			Decision.bOpenMainMenu = false;
		}
		else if (bReturnToMainMenu)
		{
			Decision.bOpenMainMenu = true;
		}
		else if (bPlayTravel)
		{
			Decision.bOpenMainMenu = false;
		}
		else
		{
			Decision.bOpenMainMenu = !bWorldBegun || (World.bMainMenuMapSet && World.bOnMainMenuMap);
		}
		Decision.bAnnouncePlay = bPlayTravel && !World.bClient && !World.bDedicatedServer;
		Decision.bTravelFinished = bTravelStarted;
		Decision.bShowFailure = bFailurePending && World.bMainMenu && !World.bDedicatedServer;
		Decision.FailureKind = FailureKind;
		bWorldBegun = true;
		bReturnToMainMenu = false;
		bPlayTravel = false;
		bTravelStarted = false;
		bFailurePending = false;
		return Decision;
	}
};
