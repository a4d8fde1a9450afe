// The menu model of the main and pause menus as the menu screens read it: the recipe's items and
// title for a player, the project's title image and the icon of an item.
#pragma once

#include "CoreMinimal.h"
#include "TavroSettingsMenuTypes.h"
#include "UObject/SoftObjectPtr.h"

class FZQRuntime;
struct FKey;
class ULocalPlayer;
class UTexture2D;

namespace zq
{
	class Store;
}

namespace ZQMenus
{
	// The store a player's menus are evaluated in: the player's own, else the runtime's shared one.
	zq::Store* FindPlayerOrPrimary(FZQRuntime& Runtime, const ULocalPlayer* Player);

	// The visible items of the menu of that kind (MainMenu or PauseMenu; other kinds have none), in
	// their order, with their states for the player. The array is refilled in place, so a caller
	// that keeps it between frames keeps its capacity.
	void BuildMenuItems(FZQRuntime* Runtime, ETavroScreen Kind, ULocalPlayer* Player, TArray<FTavroMenuItemView>& OutItems);
	TArray<FTavroMenuItemView> BuildMenuItems(FZQRuntime* Runtime, ETavroScreen Kind, ULocalPlayer* Player);

	// The menu's first title whose condition holds; without one, the game's name when bUseDefault,
	// else empty.
	FText BuildMenuTitle(FZQRuntime* Runtime, ETavroScreen Kind, ULocalPlayer* Player, bool bUseDefault);

	// The project's TitleImage for the main menu; an empty reference for any other kind.
	TSoftObjectPtr<UTexture2D> GetTitleImage(ETavroScreen Kind);

	// The icon of an item: play for Play and Resume, restart for Restart, quit for MainMenu and
	// Quit, continue for the Event item main.continue; none otherwise.
	FName GetItemIdNames(const FTavroMenuItemView& Item);

	// The chip that labels a test pause: "{0} · Settings (test pause)" with the first valid pause key
	// of the player's kind (gamepad or not), else the first valid one; Escape and no key read "Esc",
	// the gamepad's right special button "Start", any other key its short name.
	FText MakeTestPauseChipText(const TArray<FKey>& Keys, bool bGamepad);
}
