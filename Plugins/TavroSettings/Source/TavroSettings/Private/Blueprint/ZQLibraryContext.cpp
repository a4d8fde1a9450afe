// The local player a Blueprint call's context object stands for: along its owners and outers, else
// the first player of its world, else the first player of the first game world.
#include "Blueprint/ZQLibraryContext.h"

#include "Components/Widget.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"

namespace
{
	// The first local player of the first Game or PIE world that has one.
	ULocalPlayer* FindFirstGamePlayer()
	{
		if (!GEngine)
		{
			return nullptr;
		}
		for (const FWorldContext& Context : GEngine->GetWorldContexts())
		{
			const bool bGame = Context.WorldType == EWorldType::Game || Context.WorldType == EWorldType::PIE;
			if (bGame && Context.OwningGameInstance)
			{
				if (ULocalPlayer* First = Context.OwningGameInstance->GetFirstGamePlayer())
				{
					return First;
				}
			}
		}
		return nullptr;
	}

	// What one object of the walk gives: a player, the end of the walk, or the next object.
	struct FContextStep
	{
		ULocalPlayer* Player = nullptr;
		const UObject* Next = nullptr;
	};

	FContextStep StepFrom(const UObject& Object)
	{
		if (const ULocalPlayer* LocalPlayer = Cast<ULocalPlayer>(&Object))
		{
			return {const_cast<ULocalPlayer*>(LocalPlayer), nullptr};
		}
		if (const APlayerController* Controller = Cast<APlayerController>(&Object))
		{
			return {Controller->GetLocalPlayer(), nullptr};
		}
		if (const UWidget* Widget = Cast<UWidget>(&Object))
		{
			if (ULocalPlayer* Owning = Widget->GetOwningLocalPlayer())
			{
				return {Owning, nullptr};
			}
		}
		if (const APawn* Pawn = Cast<APawn>(&Object))
		{
			if (const APlayerController* Controller = Pawn->GetController<APlayerController>())
			{
				return {Controller->GetLocalPlayer(), nullptr};
			}
		}
		if (const AActor* Actor = Cast<AActor>(&Object))
		{
			if (const AActor* Owner = Actor->GetOwner())
			{
				return {nullptr, Owner};
			}
		}
		return {nullptr, Object.GetOuter()};
	}
}

namespace ZQLibrary
{
	ULocalPlayer* FindLocalPlayer(const UObject* Object)
	{
		if (!Object)
		{
			return nullptr;
		}
		const UObject* Current = Object;
		for (int32 Step = 0; Current && Step < MaxContextSteps; ++Step)
		{
			const FContextStep Found = StepFrom(*Current);
			if (Found.Player)
			{
				return Found.Player;
			}
			Current = Found.Next;
		}
		const UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(Object, EGetWorldErrorMode::ReturnNull) : nullptr;
		const UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
		return GameInstance ? GameInstance->GetFirstGamePlayer() : nullptr;
	}

	ULocalPlayer* ResolveLocalPlayer(const UObject* WorldContextObject, const APlayerController* Player)
	{
		if (ULocalPlayer* Own = Player ? Player->GetLocalPlayer() : nullptr)
		{
			return Own;
		}
		if (ULocalPlayer* Context = FindLocalPlayer(WorldContextObject))
		{
			return Context;
		}
		return FindFirstGamePlayer();
	}
}
