// The order in which styles are offered for the project's Theme.
#pragma once

#include "CoreMinimal.h"

namespace ZQThemeIds
{
	// The built-in style ids that are compiled, in the built-in order, then every other compiled id
	// except "base" in compile order, each once; all built-in ids when nothing is compiled.
	TArray<FString> Order(const TArray<FString>& CompiledThemeIds);
}
