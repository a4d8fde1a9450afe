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
#include "Templates/Function.h"
#include "TavroSettingsPlayerSubsystem.generated.h"

class APlayerController;
class FReferenceCollector;
class FZQDialogQueue;
class FZQKeyCaptureProcessor;
class FZQPlayerScreens;
class IZQPlayerParts;
struct FZQPlayerInputLink;
struct FZQPlayerRelays;
class UGameInstance;
class UInputAction;
class ULocalPlayer;
class UTavroSettingsPlayerSubsystem;

namespace ZQInput
{
	// The key handler of a capture started from game code: offers the key to the input service and
	// asks "Already in Use" when another row holds it; true when the capture took the key.
	bool ShowRebindConflictDialog(UTavroSettingsPlayerSubsystem& Subsystem, const FKey& Key);
	// The answer of that dialog: swap or replace bind the key, anything else cancels the capture.
	void ResolveConflictAnswer(UTavroSettingsPlayerSubsystem& Subsystem, FName ButtonId);
}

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

	// Native twins of the four value events, broadcast right after each.
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnSettingChangedNative, const FString&, const FTavroSettingsValue&);
	FOnSettingChangedNative OnSettingChangedNative;
	FSimpleMulticastDelegate OnSettingsStateChangedNative;
	FSimpleMulticastDelegate OnDisplayConfirmationChangedNative;
	FSimpleMulticastDelegate OnSettingsLoadedNative;

	// Joins the settings runtime, links the player's input, then makes its screens and dialog
	// queue; Deinitialize undoes it in the reverse order.
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
	// Input, the screens' input mode and the engine values follow the new controller.
	void PlayerControllerChanged(APlayerController* NewPlayerController) override;
	// The screen presenter and the widgets of presented screens.
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	// The local player's subsystem behind a context object; null when there is none.
	static UTavroSettingsPlayerSubsystem* FindForContext(const UObject* Context);
	// The subsystem's outer when it is a local player.
	ULocalPlayer* GetLocalPlayerChecked() const;
	FZQPlayerScreens* GetScreens() const { return Screens.Get(); }
	FZQDialogQueue* GetDialogQueue() const { return DialogQueue.Get(); }

	// Closes the newest screen of that kind and the screens above it that are no dialogs.
	bool CloseScreensOfKind(ETavroScreen Kind, ETavroScreenCloseReason Reason);
	// Removes every screen that is no dialog, newest first, with the reason; the dialogs stay.
	void CloseScreens(ETavroScreenCloseReason Reason);
	// What the pause input runs: back on the top screen while one is open, else the pause menu.
	bool HandlePauseKey();
	// Focuses the newest screen of the player's own layer and sends it back; false without one.
	bool BackFromTopScreen();
	// Resolves the glyph family; OnGlyphFamilyChanged fires when it differs from the stored one.
	void RefreshGlyphFamily();
	// Relays of the runtime's events.
	void RelaySettingChanged(const FString& SettingId, ULocalPlayer* Player);
	void RelayStateChanged();
	void RelayDisplayConfirmationChanged();
	void RelaySettingsLoaded();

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

	// Pushes the dialog on this player's queue and returns its id; OnFinished receives the pressed
	// button's id, or the dialog's CancelButton when the dialog ends without an answer. -1 when the
	// player has no queue: OnFinished is then dropped uncalled.
	int32 ShowDialog(const FTavroDialogSpec& Spec, TFunction<void(FName)> OnFinished);
	// The queue still holds the dialog: an id is worth keeping only while this is true, since a
	// dialog can finish before ShowDialog returns.
	bool IsDialogOpen(int32 DialogId) const;

private:
	void JoinRuntime();
	void CreateInputLink();
	void CreateScreens();
	void CreateDialogQueue();
	void ReleaseInputLink();
	void LeaveRuntime();
	void RebindInputEvents(APlayerController* Controller);
	// The screens' input mode carried to the new controller (the guards are the screens').
	void UpdateGuardsForController(APlayerController* Controller);
	void HandleBindingsChanged(ULocalPlayer* Player);
	void HandleGlyphSettingChanged(const FString& SettingId, ULocalPlayer* Player);

	// What the screens and the dialog queue see of this subsystem.
	TSharedPtr<IZQPlayerParts> Parts;
	TSharedPtr<FZQPlayerRelays> Relays;
	TSharedPtr<FZQPlayerScreens> Screens;
	TSharedPtr<FZQDialogQueue> DialogQueue;
	TSharedPtr<FZQPlayerInputLink> InputLink;
	bool bPauseMenuAllowed = true;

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
	// Set while a captured key is offered, so that the values it changes do not end the capture.
	bool bCaptureFinishing = false;
	// The "Already in Use" dialog of the running capture; -1 while none is open.
	int32 CaptureDialogId = -1;

	friend bool ZQInput::ShowRebindConflictDialog(UTavroSettingsPlayerSubsystem& Subsystem, const FKey& Key);
	friend void ZQInput::ResolveConflictAnswer(UTavroSettingsPlayerSubsystem& Subsystem, FName ButtonId);
};
