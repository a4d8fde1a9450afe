// Mirrors the engine's GeneralProjectSettings.h: UGeneralProjectSettings.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "GeneralProjectSettings.generated.h"

// The project's description (section "/Script/EngineSettings.GeneralProjectSettings" of the game
// configuration). Only the class default object is used.
UCLASS(config = Game, defaultconfig)
class ENGINESETTINGS_API UGeneralProjectSettings : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(config, EditAnywhere, Category = About)
	FString CompanyName;

	UPROPERTY(config, EditAnywhere, Category = About)
	FString ProjectName;

	UPROPERTY(config, EditAnywhere, Category = About)
	FString ProjectVersion = TEXT("1.0.0.0");

	UPROPERTY(config, EditAnywhere, Category = About)
	FString Description;

	// The game's title as players see it (window title, menus).
	UPROPERTY(config, EditAnywhere, Category = Displayed)
	FText ProjectDisplayedTitle;
};
