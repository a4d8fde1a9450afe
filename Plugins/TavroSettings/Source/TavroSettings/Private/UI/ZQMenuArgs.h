// What a settings menu is built with: the runtime and player it serves, its theme and first page,
// and how it sits on the screen.
#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "UObject/WeakObjectPtr.h"

class FZQRuntime;
class ULocalPlayer;

struct FZQMenuArgs
{
	// Without one the menu shows nothing and ignores input.
	TSharedPtr<FZQRuntime> Runtime;
	// Empty: the project's theme.
	FString ThemeId;
	// Empty: the page the fact menu.last_page names.
	FString InitialPage;
	bool bShowBackdrop = true;
	// A screen of its own: it keeps clear of the safe area and backs out through OnScreenBack;
	// embedded in a game's layout it backs out through OnPanelBack.
	bool bFullScreen = true;
	// Laid out on a 1920 x 1080 canvas scaled to fit, with no screen tracking and no menu facts.
	bool bFixedDesign = false;
	TWeakObjectPtr<ULocalPlayer> Player;
	// The player's Slate user; -1 takes input from every user.
	int32 ControllerId = -1;
	FSimpleDelegate OnScreenBack;
	FSimpleDelegate OnPanelBack;
	bool bMuteSounds = false;
};
