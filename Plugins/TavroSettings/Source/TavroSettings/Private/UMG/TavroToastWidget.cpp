// The base of a project's toast widget: the toast it shows.
#include "TavroToastWidget.h"

FTavroToast UTavroToastWidget::GetToast() const
{
	return Toast;
}

void UTavroToastWidget::SetToast(const FTavroToast& InToast)
{
	Toast = InToast;
}
