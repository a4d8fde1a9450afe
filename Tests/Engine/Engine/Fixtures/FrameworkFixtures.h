#pragma once

// Camera modifiers, a camera shake and an asynchronous action that record what the engine does
// with them.

#include "Camera/CameraModifier.h"
#include "Camera/CameraShakeBase.h"
#include "CoreMinimal.h"
#include "Engine/CancellableAsyncAction.h"
#include "FrameworkFixtures.generated.h"

// Writes "<name> <fov>" for every view it sees to a shared list, then sets the field of view to
// NewFOV when that is above 0, and stops the later modifiers when bStop is set.
UCLASS()
class URecordingCameraModifier : public UCameraModifier
{
	GENERATED_BODY()

public:
	static TArray<FString>& Seen();

	bool ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV) override;

	FString Label = TEXT("modifier");
	float NewFOV = 0.0f;
	bool bStop = false;
	// The view as it reached this modifier last.
	FMinimalViewInfo LastView;
};

UCLASS()
class UOtherCameraModifier : public URecordingCameraModifier
{
	GENERATED_BODY()
};

// A shake that only runs.
UCLASS()
class USteadyCameraShake : public UCameraShakeBase
{
	GENERATED_BODY()
};

// Counts its activations.
UCLASS()
class UCountingAsyncAction : public UCancellableAsyncAction
{
	GENERATED_BODY()

public:
	void Activate() override { ++Activations; }

	int32 Activations = 0;
};
