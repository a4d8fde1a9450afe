// What widgets and the Blueprint API ask of the runtime for a player's menus.
#pragma once

#include "CoreMinimal.h"

class FZQRuntime;

namespace ZQUI
{
	// True when the runtime's fact of that key is true, else when the value in effect of the
	// setting bound to the key is; false without a runtime or such a setting.
	bool GetBoolSetting(FZQRuntime* Runtime, const FString& Key);
}
