// Mirrors the engine's Sound/SoundClass.h: FSoundClassProperties, USoundClass.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SoundClass.generated.h"

USTRUCT(BlueprintType)
struct ENGINE_API FSoundClassProperties
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float Volume = 1.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float Pitch = 1.0f;
};

// A group of sounds whose volume and pitch are adjusted together; classes form a tree.
UCLASS(BlueprintType)
class ENGINE_API USoundClass : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FSoundClassProperties Properties;

	UPROPERTY(EditAnywhere)
	TArray<TObjectPtr<USoundClass>> ChildClasses;

	UPROPERTY()
	TObjectPtr<USoundClass> ParentClass;
};
