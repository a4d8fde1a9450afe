// The base of a project widget that draws dialogs.
#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "TavroDialogWidget.generated.h"

// A widget Blueprint derived from this class replaces the built-in dialog.
UCLASS(Abstract)
class TAVROSETTINGS_API UTavroDialogWidget : public UUserWidget
{
	GENERATED_BODY()
};
