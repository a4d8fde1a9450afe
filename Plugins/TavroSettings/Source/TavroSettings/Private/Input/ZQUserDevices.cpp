// The device kind and the gamepad each platform user used last, the devices pre-processor's
// hooks, the forgetting of disconnected gamepads, and the glyph family name chosen for a player.
#include "Input/ZQInputService.h"

#include "Engine/Engine.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/InputDeviceSubsystem.h"
#include "GenericPlatform/IInputDeviceMapper.h"
#include "Input/ZQInputProcessors.h"
#include "Runtime/IZQRuntimeServices.h"
#include "UI/ZQPadFamily.h"
#include "ZQStore.h"
#include "ZQText.h"

// Records the gamepad before comparing the kind, so a user who moves from pad 3 to pad 5 still
// raises the event although the kind stays 1. The same kind with the same pad returns without a
// broadcast.
void FZQInputService::SetUserDevice(int32 PlatformUserId, uint8 DeviceKind, int32 InputDeviceId)
{
	bool bControllerChanged = false;
	if (DeviceKind == 1 && InputDeviceId >= 0)
	{
		// A new entry starts at -1, which no accepted id equals, so the first gamepad of a user
		// counts as a change.
		int32& Controller = Bridge.UserControllers.FindOrAdd(PlatformUserId, -1);
		bControllerChanged = Controller != InputDeviceId;
		Controller = InputDeviceId;
	}
	const uint8* Known = Bridge.UserDevices.Find(PlatformUserId);
	if (Known && *Known == DeviceKind && !bControllerChanged)
	{
		return;
	}
	// Both maps are up to date before the broadcast, so a listener that queries the service reads
	// the new device.
	Bridge.UserDevices.Add(PlatformUserId, DeviceKind);
	OnUserDeviceChanged.Broadcast(PlatformUserId, DeviceKind);
}

// A kind recorded by SetUserDevice wins over the engine's most recently used hardware. On false
// OutDeviceKind is left untouched, so the caller must not read it.
bool FZQInputService::FindUserDevice(int32 PlatformUserId, uint8& OutDeviceKind) const
{
	if (const uint8* Found = Bridge.UserDevices.Find(PlatformUserId))
	{
		OutDeviceKind = *Found;
		return true;
	}
	const UInputDeviceSubsystem* Devices = GEngine ? GEngine->GetEngineSubsystem<UInputDeviceSubsystem>() : nullptr;
	if (!Devices)
	{
		return false;
	}
	const FHardwareDeviceIdentifier Hardware = Devices->GetMostRecentlyUsedHardwareDevice(FPlatformUserId::CreateFromInternalId(PlatformUserId));
	if (Hardware.PrimaryDeviceType == EHardwareDevicePrimaryType::KeyboardAndMouse)
	{
		OutDeviceKind = 0;
		return true;
	}
	if (ZQGlyphs::IsGamepadDevice(Hardware))
	{
		OutDeviceKind = 1;
		return true;
	}
	return false;
}

// Yields -1 for a user without a recorded gamepad, also after HandleDeviceConnectionChange has
// removed it.
int32 FZQInputService::GetControllerIndex(int32 PlatformUserId) const
{
	const int32* Found = Bridge.UserControllers.Find(PlatformUserId);
	return Found ? *Found : -1;
}

// Each hook has its own guard, so a repeated call adds just what is missing: called before Slate
// is up, it binds the connection event, and a later call registers the processor.
void FZQInputService::HookDevices()
{
	if (!Bridge.DevicesProcessor && FSlateApplication::IsInitialized())
	{
		Bridge.DevicesProcessor = MakeShared<FZQDevicesProcessor>(this);
		FSlateApplication::Get().RegisterInputPreProcessor(Bridge.DevicesProcessor, EInputPreProcessorType::PreGame, 0);
	}
	if (!Bridge.DeviceConnectionHandle.IsValid())
	{
		// AddRaw does not track the lifetime of this service, so UnhookDevices must run before the
		// service is destroyed.
		Bridge.DeviceConnectionHandle = IPlatformInputDeviceMapper::Get().GetOnInputDeviceConnectionChange().AddRaw(this, &FZQInputService::HandleDeviceConnectionChange);
	}
}

void FZQInputService::UnhookDevices()
{
	if (Bridge.DevicesProcessor)
	{
		// The processor is shared and may outlive this call in other hands, so its pointer back to
		// the service is cleared first.
		Bridge.DevicesProcessor->InputService = nullptr;
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().UnregisterInputPreProcessor(Bridge.DevicesProcessor);
		}
		Bridge.DevicesProcessor.Reset();
	}
	if (Bridge.DeviceConnectionHandle.IsValid())
	{
		IPlatformInputDeviceMapper::Get().GetOnInputDeviceConnectionChange().Remove(Bridge.DeviceConnectionHandle);
		Bridge.DeviceConnectionHandle.Reset();
	}
}

void FZQInputService::HandleDeviceConnectionChange(EInputDeviceConnectionState NewState, FPlatformUserId, FInputDeviceId DeviceId)
{
	if (NewState != EInputDeviceConnectionState::Disconnected)
	{
		return;
	}
	// The user's last device kind stays: a player who dropped a pad still reads gamepad prompts.
	for (auto It = Bridge.UserControllers.CreateIterator(); It; ++It)
	{
		// The match is by device id across all users; the platform user sent with the event is
		// ignored.
		if (It.Value() == DeviceId.GetId())
		{
			It.RemoveCurrent();
		}
	}
}

// Looks in three places in turn: the first setting bound to the glyph driver, the fact of the same
// name, then "auto". A value that is empty or not a string falls through to the next.
FString FZQInputService::GetGlyphFamilySetting(ULocalPlayer* Player) const
{
	static const FName GlyphsDriver(TEXT("input.glyphs"));
	const TArray<const zq::Setting*> Settings = Runtime->FindSettingsBoundToDriver(GlyphsDriver);
	if (Settings.Num() > 0)
	{
		const std::string& Id = Settings[0]->id;
		zq::Store* Store = Runtime->FindPlayerStore(Player);
		// The player's own store answers if it serves this setting; otherwise the runtime's value
		// is used, or an empty value if that fails.
		const zq::Value Value = Store && Store->Serves(Id) ? Store->GetValue(Id) : Runtime->GetSettingValue(Id).Get(zq::Value());
		if (Value.kind == zq::ValueKind::String && !Value.text.empty())
		{
			return ZQText::ToFString(Value.text);
		}
	}
	const zq::Value* Fact = Runtime->FindFact(TEXT("input.glyphs"));
	if (Fact && Fact->kind == zq::ValueKind::String && !Fact->text.empty())
	{
		return ZQText::ToFString(Fact->text);
	}
	return TEXT("auto");
}
