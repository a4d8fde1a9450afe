// Mirrors the engine's Sound/SoundBase.h: USoundBase.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SoundBase.generated.h"

class USoundClass;

// Anything that can be played as a sound.
UCLASS(Abstract, BlueprintType)
class ENGINE_API USoundBase : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TObjectPtr<USoundClass> SoundClassObject;

	// Seconds; a very large value for sounds that loop or never end.
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	float Duration = 0.0f;

	virtual float GetDuration() const { return Duration; }
	virtual bool IsPlayable() const { return true; }
	USoundClass* GetSoundClass() const { return SoundClassObject; }
};
