// Mirrors the engine's GameMapsSettings.h: UGameMapsSettings.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPath.h"
#include "GameMapsSettings.generated.h"

// The project's maps (section "/Script/EngineSettings.GameMapsSettings" of the engine
// configuration). Only the class default object is used.
UCLASS(config = Engine, defaultconfig)
class ENGINESETTINGS_API UGameMapsSettings : public UObject
{
	GENERATED_BODY()

public:
	// The map a game opens at start and returns to ("/Game/Maps/Menu"): the server default map's
	// package on a dedicated server, else the game default map's.
	static FString GetGameDefaultMap();

	UPROPERTY(config, EditAnywhere, Category = DefaultMaps)
	FSoftObjectPath GameDefaultMap;

	UPROPERTY(config, EditAnywhere, Category = DefaultMaps)
	FSoftObjectPath ServerDefaultMap;

	UPROPERTY(config, EditAnywhere, Category = DefaultMaps)
	FSoftObjectPath EditorStartupMap;

	// The map loaded between two maps during seamless travel; empty when the project names none.
	UPROPERTY(config, EditAnywhere, Category = DefaultMaps)
	FSoftObjectPath TransitionMap;
};
