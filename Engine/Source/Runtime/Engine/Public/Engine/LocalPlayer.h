// Mirrors the engine's Engine/LocalPlayer.h: ULocalPlayer.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Engine/Player.h"
#include "Math/Vector2D.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "Subsystems/SubsystemCollection.h"
#include "LocalPlayer.generated.h"

class APlayerController;
class FSlateUser;
class UGameInstance;
class UGameViewportClient;
class UWorld;

// A player on this machine: its place among its game instance's players, the controller and
// platform user it plays with, its share of a split screen, and its subsystems.
UCLASS()
class ENGINE_API ULocalPlayer : public UPlayer
{
	GENERATED_BODY()

public:
	// Joining and leaving a game instance; they start and stop the player's subsystems.
	virtual void PlayerAdded(UGameViewportClient* InViewportClient, FPlatformUserId InUserId);
	virtual void PlayerRemoved();

	// A controller in the player's world for this player; false (with a reason) without a world.
	virtual bool SpawnPlayActor(const FString& URL, FString& OutError, UWorld* InWorld);

	// The player's index in its game instance (0 for the primary player), or -1 when it is in none.
	int32 GetLocalPlayerIndex() const;
	int32 GetControllerId() const { return ControllerId; }
	void SetControllerId(int32 NewControllerId) { ControllerId = NewControllerId; }
	FPlatformUserId GetPlatformUserId() const { return PlatformUserId; }
	void SetPlatformUserId(FPlatformUserId InPlatformUserId) { PlatformUserId = InPlatformUserId; }
	int32 GetPlatformUserIndex() const;
	// The Slate user of the player's controller id, while Slate runs and has one.
	TSharedPtr<FSlateUser> GetSlateUser() const;

	UGameInstance* GetGameInstance() const { return OwningGameInstance; }
	void SetGameInstance(UGameInstance* InGameInstance) { OwningGameInstance = InGameInstance; }
	UWorld* GetWorld() const override;

	UPROPERTY()
	TObjectPtr<UGameViewportClient> ViewportClient;

	// The player's part of the viewport, as fractions of its size; the viewport client lays the
	// players out. A size of (0, 0) means the player has no share yet.
	FVector2D Origin = FVector2D(0.0, 0.0);
	FVector2D Size = FVector2D(0.0, 0.0);

	TEnumAsByte<EAspectRatioAxisConstraint> AspectRatioAxisConstraint = AspectRatio_MaintainXFOV;

	// After the player's controller changed, once its subsystems heard of it.
	using FOnPlayerControllerChanged = TMulticastDelegate<void(APlayerController*)>;
	FOnPlayerControllerChanged& OnPlayerControllerChanged() { return PlayerControllerChangedEvent; }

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
	template <typename TSubsystemClass>
	TArray<TSubsystemClass*> GetSubsystemArray() const
	{
		return SubsystemCollection.GetSubsystemArray<TSubsystemClass>(TSubsystemClass::StaticClass());
	}

private:
	friend class APlayerController;
	// From APlayerController::SetPlayer: the subsystems, then OnPlayerControllerChanged.
	void HandlePlayerControllerChanged(APlayerController* NewController);

	FSubsystemCollection<ULocalPlayerSubsystem> SubsystemCollection;
	UGameInstance* OwningGameInstance = nullptr;
	int32 ControllerId = 0;
	FPlatformUserId PlatformUserId = PLATFORMUSERID_NONE;
	FOnPlayerControllerChanged PlayerControllerChangedEvent;
};
