// The texts the project settings give for the text keys of the project recipe.
#pragma once

#include "CoreMinimal.h"

namespace ZQText
{
	// The non-empty text the project settings give for a text key of the project recipe: the game
	// title, a conflict group's label, a custom setting's label, description or option label.
	bool FindProjectText(const FString& Key, FText& OutText);
}
