// The settings menu's pointer targets: what its painters record of each clickable area as they
// draw, and what the pointer handling tests against after the paint.
#pragma once

#include "CoreMinimal.h"

// What a region is the target of; the kind's Index meaning in brackets.
namespace EZQHitKind
{
	enum Type : uint8
	{
		RowBody = 0,
		PreviousValue = 1,
		NextValue = 2,
		// Toggle 0 off, 1 on; a segmented choice's option index.
		Segment = 3,
		SliderTrack = 4,
		// The slot index.
		KeySlot = 5,
		// The page index.
		PageItem = 6,
		PreviousPage = 7,
		NextPage = 8,
		// The prompt or the modal button index; Tag holds the action.
		Button = 9,
		ScrollThumb = 10,
		ScrollTrack = 11,
	};
}

struct FZQHitRegion
{
	uint8 Kind = EZQHitKind::RowBody;
	// In the page widget's local space.
	float X = 0.0f;
	float Y = 0.0f;
	float W = 0.0f;
	float H = 0.0f;
	// The row in the core's Rows; -1 for none.
	int32 Row = -1;
	int32 Index = -1;
	FName Tag;

	bool Contains(float PointX, float PointY) const { return PointX >= X && PointX < X + W && PointY >= Y && PointY < Y + H; }
	bool IsSameTarget(const FZQHitRegion& Other) const { return Kind == Other.Kind && Row == Other.Row && Index == Other.Index && Tag == Other.Tag; }
};
