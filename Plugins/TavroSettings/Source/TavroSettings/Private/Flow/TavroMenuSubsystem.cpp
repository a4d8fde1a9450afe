// The menu subsystem: its menu controller, the game's facts and the loading-screen functions,
// which reach the loading-screen plugin while a provider is present. Until the menu flow serves
// the other calls each answers its fallback: false, empty or the default value.
#include "TavroMenuSubsystem.h"

#include "Engine/GameInstance.h"
#include "Flow/ZQLoadingScreen.h"
#include "Flow/ZQLoadingScreenWatch.h"
#include "Flow/ZQMenuController.h"
#include "Flow/ZQPauseNotices.h"
#include "Players/ZQPlayerScreens.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsSubsystem.h"

void UTavroMenuSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	MenuController = MakeShared<FZQMenuController>(*GetGameInstance());
	MenuController->BindWorldEvents();
	const TWeakObjectPtr<UTavroMenuSubsystem> WeakThis(this);
	LoadingScreenWatch = MakeShared<FZQLoadingScreenWatch>(GetGameInstance(), [WeakThis](bool bVisible) {
		UTavroMenuSubsystem* Menus = WeakThis.Get();
		if (!Menus)
		{
			return;
		}
		// What follows the loading screen every frame (the FPS counter) asks again after a change.
		if (Menus->MenuController.IsValid())
		{
			Menus->MenuController->SetLoadingScreenShown(bVisible);
		}
		Menus->OnLoadingScreenVisibilityChanged.Broadcast(bVisible);
	});
	LoadingScreenWatch->Start();
	PauseUpdatedHandle = FZQPlayerScreens::OnPauseUpdated().AddWeakLambda(this, [this](UGameInstance* GameInstance) {
		if (GameInstance == GetGameInstance())
		{
			ZQPauseNotices::UpdatePausedByNotice(GameInstance);
		}
	});
}

void UTavroMenuSubsystem::Deinitialize()
{
	FZQPlayerScreens::OnPauseUpdated().Remove(PauseUpdatedHandle);
	PauseUpdatedHandle.Reset();
	if (LoadingScreenWatch.IsValid())
	{
		LoadingScreenWatch->Stop();
		LoadingScreenWatch.Reset();
	}
	MenuController.Reset();
	Super::Deinitialize();
}

void UTavroMenuSubsystem::AddLoadingScreenHold(UObject* Holder, FString Reason)
{
	if (ZQLoadingScreen::IsAvailable())
	{
		ZQLoadingScreen::CallAddHold(Holder, Reason);
	}
	else
	{
		ZQLoadingScreen::WarnNoProvider();
	}
}

uint8 UTavroMenuSubsystem::GetLoadingPhase() const
{
	uint8 Phase = 0;
	ZQLoadingScreen::CallGetPhase(GetGameInstance(), Phase);
	return Phase;
}

ETavroSettingsLoadingPhase UTavroMenuSubsystem::GetLoadingScreenPhase() const
{
	uint8 Phase = 0;
	return ZQLoadingScreen::CallGetPhase(GetGameInstance(), Phase) ? ZQLoadingScreen::ToPhase(Phase) : ETavroSettingsLoadingPhase::Hidden;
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
	if (ZQLoadingScreen::IsAvailable())
	{
		ZQLoadingScreen::CallHide(GetGameInstance());
	}
	else
	{
		ZQLoadingScreen::WarnNoProvider();
	}
}

bool UTavroMenuSubsystem::IsLoadingScreenVisible() const
{
	bool bVisible = false;
	return ZQLoadingScreen::CallIsVisible(GetGameInstance(), bVisible) && bVisible;
}

void UTavroMenuSubsystem::QuitGame(bool /*bConfirm*/)
{
}

void UTavroMenuSubsystem::RemoveLoadingScreenHold(UObject* Holder)
{
	if (ZQLoadingScreen::IsAvailable())
	{
		ZQLoadingScreen::CallRemoveHold(Holder);
	}
	else
	{
		ZQLoadingScreen::WarnNoProvider();
	}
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

void UTavroMenuSubsystem::ShowLoadingScreen(FText Reason)
{
	if (ZQLoadingScreen::IsAvailable())
	{
		ZQLoadingScreen::CallShow(GetGameInstance(), Reason);
	}
	else
	{
		ZQLoadingScreen::WarnNoProvider();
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
