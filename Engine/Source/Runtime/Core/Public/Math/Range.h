// Mirrors the engine's Math/Range.h: TRange.
#pragma once

#include "Math/RangeBound.h"
#include "Misc/AssertionMacros.h"
#include "Templates/TypeHash.h"

// A range of values between two bounds, each inclusive, exclusive or open.
template <typename ElementType>
class TRange
{
public:
	using BoundsType = TRangeBound<ElementType>;

	// Both bounds default to open, so a default range contains every value. Use Empty for a range
	// that contains none.
	TRange() = default;
	// Both ends are inclusive at A, so the range holds that single value and IsDegenerate is true.
	explicit TRange(const ElementType& A) : LowerBound(BoundsType::Inclusive(A)), UpperBound(BoundsType::Inclusive(A)) {}
	// The lower value is included and the upper one excluded.
	TRange(const ElementType& A, const ElementType& B) : LowerBound(BoundsType::Inclusive(A)), UpperBound(BoundsType::Exclusive(B)) {}
	TRange(const BoundsType& InLowerBound, const BoundsType& InUpperBound) : LowerBound(InLowerBound), UpperBound(InUpperBound) {}

	static TRange Inclusive(const ElementType& Min, const ElementType& Max) { return TRange(BoundsType::Inclusive(Min), BoundsType::Inclusive(Max)); }
	static TRange Exclusive(const ElementType& Min, const ElementType& Max) { return TRange(BoundsType::Exclusive(Min), BoundsType::Exclusive(Max)); }
	static TRange AtLeast(const ElementType& Value) { return TRange(BoundsType::Inclusive(Value), BoundsType::Open()); }
	static TRange AtMost(const ElementType& Value) { return TRange(BoundsType::Open(), BoundsType::Inclusive(Value)); }
	static TRange All() { return TRange(BoundsType::Open(), BoundsType::Open()); }
	// Two exclusive bounds at the same value leave nothing between them, which IsEmpty recognises.
	static TRange Empty() { return TRange(BoundsType::Exclusive(ElementType()), BoundsType::Exclusive(ElementType())); }

	BoundsType GetLowerBound() const { return LowerBound; }
	BoundsType GetUpperBound() const { return UpperBound; }
	// GetValue checks that the bound is closed, so call HasLowerBound first when the range may be
	// open on this side. The upper bound works the same way.
	const ElementType& GetLowerBoundValue() const { return LowerBound.GetValue(); }
	const ElementType& GetUpperBoundValue() const { return UpperBound.GetValue(); }
	bool HasLowerBound() const { return LowerBound.IsClosed(); }
	bool HasUpperBound() const { return UpperBound.IsClosed(); }
	void SetLowerBound(const BoundsType& Bound) { LowerBound = Bound; }
	void SetUpperBound(const BoundsType& Bound) { UpperBound = Bound; }
	void SetLowerBoundValue(const ElementType& Value) { LowerBound = BoundsType(Value); }
	void SetUpperBoundValue(const ElementType& Value) { UpperBound = BoundsType(Value); }

	bool Contains(const ElementType& Element) const
	{
		// An open bound skips its test. The tests use only the < operator of ElementType: in [0,
		// 10) the value 0 passes because 0 < 0 is false.
		if (LowerBound.IsClosed() && (LowerBound.IsInclusive() ? Element < LowerBound.GetValue() : !(LowerBound.GetValue() < Element)))
		{
			return false;
		}
		// The mirror of the lower test: for [0, 10) the value 10 is rejected because 10 < 10 is
		// false, while an inclusive upper bound would let it through.
		if (UpperBound.IsClosed() && (UpperBound.IsInclusive() ? UpperBound.GetValue() < Element : !(Element < UpperBound.GetValue())))
		{
			return false;
		}
		return true;
	}
	bool IsEmpty() const
	{
		// A range without a limit on one side always counts as non-empty. Returning here also
		// keeps the GetValue calls below away from open bounds.
		if (LowerBound.IsOpen() || UpperBound.IsOpen())
		{
			return false;
		}
		if (UpperBound.GetValue() < LowerBound.GetValue())
		{
			return true;
		}
		// Reached when the upper value is not below the lower one. Equal values are empty unless
		// both ends are inclusive: [5, 5] holds 5, but [5, 5) holds nothing.
		return !(LowerBound.GetValue() < UpperBound.GetValue()) && !(LowerBound.IsInclusive() && UpperBound.IsInclusive());
	}
	bool IsDegenerate() const
	{
		// The inclusive tests come first so that GetValue is never reached on an open bound.
		return LowerBound.IsInclusive() && UpperBound.IsInclusive() && LowerBound.GetValue() == UpperBound.GetValue();
	}
	ElementType Size() const
	{
		// An open side has no value to subtract, so both bounds must be closed.
		check(LowerBound.IsClosed() && UpperBound.IsClosed());
		// A plain difference that takes no account of the bound kinds: [0, 9] and [0, 9) both give
		// 9. Reversed bounds give a negative size for signed types.
		return UpperBound.GetValue() - LowerBound.GetValue();
	}
	bool operator==(const TRange& Other) const
	{
		// All empty ranges are equal whatever their values, so (0, 0) equals [5, 5). Otherwise the
		// kinds must match as well as the values: for int32, [0, 9] and [0, 10) differ although
		// they hold the same numbers.
		return (IsEmpty() && Other.IsEmpty()) || (LowerBound == Other.LowerBound && UpperBound == Other.UpperBound);
	}

private:
	BoundsType LowerBound;
	BoundsType UpperBound;
};

using FInt32Range = TRange<int32>;
using FFloatRange = TRange<float>;
using FDoubleRange = TRange<double>;
using FInt32RangeBound = TRangeBound<int32>;
using FFloatRangeBound = TRangeBound<float>;
