// Mirrors the engine's Engine/GameInstance.h: UGameInstance.
#pragma once

#include "CoreMinimal.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Subsystems/SubsystemCollection.h"
#include "UObject/Object.h"
#include "GameInstance.generated.h"

class APlayerController;
class UEngine;
class UGameViewportClient;
class ULocalPlayer;
class UWorld;
struct FWorldContext;

namespace StandIn
{
	struct FGameInstanceAccess;
}

using FOnLocalPlayerEvent = TMulticastDelegate<void(ULocalPlayer*)>;

// One running game: its world context, its local players and its subsystems.
UCLASS()
class ENGINE_API UGameInstance : public UObject
{
	GENERATED_BODY()

public:
	// Initialises the game-instance subsystems.
	virtual void Init();
	// Removes the local players, last first, then takes the game-instance subsystems down.
	virtual void Shutdown();

	UEngine* GetEngine() const;
	FWorldContext* GetWorldContext() const { return WorldContext; }
	void SetWorldContext(FWorldContext* InWorldContext) { WorldContext = InWorldContext; }
	UWorld* GetWorld() const override;
	bool IsDedicatedServerInstance() const;
	UGameViewportClient* GetGameViewportClient() const;

	// Recorded (StandIn::GetRecordedCalls): the engine would leave the session and load the default map.
	virtual void ReturnToMainMenu();

	// Kept alive with the game instance until unregistered (the keep-alive of asynchronous actions).
	void RegisterReferencedObject(UObject* ObjectToReference);
	void UnregisterReferencedObject(UObject* ObjectToReference);

	// Local players; a slot may be null. A player gets the next free index; its subsystems start when it joins and
	// stop when it leaves.
	ULocalPlayer* CreateLocalPlayer(FPlatformUserId UserId, FString& OutError, bool bSpawnPlayerController);
	ULocalPlayer* CreateLocalPlayer(int32 ControllerId, FString& OutError, bool bSpawnPlayerController);
	int32 AddLocalPlayer(ULocalPlayer* NewPlayer, FPlatformUserId UserId);
	bool RemoveLocalPlayer(ULocalPlayer* ExistingPlayer);
	const TArray<ULocalPlayer*>& GetLocalPlayers() const { return LocalPlayers; }
	int32 GetNumLocalPlayers() const { return LocalPlayers.Num(); }
	ULocalPlayer* GetLocalPlayerByIndex(int32 Index) const;
	ULocalPlayer* GetFirstGamePlayer() const;
	// The first local player's controller in the world (this game's world for null).
	APlayerController* GetFirstLocalPlayerController(const UWorld* World = nullptr) const;
	ULocalPlayer* FindLocalPlayerFromControllerId(int32 ControllerId) const;
	ULocalPlayer* FindLocalPlayerFromPlatformUserId(FPlatformUserId UserId) const;

	FOnLocalPlayerEvent OnLocalPlayerAddedEvent;
	FOnLocalPlayerEvent OnLocalPlayerRemovedEvent;

	template <typename TSubsystemClass>
	TSubsystemClass* GetSubsystem() const
	{
		return SubsystemCollection.GetSubsystem<TSubsystemClass>(TSubsystemClass::StaticClass());
	}
	template <typename TSubsystemClass>
	static TSubsystemClass* GetSubsystem(const UGameInstance* GameInstance)
	{
		return GameInstance ? GameInstance->GetSubsystem<TSubsystemClass>() : nullptr;
	}
	UGameInstanceSubsystem* GetSubsystemBase(TSubclassOf<UGameInstanceSubsystem> SubsystemClass) const
	{
		return SubsystemCollection.GetSubsystem<UGameInstanceSubsystem>(SubsystemClass);
	}
	template <typename TSubsystemClass>
	TArray<TSubsystemClass*> GetSubsystemArray() const
	{
		return SubsystemCollection.GetSubsystemArray<TSubsystemClass>(TSubsystemClass::StaticClass());
	}

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

private:
	FSubsystemCollection<UGameInstanceSubsystem> SubsystemCollection;
	friend struct StandIn::FGameInstanceAccess;

	FWorldContext* WorldContext = nullptr;
	TArray<ULocalPlayer*> LocalPlayers;
	TArray<UObject*> ReferencedObjects;
};
