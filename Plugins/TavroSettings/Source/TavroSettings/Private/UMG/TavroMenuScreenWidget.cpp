// The base of a project's main or pause menu widget: what it draws and the requests it sends.
#include "TavroMenuScreenWidget.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Flow/ZQMenuFlow.h"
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

IZQMenuFlow* UTavroMenuScreenWidget::FindMenuFlow(ULocalPlayer*& OutPlayer) const
{
	OutPlayer = GetOwningLocalPlayer();
	const UWorld* World = OutPlayer ? nullptr : GetWorld();
	const UGameInstance* GameInstance = OutPlayer ? OutPlayer->GetGameInstance() : World ? World->GetGameInstance() : nullptr;
	IZQMenuFlow* Flow = ZQMenuFlow::Find(GameInstance);
	// Nothing runs while the travel fade darkens the screen.
	if (!Flow || Flow->IsTravelFadeCovering())
	{
		return nullptr;
	}
	if (!OutPlayer && GameInstance)
	{
		OutPlayer = GameInstance->GetFirstGamePlayer();
	}
	return Flow;
}

bool UTavroMenuScreenWidget::RunItem(FName ItemId)
{
	ULocalPlayer* Player = nullptr;
	IZQMenuFlow* Flow = FindMenuFlow(Player);
	return Flow && Flow->RunItem(ItemId, Player);
}

bool UTavroMenuScreenWidget::StepItem(FName ItemId, int32 Direction)
{
	ULocalPlayer* Player = nullptr;
	IZQMenuFlow* Flow = FindMenuFlow(Player);
	return Flow && Flow->StepItem(ItemId, Direction, Player);
}

void UTavroMenuScreenWidget::Setup(ETavroScreen InMenu, TFunction<void()> InOnBack)
{
	Menu = InMenu;
	OnBack = MoveTemp(InOnBack);
}
