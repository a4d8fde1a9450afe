// Mirrors the engine's Widgets/SPanel.h: SPanel, the base of widgets with many children.
#pragma once

#include "CoreMinimal.h"
#include "Widgets/SWidget.h"

// A widget that arranges any number of children in slots.
class SPanel : public SWidget
{
protected:
	SPanel() = default;

	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
		const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;
};
