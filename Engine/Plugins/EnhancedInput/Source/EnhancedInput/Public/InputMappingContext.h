// Mirrors the engine's Plugins/EnhancedInput/Source/EnhancedInput/Public/InputMappingContext.h: mapping contexts.
#pragma once

#include "CoreMinimal.h"
#include "EnhancedActionKeyMapping.h"
#include "Engine/DataAsset.h"
#include "InputMappingContext.generated.h"

class UInputAction;

// A set of key mappings to input actions that a player's input applies while it is added.
UCLASS(BlueprintType, Config = Input)
class ENHANCEDINPUT_API UInputMappingContext : public UDataAsset
{
	GENERATED_BODY()

public:
	const TArray<FEnhancedActionKeyMapping>& GetMappings() const { return Mappings; }
	FEnhancedActionKeyMapping& GetMapping(TArray<FEnhancedActionKeyMapping>::SizeType Index) { return Mappings[Index]; }

	// Appends a mapping of the key to the action and returns it.
	FEnhancedActionKeyMapping& MapKey(const UInputAction* Action, FKey ToKey);
	// Removes the mappings of the key to the action.
	UFUNCTION(BlueprintCallable, Category = "Mapping")
	void UnmapKey(const UInputAction* Action, FKey Key);
	// Removes every mapping of the action.
	UFUNCTION(BlueprintCallable, Category = "Mapping")
	void UnmapAllKeysFromAction(const UInputAction* Action);
	// Removes every mapping.
	UFUNCTION(BlueprintCallable, Category = "Mapping")
	void UnmapAll();

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Description")
	FText ContextDescription;

protected:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Mappings")
	TArray<FEnhancedActionKeyMapping> Mappings;
};
