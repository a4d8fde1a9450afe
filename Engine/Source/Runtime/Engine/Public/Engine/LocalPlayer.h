#pragma once

#include "CoreMinimal.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "Subsystems/SubsystemCollection.h"
#include "UObject/Object.h"
#include "LocalPlayer.generated.h"

class UGameInstance;
class UGameViewportClient;
class UWorld;

// A player on this machine: its place among its game instance's players, the controller and
// platform user it plays with, and its subsystems.
UCLASS()
class ENGINE_API ULocalPlayer : public UObject
{
	GENERATED_BODY()

public:
	// Joining and leaving a game instance; they start and stop the player's subsystems.
	virtual void PlayerAdded(UGameViewportClient* InViewportClient, FPlatformUserId InUserId);
	virtual void PlayerRemoved();

	// The player's index in its game instance (0 for the primary player), or -1 when it is in none.
	int32 GetLocalPlayerIndex() const;
	int32 GetControllerId() const { return ControllerId; }
	void SetControllerId(int32 NewControllerId) { ControllerId = NewControllerId; }
	FPlatformUserId GetPlatformUserId() const { return PlatformUserId; }
	void SetPlatformUserId(FPlatformUserId InPlatformUserId) { PlatformUserId = InPlatformUserId; }
	int32 GetPlatformUserIndex() const;

	UGameInstance* GetGameInstance() const { return OwningGameInstance; }
	void SetGameInstance(UGameInstance* InGameInstance) { OwningGameInstance = InGameInstance; }
	UWorld* GetWorld() const override;

	UGameViewportClient* ViewportClient = nullptr;

	template <typename TSubsystemClass>
	TSubsystemClass* GetSubsystem() const
	{
		return SubsystemCollection.GetSubsystem<TSubsystemClass>(TSubsystemClass::StaticClass());
	}
	template <typename TSubsystemClass>
	static TSubsystemClass* GetSubsystem(const ULocalPlayer* LocalPlayer)
	{
		return LocalPlayer ? LocalPlayer->GetSubsystem<TSubsystemClass>() : nullptr;
	}
	ULocalPlayerSubsystem* GetSubsystemBase(TSubclassOf<ULocalPlayerSubsystem> SubsystemClass) const
	{
		return SubsystemCollection.GetSubsystem<ULocalPlayerSubsystem>(SubsystemClass);
	}

private:
	FSubsystemCollection<ULocalPlayerSubsystem> SubsystemCollection;
	UGameInstance* OwningGameInstance = nullptr;
	int32 ControllerId = 0;
	FPlatformUserId PlatformUserId = PLATFORMUSERID_NONE;
};
