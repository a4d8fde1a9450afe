// The values a Blueprint call reads and writes for a given local player, apart from the context
// resolution, so the player subsystem can serve its own value functions.
#pragma once

#include "ZQValue.h"

class FString;
class ULocalPlayer;

namespace ZQLibrary
{
	// The current value for the player (the shared one for none), the runtime started when it can
	// be; kind none for an id the model does not declare or without a runtime.
	zq::Value GetSettingCoreValueForPlayer(const FString& SettingId, ULocalPlayer* Player);

	// True unless the runtime refuses the value or there is none. From code, a Confirm or Pending
	// setting takes the value at once and leaves a waiting confirmation; otherwise the setting's
	// apply mode decides, as in the menus.
	bool SetSettingCoreValueForPlayer(const FString& SettingId, const zq::Value& Value, ULocalPlayer* Player, bool bFromCode);
}
