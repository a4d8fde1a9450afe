// The widget that carries one screen into a presenter's UI.
#include "TavroScreenWidget.h"

ETavroScreen UTavroScreenWidget::GetScreen() const
{
	return Screen;
}

void UTavroScreenWidget::RequestBack()
{
}
