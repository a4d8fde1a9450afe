// Mirrors the engine's Layout/Geometry.h: FGeometry, where a widget is, how large and how it is drawn.
#pragma once

#include "CoreMinimal.h"
#include "Layout/PaintGeometry.h"
#include "Layout/SlateRect.h"
#include "Rendering/SlateLayoutTransform.h"
#include "Rendering/SlateRenderTransform.h"

class FArrangedWidget;
class SWidget;

// A widget's local size, its accumulated layout transform (scale and absolute position) and its
// accumulated render transform, which also holds every render transform above it.
struct FGeometry
{
	FGeometry() = default;

	static FGeometry MakeRoot(const FVector2D& InLocalSize, const FSlateLayoutTransform& LayoutTransform)
	{
		return FGeometry(InLocalSize, LayoutTransform, LayoutTransform.ToRenderTransform());
	}
	static FGeometry MakeRoot(const FVector2D& InLocalSize, const FSlateLayoutTransform& LayoutTransform, const FSlateRenderTransform& RenderTransform)
	{
		return FGeometry(InLocalSize, LayoutTransform, RenderTransform);
	}

	// A child at LayoutTransform inside this geometry, with no render transform of its own.
	FGeometry MakeChild(const FVector2D& InLocalSize, const FSlateLayoutTransform& LayoutTransform) const
	{
		return FGeometry(InLocalSize, Concatenate(LayoutTransform, GetAccumulatedLayoutTransform()), Concatenate(LayoutTransform.ToRenderTransform(), AccumulatedRenderTransform));
	}
	// A child whose render transform applies about Pivot (a fraction of its size) before its layout.
	FGeometry MakeChild(const FVector2D& InLocalSize, const FSlateLayoutTransform& LayoutTransform, const FSlateRenderTransform& RenderTransform, const FVector2D& RenderTransformPivot) const
	{
		const FSlateRenderTransform AboutPivot = PivotedTransform(InLocalSize, RenderTransform, RenderTransformPivot);
		return FGeometry(InLocalSize, Concatenate(LayoutTransform, GetAccumulatedLayoutTransform()), Concatenate(Concatenate(AboutPivot, LayoutTransform.ToRenderTransform()), AccumulatedRenderTransform));
	}
	// This geometry with a further render transform about Pivot.
	FGeometry MakeChild(const FSlateRenderTransform& RenderTransform, const FVector2D& RenderTransformPivot = FVector2D(0.5, 0.5)) const
	{
		return FGeometry(Size, GetAccumulatedLayoutTransform(), Concatenate(PivotedTransform(Size, RenderTransform, RenderTransformPivot), AccumulatedRenderTransform));
	}
	// A child at an offset and size in local space, at a scale relative to this one.
	FGeometry MakeChild(const FVector2D& ChildOffset, const FVector2D& InLocalSize, float ChildScale = 1.0f) const
	{
		return MakeChild(InLocalSize, FSlateLayoutTransform(ChildScale, ChildOffset));
	}
	// The widget at LayoutTransform inside this geometry, with the widget's own render transform applied.
	FArrangedWidget MakeChild(const TSharedRef<SWidget>& ChildWidget, const FVector2D& InLocalSize, const FSlateLayoutTransform& LayoutTransform) const;

	FPaintGeometry ToPaintGeometry() const { return FPaintGeometry(GetAccumulatedLayoutTransform(), AccumulatedRenderTransform, Size); }
	FPaintGeometry ToPaintGeometry(const FVector2D& InLocalSize, const FSlateLayoutTransform& InLayoutTransform) const { return MakeChild(InLocalSize, InLayoutTransform).ToPaintGeometry(); }
	FPaintGeometry ToPaintGeometry(const FVector2D& LocalOffset, const FVector2D& LocalSize, float LocalScale = 1.0f) const { return MakeChild(LocalOffset, LocalSize, LocalScale).ToPaintGeometry(); }
	FPaintGeometry ToOffsetPaintGeometry(const FVector2D& LocalOffset) const { return ToPaintGeometry(Size, FSlateLayoutTransform(LocalOffset)); }

	FVector2D GetLocalSize() const { return Size; }
	FVector2D GetAbsolutePosition() const { return AbsolutePosition; }
	FVector2D GetAbsoluteSize() const { return Size * static_cast<double>(Scale); }
	float GetAccumulatedLayoutTransformScale() const { return Scale; }
	FSlateLayoutTransform GetAccumulatedLayoutTransform() const { return FSlateLayoutTransform(Scale, AbsolutePosition); }
	const FSlateRenderTransform& GetAccumulatedRenderTransform() const { return AccumulatedRenderTransform; }
	// The position inside the parent, in the parent's local space.
	FVector2D GetLocalPositionInParent() const { return Position; }

	FVector2D LocalToAbsolute(const FVector2D& LocalCoordinate) const { return AccumulatedRenderTransform.TransformPoint(LocalCoordinate); }
	FVector2D AbsoluteToLocal(const FVector2D& AbsoluteCoordinate) const { return AccumulatedRenderTransform.Inverse().TransformPoint(AbsoluteCoordinate); }
	// Whether the point lies inside the drawn widget, its render transform included.
	bool IsUnderLocation(const FVector2D& AbsoluteCoordinate) const
	{
		const FVector2D Local = AbsoluteToLocal(AbsoluteCoordinate);
		return Local.X >= 0.0 && Local.X < Size.X && Local.Y >= 0.0 && Local.Y < Size.Y;
	}
	// The axis-aligned bounds in absolute space, without and with the render transforms.
	FSlateRect GetLayoutBoundingRect() const { return FSlateRect::FromPointAndExtent(AbsolutePosition, GetAbsoluteSize()); }
	FSlateRect GetRenderBoundingRect() const;

	bool operator==(const FGeometry& Other) const = default;

private:
	FGeometry(const FVector2D& InLocalSize, const FSlateLayoutTransform& InLayout, const FSlateRenderTransform& InRender);
	static FSlateRenderTransform PivotedTransform(const FVector2D& InLocalSize, const FSlateRenderTransform& RenderTransform, const FVector2D& Pivot)
	{
		const FVector2D PivotPoint = InLocalSize * Pivot;
		return Concatenate(Concatenate(FSlateRenderTransform(-PivotPoint), RenderTransform), FSlateRenderTransform(PivotPoint));
	}

	FVector2D Size = FVector2D(0.0, 0.0);
	FVector2D AbsolutePosition = FVector2D(0.0, 0.0);
	FVector2D Position = FVector2D(0.0, 0.0);
	float Scale = 1.0f;
	FSlateRenderTransform AccumulatedRenderTransform;
};
