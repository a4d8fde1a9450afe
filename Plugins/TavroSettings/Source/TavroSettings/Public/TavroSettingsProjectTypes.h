// The rows and choices of the project settings: storage, shared settings, editor application,
// field of view, first-launch quality, custom settings, audio channels, rules and preset lines.
// Enumerator values are stable: configuration and Blueprints store them by name, recipes and the
// runtime compare them by value.
#pragma once

#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "TavroSettingsProjectTypes.generated.h"

// The kind of a custom setting declared in the project settings.
UENUM(BlueprintType)
enum class ETavroSettingsCustomKind : uint8
{
	Toggle,
	Slider,
	Choice,
};

// The storage back-end of saved values; Auto behaves as Files.
UENUM(BlueprintType)
enum class ETavroSettingsStorage : uint8
{
	Auto,
	Files,
	SaveSlots,
	Custom,
	None,
};

// What local players other than the first may do with shared settings.
UENUM(BlueprintType)
enum class ETavroSharedSettingsAccess : uint8
{
	ReadOnly,
	Hidden,
	Editable,
};

// What the runtime applies to the engine while it is hosted in the editor.
UENUM(BlueprintType)
enum class ETavroSettingsEditorApply : uint8
{
	Nothing,
	SafeOnly,
	Everything,
};

// How the field-of-view setting acts on cameras.
UENUM(BlueprintType)
enum class ETavroSettingsFovMode : uint8
{
	Relative,
	Absolute,
	Off,
};

// The quality chosen on the very first launch.
UENUM(BlueprintType)
enum class ETavroFirstLaunchQuality : uint8
{
	Engine,
	Low,
	Medium,
	High,
	Epic,
	Cinematic,
	AutoDetect,
};

// One option of a custom choice setting.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroSettingsCustomOption
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	FString Id;

	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	FText Label;
};

// A setting of the game's own, declared in the project settings and written into the project recipe.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroSettingsCustomSetting
{
	GENERATED_BODY()

	// A dotted path whose first part names the page that shows the setting.
	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	FString Id;

	// The section of that page; empty counts as "main".
	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	FString Section = TEXT("main");

	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	ETavroSettingsCustomKind Kind = ETavroSettingsCustomKind::Toggle;

	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	FText Label;

	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	FText Description;

	// The default of a toggle.
	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	bool bDefaultOn = true;

	// The default of a slider.
	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	double Default = 1.0;

	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	double Min = 0.0;

	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	double Max = 1.0;

	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	double Step = 0.05;

	// The slider's value format word.
	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	FString Format = TEXT("percent");

	// The options of a choice.
	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	TArray<FTavroSettingsCustomOption> Options;

	// The default option id of a choice.
	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	FString DefaultOption;

	// Kept in the machine document instead of the user document.
	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	bool bPerMachine = false;
};

// The sound classes and control buses whose volume follows one audio channel of the recipes.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroSettingsAudioChannel
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	FName Channel;

	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	TArray<FSoftObjectPath> SoundClasses;

	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	TArray<FSoftObjectPath> ControlBuses;
};

// A forcing rule of the project, written into the project recipe.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroSettingRule
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString Setting;

	// In the recipe condition language.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString Condition;

	// Forced while the condition holds, in recipe value syntax.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString Value;

	// Shown on the forced row.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FText Reason;
};

// One line of a quality preset level, written into the project recipe.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroPresetLine
{
	GENERATED_BODY()

	// The preset setting; empty for graphics.preset.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString Preset;

	// The preset level (option id) the line belongs to.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FName Level;

	// The first line of a level with a label names the level.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FText LevelLabel;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString Setting;

	// Empty leaves the setting unset at this level.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString Value;
};
