/*
 * Value types shared by the reflected classes: a scoped enum, an enum inside a namespace, and a
 * struct with a struct derived from it.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SampleTypes.generated.h"

UENUM(BlueprintType)
enum class ESampleQuality : uint8
{
	Low,
	Medium,
	High UMETA(DisplayName = "High!"),
	Epic
};

/* The namespace scopes the unscoped enumerators; properties hold this enum as
   TEnumAsByte<ESampleLegacy::Type>. */
UENUM()
namespace ESampleLegacy
{
	enum Type : uint8
	{
		First,
		Second
	};
}

USTRUCT(BlueprintType)
struct FSampleEntry
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FString Label;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	int32 Count = 2;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	ESampleQuality Quality = ESampleQuality::Medium;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TArray<FName> Tags;
};

USTRUCT(BlueprintType)
struct FSampleDerivedEntry : public FSampleEntry
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere)
	bool bExtra = true;
};
