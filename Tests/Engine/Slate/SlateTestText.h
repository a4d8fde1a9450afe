// Texts the Slate tests compare and trace: a size as "30x40", an FString for gtest messages, log lines joined.
#pragma once

#include "CoreMinimal.h"

#include <string>

inline FString SizeText(const FVector2D& Size)
{
	return FString::Printf(TEXT("%gx%g"), Size.X, Size.Y);
}

inline std::string Ascii(const FString& Text)
{
	std::string Result;
	for (const TCHAR Character : Text)
	{
		Result += static_cast<char>(Character);
	}
	return Result;
}

inline FString Join(const TArray<FString>& Lines)
{
	return FString::Join(Lines, TEXT(" | "));
}
