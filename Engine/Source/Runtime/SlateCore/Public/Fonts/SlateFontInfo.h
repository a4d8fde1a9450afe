// Mirrors the engine's Fonts/SlateFontInfo.h: FSlateFontInfo and FFontOutlineSettings, a font at a size.
#pragma once

#include "CoreMinimal.h"

struct FCompositeFont;

// The outline drawn around text.
struct FFontOutlineSettings
{
	FFontOutlineSettings() : OutlineColor(FLinearColor::Black) {}
	FFontOutlineSettings(int32 InOutlineSize, FLinearColor InColor = FLinearColor::Black) : OutlineSize(InOutlineSize), OutlineColor(InColor) {}

	// In Slate units at a scale of 1.
	int32 OutlineSize = 0;
	bool bSeparateFillAlpha = false;
	bool bApplyOutlineToDropShadows = false;
	FLinearColor OutlineColor;

	bool operator==(const FFontOutlineSettings& Other) const = default;
	static const FFontOutlineSettings NoOutline;
};

// A composite font, the typeface to use from it, a size in points, an outline and letter spacing.
struct FSlateFontInfo
{
	FSlateFontInfo() = default;
	FSlateFontInfo(TSharedPtr<const FCompositeFont> InCompositeFont, const float InSize, const FName& InTypefaceFontName = NAME_None,
		const FFontOutlineSettings& InOutlineSettings = FFontOutlineSettings())
		: OutlineSettings(InOutlineSettings), CompositeFont(MoveTemp(InCompositeFont)), TypefaceFontName(InTypefaceFontName), Size(InSize)
	{
	}
	FSlateFontInfo(const UObject* InFontObject, const float InSize, const FName& InTypefaceFontName = NAME_None, const FFontOutlineSettings& InOutlineSettings = FFontOutlineSettings())
		: FontObject(InFontObject), OutlineSettings(InOutlineSettings), TypefaceFontName(InTypefaceFontName), Size(InSize)
	{
	}

	bool HasValidFont() const { return CompositeFont.IsValid() || FontObject != nullptr; }
	const FCompositeFont* GetCompositeFont() const { return CompositeFont.Get(); }

	bool operator==(const FSlateFontInfo& Other) const
	{
		return FontObject == Other.FontObject && OutlineSettings == Other.OutlineSettings && CompositeFont == Other.CompositeFont && TypefaceFontName == Other.TypefaceFontName &&
			Size == Other.Size && LetterSpacing == Other.LetterSpacing;
	}

	friend uint32 GetTypeHash(const FSlateFontInfo& FontInfo)
	{
		uint32 Hash = HashCombine(PointerHash(FontInfo.CompositeFont.Get()), PointerHash(FontInfo.FontObject));
		Hash = HashCombine(Hash, GetTypeHash(FontInfo.TypefaceFontName));
		Hash = HashCombine(Hash, GetTypeHash(FontInfo.Size));
		Hash = HashCombine(Hash, GetTypeHash(FontInfo.LetterSpacing));
		return HashCombine(Hash, GetTypeHash(FontInfo.OutlineSettings.OutlineSize));
	}

	const UObject* FontObject = nullptr;
	FFontOutlineSettings OutlineSettings;
	TSharedPtr<const FCompositeFont> CompositeFont;
	FName TypefaceFontName;
	// In points.
	float Size = 24.0f;
	// In thousandths of an em.
	int32 LetterSpacing = 0;
};
