// The base of a UMG key-binding row: one key slot of an action on one device.
#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "TavroSettingsInputTypes.h"
#include "TavroSettingsPageTypes.h"
#include "TavroKeyBindingWidget.generated.h"

struct FZQRowOwnerLink;
class UButton;
class UImage;
class UInputAction;
class UTavroSettingsPlayerSubsystem;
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

	// Makes the cell one key slot of a list's binding row; the list refreshes it afterwards.
	void SetupFromRow(const FTavroBindingInfo& Binding, ETavroInputDevice InDevice, int32 InKeySlot, bool bInShowLabel, bool bInSharedAction,
		const FString& InRowId);
	// Follows the player subsystem of the widget's player: its capture, binding and glyph-family events.
	void BindToPlayerSubsystem();
	void UnbindFromPlayerSubsystem();

	void SetOwnerLink(const TSharedPtr<FZQRowOwnerLink>& InLink);
	bool IsFromRow() const { return bFromRow; }
	bool IsLabelShown() const { return bShowLabel; }
	bool IsSharedAction() const { return bSharedAction; }
	const FString& GetRowId() const { return RowId; }

protected:
	void NativePreConstruct() override;
	void NativeConstruct() override;
	void NativeDestruct() override;
	void NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent) override;

private:
	// Locked rows and actions of several rows take no new key.
	bool IsRebindable() const;
	// The key of the slot and the glyph family's index (0 keyboard and mouse, 1 Xbox, 2 PlayStation,
	// 3 Nintendo, 4 generic pad).
	FKey FindShownKey(uint8& OutFamilyIndex) const;

	bool bCapturing = false;
	TWeakObjectPtr<UTavroSettingsPlayerSubsystem> BoundSubsystem;
	TSharedPtr<FZQRowOwnerLink> OwnerLink;
	bool bFromRow = false;
	bool bLocked = false;
	bool bShowLabel = true;
	bool bSharedAction = false;
	FText RowLabel;
	TArray<FKey> RowKeys;
	FString RowId;

	UFUNCTION()
	void HandleBindingsChanged();

	UFUNCTION()
	void HandleGlyphFamilyChanged(ETavroGlyphFamily NewFamily);

	UFUNCTION()
	void HandleKeyButtonClicked();

	UFUNCTION()
	void HandleKeyCaptureFinished(const UInputAction* CaptureAction, ETavroInputDevice CaptureDevice, int32 CaptureSlot, bool bBound, FKey NewKey);
};
