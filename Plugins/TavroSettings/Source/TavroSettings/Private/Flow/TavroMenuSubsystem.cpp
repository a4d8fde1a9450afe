// The menu subsystem: its menu controller, the menus' items and titles, running and stepping them,
// quitting and returning, the game's facts and the loading-screen functions, which reach the
// loading-screen plugin while a provider is present.
#include "TavroMenuSubsystem.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Flow/ZQLoadingScreen.h"
#include "Flow/ZQLoadingScreenWatch.h"
#include "Flow/ZQMenuController.h"
#include "Flow/ZQMenus.h"
#include "Flow/ZQPauseNotices.h"
#include "GameFramework/PlayerController.h"
#include "Players/ZQPlayerScreens.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsSubsystem.h"

namespace
{
	// The subsystem as its controller sees it; nothing once the subsystem is gone.
	class FZQMenuOwnerLink final : public IZQMenuOwner
	{
	public:
		// The controller is given this link and not the subsystem, so a call that arrives after
		// the subsystem is gone finds an empty weak pointer and does nothing.
		explicit FZQMenuOwnerLink(UTavroMenuSubsystem* InSubsystem) : Subsystem(InSubsystem) {}

		UGameInstance* GetGameInstance() const override
		{
			const UTavroMenuSubsystem* Live = Subsystem.Get();
			return Live ? Live->GetGameInstance() : nullptr;
		}
		// Each notification is passed on to the subsystem's delegate of the same purpose, and
		// dropped if the subsystem no longer exists.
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
		// Weak, because the subsystem owns this link; the link must neither keep it alive nor
		// point at freed memory.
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
		// A controller can belong to another game instance in the same process, as with several
		// play sessions in the editor. Its player is ignored so that one game's menu does not act
		// for another's player.
		if (Player && Player->GetGameInstance() == GameInstance)
		{
			return Player;
		}
		return GameInstance->GetFirstGamePlayer();
	}
}

// A dedicated server has no menus and gets no subsystem, so callers of Get must handle null there.
bool UTavroMenuSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const UGameInstance* GameInstance = Cast<UGameInstance>(Outer);
	return GameInstance && !GameInstance->IsDedicatedServerInstance();
}

void UTavroMenuSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	// The link is created first because the controller takes it by reference, and it has to
	// outlive the controller.
	OwnerLink = MakeShared<FZQMenuOwnerLink>(this);
	MenuController = MakeShared<FZQMenuController>(*OwnerLink);
	MenuController->BindWorldEvents();
	const TWeakObjectPtr<UTavroMenuSubsystem> WeakThis(this);
	// The callback holds the subsystem weakly, so a late visibility change after its destruction
	// is ignored.
	LoadingScreenWatch = MakeShared<FZQLoadingScreenWatch>(GetGameInstance(), [WeakThis](bool bVisible) {
		UTavroMenuSubsystem* Menus = WeakThis.Get();
		if (!Menus)
		{
			return;
		}
		// What follows the loading screen every frame (the FPS counter) asks again after a change.
		if (Menus->MenuController.IsValid())
		{
			// The controller learns of the change before the delegate fires, so listeners that
			// query it see the new state.
			Menus->MenuController->SetLoadingScreenShown(bVisible);
		}
		Menus->OnLoadingScreenVisibilityChanged.Broadcast(bVisible);
	});
	// Started once the controller exists, so a change reported straight away can already reach it.
	LoadingScreenWatch->Start();
	// The event is shared between game instances, so the handler must compare the instance before
	// updating the notices.
	PauseUpdatedHandle = FZQPlayerScreens::OnPauseUpdated().AddWeakLambda(this, [this](UGameInstance* GameInstance) {
		if (GameInstance == GetGameInstance())
		{
			ZQPauseNotices::UpdatePausedByNotice(GameInstance);
		}
	});
}

// Undoes Initialize from the outside in: the pause hook and the watch go first, since they call
// into this object, and then the controller. The owner link is not reset here, so the controller's
// reference stays valid during Teardown.
void UTavroMenuSubsystem::Deinitialize()
{
	FZQPlayerScreens::OnPauseUpdated().Remove(PauseUpdatedHandle);
	PauseUpdatedHandle.Reset();
	if (LoadingScreenWatch.IsValid())
	{
		LoadingScreenWatch->Stop();
		LoadingScreenWatch.Reset();
	}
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

// A context object without a world gives null quietly, as does a missing engine or context.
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

// Without a loading-screen provider the hold is not remembered for later; the call only warns.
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
	// Starts at 0, which is the answer when the call below leaves it untouched. Its result is not
	// checked, so the caller cannot tell that case from a real phase 0.
	uint8 Phase = 0;
	ZQLoadingScreen::CallGetPhase(GetGameInstance(), Phase);
	return Phase;
}

ETavroSettingsLoadingPhase UTavroMenuSubsystem::GetLoadingScreenPhase() const
{
	uint8 Phase = 0;
	// The result is checked here, so a failed call reads as Hidden and does not depend on how a
	// raw 0 would be converted.
	return ZQLoadingScreen::CallGetPhase(GetGameInstance(), Phase) ? ZQLoadingScreen::ToPhase(Phase) : ETavroSettingsLoadingPhase::Hidden;
}

