// Mirrors the engine's Kismet/KismetInternationalizationLibrary.h: UKismetInternationalizationLibrary.
#pragma once

#include "CoreMinimal.h"
#include "Internationalization/Internationalization.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "KismetInternationalizationLibrary.generated.h"

// The engine's culture helpers for Blueprints.
UCLASS()
class ENGINE_API UKismetInternationalizationLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// The cultures that have localization data, as StandIn::SetLocalizedCultureNames gave them
	// (the stand-in keeps one list for every resource group).
	static TArray<FString> GetLocalizedCultures(const ELocalizationLoadFlags LoadFlags);
};
