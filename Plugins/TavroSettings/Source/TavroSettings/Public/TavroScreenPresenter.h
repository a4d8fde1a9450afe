// The base of a game class that shows the framework's screens in the game's own UI layer.
#pragma once

#include "CoreMinimal.h"
#include "TavroSettingsMenuTypes.h"
#include "UObject/Object.h"
#include "TavroScreenPresenter.generated.h"

// A game class, named in the project settings, that is asked first to show and dismiss each screen.
UCLASS(Abstract, Blueprintable)
class TAVROSETTINGS_API UTavroScreenPresenter : public UObject
{
	GENERATED_BODY()

public:
	// Shows the screen in the game's UI; false leaves it to the framework (the default).
	UFUNCTION(BlueprintNativeEvent, Category = "Tavro Settings|Screens")
	bool PresentScreen(const FTavroScreenRequest& Request);
	virtual bool PresentScreen_Implementation(const FTavroScreenRequest& Request);

	// Removes a screen that PresentScreen showed; the default does nothing.
	UFUNCTION(BlueprintNativeEvent, Category = "Tavro Settings|Screens")
	void DismissScreen(const FTavroScreenRequest& Request);
	virtual void DismissScreen_Implementation(const FTavroScreenRequest& Request);
};
