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
