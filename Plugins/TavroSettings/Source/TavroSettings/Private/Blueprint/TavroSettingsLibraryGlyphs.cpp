// The library's input glyphs: a key's glyph in a family, the glyph of the key bound to an action,
// and the family a player is shown.
#include "Blueprint/ZQLibraryPlayer.h"
#include "Engine/LocalPlayer.h"
#include "EnhancedInputSubsystems.h"
#include "InputAction.h"
#include "Input/ZQGlyphFamily.h"
#include "Input/ZQInputService.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsLibrary.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsSubsystem.h"
#include "UI/ZQGlyphs.h"
#include "UI/ZQIcons.h"
#include "UI/ZQPadFamily.h"

namespace
{
	// A named pad family's own number; 0 for Auto, Controller and KeyboardMouse.
	uint8 NamedPadFamily(ETavroGlyphFamily Family)
	{
		const uint8 PadFamily = ZQGlyphs::ToPadFamily(Family);
		// Family numbers 1 to 4 name a pad; anything above becomes 0, which callers read as "no
		// particular pad". So 3 stays 3 and 5 becomes 0.
		return PadFamily <= 4 ? PadFamily : 0;
	}

	// The pad family of the player's pads (the primary user's without a player), 1 to 4 also for a
	// player on keyboard and mouse: the player's glyph setting, else the platform's, else Xbox.
	uint8 GetPadFamilyForPlayer(ULocalPlayer* Player)
	{
		FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
		const FString Name = Runtime ? Runtime->GetInputService().GetGlyphFamilySetting(Player) : FString(TEXT("auto"));
		// -1 is the engine's internal id for no user and no device. The controller is looked up
		// only for a real user with a runtime; otherwise the platform query gets the invalid ids.
		const int32 User = Player ? Player->GetPlatformUserId().GetInternalId() : -1;
		const int32 Device = Runtime && User != -1 ? Runtime->GetInputService().GetControllerIndex(User) : -1;
		const uint8 Platform = ZQGlyphs::GetPlatformPadFamily(FPlatformUserId::CreateFromInternalId(User), FInputDeviceId::CreateFromInternalId(Device));
		const uint8 Family = ZQGlyphs::ParseFamilyName(true, Name, Platform);
		// Guarantees a usable pad number whatever the name gave: 0 or 7 becomes 1, while 4 stays
		// 4.
		return Family >= 1 && Family <= 4 ? Family : 1;
	}

	bool IsUsingGamepad(ULocalPlayer* Player)
	{
		// The player subsystem's family is preferred, so this agrees with what
		// GetCurrentGlyphFamily reports for the same player.
		if (const UTavroSettingsPlayerSubsystem* Screens = Player ? UTavroSettingsPlayerSubsystem::Get(Player) : nullptr)
		{
			return Screens->GetGlyphFamily() != ETavroGlyphFamily::KeyboardMouse;
		}
		return ZQInput::ResolveGlyphFamily(Player) != ETavroGlyphFamily::KeyboardMouse;
	}

	FTavroInputGlyph MakeInputGlyph(const FKey& Key, uint8 PadFamily, float Size)
	{
		FTavroInputGlyph Glyph;
		Glyph.Key = Key;
		// Set before the key is tested, so a glyph for an invalid key still carries the requested
		// family while the rest stays at defaults.
		Glyph.Family = ZQGlyphs::FromPadFamily(PadFamily);
		if (!Key.IsValid())
		{
			return Glyph;
		}
		const FZQKeyGlyph& Resolved = ZQGlyphs::ResolveKeyGlyph(Key, PadFamily);
		// The resolved glyph may belong to another family than the one asked for, so the first
		// value is replaced.
		Glyph.Family = ZQGlyphs::FromPadFamily(Resolved.Family);
		Glyph.Text = Resolved.Label;
		Glyph.NativeColor = Resolved.NativeColor;
		Glyph.KeycapWidth = Resolved.CapWidth;
		// Keyboard keys and keys without a glyph entry are drawn as key caps.
		Glyph.bKeycap = Resolved.Kind == 0;
		// NaN is caught first because clamping relies on comparisons, which NaN fails. Otherwise 0
		// becomes 4, 48 stays 48 and 1000 becomes 512.
		const float Pixels = FMath::IsNaN(Size) ? 4.0f : FMath::Clamp(Size, 4.0f, 512.0f);
		if (const FSlateBrush* Icon = ZQIcons::GetImageBrush(Resolved.Icon, Pixels))
		{
			Glyph.Brush = *Icon;
			Glyph.bHasBrush = true;
		}
		// Icon and plate are looked up independently, so a glyph can have either, both or neither;
		// test the flags before using the brushes.
		if (const FSlateBrush* Plate = ZQIcons::GetImageBrush(Resolved.Plate, Pixels))
		{
			Glyph.Plate = *Plate;
			Glyph.bHasPlate = true;
		}
		return Glyph;
	}
}

