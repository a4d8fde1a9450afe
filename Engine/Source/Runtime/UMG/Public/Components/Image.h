// Mirrors the engine's Runtime/UMG/Public/Components/Image.h: UImage, a widget that draws a brush.
#pragma once

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"
#include "Image.generated.h"

class SImage;

// A brush drawn over the widget's area, tinted by a colour, on Slate's SImage.
UCLASS()
class UMG_API UImage : public UWidget
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Appearance")
	void SetBrush(const FSlateBrush& InBrush);
	const FSlateBrush& GetBrush() const { return Brush; }
	void SetColorAndOpacity(FLinearColor InColorAndOpacity);
	FLinearColor GetColorAndOpacity() const { return ColorAndOpacity; }

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;

private:
	UPROPERTY(EditAnywhere, Category = "Appearance")
	FSlateBrush Brush;

	FLinearColor ColorAndOpacity = FLinearColor::White;
	TSharedPtr<SImage> MyImage;
};
