// Display drivers: monitor, window mode, resolution, vsync, frame limit, dynamic resolution, HDR
// and paper white, their option and value providers, and the category's deferred display work.
#include "Drivers/ZQDisplayDrivers.h"
#include "Drivers/ZQDriverValues.h"

#include "Algo/AllOf.h"
#include "Algo/Count.h"
#include "Algo/IndexOf.h"
#include "Drivers/ZQBuiltinDrivers.h"
#include "Drivers/ZQImageQualityResolver.h"
#include "DynamicRHI.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/GameUserSettings.h"
#include "GenericPlatform/GenericApplication.h"
#include "HAL/IConsoleManager.h"
#include "Kismet/KismetSystemLibrary.h"
#include "LegacyScreenPercentageDriver.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "RHI.h"
#include "RenderUtils.h"
#include "Runtime/IZQRuntimeServices.h"
#include "TavroSettingsProjectSettings.h"
#include "UnrealEngine.h"
#include "ZQEngineCompat.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <cmath>

namespace
{
	// Each side of a resolution is at most this many pixels.
	constexpr int32 MaxResolutionSide = 16384;
	// Paper white in nits.
	constexpr float MinPaperWhite = 80.0f;
	constexpr float MaxPaperWhite = 1000.0f;
	// How long the video-mode confirmation waits for the window after the player's answer, in
	// its polls of 0.25 seconds.
	constexpr int32 MaxWindowWaitPolls = 8;

	// Decides in which form the frame limit is read: as text like the option ids for a choice
	// setting, else as a number.
	bool IsChoice(const FZQDriverContext& Context)
	{
		return Context.Setting && Context.Setting->kind == zq::SettingKind::Choice;
	}

	// Halves round up.
	int32 RoundHalfUp(double Number)
	{
		// 59.94 becomes 60 and 59.5 becomes 60, while 59.4 becomes 59.
		return int32(std::floor(Number + 0.5));
	}

	// A monitor without a platform ID is named by its zero-based place in the list, such as "#1".
	// The monitor driver turns that form back into an index, so both must change together, and
	// such an id holds only while the list keeps its order.
	FString MonitorId(const FMonitorInfo& Monitor, int32 Index)
	{
		return Monitor.ID.IsEmpty() ? FString::Printf(TEXT("#%d"), Index) : Monitor.ID;
	}

	// A side of a resolution text: an optional sign, digits and at most one decimal point; the
	// whole part must be 1..MaxResolutionSide.
	bool ParseResolutionSide(const FString& Text, int32& OutSide)
	{
		int32 Index = 0;
		if (Index < Text.Len() && (Text[Index] == TEXT('+') || Text[Index] == TEXT('-')))
		{
			++Index;
		}
		// A minus sign is noted but the scan goes on; the refusal comes after the loop together
		// with the range check.
		const bool bNegative = Index > 0 && Text[0] == TEXT('-');
		bool bAnyDigit = false;
		bool bPoint = false;
		int64 Whole = 0;
		for (; Index < Text.Len(); ++Index)
		{
			const TCHAR Char = Text[Index];
			// A second point matches neither this branch nor the digits and refuses the text.
			// Digits after the first point are checked but not counted: "1920.7" gives 1920, and
			// ".5" leaves the whole part at 0 and is refused.
			if (Char == TEXT('.') && !bPoint)
			{
				bPoint = true;
			}
			else if (Char >= TEXT('0') && Char <= TEXT('9'))
			{
				bAnyDigit = true;
				if (!bPoint)
				{
					// Stops growing past the limit, so no run of digits can overflow.
					Whole = FMath::Min<int64>(Whole * 10 + (Char - TEXT('0')), int64(MaxResolutionSide) + 1);
				}
			}
			else
			{
				return false;
			}
		}
		if (!bAnyDigit || bNegative || Whole < 1 || Whole > MaxResolutionSide)
		{
			return false;
		}
		OutSide = int32(Whole);
		return true;
	}

	// Accepts "1920x1080", "1920 X 1080" and the multiplication sign. The split is at the first x,
	// so in "1920x1080x2" the height is "1080x2" and is refused. A bad height can leave the width
	// already written, so use OutSize only after true.
	bool ParseResolution(const FString& Input, FIntPoint& OutSize)
	{
		FString Text = Input.ToLower().Replace(TEXT("\u00D7"), TEXT("x"));
		FString Width;
		FString Height;
		if (!Text.Split(TEXT("x"), &Width, &Height))
		{
			return false;
		}
		return ParseResolutionSide(Width.TrimStartAndEnd(), OutSize.X) && ParseResolutionSide(Height.TrimStartAndEnd(), OutSize.Y);
	}

	// The result points into the Metrics passed in, so it must not outlive them or be kept across
	// a refill of the monitor list.
	const FMonitorInfo* GameMonitor(const FDisplayMetrics& Metrics)
	{
		const int32 Index = ZQDisplay::FindGameMonitor(Metrics);
		return Metrics.MonitorInfo.IsValidIndex(Index) ? &Metrics.MonitorInfo[Index] : nullptr;
	}

	// The monitor's fullscreen sizes: the RHI's list, at least the UI's minimum height and no larger
	// than the monitor, with the desktop size; each once, larger first.
	void GetFullscreenResolutions(const FMonitorInfo* Monitor, TArray<FIntPoint>& OutResolutions)
	{
		OutResolutions.Reset();
		FScreenResolutionArray Modes;
		if (GDynamicRHI)
		{
			// With a native handle the RHI lists the modes of that display, otherwise its general
			// list. The true argument ignores refresh rates, so that one size does not come once
			// per rate. Without an RHI the list stays empty and only the desktop size can follow.
			if (Monitor && Monitor->NativeHandle)
			{
				GDynamicRHI->RHIGetAvailableResolutionsForDisplay(Modes, true, Monitor->NativeHandle);
			}
			else
			{
				RHIGetAvailableResolutions(Modes, true);
			}
		}
		const int32 MinHeight = GetMinYResolutionForUI();
		// Bounded by the display rectangle of the monitor under the window; without one, unbounded.
		const FIntPoint Bound = Monitor ? FIntPoint(Monitor->DisplayRect.Right - Monitor->DisplayRect.Left, Monitor->DisplayRect.Bottom - Monitor->DisplayRect.Top) : FIntPoint(0, 0);
		const bool bBounded = Bound.X > 0 && Bound.Y > 0;
		for (const FScreenResolutionRHI& Mode : Modes)
		{
			// On a 2560x1440 monitor a 3840x2160 mode is dropped and 1920x1080 stays, provided its
			// height reaches the UI minimum.
			if (int32(Mode.Height) >= MinHeight && (!bBounded || (int32(Mode.Width) <= Bound.X && int32(Mode.Height) <= Bound.Y)))
			{
				OutResolutions.AddUnique(FIntPoint(int32(Mode.Width), int32(Mode.Height)));
			}
		}
		if (Monitor)
		{
			// The desktop size is added without the minimum-height test, so a small monitor still
			// gets its own size as a choice.
			const FIntPoint Desktop = ZQDisplay::GetDesktopSize(*Monitor);
			if (Desktop.X > 0 && Desktop.Y > 0)
			{
				OutResolutions.AddUnique(Desktop);
			}
		}
		ZQDisplay::SortResolutions(OutResolutions);
	}

