// The menu model of the main and pause menus as the menu screens read it: the recipe's items and
// title for a player, the project's title image and the icon of an item.
#pragma once

#include "CoreMinimal.h"
#include "TavroSettingsMenuTypes.h"
#include "UObject/SoftObjectPtr.h"

class FZQRuntime;
class ULocalPlayer;
class UTexture2D;
class UTavroSettingsSubsystem;

namespace zq
{
	class Store;
	struct MenuItem;
	struct Model;
}

namespace ZQMenus
{
	// The store a player's menus are evaluated in: the player's own, else the runtime's shared one.
	zq::Store* FindPlayerOrPrimary(FZQRuntime& Runtime, const ULocalPlayer* Player);

	// The first item of that full id, exactly as written; null when none.
	const zq::MenuItem* FindMenuItemExact(const zq::Model& Model, const FString& FullId);
	// The item of that id: exactly as written, else ignoring the case of A to Z; null for none.
	const zq::MenuItem* FindMenuItem(FZQRuntime& Runtime, FName ItemId);
	// The item as the menus show it: its label, or one made from its id ("pause.leave_game" is
	// "Leave game").
	FTavroMenuItemView MakeItemView(FZQRuntime& Runtime, const zq::MenuItem& Item, bool bEnabled, const FText& Reason);
	// Opens the settings screen for the player behind the context object, else for the game
	// viewport's player; false, with a note to developers when no player exists yet.
	bool OpenSettingsMenuFor(const UTavroSettingsSubsystem* Settings, const UObject* Context, const FTavroSettingsOpenOptions& Options);
	// The left arrow's event for a negative direction, the right's for a positive one; empty for 0
	// or when either arrow has no event.
	FString ArrowEvent(const zq::MenuItem& Item, int32 Direction);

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
}
