// Mirrors the engine's Styling/WidgetStyle.h: FWidgetStyle, the tint and foreground a widget paints with.
#pragma once

#include "CoreMinimal.h"
#include "Misc/Attribute.h"
#include "Styling/SlateColor.h"

// What a parent hands down while painting: the accumulated colour and opacity tint and the foreground colours.
class FWidgetStyle
{
public:
	FWidgetStyle() = default;

	FWidgetStyle& BlendColorAndOpacityTint(const FLinearColor& InTint)
	{
		ColorAndOpacityTint *= InTint;
		return *this;
	}
	FWidgetStyle& SetColorAndOpacityTint(const FLinearColor& InTint)
	{
		ColorAndOpacityTint = InTint;
		return *this;
	}
	// Multiplies the tint's alpha: a render opacity inherited by everything painted below.
	FWidgetStyle& BlendOpacity(float InOpacity)
	{
		ColorAndOpacityTint.A *= InOpacity;
		return *this;
	}
	FWidgetStyle& SetForegroundColor(const TAttribute<FSlateColor>& InForeground);

	const FLinearColor& GetColorAndOpacityTint() const { return ColorAndOpacityTint; }
	const FLinearColor& GetForegroundColor() const { return ForegroundColor; }
	const FLinearColor& GetSubduedForegroundColor() const { return SubduedForeground; }

private:
	FLinearColor ColorAndOpacityTint = FLinearColor::White;
	FLinearColor ForegroundColor = FLinearColor::White;
	FLinearColor SubduedForeground = FLinearColor(1.0f, 1.0f, 1.0f, 0.5f);
};
