// The player subsystem: the player joins the settings runtime when it starts and leaves when it
// stops; its key capture and key queries go to the runtime's input service. Until the menus and
// the runtime serve the other calls each answers its fallback: false, empty, the default value or
// the caller's Fallback.
#include "TavroSettingsPlayerSubsystem.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EnhancedInputSubsystems.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Application/SlateUser.h"
#include "Input/ZQGlyphFamily.h"
#include "Input/ZQInputProcessors.h"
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
	// A capture of a player who leaves ends with it, so that the entry it may share is free again.
	if (CaptureProcessor)
	{
		if (const TSharedPtr<FZQRuntime> Runtime = FindPlayerRuntime())
		{
			Runtime->GetInputService().CancelKeyCapture(GetLocalPlayer());
		}
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().UnregisterInputPreProcessor(CaptureProcessor);
		}
	}
	CaptureProcessor.Reset();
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

bool UTavroSettingsPlayerSubsystem::BeginKeyCapture(const UInputAction* Action, ETavroInputDevice Device, int32 KeySlot)
{
	ULocalPlayer* LocalPlayer = GetLocalPlayer();
	const TSharedPtr<FZQRuntime> Runtime = FindPlayerRuntime();
	if (!Runtime || !LocalPlayer || !Action || KeySlot < 0)
	{
		return false;
	}
	FZQInputService& Input = Runtime->GetInputService();
	if (CaptureProcessor || Input.IsCapturing(LocalPlayer) || !FSlateApplication::IsInitialized())
	{
		return false;
	}
	FString RowId;
	bool bLocked = false;
	int32 SlotCount = 0;
	if (!Input.FindBindingSlot(Action, Device == ETavroInputDevice::Gamepad, RowId, bLocked, SlotCount) || bLocked || KeySlot >= SlotCount)
	{
		return false;
	}
	Input.BeginCapture(RowId, KeySlot, LocalPlayer);
	if (!Input.IsCapturing(LocalPlayer))
	{
		return false;
	}
	CaptureAction = Action;
	CaptureDevice = Device;
	CaptureSlot = KeySlot;
	CaptureRowId = RowId;
	const TSharedPtr<FSlateUser> SlateUser = LocalPlayer->GetSlateUser();
	const int32 UserIndex = SlateUser ? SlateUser->GetUserIndex() : FMath::Max(LocalPlayer->GetControllerId(), 0);
	const TWeakObjectPtr<UTavroSettingsPlayerSubsystem> WeakThis(this);
	CaptureProcessor = MakeShared<FZQKeyCaptureProcessor>(UserIndex, [WeakThis](const FKey& Key) {
		UTavroSettingsPlayerSubsystem* This = WeakThis.Get();
		return This && This->HandleCapturedKey(Key);
	});
	FSlateApplication::Get().RegisterInputPreProcessor(CaptureProcessor, EInputPreProcessorType::PreGame);
	return true;
}

bool UTavroSettingsPlayerSubsystem::HandleCapturedKey(const FKey& Key)
{
	ULocalPlayer* LocalPlayer = GetLocalPlayer();
	const TSharedPtr<FZQRuntime> Runtime = FindPlayerRuntime();
	if (!CaptureProcessor || !Runtime || !LocalPlayer)
	{
		return false;
	}
	FZQInputService& Input = Runtime->GetInputService();
	const bool bTaken = Input.OfferCapturedKey(Key, LocalPlayer);
	// A conflict waits for the player's answer; the dialog that asks comes with the menu flow.
	if (Input.GetCapture(LocalPlayer).IsIdle())
	{
		const bool bBound = Input.GetRowKey(CaptureRowId, CaptureSlot, LocalPlayer) == Key;
		FinishKeyCapture(bBound, bBound ? Key : FKey());
	}
	return bTaken;
}

void UTavroSettingsPlayerSubsystem::FinishKeyCapture(bool bBound, const FKey& Key)
{
	if (CaptureProcessor && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().UnregisterInputPreProcessor(CaptureProcessor);
	}
	CaptureProcessor.Reset();
	const UInputAction* Action = CaptureAction.Get();
	const ETavroInputDevice Device = CaptureDevice;
	const int32 Slot = CaptureSlot;
	CaptureAction.Reset();
	CaptureRowId.Reset();
	OnKeyCaptureFinished.Broadcast(Action, Device, Slot, bBound, Key);
}

void UTavroSettingsPlayerSubsystem::CancelKeyCapture()
{
	if (!CaptureProcessor)
	{
		return;
	}
	if (const TSharedPtr<FZQRuntime> Runtime = FindPlayerRuntime())
	{
		Runtime->GetInputService().CancelKeyCapture(GetLocalPlayer());
	}
	FinishKeyCapture(false, FKey());
}

void UTavroSettingsPlayerSubsystem::CloseAllDialogs()
{
}

void UTavroSettingsPlayerSubsystem::CloseAllScreens()
{
}

int32 UTavroSettingsPlayerSubsystem::ShowDialog(const FTavroDialogSpec& /*Spec*/, TFunction<void(FName)> /*OnAnswer*/)
{
	return -1;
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
	return ZQInput::ResolveGlyphFamily(GetLocalPlayer());
}

FKey UTavroSettingsPlayerSubsystem::GetKeyForAction(const UInputAction* Action, ETavroInputDevice Device, int32 KeySlot) const
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	const ULocalPlayer* LocalPlayer = GetLocalPlayer();
	if (!Action || KeySlot < 0 || !LocalPlayer)
	{
		return FKey();
	}
	const bool bGamepad = Device == ETavroInputDevice::Gamepad;
	FString RowId;
	bool bLocked = false;
	int32 SlotCount = 0;
	if (Runtime && Runtime->GetInputService().FindBindingSlot(Action, bGamepad, RowId, bLocked, SlotCount))
	{
		return KeySlot < SlotCount ? Runtime->GetInputService().GetRowKey(RowId, KeySlot, LocalPlayer) : FKey();
	}
	// An action no row shows: the keys Enhanced Input maps for it now, of the device kind.
	const UEnhancedInputLocalPlayerSubsystem* Subsystem = LocalPlayer->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>();
	if (!Subsystem || !Subsystem->GetPlayerInput())
	{
		return FKey();
	}
	int32 Seen = 0;
	for (const FKey& Key : Subsystem->QueryKeysMappedToAction(Action))
	{
		if (Key.IsGamepadKey() == bGamepad && Seen++ == KeySlot)
		{
			return Key;
		}
	}
	return FKey();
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
	if (CaptureProcessor)
	{
		return true;
	}
	const TSharedPtr<FZQRuntime> Runtime = FindPlayerRuntime();
	return Runtime && Runtime->GetInputService().IsCapturing(GetLocalPlayer());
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