TArray<FTavroMenuItemView> UTavroMenuSubsystem::GetMenuItems(ETavroScreen Menu, APlayerController* Player) const
{
	// The controller test is folded into the runtime lookup: past the null check below, both are
	// known to exist.
	FZQRuntime* Runtime = MenuController ? UTavroSettingsSubsystem::GetStartedRuntime() : nullptr;
	if (!Runtime)
	{
		return {};
	}
	ULocalPlayer* LocalPlayer = FindMenuPlayer(GetGameInstance(), Player);
	if (LocalPlayer)
	{
		// The player's facts are brought up to date before the build, so the items reflect the
		// state at this call.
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
		// Same order as in GetMenuItems, so title and items rest on equally fresh facts.
		MenuController->UpdatePlayerFacts(LocalPlayer);
	}
	return ZQMenus::BuildMenuTitle(Runtime, Menu, LocalPlayer, false);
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
	// Both the call and its answer must be true, so a missing provider reads as not visible.
	return ZQLoadingScreen::CallIsVisible(GetGameInstance(), bVisible) && bVisible;
}

void UTavroMenuSubsystem::QuitGame(bool bConfirm)
{
	if (MenuController)
	{
		MenuController->Quit(MenuController->GetFirstLocalPlayer(), bConfirm);
	}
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

void UTavroMenuSubsystem::ReturnToMainMenu(bool bConfirm)
{
	if (!MenuController)
	{
		return;
	}
	// Without confirmation the return starts at once; otherwise it waits for the callback at the
	// end.
	if (!bConfirm)
	{
		MenuController->ReturnToMainMenu();
		return;
	}
	const UWorld* World = GetGameInstance()->GetWorld();
	// A host or a client is asked about leaving the game, a standalone player about going to the
	// main menu. A missing world counts as standalone.
	const bool bNetworked = World && World->GetNetMode() != NM_Standalone;
	FText Question;
	FText ConfirmLabel;
	bool bDestructive = true;
	MenuController->GetConfirmTexts(bNetworked ? TEXT("pause.leave_game") : TEXT("pause.main_menu"), Question, ConfirmLabel, bDestructive);
	const TWeakObjectPtr<UTavroMenuSubsystem> WeakThis(this);
	// The answer can come much later, so the callback looks up the subsystem and its controller
	// again and does nothing if either is gone.
	MenuController->ShowConfirmation(MenuController->GetFirstLocalPlayer(), Question, MenuController->HostWarning(), ConfirmLabel, bDestructive, [WeakThis]() {
		const UTavroMenuSubsystem* This = WeakThis.Get();
		if (FZQMenuController* Controller = This ? This->GetMenuController() : nullptr)
		{
			Controller->ReturnToMainMenu();
		}
	});
}

// A null controller or one from another game instance becomes a null player here, and
// RunMenuItemForPlayer then uses the first local player.
bool UTavroMenuSubsystem::RunMenuItem(FName ItemId, APlayerController* Player)
{
	return RunMenuItemForPlayer(ItemId, FindOwnPlayer(Player));
}

bool UTavroMenuSubsystem::RunMenuItemForPlayer(FName ItemId, ULocalPlayer* Player)
{
	// Refused while the travel fade covers the screen, so a press cannot start a second action
	// during travel.
	if (!MenuController || MenuController->IsTravelFadeCovering())
	{
		return false;
	}
	return MenuController->RunItem(ItemId, Player ? Player : MenuController->GetFirstLocalPlayer());
}

bool UTavroMenuSubsystem::StepMenuItemForPlayer(FName ItemId, int32 Direction, ULocalPlayer* Player)
{
	// Steps obey the same rule as runs: none are taken behind the travel fade.
	if (!MenuController || MenuController->IsTravelFadeCovering())
	{
		return false;
	}
	return MenuController->StepItem(ItemId, Direction, Player ? Player : MenuController->GetFirstLocalPlayer());
}

// Unlike FindMenuPlayer this has no fallback; null leaves the choice to the caller.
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
	// An unchanged value returns early and sends no broadcast. A fact set to false for the first
	// time is not yet in the map, so it is still stored and announced.
	if (const bool* Existing = MenuController->GameFacts.Find(Key); Existing && *Existing == bValue)
	{
		return;
	}
	// Stored before the runtime is looked up, so a fact set while there is no runtime is kept in
	// the controller.
	MenuController->GameFacts.Add(Key, bValue);
	const UTavroSettingsSubsystem* Settings = UTavroSettingsSubsystem::Get();
	FZQRuntime* Runtime = Settings ? Settings->GetRuntime().Get() : nullptr;
	if (!Runtime)
	{
		return;
	}
	for (ULocalPlayer* Player : GetGameInstance()->GetLocalPlayers())
	{
		// Only players that already have a store in the runtime can take the fact. A fact named
		// "has_save" reaches them as "game.has_save".
		if (Runtime->FindPlayerStore(Player))
		{
			Runtime->SetPlayerFact(Player, TEXT("game.") + Key, zq::Value::FromBool(bValue));
		}
	}
	// Sent once after the loop, so listeners see every player updated and are not called for each
	// one.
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

// False when there is no controller, no local player or no player subsystem, as well as when
// OpenMainMenu itself declines.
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
		// Acts for the first local player, since the call names none.
		MenuController->Play(MenuController->GetFirstLocalPlayer());
	}
}

bool UTavroMenuSubsystem::StepMenuItem(FName ItemId, int32 Direction, APlayerController* Player)
{
	// Goes through the same ownership check as RunMenuItem, so a controller from another game
	// instance steps the item for the first local player.
	return StepMenuItemForPlayer(ItemId, Direction, FindOwnPlayer(Player));
}
