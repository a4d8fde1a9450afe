// Leaving the game from the menus: quitting, the texts of the confirmation that asks first, the
// host's warning, and the Confirm / Cancel dialog that menu items ask with.
#include "Flow/ZQMenuController.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Flow/ZQMenus.h"
#include "GameFramework/PlayerController.h"
#include "GameMapsSettings.h"
#include "Kismet/KismetSystemLibrary.h"
#include "Runtime/ZQRuntime.h"
#include "Screens/ZQDialogButtons.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsSubsystem.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// Takes the player out of the game, at once or after a question. Quit either goes straight to
	// QuitNow or collects the item's texts and the host's warning and shows them in a dialog,
	// whose confirm answer leads to QuitNow. ReturnToMainMenu instead picks a map and hands it to
	// Travel. The runtime is looked up again by each method that needs it and may be null, so the
	// question, the warning and the cancel label carry English texts of their own.
	FZQRuntime* FindQuitRuntime()
	{
		const UTavroSettingsSubsystem* Settings = UTavroSettingsSubsystem::Get();
		return Settings ? Settings->GetRuntime().Get() : nullptr;
	}
}

// Gives null for a null player, for a player without a controller and for a controller that is
// already being destroyed, so callers have one case to check.
APlayerController* FZQMenuController::GetValidController(const ULocalPlayer* Player)
{
	APlayerController* Controller = Player ? Player->PlayerController.Get() : nullptr;
	return IsValid(Controller) ? Controller : nullptr;
}

FText FZQMenuController::HostWarning() const
{
	const UGameInstance* Game = GetGameInstance();
	const UWorld* World = Game ? Game->GetWorld() : nullptr;
	// Only a listen server has other players who lose their game when this one leaves. A client, a
	// standalone game and a missing world all get the empty text.
	if (!World || World->GetNetMode() != NM_ListenServer)
	{
		return FText::GetEmpty();
	}
	const FZQRuntime* Runtime = FindQuitRuntime();
	return Runtime ? Runtime->GetText(TEXT("leave_game_host"), TEXT("Everyone in your game will be disconnected."))
				   : FText::FromString(TEXT("Everyone in your game will be disconnected."));
}

void FZQMenuController::GetConfirmTexts(const FString& ItemId, FText& OutQuestion, FText& OutConfirmLabel, bool& bOutDestructive) const
{
	FZQRuntime* Runtime = FindQuitRuntime();
	// A found item implies a runtime, which is why the lines below dereference Runtime after
	// testing Item alone. Keep that order if the lookup changes.
	const zq::MenuItem* Item = Runtime ? ZQMenus::FindMenuItemExact(Runtime->GetModel(), ZQText::ToStdString(ItemId)) : nullptr;
	OutQuestion = Item ? Runtime->MakeText(Item->confirm) : FText::GetEmpty();
	if (OutQuestion.IsEmpty())
	{
		OutQuestion = Runtime ? Runtime->GetText(TEXT("confirm_question"), TEXT("Are you sure?")) : FText::FromString(TEXT("Are you sure?"));
	}
	// Going through the item view brings its fallback label along: "main.quit" without a label
	// reads "Quit". The item is passed as enabled, so the empty reason is not used.
	OutConfirmLabel = Item ? ZQMenus::MakeItemView(*Runtime, *Item, true, zq::Text()).Label : FText::GetEmpty();
	// An id the model does not have is treated as destructive, the more careful of the two button
	// styles.
	bOutDestructive = !Item || Item->destructive;
}

// Returns whether a dialog was put up. OnConfirm does not run before this returns false for want
// of a player or its subsystem, so a caller can still act on its own then.
bool FZQMenuController::ShowConfirmation(ULocalPlayer* Player, const FText& Title, const FText& Message, const FText& ConfirmLabel, bool bDestructive,
	TFunction<void()> OnConfirm) const
{
	ULocalPlayer* Target = Player ? Player : GetFirstLocalPlayer();
	UTavroSettingsPlayerSubsystem* Subsystem = Target ? UTavroSettingsPlayerSubsystem::Get(Target) : nullptr;
	if (!Subsystem)
	{
		return false;
	}
	const FZQRuntime* Runtime = FindQuitRuntime();
	FTavroDialogSpec Spec;
	Spec.Title = Title;
	Spec.Message = Message;
	// Without a runtime an empty label stays empty: the dialog then shows the button's id.
	const FText Confirm = !ConfirmLabel.IsEmpty() || !Runtime ? ConfirmLabel : Runtime->GetText(TEXT("confirm"), TEXT("Confirm"));
	ZQDialogs::AddButton(Spec, TEXT("confirm"), Confirm, bDestructive ? ETavroDialogButtonStyle::Destructive : ETavroDialogButtonStyle::Primary);
	ZQDialogs::AddButton(Spec, TEXT("cancel"), Runtime ? Runtime->GetText(TEXT("cancel"), TEXT("Cancel")) : FText::FromString(TEXT("Cancel")),
		ETavroDialogButtonStyle::Normal);
	// Cancel is focused first, for a destructive question and any other alike.
	Spec.DefaultButton = FName(TEXT("cancel"));
	Spec.CancelButton = FName(TEXT("cancel"));
	const int32 DialogId = Subsystem->ShowDialog(Spec, [OnConfirm = MoveTemp(OnConfirm)](FName Answer) {
		// Every end without the confirm button (back, a close by code or by a map load) answers "cancel".
		if (Answer == FName(TEXT("confirm")) && OnConfirm)
		{
			// The test of OnConfirm above matters because calling an unset TFunction asserts.
			OnConfirm();
		}
	});
	return DialogId != -1;
}

