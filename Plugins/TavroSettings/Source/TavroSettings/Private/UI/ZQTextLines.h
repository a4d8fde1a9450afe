// Words laid on at most two lines: the greedy split that row reasons and labels are wrapped with.
#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"

// A word, or a piece of a word too long for a line, and whether a blank goes before it.
struct FZQTextPiece
{
	FString Text;
	bool bSpaceBefore = false;
};

namespace ZQText
{
	// The first line takes pieces while it measures at most MaxWidth (an empty first line always
	// takes the next one); the first that does not fit starts the second line, which takes every
	// remaining piece unmeasured. True when all pieces fit so and the second line fits too.
	bool SplitTwoLines(TArrayView<const FZQTextPiece> Pieces, float MaxWidth, TFunctionRef<float(const FString&)> Measure, TArray<FString>& OutLines);
}
