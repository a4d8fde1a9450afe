// The player subsystem: the player joins the settings runtime when it starts and leaves when it
// stops. Until the menus and the runtime serve the other calls each answers its fallback: false,
// empty, the default value or the caller's Fallback.
#include "TavroSettingsPlayerSubsystem.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Input/ZQInputService.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsSubsystem.h"

namespace
{
	TSharedPtr<FZQRuntime> FindPlayerRuntime()
	{
		const UTavroSettingsSubsystem* Settings = UTavroSettingsSubsystem::Get();
		return Settings ? Settings->GetRuntime() : nullptr;
	}
}

void UTavroSettingsPlayerSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	ULocalPlayer* LocalPlayer = GetLocalPlayer();
	const TSharedPtr<FZQRuntime> Runtime = FindPlayerRuntime();
	if (!LocalPlayer || !Runtime)
	{
		return;
	}
	Runtime->AddPlayer(LocalPlayer);
	// A player with bindings of its own takes them into its input entry.
	Runtime->GetInputService().RefreshPlayer(LocalPlayer);
	if (UGameInstance* GameInstance = LocalPlayer->GetGameInstance())
	{
		const TWeakPtr<FZQRuntime> WeakRuntime = Runtime;
		FactsGameInstance = GameInstance;
		PlayerRemovedHandle = GameInstance->OnLocalPlayerRemovedEvent.AddLambda([WeakRuntime](ULocalPlayer*) {
			if (const TSharedPtr<FZQRuntime> Live = WeakRuntime.Pin())
			{
				Live->UpdatePlayerFacts();
			}
		});
	}
}

void UTavroSettingsPlayerSubsystem::Deinitialize()
{
	if (UGameInstance* GameInstance = FactsGameInstance.Get())
	{
		GameInstance->OnLocalPlayerRemovedEvent.Remove(PlayerRemovedHandle);
	}
	FactsGameInstance.Reset();
	PlayerRemovedHandle.Reset();
	if (const TSharedPtr<FZQRuntime> Runtime = FindPlayerRuntime())
	{
		Runtime->RemovePlayer(GetLocalPlayer());
	}
	Super::Deinitialize();
}

UTavroSettingsPlayerSubsystem* UTavroSettingsPlayerSubsystem::Get(const ULocalPlayer* LocalPlayer)
{
	return LocalPlayer->GetSubsystem<UTavroSettingsPlayerSubsystem>();
}

bool UTavroSettingsPlayerSubsystem::AreSettingsLoaded() const
{
	return false;
}

bool UTavroSettingsPlayerSubsystem::BeginKeyCapture(const UInputAction* /*Action*/, ETavroInputDevice /*Device*/, int32 /*KeySlot*/)
{
	return false;
}

void UTavroSettingsPlayerSubsystem::CancelKeyCapture()
{
}

void UTavroSettingsPlayerSubsystem::CloseAllDialogs()
{
}

void UTavroSettingsPlayerSubsystem::CloseAllScreens()
{
}

void UTavroSettingsPlayerSubsystem::CloseDialog(int32 /*DialogId*/)
{
}

void UTavroSettingsPlayerSubsystem::FinishDialog(int32 /*DialogId*/, FName /*ButtonId*/)
{
}

FTavroDisplayConfirmation UTavroSettingsPlayerSubsystem::GetDisplayConfirmation() const
{
	return {};
}

ETavroGlyphFamily UTavroSettingsPlayerSubsystem::GetGlyphFamily() const
{
	return {};
}

FKey UTavroSettingsPlayerSubsystem::GetKeyForAction(const UInputAction* /*Action*/, ETavroInputDevice /*Device*/, int32 /*KeySlot*/) const
{
	return {};
}

int32 UTavroSettingsPlayerSubsystem::GetLocalPlayerIndex() const
{
	const ULocalPlayer* LocalPlayer = GetLocalPlayer();
	return LocalPlayer ? LocalPlayer->GetLocalPlayerIndex() : INDEX_NONE;
}

bool UTavroSettingsPlayerSubsystem::GetSettingBool(FString /*SettingId*/, bool Fallback) const
{
	return Fallback;
}

float UTavroSettingsPlayerSubsystem::GetSettingFloat(FString /*SettingId*/, float Fallback) const
{
	return Fallback;
}

int32 UTavroSettingsPlayerSubsystem::GetSettingInt(FString /*SettingId*/, int32 Fallback) const
{
	return Fallback;
}

FString UTavroSettingsPlayerSubsystem::GetSettingString(FString /*SettingId*/, FString Fallback) const
{
	return Fallback;
}

FTavroSettingsValue UTavroSettingsPlayerSubsystem::GetSettingValue(FString /*SettingId*/) const
{
	return {};
}

bool UTavroSettingsPlayerSubsystem::IsAnyScreenOpen() const
{
	return false;
}

bool UTavroSettingsPlayerSubsystem::IsCapturingKey() const
{
	return false;
}

bool UTavroSettingsPlayerSubsystem::IsPrimaryPlayer() const
{
	return GetLocalPlayerIndex() == 0;
}

bool UTavroSettingsPlayerSubsystem::IsScreenOpen(ETavroScreen /*Screen*/) const
{
	return false;
}

void UTavroSettingsPlayerSubsystem::KeepDisplayChanges()
{
}

bool UTavroSettingsPlayerSubsystem::OpenMainMenu()
{
	return false;
}

bool UTavroSettingsPlayerSubsystem::OpenPauseMenu()
{
	return false;
}

bool UTavroSettingsPlayerSubsystem::OpenSettings(const FTavroSettingsOpenOptions& /*Options*/)
{
	return false;
}

void UTavroSettingsPlayerSubsystem::ResetPage(FString /*PageId*/)
{
}

void UTavroSettingsPlayerSubsystem::ResetSetting(FString /*SettingId*/)
{
}

void UTavroSettingsPlayerSubsystem::RevertDisplayChanges()
{
}

void UTavroSettingsPlayerSubsystem::SetPauseMenuAllowed(bool /*bAllowed*/)
{
}

bool UTavroSettingsPlayerSubsystem::SetSettingBool(FString /*SettingId*/, bool /*Value*/)
{
	return false;
}

bool UTavroSettingsPlayerSubsystem::SetSettingFloat(FString /*SettingId*/, float /*Value*/)
{
	return false;
}

bool UTavroSettingsPlayerSubsystem::SetSettingString(FString /*SettingId*/, FString /*Value*/)
{
	return false;
}

bool UTavroSettingsPlayerSubsystem::SetSettingValue(FString /*SettingId*/, const FTavroSettingsValue& /*Value*/)
{
	return false;
}

bool UTavroSettingsPlayerSubsystem::SetSettingValueAsPlayer(FString /*SettingId*/, const FTavroSettingsValue& /*Value*/)
{
	return false;
}

void UTavroSettingsPlayerSubsystem::ShowToast(const FTavroToast& /*Toast*/)
{
}
