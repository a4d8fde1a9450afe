// The base of a project widget that draws the main or pause menu.
#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "TavroMenuScreenWidget.generated.h"

// A widget Blueprint derived from this class replaces the built-in main or pause menu screen.
UCLASS(Abstract)
class TAVROSETTINGS_API UTavroMenuScreenWidget : public UUserWidget
{
	GENERATED_BODY()
};
