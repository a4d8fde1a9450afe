// Mirrors the engine's Algo/BinarySearch.h: Algo::LowerBound, Algo::UpperBound, Algo::BinarySearch.
#pragma once

#include "HAL/Platform.h"

#include <algorithm>
#include <iterator>

namespace Algo
{
	// The range must already be sorted in the order used for the search. Returns the first
	// position whose element is not less than Value, or the element count if there is none: in 1,
	// 3, 3, 5, the value 3 gives 1.
	template <typename RangeType, typename ValueType>
	int32 LowerBound(const RangeType& Range, const ValueType& Value)
	{
		return int32(std::lower_bound(std::begin(Range), std::end(Range), Value) - std::begin(Range));
	}
	template <typename RangeType, typename ValueType, typename PredicateType>
	int32 LowerBound(const RangeType& Range, const ValueType& Value, PredicateType Predicate)
	{
		return int32(std::lower_bound(std::begin(Range), std::end(Range), Value, Predicate) - std::begin(Range));
	}
	// Returns the position just past the elements equal to Value: 3 in that same range.
	template <typename RangeType, typename ValueType>
	int32 UpperBound(const RangeType& Range, const ValueType& Value)
	{
		return int32(std::upper_bound(std::begin(Range), std::end(Range), Value) - std::begin(Range));
	}
	template <typename RangeType, typename ValueType>
	int32 BinarySearch(const RangeType& Range, const ValueType& Value)
	{
		const int32 Index = LowerBound(Range, Value);
		const int32 Count = int32(std::end(Range) - std::begin(Range));
		// LowerBound gives only a candidate. Searching 1, 3, 5 for 4 lands on 5, and since 4 < 5
		// the value is absent.
		return (Index < Count && !(Value < *(std::begin(Range) + Index))) ? Index : INDEX_NONE;
	}
}
