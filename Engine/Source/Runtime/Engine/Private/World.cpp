#include "Engine/World.h"

#include "StandIn/EngineStandIn.h"
#include "UObject/Package.h"

UWorld* UWorld::CreateWorld(EWorldType::Type InWorldType, bool bInformEngineOfWorld, FName WorldName, UPackage* InWorldPackage)
{
	(void)bInformEngineOfWorld;
	UWorld* World = StandIn::FWorldAccess::NewWorld(InWorldType, WorldName, InWorldPackage);
	World->InitWorld();
	return World;
}

void UWorld::InitWorld()
{
	if (bIsWorldInitialized)
	{
		return;
	}
	SubsystemCollection.Initialize(this);
	for (UWorldSubsystem* Subsystem : GetSubsystemArray<UWorldSubsystem>())
	{
		Subsystem->PostInitialize();
	}
	bIsWorldInitialized = true;
}

void UWorld::BeginPlay()
{
	if (bBegunPlay)
	{
		return;
	}
	// As in the engine, play counts as begun only once the subsystems have heard of it.
	for (UWorldSubsystem* Subsystem : GetSubsystemArray<UWorldSubsystem>())
	{
		Subsystem->OnWorldBeginPlay(*this);
	}
	bBegunPlay = true;
}

void UWorld::BeginTearingDown()
{
	bIsTearingDown = true;
}

void UWorld::CleanupWorld()
{
	SubsystemCollection.Deinitialize();
	bIsWorldInitialized = false;
	if (IsRooted())
	{
		RemoveFromRoot();
	}
}

bool UWorld::IsGameWorld() const
{
	return WorldType == EWorldType::Game || WorldType == EWorldType::PIE || WorldType == EWorldType::GamePreview || WorldType == EWorldType::GameRPC;
}
