// Mirrors the engine's Runtime/UMG/Public/Components/TextBlock.h: UTextBlock, a widget of text.
#pragma once

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Framework/Text/TextLayout.h"
#include "Styling/SlateColor.h"
#include "TextBlock.generated.h"

// Keeps a text with its font, colour and letter-case transform on the UMG side, so the values can
// be read and set whether or not a Slate widget exists. TakeWidget calls RebuildWidget for the
// Slate widget and then SynchronizeProperties, the step that hands it the stored values.
class STextBlock;

// Text in a font, colour and letter-case transform, on Slate's STextBlock.
UCLASS()
class UMG_API UTextBlock : public UWidget
{
	GENERATED_BODY()

public:
	UTextBlock();

	UFUNCTION(BlueprintCallable, Category = "Widget")
	FText GetText() const;
	UFUNCTION(BlueprintCallable, Category = "Widget")
	virtual void SetText(FText InText);

	const FSlateFontInfo& GetFont() const { return Font; }
	void SetFont(FSlateFontInfo InFontInfo);
	FSlateColor GetColorAndOpacity() const { return ColorAndOpacity; }
	void SetColorAndOpacity(FSlateColor InColorAndOpacity);
	ETextTransformPolicy GetTextTransformPolicy() const { return TextTransformPolicy; }
	void SetTextTransformPolicy(ETextTransformPolicy InTransformPolicy);

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;

private:
	// The one reflected property here; font, colour and transform are plain members, so the
	// details panel and property serialization do not see them.
	UPROPERTY(EditAnywhere, Category = "Content")
	FText Text;

	FSlateFontInfo Font;
	FSlateColor ColorAndOpacity = FSlateColor(FLinearColor::White);
	ETextTransformPolicy TextTransformPolicy = ETextTransformPolicy::None;
	// A strong reference, unlike the weak one in UWidget, so the Slate widget lives at least as
	// long as this pointer is set.
	TSharedPtr<STextBlock> MyTextBlock;
};
