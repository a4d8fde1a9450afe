// Mirrors the engine's Algo/Count.h: Algo::Count, Algo::CountIf.
#pragma once

#include "HAL/Platform.h"

namespace Algo
{
	// Visits the whole range and compares with ==, so the elements need no particular order.
	template <typename RangeType, typename ValueType>
	SIZE_T Count(const RangeType& Range, const ValueType& Value)
	{
		SIZE_T Result = 0;
		for (const auto& Element : Range)
		{
			Result += (Element == Value) ? 1 : 0;
		}
		return Result;
	}
	// Calls Predicate once for each element and counts the results that convert to true; an empty
	// range gives 0.
	template <typename RangeType, typename PredicateType>
	SIZE_T CountIf(const RangeType& Range, PredicateType Predicate)
	{
		SIZE_T Result = 0;
		for (const auto& Element : Range)
		{
			Result += Predicate(Element) ? 1 : 0;
		}
		return Result;
	}
}
