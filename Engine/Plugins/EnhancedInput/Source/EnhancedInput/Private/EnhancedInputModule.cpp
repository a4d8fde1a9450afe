// The Enhanced Input module's log category.
#include "EnhancedInputLog.h"

DEFINE_LOG_CATEGORY(LogEnhancedInput);
