// Mirrors the engine's Algo/Sort.h: Algo::Sort, Algo::SortBy, Algo::StableSort, Algo::StableSortBy.
#pragma once

#include <algorithm>
#include <functional>
#include <iterator>

namespace Algo
{
	// Sorts in place, ascending by operator<. Equal elements may end up in any order; use
	// StableSort where their order matters.
	template <typename RangeType>
	void Sort(RangeType&& Range)
	{
		std::sort(std::begin(Range), std::end(Range));
	}
	// Predicate(A, B) must say whether A goes strictly before B. Returning true for equal
	// elements, as <= does, breaks std::sort's requirements.
	template <typename RangeType, typename PredicateType>
	void Sort(RangeType&& Range, PredicateType Predicate)
	{
		std::sort(std::begin(Range), std::end(Range), Predicate);
	}
	// Orders elements by a projected key, which may be a member pointer. The key is computed anew
	// for each comparison, so Projection should be cheap and give consistent results.
	template <typename RangeType, typename ProjectionType>
	void SortBy(RangeType&& Range, ProjectionType Projection)
	{
		std::sort(std::begin(Range), std::end(Range), [&Projection](const auto& A, const auto& B) { return std::invoke(Projection, A) < std::invoke(Projection, B); });
	}
	template <typename RangeType, typename ProjectionType, typename PredicateType>
	void SortBy(RangeType&& Range, ProjectionType Projection, PredicateType Predicate)
	{
		// Predicate receives the two projected keys, not the elements.
		std::sort(std::begin(Range), std::end(Range), [&](const auto& A, const auto& B) { return Predicate(std::invoke(Projection, A), std::invoke(Projection, B)); });
	}
	// Keeps equal elements in their earlier order, so sorting by a minor key first and a major key
	// second gives a combined order.
	template <typename RangeType>
	void StableSort(RangeType&& Range)
	{
		std::stable_sort(std::begin(Range), std::end(Range));
	}
	template <typename RangeType, typename PredicateType>
	void StableSort(RangeType&& Range, PredicateType Predicate)
	{
		std::stable_sort(std::begin(Range), std::end(Range), Predicate);
	}
	template <typename RangeType, typename ProjectionType>
	void StableSortBy(RangeType&& Range, ProjectionType Projection)
	{
		std::stable_sort(std::begin(Range), std::end(Range), [&Projection](const auto& A, const auto& B) { return std::invoke(Projection, A) < std::invoke(Projection, B); });
	}
}
