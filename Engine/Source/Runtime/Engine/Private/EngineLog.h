/*
 * Declares the LogEngine category, which Engine.cpp defines and logs to.
 */
#pragma once

#include "CoreMinimal.h"

DECLARE_LOG_CATEGORY_EXTERN(LogEngine, Log, All);
