// Mirrors the engine's Algo/Transform.h: Algo::Transform, Algo::TransformIf.
#pragma once

namespace Algo
{
	// Adds Transform(Element) to Output for each element of Input.
	template <typename InputRangeType, typename OutputType, typename TransformType>
	void Transform(const InputRangeType& Input, OutputType& Output, TransformType Transformer)
	{
		for (const auto& Element : Input)
		{
			Output.Add(Transformer(Element));
		}
	}
	template <typename InputRangeType, typename OutputType, typename PredicateType, typename TransformType>
	void TransformIf(const InputRangeType& Input, OutputType& Output, PredicateType Predicate, TransformType Transformer)
	{
		for (const auto& Element : Input)
		{
			if (Predicate(Element))
			{
				Output.Add(Transformer(Element));
			}
		}
	}
}
