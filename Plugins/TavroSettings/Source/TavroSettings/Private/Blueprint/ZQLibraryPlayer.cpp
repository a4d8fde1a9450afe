// Finding what a Blueprint call acts on: the player subsystem of the local player behind a context
// object, the runtime on demand, and the values read and written for that player.
#include "Blueprint/ZQLibraryPlayer.h"

#include "Blueprint/ZQLibraryContext.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsSubsystem.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace ZQLibrary
{
	UTavroSettingsPlayerSubsystem* FindPlayerSubsystem(const UObject* WorldContextObject, const APlayerController* Player)
	{
		const ULocalPlayer* LocalPlayer = ResolveLocalPlayer(WorldContextObject, Player);
		return LocalPlayer ? UTavroSettingsPlayerSubsystem::Get(LocalPlayer) : nullptr;
	}

	void ForEachPlayerSubsystem(const TFunctionRef<void(UTavroSettingsPlayerSubsystem&)>& Visit)
	{
		if (!GEngine)
		{
			return;
		}
		for (const FWorldContext& Context : GEngine->GetWorldContexts())
		{
			if (!Context.OwningGameInstance)
			{
				continue;
			}
			// A copy: a visit may close screens, and closing may change the players.
			const TArray<ULocalPlayer*> Players = Context.OwningGameInstance->GetLocalPlayers();
			for (const ULocalPlayer* LocalPlayer : Players)
			{
				if (UTavroSettingsPlayerSubsystem* Subsystem = LocalPlayer ? UTavroSettingsPlayerSubsystem::Get(LocalPlayer) : nullptr)
				{
					Visit(*Subsystem);
				}
			}
		}
	}

	TSharedPtr<FZQRuntime> GetRuntime()
	{
		FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
		return Runtime ? TSharedPtr<FZQRuntime>(Runtime->AsShared()) : nullptr;
	}

	zq::Value GetSettingCoreValue(const UObject* WorldContextObject, const FString& SettingId, const APlayerController* Player)
	{
		return GetSettingCoreValueForPlayer(SettingId, ResolveLocalPlayer(WorldContextObject, Player));
	}

	bool SetSettingCoreValue(const UObject* WorldContextObject, const FString& SettingId, const zq::Value& Value, const APlayerController* Player,
		bool bFromCode)
	{
		return SetSettingCoreValueForPlayer(SettingId, Value, ResolveLocalPlayer(WorldContextObject, Player), bFromCode);
	}
}
