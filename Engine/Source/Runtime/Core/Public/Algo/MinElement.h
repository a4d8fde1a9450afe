// Mirrors the engine's Algo/MinElement.h: Algo::MinElement.
#pragma once

#include <iterator>

namespace Algo
{
	// A pointer to the smallest element, or null for an empty range.
	template <typename RangeType>
	auto MinElement(RangeType&& Range) -> decltype(&*std::begin(Range))
	{
		decltype(&*std::begin(Range)) Result = nullptr;
		for (auto& Element : Range)
		{
			if (!Result || Element < *Result)
			{
				Result = &Element;
			}
		}
		return Result;
	}
	template <typename RangeType, typename PredicateType>
	auto MinElement(RangeType&& Range, PredicateType Predicate) -> decltype(&*std::begin(Range))
	{
		decltype(&*std::begin(Range)) Result = nullptr;
		for (auto& Element : Range)
		{
			if (!Result || Predicate(Element, *Result))
			{
				Result = &Element;
			}
		}
		return Result;
	}
}
