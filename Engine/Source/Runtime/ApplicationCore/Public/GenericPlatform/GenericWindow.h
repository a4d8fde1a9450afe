// Mirrors the engine's GenericPlatform/GenericWindow.h: FGenericWindow.
#pragma once

#include "CoreMinimal.h"

namespace EWindowMode
{
	enum Type
	{
		Fullscreen,
		WindowedFullscreen,
		Windowed,
		NumWindowModes
	};
}

// The platform's native window behind a Slate window.
class FGenericWindow
{
public:
	virtual ~FGenericWindow() = default;

	virtual void SetWindowMode(EWindowMode::Type InNewWindowMode) { WindowMode = InNewWindowMode; }
	virtual EWindowMode::Type GetWindowMode() const { return WindowMode; }

private:
	EWindowMode::Type WindowMode = EWindowMode::Windowed;
};
