// The menu flow's facts: the project's menu flags as runtime-wide facts.
#pragma once

#include "CoreMinimal.h"

namespace ZQMenuFacts
{
	// project.main_menu and project.pause_menu from the project settings, on the engine's runtime
	// when there is one.
	void PublishProjectFlags();
}
