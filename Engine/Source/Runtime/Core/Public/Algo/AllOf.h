// Mirrors the engine's Algo/AllOf.h: Algo::AllOf.
#pragma once

namespace Algo
{
	// Stops at the first element that converts to false. An empty range gives true, in this
	// overload and the predicate one alike.
	template <typename RangeType>
	bool AllOf(const RangeType& Range)
	{
		for (const auto& Element : Range)
		{
			if (!Element)
			{
				return false;
			}
		}
		return true;
	}
	template <typename RangeType, typename PredicateType>
	bool AllOf(const RangeType& Range, PredicateType Predicate)
	{
		for (const auto& Element : Range)
		{
			if (!Predicate(Element))
			{
				return false;
			}
		}
		return true;
	}
}
