// The settings panel widget. Until the menu widget is hosted here, focusing it does nothing.
#include "TavroSettingsPanel.h"

void UTavroSettingsPanel::FocusPanel()
{
}
