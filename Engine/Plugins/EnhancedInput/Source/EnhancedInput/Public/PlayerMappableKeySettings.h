// Mirrors the engine's Plugins/EnhancedInput/Source/EnhancedInput/Public/PlayerMappableKeySettings.h: what a player-mappable key is called.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "PlayerMappableKeySettings.generated.h"

// The settings of a key the player may remap: its mapping name, display name and category. Held
// by an action, or by a mapping that overrides its action's.
UCLASS(DefaultToInstanced, EditInlineNew, BlueprintType)
class ENHANCEDINPUT_API UPlayerMappableKeySettings : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Settings")
	FName GetMappingName() const { return Name; }

	// The unique name of the mapping; player mappings are saved under it.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Settings")
	FName Name;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Settings")
	FText DisplayName;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Settings")
	FText DisplayCategory;
};
