// Who paused a split-screen game, as the other players' notices say it, and the chip that labels a
// test pause in the editor.
#pragma once

#include "CoreMinimal.h"

class FZQRuntime;
class UGameInstance;

namespace ZQPauseNotices
{
	// One local player's pause as its screens hold it.
	struct FPlayerPause
	{
		// The player has a player subsystem with screens; others are skipped.
		bool bHasScreens = false;
		// A screen that pauses the game is on the player's stack.
		bool bPauseWanted = false;
		// The player's screens actually paused the game.
		bool bPauseOwned = false;
		// A pause menu is on the player's stack.
		bool bHasPauseMenu = false;
	};

	// What each player's notice becomes, in the players' order.
	enum : int32
	{
		// No change: the player is skipped, or the game has fewer than two players.
		Skip = -1,
		// The notice is taken away.
		Remove = 0,
		// Above 0: the notice names that player's number (1-based).
	};
	TArray<int32> Decide(TConstArrayView<FPlayerPause> Players);

	// "Paused by Player {0}" in the runtime's language (English without a runtime).
	FText FormatPausedBy(const FZQRuntime* Runtime, int32 PlayerNumber);

	// The engine name the notice toast replaces and is removed by.
	FName GetNoticeKey();

	// Refreshes the notice of every local player of the game: shown, renamed or taken away.
	void UpdatePausedByNotice(UGameInstance* GameInstance);
}
