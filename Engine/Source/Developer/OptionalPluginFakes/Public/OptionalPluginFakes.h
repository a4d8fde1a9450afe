// The stand-in's own fakes of optional plugins' classes, reached by class path; no engine header.
#pragma once

// The native classes behind the optional plugins' stand-ins. Plugin code never names them: it
// finds the registered classes by path ("/Script/CommonUI.CommonGameViewportClient" ...), which
// derive from these (StandIn/OptionalPluginsStandIn.h).

#include "CoreMinimal.h"
#include "Engine/GameViewportClient.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "OptionalPluginFakes.generated.h"

UENUM(BlueprintType)
enum class ECommonInputType : uint8
{
	MouseAndKeyboard,
	Gamepad,
	Touch,
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FInputMethodChangedDelegate, ECommonInputType, bNewInputType);

// CommonUI's game viewport client.
UCLASS()
class OPTIONALPLUGINFAKES_API UFakeCommonGameViewportClient : public UGameViewportClient
{
	GENERATED_BODY()
};

// CommonUI's per-player action router. Abstract here, so that only the registered class is made
// for local players.
UCLASS(Abstract)
class OPTIONALPLUGINFAKES_API UFakeCommonUIActionRouterBase : public ULocalPlayerSubsystem
{
	GENERATED_BODY()
};

// CommonInput's per-player input-method tracker.
UCLASS(Abstract)
class OPTIONALPLUGINFAKES_API UFakeCommonInputSubsystem : public ULocalPlayerSubsystem
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "CommonInput")
	ECommonInputType GetCurrentInputType() const { return CurrentInputType; }

	// Changes the input method and, when it changed, broadcasts OnInputMethodChanged.
	UFUNCTION(BlueprintCallable, Category = "CommonInput")
	void SetCurrentInputType(ECommonInputType NewInputType);

	UPROPERTY(BlueprintAssignable, Category = "CommonInput")
	FInputMethodChangedDelegate OnInputMethodChanged;

private:
	ECommonInputType CurrentInputType = ECommonInputType::MouseAndKeyboard;
};

// Audio Modulation's control bus asset.
UCLASS(BlueprintType)
class OPTIONALPLUGINFAKES_API UFakeSoundControlBus : public UObject
{
	GENERATED_BODY()
};

// Audio Modulation's static functions; the calls are recorded (StandIn::GetBusMixCalls).
UCLASS(Abstract)
class OPTIONALPLUGINFAKES_API UFakeAudioModulationStatics : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Audio|Modulation")
	static void SetGlobalBusMixValue(UObject* WorldContextObject, UFakeSoundControlBus* Bus, float Value, float FadeTime);

	UFUNCTION(BlueprintCallable, Category = "Audio|Modulation")
	static void ClearGlobalBusMixValue(UObject* WorldContextObject, UFakeSoundControlBus* Bus, float FadeTime);
};

UENUM(BlueprintType)
enum class EDLSSSupport : uint8
{
	Supported,
	NotSupported,
	NotSupportedIncompatibleHardware,
	NotSupportedDriverOutOfDate,
	NotSupportedOperatingSystemOutOfDate,
	NotSupportedIncompatibleAPICaptureToolActive,
};

// The DLSS plugin's Blueprint library, as far as ray reconstruction goes; its answers come from
// StandIn::GetDLSSState.
UCLASS(Abstract)
class OPTIONALPLUGINFAKES_API UFakeDLSSLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintPure, Category = "DLSS")
	static bool IsDLSSRRSupported();

	UFUNCTION(BlueprintPure, Category = "DLSS")
	static EDLSSSupport QueryDLSSRRSupport();

	UFUNCTION(BlueprintPure, Category = "DLSS")
	static bool IsDLSSRREnabled();

	// Has an effect only where ray reconstruction is supported.
	UFUNCTION(BlueprintCallable, Category = "DLSS")
	static void EnableDLSSRR(bool bEnabled);
};

