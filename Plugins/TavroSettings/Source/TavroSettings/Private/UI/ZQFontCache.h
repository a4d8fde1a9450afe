// Fonts of the menus: font files of the plugin and the engine, which characters a font file covers,
// composite fonts with script fallbacks, and the process-wide cache of engine fonts.
#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Math/Range.h"

struct FCompositeFont;

namespace ZQFonts
{
	// <plugin>/Source/ThirdParty/Fonts; empty when the plugin is not found.
	FString GetPluginFontDir();
	// The engine's content folder joined with Slate/Fonts.
	FString GetEngineFontDir();
	// The plugin font file a reference such as "fonts/Inter-Bold.ttf" names, or empty.
	FString FindPluginFontFile(const FString& Reference);
	// The engine Roboto file whose weight matches the words of the file's base name.
	FString GetEngineFontFile(const FString& FontPath);

	// Per code point, whether the font's character map gives it a glyph; all false when the file
	// cannot be read or its tables do not read.
	TArray<bool> GetCodepointCoverage(const FString& FontPath, const TArray<int32>& CodePoints);
	// The same over a font file's bytes.
	TArray<bool> GetCodepointCoverage(TConstArrayView<uint8> FontBytes, const TArray<int32>& CodePoints);

	// The file as the default typeface, with engine fonts for the Cyrillic, Greek, Arabic and Thai
	// characters it lacks and the engine's fallback for everything else.
	TSharedPtr<const FCompositeFont> BuildCompositeFont(const FString& FontPath);
	// A sub-font of the file for the ranges (each inclusive); nothing when the file does not exist.
	void AddSubFont(FCompositeFont& Font, const FString& File, const TArray<FInt32Range>& Ranges);

	// The font of the file at a pixel size, tracking (em), outline size and colour, from the cache.
	FSlateFontInfo GetFont(const FString& FontPath, float SizePx, float Tracking, float OutlineSize, FLinearColor OutlineColor);
}

// What a made font is found by: its file (a hash that ignores case) and its numbers, each a whole
// number, so that a warm lookup writes and hashes no string.
struct FZQFontKey
{
	uint64 PathHash = 0;
	int64 Hundredths = 0;
	int32 Spacing = 0;
	int32 OutlinePx = 0;
	uint32 OutlineColor = 0;

	bool operator==(const FZQFontKey& Other) const = default;
	friend uint32 GetTypeHash(const FZQFontKey& Key)
	{
		return HashCombine(HashCombine(uint32(Key.PathHash) ^ uint32(Key.PathHash >> 32), uint32(Key.Hundredths) ^ uint32(uint64(Key.Hundredths) >> 32)),
			HashCombine(HashCombine(uint32(Key.Spacing), uint32(Key.OutlinePx)), Key.OutlineColor));
	}
};

// A made font and the file it was made from, which a lookup checks against its own.
struct FZQFontEntry
{
	FString Path;
	FSlateFontInfo Font;
};

// The process-wide fonts: one composite font per file (a missing file keeps the engine's default
// font) and the fonts made from them per size, spacing and outline. Game thread only.
class FZQFontCache
{
public:
	static FZQFontCache& Get();

	// Forgets every font; for tests, whose engine font folder moves with each test world.
	void Empty();

	// Font file path (ignoring case) to its composite font.
	TMap<FString, TSharedPtr<const FCompositeFont>> Composites;
	// File, points, spacing, outline and outline colour to the font.
	TMap<FZQFontKey, FZQFontEntry> Infos;

	// Moves on whenever fonts are forgotten, so that copies kept elsewhere are dropped too.
	uint32 Generation = 0;

	static constexpr int32 MaxInfos = 2048;
};
