// The values a Blueprint call reads and writes for a given local player.
#include "Blueprint/ZQLibraryPlayerValues.h"

#include "Runtime/ZQRuntime.h"
#include "TavroSettingsSubsystem.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace ZQLibrary
{
	zq::Value GetSettingCoreValueForPlayer(const FString& SettingId, ULocalPlayer* Player)
	{
		FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
		if (!Runtime || !Runtime->GetModel().FindSetting(ZQText::ToStdString(SettingId)))
		{
			return zq::Value();
		}
		return Runtime->GetSettingValueForPlayer(SettingId, Player);
	}

	bool SetSettingCoreValueForPlayer(const FString& SettingId, const zq::Value& Value, ULocalPlayer* Player, bool bFromCode)
	{
		FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
		// 3: refused (an undeclared id, a button or info setting, a player who may not change it).
		return Runtime && Runtime->SetSettingValue(SettingId, Value, bFromCode, Player) != 3;
	}
}
