// The overlay driver category: the FPS counter's state and its refresh.
#pragma once

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "Drivers/ZQBuiltinDriver.h"
#include "TavroSettingsScreenTypes.h"
#include "UI/ZQFpsDisplay.h"

// What the overlay drivers share: the FPS counter's mode, smoother, ticker and event bindings. The
// counter widgets are recorded (shown, corner, text) until the screen host draws them.
class FZQDriversOverlay : public FZQDrivers
{
public:
	using FZQDrivers::FZQDrivers;
	~FZQDriversOverlay();

	// Takes the counter corner of the project settings; without force only when it changed.
	void ApplyLook(bool bForce);
	// The counter's text from the smoother, by mode; formatted only when the numbers it shows changed.
	void RefreshCounterText();
	// The next refresh formats the text, though its numbers stayed.
	void ForgetCounterText();
	// A counter on every game viewport.
	void ShowCounter();
	// Removes the ticker, unbinds the handlers and removes the counters.
	void Shutdown();
	// Turns the per-frame ticker and the runtime's event handlers on.
	void Start();

	EZQFpsMode Mode = EZQFpsMode::Off;
	FZQFpsSmoother Smoother;
	FTSTicker::FDelegateHandle FrameTicker;
	FDelegateHandle RecipesReloadedHandle;
	FDelegateHandle ChangedHandle;
	FDelegateHandle ValuesChangedHandle;

	bool bCounterShown = false;
	bool bLookApplied = false;
	ETavroScreenCorner Corner = ETavroScreenCorner::TopRight;
	FString CounterText;
	int32 NumForcedLooks = 0;

private:
	// What the counter's text shows: the mode, the rounded frames per second and tenths of a millisecond.
	struct FCounterKey
	{
		EZQFpsMode Mode = EZQFpsMode::Off;
		long long Fps = 0;
		long long FrameTenths = 0;
		bool operator==(const FCounterKey&) const = default;
	};
	FCounterKey CounterKey;
	bool bCounterKeyValid = false;
};
