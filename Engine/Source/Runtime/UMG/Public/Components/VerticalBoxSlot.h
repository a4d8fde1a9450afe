// Mirrors the engine's Runtime/UMG/Public/Components/VerticalBoxSlot.h: UVerticalBoxSlot, a child's place in a vertical box.
#pragma once

#include "Components/PanelSlot.h"
#include "Components/SlateWrapperTypes.h"
#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Types/SlateEnums.h"
#include "Widgets/SBoxPanel.h"
#include "VerticalBoxSlot.generated.h"

// A child's padding, size (its content's, or a share of what is left) and alignment in a vertical box.
UCLASS()
class UMG_API UVerticalBoxSlot : public UPanelSlot
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Layout|Vertical Box Slot")
	void SetPadding(FMargin InPadding);
	FMargin GetPadding() const { return Padding; }
	UFUNCTION(BlueprintCallable, Category = "Layout|Vertical Box Slot")
	void SetSize(FSlateChildSize InSize);
	FSlateChildSize GetSize() const { return Size; }
	void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment);
	EHorizontalAlignment GetHorizontalAlignment() const { return HorizontalAlignment; }
	void SetVerticalAlignment(EVerticalAlignment InVerticalAlignment);
	EVerticalAlignment GetVerticalAlignment() const { return VerticalAlignment; }

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

	// Adds the child to the box's Slate widget with the slot's layout.
	void BuildSlot(TSharedRef<SVerticalBox> InVerticalBox);

private:
	UPROPERTY(EditAnywhere, Category = "Layout|Vertical Box Slot")
	FMargin Padding;

	UPROPERTY(EditAnywhere, Category = "Layout|Vertical Box Slot")
	FSlateChildSize Size = FSlateChildSize(ESlateSizeRule::Automatic);

	EHorizontalAlignment HorizontalAlignment = HAlign_Fill;
	EVerticalAlignment VerticalAlignment = VAlign_Fill;
	SBoxPanel::FSlot* Slot = nullptr;
};
