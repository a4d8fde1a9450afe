// The local player a Blueprint call's context object stands for, apart from the player subsystem
// that the library reaches through it, so the subsystem can resolve its own callers.
#pragma once

#include "CoreMinimal.h"

class APlayerController;
class ULocalPlayer;
class UObject;

namespace ZQLibrary
{
	// How many objects the context walk looks at before it gives up on the object's own chain.
	constexpr int32 MaxContextSteps = 16;

	// The local player the object stands for: the first local player, player controller (its local
	// player), UMG widget (its owning player) or player-controlled pawn met walking from the object
	// through actors' owners and otherwise outers, at most MaxContextSteps objects; a controller or
	// pawn whose controller has no local player ends the walk. After the walk, the first game
	// player of the object's world; null for a null object or when that gives none.
	ULocalPlayer* FindLocalPlayer(const UObject* Object);

	// Player's local player when it has one, else the context object's, else the first local player
	// of the first Game or PIE world; null when none of them gives one.
	ULocalPlayer* ResolveLocalPlayer(const UObject* WorldContextObject, const APlayerController* Player);
}
