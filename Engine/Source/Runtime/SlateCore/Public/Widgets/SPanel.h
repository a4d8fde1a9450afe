// Mirrors the engine's Widgets/SPanel.h: SPanel, the base of widgets with many children.
#pragma once

#include "CoreMinimal.h"
#include "Widgets/SWidget.h"

class FArrangedChildren;

// A widget that arranges any number of children in slots.
// By default every child is painted from the panel's layer, in arrangement order, and the panel
// answers the highest layer any of them used.
class SPanel : public SWidget
{
protected:
	SPanel() = default;

	int32 PaintArrangedChildren(const FPaintArgs& Args, const FArrangedChildren& ArrangedChildren, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
		int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const;

	// Whether every child paints from the panel's layer or each one layer above all before it (overlays).
	enum class EChildLayers : uint8
	{
		AllFromThePanels,
		EachAboveThePrevious,
	};
	int32 PaintArrangedChildren(const FPaintArgs& Args, const FArrangedChildren& ArrangedChildren, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
		int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled, EChildLayers ChildLayers) const;

	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
		const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;
};
