#pragma once

// Subsystems of every kind that write their lifecycle calls to one journal, so that tests can
// read the order in which the engine runs them.

#include "CoreMinimal.h"
#include "Subsystems/EngineSubsystem.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "Subsystems/WorldSubsystem.h"
#include "LifecycleSubsystems.generated.h"

// Entries such as "Initialize UJournalEngineSubsystem", "Deinitialize UJournalPlayerSubsystem 1"
// (a player subsystem names its player's index), "BeginPlay UJournalWorldSubsystem",
// "ControllerChanged UJournalPlayerSubsystem 0" (the player's index).
class FLifecycleJournal
{
public:
	static TArray<FString>& Get();
	static void Write(const FString& Verb, const UObject* Subsystem, const FString& Detail = FString());
};

// Abstract: only its concrete subclass below is made, and lookups by this class find that one.
UCLASS(Abstract)
class UJournalAbstractEngineSubsystem : public UEngineSubsystem
{
	GENERATED_BODY()

public:
	void Initialize(FSubsystemCollectionBase& Collection) override;
};

UCLASS()
class UJournalEngineSubsystem : public UJournalAbstractEngineSubsystem
{
	GENERATED_BODY()

public:
	void Deinitialize() override;
};

class UJournalMenuSubsystem;

// Declared before the menu subsystem it needs, so the collection finds it first and must make
// the menu subsystem on request. Not made for a dedicated server.
UCLASS()
class UJournalDemoSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	UJournalMenuSubsystem* Menu = nullptr;
};

UCLASS()
class UJournalMenuSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
};

UCLASS()
class UJournalPlayerSubsystem : public ULocalPlayerSubsystem
{
	GENERATED_BODY()

public:
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;
	void PlayerControllerChanged(APlayerController* NewPlayerController) override;

	// The controllers it heard of, in order.
	TArray<TWeakObjectPtr<APlayerController>> Controllers;
};

UCLASS()
class UJournalWorldSubsystem : public UWorldSubsystem
{
	GENERATED_BODY()

public:
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void PostInitialize() override;
	void OnWorldBeginPlay(UWorld& InWorld) override;
	void Deinitialize() override;

	// HasBegunPlay as the subsystem saw it during OnWorldBeginPlay.
	bool bSawBegunPlay = true;
};

// Made for editor worlds too.
UCLASS()
class UJournalEditorWorldSubsystem : public UWorldSubsystem
{
	GENERATED_BODY()

protected:
	bool DoesSupportWorldType(const EWorldType::Type WorldType) const override;
};
