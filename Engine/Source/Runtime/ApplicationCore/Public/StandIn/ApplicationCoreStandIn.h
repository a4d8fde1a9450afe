#pragma once

// State of the stand-in's platform application, for tests. Reset with the world.

#include "CoreMinimal.h"

namespace StandIn
{
	void SetDPIScaleFactor(float Scale);
	void SetHighDPIAwarenessEnabled(bool bEnabled);
}
