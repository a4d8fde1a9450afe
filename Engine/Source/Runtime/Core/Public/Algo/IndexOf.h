// Mirrors the engine's Algo/IndexOf.h: Algo::IndexOf, Algo::IndexOfByPredicate.
#pragma once

#include "HAL/Platform.h"

namespace Algo
{
	// Returns the zero-based position of the first equal element, or INDEX_NONE. Positions are
	// counted while iterating, so the range needs no indexing operator.
	template <typename RangeType, typename ValueType>
	int32 IndexOf(const RangeType& Range, const ValueType& Value)
	{
		int32 Index = 0;
		for (const auto& Element : Range)
		{
			if (Element == Value)
			{
				return Index;
			}
			++Index;
		}
		return INDEX_NONE;
	}
	// Stops at the first element that Predicate accepts, so later ones are not tested.
	template <typename RangeType, typename PredicateType>
	int32 IndexOfByPredicate(const RangeType& Range, PredicateType Predicate)
	{
		int32 Index = 0;
		for (const auto& Element : Range)
		{
			if (Predicate(Element))
			{
				return Index;
			}
			++Index;
		}
		return INDEX_NONE;
	}
}
