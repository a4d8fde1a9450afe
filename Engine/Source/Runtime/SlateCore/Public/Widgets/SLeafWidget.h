// Mirrors the engine's Widgets/SLeafWidget.h: SLeafWidget, a widget without children.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Children.h"
#include "Widgets/SWidget.h"

// A widget that has no children and paints itself (its OnPaint and ComputeDesiredSize are its own).
class SLeafWidget : public SWidget
{
public:
	FChildren* GetChildren() override { return &FNoChildren::NoChildrenInstance; }

protected:
	void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override
	{
		(void)AllottedGeometry;
		(void)ArrangedChildren;
	}
};
