// Mirrors the engine's Styling/SlateColor.h: FSlateColor, a colour given outright or taken from the widget style.
#pragma once

#include "CoreMinimal.h"

class FWidgetStyle;

enum class ESlateColorStylingMode : uint8
{
	UseColor_Specified,
	UseColor_Foreground,
	UseColor_Foreground_Subdued,
};

// A colour, or a reference to the foreground colour of the widget style it is drawn with.
struct FSlateColor
{
	FSlateColor() : SpecifiedColor(FLinearColor::White), ColorUseRule(ESlateColorStylingMode::UseColor_Foreground) {}
	FSlateColor(const FLinearColor& InColor) : SpecifiedColor(InColor) {}

	static FSlateColor UseForeground() { return FSlateColor(ESlateColorStylingMode::UseColor_Foreground); }
	static FSlateColor UseSubduedForeground() { return FSlateColor(ESlateColorStylingMode::UseColor_Foreground_Subdued); }

	// The specified colour, or the style's foreground colour.
	FLinearColor GetColor(const FWidgetStyle& InWidgetStyle) const;
	FLinearColor GetSpecifiedColor() const { return SpecifiedColor; }
	bool IsColorSpecified() const { return ColorUseRule == ESlateColorStylingMode::UseColor_Specified; }
	ESlateColorStylingMode GetColorUseRule() const { return ColorUseRule; }

	bool operator==(const FSlateColor& Other) const = default;

private:
	explicit FSlateColor(ESlateColorStylingMode InRule) : SpecifiedColor(FLinearColor::White), ColorUseRule(InRule) {}

	FLinearColor SpecifiedColor;
	ESlateColorStylingMode ColorUseRule = ESlateColorStylingMode::UseColor_Specified;
};
