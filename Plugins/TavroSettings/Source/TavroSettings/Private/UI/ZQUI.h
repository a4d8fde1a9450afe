// What widgets and the Blueprint API ask of the runtime for a player's menus: boolean settings,
// value changes and actions with the confirmations they need, and the descriptions of rows,
// pages and key-binding rows.
#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"
#include "UI/ZQUISettings.h"
#include "UObject/WeakObjectPtr.h"

class FZQRuntime;
class UInputAction;
class UInputMappingContext;
class ULocalPlayer;
class UTavroSettingsPlayerSubsystem;
struct FTavroDialogSpec;
struct FTavroPageInfo;
struct FTavroSettingInfo;
struct FTavroSettingsValue;
struct FZQSettingView;

namespace zq
{
	struct Setting;
}

// The one keep-display dialog of the process that a UI outside the settings menu opened.
struct FZQKeepDisplayState
{
	TWeakPtr<FZQRuntime> Runtime;
	TWeakObjectPtr<UTavroSettingsPlayerSubsystem> PlayerSubsystem;
	// -1 while no dialog is recorded.
	int32 DialogId = -1;
	FDelegateHandle ValuesChangedHandle;

	// Unbinds the watch from a runtime still alive and forgets the dialog.
	void Reset();
};

namespace ZQUI
{
	// Opens a page of the settings menu by its id.
	using FOpenPage = TFunction<void(const FString& PageId)>;

	// Sets the value as a change made in the UI, for the player (null: the shared values). False
	// when the runtime refused it (an unknown id, a button or info setting, a player who may not).
	// A Confirm setting that leaves display changes waiting opens the keep-display dialog.
	bool SetValueWithConfirmation(FZQRuntime* Runtime, const FString& SettingId, const FTavroSettingsValue& Value, ULocalPlayer* Player);

	// Asks the player whether to keep the display changes that wait, on the player's dialog queue;
	// nothing when none wait, the player has no subsystem, or this runtime's dialog is already open.
	void ShowKeepDisplayDialog(FZQRuntime* Runtime, ULocalPlayer* Player);

	// "Keep these display settings?" with Keep and Revert, Revert focused and given on cancel and
	// timeout, the countdown's seconds left (at least one) as the timeout.
	FTavroDialogSpec MakeKeepDisplaySpec(const FZQRuntime& Runtime, float SecondsLeft);

	// A button's confirmation: its confirmation text and description, Confirm (destructive for a
	// reset) and Cancel, Cancel focused and given on cancel, no timeout.
	FTavroDialogSpec MakeActionConfirmSpec(const FZQRuntime& Runtime, const FZQSettingView& View);

	// The result toast's text of an action word, ignoring case; empty for a word without one.
	FText GetActionToastText(const FZQRuntime& Runtime, const FString& Action);

	// The record of the open keep-display dialog.
	FZQKeepDisplayState& GetKeepDisplayState();

	// The keep-display dialog's answer: "keep" keeps the changes that still wait, any other reverts them.
	void HandleKeepDisplayAnswer(const TWeakPtr<FZQRuntime>& Runtime, FName Answer);

	// Closes the recorded dialog, unanswered, once nothing waits any more.
	void HandleKeepDisplayValuesChanged(const TWeakPtr<FZQRuntime>& Runtime);

	// Runs a button's action for the player, then its result toast and the menu request it left.
	// Nothing for an unknown id, a setting that is no button or a disabled one. An action whose
	// recipe asks for confirmation runs only once the player confirmed it in a dialog; without a
	// player subsystem to show one it does not run.
	void RunActionWithConfirmation(FZQRuntime* Runtime, const FString& SettingId, ULocalPlayer* Player, FOpenPage OnOpenPage = FOpenPage());

	// The result toast of an action word ("reset_all", "reset_page", "apply"; others have none).
	void ShowActionToast(FZQRuntime& Runtime, UTavroSettingsPlayerSubsystem* Screens, const FString& Action);

	// The UI's part of the runtime's pending menu request: a message toast or a page to open.
	void RunUiAction(FZQRuntime& Runtime, ULocalPlayer* Player, const FOpenPage& OnOpenPage);

	// The view of the setting's row for the player; true when the row is shown on a shown page
	// right now. The view always carries the current value and texts; an id the model does not
	// declare gives a default view.
	bool BuildRowView(FZQRuntime* Runtime, const FString& SettingId, ULocalPlayer* Player, FZQSettingView& OutView);

	// The Blueprint description of a setting from its record and its row view.
	FTavroSettingInfo& MakeSettingInfo(FTavroSettingInfo& Out, FZQRuntime& Runtime, const zq::Setting& Setting, const FZQSettingView& View, bool bVisible,
		ULocalPlayer* Player);

	// The description of a setting for the player; the default one for an id the model does not declare.
	FTavroSettingInfo GetSettingInfo(FZQRuntime* Runtime, const FString& SettingId, ULocalPlayer* Player);

	// The page as the player sees it, with its sections and key bindings; the default description
	// for a page that does not exist, is hidden or is not shown to the player. OutInfos, when given,
	// receives the description of each setting row of the page.
	FTavroPageInfo BuildPageInfo(FZQRuntime* Runtime, const FString& PageId, ULocalPlayer* Player, TMap<FString, FTavroSettingInfo>* OutInfos = nullptr);
	// The same; OutRowInfos, when given, receives the description of each setting id of the page's
	// sections, in their order (the default description, with an empty id, for one the model lacks).
	FTavroPageInfo BuildPageInfo(FZQRuntime* Runtime, const FString& PageId, ULocalPlayer* Player, TArray<FTavroSettingInfo>* OutRowInfos);

	// The ids of the pages the player sees, in menu order.
	TArray<FString> GetVisiblePageIds(FZQRuntime* Runtime, ULocalPlayer* Player);

	// The Enhanced Input action behind a key-binding row: none for the pause binding ("zq:pause:"),
	// the player's mappable key of an "ei:" row, or the action of a mapping-context row.
	UInputAction* ResolveBindingAction(const FZQSettingView& Row, ULocalPlayer* Player);

	// A mapping-context row id ("<context path>/<action name>/<key>") split into its context path
	// and action name; false when either is missing.
	bool SplitBindingRowId(const FString& RowId, FString& OutContextPath, FString& OutActionName);

	// The loaded mapping context of that path; a path without "." is also tried as the object of
	// its package ("/Game/IMC" as "/Game/IMC.IMC").
	UInputMappingContext* FindMappingContext(const FString& Path);
}
