// Mirrors the engine's Plugins/EnhancedInput/Source/EnhancedInput/Public/InputMappingContext.h: mapping contexts.
#pragma once

#include "CoreMinimal.h"
#include "Engine/DataAsset.h"
#include "InputMappingContext.generated.h"

// A set of key mappings to input actions that a player's input applies while it is added.
UCLASS(BlueprintType, Config = Input)
class ENHANCEDINPUT_API UInputMappingContext : public UDataAsset
{
	GENERATED_BODY()
};
