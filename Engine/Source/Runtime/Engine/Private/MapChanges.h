// The travel calls' map changes, which the engine frame performs when the stand-in is asked to.
#pragma once

#include "CoreMinimal.h"

class UGameInstance;

namespace StandIn
{
	// Remembers the map for the next engine frame while map changes are performed; nothing otherwise.
	void RequestMapChange(UGameInstance* GameInstance, const FString& MapName);
}
