// The engine subsystem that owns the process's settings runtime and drives its lifecycle.
#pragma once

#include "CoreMinimal.h"
#include "Subsystems/EngineSubsystem.h"
#include "TavroSettingsValueTypes.h"
#include "TavroSettingsSubsystem.generated.h"

class FZQDebugKeyProcessor;
class FZQRuntime;
class ULocalPlayer;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_ThreeParams(FTavroSettingChanged, FString, SettingId, const FTavroSettingsValue&, Value, int32, LocalPlayerIndex);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FTavroSettingsMenuEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FTavroSettingsCustomEvent, FString, EventName, FString, SettingId);

UCLASS(config = Engine)
class TAVROSETTINGS_API UTavroSettingsSubsystem : public UEngineSubsystem
{
	GENERATED_BODY()

public:
	// A setting changed: LocalPlayerIndex is the player whose own value changed, -1 for the shared values.
	UPROPERTY(BlueprintAssignable, Category = "Tavro Settings")
	FTavroSettingChanged OnSettingChanged;

	// A main or pause menu screen opened or closed.
	UPROPERTY(BlueprintAssignable, Category = "Tavro Settings")
	FTavroSettingsMenuEvent OnMenuOpened;

	UPROPERTY(BlueprintAssignable, Category = "Tavro Settings")
	FTavroSettingsMenuEvent OnMenuClosed;

	// The event action of a button setting.
	UPROPERTY(BlueprintAssignable, Category = "Tavro Settings")
	FTavroSettingsCustomEvent OnCustomEvent;

	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	// The engine's subsystem; null before the engine exists.
	static UTavroSettingsSubsystem* Get();
	// The runtime, started first when it can be (not in a commandlet, once a world context exists,
	// never again once the engine's exit has shut it down). Not an owning reference: use it within
	// the current call.
	static FZQRuntime* GetStartedRuntime();

	// The runtime as it is, started or not; empty before Initialize and after Deinitialize.
	const TSharedPtr<FZQRuntime>& GetRuntime() const { return Runtime; }

	void HandlePostEngineInit();
	void HandleEnginePreExit();
	void HandleSettingChanged(const FString& SettingId, ULocalPlayer* Player);
	void HandleCustomEvent(const FString& EventName, const FString& SettingId);

private:
	TSharedPtr<FZQRuntime> Runtime;
	FDelegateHandle PostEngineInitHandle;
	FDelegateHandle PreExitHandle;
	TSharedPtr<FZQDebugKeyProcessor> DebugKeyProcessor;
	// Widgets still on the viewport are told of the teardown and ask for the runtime.
	bool bExiting = false;
};
