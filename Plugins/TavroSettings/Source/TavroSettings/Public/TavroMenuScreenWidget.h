// The base of a project widget that draws the main or pause menu.
#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "TavroSettingsMenuTypes.h"
#include "Templates/Function.h"
#include "TavroMenuScreenWidget.generated.h"

class IZQMenuFlow;
class ULocalPlayer;

// A widget Blueprint derived from this class replaces the built-in main or pause menu screen.
UCLASS(Abstract)
class TAVROSETTINGS_API UTavroMenuScreenWidget : public UUserWidget
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Menus")
	TArray<FTavroMenuItemView> GetItems() const;

	// The main or the pause menu.
	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Menus")
	ETavroScreen GetMenu() const;

	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Menus")
	FText GetTitle() const;

	// The title or the items changed: draw them.
	UFUNCTION(BlueprintImplementableEvent, Category = "Tavro Settings|Menus")
	void OnMenuRefresh(const FText& Title, const TArray<FTavroMenuItemView>& Items);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Menus")
	void RequestBack();

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Menus")
	bool RunItem(FName ItemId);

	// Moves an item with arrows one step (Direction -1 or 1).
	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Menus")
	bool StepItem(FName ItemId, int32 Direction);

	// The framework's set-up: the menu's kind and what a back request runs (none on the main menu).
	void Setup(ETavroScreen InMenu, TFunction<void()> InOnBack);

private:
	// The menu flow of the owning player's game instance (else of the widget's), and the player the
	// items run for; null while the travel fade darkens the screen.
	IZQMenuFlow* FindMenuFlow(ULocalPlayer*& OutPlayer) const;

	ETavroScreen Menu = ETavroScreen::MainMenu;
	TFunction<void()> OnBack;
};
