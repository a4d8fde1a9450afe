// The glyph family of a local player, from CommonInput, the recorded devices, the runtime's facts,
// the "input.glyphs" setting and the platform.
#include "Input/ZQGlyphFamily.h"

#include "Engine/LocalPlayer.h"
#include "Input/ZQInputService.h"
#include "Runtime/ZQRuntime.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsSubsystem.h"
#include "UI/ZQPadFamily.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include "ZQStore.h"

namespace
{
	bool IsFactTrue(const zq::Value* Fact)
	{
		return Fact && Fact->IsTruthy();
	}

	// Whether the runtime's sources say the player uses a gamepad; false when none decides.
	bool IsGamepadByRuntime(FZQRuntime& Runtime, ULocalPlayer* Player)
	{
		// Without a player there is no platform user or player store to ask, so the runtime's own
		// fact decides.
		if (!Player)
		{
			return IsFactTrue(Runtime.FindFact(TEXT("input.gamepad")));
		}
		uint8 Kind = 0;
		// The device last recorded for the player's platform user comes first, the player's own
		// store next, and the runtime's fact last.
		if (Runtime.GetInputService().FindUserDevice(Player->GetPlatformUserId().GetInternalId(), Kind))
		{
			return Kind == 1;
		}
		if (const zq::Store* Store = Runtime.FindPlayerStore(Player))
		{
			return Store->GetFact("input.gamepad").IsTruthy();
		}
		return IsFactTrue(Runtime.FindFact(TEXT("input.gamepad")));
	}
}

bool ZQInput::GetCommonInputIsGamepad(ULocalPlayer* Player, bool& bOutDecided)
{
	bOutDecided = false;
	// The class is looked up by path among the objects already loaded, so this works without
	// CommonInput: no class then means undecided.
	UClass* Class = FindObject<UClass>(nullptr, TEXT("/Script/CommonInput.CommonInputSubsystem"));
	if (!Player || !Class || !Class->IsChildOf(ULocalPlayerSubsystem::StaticClass()))
	{
		return false;
	}
	UObject* CommonInput = Player->GetSubsystemBase(Class);
	UFunction* Function = CommonInput ? CommonInput->FindFunction(TEXT("GetCurrentInputType")) : nullptr;
	const FProperty* Return = Function ? Function->GetReturnProperty() : nullptr;
	// The call below passes one 16-byte buffer, so the function's parameters must fit in it and
	// its result must be a single byte. A function of another shape is not called.
	if (!Return || Return->GetSize() != 1 || Function->ParmsSize > 16)
	{
		return false;
	}
	alignas(16) uint8 Parameters[16] = {};
	CommonInput->ProcessEvent(Function, Parameters);
	const uint8 InputType = *Return->ContainerPtrToValuePtr<uint8>(Parameters);
	// Only 0 and 1 count as an answer. A higher value leaves bOutDecided false, which sends
	// ResolveGlyphFamily on to the runtime's sources.
	if (InputType > 1)
	{
		return false;
	}
	bOutDecided = true;
	return InputType == 1;
}

ETavroGlyphFamily ZQInput::ResolveGlyphFamily(ULocalPlayer* Player)
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	bool bDecided = false;
	bool bGamepad = false;
	const UTavroSettingsProjectSettings* Project = GetDefault<UTavroSettingsProjectSettings>();
	if (Project && Project->bFollowCommonInputDevice)
	{
		bGamepad = GetCommonInputIsGamepad(Player, bDecided);
	}
	// Without a decision and without a started runtime, bGamepad stays false and the player gets
	// keyboard and mouse.
	if (!bDecided && Runtime)
	{
		bGamepad = IsGamepadByRuntime(*Runtime, Player);
	}
	if (!bGamepad)
	{
		return ETavroGlyphFamily::KeyboardMouse;
	}
	const FString Name = Runtime ? Runtime->GetInputService().GetGlyphFamilySetting(Player) : FString(TEXT("auto"));
	// -1 stands for no user and for no device. The controller is looked up only when there is both
	// a runtime and a user.
	const int32 User = Player ? Player->GetPlatformUserId().GetInternalId() : -1;
	const int32 Device = Runtime && User != -1 ? Runtime->GetInputService().GetControllerIndex(User) : -1;
	const uint8 PlatformFamily = ZQGlyphs::GetPlatformPadFamily(FPlatformUserId::CreateFromInternalId(User), FInputDeviceId::CreateFromInternalId(Device));
	switch (ZQGlyphs::ParseFamilyName(true, Name, PlatformFamily))
	{
	case 2:
		return ETavroGlyphFamily::PlayStation;
	case 3:
		return ETavroGlyphFamily::Nintendo;
	case 4:
		return ETavroGlyphFamily::Generic;
	// A result other than 2, 3 or 4 ends as Xbox, so a gamepad player is given some pad family in
	// every case.
	default:
		return ETavroGlyphFamily::Xbox;
	}
}
