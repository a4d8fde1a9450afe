// The leaf widget through which the menus draw their chrome.
#include "UI/SZQPaintBox.h"

#include "Styling/WidgetStyle.h"
#include "UI/ZQPaintOpacity.h"

void SZQPaintBox::Construct(const FArguments& InArgs)
{
	PaintFunction = InArgs._OnPaint;
	SizeFunction = InArgs._OnDesiredSize;
	// What the callables draw changes from frame to frame without the widget knowing.
	ForceVolatile(true);
}

int32 SZQPaintBox::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
	const FWidgetStyle& InWidgetStyle, bool) const
{
	PaintedGeometry = AllottedGeometry;
	bPainted = true;
	if (!PaintFunction)
	{
		return LayerId;
	}
	// The painters draw with their own colours; the opacity of the widgets around comes on top.
	const ZQPaint::FInheritedOpacityScope Opacity(InWidgetStyle.GetColorAndOpacityTint().A);
	return FMath::Max(PaintFunction(AllottedGeometry, MyCullingRect, OutDrawElements, LayerId), LayerId);
}

FVector2D SZQPaintBox::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
	return SizeFunction ? SizeFunction(LayoutScaleMultiplier) : FVector2D(0.0, 0.0);
}
