// Helpers of the menus' text measure caches.
#pragma once

#include "CoreMinimal.h"

namespace ZQCache
{
	// Empties a cache of measured numbers and keeps its storage for the next fill.
	template <typename KeyType>
	void ResetMap32(TMap<KeyType, float>& Map)
	{
		Map.Reset();
	}
}
