// The project's own widgets for the framework's screens: their classes, creation and focus.
#include "Screens/ZQProjectWidgets.h"

#include "Blueprint/UserWidget.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"

// Null unless the class derives from Base and can be instantiated, which an abstract class cannot.
UClass* ZQScreens::KeepUsableClass(UClass* Loaded, UClass* Base)
{
	return Loaded && Base && Loaded->IsChildOf(Base) && !Loaded->HasAnyClassFlags(CLASS_Abstract) ? Loaded : nullptr;
}

UUserWidget* ZQScreens::CreateProjectWidget(const FZQScreenContext& Context, UClass* Class, UClass* Base)
{
	ULocalPlayer* Player = Context.LocalPlayer.Get();
	if (!Player || !Class)
	{
		return nullptr;
	}
	APlayerController* Controller = Player->GetPlayerController(nullptr);
	if (IsValid(Controller))
	{
		UUserWidget* Widget = CreateWidget<UUserWidget>(Controller, Class);
		// A widget of the wrong type ends the attempt; the game instance is tried only when there
		// is no valid controller.
		return Widget && Widget->IsA(Base) ? Widget : nullptr;
	}
	UGameInstance* GameInstance = Player->GetGameInstance();
	UUserWidget* Widget = GameInstance ? CreateWidget<UUserWidget>(GameInstance, Class) : nullptr;
	if (!Widget || !Widget->IsA(Base))
	{
		return nullptr;
	}
	// A widget created from the game instance has no owning player yet, so it is set here; the
	// controller path gets it from the controller.
	Widget->SetOwningLocalPlayer(Player);
	return Widget;
}

void ZQScreens::FocusProjectWidget(UUserWidget* Widget, int32 UserIndex)
{
	if (!Widget || !FSlateApplication::IsInitialized())
	{
		return;
	}
	UWidget* Target = Widget->GetDesiredFocusTarget();
	if (!Target)
	{
		Target = Widget;
	}
	// Only an already built Slate widget can take focus; before that the call does nothing, so the
	// widget has to be shown first.
	if (const TSharedPtr<SWidget> Slate = Target->GetCachedWidget())
	{
		// A negative index, meaning no particular user, focuses for user 0.
		FSlateApplication::Get().SetUserFocus(uint32(FMath::Max(UserIndex, 0)), Slate, EFocusCause::SetDirectly);
	}
}
