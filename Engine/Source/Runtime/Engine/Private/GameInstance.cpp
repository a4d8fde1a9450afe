/*
 * Keeps the list of local players for one running game, along with its subsystems and a set of
 * objects that must outlive garbage collection. Init brings the subsystems up, and Shutdown takes
 * the players down before them. Both CreateLocalPlayer overloads end in AddLocalPlayer, which,
 * like RemoveLocalPlayer, changes the list, has the viewport lay out its split screen again and
 * then broadcasts an event. The world and the viewport are reached through WorldContext, so those
 * lookups give null while it is unset.
 */
#include "Engine/GameInstance.h"

#include "GameMapsSettings.h"
#include "MapChanges.h"

#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "StandIn/EngineStandIn.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"

namespace
{
	// As many players as a game viewport splits its screen for.
	constexpr int32 MaxSplitscreenPlayers = 4;
}

void UGameInstance::Init()
{
	SubsystemCollection.Initialize(this);
}

void UGameInstance::Shutdown()
{
	// Runs from the back because RemoveLocalPlayer takes the entry out of the array; the indices
	// still to visit stay valid.
	for (int32 Index = LocalPlayers.Num() - 1; Index >= 0; --Index)
	{
		RemoveLocalPlayer(LocalPlayers[Index]);
	}
	// Null slots go with the players.
	LocalPlayers.Empty();
	SubsystemCollection.Deinitialize();
	// Cleared last, since RemoveLocalPlayer above still reaches the viewport through it.
	WorldContext = nullptr;
}

UEngine* UGameInstance::GetEngine() const
{
	// An outer that is not an engine makes the cast give null, and the global engine is used
	// instead.
	UEngine* Engine = Cast<UEngine>(GetOuter());
	return Engine ? Engine : GEngine;
}

UWorld* UGameInstance::GetWorld() const
{
	return WorldContext ? WorldContext->World() : nullptr;
}

UGameViewportClient* UGameInstance::GetGameViewportClient() const
{
	return WorldContext ? WorldContext->GameViewport.Get() : nullptr;
}

void UGameInstance::ReturnToMainMenu()
{
	StandIn::RecordCall(TEXT("ReturnToMainMenu"));
	// The engine disconnects to the game default map.
	StandIn::RequestMapChange(this, UGameMapsSettings::GetGameDefaultMap());
}

void UGameInstance::RegisterReferencedObject(UObject* ObjectToReference)
{
	if (ObjectToReference)
	{
		// An object is held once however often it is registered, so a single unregister lets it
		// go.
		ReferencedObjects.AddUnique(ObjectToReference);
	}
}

void UGameInstance::UnregisterReferencedObject(UObject* ObjectToReference)
{
	ReferencedObjects.Remove(ObjectToReference);
}

bool UGameInstance::IsDedicatedServerInstance() const
{
	if (IsRunningDedicatedServer())
	{
		return true;
	}
	// A process not started as a dedicated server can still hold a world in that net mode, so the
	// world is asked as well.
	const UWorld* World = GetWorld();
	return World && World->GetNetMode() == NM_DedicatedServer;
}

ULocalPlayer* UGameInstance::CreateLocalPlayer(FPlatformUserId UserId, FString& OutError, bool bSpawnPlayerController)
{
	(void)bSpawnPlayerController;
	OutError.Empty();
	if (IsDedicatedServerInstance())
	{
		OutError = TEXT("Dedicated server cannot have local players");
		return nullptr;
	}
	if (FindLocalPlayerFromPlatformUserId(UserId))
	{
		OutError = FString::Printf(TEXT("A local player already exists for PlatformUserId %d,"), UserId.GetInternalId());
		return nullptr;
	}
	// Null slots count towards this limit too, since Num covers the whole array.
	if (LocalPlayers.Num() >= MaxSplitscreenPlayers)
	{
		OutError = FString::Printf(TEXT("Maximum number of players (%d) already created.  Unable to create more."), MaxSplitscreenPlayers);
		return nullptr;
	}
	ULocalPlayer* NewPlayer = NewObject<ULocalPlayer>(GetEngine());
	AddLocalPlayer(NewPlayer, UserId);
	UWorld* World = GetWorld();
	// Runs after AddLocalPlayer, so the player already has its game instance and its slot when the
	// controller is made. SpawnError is not copied to OutError, which stays empty.
	if (bSpawnPlayerController && World)
	{
		// The player stays even when its controller cannot be made, as in the engine.
		FString SpawnError;
		NewPlayer->SpawnPlayActor(FString(), SpawnError, World);
	}
	return NewPlayer;
}

