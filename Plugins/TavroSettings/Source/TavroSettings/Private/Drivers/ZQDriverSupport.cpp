// Routines the drivers of every category share: their runtime, the first local player and the
// value of the setting bound to a driver key.
#include "Drivers/ZQBuiltinDriver.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Runtime/IZQRuntimeServices.h"
#include "ZQModel.h"
#include "ZQText.h"

FZQDrivers::FZQDrivers(IZQRuntimeServices& InRuntime) : Runtime(InRuntime.AsWeakServices())
{
}

zq::Value FZQDrivers::FindSettingValueByDriver(const FZQDrivers& Category, const FString& DriverKey)
{
	IZQRuntimeServices* Runtime = Category.GetRuntime();
	if (!Runtime)
	{
		return zq::Value();
	}
	const std::string Key = ZQText::ToStdString(DriverKey);
	for (const zq::Setting& Setting : Runtime->GetModel().settings)
	{
		// Driver bindings only, keys compared byte for byte.
		if (Setting.bind.kind == 1 && Setting.bind.name == Key)
		{
			return Runtime->GetSettingValue(Setting.id).Get(zq::Value());
		}
	}
	return zq::Value();
}

namespace ZQDrivers
{
	bool MayChangeEngine(const FZQDriverContext& Context)
	{
		return Context.Runtime && !Context.Runtime->GetOptions().bCommandlet && Context.Runtime->CanApplyEngineValues();
	}

	ULocalPlayer* GetFirstLocalPlayer()
	{
		if (!GEngine)
		{
			return nullptr;
		}
		for (const FWorldContext& Context : GEngine->GetWorldContexts())
		{
			if (const UGameInstance* GameInstance = Context.OwningGameInstance)
			{
				for (ULocalPlayer* Player : GameInstance->GetLocalPlayers())
				{
					if (Player)
					{
						return Player;
					}
				}
			}
		}
		return nullptr;
	}
}
