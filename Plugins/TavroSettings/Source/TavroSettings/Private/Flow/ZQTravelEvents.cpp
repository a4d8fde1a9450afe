// The menu flow's side of map changes and failures: pending values, closing menus for a travel,
// and the failure's world and message.
#include "Flow/ZQTravelEvents.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/NetDriver.h"
#include "Engine/PendingNetGame.h"
#include "Engine/World.h"
#include "Flow/ZQLoadingScreen.h"
#include "Flow/ZQTravelFade.h"
#include "GameMapsSettings.h"
#include "Players/ZQDialogQueue.h"
#include "Players/ZQPlayerScreens.h"
#include "Runtime/ZQEngineRuntime.h"
#include "Runtime/ZQRuntime.h"
#include "Screens/ZQScreen.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "UObject/Package.h"

namespace ZQTravelEvents
{
	// Cleans up shared display changes first, then each player's own pending values. It needs the
	// runtime and the game instance and does nothing when either is absent.
	void DiscardPendingBeforeTravel(UGameInstance* GameInstance)
	{
		FZQRuntime* Runtime = ZQEngineRuntime::Find();
		if (!Runtime || !GameInstance)
		{
			return;
		}
		const TArray<ULocalPlayer*>& Players = GameInstance->GetLocalPlayers();
		// With no local players the left side of the "or" is already true, so Players[0] is never
		// read from an empty list and the revert still goes ahead.
		if (Runtime->GetDisplayConfirmation().bWaiting && (Players.Num() == 0 || Runtime->CanPlayerEditSharedValues(Players[0])))
		{
			Runtime->RevertDisplayChanges();
		}
		// The loop walks a copy, so it stays valid if a call inside it changes the game instance's
		// player list.
		for (ULocalPlayer* Player : TArray<ULocalPlayer*>(Players))
		{
			// Asked before the discard, because only a player who had pending values gets the
			// toast.
			if (!Player || !Runtime->HasPending(Player))
			{
				continue;
			}
			Runtime->DiscardPending(Player);
			// The values are already dropped at this point; a missing subsystem only costs the
			// player the message.
			if (UTavroSettingsPlayerSubsystem* Subsystem = UTavroSettingsPlayerSubsystem::Get(Player))
			{
				FTavroToast Toast;
				Toast.Message = Runtime->GetText(TEXT("pending_discarded"), TEXT("Changes that were not applied were discarded."));
				Toast.Kind = ETavroToastKind::Info;
				Toast.DurationSeconds = 0.0f;
				Subsystem->ShowToast(Toast);
			}
		}
	}

	void CloseAllScreens(UGameInstance* GameInstance)
	{
		if (!GameInstance)
		{
			return;
		}
		for (ULocalPlayer* Player : TArray<ULocalPlayer*>(GameInstance->GetLocalPlayers()))
		{
			if (UTavroSettingsPlayerSubsystem* Subsystem = Player ? UTavroSettingsPlayerSubsystem::Get(Player) : nullptr)
			{
				Subsystem->CloseScreens(ETavroScreenCloseReason::Travel);
			}
		}
	}

	void CloseMainMenus(UGameInstance* GameInstance)
	{
		if (!GameInstance)
		{
			return;
		}
		for (ULocalPlayer* Player : TArray<ULocalPlayer*>(GameInstance->GetLocalPlayers()))
		{
			if (UTavroSettingsPlayerSubsystem* Subsystem = Player ? UTavroSettingsPlayerSubsystem::Get(Player) : nullptr)
			{
				// Unlike CloseAllScreens, this starts from the main menu's kind, so a player
				// without a main menu open is left to the subsystem's own handling of that kind.
				Subsystem->CloseScreensOfKind(ETavroScreen::MainMenu, ETavroScreenCloseReason::Travel);
			}
		}
	}

	// Filters the failure through IsReported first, then finds the world in one of two ways: by
	// driver name when the engine passed a world, by the pending game's driver when it did not.
	UWorld* FindNetworkFailureWorld(UWorld* World, UNetDriver* NetDriver, ENetworkFailure::Type Type)
	{
		if (!NetDriver || !ZQTravelFailures::IsReported(NetDriver->NetDriverName, !NetDriver->IsServer(), Type) || !GEngine)
		{
			return nullptr;
		}
		if (World)
		{
			return GEngine->FindNamedNetDriver(World, NetDriver->NetDriverName) ? World : nullptr;
		}
		// A failure while joining: the world whose pending game uses this driver.
		for (const FWorldContext& Context : GEngine->GetWorldContexts())
		{
			if (Context.PendingNetGame && Context.PendingNetGame->GetNetDriver() == NetDriver)
			{
				// This is the context's current world, the one the player is still in while the
				// join is pending.
				return Context.World();
			}
		}
		return nullptr;
	}

	FText GetFailureMessage(ZQTravelFailures::ECategory Category)
	{
		return ZQTravelFailures::GetMessage(ZQEngineRuntime::Find(), Category);
	}

	FString MakeFadeTarget(const UWorld& World, const FString& Url)
	{
		// In a world from /Game/Maps/UEDPIE_0_Arena, "?restart" becomes "/Game/Maps/Arena", while
		// "Lobby?listen" comes back unchanged.
		return Url.StartsWith(TEXT("?")) ? UWorld::RemovePIEPrefix(World.GetOutermost()->GetName()) : Url;
	}

	void TravelBehindCover(UWorld& World, const FString& Url, uint8 Kind, FZQTravelFade* Fade, const FTravelNow& TravelNow)
	{
		if (ZQLoadingScreen::IsAvailable())
		{
			// Once a provider is available the fade is not used at all, even when the provider
			// declines.
			if (!ZQLoadingScreen::CallTravelBehindLoadingScreen(&World, Url, Kind))
			{
				TravelNow(World, Url, Kind);
			}
			return;
		}
		// This test has to come before Begin. Begin also returns false while covering, and the
		// code below would take that as a refusal and travel at once in the middle of the running
		// fade.
		if (Fade && Fade->IsCovering())
		{
			return;
		}
		// The callback runs some frames later, so it holds the world weakly and its own copies of
		// the url, kind and travel function. If the world is gone by then, no travel is made.
		const TWeakObjectPtr<UWorld> WeakWorld(&World);
		const bool bFading = Fade && Fade->Begin(MakeFadeTarget(World, Url), &World, [WeakWorld, Url, Kind, TravelNow]() {
			if (UWorld* Live = WeakWorld.Get())
			{
				TravelNow(*Live, Url, Kind);
			}
		});
		if (!bFading)
		{
			TravelNow(World, Url, Kind);
		}
	}

	void WarnIfNoTransitionMap()
	{
		if (GetDefault<UGameMapsSettings>()->TransitionMap.IsNull())
		{
			UE_LOG(LogTavroSettings, Warning,
				TEXT("Seamless travel without a Transition Map: the engine loads an empty map between the two. Set one in Project Settings > Maps & Modes."));
		}
	}
}
