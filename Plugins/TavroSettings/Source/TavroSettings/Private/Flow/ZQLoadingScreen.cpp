// The bridge to an optional loading-screen plugin. Finding the bridge class arrives with the menu
// flow; until then no bridge is present.
#include "Flow/ZQLoadingScreen.h"

namespace ZQLoadingScreen
{
	bool IsAvailable()
	{
		return false;
	}
}