// The Windows target platform's settings: the shader formats each graphics API is built for.
UCLASS(config = Engine, defaultconfig)
class OPTIONALPLUGINFAKES_API UFakeWindowsTargetSettings : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, config)
	TArray<FString> D3D12TargetedShaderFormats;

	UPROPERTY(EditAnywhere, config)
	TArray<FString> D3D11TargetedShaderFormats;

	UPROPERTY(EditAnywhere, config)
	TArray<FString> VulkanTargetedShaderFormats;
};

// Tavro Loading Screen's bridge: the ten functions the framework calls by name on the class's
// default object. Every call is recorded and the answers come from the state tests set
// (StandIn::GetLoadingScreenBridgeState); showing, hiding and holds also change that state.
UCLASS(Abstract)
class OPTIONALPLUGINFAKES_API UFakeTavroLoadingScreenBridge : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintPure, Category = "Loading Screen")
	static int32 GetBridgeVersion();

	UFUNCTION(BlueprintCallable, Category = "Loading Screen")
	static void ShowLoadingScreen(UObject* WorldContextObject, const FText& Reason);

	UFUNCTION(BlueprintCallable, Category = "Loading Screen")
	static void HideLoadingScreen(UObject* WorldContextObject);

	UFUNCTION(BlueprintCallable, Category = "Loading Screen")
	static void AddLoadingScreenHold(UObject* Holder, const FString& Reason);

	UFUNCTION(BlueprintCallable, Category = "Loading Screen")
	static void RemoveLoadingScreenHold(UObject* Holder);

	UFUNCTION(BlueprintPure, Category = "Loading Screen")
	static bool IsLoadingScreenVisible(UObject* WorldContextObject);

	UFUNCTION(BlueprintPure, Category = "Loading Screen")
	static uint8 GetLoadingPhase(UObject* WorldContextObject);

	UFUNCTION(BlueprintPure, Category = "Loading Screen")
	static int32 GetLoadingRevision(UObject* WorldContextObject);

	UFUNCTION(BlueprintCallable, Category = "Loading Screen")
	static bool TravelBehindLoadingScreen(UObject* WorldContextObject, const FString& Url, uint8 Kind);

	UFUNCTION(BlueprintCallable, Category = "Loading Screen")
	static void NotifyLookChanged();
};

// A bridge whose ShowLoadingScreen takes its Reason as a string instead of a text; the other nine
// functions are the conforming bridge's.
UCLASS(Abstract)
class OPTIONALPLUGINFAKES_API UFakeTavroLoadingScreenBridgeStringReason : public UFakeTavroLoadingScreenBridge
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Loading Screen")
	static void ShowLoadingScreen(UObject* WorldContextObject, const FString& Reason);
};

// A bridge whose ten functions and their parameters differ from the contract in letter case
// only; each does what the conforming bridge's function of that name does.
UCLASS(Abstract)
class OPTIONALPLUGINFAKES_API UFakeTavroLoadingScreenBridgeLetterCase : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintPure, Category = "Loading Screen")
	static int32 getbridgeversion();

	UFUNCTION(BlueprintCallable, Category = "Loading Screen")
	static void SHOWLOADINGSCREEN(UObject* worldcontextobject, const FText& reason);

	UFUNCTION(BlueprintCallable, Category = "Loading Screen")
	static void hideloadingscreen(UObject* worldcontextobject);

	UFUNCTION(BlueprintCallable, Category = "Loading Screen")
	static void addLoadingScreenHold(UObject* holder, const FString& reason);

	UFUNCTION(BlueprintCallable, Category = "Loading Screen")
	static void removeLoadingScreenHold(UObject* holder);

	UFUNCTION(BlueprintPure, Category = "Loading Screen")
	static bool isloadingscreenvisible(UObject* worldcontextobject);

	UFUNCTION(BlueprintPure, Category = "Loading Screen")
	static uint8 GETLOADINGPHASE(UObject* WORLDCONTEXTOBJECT);

	UFUNCTION(BlueprintPure, Category = "Loading Screen")
	static int32 getloadingrevision(UObject* worldcontextobject);

	UFUNCTION(BlueprintCallable, Category = "Loading Screen")
	static bool travelbehindloadingscreen(UObject* worldcontextobject, const FString& url, uint8 kind);

	UFUNCTION(BlueprintCallable, Category = "Loading Screen")
	static void notifylookchanged();
};
