// Finding what a Blueprint call acts on: the local player behind a context object, its player
// subsystem, the runtime on demand, and the values read and written for that player.
#include "Blueprint/ZQLibraryPlayer.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsSubsystem.h"
#include "ZQModel.h"
#include "ZQText.h"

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
		FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
		if (!Runtime || !Runtime->GetModel().FindSetting(ZQText::ToStdString(SettingId)))
		{
			return zq::Value();
		}
		return Runtime->GetSettingValueForPlayer(SettingId, ResolveLocalPlayer(WorldContextObject, Player));
	}

	bool SetSettingCoreValue(const UObject* WorldContextObject, const FString& SettingId, const zq::Value& Value, const APlayerController* Player,
		bool bFromCode)
	{
		FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
		// 3: refused (an undeclared id, a button or info setting, a player who may not change it).
		return Runtime && Runtime->SetSettingValue(SettingId, Value, bFromCode, ResolveLocalPlayer(WorldContextObject, Player)) != 3;
	}
}
