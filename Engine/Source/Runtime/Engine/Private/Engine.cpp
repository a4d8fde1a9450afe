/*
 * Keeps the list of world contexts and answers lookups over it, from a world or a game instance to
 * its context and on to a net driver or first local player. Init settles the viewport client class
 * and brings up the engine subsystems; PreExit takes worlds, contexts and subsystems down again.
 * CreateNewWorldContext and DestroyWorldContext add and remove entries in between. The objects a
 * context points to are reported to the garbage collector by AddReferencedObjects, so a new object
 * pointer in the context needs a line there too.
 */
#include "Engine/Engine.h"

#include "EngineLog.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/NetDriver.h"
#include "Engine/PendingNetGame.h"
#include "Engine/World.h"
#include "Misc/ConfigCacheIni.h"
#include "StandIn/SceneViewStandIn.h"
#include "UObject/SoftObjectPath.h"

DEFINE_LOG_CATEGORY(LogEngine);

UEngine* GEngine = nullptr;

void UEngine::Init(IEngineLoop* InEngineLoop)
{
	(void)InEngineLoop;
	// The project names its viewport client class in the engine's configuration.
	FString ViewportClientClassName;
	// A class that is already set wins, and the configuration is not read then.
	if (!GameViewportClientClass.Get() && GConfig && GConfig->GetString(TEXT("/Script/Engine.Engine"), TEXT("GameViewportClientClassName"), ViewportClientClassName, GEngineIni))
	{
		GameViewportClientClass = FSoftClassPath(ViewportClientClassName).TryLoadClass<UGameViewportClient>();
	}
	// Reached with no class when the setting is absent or its class fails to load; StartGame
	// passes this class to NewObject, so it must not stay null.
	if (!GameViewportClientClass.Get())
	{
		GameViewportClientClass = UGameViewportClient::StaticClass();
	}
	ViewExtensions = StandIn::GetSceneViewExtensions();
	EngineSubsystemCollection.Initialize(this);
	bIsInitialized = true;
}

void UEngine::PreExit()
{
	for (FWorldContext& Context : WorldList)
	{
		// The world is fetched before Shutdown runs, so the same world is cleaned up below even if
		// the shutdown changes the context. The game instance shuts down between the two world
		// steps, while its world is marked as tearing down but not yet cleaned up.
		UWorld* World = Context.World();
		if (World)
		{
			World->BeginTearingDown();
		}
		if (Context.OwningGameInstance)
		{
			Context.OwningGameInstance->Shutdown();
		}
		if (World)
		{
			World->CleanupWorld();
		}
	}
	WorldList.Empty();
	GameViewport = nullptr;
	// The subsystems go down after the contexts, so a world lookup made from their shutdown finds
	// nothing.
	EngineSubsystemCollection.Deinitialize();
	bIsInitialized = false;
}

FWorldContext& UEngine::CreateNewWorldContext(EWorldType::Type WorldType)
{
	// Contexts are allocated one by one and the list holds pointers to them, so the returned
	// reference stays valid when the list grows.
	FWorldContext* Context = new FWorldContext();
	Context->WorldType = WorldType;
	// The counter moves on with each context, so handles do not repeat: at 3 this gives
	// "Context_3" and leaves 4 for the next.
	Context->ContextHandle = FName(*FString::Printf(TEXT("Context_%d"), NextWorldContextHandle++));
	WorldList.Add(Context);
	return *Context;
}

void UEngine::DestroyWorldContext(UWorld* InWorld)
{
	for (int32 Index = 0; Index < WorldList.Num(); ++Index)
	{
		FWorldContext& Context = WorldList[Index];
		if (Context.World() == InWorld)
		{
			// The back pointer is cleared only if it still leads to this context; a game instance
			// that was given another one keeps it.
			if (Context.OwningGameInstance && Context.OwningGameInstance->GetWorldContext() == &Context)
			{
				Context.OwningGameInstance->SetWorldContext(nullptr);
			}
			WorldList.RemoveAt(Index);
			// Leaving at once matters because the removal shifts the entries behind Index.
			return;
		}
	}
}

