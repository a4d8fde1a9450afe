// The bridge to an optional loading-screen plugin.
#pragma once

namespace ZQLoadingScreen
{
	// Whether the loading-screen bridge is present; the first call prepares it.
	bool IsAvailable();
}
