// Mirrors the engine's Kismet/GameplayStatics.h: UGameplayStatics.
#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "GameplayStatics.generated.h"

class AActor;
class APlayerController;
class UGameInstance;
class USoundBase;
class USoundConcurrency;

// The engine's gameplay helpers: levels, pause and save-game slots.
UCLASS()
class ENGINE_API UGameplayStatics : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	static UGameInstance* GetGameInstance(const UObject* WorldContextObject);
	static APlayerController* GetPlayerController(const UObject* WorldContextObject, int32 PlayerIndex);

	// Recorded (StandIn::GetRecordedCalls); the load itself is a test's to raise.
	static void OpenLevel(const UObject* WorldContextObject, FName LevelName, bool bAbsolute = true, FString Options = FString());

	// Pauses or resumes the world; false without a world or on a client, which has no authority.
	static bool SetGamePaused(const UObject* WorldContextObject, bool bPaused);
	static bool IsGamePaused(const UObject* WorldContextObject);

	// Save-game slots: bytes kept per slot name and user index, as files under the project's Saved folder.
	static bool DoesSaveGameExist(const FString& SlotName, const int32 UserIndex);
	// False for empty data, which the engine refuses to store.
	static bool SaveDataToSlot(const TArray<uint8>& InSaveData, const FString& SlotName, const int32 UserIndex);
	static bool LoadDataFromSlot(TArray<uint8>& OutSaveData, const FString& SlotName, const int32 UserIndex);
	static bool DeleteGameInSlot(const FString& SlotName, const int32 UserIndex);

	// Sound (defined with the audio devices): plays the sound without a place in the world on the
	// world's audio device, which records it (FAudioDevice::GetActiveSounds). Nothing without a
	// world that allows audio playback, without sound in use or without a sound.
	static void PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier = 1.f, float PitchMultiplier = 1.f,
		float StartTime = 0.f, USoundConcurrency* ConcurrencySettings = nullptr, const AActor* OwningActor = nullptr, bool bIsUISound = true);
};
