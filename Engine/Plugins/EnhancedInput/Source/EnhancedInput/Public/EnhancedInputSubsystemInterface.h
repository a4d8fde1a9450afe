// Mirrors the engine's Plugins/EnhancedInput/Source/EnhancedInput/Public/EnhancedInputSubsystemInterface.h: adding and removing mapping contexts and rebuilding a player's mappings.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "UObject/ObjectMacros.h"
#include "EnhancedInputSubsystemInterface.generated.h"

class UEnhancedInputUserSettings;
class UEnhancedPlayerInput;
class UInputAction;
class UInputMappingContext;

// How a rebuild request treats the keys held when the mappings change.
UENUM(BlueprintType)
enum class EInputMappingRebuildType : uint8
{
	None,
	Rebuild,
	RebuildWithFlush,
};

// Options of adding or removing a mapping context and of a rebuild request.
USTRUCT(BlueprintType)
struct ENHANCEDINPUT_API FModifyContextOptions
{
	GENERATED_BODY()

	FModifyContextOptions() : bIgnoreAllPressedKeysUntilRelease(true), bForceImmediately(false), bNotifyUserSettings(false) {}

	// Keys held when the mappings change fire nothing until they are released and pressed again.
	UPROPERTY(BlueprintReadWrite, EditAnywhere, Category = "Input")
	bool bIgnoreAllPressedKeysUntilRelease;

	// Rebuild now instead of at the end of the frame.
	UPROPERTY(BlueprintReadWrite, EditAnywhere, Category = "Input")
	bool bForceImmediately;

	// An added context is registered with the player's user settings.
	UPROPERTY(BlueprintReadWrite, EditAnywhere, Category = "Input")
	bool bNotifyUserSettings;
};

// What every Enhanced Input subsystem offers: the mapping contexts applied to its player input and
// the rebuild of that input's mappings. Requests and context changes of a frame are applied once,
// at the end of the frame (at once with bForceImmediately).
class ENHANCEDINPUT_API IEnhancedInputSubsystemInterface
{
public:
	virtual ~IEnhancedInputSubsystemInterface() = default;

	virtual UEnhancedPlayerInput* GetPlayerInput() const = 0;

	virtual void AddMappingContext(const UInputMappingContext* MappingContext, int32 Priority, const FModifyContextOptions& Options = FModifyContextOptions());
	virtual void RemoveMappingContext(const UInputMappingContext* MappingContext, const FModifyContextOptions& Options = FModifyContextOptions());
	virtual void ClearAllMappings();
	virtual void RequestRebuildControlMappings(const FModifyContextOptions& Options = FModifyContextOptions(), EInputMappingRebuildType RebuildType = EInputMappingRebuildType::Rebuild);

	virtual bool HasMappingContext(const UInputMappingContext* MappingContext) const;
	bool HasMappingContext(const UInputMappingContext* MappingContext, int32& OutFoundPriority) const;
	// The keys of the player's current mappings of the action, each once.
	virtual TArray<FKey> QueryKeysMappedToAction(const UInputAction* Action) const;

	virtual UEnhancedInputUserSettings* GetUserSettings() const { return nullptr; }

protected:
	// Called once after each rebuild.
	virtual void ControlMappingsRebuiltThisFrame() {}
	// Applies a pending rebuild; the owning subsystem calls it at the end of each frame.
	void ApplyPendingRebuild();

private:
	void RebuildControlMappings();

	EInputMappingRebuildType PendingRebuild = EInputMappingRebuildType::None;
	bool bIgnorePressedKeysOnRebuild = false;
};
