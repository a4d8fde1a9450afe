// The screen adapter: detects the screen the menus are shown on and asks the runtime for a new
// screen record whenever the viewport, the display or the screen console variables change.
#pragma once

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "Screen/ZQScreenInfo.h"

class IZQRuntimeServices;

class FZQScreenAdapter
{
public:
	explicit FZQScreenAdapter(IZQRuntimeServices& InRuntime) : Runtime(&InRuntime) {}
	~FZQScreenAdapter();
	FZQScreenAdapter(const FZQScreenAdapter&) = delete;
	FZQScreenAdapter& operator=(const FZQScreenAdapter&) = delete;

	// Follows the display, the viewport and the console variables; the first start of the process
	// also applies the command-line switches. Both idempotent.
	void Start();
	void Stop();
	bool IsStarted() const { return bStarted; }

	FZQDetectedScreen Detect();
	// One screen update on the next tick, however often it is asked within a frame.
	void RequestUpdate();
	// While a menu is open, a move of the game window to another monitor updates the screen.
	void WatchMonitor(bool bMenuOpen);

	// A process that starts over (a test) applies the command-line switches again.
	static void ForgetCommandLineSwitches();

private:
	void ApplyCommandLineSwitches();
	void ProbePlatform();
	// The monitor under the point (the screen's centre without a window) and the safe zone.
	void DetectDisplay(FZQDetectedScreen& Detected, FVector2D& Point, bool bHasWindow);
	static void DetectSafeZone(FZQDetectedScreen& Detected, const struct FDisplayMetrics& Metrics);
	void HandleViewportResized(class FViewport* Viewport, uint32 Unused);
	void HandleDisplayMetricsChanged(const struct FDisplayMetrics& Metrics);

	IZQRuntimeServices* Runtime;
	bool bStarted = false;

	bool bProbed = false;
	bool bSteamDeckGpu = false;
	bool bSteamDeckEnv = false;
	bool bSteamTenfootEnv = false;
	bool bHandheldDevice = false;

	bool bDisplayKindValid = false;
	uint8 CachedDisplayKind = 0;
	int32 LastMonitorIndex = -1;

	FString LastUnknownProfile;

	FDelegateHandle ViewportResizedHandle;
	FDelegateHandle ResolutionChangedHandle;
	FDelegateHandle DisplayMetricsHandle;
	FDelegateHandle ProfileVariableHandle;
	FDelegateHandle OsScaleVariableHandle;
	FTSTicker::FDelegateHandle UpdateTicker;
	FTSTicker::FDelegateHandle MonitorTicker;
};

namespace ZQScreen
{
	// The environment variable equals "1" (SteamDeck, SteamTenfoot).
	bool IsEnvironmentFlagSet(const TCHAR* Name);
	// The monitor's kind at a desktop point from the system's display paths: 1 built-in, 2
	// external, 0 when the system cannot tell.
	uint8 ClassifyDisplayAt(const FVector2D& Point);
}

namespace ZQDrivers
{
	// The monitor under the centre of the game's main window; -1 without a window or monitors.
	int32 GetWindowMonitorIndex();
}
