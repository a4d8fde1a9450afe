// The menu subsystem: its menu controller, the menus' items and titles, the game's facts and
// whether the game shows its loading screen. Until the menu flow and the loading-screen bridge
// serve the other calls each answers its fallback: false, empty or the default value.
#include "TavroMenuSubsystem.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Flow/ZQMenuController.h"
#include "Flow/ZQMenus.h"
#include "GameFramework/PlayerController.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsSubsystem.h"

namespace
{
	// The subsystem as its controller sees it; nothing once the subsystem is gone.
	class FZQMenuOwnerLink final : public IZQMenuOwner
	{
	public:
		explicit FZQMenuOwnerLink(UTavroMenuSubsystem* InSubsystem) : Subsystem(InSubsystem) {}

		UGameInstance* GetGameInstance() const override
		{
			const UTavroMenuSubsystem* Live = Subsystem.Get();
			return Live ? Live->GetGameInstance() : nullptr;
		}
		void NotifyPlay(APlayerController* Player) override
		{
			if (UTavroMenuSubsystem* Live = Subsystem.Get())
			{
				Live->OnPlay.Broadcast(Player);
			}
		}
		void NotifyMenuEvent(FName EventName, APlayerController* Player) override
		{
			if (UTavroMenuSubsystem* Live = Subsystem.Get())
			{
				Live->OnMenuEvent.Broadcast(EventName, Player);
			}
		}
		void NotifyTravelStarted(bool bSeamless) override
		{
			if (UTavroMenuSubsystem* Live = Subsystem.Get())
			{
				Live->OnTravelStarted.Broadcast(bSeamless);
			}
		}
		void NotifyTravelFinished() override
		{
			if (UTavroMenuSubsystem* Live = Subsystem.Get())
			{
				Live->OnTravelFinished.Broadcast();
			}
		}
		void NotifyConnectionLost(const FText& Reason) override
		{
			if (UTavroMenuSubsystem* Live = Subsystem.Get())
			{
				Live->OnConnectionLost.Broadcast(Reason);
			}
		}

	private:
		TWeakObjectPtr<UTavroMenuSubsystem> Subsystem;
	};

	// The player controller's local player when it belongs to the game instance, else the game
	// instance's first local player.
	ULocalPlayer* FindMenuPlayer(const UGameInstance* GameInstance, const APlayerController* Controller)
	{
		if (!GameInstance)
		{
			return nullptr;
		}
		ULocalPlayer* Player = Controller ? Controller->GetLocalPlayer() : nullptr;
		if (Player && Player->GetGameInstance() == GameInstance)
		{
			return Player;
		}
		return GameInstance->GetFirstGamePlayer();
	}
}

bool UTavroMenuSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const UGameInstance* GameInstance = Cast<UGameInstance>(Outer);
	return GameInstance && !GameInstance->IsDedicatedServerInstance();
}

void UTavroMenuSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	OwnerLink = MakeShared<FZQMenuOwnerLink>(this);
	MenuController = MakeShared<FZQMenuController>(*OwnerLink);
	MenuController->BindWorldEvents();
}

void UTavroMenuSubsystem::Deinitialize()
{
	if (MenuController)
	{
		MenuController->Teardown();
		MenuController.Reset();
	}
	Super::Deinitialize();
}

UTavroMenuSubsystem* UTavroMenuSubsystem::Get(const UGameInstance* GameInstance)
{
	return GameInstance ? GameInstance->GetSubsystem<UTavroMenuSubsystem>() : nullptr;
}

UTavroMenuSubsystem* UTavroMenuSubsystem::GetForContext(const UObject* ContextObject)
{
	const UWorld* World = GEngine && ContextObject ? GEngine->GetWorldFromContextObject(ContextObject, EGetWorldErrorMode::ReturnNull) : nullptr;
	return Get(World ? World->GetGameInstance() : nullptr);
}

void UTavroMenuSubsystem::HandleWorldBeginPlay(UWorld& World)
{
	if (MenuController)
	{
		MenuController->HandleWorldBeginPlay(World);
	}
}

bool UTavroMenuSubsystem::IsTravelFadeActive() const
{
	return MenuController && MenuController->IsTravelFadeActive();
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

TArray<FTavroMenuItemView> UTavroMenuSubsystem::GetMenuItems(ETavroScreen Menu, APlayerController* Player) const
{
	FZQRuntime* Runtime = MenuController ? UTavroSettingsSubsystem::GetStartedRuntime() : nullptr;
	if (!Runtime)
	{
		return {};
	}
	ULocalPlayer* LocalPlayer = FindMenuPlayer(GetGameInstance(), Player);
	if (LocalPlayer)
	{
		MenuController->UpdatePlayerFacts(LocalPlayer);
	}
	return ZQMenus::BuildMenuItems(Runtime, Menu, LocalPlayer);
}

FText UTavroMenuSubsystem::GetMenuTitle(ETavroScreen Menu, APlayerController* Player) const
{
	FZQRuntime* Runtime = MenuController ? UTavroSettingsSubsystem::GetStartedRuntime() : nullptr;
	if (!Runtime)
	{
		return {};
	}
	ULocalPlayer* LocalPlayer = FindMenuPlayer(GetGameInstance(), Player);
	if (LocalPlayer)
	{
		MenuController->UpdatePlayerFacts(LocalPlayer);
	}
	return ZQMenus::BuildMenuTitle(Runtime, Menu, LocalPlayer, false);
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
