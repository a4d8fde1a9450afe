// The menu controller's facts: the net and game facts of each local player, and the project's
// menu flags.
#include "Flow/ZQMenuController.h"

#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "Flow/ZQMenuFacts.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsSubsystem.h"

namespace
{
	FZQRuntime* FindRuntime()
	{
		const UTavroSettingsSubsystem* Subsystem = UTavroSettingsSubsystem::Get();
		return Subsystem ? Subsystem->GetRuntime().Get() : nullptr;
	}
}

namespace ZQMenuFacts
{
	void SetProjectFlags(FZQRuntime& Runtime)
	{
		const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
		if (ProjectSettings)
		{
			Runtime.SetFactValue(TEXT("project.main_menu"), zq::Value::FromBool(ProjectSettings->bMainMenu));
			Runtime.SetFactValue(TEXT("project.pause_menu"), zq::Value::FromBool(ProjectSettings->bPauseMenu));
		}
	}

	void PublishProjectFlags()
	{
		if (FZQRuntime* Runtime = FindRuntime())
		{
			SetProjectFlags(*Runtime);
		}
	}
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
	FZQRuntime* Runtime = FindRuntime();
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