FWorldContext* UEngine::GetWorldContextFromWorld(const UWorld* InWorld)
{
	// std::as_const selects the const overload; without it this method would call itself forever.
	// Casting the result back is sound because the engine is not const here.
	return const_cast<FWorldContext*>(std::as_const(*this).GetWorldContextFromWorld(InWorld));
}

const FWorldContext* UEngine::GetWorldContextFromWorld(const UWorld* InWorld) const
{
	// Without this check a null world would match a context that has no world set.
	if (!InWorld)
	{
		return nullptr;
	}
	for (const FWorldContext& Context : WorldList)
	{
		if (Context.World() == InWorld)
		{
			return &Context;
		}
	}
	return nullptr;
}

FWorldContext* UEngine::GetWorldContextFromGameInstance(const UGameInstance* GameInstance)
{
	// As with worlds, null must not match a context that has no game instance.
	if (!GameInstance)
	{
		return nullptr;
	}
	for (FWorldContext& Context : WorldList)
	{
		if (Context.OwningGameInstance == GameInstance)
		{
			return &Context;
		}
	}
	return nullptr;
}

// ErrorMode decides only how a missing world is reported. The result is null in that case, unless
// the assertion stops the program first.
UWorld* UEngine::GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const
{
	UWorld* World = Object ? Object->GetWorld() : nullptr;
	if (!World)
	{
		switch (ErrorMode)
		{
		case EGetWorldErrorMode::LogAndReturnNull:
			UE_LOG(LogEngine, Warning, TEXT("No world was found for object (%s) passed in to UEngine::GetWorldFromContextObject()."), Object ? *Object->GetFullName() : TEXT("None"));
			break;
		case EGetWorldErrorMode::Assert:
			checkf(false, TEXT("No world was found for object (%s) passed in to UEngine::GetWorldFromContextObject()."), Object ? *Object->GetFullName() : TEXT("None"));
			break;
		case EGetWorldErrorMode::ReturnNull:
			break;
		}
	}
	return World;
}

void UEngine::BroadcastNetworkFailure(UWorld* World, UNetDriver* NetDriver, ENetworkFailure::Type FailureType, const FString& ErrorString)
{
	NetworkFailureEvent.Broadcast(World, NetDriver, FailureType, ErrorString);
}

void UEngine::BroadcastTravelFailure(UWorld* InWorld, ETravelFailure::Type FailureType, const FString& ErrorString)
{
	TravelFailureEvent.Broadcast(InWorld, FailureType, ErrorString);
}

UNetDriver* UEngine::FindNamedNetDriver(const UWorld* InWorld, FName NetDriverName) const
{
	const FWorldContext* Context = GetWorldContextFromWorld(InWorld);
	if (!Context)
	{
		return nullptr;
	}
	for (const FNamedNetDriver& Named : Context->ActiveNetDrivers)
	{
		// The name is compared with the driver's own NetDriverName, and entries without a driver
		// are skipped. The first match wins.
		if (Named.NetDriver && Named.NetDriver->NetDriverName == NetDriverName)
		{
			return Named.NetDriver;
		}
	}
	return nullptr;
}

ULocalPlayer* UEngine::GetFirstGamePlayer(const UWorld* InWorld) const
{
	const FWorldContext* Context = GetWorldContextFromWorld(InWorld);
	return Context && Context->OwningGameInstance ? Context->OwningGameInstance->GetFirstGamePlayer() : nullptr;
}

void UEngine::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UEngine* This = static_cast<UEngine*>(InThis);
	for (FWorldContext& Context : This->WorldList)
	{
		// Contexts are plain structs, so the collector learns of their object pointers only
		// through these calls.
		Collector.AddReferencedObject(Context.ThisCurrentWorld, This);
		Collector.AddReferencedObject(Context.OwningGameInstance, This);
		Collector.AddReferencedObject(Context.GameViewport, This);
		Collector.AddReferencedObject(Context.PendingNetGame, This);
		for (FNamedNetDriver& Named : Context.ActiveNetDrivers)
		{
			Collector.AddReferencedObject(Named.NetDriver, This);
		}
	}
	Collector.AddReferencedObject(This->GameViewport, This);
}