ETavroGlyphFamily UTavroSettingsLibrary::GetCurrentGlyphFamily(const UObject* WorldContextObject, APlayerController* Player)
{
	if (const UTavroSettingsPlayerSubsystem* Screens = ZQLibrary::FindPlayerSubsystem(WorldContextObject, Player))
	{
		return Screens->GetGlyphFamily();
	}
	return IsUsingGamepad(nullptr) ? ZQGlyphs::FromPadFamily(GetPadFamilyForPlayer(nullptr)) : ETavroGlyphFamily::KeyboardMouse;
}

FTavroInputGlyph UTavroSettingsLibrary::GetInputGlyph(const FKey& Key, ETavroGlyphFamily Family, float Size)
{
	uint8 PadFamily = NamedPadFamily(Family);
	// A gamepad key needs a pad family even if Auto or KeyboardMouse was asked for. With no player
	// parameter here, the primary user's pads decide.
	if (PadFamily == 0 && Key.IsValid() && Key.IsGamepadKey())
	{
		PadFamily = GetPadFamilyForPlayer(nullptr);
	}
	return MakeInputGlyph(Key, PadFamily, Size);
}

FTavroInputGlyph UTavroSettingsLibrary::GetInputGlyphForAction(const UObject* WorldContextObject, const UInputAction* Action, ETavroGlyphFamily Family, float Size,
	APlayerController* Player)
{
	ULocalPlayer* LocalPlayer = ZQLibrary::ResolveLocalPlayer(WorldContextObject, Player);
	// Two separate choices: bGamepad picks which of the action's keys is wanted, PadFamily how it
	// is drawn.
	bool bGamepad = false;
	uint8 PadFamily = NamedPadFamily(Family);
	switch (Family)
	{
	case ETavroGlyphFamily::Auto:
		bGamepad = IsUsingGamepad(LocalPlayer);
		PadFamily = bGamepad ? GetPadFamilyForPlayer(LocalPlayer) : 0;
		break;
	case ETavroGlyphFamily::Controller:
		bGamepad = true;
		PadFamily = GetPadFamilyForPlayer(LocalPlayer);
		break;
	case ETavroGlyphFamily::KeyboardMouse:
		break;
	// A named pad family asks for the gamepad key even if the player is on keyboard, and keeps the
	// number already in PadFamily.
	default:
		bGamepad = true;
		break;
	}
	FKey Key;
	if (Action)
	{
		if (FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime())
		{
			// The plugin's own binding is asked first, by the action's object name, with 1 for
			// gamepad and 0 for keyboard and mouse.
			Key = Runtime->GetInputService().GetKeyForAction(Action->GetName(), bGamepad ? 1 : 0, LocalPlayer);
		}
		const UEnhancedInputLocalPlayerSubsystem* Input = LocalPlayer ? LocalPlayer->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>() : nullptr;
		if (!Key.IsValid() && Input)
		{
			for (const FKey& Mapped : Input->QueryKeysMappedToAction(Action))
			{
				// Takes the first mapped key of the wanted device. With Space and the bottom face
				// button mapped, a gamepad request skips Space.
				if (Mapped.IsGamepadKey() == bGamepad)
				{
					Key = Mapped;
					break;
				}
			}
		}
	}
	// With no action or no matching key, Key is still invalid and the result has a family but no
	// label or brush.
	return MakeInputGlyph(Key, PadFamily, Size);
}
