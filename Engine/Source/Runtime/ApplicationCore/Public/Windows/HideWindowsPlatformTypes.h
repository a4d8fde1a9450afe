// Mirrors the engine's Windows/HideWindowsPlatformTypes.h.
#pragma once

// Ends the region that AllowWindowsPlatformTypes.h began.
