#pragma once

#include "CoreMinimal.h"

// The colour-vision deficiencies the renderer can simulate or correct.
enum class EColorVisionDeficiency : uint8
{
	NormalVision,
	Deuteranope,
	Protanope,
	Tritanope,
};
