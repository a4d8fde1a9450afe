// The launch plan module's log category.
#pragma once

#include "Logging/LogMacros.h"

DECLARE_LOG_CATEGORY_EXTERN(LogTavroSettingsLaunch, Log, All);
