#pragma once

#include "Containers/IndirectArray.h"
#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Subsystems/EngineSubsystem.h"
#include "Subsystems/SubsystemCollection.h"
#include "UObject/Object.h"
#include "Engine.generated.h"

class IEngineLoop;
class UGameInstance;
class UGameViewportClient;
class ULocalPlayer;
class UWorld;

// One world the engine runs, with the game instance that owns it.
struct ENGINE_API FWorldContext
{
	TEnumAsByte<EWorldType::Type> WorldType = EWorldType::None;
	FName ContextHandle;
	TObjectPtr<UGameInstance> OwningGameInstance = nullptr;
	TObjectPtr<UGameViewportClient> GameViewport = nullptr;
	int32 PIEInstance = INDEX_NONE;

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

private:
	FSubsystemCollection<UEngineSubsystem> EngineSubsystemCollection;
	TIndirectArray<FWorldContext> WorldList;
	int32 NextWorldContextHandle = 0;
};

// The running engine, or null before it starts and after it stops.
extern ENGINE_API UEngine* GEngine;
