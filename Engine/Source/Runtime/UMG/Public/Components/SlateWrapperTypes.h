// Mirrors the engine's Runtime/UMG/Public/Components/SlateWrapperTypes.h: ESlateVisibility, ESlateSizeRule, FSlateChildSize and FOnFloatValueChangedEvent.
#pragma once

#include "CoreMinimal.h"
#include "SlateWrapperTypes.generated.h"

// Whether a UMG widget is drawn and hit; UWidget turns it into Slate's EVisibility.
UENUM(BlueprintType)
enum class ESlateVisibility : uint8
{
	Visible,
	Collapsed,
	Hidden,
	HitTestInvisible,
	SelfHitTestInvisible,
};

// How a slot of a box shares the box's length: as much as its content wants, or a share of what is left.
UENUM(BlueprintType)
namespace ESlateSizeRule
{
	enum Type : int
	{
		Automatic,
		Fill,
	};
}

// A box slot's size: the rule and, for Fill, the share.
USTRUCT(BlueprintType)
struct UMG_API FSlateChildSize
{
	GENERATED_BODY()

	FSlateChildSize() = default;
	FSlateChildSize(ESlateSizeRule::Type InSizeRule) : SizeRule(InSizeRule) {}

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Appearance")
	float Value = 1.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Appearance")
	TEnumAsByte<ESlateSizeRule::Type> SizeRule = ESlateSizeRule::Fill;
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnFloatValueChangedEvent, float, Value);
