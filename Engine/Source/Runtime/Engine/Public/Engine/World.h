// Mirrors the engine's Engine/World.h: FActorSpawnParameters, UWorld, FActorsInitializedParams, FWorldDelegates.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Subsystems/SubsystemCollection.h"
#include "Subsystems/WorldSubsystem.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "World.generated.h"

class AActor;
class APlayerController;
class ULevel;
class FAudioDevice;
class FAudioDeviceHandle;
class UGameInstance;
class UNetDriver;

namespace StandIn
{
	struct FWorldAccess;
}

struct FActorSpawnParameters
{
	FName Name;
	AActor* Owner = nullptr;
};

// A world: what it is for, its network role, its level of actors, its game instance and its
// subsystems, from initialisation through play to clean-up.
UCLASS()
class ENGINE_API UWorld : public UObject
{
	GENERATED_BODY()

public:
	// A world in a package of its own ("/Temp/Untitled_N" unless named), initialised.
	static UWorld* CreateWorld(EWorldType::Type InWorldType, bool bInformEngineOfWorld, FName WorldName = NAME_None, UPackage* InWorldPackage = nullptr);

	// Makes the world subsystems for this world's type, then tells them all that they are made.
	void InitWorld();
	// Once, before play: FWorldDelegates::OnWorldInitializedActors.
	void InitializeActorsForPlay();
	bool AreActorsInitialized() const { return bActorsInitialized; }
	// Play begins: the world subsystems hear of it, then the actors.
	void BeginPlay();
	bool HasBegunPlay() const { return bBegunPlay; }
	// FWorldDelegates::OnWorldBeginTearDown, then the flag.
	void BeginTearingDown();
	// FWorldDelegates::OnWorldCleanup, the world subsystems go down, FWorldDelegates::OnPostWorldCleanup;
	// a second call does nothing.
	void CleanupWorld(bool bSessionEnded = true, bool bCleanupResources = true);

	TEnumAsByte<EWorldType::Type> WorldType = EWorldType::None;
	bool bIsTearingDown = false;
	// Sound may play in this world (false for worlds the engine makes for previews).
	bool bAllowAudioPlayback = true;

	UPROPERTY()
	TObjectPtr<ULevel> PersistentLevel;

	ENetMode GetNetMode() const { return NetMode; }
	bool IsNetMode(ENetMode Mode) const { return NetMode == Mode; }
	bool IsGameWorld() const;
	bool IsPlayInEditor() const { return WorldType == EWorldType::PIE; }
	bool AllowAudioPlayback() const { return bAllowAudioPlayback; }
	bool IsPaused() const { return bPaused; }
	bool IsInitialized() const { return bIsWorldInitialized; }
	// The map's name: the package's short name without a play-in-editor prefix.
	FString GetMapName() const;

	// "/Game/UEDPIE_0_Arena" gives "/Game/Arena" (and 0 as the instance); other names stay as they are.
	static FString RemovePIEPrefix(const FString& Source, int32* OutPIEInstanceID = nullptr);

	// Recorded (StandIn::GetRecordedCalls); the travel itself is a test's to raise.
	bool ServerTravel(const FString& InURL, bool bAbsolute = false, bool bShouldSkipGameNotify = false);

	// A new actor in the persistent level; it begins play at once when the world already has.
	AActor* SpawnActor(UClass* Class, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	template <class T>
	T* SpawnActor(UClass* Class = T::StaticClass(), const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, SpawnParameters));
	}
	// Ends the actor's play and takes it out of the level; false when it is not in this world.
	bool DestroyActor(AActor* Actor);

	// The local player controllers, in the order they were spawned.
	TArray<APlayerController*> GetPlayerControllers() const;
	APlayerController* GetFirstPlayerController() const;

	// The world's own net driver, when it has one.
	UNetDriver* GetNetDriver() const { return NetDriver; }
	UPROPERTY()
	TObjectPtr<UNetDriver> NetDriver;

	UGameInstance* GetGameInstance() const { return OwningGameInstance; }
	template <class T>
	T* GetGameInstance() const
	{
		return Cast<T>(OwningGameInstance);
	}
	void SetGameInstance(UGameInstance* NewGameInstance) { OwningGameInstance = NewGameInstance; }
	UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

	template <typename TSubsystemClass>
	TSubsystemClass* GetSubsystem() const
	{
		return SubsystemCollection.GetSubsystem<TSubsystemClass>(TSubsystemClass::StaticClass());
	}
	template <typename TSubsystemClass>
	static TSubsystemClass* GetSubsystem(const UWorld* World)
	{
		return World ? World->GetSubsystem<TSubsystemClass>() : nullptr;
	}
	UWorldSubsystem* GetSubsystemBase(TSubclassOf<UWorldSubsystem> SubsystemClass) const
	{
		return SubsystemCollection.GetSubsystem<UWorldSubsystem>(SubsystemClass);
	}
	template <typename TSubsystemClass>
	TArray<TSubsystemClass*> GetSubsystemArray() const
	{
		return SubsystemCollection.GetSubsystemArray<TSubsystemClass>(TSubsystemClass::StaticClass());
	}

	// Audio (defined with the audio devices): the engine's main device unless the world was
	// given a device of its own; empty without an audio device manager.
	FAudioDeviceHandle GetAudioDevice() const;
	FAudioDevice* GetAudioDeviceRaw() const;
	void SetAudioDevice(const FAudioDeviceHandle& InHandle);

private:
	bool bHasOwnAudioDevice = false;
	uint32 OwnAudioDeviceId = 0;

	friend struct StandIn::FWorldAccess;

	FSubsystemCollection<UWorldSubsystem> SubsystemCollection;
	UGameInstance* OwningGameInstance = nullptr;
	ENetMode NetMode = NM_Standalone;
	bool bPaused = false;
	bool bBegunPlay = false;
	bool bIsWorldInitialized = false;
	bool bActorsInitialized = false;
	bool bCleanedUp = false;
};

struct FActorsInitializedParams
{
	UWorld* World = nullptr;
	bool ResetTime = false;
};

// Events of every world's life.
class ENGINE_API FWorldDelegates
{
public:
	using FWorldEvent = TMulticastDelegate<void(UWorld*)>;
	using FWorldCleanupEvent = TMulticastDelegate<void(UWorld*, bool /*bSessionEnded*/, bool /*bCleanupResources*/)>;
	using FOnSeamlessTravelStart = TMulticastDelegate<void(UWorld*, const FString&)>;
	using FOnWorldInitializedActors = TMulticastDelegate<void(const FActorsInitializedParams&)>;

	static FOnWorldInitializedActors OnWorldInitializedActors;
	static FWorldEvent OnWorldBeginTearDown;
	static FWorldCleanupEvent OnWorldCleanup;
	static FWorldCleanupEvent OnPostWorldCleanup;
	// A seamless travel leaves the world for the named level.
	static FOnSeamlessTravelStart OnSeamlessTravelStart;
	// A seamless travel moves its players into the transition map's world.
	static FWorldEvent OnSeamlessTravelTransition;
};
