// Input glyphs: resolving a key of a pad family through the glyph manifest, with its cache.
#include "UI/ZQGlyphs.h"

#include "Internationalization/Culture.h"
#include "Internationalization/Internationalization.h"
#include "Internationalization/TextLocalizationManager.h"
#include "UI/ZQGlyphManifest.h"

namespace
{
	// Turns a key and a pad family byte into the glyph that the menus draw for it. ResolveKeyGlyph
	// answers from the manifest's cache while the culture still matches, and otherwise builds the
	// glyph with MakeKeyGlyph and stores it. The build tries the mouse entries, then the pad
	// family's, then the keyboard's, and ends at the key's display name. Labels depend on the
	// current culture, so a culture change has to empty the cache.
	const FName MouseFamilyName(TEXT("mouse"));
	const FName KeyboardFamilyName(TEXT("keyboard"));

	// Byte 0 shares the Xbox entries with byte 1; bytes from 5 up name the keyboard family.
	FName GlyphFamilyName(uint8 Family)
	{
		switch (Family)
		{
		case 0:
		case 1:
			return FName(TEXT("xbox"));
		case 2:
			return FName(TEXT("playstation"));
		case 3:
			return FName(TEXT("nintendo"));
		case 4:
			return FName(TEXT("generic"));
		default:
			return KeyboardFamilyName;
		}
	}

	FZQGlyphManifest& LoadedGlyphManifest()
	{
		FZQGlyphManifest& Manifest = FZQGlyphManifest::Get();
		if (!Manifest.bLoaded)
		{
			FZQGlyphManifest::Load(ZQGlyphs::GetResourcesDir());
		}
		return Manifest;
	}

	bool IsEnglishCulture()
	{
		// Compares the language part only, so en-US and en-GB both count as English.
		return FInternationalization::Get().GetCurrentCulture()->GetTwoLetterISOLanguageName().Equals(TEXT("en"), ESearchCase::IgnoreCase);
	}

	const FZQGlyphKeyEntry* FindGlyphEntry(const FZQGlyphManifest& Manifest, FName Family, FName Key)
	{
		const FZQGlyphFamily* Found = Manifest.FindFamily(Family);
		// A missing family and a missing key both give null; a found entry points into the
		// manifest's own map.
		return Found ? Found->Keys.Find(Key) : nullptr;
	}

	// The default glyph of an invalid key, one per family byte, so that a reference to it stays
	// as it was handed out.
	const FZQKeyGlyph& InvalidKeyGlyph(uint8 Family)
	{
		// Built once with an entry for each of the 256 values of a uint8, so indexing by the
		// family byte cannot leave the array.
		static const TArray<FZQKeyGlyph> Glyphs = [] {
			TArray<FZQKeyGlyph> All;
			All.SetNum(256);
			for (int32 Index = 0; Index < All.Num(); ++Index)
			{
				All[Index].Family = uint8(Index);
			}
			return All;
		}();
		return Glyphs[Family];
	}

	void CopyGlyphEntry(const FZQGlyphKeyEntry& Entry, FZQKeyGlyph& Glyph)
	{
		Glyph.Icon = Entry.Icon;
		Glyph.AltIcon = Entry.AltIcon;
		Glyph.Plate = Entry.Plate;
		Glyph.CapWidth = Entry.CapWidth;
		Glyph.bFound = true;
		// A right-hand key without an icon gets no mark here, since the mark belongs to the icon.
		Glyph.SideMark = Entry.bRight && !Entry.Icon.IsEmpty() ? FText::AsCultureInvariant(TEXT("R")) : FText::GetEmpty();
	}

	FZQKeyGlyph MakeKeyGlyph(const FZQGlyphManifest& Manifest, const FKey& Key, uint8 Family)
	{
		const FName KeyName = Key.GetFName();
		const FName PadName = GlyphFamilyName(Family);
		const FZQGlyphFamily* Pad = Manifest.FindFamily(PadName);
		// With family 0 only gamepad keys search the pad entries; other keys go on to the keyboard
		// entries below.
		const FZQGlyphKeyEntry* PadEntry = Pad && (Family != 0 || Key.IsGamepadKey()) ? Pad->Keys.Find(KeyName) : nullptr;

		FZQKeyGlyph Glyph;
		// Mouse entries come first, so a mouse key gives the same glyph for every pad family.
		if (const FZQGlyphKeyEntry* Mouse = FindGlyphEntry(Manifest, MouseFamilyName, KeyName))
		{
			Glyph.Kind = 1;
			Glyph.Family = 0;
			Glyph.Label = ZQGlyphs::GetKeycapLabel(Key);
			CopyGlyphEntry(*Mouse, Glyph);
		}
		else if (PadEntry)
		{
			Glyph.Kind = 2;
			// Family 0 was looked up among the Xbox entries, so the glyph is marked as family 1.
			Glyph.Family = Family == 0 ? 1 : Family;
			// A manifest text of up to three characters is shown in every culture. A longer one,
			// say of five, is shown only in English and otherwise gives way to the key's display
			// name.
			const bool bUseText = !PadEntry->Text.IsEmpty() && (PadEntry->Text.Len() <= 3 || IsEnglishCulture());
			Glyph.Label = bUseText ? FText::AsCultureInvariant(PadEntry->Text) : Key.GetDisplayName(false);
			// An entry that stands for another key takes that key's native colour.
			const FName ColorKey = PadEntry->VirtualOf.IsNone() ? KeyName : PadEntry->VirtualOf;
			if (const FLinearColor* Native = Pad->NativeColors.Find(ColorKey))
			{
				Glyph.NativeColor = *Native;
			}
			CopyGlyphEntry(*PadEntry, Glyph);
		}
		else if (const FZQGlyphKeyEntry* Keyboard = FindGlyphEntry(Manifest, KeyboardFamilyName, KeyName))
		{
			Glyph.Kind = 0;
			Glyph.Family = 0;
			Glyph.Label = ZQGlyphs::GetKeycapLabel(Key);
			CopyGlyphEntry(*Keyboard, Glyph);
		}
		else
		{
			Glyph.Kind = 0;
			Glyph.Family = Family;
			Glyph.bFound = false;
			Glyph.Label = Key.GetDisplayName(false);
		}
		return Glyph;
	}
}