void FZQMenuController::Quit(ULocalPlayer* Player, bool bConfirm)
{
	if (!bConfirm)
	{
		QuitNow(Player);
		return;
	}
	const ULocalPlayer* Asking = Player ? Player : GetFirstLocalPlayer();
	const UTavroSettingsPlayerSubsystem* Subsystem = Asking ? UTavroSettingsPlayerSubsystem::Get(Asking) : nullptr;
	// The open main menu decides whose wording is used. Every other case, a missing player or
	// subsystem included, takes the pause menu's item.
	const TCHAR* ItemId = Subsystem && Subsystem->IsScreenOpen(ETavroScreen::MainMenu) ? TEXT("main.quit") : TEXT("pause.quit");
	FText Question;
	FText ConfirmLabel;
	bool bDestructive = true;
	GetConfirmTexts(ItemId, Question, ConfirmLabel, bDestructive);
	// The controller goes with its menu subsystem: a late answer then quits nothing.
	const TWeakPtr<FZQMenuController> WeakThis = AsShared();
	// The player may be gone by the time the dialog is answered. The weak pointer then gives null,
	// which QuitNow takes as the first local player, just as it does when Quit was called without
	// a player.
	const TWeakObjectPtr<ULocalPlayer> WeakPlayer(Player);
	ShowConfirmation(Player, Question, HostWarning(), ConfirmLabel, bDestructive, [WeakThis, WeakPlayer]() {
		if (const TSharedPtr<FZQMenuController> Controller = WeakThis.Pin())
		{
			Controller->QuitNow(WeakPlayer.Get());
		}
	});
}

void FZQMenuController::QuitNow(ULocalPlayer* Player) const
{
	const UGameInstance* Game = GetGameInstance();
	UWorld* World = Game ? Game->GetWorld() : nullptr;
	if (!World)
	{
		return;
	}
	// Without a controller of its own the engine quits through the world's first one.
	UKismetSystemLibrary::QuitGame(World, GetValidController(Player ? Player : GetFirstLocalPlayer()), EQuitPreference::Quit, false);
}

void FZQMenuController::ReturnToMainMenu()
{
	const UGameInstance* Game = GetGameInstance();
	const UWorld* World = Game ? Game->GetWorld() : nullptr;
	// Leaving here, before the flag below is set, keeps a repeated request during a covered travel
	// from changing what the next world opens.
	if (!World || IsTravelFadeCovering())
	{
		return;
	}
	// The next world opens the main menu, whatever map it is.
	Flags.Set();
	const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
	// The travel needs the package name, such as "/Game/Maps/Title", without the object name after
	// the dot. An unset map gives an empty string, which the choices below test for.
	const FString MainMenuMap = Settings ? Settings->MainMenuMap.ToSoftObjectPath().GetLongPackageName() : FString();
	const FZQTravelPlan Plan = FZQTravelPlan::Make(EZQTravelRequest::ReturnToMainMenu, World->GetNetMode());
	const FString DefaultMap = UGameMapsSettings::GetGameDefaultMap();
	// In a networked game the default map is handed on whatever the main menu map says, and a
	// difference between the two is only logged. The comparison ignores case because package names
	// do.
	if (World->GetNetMode() != NM_Standalone)
	{
		if (!MainMenuMap.IsEmpty() && !MainMenuMap.Equals(DefaultMap, ESearchCase::IgnoreCase))
		{
			UE_LOG(LogTavroSettings, Warning,
				TEXT("Networked game: Return to Main Menu goes to the Game Default Map (%s), not to Main Menu Map (%s). Make them the same map in Project Settings > Maps & Modes."),
				*DefaultMap, *MainMenuMap);
		}
		Travel(DefaultMap, Plan.Kind);
		return;
	}
	// The first map that is set wins. With no main menu map and a startup map of "/Game/Title",
	// the game goes to "/Game/Title" even when the default map is another one.
	const FString Target = !MainMenuMap.IsEmpty() ? MainMenuMap : !StartupMap.IsEmpty() ? StartupMap : DefaultMap;
	Travel(Target, Plan.Kind);
}
