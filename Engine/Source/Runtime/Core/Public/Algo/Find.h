// Mirrors the engine's Algo/Find.h: Algo::Find, Algo::FindBy, Algo::FindByPredicate.
#pragma once

#include <functional>
#include <iterator>

namespace Algo
{
	// A pointer to the first element equal to Value, or null.
	template <typename RangeType, typename ValueType>
	auto Find(RangeType&& Range, const ValueType& Value) -> decltype(&*std::begin(Range))
	{
		for (auto& Element : Range)
		{
			if (Element == Value)
			{
				return &Element;
			}
		}
		return nullptr;
	}
	// Compares a projection of each element with Value. std::invoke lets Projection be a member
	// pointer as well as a callable. The result points to the element itself, not to the projected
	// value.
	template <typename RangeType, typename ValueType, typename ProjectionType>
	auto FindBy(RangeType&& Range, const ValueType& Value, ProjectionType Projection) -> decltype(&*std::begin(Range))
	{
		for (auto& Element : Range)
		{
			if (std::invoke(Projection, Element) == Value)
			{
				return &Element;
			}
		}
		return nullptr;
	}
	// Returns the first element that Predicate accepts, or null. The pointer refers into the
	// range, so it lasts only as long as that element stays in place.
	template <typename RangeType, typename PredicateType>
	auto FindByPredicate(RangeType&& Range, PredicateType Predicate) -> decltype(&*std::begin(Range))
	{
		for (auto& Element : Range)
		{
			if (Predicate(Element))
			{
				return &Element;
			}
		}
		return nullptr;
	}
}
