// Mirrors the engine's Engine/NetDriver.h: UNetDriver.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "UObject/Object.h"
#include "NetDriver.generated.h"

namespace StandIn
{
	struct FNetAccess;
}

// A network connection of a world: a server's listen socket or a client's link to its server.
UCLASS(Transient)
class ENGINE_API UNetDriver : public UObject
{
	GENERATED_BODY()

public:
	// NAME_GameNetDriver, NAME_PendingNetDriver, or a name of some other driver (beacons, replays).
	FName NetDriverName;

	virtual bool IsServer() const { return bIsServer; }

private:
	friend struct StandIn::FNetAccess;
	bool bIsServer = false;
};
