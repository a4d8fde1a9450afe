// The base of a project widget that draws toasts.
#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "TavroToastWidget.generated.h"

// A widget Blueprint derived from this class replaces the built-in toast.
UCLASS(Abstract)
class TAVROSETTINGS_API UTavroToastWidget : public UUserWidget
{
	GENERATED_BODY()
};
