// Compile-only: the dynamic resolution status is declared by Engine/Engine.h, as the engine has it.
#include "Engine/Engine.h"

static_assert(EDynamicResolutionStatus::Unsupported != EDynamicResolutionStatus::DebugForceEnabled);
