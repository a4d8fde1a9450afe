// Mirrors the engine's Algo/MaxElement.h: Algo::MaxElement.
#pragma once

#include <iterator>

namespace Algo
{
	// A pointer to the largest element (the first of equal ones), or null for an empty range.
	template <typename RangeType>
	auto MaxElement(RangeType&& Range) -> decltype(&*std::begin(Range))
	{
		decltype(&*std::begin(Range)) Result = nullptr;
		for (auto& Element : Range)
		{
			if (!Result || *Result < Element)
			{
				Result = &Element;
			}
		}
		return Result;
	}
	template <typename RangeType, typename PredicateType>
	auto MaxElement(RangeType&& Range, PredicateType Predicate) -> decltype(&*std::begin(Range))
	{
		decltype(&*std::begin(Range)) Result = nullptr;
		for (auto& Element : Range)
		{
			if (!Result || Predicate(*Result, Element))
			{
				Result = &Element;
			}
		}
		return Result;
	}
}
