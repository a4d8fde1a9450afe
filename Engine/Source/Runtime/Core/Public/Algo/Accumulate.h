// Mirrors the engine's Algo/Accumulate.h: Algo::Accumulate.
#pragma once

#include "Templates/UnrealTemplate.h"

namespace Algo
{
	// Folds from left to right and returns Init for an empty range. The type of Init is the type
	// of the running total, so an int Init truncates fractional sums.
	template <typename T, typename RangeType>
	T Accumulate(const RangeType& Range, T Init)
	{
		for (const auto& Element : Range)
		{
			Init = MoveTemp(Init) + Element;
		}
		return Init;
	}
	template <typename T, typename RangeType, typename OperationType>
	T Accumulate(const RangeType& Range, T Init, OperationType Operation)
	{
		for (const auto& Element : Range)
		{
			Init = Operation(MoveTemp(Init), Element);
		}
		return Init;
	}
}
