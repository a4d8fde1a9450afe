// Mirrors the engine's Algo/AnyOf.h: Algo::AnyOf, Algo::NoneOf.
#pragma once

namespace Algo
{
	// Stops at the first element that converts to true; an empty range gives false.
	template <typename RangeType>
	bool AnyOf(const RangeType& Range)
	{
		for (const auto& Element : Range)
		{
			if (Element)
			{
				return true;
			}
		}
		return false;
	}
	template <typename RangeType, typename PredicateType>
	bool AnyOf(const RangeType& Range, PredicateType Predicate)
	{
		for (const auto& Element : Range)
		{
			if (Predicate(Element))
			{
				return true;
			}
		}
		return false;
	}
	// The negation of AnyOf, so it stops at the first match and gives true for an empty range.
	template <typename RangeType, typename PredicateType>
	bool NoneOf(const RangeType& Range, PredicateType Predicate)
	{
		return !AnyOf(Range, Predicate);
	}
}
