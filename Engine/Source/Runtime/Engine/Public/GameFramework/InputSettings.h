// Mirrors the engine's GameFramework/InputSettings.h: FInputActionKeyMapping, UInputSettings.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "UObject/Object.h"
#include "InputSettings.generated.h"

// One key of a legacy action mapping.
struct FInputActionKeyMapping
{
	FName ActionName;
	FKey Key;
	bool bShift = false;
	bool bCtrl = false;
	bool bAlt = false;
	bool bCmd = false;

	bool operator==(const FInputActionKeyMapping& Other) const
	{
		return ActionName == Other.ActionName && Key == Other.Key && bShift == Other.bShift && bCtrl == Other.bCtrl && bAlt == Other.bAlt && bCmd == Other.bCmd;
	}
};

// The project's legacy input settings (section "/Script/Engine.InputSettings" of the input
// configuration): the keys that open the console and the action mappings, read from the
// configuration lines "+ConsoleKeys=Tilde" and "+ActionMappings=(ActionName="Jump",Key=SpaceBar)".
UCLASS(config = Input, defaultconfig)
class ENGINE_API UInputSettings : public UObject
{
	GENERATED_BODY()

public:
	UInputSettings(const FObjectInitializer& ObjectInitializer);

	// The class default object.
	static UInputSettings* GetInputSettings();

	void PostInitProperties() override;

	const TArray<FInputActionKeyMapping>& GetActionMappings() const { return ActionMappings; }
	void GetActionMappingByName(const FName InActionName, TArray<FInputActionKeyMapping>& OutMappings) const;
	void AddActionMapping(const FInputActionKeyMapping& KeyMapping, bool bForceRebuildKeymaps = true);
	void RemoveActionMapping(const FInputActionKeyMapping& KeyMapping, bool bForceRebuildKeymaps = true);

	// The keys that open the console (default Tilde).
	TArray<FKey> ConsoleKeys;

private:
	TArray<FInputActionKeyMapping> ActionMappings;
};
