// The module's registration, its start and stop, and its log category.
#include "Modules/ModuleManager.h"
#include "Screens/ZQScreenMakers.h"
#include "Screens/ZQSettingsScreen.h"
#include "Screens/ZQWidgetDialogScreen.h"
#include "TavroSettingsLog.h"

DEFINE_LOG_CATEGORY(LogTavroSettings);

// The players' stacks build the settings screen and project dialogs through the makers this module installs.
class FTavroSettingsModule final : public IModuleInterface
{
public:
	void StartupModule() override
	{
		ZQScreens::InstallSettingsScreenMaker();
		ZQScreens::InstallProjectDialogScreenMaker();
	}
	void ShutdownModule() override
	{
		ZQScreens::SetSettingsScreenMaker(nullptr);
		ZQScreens::SetProjectDialogScreenMaker(nullptr);
	}
};

IMPLEMENT_MODULE(FTavroSettingsModule, TavroSettings)
