// The camera modifier through which the camera drivers set a player's field of view and scale
// the camera shakes the game starts.
#pragma once

#include "Camera/CameraModifier.h"
#include "CoreMinimal.h"
#include "TavroSettingsProjectTypes.h"
#include "UObject/WeakObjectPtr.h"
#include "ZQCameraModifier.generated.h"

class UCameraModifier_CameraShake;
class UCameraShakeBase;

// The scale a shake had before the setting scaled it, and the scale the setting gave it.
struct FZQShakeScales
{
	float Base = 1.0f;
	float Applied = 1.0f;
};

// Runs in the player camera manager's update: the shake step, then the field-of-view step.
UCLASS(Transient, HideDropdown)
class UZQCameraModifier : public UCameraModifier
{
	GENERATED_BODY()

public:
	bool ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV) override;

	// 0 or less leaves the field of view alone.
	float DesiredFov = 0.0f;
	ETavroSettingsFovMode FovMode = ETavroSettingsFovMode::Relative;
	float ReferenceFov = 90.0f;
	float ShakeScale = 1.0f;
	TMap<TWeakObjectPtr<UCameraShakeBase>, FZQShakeScales> ShakeBaseScales;
	TWeakObjectPtr<UCameraModifier_CameraShake> CachedShakeModifier;

private:
	void ScaleShakes();
	void ApplyFov(FMinimalViewInfo& InOutPOV) const;
	UCameraModifier_CameraShake* FindShakeModifier();
};
