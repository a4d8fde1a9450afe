// What the project recipe's writer files share: the line and indentation helpers and the input block.
#pragma once

#include "CoreMinimal.h"

class UTavroSettingsProjectSettings;

namespace ZQProjectRecipe
{
	// One level of indentation.
	inline const TCHAR* const IndentUnit = TEXT("    ");

	// The line and its line feed.
	void AppendLine(FString& Text, const FString& Line);
	// The input block, always written: reserved keys, contexts, remapping, groups and shared contexts.
	void WriteInputBlock(const UTavroSettingsProjectSettings& Settings, FString& Text);
}
