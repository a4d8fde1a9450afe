// Mirrors the engine's Widgets/Layout/SSafeZone.h: the safe-zone widget's global scale.
#pragma once

#include "CoreMinimal.h"
#include "Widgets/SWidget.h"

// Keeps its content inside the safe zone. The global scale, when set, scales every safe zone.
class SSafeZone : public SWidget
{
public:
	static void SetGlobalSafeZoneScale(TOptional<float> InScale);
	static TOptional<float> GetGlobalSafeZoneScale();
};