	void GetResolutionOptions(const IZQRuntimeServices* Runtime, TArray<FZQDriverOption>& OutOptions)
	{
		FDisplayMetrics Metrics;
		ZQDisplay::GetDisplayMetrics(Metrics);
		const FMonitorInfo* Monitor = GameMonitor(Metrics);
		const UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		TArray<FIntPoint> Resolutions;
		// Only a real window uses the windowed sizes; borderless shares the fullscreen list.
		if (Settings && Settings->GetFullscreenMode() == EWindowMode::Windowed)
		{
			ZQDrivers::GetWindowedResolutions(Monitor, Resolutions);
		}
		else
		{
			GetFullscreenResolutions(Monitor, Resolutions);
		}
		if (Settings)
		{
			const FIntPoint Current = Settings->GetScreenResolution();
			// The size in use is listed even if the filters dropped it, so that the current value
			// has an option to match. It is appended at the end, hence the second sort.
			if (Current.X >= 1 && Current.Y >= 1 && !Resolutions.Contains(Current))
			{
				Resolutions.Add(Current);
				ZQDisplay::SortResolutions(Resolutions);
			}
		}
		for (const FIntPoint& Size : Resolutions)
		{
			FZQDriverOption& Option = OutOptions.AddDefaulted_GetRef();
			// The same text form that the resolution driver reads and parses, so an option's id
			// equals the current value when both name one size.
			Option.Id = ZQDisplay::ResolutionId(Size);
			Option.Label = ZQDisplay::FormatResolution(Runtime, Size);
		}
	}

	void GetMonitorOptions(const IZQRuntimeServices* Runtime, TArray<FZQDriverOption>& OutOptions)
	{
		FDisplayMetrics Metrics;
		ZQDisplay::GetDisplayMetrics(Metrics);
		const TArray<FMonitorInfo>& Monitors = Metrics.MonitorInfo;
		auto NameOf = [](const FMonitorInfo& Monitor) { return Monitor.FriendlyName.IsEmpty() ? Monitor.Name : Monitor.FriendlyName; };
		for (int32 Index = 0; Index < Monitors.Num(); ++Index)
		{
			const FString Name = NameOf(Monitors[Index]);
			// The count includes the monitor itself, so more than 1 means that another monitor has
			// the same name.
			const int32 Sharing = Algo::CountIf(Monitors, [&](const FMonitorInfo& Other) { return NameOf(Other) == Name; });
			FZQDriverOption& Option = OutOptions.AddDefaulted_GetRef();
			Option.Id = MonitorId(Monitors[Index], Index);
			// Two monitors called "Screen" become "Screen (1)" and "Screen (2)". The label counts
			// from 1, whereas the "#" ids count from 0.
			Option.Label = Name.IsEmpty() || Sharing > 1
				? FText::Format(ZQDisplay::GetText(Runtime, TEXT("monitor_label"), TEXT("{0} ({1})")), FText::FromString(Name), FText::AsNumber(Index + 1))
				: FText::FromString(Name);
		}
	}

	void GetFrameLimitOptions(const IZQRuntimeServices* Runtime, TArray<FZQDriverOption>& OutOptions)
	{
		// The common limits, joined below by the monitor's refresh rate and the limit in use. A 75
		// Hz monitor gives 30, 60, 75, 90 and so on; a 144 Hz one adds nothing.
		TArray<int32> Limits = {30, 60, 90, 120, 144, 165, 240};
		FDisplayMetrics Metrics;
		ZQDisplay::GetDisplayMetrics(Metrics);
		if (const FMonitorInfo* Monitor = GameMonitor(Metrics))
		{
			const int32 Refresh = ZQDisplay::GetRefreshRate(Monitor);
			if (Refresh > 0)
			{
				Limits.AddUnique(Refresh);
			}
		}
		if (const UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings())
		{
			// Rounded the same way as the frame-limit driver's Read, so a limit of 59.94 matches
			// the option "60".
			const int32 Current = RoundHalfUp(Settings->GetFrameRateLimit());
			if (Current >= 1)
			{
				Limits.AddUnique(Current);
			}
		}
		Limits.Sort();
		const FText Pattern = ZQDisplay::GetText(Runtime, TEXT("fps_label"), TEXT("{0} FPS"));
		for (const int32 Limit : Limits)
		{
			FZQDriverOption& Option = OutOptions.AddDefaulted_GetRef();
			Option.Id = FString::FromInt(Limit);
			Option.Label = FText::Format(Pattern, FText::AsCultureInvariant(FString::FromInt(Limit)));
		}
		// Appended after the sort so that it comes last although its id is 0. The driver stores 0
		// for it, which the engine takes as no limit.
		FZQDriverOption& Unlimited = OutOptions.AddDefaulted_GetRef();
		Unlimited.Id = TEXT("0");
		Unlimited.Label = ZQDisplay::GetText(Runtime, TEXT("unlimited"), TEXT("Unlimited"));
	}

	// After a monitor or window-mode change: a resolution the monitor and mode can show.
	void FitResolution(UGameUserSettings& Settings)
	{
		FDisplayMetrics Metrics;
		ZQDisplay::GetDisplayMetrics(Metrics);
		const FMonitorInfo* Monitor = GameMonitor(Metrics);
		const FIntPoint Current = Settings.GetScreenResolution();
		// Reads the window mode and the monitor under the window as they are now, so callers must
		// set the mode or move the window first.
		switch (Settings.GetFullscreenMode())
		{
		case EWindowMode::Fullscreen:
		{
			TArray<FIntPoint> Resolutions;
			GetFullscreenResolutions(Monitor, Resolutions);
			// A listed size is kept. Otherwise the desktop size is taken, or without a monitor the
			// first entry, which is the largest because the list is sorted. An empty list changes
			// nothing.
			if (Resolutions.Num() > 0 && !Resolutions.Contains(Current))
			{
				Settings.SetScreenResolution(Monitor ? ZQDisplay::GetDesktopSize(*Monitor) : Resolutions[0]);
			}
			break;
		}
		case EWindowMode::Windowed:
		{
			FIntPoint Limit(0, 0);
			if (Monitor)
			{
				const FPlatformRect& Work = Monitor->WorkArea;
				// The work area leaves out space such as the taskbar; where the platform reports
				// an empty one, the desktop size stands in.
				Limit = Work.Right > Work.Left && Work.Bottom > Work.Top ? FIntPoint(Work.Right - Work.Left, Work.Bottom - Work.Top) : ZQDisplay::GetDesktopSize(*Monitor);
			}
			// Both sides must be strictly smaller than the limit. With a work area of 1920x1040,
			// 1600x900 stays, while 1920x1080 and 1920x1000 are replaced.
			const bool bFits = Current.X >= 1 && Current.Y >= 1 && (!Monitor || (Current.X < Limit.X && Current.Y < Limit.Y));
			if (!bFits)
			{
				TArray<FIntPoint> Windowed;
				ZQDrivers::GetWindowedResolutions(Monitor, Windowed);
				if (Windowed.Num() > 0)
				{
					// The list is sorted larger first, so this is the largest convenient size that
					// the work area admits.
					Settings.SetScreenResolution(Windowed[0]);
				}
			}
			break;
		}
		default:
			// Borderless covers the desktop, so the stored size follows the monitor whatever it
			// was before.
			if (Monitor)
			{
				Settings.SetScreenResolution(ZQDisplay::GetDesktopSize(*Monitor));
			}
			break;
		}
	}

