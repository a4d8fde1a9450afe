// The base of a game class that shows the framework's screens in the game's own UI layer.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "TavroScreenPresenter.generated.h"

// A game class, named in the project settings, that is asked first to show and dismiss each screen.
UCLASS(Abstract, Blueprintable)
class TAVROSETTINGS_API UTavroScreenPresenter : public UObject
{
	GENERATED_BODY()
};
