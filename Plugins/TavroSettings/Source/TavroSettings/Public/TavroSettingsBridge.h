// The functions that a loading-screen plugin calls by name to read the framework's look, layers and facts.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "TavroSettingsBridge.generated.h"

class APlayerController;

UCLASS()
class TAVROSETTINGS_API UTavroSettingsBridge : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION()
	static FString ExportLoadingFacts(APlayerController* Player);

	UFUNCTION()
	static FString ExportLoadingLayers();

	UFUNCTION()
	static FString ExportLoadingLook(FString ThemeId);

	UFUNCTION()
	static TArray<FName> GetBridgeCapabilities();

	// The contract version this side speaks; a loading-screen plugin uses the bridge from version 2 on.
	UFUNCTION()
	static int32 GetBridgeVersion();

	UFUNCTION()
	static int32 GetLookRevision();
};