	// The command line goes first, and "hdr" wins if both switches are given. Without either, the
	// console variable decides, and a missing variable counts as allowed.
	bool IsHdrAllowedByEngine()
	{
		if (FParse::Param(FCommandLine::Get(), TEXT("hdr")))
		{
			return true;
		}
		if (FParse::Param(FCommandLine::Get(), TEXT("nohdr")))
		{
			return false;
		}
		const IConsoleVariable* Allow = IConsoleManager::Get().FindConsoleVariable(TEXT("r.AllowHDR"));
		return !Allow || Allow->GetInt() != 0;
	}

	// Says whether the project and the engine permit HDR, not whether the display can show it. The
	// drivers ask SupportsHDRDisplayOutput for that separately.
	bool IsHdrAvailable()
	{
		if (const UTavroSettingsProjectSettings* Project = GetDefault<UTavroSettingsProjectSettings>())
		{
			if (Project->DisabledTechnologies.ContainsByPredicate([](const FString& Id) { return Id.Equals(TEXT("hdr"), ESearchCase::IgnoreCase); }))
			{
				return false;
			}
		}
		return IsHdrAllowedByEngine();
	}
}

bool FZQDisplayDriverBase::Apply(const FZQDriverContext& Context, const zq::Value& Value)
{
	// While the runtime says engine values cannot be applied, the answer is true and nothing is
	// changed, so callers do not see a failure. Without a runtime the value is applied.
	return Context.Runtime && !Context.Runtime->CanApplyEngineValues() ? true : ApplyToEngine(Context, Value);
}

// Drops both tickers. The metrics delegate is removed by RemoveHooks, which the monitor driver
// calls on Detach.
FZQDisplayDrivers::~FZQDisplayDrivers()
{
	FTSTicker::RemoveTicker(WorkTicker);
	FTSTicker::RemoveTicker(ConfirmTicker);
}

// Drivers set their flags on the category first and then call this. Calls before the next tick
// find the ticker running and join it, so changing monitor, resolution and vsync together leads to
// one RunWork.
void FZQDisplayDrivers::ScheduleWork()
{
	if (WorkTicker.IsValid())
	{
		return;
	}
	// A weak pointer, so that a waiting ticker neither keeps the category alive nor touches it
	// after it is gone.
	TWeakPtr<FZQDisplayDrivers> WeakThis = AsWeak();
	WorkTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("TavroSettings.DisplayWork"), 0.0f, [WeakThis](float) {
		if (const TSharedPtr<FZQDisplayDrivers> This = WeakThis.Pin())
		{
			// Cleared before the work, so that RunWork does not remove the ticker being executed
			// and new work scheduled meanwhile gets a ticker of its own.
			This->WorkTicker.Reset();
			This->RunWork();
		}
		// False ends the ticker after this one run.
		return false;
	});
}

void FZQDisplayDrivers::RunWork()
{
	// When RunWork is reached other than through the ticker, the waiting ticker goes, because its
	// work is done here.
	FTSTicker::RemoveTicker(WorkTicker);
	WorkTicker.Reset();
	// The flags are copied and cleared before any engine call, so a flag set during those calls
	// belongs to the next run instead of being wiped at the end. Without game user settings the
	// requests are dropped.
	const bool bResolution = bApplyResolution;
	const bool bNonResolution = bApplyNonResolution;
	const bool bSaveNow = bSave;
	const bool bRefresh = bRefreshValues;
	bApplyResolution = bApplyNonResolution = bSave = bRefreshValues = false;
	UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
	if (!Settings)
	{
		return;
	}
	if (bResolution)
	{
		// The false argument keeps command-line resolution overrides from replacing the size just
		// chosen.
		Settings->ApplyResolutionSettings(false);
		// Must be set before scheduling, since without a runtime the confirmation happens inside
		// that call and looks at this flag. The save check below relies on it too.
		bAwaitingVideoModeConfirm = true;
		ScheduleVideoModeConfirmation();
	}
	if (bNonResolution)
	{
		Settings->ApplyNonResolutionSettings();
	}
	// An unconfirmed video mode is saved only once the confirmation poll confirmed it.
	if ((bNonResolution || bSaveNow) && !bAwaitingVideoModeConfirm)
	{
		// If resolution and vsync change in one run, this save is skipped, and the save after the
		// confirmation writes both.
		Settings->SaveSettings();
	}
	// The dynamic-resolution and HDR drivers ask for this reread through bRefreshValues; a
	// resolution change always brings it, since other display values can move with the mode.
	if (IZQRuntimeServices* Runtime = GetRuntime(); Runtime && (bRefresh || bResolution))
	{
		Runtime->RequestEngineValuesReread();
	}
}

void FZQDisplayDrivers::ScheduleVideoModeConfirmation()
{
	// A poll already running also serves a later change: the flag is still set, and the poll
	// confirms the mode in force when it ends.
	if (ConfirmTicker.IsValid())
	{
		return;
	}
	// The flag is cleared first, so one request confirms once. ConfirmVideoMode comes before
	// SaveSettings because it records the current mode as the confirmed one, which is what must
	// reach the saved file.
	auto Confirm = [](FZQDisplayDrivers& Category) {
		if (Category.bAwaitingVideoModeConfirm)
		{
			Category.bAwaitingVideoModeConfirm = false;
			if (UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings())
			{
				Settings->ConfirmVideoMode();
				Settings->SaveSettings();
			}
		}
	};
	// Without a runtime no confirmation can be pending with the player, so the mode is confirmed
	// at once.
	if (!GetRuntime())
	{
		Confirm(*this);
		return;
	}
	WindowWaitPolls = 0;
	TWeakPtr<FZQDisplayDrivers> WeakThis = AsWeak();
	ConfirmTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("TavroSettings.VideoModeConfirmation"), 0.25f, [WeakThis, Confirm](float) {
		const TSharedPtr<FZQDisplayDrivers> This = WeakThis.Pin();
		IZQRuntimeServices* Runtime = This ? This->GetRuntime() : nullptr;
		// With the runtime gone nobody can tell whether the player kept the mode, so the poll ends
		// without confirming.
		if (!Runtime)
		{
			if (This)
			{
				This->ConfirmTicker.Reset();
			}
			return false;
		}
		// The mode is confirmed once the player kept it and the engine has resized the window. A
		// window that never takes the exact size (the desktop, the window manager or a fixed
		// viewport refuse it) must not keep the kept mode from the engine's saved settings.
		if (Runtime->IsAwaitingDisplayConfirmation())
		{
			// The count starts over while the question is open, so the window gets its full
			// waiting time after the answer.
			This->WindowWaitPolls = 0;
			return true;
		}
		// Counts up before comparing: with a limit of 8, polls one to seven after the answer keep
		// waiting and the eighth confirms regardless, about 2 seconds at 0.25 seconds a poll.
		if (ZQEngineCompat::IsGameWindowChangePending() && ++This->WindowWaitPolls < MaxWindowWaitPolls)
		{
			return true;
		}
		// Cleared before confirming, so that a mode change made from here on starts a new poll.
		This->ConfirmTicker.Reset();
		Confirm(*This);
		return false;
	});
}

