// The local player a Blueprint call's context object stands for: along its outer chain, else the
// first player of the first game world.
#include "Blueprint/ZQLibraryContext.h"

#include "Components/Widget.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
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
			if (bGame && Context.OwningGameInstance && Context.OwningGameInstance->GetLocalPlayers().Num() > 0)
			{
				return Context.OwningGameInstance->GetLocalPlayers()[0];
			}
		}
		return nullptr;
	}
}

namespace ZQLibrary
{
	ULocalPlayer* FindLocalPlayer(const UObject* WorldContextObject)
	{
		const UObject* Object = WorldContextObject;
		for (int32 Step = 0; Object && Step <= 16; ++Step, Object = Object->GetOuter())
		{
			if (const ULocalPlayer* LocalPlayer = Cast<ULocalPlayer>(Object))
			{
				return const_cast<ULocalPlayer*>(LocalPlayer);
			}
			if (const APlayerController* Controller = Cast<APlayerController>(Object))
			{
				if (ULocalPlayer* LocalPlayer = Controller->GetLocalPlayer())
				{
					return LocalPlayer;
				}
			}
			// A widget made for a player lives in the game instance, not in the player.
			if (const UWidget* Widget = Cast<UWidget>(Object))
			{
				if (ULocalPlayer* LocalPlayer = Widget->GetOwningLocalPlayer())
				{
					return LocalPlayer;
				}
			}
		}
		return nullptr;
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
