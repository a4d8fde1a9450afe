// The base of a game's own storage for saved settings documents.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "TavroSettingsStorage.generated.h"

// A game class, native or Blueprint, that stores the saved settings documents where the game wants them.
UCLASS(Abstract, Blueprintable)
class TAVROSETTINGS_API UTavroSettingsStorage : public UObject
{
	GENERATED_BODY()
};
