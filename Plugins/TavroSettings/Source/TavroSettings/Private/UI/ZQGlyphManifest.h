// The glyph manifest: per glyph family, the icon files, labels, plates, keycap widths and native
// button colours of input keys, read from the plugin's "glyphs/manifest.json" into one record.
#pragma once

#include "CoreMinimal.h"
#include "Misc/DateTime.h"
#include "UI/ZQKeyGlyph.h"

// One key of a family as the manifest gives it; paths are full and empty when the file is absent.
struct FZQGlyphKeyEntry
{
	FString Icon;
	FString AltIcon;
	FString Plate;
	FString Text;
	float CapWidth = 1.0f;
	bool bRight = false;
	FName VirtualOf;
};

struct FZQGlyphFamily
{
	TMap<FName, FZQGlyphKeyEntry> Keys;
	// The controller's own colours of its buttons, linear.
	TMap<FName, FLinearColor> NativeColors;
};

// A resolved glyph's place in the cache: the key and the family byte as it was asked for.
struct FZQGlyphCacheKey
{
	FName Key;
	uint8 Family = 0;

	bool operator==(const FZQGlyphCacheKey& Other) const { return Key == Other.Key && Family == Other.Family; }
	friend uint32 GetTypeHash(const FZQGlyphCacheKey& CacheKey) { return HashCombine(GetTypeHash(CacheKey.Key), uint32(CacheKey.Family)); }
};

// The process-wide manifest and the glyphs resolved from it. Game thread only.
class FZQGlyphManifest
{
public:
	static FZQGlyphManifest& Get();

	// Reads the manifest of a resources folder into the process-wide record, afresh.
	static void Load(const FString& Folder);
	// Loads when the folder changed, the manifest file changed or is missing, or nothing was loaded
	// yet; an empty folder means the plugin's own resources folder.
	static void LoadFromPlugin(const FString& Folder);

	// Reads manifest bytes into Families, with icon files relative to Folder's "glyphs" folder;
	// false with the reason when the bytes are no tavro-glyphs/1 document (Families then empty).
	bool Read(TConstArrayView<uint8> Bytes, FString& OutError);

	const FZQGlyphFamily* FindFamily(FName Name) const { return Families.Find(Name); }

	bool bLoaded = false;
	FString Folder;
	// The manifest file's modification time at the last load; zero when it was missing.
	FDateTime Stamp = FDateTime(0);
	TMap<FName, FZQGlyphFamily> Families;
	TMap<FZQGlyphCacheKey, FZQKeyGlyph> GlyphCache;
	// The culture the glyph cache was filled under, compared again whenever the engine's text
	// revision (which every culture change moves) differs from the one it was compared at.
	FString CacheCulture;
	uint16 CacheTextRevision = 0;
	bool bCultureChecked = false;

	static constexpr int32 MaxCachedGlyphs = 1024;
};

namespace ZQGlyphs
{
	// <plugin>/Resources/TavroSettings; empty when the plugin is not found.
	FString GetResourcesDir();
	// The manifest file of a resources folder.
	FString GetManifestPath(const FString& ResourcesFolder);
}
