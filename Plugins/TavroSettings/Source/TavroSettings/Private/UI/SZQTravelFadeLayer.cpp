// The travel fade's full-screen layer.
#include "UI/SZQTravelFadeLayer.h"

#include "Input/Reply.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"

SZQTravelFadeLayer::SZQTravelFadeLayer() : Brush(FLinearColor::White)
{
}

void SZQTravelFadeLayer::Construct(const FArguments&)
{
}

FReply SZQTravelFadeLayer::HandleMouse() const
{
	return bBlockInput ? FReply::Handled() : FReply::Unhandled();
}

FReply SZQTravelFadeLayer::OnMouseButtonDown(const FGeometry&, const FPointerEvent&)
{
	return HandleMouse();
}

FReply SZQTravelFadeLayer::OnMouseButtonUp(const FGeometry&, const FPointerEvent&)
{
	return HandleMouse();
}

FReply SZQTravelFadeLayer::OnMouseWheel(const FGeometry&, const FPointerEvent&)
{
	return HandleMouse();
}

FReply SZQTravelFadeLayer::OnMouseButtonDoubleClick(const FGeometry&, const FPointerEvent&)
{
	return HandleMouse();
}

int32 SZQTravelFadeLayer::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements, int32 LayerId,
	const FWidgetStyle&, bool) const
{
	if (Alpha > 0.0f)
	{
		// The veil shares the layer it was given.
		FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), &Brush, ESlateDrawEffect::None, FLinearColor(0.0f, 0.0f, 0.0f, Alpha));
	}
	return LayerId;
}
