#include "Engine/GameInstance.h"

#include "Engine/Engine.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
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
	for (int32 Index = LocalPlayers.Num() - 1; Index >= 0; --Index)
	{
		RemoveLocalPlayer(LocalPlayers[Index]);
	}
	SubsystemCollection.Deinitialize();
	WorldContext = nullptr;
}

UEngine* UGameInstance::GetEngine() const
{
	UEngine* Engine = Cast<UEngine>(GetOuter());
	return Engine ? Engine : GEngine;
}

UWorld* UGameInstance::GetWorld() const
{
	return WorldContext ? WorldContext->World() : nullptr;
}

bool UGameInstance::IsDedicatedServerInstance() const
{
	if (IsRunningDedicatedServer())
	{
		return true;
	}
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
	if (LocalPlayers.Num() >= MaxSplitscreenPlayers)
	{
		OutError = FString::Printf(TEXT("Maximum number of players (%d) already created.  Unable to create more."), MaxSplitscreenPlayers);
		return nullptr;
	}
	ULocalPlayer* NewPlayer = NewObject<ULocalPlayer>(GetEngine());
	AddLocalPlayer(NewPlayer, UserId);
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
	const int32 Existing = LocalPlayers.Find(NewPlayer);
	if (Existing != INDEX_NONE)
	{
		return Existing;
	}
	const int32 Index = LocalPlayers.Add(NewPlayer);
	NewPlayer->SetGameInstance(this);
	NewPlayer->PlayerAdded(nullptr, UserId);
	OnLocalPlayerAddedEvent.Broadcast(NewPlayer);
	return Index;
}

bool UGameInstance::RemoveLocalPlayer(ULocalPlayer* ExistingPlayer)
{
	const int32 Index = LocalPlayers.Find(ExistingPlayer);
	if (!ExistingPlayer || Index == INDEX_NONE)
	{
		return false;
	}
	// The player's subsystems go down while it still holds its index.
	ExistingPlayer->PlayerRemoved();
	LocalPlayers.RemoveAt(Index);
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
	Collector.AddReferencedObjects(This->LocalPlayers, This);
}
