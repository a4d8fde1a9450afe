// The order in which a runtime registers the built-in driver categories.
#include "Drivers/ZQBuiltinDrivers.h"

namespace ZQBuiltinDrivers
{
	void RegisterCategories(IZQRuntimeServices& Runtime)
	{
		RegisterDisplay(Runtime);
		RegisterImageTechnology(Runtime);
		RegisterPostProcess(Runtime);
		RegisterAudio(Runtime);
		RegisterInput(Runtime);
		RegisterCamera(Runtime);
		RegisterAccessibility(Runtime);
		RegisterBindingDrivers(Runtime);
		RegisterOverlay(Runtime);
	}
}
