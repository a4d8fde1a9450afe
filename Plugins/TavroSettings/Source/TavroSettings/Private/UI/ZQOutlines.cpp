// Box outlines with rounded or cut corners, corner segment counts, offsets of convex polygons and
// the directions of angles.
#include "UI/ZQOutlines.h"

namespace
{
	// 2 - sqrt(2): how much longer a 45-degree cut grows per unit of outset.
	constexpr float ChamferOutsetGrowth = 0.58578646f;

	bool IsTinyNormal(const FVector2f& Normal)
	{
		// The normals tested here are either unit length or exactly zero, so the threshold only
		// has to tell those two apart.
		return FMath::Abs(Normal.X) <= 1e-4f && FMath::Abs(Normal.Y) <= 1e-4f;
	}

	// Equal to the upper limit of GetCornerSegments, so the counts it returns are found in the
	// table.
	constexpr int32 MaxTabledSegments = 16;
	// Corners run top left, top right, bottom right, bottom left. With y pointing down, 180 is
	// left and 270 is up, so each 90-degree sweep continues clockwise into the next corner.
	constexpr float CornerStartAngles[4] = {180.0f, 270.0f, 0.0f, 90.0f};

	// The unit direction of each point of a corner's arc, for every segment count the outlines use,
	// worked out once: outlines are built many times a frame.
	struct FCornerDirections
	{
		FCornerDirections()
		{
			for (int32 Steps = 0; Steps <= MaxTabledSegments; ++Steps)
			{
				// A count of Steps takes 4 * (Steps + 1) entries, so the blocks start at 0, 4, 12
				// and so on. Corner 2 with two steps is found at 12 + 2 * 3 = 18.
				First[Steps] = Directions.Num();
				for (int32 Corner = 0; Corner < 4; ++Corner)
				{
					for (int32 Step = 0; Step <= Steps; ++Step)
					{
						Directions.Add(ZQPaint::GetDirection(CornerDirectionAngle(Corner, Step, Steps)));
					}
				}
			}
		}

		static float CornerDirectionAngle(int32 Corner, int32 Step, int32 Steps)
		{
			return CornerStartAngles[Corner] + (Steps > 0 ? static_cast<float>(Step) * 90.0f / static_cast<float>(Steps) : 0.0f);
		}

		// The directions of a corner's Steps + 1 points.
		const FVector2f* Find(int32 Corner, int32 Steps) const { return &Directions[First[Steps] + Corner * (Steps + 1)]; }

		TArray<FVector2f> Directions;
		int32 First[MaxTabledSegments + 1] = {};
	};

	const FCornerDirections& GetCornerDirections()
	{
		// Built on first use and constant from then on, so pointers from Find stay valid and
		// threads can share the table.
		static const FCornerDirections Table;
		return Table;
	}

	bool IsFiniteOutlinePoint(const FVector2f& Point)
	{
		return FMath::IsFinite(Point.X) && FMath::IsFinite(Point.Y);
	}
}

float FZQBoxShape::GetMaxRadius() const
{
	return FMath::Max(FMath::Max(Radius[0], Radius[1]), FMath::Max(Radius[2], Radius[3]));
}

int32 ZQPaint::GetCornerSegments(float Extent, float Scale)
{
	// The count grows with the square root of the size in pixels: an extent of 8 at scale 1 gives
	// 1.6 * 2.83 = 4.5, rounded up to 5. From 100 pixels on it stays at 16, and that test precedes
	// the integer conversion so an infinite root never reaches it.
	const float Root = 1.6f * FMath::Sqrt(FMath::Max(Extent * Scale, 0.0f));
	if (FMath::IsNaN(Root))
	{
		return 2;
	}
	if (Root >= 16.0f)
	{
		return 16;
	}
	return FMath::Clamp(FMath::CeilToInt(Root), 2, 16);
}

