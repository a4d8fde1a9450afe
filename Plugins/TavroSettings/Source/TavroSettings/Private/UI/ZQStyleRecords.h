// The paint records read from a theme's resolved styles: box and text styles with their readers
// and their blends between two looks, and the backdrop effects of a theme.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "UI/ZQFill.h"

namespace zq
{
	struct ResolvedStyle;
	struct ResolvedTheme;
}

// The look of a painted box. Sizes are layout units; a negative size is unset.
struct FZQBoxStyle
{
	FZQFill Background;
	// Follows the box's corners.
	FZQBorderSide Border;
	// Straight bars inside the box's edges.
	FZQBorderSide BorderLeft;
	FZQBorderSide BorderRight;
	FZQBorderSide BorderTop;
	FZQBorderSide BorderBottom;
	// Top-left, top-right, bottom-right, bottom-left.
	float Radius[4] = {0.0f, 0.0f, 0.0f, 0.0f};
	// A 45-degree cut that replaces the radii while above 0 with a corner in the mask.
	float Chamfer = 0.0f;
	// Bit 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
	uint8 CornerMask = 0x0F;
	FVector2f ShadowOffset = FVector2f(0.0f, 0.0f);
	float ShadowBlur = 0.0f;
	FLinearColor ShadowColor = FLinearColor::Transparent;
	float GlowSize = 0.0f;
	FLinearColor GlowColor = FLinearColor::Transparent;
	FMargin Padding;
	float Height = -1.0f;
	float Width = -1.0f;
	float MinWidth = -1.0f;
	float MaxWidth = -1.0f;
	float Gap = 0.0f;
	float Opacity = 1.0f;
	float Scale = 1.0f;
	FVector2f Offset = FVector2f(0.0f, 0.0f);

	// The style's properties over the defaults above; a property of a form the box does not take
	// leaves its field as it was.
	static FZQBoxStyle Read(const zq::ResolvedStyle& Style);

	// True while the box draws something: a visible fill, border side, shadow or glow.
	bool IsVisible() const;

	// Folds an opacity below 1 (clamped to 0..1) into the alpha of every fill, border, shadow and
	// glow colour; the opacity becomes 1.
	void BakeOpacity();

	static FZQBoxStyle Lerp(const FZQBoxStyle& A, const FZQBoxStyle& B, float T);
};

// The look of a painted text.
struct FZQTextStyle
{
	// The font role the skin resolves to a font.
	FName Font = FName(TEXT("body"));
	float Size = 20.0f;
	FLinearColor Color = FLinearColor::White;
	bool bUpper = false;
	float Tracking = 0.0f;
	FVector2f ShadowOffset = FVector2f(0.0f, 0.0f);
	FLinearColor ShadowColor = FLinearColor::Transparent;
	// 0 left, 1 center, 2 right.
	int32 Align = 0;
	float OutlineSize = 0.0f;
	FLinearColor OutlineColor = FLinearColor::Transparent;

	static FZQTextStyle Read(const zq::ResolvedStyle& Style);

	// Sizes and colours blend; the role, case and alignment switch at one half.
	static FZQTextStyle Lerp(const FZQTextStyle& A, const FZQTextStyle& B, float T);
};

// A divider rule of a part: its thickness (0..16), fill, length (0: the caller's full width) and end
// mark (0 none, 1 diamond, 2 dot).
struct FZQRuleStyle
{
	float Thickness = 0.0f;
	FZQFill Fill;
	float Width = 0.0f;
	uint8 Mark = 0;

	// The vertical room the rule takes: none for an invisible rule, else its thickness or mark
	// plus 28.
	float GetSpacing() const;
};

// A soft spot of colour; its centre is given as fractions of the backdrop's width and height.
struct FZQGlowLayer
{
	FLinearColor Color = FLinearColor::Transparent;
	// In layout units, at least 1.
	float Radius = 600.0f;
	float X = 0.5f;
	float Y = 0.5f;
};

// The backdrop effects of a theme.
struct FZQBackdropStyle
{
	// 0: no blur, and no fallback colour either.
	float Blur = 0.0f;
	// Painted in place of the blur where blurring is not possible or not wanted.
	FLinearColor Fallback = FLinearColor(0.0f, 0.0f, 0.0f, 0.9f);
	FZQFill Dim;
	// 0..1.
	float Vignette = 0.0f;
	float GridSpacing = 0.0f;
	FLinearColor GridColor = FLinearColor::Transparent;
	float ScanlineSpacing = 0.0f;
	FLinearColor ScanlineColor = FLinearColor::Transparent;
	TArray<FZQGlowLayer> Glows;
	// Film grain strength, 0..1.
	float Noise = 0.0f;

	// The theme's backdrop effects; a theme without them, or an empty resolved theme, gives the
	// defaults above. An effect of a form it does not take is left out.
	static FZQBackdropStyle Read(const zq::ResolvedTheme& Theme);
};
