// Mirrors the engine's Engine/DeveloperSettings.h: UDeveloperSettings.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "DeveloperSettings.generated.h"

// The base of settings objects that the editor lists in its settings viewer. Only the class
// default object is used: it is filled from the class's configuration section when first used.
UCLASS(Abstract)
class DEVELOPERSETTINGS_API UDeveloperSettings : public UObject
{
	GENERATED_BODY()

public:
	UDeveloperSettings(const FObjectInitializer& ObjectInitializer);

	// Where the settings viewer shows the object: container, category and section.
	virtual FName GetContainerName() const;
	virtual FName GetCategoryName() const;
	virtual FName GetSectionName() const;
	virtual FText GetSectionText() const;
	virtual FText GetSectionDescription() const;
	virtual bool SupportsAutoRegistration() const { return true; }

protected:
	// Overrides of the category and section; none means the defaults ("General", the class name).
	UPROPERTY(Transient)
	FName CategoryName;

	UPROPERTY(Transient)
	FName SectionName;
};
