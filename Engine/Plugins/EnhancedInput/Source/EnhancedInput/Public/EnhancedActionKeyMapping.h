// Mirrors the engine's Plugins/EnhancedInput/Source/EnhancedInput/Public/EnhancedActionKeyMapping.h: one key mapped to one action.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "EnhancedActionKeyMapping.generated.h"

class UInputAction;
class UInputModifier;
class UInputTrigger;
class UPlayerMappableKeySettings;

// Where a mapping's player-mappable key settings come from.
UENUM()
enum class EPlayerMappableKeySettingBehaviors : uint8
{
	// The action's settings.
	InheritSettingsFromAction,
	// The mapping's own settings.
	OverrideSettings,
	// The mapping is not player mappable.
	IgnoreSettings,
};

// A key mapped to an action, with the triggers and modifiers that apply to that key alone.
USTRUCT(BlueprintType)
struct ENHANCEDINPUT_API FEnhancedActionKeyMapping
{
	GENERATED_BODY()

	FEnhancedActionKeyMapping(const UInputAction* InAction = nullptr, const FKey InKey = EKeys::Invalid);

	// The mapping's own settings when it overrides them, the action's when it inherits them, none
	// when it ignores them.
	UPlayerMappableKeySettings* GetPlayerMappableKeySettings() const;
	// The settings' mapping name; none without settings.
	FName GetMappingName() const;
	// The settings' display name and category; empty without settings.
	const FText& GetDisplayName() const;
	const FText& GetDisplayCategory() const;
	bool IsPlayerMappable() const;

	bool operator==(const FEnhancedActionKeyMapping& Other) const;

	UPROPERTY(EditAnywhere, Instanced, BlueprintReadWrite, Category = "Input")
	TArray<TObjectPtr<UInputTrigger>> Triggers;

	UPROPERTY(EditAnywhere, Instanced, BlueprintReadWrite, Category = "Input")
	TArray<TObjectPtr<UInputModifier>> Modifiers;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Input")
	TObjectPtr<const UInputAction> Action = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Input")
	FKey Key;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Input")
	bool bShouldBeIgnored = false;

protected:
	UPROPERTY(EditAnywhere, Category = "Settings")
	EPlayerMappableKeySettingBehaviors SettingBehavior = EPlayerMappableKeySettingBehaviors::InheritSettingsFromAction;

	UPROPERTY(EditAnywhere, Instanced, Category = "Settings")
	TObjectPtr<UPlayerMappableKeySettings> PlayerMappableKeySettings = nullptr;
};
