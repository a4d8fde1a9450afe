/*
 * Ties a local player to its viewport, platform user, controller and subsystems. PlayerAdded
 * starts the subsystems and PlayerRemoved shuts them down. SpawnPlayActor creates a controller,
 * whose SetPlayer calls back into HandlePlayerControllerChanged to store and announce it.
 */
#include "Engine/LocalPlayer.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Application/SlateUser.h"
#include "GameFramework/PlayerController.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"

void ULocalPlayer::PlayerAdded(UGameViewportClient* InViewportClient, FPlatformUserId InUserId)
{
	ViewportClient = InViewportClient;
	// Both ids are set before the subsystems start, so a subsystem can already read them while it
	// initializes.
	SetPlatformUserId(InUserId);
	SetControllerId(IPlatformInputDeviceMapper::Get().GetUserIndexForPlatformUser(InUserId));
	SubsystemCollection.Initialize(this);
}

void ULocalPlayer::PlayerRemoved()
{
	SubsystemCollection.Deinitialize();
}

bool ULocalPlayer::SpawnPlayActor(const FString& URL, FString& OutError, UWorld* InWorld)
{
	(void)URL;
	OutError.Empty();
	if (!InWorld)
	{
		OutError = TEXT("No world to spawn the player controller in");
		return false;
	}
	APlayerController* Controller = InWorld->SpawnActor<APlayerController>();
	if (!Controller)
	{
		OutError = TEXT("Failed to spawn the player controller");
		return false;
	}
	// Without this call the new controller would have no player and this player no controller.
	Controller->SetPlayer(this);
	return true;
}

int32 ULocalPlayer::GetLocalPlayerIndex() const
{
	// The list holds non-const pointers, hence the cast; nothing is modified. A player that isn't
	// in the list gives INDEX_NONE.
	return OwningGameInstance ? OwningGameInstance->GetLocalPlayers().Find(const_cast<ULocalPlayer*>(this)) : INDEX_NONE;
}

int32 ULocalPlayer::GetPlatformUserIndex() const
{
	return IPlatformInputDeviceMapper::Get().GetUserIndexForPlatformUser(PlatformUserId);
}

TSharedPtr<FSlateUser> ULocalPlayer::GetSlateUser() const
{
	return FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetUser(ControllerId) : nullptr;
}

UWorld* ULocalPlayer::GetWorld() const
{
	return OwningGameInstance ? OwningGameInstance->GetWorld() : nullptr;
}

void ULocalPlayer::HandlePlayerControllerChanged(APlayerController* NewController)
{
	// Stored first, so subsystems and listeners that ask the player see the new controller.
	PlayerController = NewController;
	for (ULocalPlayerSubsystem* Subsystem : GetSubsystemArray<ULocalPlayerSubsystem>())
	{
		Subsystem->PlayerControllerChanged(NewController);
	}
	PlayerControllerChangedEvent.Broadcast(NewController);
}
