// Mirrors the engine's Misc/EnumClassFlags.h.
#pragma once

#include "Templates/UnrealTemplate.h"
