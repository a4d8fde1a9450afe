// One per local player: the player's screens, dialogs, toasts, key capture and values.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Templates/Function.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "TavroSettingsDelegates.h"
#include "TavroSettingsInputTypes.h"
#include "TavroSettingsMenuTypes.h"
#include "TavroSettingsValueTypes.h"
#include "TavroSettingsPlayerSubsystem.generated.h"

class FZQKeyCaptureProcessor;
class UGameInstance;
class UInputAction;
class ULocalPlayer;

UCLASS()
class TAVROSETTINGS_API UTavroSettingsPlayerSubsystem : public ULocalPlayerSubsystem
{
	GENERATED_BODY()

public:
	// A value that this player reads changed.
	UPROPERTY(BlueprintAssignable, Category = "Tavro Settings")
	FTavroSettingChangedForPlayer OnSettingChanged;

	// Pending, changed or restart state of any setting changed.
	UPROPERTY(BlueprintAssignable, Category = "Tavro Settings")
	FTavroSimpleEvent OnSettingsStateChanged;

	UPROPERTY(BlueprintAssignable, Category = "Tavro Settings")
	FTavroSimpleEvent OnDisplayConfirmationChanged;

	UPROPERTY(BlueprintAssignable, Category = "Tavro Settings")
	FTavroSimpleEvent OnSettingsLoaded;

	UPROPERTY(BlueprintAssignable, Category = "Tavro Settings|Screens")
	FTavroScreenOpenedEvent OnScreenOpened;

	UPROPERTY(BlueprintAssignable, Category = "Tavro Settings|Screens")
	FTavroScreenClosedEvent OnScreenClosed;

	UPROPERTY(BlueprintAssignable, Category = "Tavro Settings|Input")
	FTavroGlyphFamilyEvent OnGlyphFamilyChanged;

	UPROPERTY(BlueprintAssignable, Category = "Tavro Settings|Input")
	FTavroKeyCaptureEvent OnKeyCaptureFinished;

	UPROPERTY(BlueprintAssignable, Category = "Tavro Settings|Input")
	FTavroSimpleEvent OnBindingsChanged;

	// Joins the settings runtime; Deinitialize leaves it.
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	// The local player's subsystem (the player is never null); null when its collection has none.
	static UTavroSettingsPlayerSubsystem* Get(const ULocalPlayer* LocalPlayer);

	UFUNCTION(BlueprintPure, Category = "Tavro Settings")
	bool AreSettingsLoaded() const;

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Input", meta = (AdvancedDisplay = "KeySlot"))
	bool BeginKeyCapture(const UInputAction* Action, ETavroInputDevice Device, int32 KeySlot = 0);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Input")
	void CancelKeyCapture();

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Screens")
	void CloseAllDialogs();

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Screens")
	void CloseAllScreens();

	// Queues a dialog for the player; OnAnswer gets the chosen button's id. The id of the queued
	// dialog, or -1 when the player has no dialog queue and the caller shows the dialog itself.
	int32 ShowDialog(const FTavroDialogSpec& Spec, TFunction<void(FName)> OnAnswer);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Screens")
	void CloseDialog(int32 DialogId);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Screens")
	void FinishDialog(int32 DialogId, FName ButtonId);

	UFUNCTION(BlueprintPure, Category = "Tavro Settings")
	FTavroDisplayConfirmation GetDisplayConfirmation() const;

	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Input")
	ETavroGlyphFamily GetGlyphFamily() const;

	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Input", meta = (AdvancedDisplay = "KeySlot"))
	FKey GetKeyForAction(const UInputAction* Action, ETavroInputDevice Device, int32 KeySlot = 0) const;

	UFUNCTION(BlueprintPure, Category = "Tavro Settings")
	int32 GetLocalPlayerIndex() const;

	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Values")
	bool GetSettingBool(FString SettingId, bool Fallback) const;

	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Values")
	float GetSettingFloat(FString SettingId, float Fallback) const;

	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Values")
	int32 GetSettingInt(FString SettingId, int32 Fallback) const;

	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Values")
	FString GetSettingString(FString SettingId, FString Fallback) const;

	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Values")
	FTavroSettingsValue GetSettingValue(FString SettingId) const;

	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Screens")
	bool IsAnyScreenOpen() const;

	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Input")
	bool IsCapturingKey() const;

	UFUNCTION(BlueprintPure, Category = "Tavro Settings")
	bool IsPrimaryPlayer() const;

	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Screens")
	bool IsScreenOpen(ETavroScreen Screen) const;

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	void KeepDisplayChanges();

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Screens")
	bool OpenMainMenu();

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Screens")
	bool OpenPauseMenu();

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Screens")
	bool OpenSettings(const FTavroSettingsOpenOptions& Options);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	void ResetPage(FString PageId);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	void ResetSetting(FString SettingId);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	void RevertDisplayChanges();

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Screens")
	void SetPauseMenuAllowed(bool bAllowed);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Values")
	bool SetSettingBool(FString SettingId, bool Value);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Values")
	bool SetSettingFloat(FString SettingId, float Value);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Values")
	bool SetSettingString(FString SettingId, FString Value);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Values")
	bool SetSettingValue(FString SettingId, const FTavroSettingsValue& Value);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Values")
	bool SetSettingValueAsPlayer(FString SettingId, const FTavroSettingsValue& Value);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Screens")
	void ShowToast(const FTavroToast& Toast);

private:
	// The key the capture pre-processor saw: offered to the input service; true when it was taken.
	bool HandleCapturedKey(const FKey& Key);
	// Ends this subsystem's capture: the pre-processor goes and OnKeyCaptureFinished fires.
	void FinishKeyCapture(bool bBound, const FKey& Key);

	// The capture this subsystem started; no processor while none runs.
	TSharedPtr<FZQKeyCaptureProcessor> CaptureProcessor;
	TWeakObjectPtr<const UInputAction> CaptureAction;
	ETavroInputDevice CaptureDevice = ETavroInputDevice::KeyboardMouse;
	int32 CaptureSlot = 0;
	FString CaptureRowId;

	// Player indices shift when a player of the game leaves: the runtime's player facts follow.
	TWeakObjectPtr<UGameInstance> FactsGameInstance;
	FDelegateHandle PlayerRemovedHandle;
};
