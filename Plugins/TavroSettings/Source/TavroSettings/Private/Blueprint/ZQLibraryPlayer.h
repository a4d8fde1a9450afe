// The local player, its player subsystem and the settings runtime that a Blueprint call acts on,
// and the values it reads and writes for that player.
#pragma once

#include "Blueprint/ZQLibraryContext.h"
#include "Blueprint/ZQLibraryPlayerValues.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"
#include "ZQValue.h"

class APlayerController;
class FString;
class FZQRuntime;
class ULocalPlayer;
class UObject;
class UTavroSettingsPlayerSubsystem;

namespace ZQLibrary
{
	// The player subsystem of the player ResolveLocalPlayer finds; null when that player has none.
	UTavroSettingsPlayerSubsystem* FindPlayerSubsystem(const UObject* WorldContextObject, const APlayerController* Player);

	// Every player subsystem of every local player of every world's game instance, in order.
	void ForEachPlayerSubsystem(const TFunctionRef<void(UTavroSettingsPlayerSubsystem&)>& Visit);

	// The settings subsystem's runtime, started first when it can be; null before the engine's
	// subsystem exists or without a runtime.
	TSharedPtr<FZQRuntime> GetRuntime();

	// The current value for the resolved player (the shared one without a player); kind none for an
	// id the model does not declare or without a runtime.
	zq::Value GetSettingCoreValue(const UObject* WorldContextObject, const FString& SettingId, const APlayerController* Player);

	// True unless the runtime refuses the value or there is none. From code, a Confirm or Pending
	// setting takes the value at once; otherwise the setting's apply mode decides, as in the menus.
	bool SetSettingCoreValue(const UObject* WorldContextObject, const FString& SettingId, const zq::Value& Value, const APlayerController* Player,
		bool bFromCode);
}
