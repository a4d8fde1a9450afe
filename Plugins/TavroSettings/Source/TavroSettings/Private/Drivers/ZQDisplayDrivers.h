// Display and graphics drivers: their category object, base class and the display helpers the
// rendering drivers share.
#pragma once

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "Drivers/ZQBuiltinDriver.h"

class UGameUserSettings;
struct FDisplayMetrics;
struct FMonitorInfo;

// What the display and graphics drivers share: the pending display work, which runs once per
// batch (or on the next tick), and the confirmation of the engine's video mode.
class FZQDisplayDrivers : public FZQDrivers, public TSharedFromThis<FZQDisplayDrivers>
{
public:
	using FZQDrivers::FZQDrivers;
	~FZQDisplayDrivers();

	// Display work after a change: window mode, resolution or monitor.
	bool bApplyResolution = false;
	// Vsync, frame limit, dynamic resolution, quality or resolution scale.
	bool bApplyNonResolution = false;
	// HDR, paper white or graphics API: saved by the engine.
	bool bSave = false;
	// Engine values must be read again.
	bool bRefreshValues = false;
	// The engine's video mode changed and is not confirmed yet.
	bool bAwaitingVideoModeConfirm = false;
	// Polls since the player answered in which the window has not taken the new size yet.
	int32 WindowWaitPolls = 0;

	// Runs the display work on the next core tick unless it is already pending.
	void ScheduleWork();
	// The pending display work, at once; also every display driver's FinishApply.
	void RunWork();
	// Confirms and saves the engine's video mode once no display change awaits the player's answer
	// and the window has its new size, or has not taken it within two seconds of the answer (polled
	// every 0.25 s); at once without a live runtime.
	void ScheduleVideoModeConfirmation();
	// Removes the pending work, the poll and the display-metrics subscription.
	void RemoveHooks();

	FTSTicker::FDelegateHandle WorkTicker;
	FTSTicker::FDelegateHandle ConfirmTicker;
	FDelegateHandle MetricsChangedHandle;
};

// Display drivers are kept by the engine's own saved user settings too, and finish the display
// work of their batch.
class FZQDisplayDriverBase : public TZQCategoryDriver<FZQDisplayDrivers>
{
public:
	using TZQCategoryDriver<FZQDisplayDrivers>::TZQCategoryDriver;
	bool IsAvailable(const FZQDriverContext&) const override { return true; }
	bool IsEngineSaved() const override { return true; }
	void FinishApply(IZQRuntimeServices&) override { Category->RunWork(); }
	// A runtime that may not change engine state succeeds without touching the engine.
	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) final;

protected:
	virtual bool ApplyToEngine(const FZQDriverContext& Context, const zq::Value& Value) = 0;
};

namespace ZQDisplay
{
	// The engine's game user settings; null without an engine or without them.
	UGameUserSettings* GetGameUserSettings();
	// The Slate application's display metrics, else freshly rebuilt ones.
	void GetDisplayMetrics(FDisplayMetrics& OutMetrics);
	// The game's monitor: the one holding the game window, else the first primary, else the first;
	// INDEX_NONE without monitors.
	int32 FindGameMonitor(const FDisplayMetrics& Metrics);
	// The display rectangle's size, else the native size.
	FIntPoint GetDesktopSize(const FMonitorInfo& Monitor);
	// The highest refresh rate the RHI lists for the monitor's desktop size, else the platform's
	// (at least 60); 60 without a monitor.
	int32 GetRefreshRate(const FMonitorInfo* Monitor);
	// Whether the engine can change the render resolution, and whether it does now.
	bool IsDynamicResolutionAvailable();
	bool IsDynamicResolutionActive();
	// The English default of a player-facing text.
	FText GetText(const IZQRuntimeServices* Runtime, const TCHAR* Key, const TCHAR* Default);
	// "{0} × {1}" of a size, without digit grouping.
	FText FormatResolution(const IZQRuntimeServices* Runtime, FIntPoint Size);
	// "%dx%d".
	FString ResolutionId(FIntPoint Size);
	// Larger pixel counts first; for equal counts the wider first.
	void SortResolutions(TArray<FIntPoint>& Resolutions);
}

namespace ZQDrivers
{
	// Keeps r.DynamicRes.FrameTimeBudget at the frame-rate target while dynamic resolution is on.
	void SyncFrameTimeBudget();
	// Forgets whether the project owns the budget and what was set last, as a new process would.
	void ResetFrameTimeBudgetState();
	// The convenient windowed sizes that fit the monitor's work area (else display rectangle, else
	// native size; no limit without a monitor), larger first.
	void GetWindowedResolutions(const FMonitorInfo* Monitor, TArray<FIntPoint>& OutResolutions);
	// r.ScreenPercentage when above 0, else the default screen percentage.
	double GetScreenPercentage();
	// The game viewport's size, else the settings' resolution, else the primary display, else 1080p.
	FIntPoint GetViewportSize();
}

namespace ZQCaps
{
	// The graphics API ids whose shader formats the project's Windows target settings list ("dx12"
	// when none), plus the running one unless it is null; each once.
	TArray<FString> GetAvailableRhis();
	// "DirectX 12", "DirectX 11", "Vulkan", "Metal", "OpenGL" for their ids; any other word as it is.
	FText RhiDisplayName(const FString& Word);
	// Publishes the display capability facts.
	void RegisterDisplay(IZQRuntimeServices& Runtime);
}

namespace ZQQuality
{
	// The rendering quality drivers of the category, registered after the display drivers.
	void RegisterDrivers(IZQRuntimeServices& Runtime, const TSharedRef<FZQDisplayDrivers>& Category);
	// The option providers "rhis" and "quality_levels".
	void RegisterOptionsProviders(IZQRuntimeServices& Runtime);
	// The current graphics API id: dx12, dx11, vulkan, metal, opengl or null.
	FString GetCurrentRhiId();
	// Its display name ("DirectX 12"); an id without one is shown as itself.
	FText GetCurrentRhiName();
}
