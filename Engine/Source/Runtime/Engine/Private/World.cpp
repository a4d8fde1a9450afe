/*
 * Runs a world's life from creation to cleanup, along with its actors, its map name and travel to
 * other maps. CreateWorld initialises the persistent level and the subsystems;
 * InitializeActorsForPlay and BeginPlay then announce the start of play; BeginTearingDown stops
 * spawning, and CleanupWorld takes the subsystems down. Flags guard most of these steps against
 * running twice and also steer SpawnActor, which begins play at once only in a world that has
 * begun it.
 */
#include "Engine/World.h"

#include "MapChanges.h"

#include "EngineLog.h"
#include "Engine/Level.h"
#include "GameFramework/PlayerController.h"
#include "StandIn/EngineStandIn.h"
#include "UObject/Package.h"

FWorldDelegates::FOnWorldInitializedActors FWorldDelegates::OnWorldInitializedActors;
FWorldDelegates::FWorldEvent FWorldDelegates::OnWorldBeginTearDown;
FWorldDelegates::FWorldCleanupEvent FWorldDelegates::OnWorldCleanup;
FWorldDelegates::FWorldCleanupEvent FWorldDelegates::OnPostWorldCleanup;
FWorldDelegates::FOnSeamlessTravelStart FWorldDelegates::OnSeamlessTravelStart;
FWorldDelegates::FWorldEvent FWorldDelegates::OnSeamlessTravelTransition;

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
	if (!PersistentLevel)
	{
		PersistentLevel = NewObject<ULevel>(this, FName(TEXT("PersistentLevel")));
		PersistentLevel->OwningWorld = this;
	}
	// Re-arms CleanupWorld, so a world that was cleaned up can be initialised and cleaned up
	// again.
	bCleanedUp = false;
	SubsystemCollection.Initialize(this);
	// A second pass, so that PostInitialize can count on every subsystem of the collection having
	// been initialised.
	for (UWorldSubsystem* Subsystem : GetSubsystemArray<UWorldSubsystem>())
	{
		Subsystem->PostInitialize();
	}
	bIsWorldInitialized = true;
}

void UWorld::InitializeActorsForPlay()
{
	if (bActorsInitialized)
	{
		return;
	}
	// Set before the broadcast, so a handler calling this again returns at once.
	bActorsInitialized = true;
	FActorsInitializedParams Params;
	Params.World = this;
	FWorldDelegates::OnWorldInitializedActors.Broadcast(Params);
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
		// An actor spawned from here does not begin play in SpawnActor, as bBegunPlay is still
		// false; the loop below picks it up.
		Subsystem->OnWorldBeginPlay(*this);
	}
	bBegunPlay = true;
	// Actors spawned by BeginPlay handlers begin play at their spawn.
	const TArray<TObjectPtr<AActor>> Actors = PersistentLevel ? PersistentLevel->Actors : TArray<TObjectPtr<AActor>>();
	// Walks a copy, because a BeginPlay handler may spawn or destroy actors and so change the
	// level's list.
	for (AActor* Actor : Actors)
	{
		// Skips actors destroyed by an earlier handler in this loop and those that have already
		// begun play.
		if (IsValid(Actor) && !Actor->HasActorBegunPlay())
		{
			Actor->BeginPlay();
		}
	}
}

void UWorld::BeginTearingDown()
{
	// Handlers run before the flag is set, so they can still spawn actors; afterwards SpawnActor
	// refuses.
	FWorldDelegates::OnWorldBeginTearDown.Broadcast(this);
	bIsTearingDown = true;
}

void UWorld::CleanupWorld(bool bSessionEnded, bool bCleanupResources)
{
	if (bCleanedUp)
	{
		return;
	}
	// Set first, so a handler that calls CleanupWorld again does nothing.
	bCleanedUp = true;
	FWorldDelegates::OnWorldCleanup.Broadcast(this, bSessionEnded, bCleanupResources);
	// OnWorldCleanup listeners can still reach the subsystems; by OnPostWorldCleanup they are
	// gone.
	SubsystemCollection.Deinitialize();
	bIsWorldInitialized = false;
	FWorldDelegates::OnPostWorldCleanup.Broadcast(this, bSessionEnded, bCleanupResources);
	if (IsRooted())
	{
		// Drops the root reference, which would otherwise keep the world from being garbage
		// collected.
		RemoveFromRoot();
	}
}

bool UWorld::IsGameWorld() const
{
	// Wider than the world subsystems' default, which leaves out GamePreview and GameRPC.
	return WorldType == EWorldType::Game || WorldType == EWorldType::PIE || WorldType == EWorldType::GamePreview || WorldType == EWorldType::GameRPC;
}

FString UWorld::GetMapName() const
{
	// The package name without folders and play-in-editor prefix: "/Game/Maps/UEDPIE_0_Arena"
	// gives "Arena".
	FString ShortName = GetOutermost()->GetName();
	int32 Slash = INDEX_NONE;
	if (ShortName.FindLastChar(TCHAR('/'), Slash))
	{
		ShortName = ShortName.Mid(Slash + 1);
	}
	return RemovePIEPrefix(ShortName);
}

