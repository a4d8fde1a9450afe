// The base of a UMG key-binding row: one key slot of an action on one device.
#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "TavroSettingsInputTypes.h"
#include "TavroKeyBindingWidget.generated.h"

class UButton;
class UImage;
class UInputAction;
class UTextBlock;

UCLASS(Abstract)
class TAVROSETTINGS_API UTavroKeyBindingWidget : public UUserWidget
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
	bool bUseStyle = false;

	// Clicked to capture a new key for the slot.
	UPROPERTY(Instanced, BlueprintReadOnly, Category = "Tavro Settings", meta = (BindWidgetOptional))
	TObjectPtr<UButton> KeyButton;

	UPROPERTY(Instanced, BlueprintReadOnly, Category = "Tavro Settings", meta = (BindWidgetOptional))
	TObjectPtr<UTextBlock> LabelText;

	// The key's name, for a key without a glyph.
	UPROPERTY(Instanced, BlueprintReadOnly, Category = "Tavro Settings", meta = (BindWidgetOptional))
	TObjectPtr<UTextBlock> KeyText;

	// The key's glyph.
	UPROPERTY(Instanced, BlueprintReadOnly, Category = "Tavro Settings", meta = (BindWidgetOptional))
	TObjectPtr<UImage> KeyImage;

	// The plate drawn behind the glyph.
	UPROPERTY(Instanced, BlueprintReadOnly, Category = "Tavro Settings", meta = (BindWidgetOptional))
	TObjectPtr<UImage> PlateImage;

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	bool BeginCapture();

	UFUNCTION(BlueprintPure, Category = "Tavro Settings")
	FKey GetKey() const;

	UFUNCTION(BlueprintPure, Category = "Tavro Settings")
	bool IsCapturing() const;

	UFUNCTION(BlueprintImplementableEvent, Category = "Tavro Settings")
	void OnKeyRefresh(const FKey& Key, const FTavroInputGlyph& Glyph, bool bIsCapturing);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	void Refresh();

private:
	UFUNCTION()
	void HandleBindingsChanged();

	UFUNCTION()
	void HandleGlyphFamilyChanged(ETavroGlyphFamily NewFamily);

	UFUNCTION()
	void HandleKeyButtonClicked();

	UFUNCTION()
	void HandleKeyCaptureFinished(const UInputAction* CaptureAction, ETavroInputDevice CaptureDevice, int32 CaptureSlot, bool bBound, FKey NewKey);
};
