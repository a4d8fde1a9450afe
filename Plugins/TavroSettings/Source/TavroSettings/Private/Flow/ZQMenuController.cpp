// The menu controller: its bindings and ticker, the players' net and game facts, the decision a
// world takes when it begins play and the pending action that opens the main menu, announces play
// or shows a failure once the world's first player is ready.
#include "Flow/ZQMenuController.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Flow/ZQLoadingScreen.h"
#include "Flow/ZQMenuFacts.h"
#include "Flow/ZQMenus.h"
#include "Flow/ZQTravelFade.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "Runtime/ZQEngineRuntime.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsSubsystem.h"
#include "UObject/UObjectGlobals.h"

namespace ZQMenuFacts
{
	void PublishProjectFlags()
	{
		if (FZQRuntime* Runtime = ZQEngineRuntime::Find())
		{
			Runtime->PublishMenuFlags();
		}
	}
}

uint32 FZQMenuController::LoadingScreenStamp = 0;

// A controller that comes or goes changes what a game instance answers: the stamp moves too.
FZQMenuController::FZQMenuController(IZQMenuOwner& InOwner) : Owner(&InOwner)
{
	++LoadingScreenStamp;
}

FZQMenuController::~FZQMenuController()
{
	// Repeats the first step of Teardown, so the registry's raw pointer goes even when Teardown
	// did not run. Unregistering a second time finds no entry and does nothing.
	ZQMenuFlow::Unregister(this);
	++LoadingScreenStamp;
}

UGameInstance* FZQMenuController::GetGameInstance() const
{
	return Owner ? Owner->GetGameInstance() : nullptr;
}

bool FZQMenuController::SetLoadingScreenShown(bool bShown)
{
	// An unchanged value leaves the stamp alone, so code that compares stamps each frame is not
	// made to ask again.
	if (bLoadingScreenShown == bShown)
	{
		return false;
	}
	bLoadingScreenShown = bShown;
	++LoadingScreenStamp;
	return true;
}

void FZQMenuController::BindWorldEvents()
{
	// Destroys an earlier fade before a new one is built; assigning the new one directly would
	// have both alive for a moment.
	TravelFade.Reset();
	if (UGameInstance* GameInstance = GetGameInstance())
	{
		TravelFade = MakeUnique<FZQTravelFade>(*GameInstance);
	}

	// AddRaw keeps a bare pointer and neither holds the controller nor notices its end, so
	// Teardown must remove these bindings through the handles stored here.
	MapLoadStartHandle = FCoreUObjectDelegates::PreLoadMapWithContext.AddRaw(this, &FZQMenuController::HandleMapLoadStart);
	MapLoadedHandle = FCoreUObjectDelegates::PostLoadMapWithWorld.AddRaw(this, &FZQMenuController::HandleMapLoaded);
	SeamlessTravelHandle = FWorldDelegates::OnSeamlessTravelStart.AddRaw(this, &FZQMenuController::HandleSeamlessTravelStart);
	if (GEngine)
	{
		NetworkFailureHandle = GEngine->OnNetworkFailure().AddRaw(this, &FZQMenuController::HandleNetworkFailure);
		TravelFailureHandle = GEngine->OnTravelFailure().AddRaw(this, &FZQMenuController::HandleTravelFailure);
	}

	const UTavroSettingsSubsystem* Settings = UTavroSettingsSubsystem::Get();
	if (const TSharedPtr<FZQRuntime> SettingsRuntime = Settings ? Settings->GetRuntime() : nullptr)
	{
		// The stored handle belongs to the previous runtime, so it has to be used before the next
		// lines overwrite both.
		if (const TSharedPtr<FZQRuntime> Previous = Runtime.Pin())
		{
			Previous->OnRecipesReloaded().Remove(RecipesReloadedHandle);
		}
		Runtime = SettingsRuntime;
		RecipesReloadedHandle = SettingsRuntime->OnRecipesReloaded().AddStatic(&ZQMenuFacts::PublishProjectFlags);
	}
	// The binding above answers later reloads only; this call publishes the flags as they stand
	// now.
	ZQMenuFacts::PublishProjectFlags();

	// Removing an earlier ticker first keeps a repeated call from ticking twice per frame. AsWeak
	// needs the controller to be owned by a shared pointer already, so none of this can move into
	// the constructor.
	FTSTicker::RemoveTicker(TickerHandle);
	TickerHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("TavroSettings.MenuController"), 0.0f, [WeakThis = AsWeak()](float) {
		if (const TSharedPtr<FZQMenuController> Controller = WeakThis.Pin())
		{
			Controller->Tick();
		}
		// True keeps the ticker registered; false would end it after one call.
		return true;
	});
	ZQMenuFlow::Register(GetGameInstance(), this);
}

