// The converters of theme property values into numbers, flags, texts, colours, fills and borders.
#pragma once

#include "CoreMinimal.h"

struct FZQBorderSide;
struct FZQFill;

namespace zq
{
	struct ThemeColor;
	struct ThemeValue;
}

// Each converter takes the value a style or theme holds, null when the property is absent. A value
// of a form the converter does not take gives the default, or false with the output untouched.
// Colours come out linear. Numbers that are not finite count as absent.
namespace ZQThemeValues
{
	bool ToBool(const zq::ThemeValue* Value, bool Default);
	// The value's number at Index of its written numbers.
	float ToNumber(const zq::ThemeValue* Value, float Default, int32 Index = 0);
	bool ToColor(const zq::ThemeValue* Value, FLinearColor& OutColor);
	bool ToFill(const zq::ThemeValue* Value, FZQFill& OutFill);
	bool ToBorder(const zq::ThemeValue* Value, FZQBorderSide& OutBorder);
	FString ToText(const zq::ThemeValue* Value, const FString& Default);
	// Whether the value's text (ToText's, the default when it gives none) is the word, ignoring
	// case; read in place, making no string.
	bool IsWord(const zq::ThemeValue* Value, const char* Word, const char* Default);
	// A backdrop effect's colour: a colour, alone or with numbers, or the mean of a gradient's
	// stops (a gradient alone or with a width); false for a gradient without stops and other kinds.
	bool EffectColor(const zq::ThemeValue* Value, FLinearColor& OutColor);

	// A theme colour (sRGB) decoded to linear, its channels and alpha clamped to 0..1 first.
	FLinearColor ToLinearColor(const zq::ThemeColor& Color);
}
