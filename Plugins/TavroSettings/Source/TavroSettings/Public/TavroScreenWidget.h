// The widget that carries one of the framework's screens into a screen presenter's UI.
#pragma once

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "TavroSettingsMenuTypes.h"
#include "Templates/Function.h"
#include "TavroScreenWidget.generated.h"

class SZQPresentedScreen;

// Made by the framework for each screen it hands to a presenter; never picked in the editor.
UCLASS(HideDropdown)
class TAVROSETTINGS_API UTavroScreenWidget : public UWidget
{
	GENERATED_BODY()

public:
	// The screen this widget carries.
	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Screens")
	ETavroScreen GetScreen() const;

	// Asks the screen to go back, as the player's back input would.
	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Screens")
	void RequestBack();

	// The framework's set-up: the screen's kind, the Slate widget it shows and what a back request
	// runs; a null widget and handler clear it once the screen has left.
	void Setup(ETavroScreen InScreen, TSharedPtr<SWidget> InContent, TFunction<void()> InOnBack);
	TSharedPtr<SWidget> GetContent() const { return Content; }
	// The presented screen built last, until the Slate resources are released.
	const TSharedPtr<SZQPresentedScreen>& GetPresentedScreen() const { return Presented; }

	// The engine's answer, else the controller of the local player the widget was made in.
	APlayerController* GetOwningPlayer() const override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;

private:
	ETavroScreen Screen = ETavroScreen::Settings;
	TSharedPtr<SWidget> Content;
	TFunction<void()> OnBack;
	TSharedPtr<SZQPresentedScreen> Presented;
};
