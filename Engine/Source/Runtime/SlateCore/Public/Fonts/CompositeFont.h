// Mirrors the engine's Fonts/CompositeFont.h: FFontData, FTypeface, FCompositeFont and FStandaloneCompositeFont, font files grouped by typeface and character range.
#pragma once

#include "CoreMinimal.h"
#include "Math/Range.h"
#include "UObject/GCObject.h"

enum class EFontHinting : uint8
{
	Default,
	Auto,
	AutoLight,
	Monochrome,
	None,
};

enum class EFontLoadingPolicy : uint8
{
	LazyLoad,
	Stream,
	Inline,
};

// One font file (a sub-face of it for a collection) with how it is hinted and loaded.
struct FFontData
{
	FFontData() = default;
	FFontData(FString InFontFilename, const EFontHinting InHinting, const EFontLoadingPolicy InLoadingPolicy, const int32 InSubFaceIndex = 0)
		: FontFilename(MoveTemp(InFontFilename)), Hinting(InHinting), LoadingPolicy(InLoadingPolicy), SubFaceIndex(InSubFaceIndex)
	{
	}

	bool HasFont() const { return !FontFilename.IsEmpty(); }
	const FString& GetFontFilename() const { return FontFilename; }
	EFontHinting GetHinting() const { return Hinting; }
	EFontLoadingPolicy GetLoadingPolicy() const { return LoadingPolicy; }
	int32 GetSubFaceIndex() const { return SubFaceIndex; }

	bool operator==(const FFontData& Other) const = default;

private:
	FString FontFilename;
	EFontHinting Hinting = EFontHinting::Default;
	EFontLoadingPolicy LoadingPolicy = EFontLoadingPolicy::LazyLoad;
	int32 SubFaceIndex = 0;
};

// A named font of a typeface ("Regular", "Bold", ...).
struct FTypefaceEntry
{
	FTypefaceEntry() = default;
	explicit FTypefaceEntry(const FName InFontName) : Name(InFontName) {}
	FTypefaceEntry(const FName InFontName, FString InFontFilename, const EFontHinting InHinting, const EFontLoadingPolicy InLoadingPolicy)
		: Name(InFontName), Font(MoveTemp(InFontFilename), InHinting, InLoadingPolicy)
	{
	}

	FName Name;
	FFontData Font;
};

// The fonts of one family, by name.
struct FTypeface
{
	FTypeface() = default;
	FTypeface(const FName InFontName, FString InFontFilename, const EFontHinting InHinting, const EFontLoadingPolicy InLoadingPolicy)
	{
		Fonts.Emplace(InFontName, MoveTemp(InFontFilename), InHinting, InLoadingPolicy);
	}

	FTypeface& AppendFont(const FName InFontName, FString InFontFilename, const EFontHinting InHinting, const EFontLoadingPolicy InLoadingPolicy)
	{
		Fonts.Emplace(InFontName, MoveTemp(InFontFilename), InHinting, InLoadingPolicy);
		return *this;
	}

	TArray<FTypefaceEntry> Fonts;
};

// The typeface used when no other one has a character.
struct FCompositeFallbackFont
{
	FTypeface Typeface;
	float ScalingFactor = 1.0f;
};

// A typeface used for characters in its ranges (each inclusive at both ends).
struct FCompositeSubFont : public FCompositeFallbackFont
{
	TArray<FInt32Range> CharacterRanges;
	FString Cultures;
	FName EditorName;
};

// A default typeface, sub-typefaces for character ranges and a fallback typeface. A character is
// drawn from the first sub-typeface whose ranges hold it, else the default typeface, else the
// fallback, each only when its file loads and has the character.
struct FCompositeFont
{
	FCompositeFont() = default;
	FCompositeFont(const FName InFontName, FString InFontFilename, const EFontHinting InHinting, const EFontLoadingPolicy InLoadingPolicy)
		: DefaultTypeface(InFontName, MoveTemp(InFontFilename), InHinting, InLoadingPolicy)
	{
	}
	virtual ~FCompositeFont() = default;

	void MakeDirty() { ++HistoryRevision; }

	FTypeface DefaultTypeface;
	FCompositeFallbackFont FallbackTypeface;
	TArray<FCompositeSubFont> SubTypefaces;
	int32 HistoryRevision = 0;
	bool bEnableAscentDescentOverride = true;
};

// A composite font outside any font asset, kept alive by whoever holds it.
struct FStandaloneCompositeFont : public FCompositeFont, public FGCObject
{
	FStandaloneCompositeFont() = default;
	FStandaloneCompositeFont(const FName InFontName, FString InFontFilename, const EFontHinting InHinting, const EFontLoadingPolicy InLoadingPolicy)
		: FCompositeFont(InFontName, MoveTemp(InFontFilename), InHinting, InLoadingPolicy)
	{
	}

	// Its fonts are files, not font face objects, so it holds no objects.
	void AddReferencedObjects(FReferenceCollector& Collector) override { (void)Collector; }
	FString GetReferencerName() const override { return TEXT("FStandaloneCompositeFont"); }
};
