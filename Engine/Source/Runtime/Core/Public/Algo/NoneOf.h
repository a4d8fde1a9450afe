// Mirrors the engine's Algo/NoneOf.h.
#pragma once

#include "Algo/AnyOf.h"
