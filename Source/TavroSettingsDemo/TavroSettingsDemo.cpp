// The demo game's primary module: no start-up code of its own, only its registration and log category.
#include "TavroSettingsDemo.h"

#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY(LogTavroSettingsDemo);

IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, TavroSettingsDemo, "TavroSettingsDemo");
