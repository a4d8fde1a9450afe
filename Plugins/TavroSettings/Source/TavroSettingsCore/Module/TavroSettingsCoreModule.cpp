// The core's registration with the engine's module manager: the one engine-facing file of the
// core, kept outside its portable sources, which include the standard library only.
#include "Modules/ModuleManager.h"

IMPLEMENT_MODULE(FDefaultModuleImpl, TavroSettingsCore)
