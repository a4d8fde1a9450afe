// Game storage classes for the saved-documents tests: one that keeps texts in a table the tests
// read and set, and an abstract one that cannot be made.
#pragma once

#include "CoreMinimal.h"
#include "TavroSettingsStorage.h"
#include "StorageTestTypes.generated.h"

// Keeps each text under "<scope>:<user index>" in Texts; while bLoseWrites is set, saves are lost.
UCLASS()
class UTableSettingsStorage : public UTavroSettingsStorage
{
	GENERATED_BODY()

public:
	FString LoadSettings_Implementation(FString Scope, int32 UserIndex) override;
	void SaveSettings_Implementation(FString Scope, int32 UserIndex, FString Json) override;

	static TMap<FString, FString> Texts;
	static bool bLoseWrites;
};

UCLASS(Abstract)
class UAbstractSettingsStorage : public UTavroSettingsStorage
{
	GENERATED_BODY()
};
