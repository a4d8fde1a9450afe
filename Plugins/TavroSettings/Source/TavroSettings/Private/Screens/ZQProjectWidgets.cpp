// The project's own widgets for the framework's screens: their classes and their creation.
#include "Screens/ZQProjectWidgets.h"

#include "Blueprint/UserWidget.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "TavroDialogWidget.h"
#include "TavroMenuScreenWidget.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroToastWidget.h"

namespace
{
	template <class TBase>
	UClass* LoadUsableClass(const TSoftClassPtr<TBase>& Reference)
	{
		if (Reference.IsNull())
		{
			return nullptr;
		}
		UClass* Class = Reference.LoadSynchronous();
		return Class && Class->IsChildOf(TBase::StaticClass()) && !Class->HasAnyClassFlags(CLASS_Abstract) ? Class : nullptr;
	}

	template <class TBase>
	TBase* CreateForPlayer(const FZQScreenContext& Context, UClass* Class)
	{
		ULocalPlayer* Player = Context.LocalPlayer.Get();
		if (!Player || !Class)
		{
			return nullptr;
		}
		APlayerController* Controller = Player->GetPlayerController(nullptr);
		if (IsValid(Controller))
		{
			return Cast<TBase>(CreateWidget<UUserWidget>(Controller, Class));
		}
		UGameInstance* GameInstance = Player->GetGameInstance();
		if (!GameInstance)
		{
			return nullptr;
		}
		TBase* Widget = Cast<TBase>(CreateWidget<UUserWidget>(GameInstance, Class));
		if (Widget)
		{
			Widget->SetOwningLocalPlayer(Player);
		}
		return Widget;
	}
}

UClass* ZQScreens::FindMenuWidgetClass(ETavroScreen Kind)
{
	const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
	if (!Settings)
	{
		return nullptr;
	}
	if (Kind == ETavroScreen::MainMenu)
	{
		return LoadUsableClass(Settings->MainMenuWidgetClass);
	}
	return Kind == ETavroScreen::PauseMenu ? LoadUsableClass(Settings->PauseMenuWidgetClass) : nullptr;
}

UClass* ZQScreens::FindDialogWidgetClass()
{
	const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
	return Settings ? LoadUsableClass(Settings->DialogWidgetClass) : nullptr;
}

UClass* ZQScreens::FindToastWidgetClass()
{
	const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
	return Settings ? LoadUsableClass(Settings->ToastWidgetClass) : nullptr;
}

UTavroMenuScreenWidget* ZQScreens::CreateMenuWidget(const FZQScreenContext& Context, UClass* Class)
{
	return CreateForPlayer<UTavroMenuScreenWidget>(Context, Class);
}

UTavroDialogWidget* ZQScreens::CreateDialogWidget(const FZQScreenContext& Context, UClass* Class)
{
	return CreateForPlayer<UTavroDialogWidget>(Context, Class);
}

UTavroToastWidget* ZQScreens::CreateToastWidget(const FZQScreenContext& Context, UClass* Class)
{
	return CreateForPlayer<UTavroToastWidget>(Context, Class);
}

TFunction<void()> ZQScreens::MakePauseBackHandler(const FZQScreenContext& Context, ETavroScreen Kind)
{
	if (Kind != ETavroScreen::PauseMenu || !Context.RequestClose)
	{
		return nullptr;
	}
	return [RequestClose = Context.RequestClose]() { RequestClose(); };
}
