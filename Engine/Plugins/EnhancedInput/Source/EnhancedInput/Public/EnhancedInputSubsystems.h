// Mirrors the engine's Plugins/EnhancedInput/Source/EnhancedInput/Public/EnhancedInputSubsystems.h: the per-player Enhanced Input subsystem.
#pragma once

#include "CoreMinimal.h"
#include "Delegates/IDelegateInstance.h"
#include "EnhancedInputSubsystemInterface.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "EnhancedInputSubsystems.generated.h"

class UEnhancedInputUserSettings;

// A local player's Enhanced Input: the mapping contexts of its controller's player input, their
// rebuilds, and the player's user settings when the project enables them.
UCLASS()
class ENHANCEDINPUT_API UEnhancedInputLocalPlayerSubsystem : public ULocalPlayerSubsystem, public IEnhancedInputSubsystemInterface
{
	GENERATED_BODY()

public:
	DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnControlMappingsRebuilt);
	DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnMappingContextAdded, const UInputMappingContext*, MappingContext);
	DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnMappingContextRemoved, const UInputMappingContext*, MappingContext);

	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
	void PlayerControllerChanged(APlayerController* NewPlayerController) override;

	// The player input of the player's controller when it is the Enhanced Input class; null otherwise.
	UEnhancedPlayerInput* GetPlayerInput() const override;
	UEnhancedInputUserSettings* GetUserSettings() const override { return UserSettings; }

	void AddMappingContext(const UInputMappingContext* MappingContext, int32 Priority, const FModifyContextOptions& Options = FModifyContextOptions()) override;
	void RemoveMappingContext(const UInputMappingContext* MappingContext, const FModifyContextOptions& Options = FModifyContextOptions()) override;

	// At the end of each frame in which the mappings were rebuilt.
	UPROPERTY(BlueprintAssignable, Category = "Input")
	FOnControlMappingsRebuilt ControlMappingsRebuiltDelegate;

	UPROPERTY(BlueprintAssignable, Category = "Input")
	FOnMappingContextAdded OnMappingContextAdded;

	UPROPERTY(BlueprintAssignable, Category = "Input")
	FOnMappingContextRemoved OnMappingContextRemoved;

protected:
	void ControlMappingsRebuiltThisFrame() override;

private:
	void AddDefaultMappingContexts();

	UPROPERTY(Transient)
	TObjectPtr<UEnhancedInputUserSettings> UserSettings;

	FDelegateHandle EndFrameHandle;
};
