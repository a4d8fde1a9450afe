// Mirrors the engine's Engine/Engine.h: EDynamicResolutionStatus, FNamedNetDriver, FSeamlessTravelHandler, FWorldContext, UEngine.
#pragma once

#include "Containers/IndirectArray.h"
#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Subsystems/EngineSubsystem.h"
#include "Subsystems/SubsystemCollection.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "UObject/StrongObjectPtr.h"
#include "Engine.generated.h"

class FAudioDevice;
class FAudioDeviceHandle;
class FAudioDeviceManager;
class FSceneViewExtensions;
class IEngineLoop;
class UGameUserSettings;
class UGameInstance;
class UGameViewportClient;
class ULocalPlayer;
class UNetDriver;
class UPendingNetGame;
class UWorld;

namespace StandIn
{
	struct FTravelAccess;
}

// Whether the engine changes the render resolution to hold the frame-time budget.
enum class EDynamicResolutionStatus
{
	Unsupported,
	Disabled,
	Paused,
	Enabled,
	DebugForceEnabled,
};

// A net driver a world context runs under its name.
struct FNamedNetDriver
{
	UNetDriver* NetDriver = nullptr;
};

// The state of a seamless travel of one world context.
class ENGINE_API FSeamlessTravelHandler
{
public:
	bool IsInTransition() const { return bTransitionInProgress; }
	// True once the travel has reached its transition map, on the way to the destination.
	bool HasSwitchedToDefaultMap() const { return bSwitchedToDefaultMap; }

private:
	friend struct StandIn::FTravelAccess;
	bool bTransitionInProgress = false;
	bool bSwitchedToDefaultMap = false;
};

using FOnNetworkFailure = TMulticastDelegate<void(UWorld*, UNetDriver*, ENetworkFailure::Type, const FString&)>;
using FOnTravelFailure = TMulticastDelegate<void(UWorld*, ETravelFailure::Type, const FString&)>;

// One world the engine runs, with the game instance that owns it.
struct ENGINE_API FWorldContext
{
	TEnumAsByte<EWorldType::Type> WorldType = EWorldType::None;
	FName ContextHandle;
	TObjectPtr<UGameInstance> OwningGameInstance = nullptr;
	TObjectPtr<UGameViewportClient> GameViewport = nullptr;
	int32 PIEInstance = INDEX_NONE;
	// The game still joining a server, while it joins.
	TObjectPtr<UPendingNetGame> PendingNetGame = nullptr;
	TArray<FNamedNetDriver> ActiveNetDrivers;
	FSeamlessTravelHandler SeamlessTravelHandler;

	UWorld* World() const { return ThisCurrentWorld; }
	void SetCurrentWorld(UWorld* World) { ThisCurrentWorld = World; }

private:
	friend class UEngine;
	TObjectPtr<UWorld> ThisCurrentWorld = nullptr;
};

// The engine object: its subsystems and the world contexts it runs, in the order they were made.
UCLASS()
class ENGINE_API UEngine : public UObject
{
	GENERATED_BODY()

public:
	// Initialises the engine subsystems.
	virtual void Init(IEngineLoop* InEngineLoop);
	// Shuts the game down in the engine's order: every world begins tearing down, its game
	// instance shuts down (local players leave, last first, then the game-instance subsystems),
	// the world is cleaned up (its subsystems), then the engine subsystems go.
	virtual void PreExit();

	// True from the end of Init.
	bool bIsInitialized = false;

	// The scene view extensions the renderer runs each frame; set by Init.
	TSharedPtr<FSceneViewExtensions> ViewExtensions;

	// Whether subtitles are drawn.
	uint32 bSubtitlesEnabled : 1 = 1;

	// The viewport client of the first game, and the class the engine makes game viewport clients of.
	TObjectPtr<UGameViewportClient> GameViewport = nullptr;
	TSubclassOf<UGameViewportClient> GameViewportClientClass;

	// Failures of a connection or of a travel, as the engine reports them to the game.
	FOnNetworkFailure& OnNetworkFailure() { return NetworkFailureEvent; }
	FOnTravelFailure& OnTravelFailure() { return TravelFailureEvent; }
	void BroadcastNetworkFailure(UWorld* World, UNetDriver* NetDriver, ENetworkFailure::Type FailureType, const FString& ErrorString = FString());
	void BroadcastTravelFailure(UWorld* InWorld, ETravelFailure::Type FailureType, const FString& ErrorString = FString());

	// The net driver of that name that the world's context runs; null when there is none.
	UNetDriver* FindNamedNetDriver(const UWorld* InWorld, FName NetDriverName) const;

	template <typename TSubsystemClass>
	TSubsystemClass* GetEngineSubsystem() const
	{
		return EngineSubsystemCollection.GetSubsystem<TSubsystemClass>(TSubsystemClass::StaticClass());
	}
	UEngineSubsystem* GetEngineSubsystemBase(TSubclassOf<UEngineSubsystem> SubsystemClass) const
	{
		return EngineSubsystemCollection.GetSubsystem<UEngineSubsystem>(SubsystemClass);
	}
	template <typename TSubsystemClass>
	TArray<TSubsystemClass*> GetEngineSubsystemArray() const
	{
		return EngineSubsystemCollection.GetSubsystemArray<TSubsystemClass>(TSubsystemClass::StaticClass());
	}

	// World contexts, in the order they were made.
	const TIndirectArray<FWorldContext>& GetWorldContexts() const { return WorldList; }
	FWorldContext& CreateNewWorldContext(EWorldType::Type WorldType);
	// Removes the context whose world is InWorld.
	void DestroyWorldContext(UWorld* InWorld);
	FWorldContext* GetWorldContextFromWorld(const UWorld* InWorld);
	const FWorldContext* GetWorldContextFromWorld(const UWorld* InWorld) const;
	FWorldContext* GetWorldContextFromGameInstance(const UGameInstance* GameInstance);

	// The world of the object (itself when it is one), or null; see EGetWorldErrorMode.
	UWorld* GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const;
	// The first local player of the game instance that owns the world's context.
	ULocalPlayer* GetFirstGamePlayer(const UWorld* InWorld) const;

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	// Audio (defined with the audio devices): the manager, or null when the engine has no audio.
	FAudioDeviceManager* GetAudioDeviceManager() const;
	FAudioDeviceHandle GetMainAudioDevice() const;
	FAudioDevice* GetMainAudioDeviceRaw() const;
	// True when sound is in use: there is a main audio device.
	bool UseSound() const;

private:
	FSubsystemCollection<UEngineSubsystem> EngineSubsystemCollection;
	FOnNetworkFailure NetworkFailureEvent;
	FOnTravelFailure TravelFailureEvent;
	TIndirectArray<FWorldContext> WorldList;
	int32 NextWorldContextHandle = 0;

	// Platform: the game user settings, made and loaded on first use, and dynamic resolution.
public:
	UGameUserSettings* GetGameUserSettings();
	const UGameUserSettings* GetGameUserSettings() const;
	// The player's choice, which the engine follows while r.DynamicRes.OperationMode is 1.
	void SetDynamicResolutionUserSetting(bool bEnable);
	bool GetDynamicResolutionUserSetting() const;
	EDynamicResolutionStatus GetDynamicResolutionStatus() const;

private:
	mutable TStrongObjectPtr<UGameUserSettings> GameUserSettings;
	bool bDynamicResolutionUserSetting = false;
};

// The running engine, or null before it starts and after it stops.
extern ENGINE_API UEngine* GEngine;