bool FZQMenuController::IsTravelFadeActive() const
{
	return TravelFade && TravelFade->GetState() != FZQTravelFade::EState::Idle;
}

bool FZQMenuController::IsTravelFadeCovering() const
{
	// Narrower than IsTravelFadeActive: in any other state but Idle the fade is active without
	// covering, and Play is no longer held back.
	return TravelFade && (TravelFade->GetState() == FZQTravelFade::EState::FadingOut || TravelFade->GetState() == FZQTravelFade::EState::HeldBlack);
}

void FZQMenuController::Teardown()
{
	// Goes first, so that Find stops handing out this controller before its parts are taken down.
	ZQMenuFlow::Unregister(this);
	FTSTicker::RemoveTicker(TickerHandle);
	TickerHandle.Reset();
	FCoreUObjectDelegates::PreLoadMapWithContext.Remove(MapLoadStartHandle);
	FCoreUObjectDelegates::PostLoadMapWithWorld.Remove(MapLoadedHandle);
	FWorldDelegates::OnSeamlessTravelStart.Remove(SeamlessTravelHandle);
	if (GEngine)
	{
		GEngine->OnNetworkFailure().Remove(NetworkFailureHandle);
		GEngine->OnTravelFailure().Remove(TravelFailureHandle);
	}
	if (const TSharedPtr<FZQRuntime> Bound = Runtime.Pin())
	{
		Bound->OnRecipesReloaded().Remove(RecipesReloadedHandle);
	}
	MapLoadStartHandle.Reset();
	MapLoadedHandle.Reset();
	SeamlessTravelHandle.Reset();
	NetworkFailureHandle.Reset();
	TravelFailureHandle.Reset();
	RecipesReloadedHandle.Reset();
	Runtime.Reset();
	Pending = FZQPendingWorldAction();
	if (TravelFade)
	{
		TravelFade->End();
		TravelFade.Reset();
	}
}

bool FZQMenuController::Tick()
{
	// The fade advances first, then the facts are brought up to date, so that a main menu opened
	// by the pending action reads current ones.
	if (TravelFade)
	{
		TravelFade->Tick();
	}
	SyncPlayers(false);
	if (Pending.bPending)
	{
		ProcessPendingWorldAction();
	}
	return true;
}

void FZQMenuController::SyncPlayers(bool bForce)
{
	UGameInstance* GameInstance = GetGameInstance();
	if (!GameInstance)
	{
		return;
	}
	const UWorld* World = GameInstance->GetWorld();
	const ENetMode WorldNetMode = World ? World->GetNetMode() : NM_Standalone;
	// The first call always counts as a change. NetMode starts as standalone, so without
	// bNetModeKnown a standalone world would look unchanged.
	const bool bNetModeChanged = !bNetModeKnown || WorldNetMode != NetMode;
	NetMode = WorldNetMode;
	bNetModeKnown = true;

	PublishedPlayers.RemoveAll([](const TWeakObjectPtr<ULocalPlayer>& Player) { return !Player.IsValid(); });
	bool bPublished = false;
	for (ULocalPlayer* Player : GameInstance->GetLocalPlayers())
	{
		if (!Player)
		{
			continue;
		}
		const bool bKnown = PublishedPlayers.Contains(Player);
		if (!bForce && !bNetModeChanged && bKnown)
		{
			continue;
		}
		// Only a player whose facts were set is recorded. One without a store entry yet stays
		// unknown and is tried again on the next tick.
		if (UpdatePlayerFacts(Player))
		{
			if (!bKnown)
			{
				PublishedPlayers.Add(Player);
			}
			bPublished = true;
		}
	}
	// One broadcast after the loop serves all players, and only a new net mode causes it.
	if (bPublished && bNetModeChanged)
	{
		if (FZQRuntime* Live = ZQEngineRuntime::Find())
		{
			Live->OnValuesChanged().Broadcast();
		}
	}
}

