// Mirrors the engine's Algo/StableSort.h.
#pragma once

#include "Algo/Sort.h"
