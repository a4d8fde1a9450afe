// The good module's source: its own headers by folder, the engine's public ones, and one the
// compiler alone looks for.
#include "GoodThing.h"

#include "Area/Helper.h"
#include "CoreMinimal.h"

#if PLATFORM_WINDOWS
#include "Windows/WindowsHWrapper.h"
#endif
