// Mirrors the engine's Math/UnrealMath.h.
#pragma once

#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "Math/RandomStream.h"
#include "Math/Range.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
