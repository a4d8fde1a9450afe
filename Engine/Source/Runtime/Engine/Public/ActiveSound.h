// Mirrors the engine's ActiveSound.h: FActiveSound.
#pragma once

#include "CoreMinimal.h"

class USoundBase;
class UWorld;

// One playing sound as the audio device runs it.
struct ENGINE_API FActiveSound
{
	void SetSound(USoundBase* InSound) { Sound = InSound; }
	USoundBase* GetSound() const { return Sound; }
	void SetWorld(UWorld* InWorld) { World = InWorld; }
	UWorld* GetWorld() const { return World; }
	void SetVolume(float Value) { VolumeMultiplier = Value; }
	void SetPitch(float Value) { PitchMultiplier = Value; }

	float VolumeMultiplier = 1.0f;
	float PitchMultiplier = 1.0f;
	float RequestedStartTime = 0.0f;
	// A sound of the user interface: it plays while the game is paused.
	bool bIsUISound = false;
	bool bAllowSpatialization = true;

private:
	USoundBase* Sound = nullptr;
	UWorld* World = nullptr;
};
