// The pages of the settings menu as the Blueprint API describes them: pages, sections and the
// bindable actions of a section.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "TavroSettingsInputTypes.h"
#include "UObject/ObjectPtr.h"
#include "TavroSettingsPageTypes.generated.h"

class UInputAction;

// One bindable input action of a section, with one key per key slot.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroBindingInfo
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	TObjectPtr<UInputAction> Action;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText Label;

	// The conflict group of the action.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FName GroupId;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText GroupLabel;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	TArray<FKey> Keys;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bLocked = false;
};

// One section of a page.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroSectionInfo
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FString Id;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText Label;

	// The visible settings, in order.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	TArray<FString> SettingIds;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	TArray<FTavroBindingInfo> Bindings;
};

// One page of the settings menu.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroPageInfo
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FString Id;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText Label;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FName Icon;

	// The page shows key bindings.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bBindings = false;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	ETavroInputDevice Device = ETavroInputDevice::KeyboardMouse;

	// The number of key slots per action.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	int32 KeySlots = 1;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	TArray<FTavroSectionInfo> Sections;
};
