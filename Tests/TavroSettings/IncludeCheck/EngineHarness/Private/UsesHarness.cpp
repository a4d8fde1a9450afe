// A source that includes the engine's test harness and a stand-in hook.
#include "StandIn/StandInHook.h"
#include "TestHarness.h"
