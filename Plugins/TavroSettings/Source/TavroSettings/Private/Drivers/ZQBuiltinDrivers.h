// The registration functions of the built-in driver categories.
#pragma once

class FZQRuntime;

namespace ZQBuiltinDrivers
{
	void RegisterDisplay(FZQRuntime& Runtime);
	void RegisterImageTechnology(FZQRuntime& Runtime);
	void RegisterPostProcess(FZQRuntime& Runtime);
	void RegisterAudio(FZQRuntime& Runtime);
	void RegisterInput(FZQRuntime& Runtime);
	void RegisterCamera(FZQRuntime& Runtime);
	void RegisterAccessibility(FZQRuntime& Runtime);
	void RegisterBindingDrivers(FZQRuntime& Runtime);
	void RegisterOverlay(FZQRuntime& Runtime);

	// The nine categories in the order every runtime registers them.
	void RegisterCategories(FZQRuntime& Runtime);
}
