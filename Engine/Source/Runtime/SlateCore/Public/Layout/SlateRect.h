// Mirrors the engine's Layout/SlateRect.h: FSlateRect, an axis-aligned rectangle.
#pragma once

#include "CoreMinimal.h"

// A rectangle by its edges; Right and Bottom are exclusive.
class FSlateRect
{
public:
	// All four edges at -1 mark a rectangle that was never set; IsValid() looks for exactly this
	// combination.
	float Left = -1.0f;
	float Top = -1.0f;
	float Right = -1.0f;
	float Bottom = -1.0f;

	constexpr FSlateRect() = default;
	constexpr FSlateRect(float InLeft, float InTop, float InRight, float InBottom) : Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom) {}
	FSlateRect(const FVector2D& InStartPos, const FVector2D& InEndPos)
		: Left(static_cast<float>(InStartPos.X)), Top(static_cast<float>(InStartPos.Y)), Right(static_cast<float>(InEndPos.X)), Bottom(static_cast<float>(InEndPos.Y))
	{
	}
	static FSlateRect FromPointAndExtent(const FVector2D& TopLeft, const FVector2D& Size) { return FSlateRect(TopLeft, TopLeft + Size); }

	// A rectangle of zero size, such as (5, 5, 5, 5), is valid; one with reversed edges is not.
	bool IsValid() const { return !(Left == -1.0f && Right == -1.0f && Bottom == -1.0f && Top == -1.0f) && Right >= Left && Bottom >= Top; }
	// True for an unset rectangle as well, since its area is also zero.
	bool IsEmpty() const { return GetArea() == 0.0f; }
	float GetArea() const { return (Right - Left) * (Bottom - Top); }
	FVector2D GetSize() const { return FVector2D(Right - Left, Bottom - Top); }
	FVector2D GetTopLeft() const { return FVector2D(Left, Top); }
	FVector2D GetBottomRight() const { return FVector2D(Right, Bottom); }
	FVector2D GetCenter() const { return FVector2D((Left + Right) * 0.5f, (Top + Bottom) * 0.5f); }
	// All four edges count as inside here, so a point on the border shared by two adjacent
	// rectangles is in both.
	bool ContainsPoint(const FVector2D& Point) const { return Point.X >= Left && Point.X <= Right && Point.Y >= Top && Point.Y <= Bottom; }

	// The overlap of the two; bOutOverlapping is false when they do not overlap.
	FSlateRect IntersectionWith(const FSlateRect& Other, bool& bOutOverlapping) const
	{
		// The later start and the earlier end on each axis: (0, 0, 10, 10) with (5, 5, 20, 20)
		// gives (5, 5, 10, 10).
		const FSlateRect Result(FMath::Max(Left, Other.Left), FMath::Max(Top, Other.Top), FMath::Min(Right, Other.Right), FMath::Min(Bottom, Other.Bottom));
		bOutOverlapping = Result.Left < Result.Right && Result.Top < Result.Bottom;
		// The zero rectangle returned for no overlap still passes IsValid(), so callers should
		// test bOutOverlapping or IsEmpty() instead.
		return bOutOverlapping ? Result : FSlateRect(0.0f, 0.0f, 0.0f, 0.0f);
	}
	FSlateRect IntersectionWith(const FSlateRect& Other) const
	{
		bool bOverlapping = false;
		return IntersectionWith(Other, bOverlapping);
	}
	// Touching edges count as intersecting, unlike in IntersectionWith(): (0, 0, 10, 10) and (10,
	// 0, 20, 10) give true here but no overlap there.
	static bool DoRectanglesIntersect(const FSlateRect& A, const FSlateRect& B) { return !(B.Left > A.Right || B.Right < A.Left || B.Top > A.Bottom || B.Bottom < A.Top); }

	constexpr bool operator==(const FSlateRect& Other) const = default;
};
