// Mirrors the engine's Camera/PlayerCameraManager.h: FTViewTarget, APlayerCameraManager.
#pragma once

#include "Camera/CameraTypes.h"
#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Templates/SubclassOf.h"
#include "PlayerCameraManager.generated.h"

class APlayerController;
class UCameraModifier;
class UCameraModifier_CameraShake;

namespace StandIn
{
	struct FCameraAccess;
}

// The actor a camera looks from, with the view it last gave.
struct FTViewTarget
{
	AActor* Target = nullptr;
	FMinimalViewInfo POV;
};

// A player controller's camera: its view target, its modifiers and the view of the last update.
UCLASS()
class ENGINE_API APlayerCameraManager : public AActor
{
	GENERATED_BODY()

public:
	UPROPERTY()
	TObjectPtr<APlayerController> PCOwner;

	float DefaultFOV = 90.0f;
	float DefaultAspectRatio = 1.33333333f;
	bool bDefaultConstrainAspectRatio = false;
	bool bIsOrthographic = false;
	float DefaultOrthoWidth = 512.0f;

	// Made once the manager belongs to a controller: the shake modifier, with the controller as view target.
	virtual void InitializeFor(APlayerController* PC);

	// The view of this frame: the defaults (or the locked field of view), then the modifiers.
	virtual void UpdateCamera(float DeltaTime);
	virtual void ApplyCameraModifiers(float DeltaTime, FMinimalViewInfo& InOutPOV);
	const FMinimalViewInfo& GetCameraCacheView() const { return CameraCachePOV; }

	float GetFOVAngle() const;
	// A field of view every update starts from, until UnlockFOV.
	virtual void SetFOV(float NewFOV) { LockedFOV = NewFOV; }
	virtual void UnlockFOV() { LockedFOV = 0.0f; }
	float GetLockedFOV() const { return LockedFOV; }

	AActor* GetViewTarget() const { return ViewTarget.Target; }
	virtual void SetViewTarget(AActor* NewViewTarget);
	APlayerController* GetOwningPlayerController() const { return PCOwner; }

	// A new modifier of that class, added by priority; null when the manager cannot take one.
	virtual UCameraModifier* AddNewCameraModifier(TSubclassOf<UCameraModifier> ModifierClass);
	virtual bool AddCameraModifierToList(UCameraModifier* NewModifier);
	virtual bool RemoveCameraModifier(UCameraModifier* ModifierToRemove);
	// The first modifier of exactly that class.
	virtual UCameraModifier* FindCameraModifierByClass(TSubclassOf<UCameraModifier> ModifierClass);

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

protected:
	// In the order they run.
	UPROPERTY()
	TArray<TObjectPtr<UCameraModifier>> ModifierList;

	UPROPERTY(Transient)
	TObjectPtr<UCameraModifier_CameraShake> CachedCameraShakeMod;

	FTViewTarget ViewTarget;
	FMinimalViewInfo CameraCachePOV;
	float LockedFOV = 0.0f;

private:
	// The modifiers of the running update, kept between updates so that an update allocates nothing.
	TArray<TObjectPtr<UCameraModifier>> ModifiersBeingApplied;
	friend struct StandIn::FCameraAccess;
	bool bRefuseNewModifiers = false;
};
