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

public:
	// The document of Scope ("machine" or "user") and user index; empty when there is none (the default).
	UFUNCTION(BlueprintNativeEvent, Category = "Tavro Settings|Storage")
	FString LoadSettings(FString Scope, int32 UserIndex);
	virtual FString LoadSettings_Implementation(FString Scope, int32 UserIndex);

	// Keeps the document of Scope and user index; the default keeps nothing.
	UFUNCTION(BlueprintNativeEvent, Category = "Tavro Settings|Storage")
	void SaveSettings(FString Scope, int32 UserIndex, FString Json);
	virtual void SaveSettings_Implementation(FString Scope, int32 UserIndex, FString Json);
};
