#include "StandIn/EngineStandIn.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Misc/CoreDelegates.h"
#include "Misc/Paths.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/ObjectStandIn.h"
#include "UObject/Package.h"

namespace
{
	// Before Core's own reset (order 0), so that the subsystems go down against live core state.
	constexpr int32 EngineResetOrder = -10;

	void RegisterEngineReset()
	{
		static const bool bRegistered = [] {
			StandIn::RegisterWorldReset(TEXT("Engine"), EngineResetOrder, [] { StandIn::StopEngine(); });
			return true;
		}();
		(void)bRegistered;
	}

	UEngine* MakeEngine()
	{
		RegisterEngineReset();
		GEngine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass(), FName(TEXT("GameEngine")));
		GEngine->AddToRoot();
		GEngine->Init(nullptr);
		return GEngine;
	}
}

UEngine* StandIn::StartEngine()
{
	if (!GEngine)
	{
		MakeEngine();
		FCoreDelegates::OnPostEngineInit.Broadcast();
	}
	return GEngine;
}

UGameInstance* StandIn::StartGame(const FGameStartOptions& Options)
{
	const bool bMakeEngine = GEngine == nullptr;
	UEngine* Engine = bMakeEngine ? MakeEngine() : GEngine;

	UClass* GameInstanceClass = Options.GameInstanceClass.Get() ? Options.GameInstanceClass.Get() : UGameInstance::StaticClass();
	UGameInstance* GameInstance = NewObject<UGameInstance>(Engine, GameInstanceClass);
	FWorldContext& Context = Engine->CreateNewWorldContext(Options.WorldType);
	Context.OwningGameInstance = GameInstance;
	GameInstance->SetWorldContext(&Context);

	UWorld* World = FWorldAccess::NewWorld(Options.WorldType, NAME_None, nullptr);
	FWorldAccess::SetNetMode(*World, Options.NetMode);
	World->InitWorld();
	Context.SetCurrentWorld(World);
	World->SetGameInstance(GameInstance);

	GameInstance->Init();
	for (int32 ControllerId = 0; ControllerId < Options.NumLocalPlayers; ++ControllerId)
	{
		FString Error;
		const ULocalPlayer* Player = GameInstance->CreateLocalPlayer(ControllerId, Error, true);
		checkf(Player, TEXT("Cannot create local player %d: %s"), ControllerId, *Error);
	}
	if (bMakeEngine)
	{
		FCoreDelegates::OnPostEngineInit.Broadcast();
	}
	if (Options.bBeginPlay)
	{
		World->BeginPlay();
	}
	return GameInstance;
}

void StandIn::StopEngine()
{
	UEngine* Engine = GEngine;
	if (!Engine)
	{
		return;
	}
	FCoreDelegates::OnEnginePreExit.Broadcast();
	Engine->PreExit();
	FCoreDelegates::OnPreExit.Broadcast();
	GEngine = nullptr;
	Engine->RemoveFromRoot();
	StandIn::DestroyObject(Engine);
}

void StandIn::SetNetMode(UWorld* World, ENetMode NetMode)
{
	check(World);
	FWorldAccess::SetNetMode(*World, NetMode);
}

void StandIn::SetWorldPaused(UWorld* World, bool bPaused)
{
	check(World);
	FWorldAccess::SetPaused(*World, bPaused);
}

UWorld* StandIn::FWorldAccess::NewWorld(EWorldType::Type WorldType, FName WorldName, UPackage* WorldPackage)
{
	FString Name = WorldName.ToString();
	UPackage* Package = WorldPackage;
	if (!Package)
	{
		if (WorldName.IsNone())
		{
			for (int32 Number = 1;; ++Number)
			{
				Name = FString::Printf(TEXT("Untitled_%d"), Number);
				if (!FindPackage(nullptr, *(FString(TEXT("/Temp/")) + Name)))
				{
					break;
				}
			}
		}
		Package = CreatePackage(*(FString(TEXT("/Temp/")) + Name));
	}
	else if (WorldName.IsNone())
	{
		// The world takes its package's short name, as a map's world does.
		Name = FPaths::GetBaseFilename(Package->GetName());
	}
	UWorld* World = NewObject<UWorld>(Package, FName(*Name), RF_Public | RF_Standalone);
	World->WorldType = WorldType;
	// Kept alive until its clean-up, as the engine roots the worlds it makes.
	World->AddToRoot();
	return World;
}

void StandIn::FWorldAccess::SetNetMode(UWorld& World, ENetMode NetMode)
{
	World.NetMode = NetMode;
}

void StandIn::FWorldAccess::SetPaused(UWorld& World, bool bPaused)
{
	World.bPaused = bPaused;
}
