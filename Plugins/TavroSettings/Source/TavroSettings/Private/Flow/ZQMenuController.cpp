// The menu controller's facts: the net and game facts of each local player, and the project's
// menu flags.
#include "Flow/ZQMenuController.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Flow/ZQMenuFacts.h"
#include "Flow/ZQTravelFade.h"
#include "Runtime/ZQEngineRuntime.h"
#include "Runtime/ZQRuntime.h"

namespace ZQMenuFacts
{
	void PublishProjectFlags()
	{
		if (FZQRuntime* Runtime = ZQEngineRuntime::Find())
		{
			Runtime->PublishMenuFlags();
		}
	}
}

uint32 FZQMenuController::LoadingScreenStamp = 0;

// A controller that comes or goes changes what a game instance answers: the stamp moves too.
FZQMenuController::FZQMenuController(UGameInstance& InGameInstance) : GameInstance(&InGameInstance), TravelFade(MakeUnique<FZQTravelFade>(InGameInstance))
{
	++LoadingScreenStamp;
}

FZQMenuController::~FZQMenuController()
{
	++LoadingScreenStamp;
}

bool FZQMenuController::SetLoadingScreenShown(bool bShown)
{
	if (bLoadingScreenShown == bShown)
	{
		return false;
	}
	bLoadingScreenShown = bShown;
	++LoadingScreenStamp;
	return true;
}

void FZQMenuController::BindWorldEvents()
{
	ZQMenuFacts::PublishProjectFlags();
}

void FZQMenuController::HandleWorldBeginPlay(const UWorld& World)
{
	if (World.GetGameInstance() == GameInstance.Get())
	{
		NetMode = World.GetNetMode();
	}
}

bool FZQMenuController::UpdatePlayerFacts(ULocalPlayer* Player) const
{
	FZQRuntime* Runtime = ZQEngineRuntime::Find();
	if (!Runtime || !Runtime->FindPlayerStore(Player))
	{
		return false;
	}
	Runtime->SetPlayerFact(Player, TEXT("net.standalone"), zq::Value::FromBool(NetMode == NM_Standalone));
	Runtime->SetPlayerFact(Player, TEXT("net.client"), zq::Value::FromBool(NetMode == NM_Client));
	Runtime->SetPlayerFact(Player, TEXT("net.host"), zq::Value::FromBool(NetMode == NM_ListenServer));
	for (const TPair<FString, bool>& Fact : GameFacts)
	{
		Runtime->SetPlayerFact(Player, TEXT("game.") + Fact.Key, zq::Value::FromBool(Fact.Value));
	}
	return true;
}
