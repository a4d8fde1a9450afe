#pragma once

#include "CoreMinimal.h"
#include "Engine/DeveloperSettings.h"
#include "SampleObject.h"
#include "UObject/SoftObjectPtr.h"
#include "SampleProjectSettings.generated.h"

// Project settings as a plugin declares them: a developer-settings class of the game configuration
// with default-config saving, shown under Project > Plugins > Sample.
UCLASS(config = Game, defaultconfig, meta = (DisplayName = "Sample"))
class USampleProjectSettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	USampleProjectSettings(const FObjectInitializer& ObjectInitializer);

	static const USampleProjectSettings* Get() { return GetDefault<USampleProjectSettings>(); }

	FName GetContainerName() const override { return FName(TEXT("Project")); }
	FName GetCategoryName() const override { return FName(TEXT("Plugins")); }
	FName GetSectionName() const override { return FName(TEXT("Sample")); }

	UFUNCTION()
	static TArray<FString> GetThemeIds();

	UPROPERTY(Config, EditAnywhere, Category = "Look")
	FString Theme = TEXT("noir");

	UPROPERTY(Config, EditAnywhere, Category = "Input")
	TArray<FName> PauseKeys;

	UPROPERTY(Config, EditAnywhere, Category = "Look")
	TSoftObjectPtr<USampleObject> TitleImage;

	UPROPERTY(Config, EditAnywhere, Category = "Flow")
	TSoftClassPtr<USampleObject> PresenterClass;
};

// A developer-settings class that keeps the engine's own category and section.
UCLASS(config = Engine)
class USamplePlainSettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	UPROPERTY(Config)
	int32 Level = 1;
};
