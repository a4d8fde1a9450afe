// Mirrors the engine's Math/NumericLimits.h: TNumericLimits.
#pragma once

#include "HAL/Platform.h"

#include <limits>

template <typename NumericType>
struct TNumericLimits
{
	// For floating-point types the smallest positive normal value, as the engine defines it.
	static constexpr NumericType Min() { return std::numeric_limits<NumericType>::min(); }
	static constexpr NumericType Max() { return std::numeric_limits<NumericType>::max(); }
	static constexpr NumericType Lowest() { return std::numeric_limits<NumericType>::lowest(); }
};
