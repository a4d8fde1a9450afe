// Mirrors the engine's Camera/CameraShakeBase.h: UCameraShakeBase.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "CameraShakeBase.generated.h"

// A running camera shake; ShakeScale scales how far it moves the view.
UCLASS(Abstract, Blueprintable)
class ENGINE_API UCameraShakeBase : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	float ShakeScale = 1.0f;

	// The stand-in's shakes never end by themselves; they end when stopped.
	virtual bool IsFinished() const { return bFinished; }
	virtual void StopShake(bool bImmediately = true);

private:
	bool bFinished = false;
};
