// Mirrors the engine's Layout/ArrangedWidget.h: FArrangedWidget, a widget with its geometry.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Geometry.h"

class SWidget;

// A widget and the geometry it was given.
class FArrangedWidget
{
public:
	FArrangedWidget(TSharedRef<SWidget> InWidget, const FGeometry& InGeometry) : Geometry(InGeometry), Widget(MoveTemp(InWidget)) {}

	SWidget* GetWidgetPtr() const { return &Widget.Get(); }
	bool operator==(const FArrangedWidget& Other) const { return Widget == Other.Widget; }

	FGeometry Geometry;
	TSharedRef<SWidget> Widget;
};
