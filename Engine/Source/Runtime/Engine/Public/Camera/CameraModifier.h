// Mirrors the engine's Camera/CameraModifier.h: UCameraModifier.
#pragma once

#include "Camera/CameraTypes.h"
#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "CameraModifier.generated.h"

class AActor;
class APlayerCameraManager;

// Changes a player's view at each camera update. Modifiers run in priority order (lower numbers
// first); one that returns true from ModifyCamera stops the ones after it.
UCLASS(Abstract, BlueprintType, Blueprintable)
class ENGINE_API UCameraModifier : public UObject
{
	GENERATED_BODY()

public:
	// Lower runs first.
	uint8 Priority = 127;

	virtual void AddedToCamera(APlayerCameraManager* Camera);
	// Returns true to keep the later modifiers from changing the view.
	virtual bool ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV);

	virtual bool IsDisabled() const { return bDisabled; }
	virtual void DisableModifier(bool bImmediate = false);
	virtual void EnableModifier();

	APlayerCameraManager* GetCameraOwner() const { return CameraOwner; }
	AActor* GetViewTarget() const;
	UWorld* GetWorld() const override;

protected:
	UPROPERTY()
	TObjectPtr<APlayerCameraManager> CameraOwner;

	bool bDisabled = false;
};