bool FZQMenuController::UpdatePlayerFacts(ULocalPlayer* Player) const
{
	FZQRuntime* Live = ZQEngineRuntime::Find();
	if (!Live || !Live->FindPlayerStore(Player))
	{
		return false;
	}
	// These facts come from the NetMode member, which SyncPlayers sets before calling here. On a
	// listen server only net.host is true; on a dedicated server all three are false.
	Live->SetPlayerFact(Player, TEXT("net.standalone"), zq::Value::FromBool(NetMode == NM_Standalone));
	Live->SetPlayerFact(Player, TEXT("net.client"), zq::Value::FromBool(NetMode == NM_Client));
	Live->SetPlayerFact(Player, TEXT("net.host"), zq::Value::FromBool(NetMode == NM_ListenServer));
	for (const TPair<FString, bool>& Fact : GameFacts)
	{
		Live->SetPlayerFact(Player, TEXT("game.") + Fact.Key, zq::Value::FromBool(Fact.Value));
	}
	return true;
}

void FZQMenuController::HandleWorldBeginPlay(UWorld& World)
{
	// Two missing game instances would compare equal, so the second test is needed to turn that
	// case away.
	if (World.GetGameInstance() != GetGameInstance() || !GetGameInstance())
	{
		return;
	}
	const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
	const FString MapName = ZQMenus::PackageNameOf(World);
	FZQWorldFacts Facts;
	Facts.bMainMenu = UTavroSettingsProjectSettings::IsMainMenuEnabled();
	Facts.bMainMenuInEditor = Settings && Settings->bMainMenuInEditor;
	Facts.bMainMenuMapSet = Settings && !Settings->MainMenuMap.GetLongPackageName().IsEmpty();
	// bMainMenuMapSet is true only with settings present, so it also guards the Settings pointer
	// used after it.
	Facts.bOnMainMenuMap = Facts.bMainMenuMapSet && MapName.Equals(Settings->MainMenuMap.GetLongPackageName(), ESearchCase::IgnoreCase);
	Facts.bClient = World.GetNetMode() == NM_Client;
	Facts.bDedicatedServer = World.GetNetMode() == NM_DedicatedServer;
	Facts.bEditorWorld = World.WorldType == EWorldType::PIE;

	// StartupMap is a fallback for returning to the main menu. A client records nothing here, so
	// its StartupMap stays as it was.
	if (!Flags.bWorldBegun && !Facts.bClient)
	{
		StartupMap = MapName;
	}
	const FZQWorldDecision Decision = Flags.DecideForWorld(Facts);
	// Forced, because players already known would otherwise be skipped when the net mode is the
	// same as in the last world. It runs before the owner hears that the travel finished, so its
	// listeners find current facts.
	SyncPlayers(true);
	if (Decision.bTravelFinished && Owner)
	{
		Owner->NotifyTravelFinished();
	}
	if (TravelFade)
	{
		TravelFade->HandleWorldBeginPlay(&World);
	}

	// Starting from a fresh record also resets ReadyFrames and RetryStart, so no count or retry
	// time carries over from the previous world.
	Pending = FZQPendingWorldAction();
	Pending.World = &World;
	Pending.bOpenMainMenu = Decision.bOpenMainMenu;
	Pending.bAnnouncePlay = Decision.bAnnouncePlay;
	Pending.bShowFailure = Decision.bShowFailure;
	// Copied before the member is emptied below, so one failure's text reaches one world only.
	Pending.Message = FailureMessage;
	Pending.bPending = Pending.bOpenMainMenu || Pending.bAnnouncePlay || Pending.bShowFailure;
	FailureMessage = FText::GetEmpty();
}

