/*
 * Writes the lifecycle calls of engine, game instance, local player and world subsystems to one
 * static journal, so that their order across owners can be read from a single list. Initialize
 * overrides call the base first and then write; Deinitialize overrides write first and then call
 * the base. Entries therefore fall while the subsystem is up.
 */
#include "LifecycleSubsystems.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Subsystems/SubsystemCollection.h"

TArray<FString>& FLifecycleJournal::Get()
{
	static TArray<FString> Entries;
	return Entries;
}

void FLifecycleJournal::Write(const FString& Verb, const UObject* Subsystem, const FString& Detail)
{
	// GetName leaves out the C++ prefix, so the U is put back to make entries match the class
	// names.
	FString Entry = Verb + TEXT(" U") + Subsystem->GetClass()->GetName();
	if (!Detail.IsEmpty())
	{
		Entry += TEXT(" ") + Detail;
	}
	Get().Add(Entry);
}

void UJournalAbstractEngineSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	// The entry names the object's actual class, so this inherited code writes "Initialize
	// UJournalEngineSubsystem" for the concrete subclass.
	FLifecycleJournal::Write(TEXT("Initialize"), this);
}

void UJournalEngineSubsystem::Deinitialize()
{
	FLifecycleJournal::Write(TEXT("Deinitialize"), this);
	Super::Deinitialize();
}

void UJournalMenuSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	FLifecycleJournal::Write(TEXT("Initialize"), this);
}

void UJournalMenuSubsystem::Deinitialize()
{
	FLifecycleJournal::Write(TEXT("Deinitialize"), this);
	Super::Deinitialize();
}

bool UJournalDemoSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	// An outer that is not a game instance gives null here and the subsystem is refused.
	const UGameInstance* GameInstance = Cast<UGameInstance>(Outer);
	return Super::ShouldCreateSubsystem(Outer) && GameInstance && !GameInstance->IsDedicatedServerInstance();
}

void UJournalDemoSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	// This runs the menu subsystem's Initialize inside this one, so its entry comes before the
	// demo's own.
	Menu = Collection.InitializeDependency<UJournalMenuSubsystem>();
	FLifecycleJournal::Write(TEXT("Initialize"), this);
}

void UJournalDemoSubsystem::Deinitialize()
{
	FLifecycleJournal::Write(TEXT("Deinitialize"), this);
	Super::Deinitialize();
}

void UJournalPlayerSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	FLifecycleJournal::Write(TEXT("Initialize"), this, FString::FromInt(GetLocalPlayer()->GetLocalPlayerIndex()));
}

void UJournalPlayerSubsystem::Deinitialize()
{
	// The index is looked up now, so the player must still be in its game's list; otherwise the
	// entry would end in -1.
	FLifecycleJournal::Write(TEXT("Deinitialize"), this, FString::FromInt(GetLocalPlayer()->GetLocalPlayerIndex()));
	Super::Deinitialize();
}

void UJournalPlayerSubsystem::PlayerControllerChanged(APlayerController* NewPlayerController)
{
	Controllers.Add(NewPlayerController);
	FLifecycleJournal::Write(TEXT("ControllerChanged"), this, FString::FromInt(GetLocalPlayer()->GetLocalPlayerIndex()));
}

void UJournalWorldSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	FLifecycleJournal::Write(TEXT("Initialize"), this);
}

void UJournalWorldSubsystem::PostInitialize()
{
	FLifecycleJournal::Write(TEXT("PostInitialize"), this);
}

void UJournalWorldSubsystem::OnWorldBeginPlay(UWorld& InWorld)
{
	// Stored during the call because the world's answer changes afterwards.
	bSawBegunPlay = InWorld.HasBegunPlay();
	FLifecycleJournal::Write(TEXT("BeginPlay"), this);
}

void UJournalWorldSubsystem::Deinitialize()
{
	FLifecycleJournal::Write(TEXT("Deinitialize"), this);
	Super::Deinitialize();
}

bool UJournalEditorWorldSubsystem::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
	// Adds Editor worlds to those the base class accepts; for other types the base still decides.
	return WorldType == EWorldType::Editor || Super::DoesSupportWorldType(WorldType);
}
