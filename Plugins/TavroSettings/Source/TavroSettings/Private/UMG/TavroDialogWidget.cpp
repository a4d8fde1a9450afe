// The base of a project's dialog widget: the dialog it shows and its answer.
#include "TavroDialogWidget.h"

void UTavroDialogWidget::Answer(FName /*ButtonId*/)
{
}

int32 UTavroDialogWidget::GetDialogId() const
{
	return DialogId;
}

FTavroDialogSpec UTavroDialogWidget::GetSpec() const
{
	return Spec;
}
