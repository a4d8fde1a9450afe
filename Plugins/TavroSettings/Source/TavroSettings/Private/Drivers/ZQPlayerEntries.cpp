// The local players the per-player drivers walk when a value is meant for every player.
#include "Drivers/ZQPlayerEntries.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"

namespace ZQDrivers
{
	TArray<ULocalPlayer*> GetAllLocalPlayers()
	{
		TArray<ULocalPlayer*> Players;
		if (!GEngine)
		{
			return Players;
		}
		for (const FWorldContext& Context : GEngine->GetWorldContexts())
		{
			if (const UGameInstance* GameInstance = Context.OwningGameInstance)
			{
				for (ULocalPlayer* Player : GameInstance->GetLocalPlayers())
				{
					if (Player)
					{
						Players.AddUnique(Player);
					}
				}
			}
		}
		return Players;
	}
}
