// What widgets and the Blueprint API ask of the runtime for a player's menus.
#include "UI/ZQUI.h"

#include "UI/ZQRuntimeLook.h"
#include "ZQValue.h"

namespace ZQUI
{
	bool GetBoolSetting(FZQRuntime* Runtime, const FString& Key)
	{
		if (!Runtime)
		{
			return false;
		}
		if (ZQRuntimeLook::ResolveFact(*Runtime, Key).IsTruthy())
		{
			return true;
		}
		const TOptional<zq::Value> Bound = ZQRuntimeLook::FindBoundSettingValue(*Runtime, Key);
		return Bound.IsSet() && Bound->IsTruthy();
	}
}