// Ends the callbacks into this category. The metrics handle is reset even when Slate is already
// shut down and there is nothing to unbind from; Attach binds again only while the handle is
// invalid.
void FZQDisplayDrivers::RemoveHooks()
{
	if (MetricsChangedHandle.IsValid() && FSlateApplication::IsInitialized())
	{
		if (const TSharedPtr<GenericApplication> Platform = FSlateApplication::Get().GetPlatformApplication())
		{
			Platform->OnDisplayMetricsChanged().Remove(MetricsChangedHandle);
		}
	}
	MetricsChangedHandle.Reset();
	FTSTicker::RemoveTicker(WorkTicker);
	WorkTicker.Reset();
	FTSTicker::RemoveTicker(ConfirmTicker);
	ConfirmTicker.Reset();
}

namespace ZQDisplay
{
	// Null before the engine exists, so each caller must be ready to go without settings.
	UGameUserSettings* GetGameUserSettings()
	{
		return GEngine ? GEngine->GetGameUserSettings() : nullptr;
	}

	void GetDisplayMetrics(FDisplayMetrics& OutMetrics)
	{
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().GetInitialDisplayMetrics(OutMetrics);
		}
		else
		{
			FDisplayMetrics::RebuildDisplayMetrics(OutMetrics);
		}
	}

	// Prefers the monitor the game window is on, then the primary one, then the first. INDEX_NONE
	// is left only for an empty list, so callers test the index before using it.
	int32 FindGameMonitor(const FDisplayMetrics& Metrics)
	{
		const int32 Window = ZQEngineCompat::FindWindowMonitorIndex(Metrics);
		if (Metrics.MonitorInfo.IsValidIndex(Window))
		{
			return Window;
		}
		const int32 Primary = Metrics.MonitorInfo.IndexOfByPredicate([](const FMonitorInfo& Monitor) { return Monitor.bIsPrimary; });
		return Primary != INDEX_NONE ? Primary : (Metrics.MonitorInfo.Num() > 0 ? 0 : INDEX_NONE);
	}

	FIntPoint GetDesktopSize(const FMonitorInfo& Monitor)
	{
		const FPlatformRect& Rect = Monitor.DisplayRect;
		const FIntPoint Size(Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
		// An empty display rectangle falls back to the native size, which may itself be 0; callers
		// that list sizes check for that.
		return Size.X > 0 && Size.Y > 0 ? Size : FIntPoint(Monitor.NativeWidth, Monitor.NativeHeight);
	}

	// The highest rate listed for the desktop size: with 1920x1080 at 60 and 144 and 1280x720 at
	// 240 on a 1920x1080 desktop, the answer is 144. The result is above 0 in every case, which
	// the frame-time budget divides by.
	int32 GetRefreshRate(const FMonitorInfo* Monitor)
	{
		if (!Monitor)
		{
			return 60;
		}
		const FIntPoint Desktop = GetDesktopSize(*Monitor);
		FScreenResolutionArray Modes;
		if (GDynamicRHI)
		{
			if (Monitor->NativeHandle)
			{
				// False keeps the refresh rates here, unlike in the resolution list, because they
				// are what is looked for.
				GDynamicRHI->RHIGetAvailableResolutionsForDisplay(Modes, false, Monitor->NativeHandle);
			}
			else
			{
				RHIGetAvailableResolutions(Modes, false);
			}
		}
		int32 Highest = 0;
		for (const FScreenResolutionRHI& Mode : Modes)
		{
			if (int32(Mode.Width) == Desktop.X && int32(Mode.Height) == Desktop.Y)
			{
				Highest = FMath::Max(Highest, int32(Mode.RefreshRate));
			}
		}
		// A listed rate is taken as it is, even 50. Only the platform's own figure, used when no
		// mode matched, is raised to at least 60.
		return Highest > 0 ? Highest : FMath::Max(60, ZQEngineCompat::GetPlatformRefreshRate(Monitor));
	}

	bool IsDynamicResolutionAvailable()
	{
		// Unsupported is the only state that rules it out; a supported but switched-off feature is
		// still available.
		return GEngine && ZQEngineCompat::GetDynamicResolutionStatus(*GEngine) != EDynamicResolutionStatus::Unsupported;
	}

	bool IsDynamicResolutionActive()
	{
		if (!GEngine)
		{
			return false;
		}
		// Asks the engine what is running, while the driver's Read asks the game user settings
		// what was chosen; the two may differ.
		const EDynamicResolutionStatus Status = ZQEngineCompat::GetDynamicResolutionStatus(*GEngine);
		return Status == EDynamicResolutionStatus::Enabled || Status == EDynamicResolutionStatus::DebugForceEnabled;
	}

	FText GetText(const IZQRuntimeServices* Runtime, const TCHAR* Key, const TCHAR* Default)
	{
		// Through the runtime, so that recipes and catalogs can word and translate the labels.
		return Runtime ? Runtime->GetText(Key, Default) : FText::FromString(Default);
	}

	FText FormatResolution(const IZQRuntimeServices* Runtime, FIntPoint Size)
	{
		// Formatted without the culture's digit grouping, so 1920 does not turn into "1,920".
		return FText::Format(GetText(Runtime, TEXT("resolution_label"), TEXT("{0} \u00D7 {1}")), FText::AsCultureInvariant(FString::FromInt(Size.X)),
			FText::AsCultureInvariant(FString::FromInt(Size.Y)));
	}

	// Always a plain "x" and untranslated, since it is stored and parsed back by ParseResolution,
	// unlike the label.
	FString ResolutionId(FIntPoint Size)
	{
		return FString::Printf(TEXT("%dx%d"), Size.X, Size.Y);
	}

	void SortResolutions(TArray<FIntPoint>& Resolutions)
	{
		Resolutions.Sort([](const FIntPoint& A, const FIntPoint& B) {
			// Products are taken in 64 bits so that large sides cannot overflow. Equal areas put
			// the wider one first: 1600x900 and 1440x1000 both have 1,440,000 pixels, and 1600x900
			// leads.
			const int64 PixelsA = int64(A.X) * A.Y;
			const int64 PixelsB = int64(B.X) * B.Y;
			return PixelsA != PixelsB ? PixelsA > PixelsB : A.X > B.X;
		});
	}
}

