// The facts that tell recipes whether a menu is shown and whether it belongs to the main menu:
// each local player's menu.ingame and menu.mainmenu and the runtime's menu context, made anew from
// the settings panels that are built and the players' open screens. Defined with the settings panel
// (UMG/TavroSettingsPanel.cpp), whose release runs them.
#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"

class ULocalPlayer;
class UTavroSettingsPanel;

namespace ZQMenuContext
{
	// Every live settings panel (derived classes too) whose Slate widget is built, except class
	// defaults and archetypes, panels being destroyed and the excluded one, with its owning local
	// player (may be null). Objects must not be iterated while garbage is collected.
	void VisitSettingsPanels(const UTavroSettingsPanel* Excluded, TFunctionRef<void(UTavroSettingsPanel*, ULocalPlayer*)> Callback);

	// The theme of the player's first built settings panel that names one; empty without one.
	FString FindPanelTheme(const ULocalPlayer* Player);

	// Recomputes the facts with the excluded panel (the one being released) left out; nothing
	// without the settings subsystem's runtime or the engine.
	void UpdateMenuContextFacts(const UTavroSettingsPanel* Excluded);

	// The controller id a widget of the player takes: the user index of its Slate user while Slate
	// runs, else its controller id (at least 0); -1 without a player.
	int32 GetControllerId(const ULocalPlayer* Player);
}
