// A prompt that shows the glyph of an action or a key beside a label.
#pragma once

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "TavroSettingsInputTypes.h"
#include "TavroSettingsValueTypes.h"
#include "TavroInputPrompt.generated.h"

class FZQWidgetSubscription;
class SZQInputPrompt;
class UInputAction;
class UTavroSettingsPlayerSubsystem;

// Follows the owning player's glyph family and bindings, the glyph-family setting and recipe
// reloads, and restyles itself from the framework's look.
UCLASS()
class TAVROSETTINGS_API UTavroInputPrompt : public UWidget
{
	GENERATED_BODY()

public:
	// The action whose key is shown; when empty, Key is shown.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	TObjectPtr<UInputAction> Action;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FKey Key;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FText Label;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	bool bShowLabel = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	ETavroGlyphFamily Family = ETavroGlyphFamily::Auto;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	float Size = 32.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FLinearColor Tint = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FLinearColor PlateTint = FLinearColor(0.08f, 0.08f, 0.08f, 0.85f);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	bool bHideWhenUnbound = false;

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	void SetAction(UInputAction* NewAction);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	void SetKey(FKey NewKey);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	void SetLabel(FText NewLabel);

	void SynchronizeProperties() override;
	// Removes every binding and subscription; a later rebuild restores them.
	void ReleaseSlateResources(bool bReleaseChildren) override;

	// The key and family shown since the last refresh.
	const FKey& GetShownKey() const { return ShownKey; }
	ETavroGlyphFamily GetShownFamily() const { return ShownFamily; }
	const TSharedPtr<SZQInputPrompt>& GetPromptWidget() const { return MyPrompt; }

protected:
	TSharedRef<SWidget> RebuildWidget() override;

private:
	void BindPlayerEvents();
	void UnbindPlayerEvents();
	void SubscribeRuntime();
	void Refresh();


	UFUNCTION()
	void HandleBindingsChanged();

	UFUNCTION()
	void HandleGlyphFamilyChanged(ETavroGlyphFamily NewFamily);

	UFUNCTION()
	void HandleSettingChanged(FString ChangedSettingId, const FTavroSettingsValue& Value);

	TSharedPtr<SZQInputPrompt> MyPrompt;
	TWeakObjectPtr<UTavroSettingsPlayerSubsystem> BoundSubsystem;
	TSharedPtr<FZQWidgetSubscription> Subscription;
	FKey ShownKey;
	ETavroGlyphFamily ShownFamily = ETavroGlyphFamily::KeyboardMouse;
};
