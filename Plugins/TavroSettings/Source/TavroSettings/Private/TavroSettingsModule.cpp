// The module's registration, its start and stop, and its log category.
#include "Modules/ModuleManager.h"
#include "Screens/ZQScreenMakers.h"
#include "Screens/ZQSettingsScreen.h"
#include "TavroSettingsLog.h"

DEFINE_LOG_CATEGORY(LogTavroSettings);

// The players' stacks build the settings screen through the maker this module installs.
class FTavroSettingsModule final : public IModuleInterface
{
public:
	void StartupModule() override { ZQScreens::InstallSettingsScreenMaker(); }
	void ShutdownModule() override { ZQScreens::SetSettingsScreenMaker(nullptr); }
};

IMPLEMENT_MODULE(FTavroSettingsModule, TavroSettings)
