// The project's own widgets for the framework's screens: the usable classes the project settings
// name and the widgets made of them for a screen context's player.
#pragma once

#include "CoreMinimal.h"
#include "Screens/ZQScreen.h"
#include "Templates/Function.h"

class UClass;
class UTavroDialogWidget;
class UTavroMenuScreenWidget;
class UTavroToastWidget;

namespace ZQScreens
{
	// The class the project settings name for the main menu (MainMenu), the pause menu (PauseMenu),
	// dialogs or toasts, loaded; null when unset, not loadable, abstract or not of the framework's
	// base class for it. Nothing is logged: the framework's own screen stands in.
	UClass* FindMenuWidgetClass(ETavroScreen Kind);
	UClass* FindDialogWidgetClass();
	UClass* FindToastWidgetClass();

	// A widget of the class for the context's player: owned by the player's controller, else by its
	// game instance with the player as owning local player. Null without a player or class, or when
	// the widget made is not of the base class.
	UTavroMenuScreenWidget* CreateMenuWidget(const FZQScreenContext& Context, UClass* Class);
	UTavroDialogWidget* CreateDialogWidget(const FZQScreenContext& Context, UClass* Class);
	UTavroToastWidget* CreateToastWidget(const FZQScreenContext& Context, UClass* Class);

	// The pause menu's back request closes it through the context; the main menu has none.
	TFunction<void()> MakePauseBackHandler(const FZQScreenContext& Context, ETavroScreen Kind);
}