const FZQKeyGlyph& ZQGlyphs::ResolveKeyGlyph(const FKey& Key, uint8 Family)
{
	FZQGlyphManifest& Manifest = FZQGlyphManifest::Get();
	const FZQGlyphCacheKey CacheKey{Key.GetFName(), Family};
	// Only valid keys are cached, and the cache is empty until the manifest loads: a hit needs
	// neither the key's details nor a load.
	if (Manifest.bLoaded)
	{
		// A culture change moves the text revision: the culture's name is compared again only
		// then, not at every resolve.
		const uint16 TextRevision = FTextLocalizationManager::Get().GetTextRevision();
		// The first resolve after a load always enters here, which stamps the revision and culture
		// before any glyph is cached.
		if (!Manifest.bCultureChecked || TextRevision != Manifest.CacheTextRevision)
		{
			Manifest.bCultureChecked = true;
			Manifest.CacheTextRevision = TextRevision;
			const FCultureRef Culture = FInternationalization::Get().GetCurrentCulture();
			if (!Culture->GetName().Equals(Manifest.CacheCulture, ESearchCase::IgnoreCase))
			{
				Manifest.GlyphCache.Empty();
				Manifest.CacheCulture = Culture->GetName();
			}
		}
		if (const FZQKeyGlyph* Cached = Manifest.GlyphCache.Find(CacheKey))
		{
			return *Cached;
		}
	}
	if (!Key.IsValid())
	{
		return InvalidKeyGlyph(Family);
	}
	if (!Manifest.bLoaded)
	{
		FZQGlyphManifest::Load(ZQGlyphs::GetResourcesDir());
		// The second pass goes through the culture check above before it caches anything. It
		// relies on Load having set bLoaded, as that is what ends the recursion.
		return ResolveKeyGlyph(Key, Family);
	}
	FZQKeyGlyph Glyph = MakeKeyGlyph(Manifest, Key, Family);
	// At the limit the whole cache is dropped, not just its oldest entry, and this must happen
	// before the new glyph is added.
	if (Manifest.GlyphCache.Num() >= FZQGlyphManifest::MaxCachedGlyphs)
	{
		Manifest.GlyphCache.Empty();
	}
	return Manifest.GlyphCache.Add(CacheKey, MoveTemp(Glyph));
}

FText ZQGlyphs::GetKeyGlyphText(const FKey& Key, uint8 Family)
{
	return ResolveKeyGlyph(Key, Family).Label;
}

FText ZQGlyphs::GetKeycapLabel(const FKey& Key)
{
	if (!Key.IsValid())
	{
		return FText::GetEmpty();
	}
	// The manifest's texts are English, so other cultures go straight to the key's display name.
	if (IsEnglishCulture())
	{
		const FZQGlyphManifest& Manifest = LoadedGlyphManifest();
		const FZQGlyphKeyEntry* Entry = FindGlyphEntry(Manifest, KeyboardFamilyName, Key.GetFName());
		if (!Entry)
		{
			Entry = FindGlyphEntry(Manifest, MouseFamilyName, Key.GetFName());
		}
		if (Entry && !Entry->Text.IsEmpty())
		{
			return FText::AsCultureInvariant(Entry->Text);
		}
	}
	return Key.GetDisplayName(false);
}

uint8 ZQGlyphs::ToPadFamily(ETavroGlyphFamily Family)
{
	switch (Family)
	{
	case ETavroGlyphFamily::Xbox:
		return 1;
	case ETavroGlyphFamily::PlayStation:
		return 2;
	case ETavroGlyphFamily::Nintendo:
		return 3;
	case ETavroGlyphFamily::Generic:
		return 4;
	case ETavroGlyphFamily::KeyboardMouse:
		return 5;
	default:
		return 0;
	}
}

// Not a full inverse of ToPadFamily: Auto becomes 0 there, and 0 comes back from here as
// KeyboardMouse.
ETavroGlyphFamily ZQGlyphs::FromPadFamily(uint8 PadFamily)
{
	switch (PadFamily)
	{
	case 1:
		return ETavroGlyphFamily::Xbox;
	case 2:
		return ETavroGlyphFamily::PlayStation;
	case 3:
		return ETavroGlyphFamily::Nintendo;
	case 4:
		return ETavroGlyphFamily::Generic;
	default:
		return ETavroGlyphFamily::KeyboardMouse;
	}
}