// Removes the first prefix found and reports its instance number. Without a well-formed prefix the
// source comes back unchanged and the number is INDEX_NONE.
FString UWorld::RemovePIEPrefix(const FString& Source, int32* OutPIEInstanceID)
{
	static const FString Prefix = TEXT("UEDPIE_");
	const int32 PrefixStart = Source.Find(Prefix, ESearchCase::CaseSensitive);
	if (PrefixStart != INDEX_NONE)
	{
		// The prefix is "UEDPIE_<instance>_" and follows a folder separator or begins the name.
		const int32 NumberStart = PrefixStart + Prefix.Len();
		int32 NumberEnd = NumberStart;
		while (NumberEnd < Source.Len() && FChar::IsDigit(Source[NumberEnd]))
		{
			++NumberEnd;
		}
		const bool bAtNameStart = PrefixStart == 0 || Source[PrefixStart - 1] == TCHAR('/') || Source[PrefixStart - 1] == TCHAR('.');
		// In "/Game/UEDPIE_2_Town" the prefix starts at 6 and the digit is at 13, giving
		// "/Game/Town" and 2. "MyUEDPIE_2_Town" stays as it is, since the prefix is not at the
		// start of a name.
		if (bAtNameStart && NumberEnd > NumberStart && NumberEnd < Source.Len() && Source[NumberEnd] == TCHAR('_'))
		{
			if (OutPIEInstanceID)
			{
				*OutPIEInstanceID = FCString::Atoi(*Source.Mid(NumberStart, NumberEnd - NumberStart));
			}
			return Source.Left(PrefixStart) + Source.Mid(NumberEnd + 1);
		}
	}
	if (OutPIEInstanceID)
	{
		*OutPIEInstanceID = INDEX_NONE;
	}
	return Source;
}

bool UWorld::ServerTravel(const FString& InURL, bool bAbsolute, bool bShouldSkipGameNotify)
{
	StandIn::RecordCall(FString::Printf(TEXT("ServerTravel %s absolute=%s notify=%s"), *InURL, bAbsolute ? TEXT("true") : TEXT("false"), bShouldSkipGameNotify ? TEXT("false") : TEXT("true")));
	// The URL's map; one of options only ("?restart") loads the current map again.
	int32 Options = INDEX_NONE;
	// "Town?listen" gives "Town"; "?restart" gives an empty string, which the next line replaces
	// with the current package name.
	const FString Map = InURL.FindChar(TCHAR('?'), Options) ? InURL.Left(Options) : InURL;
	StandIn::RequestMapChange(GetGameInstance(), Map.IsEmpty() ? GetOutermost()->GetName() : Map);
	return true;
}

AActor* UWorld::SpawnActor(UClass* Class, const FActorSpawnParameters& SpawnParameters)
{
	if (!Class || !Class->IsChildOf(AActor::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		UE_LOG(LogEngine, Warning, TEXT("SpawnActor failed because the class %s is not a concrete actor class"), Class ? *Class->GetName() : TEXT("None"));
		return nullptr;
	}
	if (bIsTearingDown || !PersistentLevel)
	{
		UE_LOG(LogEngine, Warning, TEXT("SpawnActor failed because the world %s is not running"), *GetName());
		return nullptr;
	}
	AActor* Actor = NewObject<AActor>(PersistentLevel, Class, SpawnParameters.Name);
	Actor->SetOwner(SpawnParameters.Owner);
	// Listed before its own callbacks run, so code called from them already finds the actor in the
	// level.
	PersistentLevel->Actors.Add(Actor);
	Actor->PostInitializeComponents();
	if (bBegunPlay)
	{
		Actor->BeginPlay();
	}
	return Actor;
}

// Returns false for null, for an actor of another level and for one already being destroyed.
bool UWorld::DestroyActor(AActor* Actor)
{
	if (!Actor || !PersistentLevel || Actor->GetLevel() != PersistentLevel || Actor->bActorIsBeingDestroyed)
	{
		return false;
	}
	// Set before EndPlay, so a nested DestroyActor on the same actor is refused instead of
	// recursing.
	Actor->bActorIsBeingDestroyed = true;
	if (Actor->HasActorBegunPlay())
	{
		Actor->EndPlay();
	}
	// The actor leaves the list before Destroyed runs, so a search of the level from there no
	// longer finds it.
	PersistentLevel->Actors.Remove(Actor);
	Actor->Destroyed();
	Actor->MarkAsGarbage();
	return true;
}

// Local controllers only, in the order of the level's actor list; GetFirstPlayerController takes
// its first entry.
TArray<APlayerController*> UWorld::GetPlayerControllers() const
{
	TArray<APlayerController*> Controllers;
	if (PersistentLevel)
	{
		for (AActor* Actor : PersistentLevel->Actors)
		{
			APlayerController* Controller = Cast<APlayerController>(Actor);
			if (IsValid(Controller) && Controller->IsLocalController())
			{
				Controllers.Add(Controller);
			}
		}
	}
	return Controllers;
}

APlayerController* UWorld::GetFirstPlayerController() const
{
	const TArray<APlayerController*> Controllers = GetPlayerControllers();
	return Controllers.Num() > 0 ? Controllers[0] : nullptr;
}
