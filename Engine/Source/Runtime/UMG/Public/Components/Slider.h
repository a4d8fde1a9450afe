// Mirrors the engine's Runtime/UMG/Public/Components/Slider.h: USlider, a value the player drags along a track.
#pragma once

#include "Components/SlateWrapperTypes.h"
#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "Slider.generated.h"

class SStandInSlider;

// A value between a minimum and a maximum, drawn as a thumb on a track. A press on the track and
// a drag set it where the pointer is (not snapped to the step), firing OnValueChanged at each
// change; keys are left to the slider's parents. SetValue clamps to the range and fires nothing.
UCLASS()
class UMG_API USlider : public UWidget
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Behavior")
	float GetValue() const;
	UFUNCTION(BlueprintCallable, Category = "Behavior")
	void SetValue(float InValue);
	// The value as a fraction of the range, 0 when the range is empty.
	UFUNCTION(BlueprintCallable, Category = "Behavior")
	float GetNormalizedValue() const;

	UFUNCTION(BlueprintCallable, Category = "Behavior")
	float GetMinValue() const;
	UFUNCTION(BlueprintCallable, Category = "Behavior")
	void SetMinValue(float InValue);
	UFUNCTION(BlueprintCallable, Category = "Behavior")
	float GetMaxValue() const;
	UFUNCTION(BlueprintCallable, Category = "Behavior")
	void SetMaxValue(float InValue);
	UFUNCTION(BlueprintCallable, Category = "Behavior")
	float GetStepSize() const;
	UFUNCTION(BlueprintCallable, Category = "Behavior")
	void SetStepSize(float InValue);

	UPROPERTY(BlueprintAssignable, Category = "Widget Event")
	FOnFloatValueChangedEvent OnValueChanged;

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;

private:
	void HandleOnValueChanged(float InValue);

	UPROPERTY(EditAnywhere, Category = "Appearance")
	float Value = 0.0f;

	UPROPERTY(EditAnywhere, Category = "Appearance")
	float MinValue = 0.0f;

	UPROPERTY(EditAnywhere, Category = "Appearance")
	float MaxValue = 1.0f;

	UPROPERTY(EditAnywhere, Category = "Appearance")
	float StepSize = 0.01f;

	TSharedPtr<SStandInSlider> MySlider;
};
