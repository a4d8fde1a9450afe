#pragma once

#include "CoreMinimal.h"
#include "SampleTypes.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPtr.h"
#include "SampleSettings.generated.h"

// A configuration class: its defaults come from the section "/Script/ReflectionSample.SampleSettings"
// of the game configuration.
UCLASS(config = Game, defaultconfig)
class USampleSettings : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(Config, EditAnywhere)
	FString Theme = TEXT("noir");

	UPROPERTY(Config, EditAnywhere)
	int32 MaxToasts = 3;

	UPROPERTY(Config, EditAnywhere)
	float Scale = 1.0f;

	UPROPERTY(Config, EditAnywhere)
	bool bEnabled = true;

	UPROPERTY(Config, EditAnywhere)
	ESampleQuality Quality = ESampleQuality::High;

	UPROPERTY(Config, EditAnywhere)
	TArray<FString> HiddenPages;

	UPROPERTY(Config, EditAnywhere)
	FSampleEntry Entry;

	UPROPERTY(Config, EditAnywhere)
	TMap<FName, FLinearColor> Palette;

	UPROPERTY(Config, EditAnywhere)
	TSet<FName> Features;

	UPROPERTY(Config, EditAnywhere)
	FSoftObjectPath Sound;

	UPROPERTY(Config, EditAnywhere)
	TSoftClassPtr<UObject> PresenterClass;

	UPROPERTY(Config, EditAnywhere)
	FText Title;

	UPROPERTY(Config, EditAnywhere)
	FVector2D Size = FVector2D(1920.0, 1080.0);

	UPROPERTY(EditAnywhere)
	int32 NotConfig = 5;
};

// A subclass whose own section adds to its base's.
UCLASS()
class USampleDerivedSettings : public USampleSettings
{
	GENERATED_BODY()

public:
	UPROPERTY(Config)
	FName Flavour = TEXT("Plain");
};

// Per-object configuration: each object reads and saves the section "<ObjectName> SampleProfile".
UCLASS(config = Game, PerObjectConfig)
class USampleProfile : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(Config)
	FString PlayerName = TEXT("Player");

	UPROPERTY(Config)
	float Sensitivity = 1.0f;

	UPROPERTY(Config)
	TArray<FName> Favourites;

	// One value for the whole class, kept in the class's own section.
	UPROPERTY(GlobalConfig)
	int32 Revision = 1;
};

// Names its sections itself, as a game keeping one section per save slot would.
UCLASS()
class USampleSlotProfile : public USampleProfile
{
	GENERATED_BODY()

public:
	virtual void OverridePerObjectConfigSection(FString& SectionName) override { SectionName = TEXT("Slot.") + GetName(); }
};
