// The base of a project's main or pause menu widget: what it draws and the requests it sends.
#include "TavroMenuScreenWidget.h"

TArray<FTavroMenuItemView> UTavroMenuScreenWidget::GetItems() const
{
	return Items;
}

ETavroScreen UTavroMenuScreenWidget::GetMenu() const
{
	return Menu;
}

FText UTavroMenuScreenWidget::GetTitle() const
{
	return Title;
}

void UTavroMenuScreenWidget::RequestBack()
{
}

bool UTavroMenuScreenWidget::RunItem(FName /*ItemId*/)
{
	return false;
}

bool UTavroMenuScreenWidget::StepItem(FName /*ItemId*/, int32 /*Direction*/)
{
	return false;
}
