// The widget that carries one screen into a presenter's UI.
#include "TavroScreenWidget.h"

#include "Widgets/Layout/SBox.h"
#include "Widgets/SNullWidget.h"

ETavroScreen UTavroScreenWidget::GetScreen() const
{
	return Screen;
}

void UTavroScreenWidget::RequestBack()
{
	// A copy: the back request may close the screen, which clears the handler.
	if (const TFunction<void()> Handler = OnBack)
	{
		Handler();
	}
}

void UTavroScreenWidget::Setup(ETavroScreen InScreen, TSharedPtr<SWidget> InContent, TFunction<void()> InOnBack)
{
	Screen = InScreen;
	Content = MoveTemp(InContent);
	OnBack = MoveTemp(InOnBack);
}

TSharedRef<SWidget> UTavroScreenWidget::RebuildWidget()
{
	return SNew(SBox)[Content ? Content.ToSharedRef() : SNullWidget::NullWidget];
}
