// The order in which styles are offered for the project's Theme.
#pragma once

#include "CoreMinimal.h"

namespace ZQThemeIds
{
	// The built-in style ids that are compiled, in the built-in order, then every other compiled id
	// in compile order, each once ignoring case; "base" (exactly) is never offered, and all
	// built-in ids are offered when nothing else is compiled.
	TArray<FString> Order(const TArray<FString>& CompiledThemeIds);

	// The compiled style ids that the project settings offer for Theme: the engine subsystem's
	// runtime gives them while it lives; without a source only the built-in ids are offered.
	using FCompiledSource = TFunction<TArray<FString>()>;
	void SetCompiledSource(FCompiledSource Source);
}
