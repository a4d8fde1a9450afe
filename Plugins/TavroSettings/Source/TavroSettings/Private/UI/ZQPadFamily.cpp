// Pad family detection from family names, controller names, the engine's input devices and the platform.
#include "UI/ZQPadFamily.h"

#include "Engine/Engine.h"
#include "GameFramework/InputDeviceSubsystem.h"
#include "GenericPlatform/IInputDeviceMapper.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProperties.h"
#include "ZQEngineCompat.h"

namespace
{
	// Pairs a word array with its length, because the arrays differ in size and a plain pointer
	// doesn't carry its count.
	struct FZQFamilyWords
	{
		uint8 Family;
		const TCHAR* const* Words;
		int32 NumWords;
	};

	// The words are searched for anywhere in a name, ignoring case, so a short one such as "ps4"
	// also matches inside a longer token.
	const TCHAR* const PlayStationWords[] = {TEXT("dualsense"), TEXT("dualshock"), TEXT("playstation"), TEXT("ps4"), TEXT("ps5"), TEXT("sony")};
	const TCHAR* const NintendoWords[] = {TEXT("nintendo"), TEXT("switch"), TEXT("joycon"), TEXT("joy-con")};
	const TCHAR* const XboxWords[] = {TEXT("xbox"), TEXT("xinput")};
	const TCHAR* const SteamDeckWords[] = {TEXT("steamdeck")};

	// Tried in order: a name with a PlayStation word and a Nintendo one is a PlayStation pad.
	const FZQFamilyWords ControllerWords[] = {
		{2, PlayStationWords, UE_ARRAY_COUNT(PlayStationWords)},
		{3, NintendoWords, UE_ARRAY_COUNT(NintendoWords)},
		{1, XboxWords, UE_ARRAY_COUNT(XboxWords)},
		{1, SteamDeckWords, UE_ARRAY_COUNT(SteamDeckWords)},
	};

	struct FZQFamilyName
	{
		const TCHAR* Name;
		uint8 Family;
	};

	// Unlike the controller words, these must equal the whole name apart from case: "PS5" gives 2,
	// while "ps5 pad" matches nothing here.
	const FZQFamilyName FamilyNames[] = {
		{TEXT("xbox"), 1}, {TEXT("deck"), 1}, {TEXT("steamdeck"), 1},
		{TEXT("playstation"), 2}, {TEXT("ps"), 2}, {TEXT("ps4"), 2}, {TEXT("ps5"), 2},
		{TEXT("nintendo"), 3}, {TEXT("switch"), 3},
		{TEXT("generic"), 4},
	};

	UInputDeviceSubsystem* FindInputDeviceSubsystem()
	{
		return GEngine ? GEngine->GetEngineSubsystem<UInputDeviceSubsystem>() : nullptr;
	}
}

uint8 ZQGlyphs::ParseFamilyName(bool bHasValue, const FString& Name, uint8 Default)
{
	if (!bHasValue)
	{
		return 0;
	}
	for (const FZQFamilyName& Entry : FamilyNames)
	{
		if (Name.Equals(Entry.Name, ESearchCase::IgnoreCase))
		{
			return Entry.Family;
		}
	}
	// A given name never yields 0, so 0 from this function always means that no value was set.
	return Default != 0 ? Default : 1;
}

// The order of the rows outranks the order of words in the name: "Xbox Switch" gives 3, because
// the Nintendo row is searched before the Xbox row.
uint8 ZQGlyphs::FamilyFromControllerName(const FString& Name)
{
	for (const FZQFamilyWords& Row : ControllerWords)
	{
		for (int32 Index = 0; Index < Row.NumWords; ++Index)
		{
			if (Name.Contains(Row.Words[Index], ESearchCase::IgnoreCase))
			{
				return Row.Family;
			}
		}
	}
	return 0;
}

uint8 ZQGlyphs::FamilyFromDevice(const FHardwareDeviceIdentifier& Device)
{
	// No device (a player who has not touched one yet) names no family; asked every frame, it makes no text.
	if (Device.InputClassName.IsNone() && Device.HardwareDeviceIdentifier.IsNone())
	{
		return 0;
	}
	// The space stops a word from forming across the join, as "ps" followed by "4" would. If one
	// of the two names is None, its text "None" contains none of the words.
	return FamilyFromControllerName(Device.InputClassName.ToString() + TEXT(" ") + Device.HardwareDeviceIdentifier.ToString());
}

uint8 ZQGlyphs::FamilyFromDeviceId(UInputDeviceSubsystem* Subsystem, FInputDeviceId DeviceId)
{
	if (DeviceId.GetId() < 0)
	{
		return 0;
	}
	FString First;
	FString Second;
	// The device's own names are tried first. When they are not found or hold no known word, the
	// subsystem's hardware identifier decides, and without a subsystem the result is 0.
	if (ZQEngineCompat::FindInputDeviceNames(DeviceId, First, Second))
	{
		if (const uint8 Family = FamilyFromControllerName(First + TEXT(" ") + Second))
		{
			return Family;
		}
	}
	return Subsystem ? FamilyFromDevice(Subsystem->GetInputDeviceHardwareIdentifier(DeviceId)) : 0;
}

// Each step runs only if the one before it gave 0, from the most specific source to the most
// general. The last line falls back to 1, so the result is never 0.
uint8 ZQGlyphs::GetPlatformPadFamily(FPlatformUserId User, FInputDeviceId Device)
{
	if (UInputDeviceSubsystem* Subsystem = FindInputDeviceSubsystem())
	{
		if (User.GetInternalId() == -1)
		{
			User = IPlatformInputDeviceMapper::Get().GetPrimaryPlatformUser();
		}
		if (const uint8 Family = FamilyFromDeviceId(Subsystem, Device))
		{
			return Family;
		}
		if (const uint8 Family = FamilyFromDevice(Subsystem->GetMostRecentlyUsedHardwareDevice(User)))
		{
			return Family;
		}
		// The last used hardware may be a keyboard or mouse whose name has no pad word, so this
		// asks for the user's last gamepad in particular.
		if (const uint8 Family = FamilyFromDeviceId(Subsystem, Subsystem->GetMostRecentlyUsedInputDeviceId(User, EHardwareDevicePrimaryType::Gamepad)))
		{
			return Family;
		}
	}
	// Also reached without an engine or subsystem. It comes before the platform name, so the
	// variable wins over that name.
	if (FPlatformMisc::GetEnvironmentVariable(TEXT("SteamDeck")) == TEXT("1"))
	{
		return 1;
	}
	const FString Platform = FString(FPlatformProperties::IniPlatformName()).ToLower();
	if (Platform.StartsWith(TEXT("ps")))
	{
		return 2;
	}
	return Platform.Contains(TEXT("switch")) ? 3 : 1;
}

bool ZQGlyphs::IsGamepadDevice(const FHardwareDeviceIdentifier& Device)
{
	// A device with a stated type other than gamepad is refused whatever its name says; the words
	// count only when the type is unspecified.
	return Device.PrimaryDeviceType == EHardwareDevicePrimaryType::Gamepad
		|| (Device.PrimaryDeviceType == EHardwareDevicePrimaryType::Unspecified && FamilyFromDevice(Device) != 0);
}
