// What a main or pause menu's items and title are worked out from, as revisions and identities:
// while the key holds, working them out again gives the same items and title.
#pragma once

#include "CoreMinimal.h"
#include "TavroSettingsMenuTypes.h"
#include "UObject/SoftObjectPtr.h"

class FZQRuntime;
class ULocalPlayer;
class UTexture2D;

namespace zq
{
	class Store;
}

class FZQMenuItemsKey
{
public:
	// Whether the menu of that kind, for the player, with or without its title image shown, reads
	// as it did when the key was taken. Compares only; never allocates.
	bool Holds(FZQRuntime* Runtime, ETavroScreen Kind, const ULocalPlayer* Player, bool bImageNotShown) const;
	// Takes the key as it reads now, before the items and title are worked out.
	void Take(FZQRuntime* Runtime, ETavroScreen Kind, const ULocalPlayer* Player, bool bImageNotShown);
	// An answer no revision follows was used: the next check fails, whatever it reads.
	void Forget() { bTaken = false; }

private:
	bool bTaken = false;
	const FZQRuntime* Runtime = nullptr;
	ETavroScreen Kind = ETavroScreen::MainMenu;
	bool bImageNotShown = false;
	// The compiled model and its texts. A culture needs no part of its own: the texts made follow
	// the engine's translations by themselves, and the runtime empties its text cache when the
	// culture changes.
	uint32 RecipeRevision = 0;
	uint32 RecipeTextRevision = 0;
	// The runtime-wide facts (platform, project, menu, input and screen facts).
	uint32 FactsRevision = 0;
	// The store the conditions run in, with its values, facts (net mode, player facts) and
	// platforms, and those of the layers under it.
	const ULocalPlayer* Player = nullptr;
	const zq::Store* Store = nullptr;
	uint64 StoreRevision = 0;
	// The project's title image and titles a main menu falls back on.
	TSoftObjectPtr<UTexture2D> TitleImage;
	FText DisplayedTitle;
	FString ProjectName;
	FString AppName;
};
