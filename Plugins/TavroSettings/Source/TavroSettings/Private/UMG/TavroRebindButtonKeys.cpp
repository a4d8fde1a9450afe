// The key a rebind button or a hand-placed key cell shows: the player's key of the slot, else the
// key the loaded mapping contexts give the action.
#include "Blueprint/ZQLibraryContext.h"
#include "Engine/LocalPlayer.h"
#include "Input/ZQInputService.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "Runtime/ZQRuntime.h"
#include "TavroRebindButton.h"
#include "TavroSettingsLibrary.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsSubsystem.h"
#include "UI/ZQGlyphs.h"
#include "UObject/UObjectIterator.h"

FKey UTavroRebindButton::GetShownKey(const UObject* Context, const UInputAction* InAction, ETavroInputDevice InDevice, int32 InKeySlot, uint8& OutFamilyIndex)
{
	OutFamilyIndex = 0;
	if (InDevice == ETavroInputDevice::Gamepad)
	{
		// A gamepad slot always shows a pad: the Xbox family unless another pad's is resolved.
		const uint8 PadFamily = ZQGlyphs::ToPadFamily(UTavroSettingsLibrary::GetInputGlyphForAction(Context, nullptr, ETavroGlyphFamily::Controller, 32.f, nullptr).Family);
		OutFamilyIndex = PadFamily >= 2 && PadFamily <= 4 ? PadFamily : 1;
	}
	if (!InAction || InKeySlot < 0)
	{
		return FKey();
	}
	const ULocalPlayer* LocalPlayer = ZQLibrary::FindLocalPlayer(Context);
	if (const UTavroSettingsPlayerSubsystem* Subsystem = LocalPlayer ? UTavroSettingsPlayerSubsystem::Get(LocalPlayer) : nullptr)
	{
		return Subsystem->GetKeyForAction(InAction, InDevice, InKeySlot);
	}
	return FindMappedKey(InAction, InDevice, InKeySlot);
}

FKey UTavroRebindButton::FindMappedKey(const UInputAction* InAction, ETavroInputDevice InDevice, int32 InKeySlot)
{
	if (!InAction || InKeySlot < 0)
	{
		return FKey();
	}
	const bool bGamepad = InDevice == ETavroInputDevice::Gamepad;
	if (InKeySlot == 0)
	{
		if (FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime())
		{
			const FKey Key = Runtime->GetInputService().GetKeyForAction(InAction->GetName(), bGamepad ? 1 : 0, nullptr);
			if (Key.IsValid())
			{
				return Key;
			}
		}
	}
	int32 Seen = 0;
	for (TObjectIterator<UInputMappingContext> It(RF_ClassDefaultObject | RF_ArchetypeObject); It; ++It)
	{
		for (const FEnhancedActionKeyMapping& Mapping : It->GetMappings())
		{
			if (Mapping.Action == InAction && Mapping.Key.IsValid() && Mapping.Key.IsGamepadKey() == bGamepad && Seen++ == InKeySlot)
			{
				return Mapping.Key;
			}
		}
	}
	return FKey();
}
