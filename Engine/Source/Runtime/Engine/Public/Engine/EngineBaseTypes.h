#pragma once

#include "CoreMinimal.h"

// The network role of a world.
enum ENetMode
{
	NM_Standalone,
	NM_DedicatedServer,
	NM_ListenServer,
	NM_Client,
	NM_MAX,
};
