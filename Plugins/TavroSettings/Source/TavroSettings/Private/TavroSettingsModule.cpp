// The module's registration and its log category.
#include "Modules/ModuleManager.h"
#include "TavroSettingsLog.h"

DEFINE_LOG_CATEGORY(LogTavroSettings);

IMPLEMENT_MODULE(FDefaultModuleImpl, TavroSettings)
