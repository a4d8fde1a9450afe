// The base of a project's main or pause menu widget: what it draws and the requests it sends.
#include "TavroMenuScreenWidget.h"

#include "Flow/ZQMenus.h"
#include "TavroSettingsSubsystem.h"

TArray<FTavroMenuItemView> UTavroMenuScreenWidget::GetItems() const
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	return Runtime ? ZQMenus::BuildMenuItems(Runtime, Menu, GetOwningLocalPlayer()) : TArray<FTavroMenuItemView>();
}

ETavroScreen UTavroMenuScreenWidget::GetMenu() const
{
	return Menu;
}

FText UTavroMenuScreenWidget::GetTitle() const
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	return Runtime ? ZQMenus::BuildMenuTitle(Runtime, Menu, GetOwningLocalPlayer(), false) : FText::GetEmpty();
}

void UTavroMenuScreenWidget::RequestBack()
{
	// A copy: closing the menu sets the widget up again without a handler.
	if (const TFunction<void()> Handler = OnBack)
	{
		Handler();
	}
}

bool UTavroMenuScreenWidget::RunItem(FName /*ItemId*/)
{
	return false;
}

bool UTavroMenuScreenWidget::StepItem(FName /*ItemId*/, int32 /*Direction*/)
{
	return false;
}

void UTavroMenuScreenWidget::Setup(ETavroScreen InMenu, TFunction<void()> InOnBack)
{
	Menu = InMenu;
	OnBack = MoveTemp(InOnBack);
}
