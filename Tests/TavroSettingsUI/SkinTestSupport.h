// What the look's tests share: theme texts compiled by the core, and records written as text so
// that a table row reads as its input beside what it must give.
#pragma once

#include "CoreMinimal.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "UI/ZQStyleRecords.h"
#include "ZQCompile.h"
#include "ZQResolvedTheme.h"

#include <gtest/gtest.h>

#include <string>

namespace SkinTest
{
	inline const FName RowPart(TEXT("row"));
	inline const FName LabelPart(TEXT("row.label"));
	// A default no theme gives.
	inline const FLinearColor Magenta(1.0f, 0.0f, 1.0f, 1.0f);

	// The themes of a recipe text; the test fails on an error diagnostic.
	zq::Compilation CompileRecipe(const std::string& Text);

	// The value the theme language gives the line "<property> <value>" in the part's style block.
	// Forms the style grammar refuses (a radius of 2, 3 or 5 numbers, a bare border width, a word
	// where a colour goes) are written as a token, which keeps any numbers, colour or word as given.
	zq::ThemeValue CompileValue(const char* Part, const std::string& Line);
	// A style of those lines ("a 1; b 2"), each compiled as CompileValue does.
	zq::ResolvedStyle CompileStyle(const char* Part, const std::string& Lines);

	std::string Text(const FLinearColor& Color);
	std::string Text(const FZQFill& Fill);
	std::string Text(const FZQBorderSide& Border);
	std::string Text(float Number);
	// A rendered pixel as "r,g,b" (8-bit sRGB).
	std::string PixelText(const StandIn::FRenderedImage& Image, int32 X, int32 Y);
	// Writes the image as <build>/pictures/skin/<Name>.png for a person to look at; false when it
	// cannot be written.
	bool WritePicture(const StandIn::FRenderedImage& Image, const char* Name);

	// The fields that differ from a default-constructed record, "Name value" joined by ", ".
	std::string Changes(const FZQBoxStyle& Box);
	std::string Changes(const FZQTextStyle& Style);
}
