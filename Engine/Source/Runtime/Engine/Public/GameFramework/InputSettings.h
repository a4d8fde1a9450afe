// Mirrors the engine's GameFramework/InputSettings.h: the hardware device identifier and UInputSettings.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/PlayerInput.h"
#include "InputCoreTypes.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPtr.h"
#include "InputSettings.generated.h"

class UInputComponent;
class UPlayerInput;

// What kind of hardware an input device mainly is.
UENUM(BlueprintType)
enum class EHardwareDevicePrimaryType : uint8
{
	Unspecified,
	KeyboardAndMouse,
	Gamepad,
	Touch,
	MotionTracking,
	RacingWheel,
	FlightStick,
	Camera,
	Instrument,
};

// A piece of input hardware as the input plugin that reads it names it.
USTRUCT(BlueprintType)
struct ENGINE_API FHardwareDeviceIdentifier
{
	GENERATED_BODY()

	FHardwareDeviceIdentifier() = default;
	FHardwareDeviceIdentifier(const FName InClassName, const FName InHardwareDeviceIdentifier, EHardwareDevicePrimaryType InPrimaryType)
		: InputClassName(InClassName), HardwareDeviceIdentifier(InHardwareDeviceIdentifier), PrimaryDeviceType(InPrimaryType)
	{
	}

	// The input plugin's name ("XInputInterface", "KBM").
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Hardware")
	FName InputClassName;
	// The hardware's name within that plugin ("XboxGamepad", "DualSense").
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Hardware")
	FName HardwareDeviceIdentifier;
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Hardware")
	EHardwareDevicePrimaryType PrimaryDeviceType = EHardwareDevicePrimaryType::Unspecified;

	static const FHardwareDeviceIdentifier Invalid;
	static const FHardwareDeviceIdentifier DefaultKeyboardAndMouse;
	static const FHardwareDeviceIdentifier DefaultGamepad;

	bool IsValid() const { return !InputClassName.IsNone() && !HardwareDeviceIdentifier.IsNone(); }
	FString ToString() const { return InputClassName.ToString() + TEXT("::") + HardwareDeviceIdentifier.ToString(); }
	bool operator==(const FHardwareDeviceIdentifier& Other) const
	{
		return InputClassName == Other.InputClassName && HardwareDeviceIdentifier == Other.HardwareDeviceIdentifier && PrimaryDeviceType == Other.PrimaryDeviceType;
	}
	bool operator!=(const FHardwareDeviceIdentifier& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FHardwareDeviceIdentifier& Id) { return HashCombine(GetTypeHash(Id.InputClassName), GetTypeHash(Id.HardwareDeviceIdentifier)); }
};

// The project's input settings (section "/Script/Engine.InputSettings" of the input configuration):
// the keys that open the console, the legacy action mappings ("+ConsoleKeys=Tilde",
// "+ActionMappings=(ActionName="Jump",Key=SpaceBar)") and the classes a player controller makes
// for its input. The class defaults are the Enhanced Input classes that a new project's
// DefaultInput.ini names.
UCLASS(config = Input, defaultconfig)
class ENGINE_API UInputSettings : public UObject
{
	GENERATED_BODY()

public:
	UInputSettings(const FObjectInitializer& ObjectInitializer);

	// The class default object.
	static UInputSettings* GetInputSettings();
	// The configured classes; UPlayerInput and UInputComponent when they name no class of that kind.
	static TSubclassOf<UPlayerInput> GetDefaultPlayerInputClass();
	static TSubclassOf<UInputComponent> GetDefaultInputComponentClass();

	void PostInitProperties() override;

	const TArray<FInputActionKeyMapping>& GetActionMappings() const { return ActionMappings; }
	void GetActionMappingByName(const FName InActionName, TArray<FInputActionKeyMapping>& OutMappings) const;
	void AddActionMapping(const FInputActionKeyMapping& KeyMapping, bool bForceRebuildKeymaps = true);
	void RemoveActionMapping(const FInputActionKeyMapping& KeyMapping, bool bForceRebuildKeymaps = true);

	// The keys that open the console (default Tilde).
	TArray<FKey> ConsoleKeys;

	UPROPERTY(Config, EditAnywhere, Category = DefaultClasses)
	TSoftClassPtr<UPlayerInput> DefaultPlayerInputClass;

	UPROPERTY(Config, EditAnywhere, Category = DefaultClasses)
	TSoftClassPtr<UInputComponent> DefaultInputComponentClass;

private:
	TArray<FInputActionKeyMapping> ActionMappings;
};
