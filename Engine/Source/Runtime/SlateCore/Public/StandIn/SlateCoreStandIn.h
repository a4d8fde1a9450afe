// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// Test-facing state of the stand-in's SlateCore. Engine-side code never includes this header.

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"
#include "Math/IntPoint.h"
#include "Layout/Geometry.h"
#include "Rendering/RenderingCommon.h"

class FSlateRenderer;
class FSlateApplicationBase;

namespace StandIn
{
	// The renderer's colour-vision settings as last set, and how often they were set.
	struct FColorVisionState
	{
		EColorVisionDeficiency Type = EColorVisionDeficiency::NormalVision;
		int32 Severity = 0;
		bool bCorrectDeficiency = false;
		bool bShowCorrectionWithDeficiency = false;
		int32 NumCalls = 0;
	};
	FColorVisionState GetColorVisionState(const FSlateRenderer& Renderer);

	// The pixels a renderer keeps for a dynamic image (8-bit BGRA, rows from the top, its size in
	// OutSize); empty for a name without one.
	TArrayView<const uint8> GetDynamicImageBytes(const FSlateRenderer& Renderer, FName Name, FIntPoint& OutSize);

	// How often InvalidateAllWidgets was asked for.
	int32 GetNumInvalidateAllWidgets(const FSlateApplicationBase& Application);
}

class FHittestGrid;
class FSlateWindowElementList;
class SWidget;
enum class EInvalidateWidgetReason : uint8;

namespace StandIn
{
	// The geometry of a window's widgets: its client size at its place on the desktop.
	FGeometry MakeWindowGeometry(const FVector2D& ClientSize, const FVector2D& ScreenPosition);

	// One frame of a tree: the prepass at the geometry's layout scale, then painting from layer 0
	// into a reset list, culled to the geometry's bounds. Returns the highest layer used.
	int32 LayOutAndPaint(SWidget& Root, const FGeometry& RootGeometry, FSlateWindowElementList& OutElements, FHittestGrid& HittestGrid, double CurrentTime = 0.0,
		float DeltaTime = 0.0f);
	// The same at Size window pixels and a layout scale: the root's local size is Size / Scale.
	int32 LayOutAndPaint(SWidget& Root, const FVector2D& Size, float Scale, FSlateWindowElementList& OutElements);

	// The widget on top at a desktop position for a user's pointer: the last painted whose area holds
	// the point inside the culling rect it was painted under, leaving out areas painted for another
	// user while Slate.AllowPerUserHitTesting is on. Null when none does.
	TSharedPtr<SWidget> FindWidgetUnder(const FHittestGrid& Grid, const FVector2D& DesktopPosition, int32 UserIndex);
	// The areas of the last paint, bottom first: the widget, its geometry and the user it answers (INDEX_NONE: all).
	struct FHitTestArea
	{
		TSharedPtr<SWidget> Widget;
		FGeometry Geometry;
		int32 UserIndex = INDEX_NONE;
	};
	TArray<FHitTestArea> GetHitTestAreas(const FHittestGrid& Grid);

	// How often a widget was invalidated and every reason given, since it was made or last cleared.
	struct FInvalidations
	{
		int32 Num = 0;
		EInvalidateWidgetReason Reasons;
	};
	FInvalidations GetInvalidations(const SWidget& Widget);
	void ClearInvalidations(SWidget& Widget);
}
