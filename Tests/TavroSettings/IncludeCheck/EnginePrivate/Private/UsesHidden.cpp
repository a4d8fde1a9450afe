// A source that includes a private header of the engine.
#include "CoreHidden.h"
