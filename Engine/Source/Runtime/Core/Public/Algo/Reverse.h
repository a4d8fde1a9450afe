// Mirrors the engine's Algo/Reverse.h: Algo::Reverse.
#pragma once

#include <algorithm>
#include <iterator>

namespace Algo
{
	template <typename RangeType>
	void Reverse(RangeType&& Range)
	{
		std::reverse(std::begin(Range), std::end(Range));
	}
}
