/*
 * Creates, orders, finds and shuts down the subsystems belonging to one owner object. Initialize
 * walks the classes derived from the collection's base class and makes one instance of each that
 * agrees to exist, with the owner as its outer. While that runs, a subsystem may call
 * InitializeDependency to have another one set up first. Lookups read the same list, and
 * Deinitialize empties it so that the collection can be filled again.
 */
#include "EngineLog.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Subsystems/EngineSubsystem.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "Subsystems/SubsystemCollection.h"
#include "Subsystems/WorldSubsystem.h"
#include "UObject/UObjectHash.h"

bool USubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	(void)Outer;
	return true;
}

void USubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	(void)Collection;
}

void USubsystem::Deinitialize()
{
}

UGameInstance* UGameInstanceSubsystem::GetGameInstance() const
{
	return Cast<UGameInstance>(GetOuter());
}

UWorld* UGameInstanceSubsystem::GetWorld() const
{
	const UGameInstance* GameInstance = GetGameInstance();
	return GameInstance ? GameInstance->GetWorld() : nullptr;
}

UWorld* ULocalPlayerSubsystem::GetWorld() const
{
	const ULocalPlayer* LocalPlayer = GetLocalPlayer();
	return LocalPlayer ? LocalPlayer->GetWorld() : nullptr;
}

bool UWorldSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const UWorld* World = Cast<UWorld>(Outer);
	// The cast yields null for an outer that is not a world, so the type is read only from a real
	// one.
	return Super::ShouldCreateSubsystem(Outer) && World && DoesSupportWorldType(World->WorldType);
}

UWorld* UWorldSubsystem::GetWorld() const
{
	return Cast<UWorld>(GetOuter());
}

// For callers that need a world to exist: the check fails if the outer is not one.
UWorld& UWorldSubsystem::GetWorldRef() const
{
	UWorld* World = GetWorld();
	check(World);
	return *World;
}

bool UWorldSubsystem::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
	// Worlds of other types get no world subsystem unless the subclass overrides this.
	return WorldType == EWorldType::Game || WorldType == EWorldType::PIE;
}

void FSubsystemCollectionBase::Initialize(UObject* NewOuter)
{
	if (Outer)
	{
		UE_LOG(LogEngine, Error, TEXT("The subsystems of %s are already initialised"), *Outer->GetFullName());
		return;
	}
	check(NewOuter);
	Outer = NewOuter;
	// Opens the window in which InitializeDependency is accepted; it closes once the last class is
	// handled.
	bPopulating = true;
	TArray<UClass*> Classes;
	GetDerivedClasses(GetBaseClass(), Classes, true);
	for (UClass* Class : Classes)
	{
		// A class already created as another's dependency is found here and not initialised twice.
		AddAndInitializeSubsystem(Class);
	}
	bPopulating = false;
}

void FSubsystemCollectionBase::Deinitialize()
{
	if (!Outer)
	{
		return;
	}
	// The subsystems stay reachable through the collection while they go down.
	const TArray<TObjectPtr<USubsystem>> InOrder = Subsystems;
	// Runs over a copy in list order, which is creation order. A subsystem that had a dependency
	// created from its own Initialize was listed first, so it goes down before that dependency.
	for (USubsystem* Subsystem : InOrder)
	{
		Subsystem->Deinitialize();
	}
	Subsystems.Empty();
	Outer = nullptr;
}

// Returns the subsystem with its Initialize already run, except in a cycle, where the one found
// may still be in the middle of it. Null means a refused call, an abstract class or a subsystem
// that declined to be created.
USubsystem* FSubsystemCollectionBase::InitializeDependency(TSubclassOf<USubsystem> SubsystemClass)
{
	UClass* Class = SubsystemClass.Get();
	if (!bPopulating)
	{
		UE_LOG(LogEngine, Error, TEXT("InitializeDependency(%s) is called outside a subsystem's Initialize"), Class ? *Class->GetName() : TEXT("None"));
		return nullptr;
	}
	if (!Class || !Class->IsChildOf(GetBaseClass()))
	{
		UE_LOG(LogEngine, Error, TEXT("InitializeDependency(%s): not a subsystem of this collection (%s)"), Class ? *Class->GetName() : TEXT("None"), *GetBaseClass()->GetName());
		return nullptr;
	}
	return AddAndInitializeSubsystem(Class);
}

USubsystem* FSubsystemCollectionBase::AddAndInitializeSubsystem(UClass* SubsystemClass)
{
	for (USubsystem* Existing : Subsystems)
	{
		// Compares exact classes, so a subsystem and one derived from it can both exist.
		if (Existing->GetClass() == SubsystemClass)
		{
			return Existing;
		}
	}
	// No instance exists yet, so the class default object answers ShouldCreateSubsystem; overrides
	// must not rely on state set in Initialize.
	if (SubsystemClass->HasAnyClassFlags(CLASS_Abstract) || !SubsystemClass->GetDefaultObject<USubsystem>()->ShouldCreateSubsystem(Outer))
	{
		return nullptr;
	}
	// The outer set here is what GetGameInstance and the world subsystem's GetWorld cast back to
	// their owner.
	USubsystem* Subsystem = NewObject<USubsystem>(Outer, SubsystemClass);
	// Listed before its Initialize runs, so that a dependency cycle finds it instead of making it twice.
	Subsystems.Add(Subsystem);
	Subsystem->Initialize(*this);
	return Subsystem;
}

USubsystem* FSubsystemCollectionBase::GetSubsystemInternal(UClass* SubsystemClass) const
{
	if (!SubsystemClass)
	{
		return nullptr;
	}
	// An exact class match wins wherever it stands in the list; failing that, the first derived
	// subsystem is returned.
	USubsystem* Derived = nullptr;
	for (USubsystem* Subsystem : Subsystems)
	{
		if (Subsystem->GetClass() == SubsystemClass)
		{
			return Subsystem;
		}
		if (!Derived && Subsystem->IsA(SubsystemClass))
		{
			Derived = Subsystem;
		}
	}
	return Derived;
}

TArray<USubsystem*> FSubsystemCollectionBase::GetSubsystemArrayInternal(UClass* SubsystemClass) const
{
	TArray<USubsystem*> Result;
	for (USubsystem* Subsystem : Subsystems)
	{
		if (SubsystemClass && Subsystem->IsA(SubsystemClass))
		{
			Result.Add(Subsystem);
		}
	}
	return Result;
}

void FSubsystemCollectionBase::AddReferencedObjects(FReferenceCollector& Collector)
{
	// Reports the list to the garbage collector, which keeps the subsystems alive while the
	// collection holds them.
	Collector.AddReferencedObjects(Subsystems);
}

FString FSubsystemCollectionBase::GetReferencerName() const
{
	return TEXT("FSubsystemCollectionBase");
}
