// Mirrors the engine's Plugins/EnhancedInput/Source/EnhancedInput/Public/InputAction.h: input actions.
#pragma once

#include "CoreMinimal.h"
#include "Engine/DataAsset.h"
#include "InputAction.generated.h"

// Something a player can do ("Jump", "Pause"); gameplay code binds to its events.
UCLASS(BlueprintType)
class ENHANCEDINPUT_API UInputAction : public UDataAsset
{
	GENERATED_BODY()
};
