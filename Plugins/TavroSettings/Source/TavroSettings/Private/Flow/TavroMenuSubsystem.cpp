// The menu subsystem: its menu controller, the game's facts and whether the game shows its loading
// screen. Until the menu flow and the loading-screen bridge serve the other calls each answers its
// fallback: false, empty or the default value.
#include "TavroMenuSubsystem.h"

#include "Engine/GameInstance.h"
#include "Flow/ZQMenuController.h"
#include "Flow/ZQTravelFade.h"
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

void UTavroMenuSubsystem::QuitGame(bool /*bConfirm*/)
{
}

void UTavroMenuSubsystem::RemoveLoadingScreenHold(UObject* /*Holder*/)
{
}

void UTavroMenuSubsystem::ReturnToMainMenu(bool /*bConfirm*/)
{
}

bool UTavroMenuSubsystem::RunMenuItem(FName /*ItemId*/, APlayerController* /*Player*/)
{
	return false;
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
	return false;
}

void UTavroMenuSubsystem::StartPlaying()
{
}

bool UTavroMenuSubsystem::StepMenuItem(FName /*ItemId*/, int32 /*Direction*/, APlayerController* /*Player*/)
{
	return false;
}

bool UTavroMenuSubsystem::IsTravelFadeActive() const
{
	const FZQTravelFade* Fade = MenuController ? MenuController->GetTravelFade() : nullptr;
	return Fade && Fade->GetState() != FZQTravelFade::EState::Idle;
}
