// The menu flows of the running game instances, by game instance.
#include "Flow/ZQMenuFlow.h"

#include "Engine/GameInstance.h"
#include "UObject/WeakObjectPtr.h"

namespace
{
	struct FRegisteredFlow
	{
		TWeakObjectPtr<const UGameInstance> GameInstance;
		IZQMenuFlow* Flow = nullptr;
	};

	// Game thread only, like the controllers themselves; a game has one or two game instances.
	TArray<FRegisteredFlow>& GetRegisteredFlows()
	{
		static TArray<FRegisteredFlow> Flows;
		return Flows;
	}
}

void ZQMenuFlow::Register(const UGameInstance* GameInstance, IZQMenuFlow* Flow)
{
	Unregister(Flow);
	if (GameInstance && Flow)
	{
		GetRegisteredFlows().Add(FRegisteredFlow{GameInstance, Flow});
	}
}

void ZQMenuFlow::Unregister(const IZQMenuFlow* Flow)
{
	GetRegisteredFlows().RemoveAll([Flow](const FRegisteredFlow& Entry) { return Entry.Flow == Flow || !Entry.GameInstance.IsValid(); });
}

IZQMenuFlow* ZQMenuFlow::Find(const UGameInstance* GameInstance)
{
	if (!GameInstance)
	{
		return nullptr;
	}
	for (const FRegisteredFlow& Entry : GetRegisteredFlows())
	{
		if (Entry.GameInstance.Get() == GameInstance)
		{
			return Entry.Flow;
		}
	}
	return nullptr;
}
