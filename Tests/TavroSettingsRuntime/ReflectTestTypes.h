// Reflected classes that calls by name reach in the runtime's tests: a library whose functions
// record what they received, and subsystems of each scope.
#pragma once

#include "CoreMinimal.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Subsystems/WorldSubsystem.h"
#include "UObject/Object.h"
#include "ReflectTestTypes.generated.h"

UENUM(BlueprintType)
enum class EReflectTestMode : uint8
{
	Low,
	Medium,
	Epic = 5,
};

// Every setter writes what it received as text to Received; getters answer from the members.
UCLASS()
class UReflectTestLibrary : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintCallable, Category = "Test")
	void TakeBool(bool Value) { Received = Value ? TEXT("true") : TEXT("false"); }
	UFUNCTION(BlueprintCallable, Category = "Test")
	void TakeInt(int32 Value) { Received = FString::Printf(TEXT("%d"), Value); }
	UFUNCTION(BlueprintCallable, Category = "Test")
	void TakeFloat(float Value) { Received = FString::Printf(TEXT("%g"), Value); }
	UFUNCTION(BlueprintCallable, Category = "Test")
	void TakeMode(EReflectTestMode Value) { Received = FString::Printf(TEXT("%d"), static_cast<int32>(Value)); }
	UFUNCTION(BlueprintCallable, Category = "Test")
	void TakePoint(FIntPoint Value) { Received = FString::Printf(TEXT("%d,%d"), Value.X, Value.Y); }
	UFUNCTION(BlueprintCallable, Category = "Test")
	void TakeVector(FVector2D Value) { Received = FString::Printf(TEXT("%g,%g"), Value.X, Value.Y); }
	UFUNCTION(BlueprintCallable, Category = "Test")
	void TakeColor(FLinearColor Value) { Received = FString::Printf(TEXT("%g"), Value.R); }
	UFUNCTION(BlueprintCallable, Category = "Test")
	void TakeName(FName Value) { Received = Value.ToString(); }
	UFUNCTION(BlueprintCallable, Category = "Test")
	void TakeText(FText Value) { Received = Value.ToString(); }
	UFUNCTION(BlueprintCallable, Category = "Test")
	void TakeObject(UReflectTestLibrary* Value) { Received = Value ? Value->GetName() : FString(TEXT("null")); }
	UFUNCTION(BlueprintCallable, Category = "Test")
	void TakeList(TArray<int32> Value) { Received = FString::Printf(TEXT("%d"), Value.Num()); }
	UFUNCTION(BlueprintCallable, Category = "Test")
	void TakePair(const FString& First, const FString& Second) { Received = First + TEXT("|") + Second; }

	UFUNCTION(BlueprintPure, Category = "Test")
	EReflectTestMode GetMode() const { return Mode; }
	UFUNCTION(BlueprintPure, Category = "Test")
	TArray<FName> GetNames() const { return Names; }
	UFUNCTION(BlueprintPure, Category = "Test")
	FIntPoint GetPoint() const { return FIntPoint(1920, 1080); }
	UFUNCTION(BlueprintPure, Category = "Test")
	FLinearColor GetColor() const { return FLinearColor(); }
	UFUNCTION(BlueprintPure, Category = "Test")
	UReflectTestLibrary* GetSelf() { return this; }
	UFUNCTION(BlueprintCallable, Category = "Test")
	void GetSize(int32& Width, int32& Height) const
	{
		Width = 800;
		Height = 600;
	}

	// Reached only from native code.
	UFUNCTION()
	void NativeOnly() { Received = TEXT("native"); }
	UFUNCTION(Exec)
	void ConsoleOnly() { Received = TEXT("exec"); }

	FString Received;
	EReflectTestMode Mode = EReflectTestMode::Epic;
	TArray<FName> Names;
};

// A second class of a short name another module has too.
UCLASS()
class UReflectTestTwin : public UObject
{
	GENERATED_BODY()
};

// Run by UReflectTestAudioSubsystem::SetEcho before it records its value; empty unless a test sets it.
inline TFunction<void(const FString&)> GReflectTestEchoHook;

// The target of reflect bindings: a volume with a channel, saved by a follow-up.
UCLASS()
class UReflectTestAudioSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintPure, Category = "Test")
	float GetVolume() const { return Volume; }
	UFUNCTION(BlueprintCallable, Category = "Test")
	void SetVolume(float NewVolume, const FString& Channel)
	{
		Volume = NewVolume;
		LastChannel = Channel;
	}
	UFUNCTION(BlueprintPure, Category = "Test")
	FString GetQuality() const { return Quality; }
	UFUNCTION(BlueprintCallable, Category = "Test")
	void SetQuality(const FString& NewQuality) { Quality = NewQuality; }
	UFUNCTION(BlueprintPure, Category = "Test")
	bool IsMuted() const { return bMuted; }
	UFUNCTION(BlueprintCallable, Category = "Test")
	void SetMuted(bool bNewMuted) { bMuted = bNewMuted; }
	UFUNCTION(BlueprintCallable, Category = "Test")
	void SaveAudio() { ++NumSaves; }
	// Records the note it is given, then writes to it.
	UFUNCTION(BlueprintCallable, Category = "Test")
	void SetNoted(float NewVolume, FString& Note)
	{
		Volume = NewVolume;
		Notes.Add(Note);
		Note += TEXT(" (read)");
	}
	// Runs the echo hook, then records the value it was given.
	UFUNCTION(BlueprintCallable, Category = "Test")
	void SetEcho(const FString& Value)
	{
		if (GReflectTestEchoHook)
		{
			GReflectTestEchoHook(Value);
		}
		Echoes.Add(Value);
	}

	float Volume = 1.0f;
	FString LastChannel;
	TArray<FString> Notes;
	TArray<FString> Echoes;
	FString Quality = TEXT("High");
	bool bMuted = false;
	int32 NumSaves = 0;
};

UCLASS()
class UReflectTestWorldSubsystem : public UWorldSubsystem
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintPure, Category = "Test")
	int32 GetDensity() const { return 3; }
};
