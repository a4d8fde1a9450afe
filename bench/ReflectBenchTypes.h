// The reflected class whose setter the reflection benchmark calls.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "ReflectBenchTypes.generated.h"

UCLASS()
class UReflectBenchTarget : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Bench")
	void SetPair(const FString& First, const FString& Second)
	{
		Length += First.Len() + Second.Len();
	}

	int64 Length = 0;
};
