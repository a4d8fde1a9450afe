// A setting and its value as the Blueprint API describes them: kinds, scopes and apply modes, the
// value, the row description, and the results of the runtime's calls.
// Enumerator values are stable: configuration and Blueprints store them by name, recipes and the
// runtime compare them by value.
#pragma once

#include "CoreMinimal.h"
#include "TavroSettingsValueTypes.generated.h"

// The kind of a setting row.
UENUM(BlueprintType)
enum class ETavroSettingKind : uint8
{
	Toggle,
	Slider,
	Choice,
	Button,
	Info,
};

// Where a setting's value lives: the machine document or the user document.
UENUM(BlueprintType)
enum class ETavroSettingScope : uint8
{
	Machine,
	User,
};

// When a changed value takes effect.
UENUM(BlueprintType)
enum class ETavroApplyMode : uint8
{
	Instant,
	Confirm,
	Restart,
	Pending,
};

// The tag of FTavroSettingsValue, in the order of the core's value kinds.
UENUM(BlueprintType)
enum class ETavroSettingsValueType : uint8
{
	None,
	Bool,
	Number,
	String,
};

// The Blueprint form of a core value: a tag and the value of each kind.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroSettingsValue
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	ETavroSettingsValueType Type = ETavroSettingsValueType::None;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	bool Bool = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	double Number = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString String;
};

// One option of a choice setting as a row shows it.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroSettingOption
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FString Id;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText Label;

	// False when a condition or a capability rules the option out.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bEnabled = true;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText DisabledReason;
};

// One setting as a row or a Blueprint describes it, for one player. A list row compares every
// field with the description it shows to skip an update that changes nothing: a new field joins
// that comparison.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroSettingInfo
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FString Id;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	ETavroSettingKind Kind = ETavroSettingKind::Toggle;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText Label;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText Description;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FString PageId;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FString SectionId;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	TArray<FTavroSettingOption> Options;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	double Min = 0.0;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	double Max = 1.0;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	double Step = 0.05;

	// The recipe's value format word, such as "percent".
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FString Format;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	ETavroSettingScope Scope = ETavroSettingScope::User;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	ETavroApplyMode ApplyMode = ETavroApplyMode::Instant;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bAdvanced = false;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bVisible = true;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bEnabled = true;

	// Why the row is disabled or forced.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText DisabledReason;

	// The cost figures the recipe declares; -1 where it declares none.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	int32 CostGpu = -1;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	int32 CostVram = -1;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	int32 CostCpu = -1;

	// The value in force for the player.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FTavroSettingsValue Value;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText ValueText;

	// The value differs from the default.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bChanged = false;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bPending = false;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bRestartRequired = false;

	// Each local player has a value of their own.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bPerPlayer = false;

	// A shared value that this player may not change.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bSetByOtherPlayer = false;
};

// The state of the keep-display countdown.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroDisplayConfirmation
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bWaiting = false;

	// Never below 0.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	float SecondsLeft = 0.0f;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	float SecondsTotal = 0.0f;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	TArray<FString> SettingIds;
};

// Whether a technology is known on this system and can be used.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroSettingsCapability
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bPresent = false;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bSupported = false;

	// Why it cannot be used.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText Reason;
};

// The outcome of an import.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroSettingsImportResult
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bSuccess = false;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	int32 Applied = 0;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	int32 Rejected = 0;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	int32 Unknown = 0;

	// One line per refused or unknown value.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	TArray<FString> Messages;
};

// One localisable text of the compiled recipes.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroSettingsText
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FString Namespace;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FString Key;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FString English;
};
