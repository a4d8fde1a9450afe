// Mirrors the engine's Camera/CameraModifier_CameraShake.h: FActiveCameraShakeInfo, FAddCameraShakeParams, UCameraModifier_CameraShake.
#pragma once

#include "Camera/CameraModifier.h"
#include "CoreMinimal.h"
#include "Templates/SubclassOf.h"
#include "CameraModifier_CameraShake.generated.h"

class UCameraShakeBase;

struct FActiveCameraShakeInfo
{
	UCameraShakeBase* ShakeInstance = nullptr;
};

struct FAddCameraShakeParams
{
	float Scale = 1.0f;
};

// The camera manager's shake modifier: the shakes now running. Finished shakes leave the list at
// the next camera update.
UCLASS()
class ENGINE_API UCameraModifier_CameraShake : public UCameraModifier
{
	GENERATED_BODY()

public:
	virtual UCameraShakeBase* AddCameraShake(TSubclassOf<UCameraShakeBase> NewShake, const FAddCameraShakeParams& Params);
	void GetActiveCameraShakes(TArray<FActiveCameraShakeInfo>& ActiveCameraShakes) const;
	virtual void RemoveAllCameraShakes(bool bImmediately = true);

	bool ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV) override;

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

protected:
	TArray<FActiveCameraShakeInfo> ActiveShakes;
};