// Writes an open outline, clockwise on screen, without repeating the first point. The number of
// points depends on Segments and on which corners are cut, not on Outset, so outlines of one shape
// at different offsets match point for point. An unusable shape leaves OutPoints empty.
void ZQPaint::BuildRectPath(const FZQBoxShape& Shape, float Outset, int32 Segments, TArray<FVector2f>& OutPoints)
{
	OutPoints.Reset();
	const float Width = Shape.Size.X;
	const float Height = Shape.Size.Y;
	bool bUsable = Width > 0.0f && Height > 0.0f && IsFiniteOutlinePoint(Shape.Position) && FMath::IsFinite(Width) && FMath::IsFinite(Height) && FMath::IsFinite(Outset) &&
		!FMath::IsNaN(Shape.Chamfer);
	for (const float Radius : Shape.Radius)
	{
		// Only NaN is refused here: an infinite radius or chamfer is brought down to Half further
		// on.
		bUsable = bUsable && !FMath::IsNaN(Radius);
	}
	if (!bUsable)
	{
		return;
	}
	// Half the shorter side bounds every radius and cut; the corners sit on the box's own edges.
	const float Half = FMath::Max(FMath::Min(Width, Height) * 0.5f, 0.0f);
	const FVector2f Corners[4] = {
		Shape.Position,
		FVector2f(Shape.Position.X + Width, Shape.Position.Y),
		FVector2f(Shape.Position.X + Width, Shape.Position.Y + Height),
		FVector2f(Shape.Position.X, Shape.Position.Y + Height),
	};
	const FVector2f Diagonals[4] = {FVector2f(1.0f, 1.0f), FVector2f(-1.0f, 1.0f), FVector2f(-1.0f, -1.0f), FVector2f(1.0f, -1.0f)};
	const FCornerDirections& Table = GetCornerDirections();
	OutPoints.Reserve(4 * (FMath::Clamp(Segments, 1, MaxTabledSegments) + 1));
	for (int32 Corner = 0; Corner < 4; ++Corner)
	{
		const FVector2f& Diagonal = Diagonals[Corner];
		FVector2f Centre;
		float Radius = 0.0f;
		int32 Steps = Segments;
		if (Shape.Chamfer > 0.0f && (Shape.CornerMask & (1 << Corner)) != 0)
		{
			// The cut moves outward by exactly Outset while its ends stay on the moved edges. For
			// a corner at (0, 0), chamfer 10 and outset 2, Radius is 11.17 and the centre (9.17,
			// 9.17), giving the ends (-2, 9.17) and (9.17, -2).
			Radius = FMath::Max(FMath::Min(Shape.Chamfer, Half) + Outset * ChamferOutsetGrowth, 0.0f);
			Centre = Corners[Corner] - Diagonal * Outset + Diagonal * Radius;
			Steps = 1;
		}
		else
		{
			// A negative count would index before the table, so such a corner adds no points; cut
			// corners are still written because they use one step.
			if (Segments < 0)
			{
				continue;
			}
			const float Rounded = FMath::Clamp(Shape.Radius[Corner], 0.0f, Half);
			Radius = FMath::Max(Rounded + Outset, 0.0f);
			// The arc keeps its centre while the outset changes: radius 8 with outset 2 is radius
			// 10 about the same point. Once an inset exceeds the radius, the centre moves in with
			// the edges and the points meet in a sharp corner.
			Centre = Corners[Corner] + Diagonal * FMath::Max(-Outset, Rounded);
		}
		if (Steps <= MaxTabledSegments)
		{
			const FVector2f* Directions = Table.Find(Corner, Steps);
			for (int32 Step = 0; Step <= Steps; ++Step)
			{
				OutPoints.Add(Centre + Directions[Step] * Radius);
			}
			continue;
		}
		for (int32 Step = 0; Step <= Steps; ++Step)
		{
			OutPoints.Add(Centre + GetDirection(FCornerDirections::CornerDirectionAngle(Corner, Step, Steps)) * Radius);
		}
	}
}

