// Mirrors the engine's Windows/AllowWindowsPlatformTypes.h.
#pragma once

// Windows types may be used freely between this header and HideWindowsPlatformTypes.h.