ULocalPlayer* UGameInstance::CreateLocalPlayer(int32 ControllerId, FString& OutError, bool bSpawnPlayerController)
{
	return CreateLocalPlayer(IPlatformInputDeviceMapper::Get().GetPlatformUserForUserIndex(ControllerId), OutError, bSpawnPlayerController);
}

int32 UGameInstance::AddLocalPlayer(ULocalPlayer* NewPlayer, FPlatformUserId UserId)
{
	if (!NewPlayer)
	{
		return INDEX_NONE;
	}
	// Adding a player twice returns its present index and skips the rest: no second PlayerAdded,
	// layout or broadcast, and UserId is ignored.
	const int32 Existing = LocalPlayers.Find(NewPlayer);
	if (Existing != INDEX_NONE)
	{
		return Existing;
	}
	const int32 Index = LocalPlayers.Add(NewPlayer);
	NewPlayer->SetGameInstance(this);
	UGameViewportClient* ViewportClient = GetGameViewportClient();
	NewPlayer->PlayerAdded(ViewportClient, UserId);
	if (ViewportClient)
	{
		ViewportClient->LayoutPlayers();
	}
	OnLocalPlayerAddedEvent.Broadcast(NewPlayer);
	return Index;
}

bool UGameInstance::RemoveLocalPlayer(ULocalPlayer* ExistingPlayer)
{
	const int32 Index = LocalPlayers.Find(ExistingPlayer);
	// Searching for null can find a null slot, so a valid index alone does not prove there is a
	// player to remove.
	if (!ExistingPlayer || Index == INDEX_NONE)
	{
		return false;
	}
	// The controller goes first; the player's subsystems go down while it still holds its index.
	if (APlayerController* Controller = ExistingPlayer->PlayerController)
	{
		Controller->Destroy();
		ExistingPlayer->PlayerController = nullptr;
	}
	ExistingPlayer->PlayerRemoved();
	// Later players move down one index: after removing index 0 of three, the former second player
	// is what GetFirstGamePlayer returns.
	LocalPlayers.RemoveAt(Index);
	if (UGameViewportClient* ViewportClient = GetGameViewportClient())
	{
		ViewportClient->LayoutPlayers();
	}
	// Listeners are told after the removal and the new layout, so they see a list without this
	// player.
	OnLocalPlayerRemovedEvent.Broadcast(ExistingPlayer);
	return true;
}

ULocalPlayer* UGameInstance::GetLocalPlayerByIndex(int32 Index) const
{
	return LocalPlayers.IsValidIndex(Index) ? LocalPlayers[Index] : nullptr;
}

ULocalPlayer* UGameInstance::GetFirstGamePlayer() const
{
	return GetLocalPlayerByIndex(0);
}

APlayerController* UGameInstance::GetFirstLocalPlayerController(const UWorld* World) const
{
	const UWorld* InWorld = World ? World : GetWorld();
	for (const ULocalPlayer* Player : LocalPlayers)
	{
		if (Player)
		{
			// The first player with a controller in the world, as the engine searches.
			if (APlayerController* Controller = Player->GetPlayerController(InWorld))
			{
				return Controller;
			}
		}
	}
	return nullptr;
}

ULocalPlayer* UGameInstance::FindLocalPlayerFromControllerId(int32 ControllerId) const
{
	for (ULocalPlayer* Player : LocalPlayers)
	{
		if (Player && Player->GetControllerId() == ControllerId)
		{
			return Player;
		}
	}
	return nullptr;
}

ULocalPlayer* UGameInstance::FindLocalPlayerFromPlatformUserId(FPlatformUserId UserId) const
{
	for (ULocalPlayer* Player : LocalPlayers)
	{
		if (Player && Player->GetPlatformUserId() == UserId)
		{
			return Player;
		}
	}
	return nullptr;
}

void UGameInstance::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UGameInstance* This = static_cast<UGameInstance*>(InThis);
	// Reporting both arrays keeps their objects alive for as long as this instance is reachable.
	Collector.AddReferencedObjects(This->LocalPlayers, This);
	Collector.AddReferencedObjects(This->ReferencedObjects, This);
}