// Moves each edge by Distance away from the centroid, or towards it when negative, giving one
// output point per input point. Points must not view OutPoints, which is emptied before they are
// read.
void ZQPaint::OffsetPolygon(TArrayView<const FVector2f> Points, float Distance, TArray<FVector2f>& OutPoints)
{
	OutPoints.Reset();
	const int32 Count = Points.Num();
	if (Count <= 2)
	{
		OutPoints.Append(Points.GetData(), Count);
		return;
	}
	FVector2f Centroid(0.0f, 0.0f);
	for (const FVector2f& Point : Points)
	{
		Centroid += Point;
	}
	Centroid /= static_cast<float>(Count);
	// The edge's unit normal on the side away from the centroid.
	const auto EdgeNormal = [&Centroid](const FVector2f& From, const FVector2f& To) {
		const FVector2f Edge = To - From;
		const float Length = Edge.Size();
		if (!(Length >= 1e-6f))
		{
			return FVector2f(0.0f, 0.0f);
		}
		const FVector2f Normal(Edge.Y / Length, -Edge.X / Length);
		// Flipping by the centroid makes the result independent of the winding, but relies on the
		// polygon being convex.
		return (Normal | ((From + To) * 0.5f - Centroid)) < 0.0f ? -Normal : Normal;
	};
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const FVector2f& Vertex = Points[Index];
		const FVector2f PreviousNormal = EdgeNormal(Points[(Index + Count - 1) % Count], Vertex);
		const FVector2f NextNormal = EdgeNormal(Vertex, Points[(Index + 1) % Count]);
		// Beside a zero-length edge the other edge's normal stands in for both. If both edges are
		// degenerate, the sum is zero and the point stays where it is.
		const FVector2f Before = IsTinyNormal(PreviousNormal) ? NextNormal : PreviousNormal;
		const FVector2f After = IsTinyNormal(NextNormal) ? PreviousNormal : NextNormal;
		const FVector2f Sum = Before + After;
		const float Length = Sum.Size();
		if (Length >= 1e-6f)
		{
			// A mitre join, its length capped at four times the distance.
			const FVector2f Mitre = Sum / Length;
			// Dividing by the cosine of half the turn keeps both edges at the full distance. At a
			// square's corner with distance 2 it is 2 / 0.707 = 2.83 along the diagonal, which is
			// 2 on each axis.
			OutPoints.Add(Vertex + Mitre * (Distance / FMath::Max(Mitre | After, 0.25f)));
		}
		else
		{
			// The two normals cancel where the outline doubles back, leaving no mitre direction to
			// normalise.
			OutPoints.Add(Vertex + After * Distance);
		}
	}
}

FVector2f ZQPaint::GetDirection(float Degrees)
{
	// Quarter turns are answered exactly, since sine and cosine of rounded radians leave tiny
	// remainders that would tilt straight box edges.
	const float Turn = NormalizeAngle(Degrees);
	if (Turn == 0.0f)
	{
		return FVector2f(1.0f, 0.0f);
	}
	if (Turn == 90.0f)
	{
		return FVector2f(0.0f, 1.0f);
	}
	if (Turn == 180.0f)
	{
		return FVector2f(-1.0f, 0.0f);
	}
	if (Turn == 270.0f)
	{
		return FVector2f(0.0f, -1.0f);
	}
	const float Radians = FMath::DegreesToRadians(Degrees);
	return FVector2f(FMath::Cos(Radians), FMath::Sin(Radians));
}

float ZQPaint::NormalizeAngle(float Degrees)
{
	// Fmod keeps the sign of its input, so -90 stays -90 and needs the full turn added to become
	// 270; 450 becomes 90 directly.
	const float Reduced = FMath::Fmod(Degrees, 360.0f);
	return Reduced < 0.0f ? Reduced + 360.0f : Reduced;
}
