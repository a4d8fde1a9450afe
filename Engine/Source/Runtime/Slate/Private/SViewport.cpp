// The viewport widget: its content and its viewport interface.

#include "Widgets/SViewport.h"

void SViewport::Construct(const FArguments& InArgs)
{
	ViewportInterface = InArgs._ViewportInterface;
	ChildSlot[InArgs._Content.Widget];
}

TSharedPtr<SWidget> SViewport::GetContent() const
{
	const TSharedRef<SWidget>& Content = ChildSlot.GetWidget();
	return Content == SNullWidget::NullWidget ? TSharedPtr<SWidget>() : TSharedPtr<SWidget>(Content);
}
