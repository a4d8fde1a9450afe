// The stand-in's own way to make a tag: the engine makes tags from its tag table, which the stand-in lacks.
#pragma once

#include "GameplayTagContainer.h"

namespace StandIn
{
	GAMEPLAYTAGS_API FGameplayTag MakeGameplayTag(const FName TagName);
}