ULocalPlayer* FZQMenuController::GetFirstLocalPlayer() const
{
	const UGameInstance* GameInstance = GetGameInstance();
	return GameInstance ? GameInstance->GetFirstGamePlayer() : nullptr;
}

bool FZQMenuController::IsLoadingScreenInTheWay() const
{
	return ZQLoadingScreen::IsOpeningOrCovering(GetGameInstance());
}

void FZQMenuController::ProcessPendingWorldAction()
{
	const UGameInstance* GameInstance = GetGameInstance();
	UWorld* World = Pending.World.Get();
	// An action belongs to the world it was made for; once that world is gone, replaced or tearing
	// down, the action is dropped and not carried over.
	if (!World || !GameInstance || GameInstance->GetWorld() != World || World->bIsTearingDown)
	{
		Pending = FZQPendingWorldAction();
		return;
	}
	ULocalPlayer* Player = GetFirstLocalPlayer();
	APlayerController* Controller = Player ? Player->PlayerController.Get() : nullptr;
	if (!IsValid(Controller) || Controller->IsActorBeingDestroyed() || Controller->GetWorld() != World)
	{
		// The ready ticks must be consecutive, so losing the controller starts the count again.
		Pending.ReadyFrames = 0;
		return;
	}
	// The first ready tick raises the count to 1 and returns, the second reaches 2 and goes on.
	// Later ticks pass as well, which lets a waiting main menu be tried on each of them.
	if (++Pending.ReadyFrames < 2)
	{
		return;
	}

	if (Pending.bAnnouncePlay)
	{
		// Cleared before anything below can return early; otherwise play would be announced again
		// on each tick the main menu waits.
		Pending.bAnnouncePlay = false;
		if (Owner)
		{
			Owner->NotifyPlay(Controller);
		}
	}
	UTavroSettingsPlayerSubsystem* Screens = UTavroSettingsPlayerSubsystem::Get(Player);
	if (Pending.bOpenMainMenu)
	{
		// Waiting here does not start the retry clock, so a long loading screen uses up none of
		// MainMenuRetrySeconds.
		if (IsLoadingScreenInTheWay())
		{
			return;
		}
		// A main menu that is already open counts as success.
		if (Screens && (Screens->IsScreenOpen(ETavroScreen::MainMenu) || Screens->OpenMainMenu()))
		{
			Pending.bOpenMainMenu = false;
		}
		else
		{
			const double Now = FPlatformTime::Seconds();
			// Zero means no refusal yet. With a first refusal at 100.0 seconds, each tick tries
			// again until 110.0, when the menu is given up and the failure toast below still gets
			// its turn.
			if (Pending.RetryStart <= 0.0)
			{
				Pending.RetryStart = Now;
			}
			if (Now - Pending.RetryStart < MainMenuRetrySeconds)
			{
				return;
			}
			Pending.bOpenMainMenu = false;
		}
	}
	// Reached only once the main menu has opened or been given up, so the toast never comes before
	// it. The record is cleared afterwards whether or not a toast was shown.
	if (Pending.bShowFailure && !Pending.Message.IsEmpty() && Screens)
	{
		FTavroToast Toast;
		Toast.Message = Pending.Message;
		Toast.Kind = ETavroToastKind::Error;
		Toast.DurationSeconds = 0.0f;
		Screens->ShowToast(Toast);
	}
	Pending = FZQPendingWorldAction();
}
