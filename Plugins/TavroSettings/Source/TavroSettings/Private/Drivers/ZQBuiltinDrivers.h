// The registration functions of the built-in driver categories.
#pragma once

class IZQRuntimeServices;

namespace ZQBuiltinDrivers
{
	void RegisterDisplay(IZQRuntimeServices& Runtime);
	void RegisterImageTechnology(IZQRuntimeServices& Runtime);
	void RegisterPostProcess(IZQRuntimeServices& Runtime);
	void RegisterAudio(IZQRuntimeServices& Runtime);
	void RegisterInput(IZQRuntimeServices& Runtime);
	void RegisterCamera(IZQRuntimeServices& Runtime);
	void RegisterAccessibility(IZQRuntimeServices& Runtime);
	void RegisterBindingDrivers(IZQRuntimeServices& Runtime);
	void RegisterOverlay(IZQRuntimeServices& Runtime);

	// The nine categories in the order every runtime registers them.
	void RegisterCategories(IZQRuntimeServices& Runtime);
}