namespace ZQDrivers
{
	namespace
	{
		// The budget's state for the process: whether the project owns the variable, and the text
		// this routine set last.
		struct FFrameTimeBudgetState
		{
			// Ownership is judged once, on the first sync that gets past the early checks, because
			// later the framework's own write would look like someone else's.
			bool bChecked = false;
			bool bProjectOwned = false;
			// Empty until the first sync completes; an empty text switches off the test for a
			// foreign value.
			FString LastSet;
		};

		FFrameTimeBudgetState& GetFrameTimeBudgetState()
		{
			static FFrameTimeBudgetState State;
			return State;
		}
	}

	// Call it only with the framework's value withdrawn: a value still standing at game override
	// would make the next sync judge the variable project-owned and leave it alone from then on.
	void ResetFrameTimeBudgetState()
	{
		GetFrameTimeBudgetState() = FFrameTimeBudgetState();
	}

	// Keeps the dynamic-resolution frame budget in line with limit, vsync and refresh rate. It
	// reads them from the game user settings, so drivers call it after storing their value, and it
	// does nothing while dynamic resolution is off.
	void SyncFrameTimeBudget()
	{
		const UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		IConsoleVariable* Budget = IConsoleManager::Get().FindConsoleVariable(TEXT("r.DynamicRes.FrameTimeBudget"));
		if (!Settings || !Budget || !Settings->IsDynamicResolutionEnabled())
		{
			return;
		}
		FFrameTimeBudgetState& State = GetFrameTimeBudgetState();
		const uint32 Priority = uint32(Budget->GetFlags()) & ECVF_SetByMask;
		if (!State.bChecked)
		{
			State.bChecked = true;
			// Anything above the constructor's priority was set by configuration or code before
			// the framework touched it, and is respected.
			State.bProjectOwned = Priority > uint32(ECVF_SetByConstructor);
		}
		// A value held above game override, for example from the console, is left in place as
		// well.
		if (State.bProjectOwned || Priority > uint32(ECVF_SetByGameOverride))
		{
			return;
		}
		// A value another system wrote at the framework's priority is its own.
		if (Priority == uint32(ECVF_SetByGameOverride) && !State.LastSet.IsEmpty() && Budget->GetString() != State.LastSet)
		{
			return;
		}
		FDisplayMetrics Metrics;
		ZQDisplay::GetDisplayMetrics(Metrics);
		const int32 MonitorIndex = ZQDisplay::FindGameMonitor(Metrics);
		const double Refresh = ZQDisplay::GetRefreshRate(Metrics.MonitorInfo.IsValidIndex(MonitorIndex) ? &Metrics.MonitorInfo[MonitorIndex] : nullptr);
		const double Limit = Settings->GetFrameRateLimit();
		double Target = Limit;
		if (Limit <= 0.0)
		{
			// Unlimited aims at the refresh rate but at no more than 144: a 165 Hz monitor gives
			// 144 and a budget of 6.94 ms, a 60 Hz one gives 16.67 ms.
			Target = FMath::Min(Refresh, 144.0);
		}
		else if (Settings->IsVSyncEnabled() && Refresh > 0.0)
		{
			// Vsync cannot show more frames than the monitor refreshes: a limit of 120 on a 60 Hz
			// monitor aims at 60, so 16.67 ms. Without vsync the same limit stands and gives 8.33
			// ms.
			Target = FMath::Min(Refresh, Limit);
		}
		if (Target <= 0.0)
		{
			return;
		}
		const FString Text = FString::Printf(TEXT("%.2f"), 1000.0 / Target);
		if (Budget->GetString() != Text)
		{
			ZQDrivers::SetConsoleVariable(TEXT("r.DynamicRes.FrameTimeBudget"), Text, uint32(ECVF_SetByGameOverride));
		}
		// Remembers the text the variable reports, not the one sent, because the next call
		// compares with GetString and a reworded number must not pass for a foreign write.
		State.LastSet = Budget->GetString();
	}

	void GetWindowedResolutions(const FMonitorInfo* Monitor, TArray<FIntPoint>& OutResolutions)
	{
		UKismetSystemLibrary::GetConvenientWindowedResolutions(OutResolutions);
		if (Monitor)
		{
			const FPlatformRect& Work = Monitor->WorkArea;
			const FIntPoint Limit = Work.Right > Work.Left && Work.Bottom > Work.Top ? FIntPoint(Work.Right - Work.Left, Work.Bottom - Work.Top) : ZQDisplay::GetDesktopSize(*Monitor);
			// Sizes equal to the limit stay, so a window filling the work area can be offered.
			// Without a monitor nothing is filtered.
			OutResolutions.RemoveAll([&Limit](const FIntPoint& Size) { return Size.X > Limit.X || Size.Y > Limit.Y; });
		}
		ZQDisplay::SortResolutions(OutResolutions);
	}

	double GetScreenPercentage()
	{
		const IConsoleVariable* Percentage = IConsoleManager::Get().FindConsoleVariable(TEXT("r.ScreenPercentage"));
		// 0 or less means that the engine chooses the scale, so the same heuristic is evaluated
		// below for the current output size.
		if (Percentage && Percentage->GetFloat() > 0.0f)
		{
			return Percentage->GetFloat();
		}
		FStaticResolutionFractionHeuristic Heuristic;
		Heuristic.Settings.PullRunTimeRenderingSettings();
		const FIntPoint Output = GetViewportSize();
		Heuristic.TotalDisplayedPixelCount = Output.X * Output.Y;
		// The heuristic answers a fraction; a result of 0.5 is reported as 50 percent.
		return Heuristic.ResolveResolutionFraction() * 100.0;
	}

	// Tries the live viewport, then the stored settings, then the primary display, and ends at a
	// fixed size, so both sides are at least 1 for every caller.
	FIntPoint GetViewportSize()
	{
		if (GEngine && GEngine->GameViewport)
		{
			FVector2D Size;
			GEngine->GameViewport->GetViewportSize(Size);
			if (Size.X >= 1.0 && Size.Y >= 1.0)
			{
				return FIntPoint(int32(Size.X), int32(Size.Y));
			}
		}
		if (const UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings())
		{
			// In borderless mode the stored resolution is not what is shown, so the desktop size
			// is used.
			const FIntPoint Size = Settings->GetFullscreenMode() == EWindowMode::WindowedFullscreen ? Settings->GetDesktopResolution() : Settings->GetScreenResolution();
			if (Size.X >= 1 && Size.Y >= 1)
			{
				return Size;
			}
		}
		FDisplayMetrics Metrics;
		ZQDisplay::GetDisplayMetrics(Metrics);
		if (Metrics.PrimaryDisplayWidth >= 1 && Metrics.PrimaryDisplayHeight >= 1)
		{
			return FIntPoint(Metrics.PrimaryDisplayWidth, Metrics.PrimaryDisplayHeight);
		}
		return FIntPoint(1920, 1080);
	}
}

