// Mirrors the engine's Fonts/SlateFontInfo.h: FSlateFontInfo and FFontOutlineSettings, a font at a
// size, reflected so that Blueprint functions can take and return one.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "SlateFontInfo.generated.h"

struct FCompositeFont;

// The outline drawn around text.
USTRUCT(BlueprintType)
struct SLATECORE_API FFontOutlineSettings
{
	GENERATED_BODY()

	FFontOutlineSettings() : OutlineColor(FLinearColor::Black) {}
	FFontOutlineSettings(int32 InOutlineSize, FLinearColor InColor = FLinearColor::Black) : OutlineSize(InOutlineSize), OutlineColor(InColor) {}

	// In Slate units at a scale of 1.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = OutlineSettings)
	int32 OutlineSize = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = OutlineSettings)
	bool bSeparateFillAlpha = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = OutlineSettings)
	bool bApplyOutlineToDropShadows = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = OutlineSettings)
	FLinearColor OutlineColor;

	bool operator==(const FFontOutlineSettings& Other) const = default;
	static const FFontOutlineSettings NoOutline;
};

// A composite font, the typeface to use from it, a size in points, an outline and letter spacing.
USTRUCT(BlueprintType)
struct SLATECORE_API FSlateFontInfo
{
	GENERATED_BODY()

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
		uint32 Hash = HashCombine(PointerHash(FontInfo.CompositeFont.Get()), PointerHash(FontInfo.FontObject.Get()));
		Hash = HashCombine(Hash, GetTypeHash(FontInfo.TypefaceFontName));
		Hash = HashCombine(Hash, GetTypeHash(FontInfo.Size));
		Hash = HashCombine(Hash, GetTypeHash(FontInfo.LetterSpacing));
		return HashCombine(Hash, GetTypeHash(FontInfo.OutlineSettings.OutlineSize));
	}

	// The font asset, when the font comes from UMG or a style asset rather than from code.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = SlateStyleRules)
	TObjectPtr<const UObject> FontObject;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = SlateStyleRules)
	FFontOutlineSettings OutlineSettings;

	// The font data when the font is made in code (not reflected, as in the engine).
	TSharedPtr<const FCompositeFont> CompositeFont;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = SlateStyleRules)
	FName TypefaceFontName;

	// In points.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = SlateStyleRules)
	float Size = 24.0f;

	// In thousandths of an em.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = SlateStyleRules)
	int32 LetterSpacing = 0;
};
