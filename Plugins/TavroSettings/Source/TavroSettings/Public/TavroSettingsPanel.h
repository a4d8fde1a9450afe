// The UMG widget that hosts the whole settings menu inside a game's own widget tree.
#pragma once

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "TavroSettingsDelegates.h"
#include "TavroSettingsPanel.generated.h"

class SZQMenu;
class ULocalPlayer;

UCLASS()
class TAVROSETTINGS_API UTavroSettingsPanel : public UWidget
{
	GENERATED_BODY()

public:
	// The style to draw with; empty for the project's.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString Theme;

	// The page shown first; empty for the first page.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString Page;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	bool bDrawBackdrop = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	bool bFromMainMenu = false;

	// The player asked to leave the menu.
	UPROPERTY(BlueprintAssignable, Category = "Tavro Settings")
	FTavroSettingsPanelEvent OnBackRequested;

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	void FocusPanel();

	// The menu is released with the widget; the menu facts are made anew from the panels and
	// screens that remain.
	void ReleaseSlateResources(bool bReleaseChildren) override;

	// The menu built last, while the panel holds it.
	const TSharedPtr<SZQMenu>& GetMenu() const { return MyMenu; }
	ULocalPlayer* GetPanelPlayer() const { return Player.Get(); }

protected:
	// The settings menu of the engine's runtime for the owning player; the null widget without one.
	TSharedRef<SWidget> RebuildWidget() override;

private:
	TSharedPtr<SZQMenu> MyMenu;
	// The owning local player at the last build.
	TWeakObjectPtr<ULocalPlayer> Player;
};
