// The menu model of the main and pause menus as the menu screens and the menu flow read it: the
// recipe's menus and items looked up by id, their views and titles for a player, the project's title
// image, the icon of an item and the list of every item id.
#pragma once

#include "CoreMinimal.h"
#include "TavroSettingsMenuTypes.h"
#include "UObject/SoftObjectPtr.h"
#include "ZQModel.h"

class FZQRuntime;
struct FKey;
class ULocalPlayer;
class UTexture2D;
class UTavroSettingsSubsystem;
class UWorld;

namespace zq
{
	class Store;
}

namespace ZQMenus
{
	// A visible item of a menu with its state for a player.
	struct FVisibleItem
	{
		const zq::MenuItem* Item = nullptr;
		bool bEnabled = true;
		zq::Text Reason;
	};

	// The store a player's menus are evaluated in: the player's own, else the runtime's shared one.
	zq::Store* FindPlayerOrPrimary(FZQRuntime& Runtime, const ULocalPlayer* Player);

	// The first menu whose id is exactly that one; null when there is none.
	const zq::Menu* FindMenu(const zq::Model& Model, const std::string& Id);
	// The first item of any menu whose full id ("pause.quit") is exactly that one.
	const zq::MenuItem* FindMenuItemExact(const zq::Model& Model, const std::string& FullId);
	// An exact match first, then one that ignores the case of A to Z; null for the none name.
	const zq::MenuItem* FindMenuItem(const FZQRuntime& Runtime, FName ItemId);
	// The menu's items visible in the store, in the menu's order (by order, then as written).
	TArray<FVisibleItem> CollectVisibleItems(const zq::Menu& Menu, zq::Store& Store);
	FTavroMenuItemView MakeItemView(FZQRuntime& Runtime, const zq::MenuItem& Item, bool bEnabled, const zq::Text& Reason);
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

	// The menu's first title whose condition holds for the player. Without one the main menu shows
	// the game's title and the pause menu none. A main menu whose title image is shown has no title.
	FText BuildMenuTitle(FZQRuntime* Runtime, ETavroScreen Kind, ULocalPlayer* Player, bool bImageNotShown);
	// The game's displayed title (its {GameName} the project's name), else the project's name.
	FText FormatTitle();
	// The same, made afresh.
	FText MakeTitle();

	// The project's TitleImage for the main menu; an empty reference for any other kind.
	TSoftObjectPtr<UTexture2D> GetTitleImage(ETavroScreen Kind);

	// The icon of an item: play for Play and Resume, restart for Restart, quit for MainMenu and
	// Quit, continue for the Event item main.continue; none otherwise.
	FName GetItemIdNames(const FTavroMenuItemView& Item);

	// The chip that labels a test pause: "{0} · Settings (test pause)" with the first valid pause key
	// of the player's kind (gamepad or not), else the first valid one; Escape and no key read "Esc",
	// the gamepad's right special button "Start", any other key its short name.
	FText MakeTestPauseChipText(const TArray<FKey>& Keys, bool bGamepad);

	// Every item's full id in the model's order; of two ids that differ only in letter case the
	// first.
	TArray<FString> GetMenuItemIds(const zq::Model& Model);

	// The world's package name without the play-in-editor prefix.
	FString PackageNameOf(const UWorld& World);
}
