#include "Engine/LocalPlayer.h"

#include "Engine/GameInstance.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"

void ULocalPlayer::PlayerAdded(UGameViewportClient* InViewportClient, FPlatformUserId InUserId)
{
	ViewportClient = InViewportClient;
	SetPlatformUserId(InUserId);
	SetControllerId(IPlatformInputDeviceMapper::Get().GetUserIndexForPlatformUser(InUserId));
	SubsystemCollection.Initialize(this);
}

void ULocalPlayer::PlayerRemoved()
{
	SubsystemCollection.Deinitialize();
}

int32 ULocalPlayer::GetLocalPlayerIndex() const
{
	return OwningGameInstance ? OwningGameInstance->GetLocalPlayers().Find(const_cast<ULocalPlayer*>(this)) : INDEX_NONE;
}

int32 ULocalPlayer::GetPlatformUserIndex() const
{
	return IPlatformInputDeviceMapper::Get().GetUserIndexForPlatformUser(PlatformUserId);
}

UWorld* ULocalPlayer::GetWorld() const
{
	return OwningGameInstance ? OwningGameInstance->GetWorld() : nullptr;
}
