// Reflected classes that the input tests read from configuration or derive.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "UObject/Object.h"
#include "InputFixtures.generated.h"

// A key inside a configuration struct, as project settings hold them.
USTRUCT()
struct FTestKeyBinding
{
	GENERATED_BODY()

	UPROPERTY(Config)
	FName Name;

	UPROPERTY(Config)
	FKey Key;
};

// Keys read from the section "/Script/EnhancedInputTestFixtures.TestKeySettings" of the game configuration.
UCLASS(config = Game)
class UTestKeySettings : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(Config)
	FKey Key;

	UPROPERTY(Config)
	FKey QuotedKey;

	UPROPERTY(Config)
	TArray<FKey> Keys;

	UPROPERTY(Config)
	FTestKeyBinding Binding;

	UPROPERTY(Config)
	FKey Untouched = FKey(TEXT("Escape"));
};
