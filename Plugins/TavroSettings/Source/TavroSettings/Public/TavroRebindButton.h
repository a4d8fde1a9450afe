// A button that rebinds one key slot of an action.
#pragma once

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "TavroSettingsDelegates.h"
#include "TavroSettingsInputTypes.h"
#include "TavroRebindButton.generated.h"

class FZQWidgetSubscription;
class SZQRebindButton;
class UInputAction;
class UTavroSettingsPlayerSubsystem;

// Starts a key capture of the owning player for its slot when clicked, pulses while it runs and
// cancels it when the button goes away.
UCLASS()
class TAVROSETTINGS_API UTavroRebindButton : public UWidget
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	TObjectPtr<UInputAction> Action;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	ETavroInputDevice Device = ETavroInputDevice::KeyboardMouse;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	int32 KeySlot = 0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString Theme;

	// The slot got a new key.
	UPROPERTY(BlueprintAssignable, Category = "Tavro Settings")
	FTavroReboundEvent OnRebound;

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	bool BeginCapture();

	UFUNCTION(BlueprintPure, Category = "Tavro Settings")
	bool IsCapturing() const;

	// The key shown for one slot of an action on a device: the context's player's key, else the
	// mapped key. OutFamilyIndex: 0 keyboard and mouse, 1 Xbox, 2 PlayStation, 3 Nintendo, 4 generic pad.
	static FKey GetShownKey(const UObject* Context, const UInputAction* Action, ETavroInputDevice Device, int32 KeySlot, uint8& OutFamilyIndex);
	// The slot's key without a player: slot 0 from the input service, else the KeySlot-th key of the
	// action on the device among the loaded mapping contexts.
	static FKey FindMappedKey(const UInputAction* Action, ETavroInputDevice Device, int32 KeySlot);

private:
	UFUNCTION()
	void HandleBindingsChanged();

	UFUNCTION()
	void HandleGlyphFamilyChanged(ETavroGlyphFamily NewFamily);

	UFUNCTION()
	void HandleKeyCaptureFinished(const UInputAction* CaptureAction, ETavroInputDevice CaptureDevice, int32 CaptureSlot, bool bBound, FKey NewKey);

public:
	void SynchronizeProperties() override;
	// Cancels a running capture (on the next tick while garbage is collected) and every binding.
	void ReleaseSlateResources(bool bReleaseChildren) override;
	const TSharedPtr<SZQRebindButton>& GetButtonWidget() const { return MyButton; }
	const FKey& GetDisplayedKey() const { return ShownKey; }

protected:
	TSharedRef<SWidget> RebuildWidget() override;

private:
	void HandleClicked();
	void BindPlayerEvents();
	void UnbindPlayerEvents();
	void SubscribeRuntime();
	void Refresh();

	TSharedPtr<SZQRebindButton> MyButton;
	TWeakObjectPtr<UTavroSettingsPlayerSubsystem> BoundSubsystem;
	TSharedPtr<FZQWidgetSubscription> Subscription;
	FKey ShownKey;
	bool bCapturing = false;
};
