// The local player a Blueprint call's context object stands for, apart from the player subsystem
// that the library reaches through it, so the subsystem can resolve its own callers.
#pragma once

class APlayerController;
class ULocalPlayer;
class UObject;

namespace ZQLibrary
{
	// The local player met first along the world-context object's outer chain (a local player, a
	// player controller of one, or a widget made for one), at most 16 steps out; null when there
	// is none.
	ULocalPlayer* FindLocalPlayer(const UObject* WorldContextObject);

	// Player's local player when it has one, else the world context's, else the first local player
	// of the first Game or PIE world; null when none of them gives one.
	ULocalPlayer* ResolveLocalPlayer(const UObject* WorldContextObject, const APlayerController* Player);
}
