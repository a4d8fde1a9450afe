// The local player and the settings runtime that a Blueprint call acts on.
#pragma once

#include "Templates/SharedPointer.h"

class APlayerController;
class FZQRuntime;
class ULocalPlayer;
class UObject;

namespace ZQLibrary
{
	// The local player met first along the world-context object's outer chain (a local player or
	// a player controller of one), at most 16 steps out; null when there is none.
	ULocalPlayer* FindLocalPlayer(const UObject* WorldContextObject);

	// Player's local player when Player is given, else the world context's.
	ULocalPlayer* ResolveLocalPlayer(const UObject* WorldContextObject, const APlayerController* Player);

	// The settings subsystem's runtime; null before the engine's subsystem exists or without one.
	TSharedPtr<FZQRuntime> GetRuntime();
}
