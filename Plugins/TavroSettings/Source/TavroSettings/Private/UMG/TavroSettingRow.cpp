// The setting row widget. Until the row widget is hosted here, focusing it does nothing.
#include "TavroSettingRow.h"

void UTavroSettingRow::FocusRow()
{
}
