// Mirrors the engine's Plugins/EnhancedInput/Source/EnhancedInput/Public/InputTriggers.h: trigger events and the trigger classes.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "InputTriggers.generated.h"

// What happened to an action in one evaluation of the input, as bindings ask for it.
UENUM(BlueprintType, meta = (Bitflags, UseEnumValuesAsMaskValuesInEditor = "true"))
enum class ETriggerEvent : uint8
{
	None = (0x0) UMETA(Hidden),
	// The action fired: each evaluation while its value is not zero.
	Triggered = (1 << 0),
	// The value became not zero.
	Started = (1 << 1),
	Ongoing = (1 << 2),
	Canceled = (1 << 3),
	// The value returned to zero.
	Completed = (1 << 4),
};

// When a trigger lets its action fire. The stand-in makes and keeps triggers on mappings and actions;
// it does not evaluate them: an action fires while its value is not zero.
UCLASS(Abstract, Blueprintable, EditInlineNew, Config = Input)
class ENHANCEDINPUT_API UInputTrigger : public UObject
{
	GENERATED_BODY()

public:
	// The value a key must reach to count as actuated.
	UPROPERTY(EditAnywhere, Config, BlueprintReadWrite, Category = "Trigger Settings")
	float ActuationThreshold = 0.5f;
};

// Fires while the key is actuated.
UCLASS(NotBlueprintable, MinimalAPI, meta = (DisplayName = "Down"))
class UInputTriggerDown : public UInputTrigger
{
	GENERATED_BODY()
};

// Fires once, when the key becomes actuated.
UCLASS(NotBlueprintable, MinimalAPI, meta = (DisplayName = "Pressed"))
class UInputTriggerPressed : public UInputTrigger
{
	GENERATED_BODY()
};

// Fires once, when the key stops being actuated.
UCLASS(NotBlueprintable, MinimalAPI, meta = (DisplayName = "Released"))
class UInputTriggerReleased : public UInputTrigger
{
	GENERATED_BODY()
};

// The base of triggers that measure how long the key is held.
UCLASS(Abstract, Config = Input)
class ENHANCEDINPUT_API UInputTriggerTimedBase : public UInputTrigger
{
	GENERATED_BODY()
};

// Fires once the key has been held for the hold time.
UCLASS(NotBlueprintable, MinimalAPI, meta = (DisplayName = "Hold"))
class UInputTriggerHold : public UInputTriggerTimedBase
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Config, BlueprintReadWrite, Category = "Trigger Settings")
	float HoldTimeThreshold = 1.0f;

	UPROPERTY(EditAnywhere, Config, BlueprintReadWrite, Category = "Trigger Settings")
	bool bIsOneShot = false;
};

// Fires when the key is released within the tap time.
UCLASS(NotBlueprintable, MinimalAPI, meta = (DisplayName = "Tap"))
class UInputTriggerTap : public UInputTriggerTimedBase
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Config, BlueprintReadWrite, Category = "Trigger Settings")
	float TapReleaseTimeThreshold = 0.2f;
};

// Fires at intervals while the key is held.
UCLASS(NotBlueprintable, MinimalAPI, meta = (DisplayName = "Pulse"))
class UInputTriggerPulse : public UInputTriggerTimedBase
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, Config, BlueprintReadWrite, Category = "Trigger Settings")
	bool bTriggerOnStart = true;

	UPROPERTY(EditAnywhere, Config, BlueprintReadWrite, Category = "Trigger Settings")
	float Interval = 1.0f;

	UPROPERTY(EditAnywhere, Config, BlueprintReadWrite, Category = "Trigger Settings")
	int32 TriggerLimit = 0;
};
