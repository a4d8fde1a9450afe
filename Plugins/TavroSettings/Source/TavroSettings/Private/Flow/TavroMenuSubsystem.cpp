// The menu subsystem: its menu controller, the game's facts and whether the game shows its loading
// screen. Until the menu flow and the loading-screen bridge serve the other calls each answers its
// fallback: false, empty or the default value.
#include "TavroMenuSubsystem.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "Flow/ZQMenuController.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsSubsystem.h"

void UTavroMenuSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	MenuController = MakeShared<FZQMenuController>(*GetGameInstance());
	MenuController->BindWorldEvents();
}

void UTavroMenuSubsystem::Deinitialize()
{
	MenuController.Reset();
	Super::Deinitialize();
}

void UTavroMenuSubsystem::AddLoadingScreenHold(UObject* /*Holder*/, FString /*Reason*/)
{
}

uint8 UTavroMenuSubsystem::GetLoadingPhase() const
{
	return static_cast<uint8>(GetLoadingScreenPhase());
}

ETavroSettingsLoadingPhase UTavroMenuSubsystem::GetLoadingScreenPhase() const
{
	return {};
}

TArray<FTavroMenuItemView> UTavroMenuSubsystem::GetMenuItems(ETavroScreen /*Menu*/, APlayerController* /*Player*/) const
{
	return {};
}

FText UTavroMenuSubsystem::GetMenuTitle(ETavroScreen /*Menu*/, APlayerController* /*Player*/) const
{
	return {};
}

void UTavroMenuSubsystem::HideLoadingScreen()
{
	if (MenuController.IsValid() && MenuController->SetLoadingScreenShown(false))
	{
		OnLoadingScreenVisibilityChanged.Broadcast(false);
	}
}

bool UTavroMenuSubsystem::IsLoadingScreenVisible() const
{
	return MenuController.IsValid() && MenuController->IsLoadingScreenShown();
}

void UTavroMenuSubsystem::QuitGame(bool bConfirm)
{
	if (MenuController)
	{
		MenuController->Quit(MenuController->GetFirstLocalPlayer(), bConfirm);
	}
}

void UTavroMenuSubsystem::RemoveLoadingScreenHold(UObject* /*Holder*/)
{
}

void UTavroMenuSubsystem::ReturnToMainMenu(bool bConfirm)
{
	if (!MenuController)
	{
		return;
	}
	if (!bConfirm)
	{
		MenuController->ReturnToMainMenu();
		return;
	}
	const UWorld* World = GetGameInstance()->GetWorld();
	const bool bNetworked = World && World->GetNetMode() != NM_Standalone;
	FText Question;
	FText ConfirmLabel;
	bool bDestructive = true;
	MenuController->GetConfirmTexts(bNetworked ? TEXT("pause.leave_game") : TEXT("pause.main_menu"), Question, ConfirmLabel, bDestructive);
	const TWeakObjectPtr<UTavroMenuSubsystem> WeakThis(this);
	MenuController->ShowConfirmation(MenuController->GetFirstLocalPlayer(), Question, MenuController->HostWarning(), ConfirmLabel, bDestructive, [WeakThis]() {
		const UTavroMenuSubsystem* This = WeakThis.Get();
		if (FZQMenuController* Controller = This ? This->GetMenuController() : nullptr)
		{
			Controller->ReturnToMainMenu();
		}
	});
}

bool UTavroMenuSubsystem::RunMenuItem(FName ItemId, APlayerController* Player)
{
	return RunMenuItemForPlayer(ItemId, FindOwnPlayer(Player));
}

bool UTavroMenuSubsystem::RunMenuItemForPlayer(FName ItemId, ULocalPlayer* Player)
{
	if (!MenuController || MenuController->IsTravelCovering())
	{
		return false;
	}
	return MenuController->RunItem(Player ? Player : MenuController->GetFirstLocalPlayer(), ItemId);
}

bool UTavroMenuSubsystem::StepMenuItemForPlayer(FName ItemId, int32 Direction, ULocalPlayer* Player)
{
	if (!MenuController || MenuController->IsTravelCovering())
	{
		return false;
	}
	return MenuController->StepItem(Player ? Player : MenuController->GetFirstLocalPlayer(), ItemId, Direction);
}

ULocalPlayer* UTavroMenuSubsystem::FindOwnPlayer(const APlayerController* Player) const
{
	ULocalPlayer* LocalPlayer = Player ? Player->GetLocalPlayer() : nullptr;
	return LocalPlayer && LocalPlayer->GetGameInstance() == GetGameInstance() ? LocalPlayer : nullptr;
}

void UTavroMenuSubsystem::SetMenuFact(FName Name, bool bValue)
{
	if (!MenuController || Name.IsNone())
	{
		return;
	}
	const FString Key = Name.ToString();
	if (const bool* Existing = MenuController->GameFacts.Find(Key); Existing && *Existing == bValue)
	{
		return;
	}
	MenuController->GameFacts.Add(Key, bValue);
	const UTavroSettingsSubsystem* Settings = UTavroSettingsSubsystem::Get();
	FZQRuntime* Runtime = Settings ? Settings->GetRuntime().Get() : nullptr;
	if (!Runtime)
	{
		return;
	}
	for (ULocalPlayer* Player : GetGameInstance()->GetLocalPlayers())
	{
		if (Runtime->FindPlayerStore(Player))
		{
			Runtime->SetPlayerFact(Player, TEXT("game.") + Key, zq::Value::FromBool(bValue));
		}
	}
	Runtime->OnValuesChanged().Broadcast();
}

void UTavroMenuSubsystem::ShowLoadingScreen(FText /*Reason*/)
{
	if (MenuController.IsValid() && MenuController->SetLoadingScreenShown(true))
	{
		OnLoadingScreenVisibilityChanged.Broadcast(true);
	}
}

bool UTavroMenuSubsystem::ShowMainMenu()
{
	ULocalPlayer* First = MenuController ? MenuController->GetFirstLocalPlayer() : nullptr;
	UTavroSettingsPlayerSubsystem* Subsystem = First ? UTavroSettingsPlayerSubsystem::Get(First) : nullptr;
	return Subsystem && Subsystem->OpenMainMenu();
}

void UTavroMenuSubsystem::StartPlaying()
{
	if (MenuController)
	{
		MenuController->Play(MenuController->GetFirstLocalPlayer());
	}
}

bool UTavroMenuSubsystem::StepMenuItem(FName ItemId, int32 Direction, APlayerController* Player)
{
	return StepMenuItemForPlayer(ItemId, Direction, FindOwnPlayer(Player));
}
