// The record that carries across a map change why the game travelled.
#pragma once

#include "CoreMinimal.h"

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
};