namespace ZQCaps
{
	// Runs when the monitor driver attaches and again on each display-metrics change, so facts
	// that depend on connected displays stay current.
	void RegisterDisplay(IZQRuntimeServices& Runtime)
	{
		FDisplayMetrics Metrics;
		ZQDisplay::GetDisplayMetrics(Metrics);
		Runtime.SetFactValue(TEXT("cap.monitors"), zq::Value::FromBool(Metrics.MonitorInfo.Num() > 1));
		Runtime.SetFactValue(TEXT("cap.window_modes"), zq::Value::FromBool(true));
		Runtime.SetFactValue(TEXT("cap.vsync"), zq::Value::FromBool(true));
		const UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		// Stricter than the HDR driver's IsAvailable: the fact also needs a display that supports
		// HDR output now.
		Runtime.SetFactValue(TEXT("cap.hdr"), zq::Value::FromBool(Settings && Settings->SupportsHDRDisplayOutput() && IsHdrAvailable()));
		// Ray tracing counts when the hardware has it and the project turned it on, unless ruled out.
		Runtime.SetFactValue(TEXT("cap.raytracing"), zq::Value::FromBool(ZQDrivers::IsTechnologyAllowed(TEXT("raytracing")) && GRHISupportsRayTracing && IsRayTracingEnabled()));
		Runtime.SetFactValue(TEXT("cap.dynamic_resolution"), zq::Value::FromBool(ZQDisplay::IsDynamicResolutionAvailable()));
		for (const FString& Id : GetAvailableRhis())
		{
			// Only the available ones get a fact; the others are not set to false here.
			Runtime.SetFactValue(TEXT("cap.rhi.") + Id, zq::Value::FromBool(true));
		}
	}
}

class FZQMonitorDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("display.monitor")

	bool IsAvailable(const FZQDriverContext&) const override
	{
		// With a single monitor there is nothing to choose.
		FDisplayMetrics Metrics;
		ZQDisplay::GetDisplayMetrics(Metrics);
		return Metrics.MonitorInfo.Num() > 1;
	}

	zq::Value Read(const FZQDriverContext&) const override
	{
		FDisplayMetrics Metrics;
		ZQDisplay::GetDisplayMetrics(Metrics);
		const int32 Index = ZQDisplay::FindGameMonitor(Metrics);
		// The same id that GetMonitorOptions gives this monitor; without any monitor the value is
		// empty.
		return Metrics.MonitorInfo.IsValidIndex(Index) ? zq::Value::FromString(ZQText::ToStdString(MonitorId(Metrics.MonitorInfo[Index], Index))) : zq::Value();
	}

	bool ApplyToEngine(const FZQDriverContext&, const zq::Value& Value) override
	{
		UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		if (!Settings)
		{
			return false;
		}
		FDisplayMetrics Metrics;
		ZQDisplay::GetDisplayMetrics(Metrics);
		const FString Text = ZQDrivers::ValueToString(Value);
		// Real IDs are tried first, so an ID that happens to begin with "#" is not mistaken for an
		// index.
		int32 Index = Metrics.MonitorInfo.IndexOfByPredicate([&Text](const FMonitorInfo& Monitor) { return !Monitor.ID.IsEmpty() && Monitor.ID.Equals(Text, ESearchCase::IgnoreCase); });
		if (Index == INDEX_NONE && Text.StartsWith(TEXT("#")))
		{
			const FString Digits = Text.Mid(1);
			// At most nine digits keep the number within 32 bits for Atoi. An index beyond the
			// list, such as "#7" with two monitors, is refused by the check below.
			const bool bDecimal = !Digits.IsEmpty() && Digits.Len() <= 9 && Algo::AllOf(Digits, [](TCHAR Char) { return Char >= TEXT('0') && Char <= TEXT('9'); });
			Index = bDecimal ? FCString::Atoi(*Digits) : INDEX_NONE;
		}
		if (!Metrics.MonitorInfo.IsValidIndex(Index))
		{
			return false;
		}
		// The window moves first, because fitting the resolution and syncing the frame budget both
		// look up the monitor the window is on.
		ZQEngineCompat::MoveGameWindowToMonitor(Metrics.MonitorInfo[Index]);
		FitResolution(*Settings);
		ZQDrivers::SyncFrameTimeBudget();
		Category->bApplyResolution = true;
		Category->ScheduleWork();
		return true;
	}

	void GetOptions(const FZQDriverContext& Context, TArray<FZQDriverOption>& OutOptions) const override
	{
		GetMonitorOptions(Context.Runtime, OutOptions);
	}

	void Attach(IZQRuntimeServices& Runtime) override
	{
		ZQCaps::RegisterDisplay(Runtime);
		// The handle lives on the shared category, so attaching again without a detach does not
		// bind a second delegate.
		if (FSlateApplication::IsInitialized() && !Category->MetricsChangedHandle.IsValid())
		{
			if (const TSharedPtr<GenericApplication> Platform = FSlateApplication::Get().GetPlatformApplication())
			{
				// The platform application may outlive the category, so the delegate holds it
				// weakly and checks the runtime as well before using either.
				TWeakPtr<FZQDisplayDrivers> WeakCategory = Category;
				Category->MetricsChangedHandle = Platform->OnDisplayMetricsChanged().AddLambda([WeakCategory](const FDisplayMetrics&) {
					const TSharedPtr<FZQDisplayDrivers> Pinned = WeakCategory.Pin();
					if (IZQRuntimeServices* Live = Pinned ? Pinned->GetRuntime() : nullptr)
					{
						ZQCaps::RegisterDisplay(*Live);
						// Sent after the facts are updated, so that listeners see the new ones.
						Live->OnValuesChanged().Broadcast();
					}
				});
			}
		}
	}

	void Detach(IZQRuntimeServices&) override { Category->RemoveHooks(); }
};

class FZQWindowModeDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("display.window_mode")

	zq::Value Read(const FZQDriverContext&) const override
	{
		const UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		if (!Settings)
		{
			return zq::Value();
		}
		// Any mode other than the two named ones reads as borderless.
		switch (Settings->GetFullscreenMode())
		{
		case EWindowMode::Fullscreen:
			return zq::Value::FromString("fullscreen");
		case EWindowMode::Windowed:
			return zq::Value::FromString("windowed");
		default:
			return zq::Value::FromString("borderless");
		}
	}

	bool ApplyToEngine(const FZQDriverContext&, const zq::Value& Value) override
	{
		UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		const FString Text = ZQDrivers::ValueToString(Value);
		const TCHAR* const Words[] = {TEXT("fullscreen"), TEXT("borderless"), TEXT("windowed")};
		// The comparison ignores case, and an unknown word refuses the value before anything is
		// changed.
		const int32 Mode = Algo::IndexOfByPredicate(Words, [&Text](const TCHAR* Word) { return Text.Equals(Word, ESearchCase::IgnoreCase); });
		if (!Settings || Mode == INDEX_NONE)
		{
			return false;
		}
		// The words are in the engine's order: fullscreen, windowed fullscreen, windowed.
		Settings->SetFullscreenMode(EWindowMode::Type(Mode));
		// Must follow SetFullscreenMode, as the fitting depends on the new mode: going from
		// 1280x720 in a window to borderless stores the desktop size.
		FitResolution(*Settings);
		Category->bApplyResolution = true;
		Category->ScheduleWork();
		return true;
	}

	void GetOptions(const FZQDriverContext& Context, TArray<FZQDriverOption>& OutOptions) const override
	{
		// Each row is the option id, the text key and the default label. The ids must stay equal
		// to the words that Read returns and ApplyToEngine accepts.
		const TCHAR* const Rows[][3] = {{TEXT("fullscreen"), TEXT("window_fullscreen"), TEXT("Fullscreen")}, {TEXT("borderless"), TEXT("window_borderless"), TEXT("Windowed Fullscreen")},
			{TEXT("windowed"), TEXT("window_windowed"), TEXT("Windowed")}};
		for (const auto& Row : Rows)
		{
			FZQDriverOption& Option = OutOptions.AddDefaulted_GetRef();
			Option.Id = Row[0];
			Option.Label = ZQDisplay::GetText(Context.Runtime, Row[1], Row[2]);
		}
	}
};

class FZQResolutionDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("display.resolution")

	zq::Value Read(const FZQDriverContext&) const override
	{
		const UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		if (!Settings)
		{
			return zq::Value();
		}
		// Borderless reports the desktop size, matching what is on screen rather than what is
		// stored.
		const FIntPoint Size = Settings->GetFullscreenMode() == EWindowMode::WindowedFullscreen ? Settings->GetDesktopResolution() : Settings->GetScreenResolution();
		return Size.X >= 1 && Size.Y >= 1 ? zq::Value::FromString(ZQText::ToStdString(ZQDisplay::ResolutionId(Size))) : zq::Value();
	}

	bool ApplyToEngine(const FZQDriverContext&, const zq::Value& Value) override
	{
		UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		FIntPoint Size;
		if (!Settings || !ParseResolution(ZQDrivers::ValueToString(Value), Size))
		{
			return false;
		}
		// Stored as asked, without a check against the monitor's list; only the text form and the
		// side limits were tested.
		Settings->SetScreenResolution(Size);
		Category->bApplyResolution = true;
		Category->ScheduleWork();
		return true;
	}

	FText GetUnavailableReason(const FZQDriverContext& Context) const override
	{
		const UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		// Empty text means there is no reason to show, which is the case in fullscreen and
		// windowed mode.
		return Settings && Settings->GetFullscreenMode() == EWindowMode::WindowedFullscreen
			? ZQDisplay::GetText(Context.Runtime, TEXT("reason_borderless_resolution"), TEXT("Windowed Fullscreen always uses the resolution of your desktop."))
			: FText::GetEmpty();
	}

	void GetOptions(const FZQDriverContext& Context, TArray<FZQDriverOption>& OutOptions) const override
	{
		GetResolutionOptions(Context.Runtime, OutOptions);
	}
};

class FZQVSyncDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("display.vsync")

	zq::Value Read(const FZQDriverContext&) const override
	{
		const UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		return Settings ? zq::Value::FromBool(Settings->IsVSyncEnabled()) : zq::Value();
	}

	bool ApplyToEngine(const FZQDriverContext&, const zq::Value& Value) override
	{
		UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		if (!Settings)
		{
			return false;
		}
		const bool bOn = Value.IsTruthy();
		Settings->SetVSyncEnabled(bOn);
		// The game user settings cannot override a value set above their priority.
		const IConsoleVariable* VSync = IConsoleManager::Get().FindConsoleVariable(TEXT("r.VSync"));
		// From project-setting priority upward the variable is written here as well; below it the
		// settings' own write is enough.
		if (VSync && (uint32(VSync->GetFlags()) & ECVF_SetByMask) >= uint32(ECVF_SetByProjectSetting))
		{
			ZQDrivers::SetConsoleVariable(TEXT("r.VSync"), bOn ? TEXT("1") : TEXT("0"));
		}
		// With a frame limit set, vsync caps the target at the refresh rate, so the budget is
		// worked out again.
		ZQDrivers::SyncFrameTimeBudget();
		Category->bApplyNonResolution = true;
		Category->ScheduleWork();
		return true;
	}
};

class FZQFrameLimitDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("display.frame_limit")

	zq::Value Read(const FZQDriverContext& Context) const override
	{
		const UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		if (!Settings)
		{
			return zq::Value();
		}
		const int32 Limit = RoundHalfUp(Settings->GetFrameRateLimit());
		// For a choice setting the number becomes text such as "60", like the ids from
		// GetFrameLimitOptions; "0" matches the unlimited option.
		return IsChoice(Context) ? zq::Value::FromString(std::to_string(Limit)) : zq::Value::FromNumber(Limit);
	}

	bool ApplyToEngine(const FZQDriverContext&, const zq::Value& Value) override
	{
		UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		if (!Settings)
		{
			return false;
		}
		const double Limit = Value.ToNumber();
		// Zero, negative and non-finite numbers all become 0, the engine's value for no limit.
		Settings->SetFrameRateLimit(std::isfinite(Limit) && Limit > 0.0 ? float(Limit) : 0.0f);
		ZQDrivers::SyncFrameTimeBudget();
		Category->bApplyNonResolution = true;
		Category->ScheduleWork();
		return true;
	}

	void GetOptions(const FZQDriverContext& Context, TArray<FZQDriverOption>& OutOptions) const override
	{
		GetFrameLimitOptions(Context.Runtime, OutOptions);
	}
};

class FZQDynamicResolutionDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("display.dynamic_resolution")

	bool IsAvailable(const FZQDriverContext&) const override { return ZQDisplay::IsDynamicResolutionAvailable(); }
	// Turned on, it is applied again at start even when the engine reports it.
	bool NeedsReapply(const FZQDriverContext&, const zq::Value& Value) const override { return Value.IsTruthy(); }

	zq::Value Read(const FZQDriverContext&) const override
	{
		const UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		return Settings ? zq::Value::FromBool(Settings->IsDynamicResolutionEnabled()) : zq::Value();
	}

	bool ApplyToEngine(const FZQDriverContext&, const zq::Value& Value) override
	{
		UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		if (!Settings)
		{
			return false;
		}
		Settings->SetDynamicResolutionEnabled(Value.IsTruthy());
		// The engine follows the game user settings' choice in operation mode 1.
		ZQDrivers::SetConsoleVariable(TEXT("r.DynamicRes.OperationMode"), TEXT("1"));
		// Only after enabling, because the sync returns early while the settings still say that
		// dynamic resolution is off.
		ZQDrivers::SyncFrameTimeBudget();
		Category->bApplyNonResolution = true;
		Category->bRefreshValues = true;
		Category->ScheduleWork();
		return true;
	}
};

class FZQHdrDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("display.hdr")

	bool IsAvailable(const FZQDriverContext&) const override { return IsHdrAvailable(); }

	FText GetUnavailableReason(const FZQDriverContext& Context) const override
	{
		const UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		return Settings && Settings->SupportsHDRDisplayOutput()
			? FText::GetEmpty()
			: ZQDisplay::GetText(Context.Runtime, TEXT("reason_hdr_display"), TEXT("Requires an HDR display with HDR turned on in the system settings."));
	}

	zq::Value Read(const FZQDriverContext&) const override
	{
		const UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		return Settings ? zq::Value::FromBool(Settings->IsHDREnabled()) : zq::Value();
	}

	bool ApplyToEngine(const FZQDriverContext&, const zq::Value& Value) override
	{
		UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		const bool bOn = Value.IsTruthy();
		// Turning HDR off is accepted on any display, so a player can leave it even after the HDR
		// screen was unplugged.
		if (!Settings || (bOn && (!Settings->SupportsHDRDisplayOutput() || !IsHdrAllowedByEngine())))
		{
			return false;
		}
		Settings->EnableHDRDisplayOutput(bOn, Settings->GetCurrentHDRDisplayNits());
		// The output was already switched above, so the deferred work only has to save and reread.
		Category->bSave = true;
		Category->bRefreshValues = true;
		Category->ScheduleWork();
		// Answers from the resulting state, so a switch that the engine did not carry out is
		// reported as failed.
		return Settings->IsHDREnabled() == bOn;
	}
};

class FZQHdrPaperWhiteDriver final : public FZQDisplayDriverBase
{
public:
	using FZQDisplayDriverBase::FZQDisplayDriverBase;
	ZQ_DRIVER_KEY("display.hdr_paper_white")

	bool IsAvailable(const FZQDriverContext&) const override { return IsHdrAvailable(); }

	FText GetUnavailableReason(const FZQDriverContext& Context) const override
	{
		const UGameUserSettings* Settings = ZQDisplay::GetGameUserSettings();
		// The setting stays listed while HDR is off, with this text telling how to make it usable.
		return Settings && Settings->IsHDREnabled() ? FText::GetEmpty() : ZQDisplay::GetText(Context.Runtime, TEXT("reason_hdr_off"), TEXT("Turn on HDR to adjust this setting."));
	}

	zq::Value Read(const FZQDriverContext&) const override
	{
		return ZQDisplay::GetGameUserSettings() ? zq::Value::FromNumber(ZQEngineCompat::GetHDRPaperWhiteNits()) : zq::Value();
	}

	bool ApplyToEngine(const FZQDriverContext&, const zq::Value& Value) override
	{
		if (!ZQDisplay::GetGameUserSettings())
		{
			return false;
		}
		const double Number = Value.ToNumber();
		// 20 becomes 80 and 5000 becomes 1000. A value that is not finite cannot be clamped
		// meaningfully and takes the minimum.
		const float Nits = std::isfinite(Number) ? FMath::Clamp(float(Number), MinPaperWhite, MaxPaperWhite) : MinPaperWhite;
		ZQEngineCompat::SetHDRPaperWhiteNits(Nits);
		// The console variable is written only where the engine has it; the value itself has
		// already been set above.
		if (IConsoleManager::Get().FindConsoleVariable(TEXT("r.HDR.PaperWhite")))
		{
			ZQDrivers::SetConsoleVariable(TEXT("r.HDR.PaperWhite"), ZQText::ToFString(zq::FormatNumber(Nits)), uint32(ECVF_SetByCode));
		}
		Category->bSave = true;
		Category->ScheduleWork();
		return true;
	}
};

namespace ZQBuiltinDrivers
{
	void RegisterDisplay(IZQRuntimeServices& Runtime)
	{
		// One category object is shared by all these drivers and the quality drivers, so their
		// flags meet in one place and a batch of changes ends in a single RunWork.
		const TSharedRef<FZQDisplayDrivers> Category = MakeShared<FZQDisplayDrivers>(Runtime);
		Runtime.RegisterDriver(MakeShared<FZQMonitorDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQWindowModeDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQResolutionDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQVSyncDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQFrameLimitDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQDynamicResolutionDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQHdrDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQHdrPaperWhiteDriver>(Category));
		ZQQuality::RegisterDrivers(Runtime, Category);

		// The providers reuse the functions behind the drivers' GetOptions, so a setting that
		// names a provider gets the same ids and labels.
		Runtime.RegisterOptionsProvider(FName(TEXT("monitors")), [](IZQRuntimeServices& Owner, const zq::Setting&, TArray<FZQDriverOption>& Out) { GetMonitorOptions(&Owner, Out); });
		Runtime.RegisterOptionsProvider(FName(TEXT("resolutions")), [](IZQRuntimeServices& Owner, const zq::Setting&, TArray<FZQDriverOption>& Out) { GetResolutionOptions(&Owner, Out); });
		Runtime.RegisterOptionsProvider(FName(TEXT("frame_limits")), [](IZQRuntimeServices& Owner, const zq::Setting&, TArray<FZQDriverOption>& Out) { GetFrameLimitOptions(&Owner, Out); });
		ZQQuality::RegisterOptionsProviders(Runtime);
		Runtime.RegisterValueProvider(FName(TEXT("gpu_name")), [](IZQRuntimeServices&) { return FText::FromString(GRHIAdapterName); });
		Runtime.RegisterValueProvider(FName(TEXT("rhi_name")), [](IZQRuntimeServices&) { return ZQQuality::GetCurrentRhiName(); });
		Runtime.RegisterValueProvider(FName(TEXT("render_resolution")), [](IZQRuntimeServices& Owner) {
			// Dynamic resolution changes the render size while the game runs, so a word is shown
			// instead of a number that would soon be wrong.
			if (ZQDisplay::IsDynamicResolutionActive())
			{
				return ZQDisplay::GetText(&Owner, TEXT("render_resolution_dynamic"), TEXT("Dynamic"));
			}
			const FIntPoint Output = ZQDrivers::GetViewportSize();
			const double Scale = ZQDrivers::GetScreenPercentage() / 100.0;
			// 2560x1440 at 67 percent is 1715.2 by 964.8, shown as 1715 by 965. A tiny scale still
			// gives at least 1 on each side.
			const FIntPoint Render(FMath::Max(1, RoundHalfUp(Output.X * Scale)), FMath::Max(1, RoundHalfUp(Output.Y * Scale)));
			return ZQDisplay::FormatResolution(&Owner, Render);
		});
		Runtime.RegisterValueProvider(FName(TEXT("output_resolution")), [](IZQRuntimeServices& Owner) { return ZQDisplay::FormatResolution(&Owner, ZQDrivers::GetViewportSize()); });
		Runtime.RegisterValueProvider(FName(TEXT("vram_total")), [](IZQRuntimeServices& Owner) {
			FTextureMemoryStats Stats;
			RHIGetTextureMemoryStats(Stats);
			// 0 or a negative figure means that the RHI gave no amount. The sign is tested before
			// the cast, which would turn a negative number into a huge one.
			return Stats.DedicatedVideoMemory > 0 ? FText::AsMemory(uint64(Stats.DedicatedVideoMemory)) : ZQDisplay::GetText(&Owner, TEXT("unknown"), TEXT("Unknown"));
		});
	}
}
