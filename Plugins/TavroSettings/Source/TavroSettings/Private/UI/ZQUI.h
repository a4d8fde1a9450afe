// What widgets and the Blueprint API ask of the runtime for a player's menus: boolean settings,
// value changes and actions with the confirmations they need, and the view of one row.
#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"

class FZQRuntime;
class ULocalPlayer;
struct FTavroSettingsValue;
struct FZQSettingView;

namespace ZQUI
{
	// Opens a page of the settings menu by its id.
	using FOpenPage = TFunction<void(const FString& PageId)>;

	// True when the runtime's fact of that key is true, else when the value in effect of the
	// setting bound to the key is; false without a runtime or such a setting.
	bool GetBoolSetting(FZQRuntime* Runtime, const FString& Key);

	// Sets the value as a change made in the UI, for the player (null: the shared values). False
	// when the runtime refused it (an unknown id, a button or info setting, a player who may not).
	bool SetValueWithConfirmation(FZQRuntime* Runtime, const FString& SettingId, const FTavroSettingsValue& Value, ULocalPlayer* Player);

	// Runs a button's action for the player, then its result toast and the menu request it left.
	// Nothing for an unknown id, a setting that is no button or a disabled one. An action whose
	// recipe asks for confirmation runs only once the player confirmed, which needs a dialog of
	// the player's: until one can be shown it does not run.
	void RunActionWithConfirmation(FZQRuntime* Runtime, const FString& SettingId, ULocalPlayer* Player, FOpenPage OnOpenPage = FOpenPage());

	// The view of the setting's row for the player; true when the row is shown on a shown page
	// right now. The view always carries the current value and texts; an id the model does not
	// declare gives a default view.
	bool BuildRowView(FZQRuntime* Runtime, const FString& SettingId, ULocalPlayer* Player, FZQSettingView& OutView);
}
