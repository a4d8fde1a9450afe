// The Enhanced Input module's registration and its log category.
#include "EnhancedInputLog.h"
#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY(LogEnhancedInput);

IMPLEMENT_MODULE(FDefaultModuleImpl, EnhancedInput)
