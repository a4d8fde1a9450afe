// The loading facts handed to a loading-screen plugin, and the look flags they are read with.
#pragma once

#include "CoreMinimal.h"
#include "ZQValue.h"

#include <string>
#include <vector>

class FZQRuntime;
class ULocalPlayer;

namespace ZQBridge
{
	struct FLoadingFact
	{
		std::string Name;
		zq::Value Value;
	};

	// Always four, in this order: access.reduce_motion, access.high_contrast, access.ui_scale and
	// culture; a player's own values where it has them, else the shared values.
	std::vector<FLoadingFact> CollectLoadingFacts(FZQRuntime& Runtime, ULocalPlayer* Player);

	// The runtime's fact of that name when truthy; else the truthiness of the player's value of the
	// first setting bound to the driver of that name; else false.
	bool ReadLookFlag(FZQRuntime& Runtime, const std::string& Key, ULocalPlayer* Player);
}
