// Mirrors the engine's Math/RangeBound.h: TRangeBound.
#pragma once

#include "Misc/AssertionMacros.h"
#include "Templates/TypeHash.h"

namespace ERangeBoundTypes
{
	enum Type
	{
		Exclusive,
		Inclusive,
		Open
	};
}

// One end of a TRange: a kind and a value. An open bound means no limit on that side, and its
// stored value carries no meaning.
template <typename ElementType>
class TRangeBound
{
public:
	TRangeBound() = default;
	// Not explicit, so a plain value converts to an inclusive bound wherever a bound is expected.
	TRangeBound(const ElementType& InValue) : Type(ERangeBoundTypes::Inclusive), Value(InValue) {}

	static TRangeBound Exclusive(const ElementType& InValue) { return TRangeBound(ERangeBoundTypes::Exclusive, InValue); }
	static TRangeBound Inclusive(const ElementType& InValue) { return TRangeBound(ERangeBoundTypes::Inclusive, InValue); }
	static TRangeBound Open() { return TRangeBound(); }

	const ElementType& GetValue() const
	{
		// An open bound holds only a default value, which must not be mistaken for a limit.
		check(Type != ERangeBoundTypes::Open);
		return Value;
	}
	bool IsClosed() const { return Type != ERangeBoundTypes::Open; }
	bool IsExclusive() const { return Type == ERangeBoundTypes::Exclusive; }
	bool IsInclusive() const { return Type == ERangeBoundTypes::Inclusive; }
	bool IsOpen() const { return Type == ERangeBoundTypes::Open; }
	// Values count only for closed bounds, so two open bounds are equal. Kinds must match:
	// inclusive 5 differs from exclusive 5.
	bool operator==(const TRangeBound& Other) const { return Type == Other.Type && (IsOpen() || Value == Other.Value); }

private:
	// Private, so outside code picks the kind through Exclusive, Inclusive and Open.
	TRangeBound(ERangeBoundTypes::Type InType, const ElementType& InValue) : Type(InType), Value(InValue) {}

	ERangeBoundTypes::Type Type = ERangeBoundTypes::Open;
	ElementType Value = ElementType();
};
