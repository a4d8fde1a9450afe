// The screen adapter: the screen console variables and switches, the detection of viewport,
// monitor, OS scale, safe zone and handheld signs.
#include "Screen/ZQScreenAdapter.h"

#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/UserInterfaceSettings.h"
#include "Framework/Application/SlateApplication.h"
#include "GenericPlatform/GenericApplication.h"
#include "GenericPlatform/GenericWindow.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformMisc.h"
#include "Misc/CommandLine.h"
#include "Misc/CoreDelegates.h"
#include "Misc/Parse.h"
#include "Runtime/IZQRuntimeServices.h"
#include "Slate/SceneViewport.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "UnrealClient.h"
#include "UnrealEngine.h"
#include "Widgets/SWindow.h"
#include "ZQEngineCompat.h"
#include "ZQModel.h"
#include "ZQText.h"

#if PLATFORM_WINDOWS
#include "Windows/WindowsHWrapper.h"
#endif

#include <cmath>

namespace
{
	// Collects the raw facts about the screen and asks the runtime for a new record when one of
	// them may have changed. Start hooks the console variables, the viewport, the resolution and
	// the display metrics; their handlers end in RequestUpdate, whose one-shot ticker calls the
	// runtime's UpdateScreen, and Detect supplies the facts for that. WatchMonitor adds a check on
	// every tick while a menu is open, and needs Start first. Detect and the watcher share the
	// last monitor index and the cached display kind. The hooks hold a raw pointer to the adapter,
	// so Stop has to remove them before it dies.
	TAutoConsoleVariable<float> CVarScreenOsScale(TEXT("TavroSettings.Screen.OsScale"), 0.0f,
		TEXT("System display scale used by the settings menu (1.5 = 150 %), marked as known; 0 reads the system. Also -ZQOsScale=<value> on the command line."));
	TAutoConsoleVariable<FString> CVarScreenProfile(TEXT("TavroSettings.Screen.Profile"), TEXT("auto"),
		TEXT("Screen profile the settings menu is laid out for: auto (detect), desktop, handheld or tv. Overrides the project and the player. Also -ZQScreenProfile=<value> on the command line."));

	// The priority the command-line switches set the screen variables with.
	const EConsoleVariableFlags SwitchPriority = EConsoleVariableFlags(0x0D000000);

	// Shared by the whole process, so a second adapter does not overwrite a value that was changed
	// on the console since.
	bool bCommandLineSwitchesApplied = false;

	const TCHAR* const SteamDeckGpus[] = {TEXT("AMD Custom APU 0405"), TEXT("AMD Custom APU 0932")};

	FViewport* GetGameViewport()
	{
		return GEngine && GEngine->GameViewport ? GEngine->GameViewport->GetGameViewport() : nullptr;
	}

	// The process's DPI awareness as user32.dll reports it; the engine's own state when the system
	// lacks the calls.
	bool IsPerMonitorDpiAware()
	{
#if PLATFORM_WINDOWS
		using FGetContext = DPI_AWARENESS_CONTEXT (*)();
		using FGetAwareness = DPI_AWARENESS (*)(DPI_AWARENESS_CONTEXT);
		struct FDpiFunctions
		{
			FGetContext GetContext = nullptr;
			FGetAwareness GetAwareness = nullptr;
		};
		// Looked up by name once, at the first call, so a Windows without these functions still
		// runs and takes the engine's answer below.
		static const FDpiFunctions Functions = [] {
			FDpiFunctions Found;
			if (HMODULE User32 = GetModuleHandleW(TEXT("user32.dll")))
			{
				Found.GetContext = reinterpret_cast<FGetContext>(GetProcAddress(User32, "GetThreadDpiAwarenessContext"));
				Found.GetAwareness = reinterpret_cast<FGetAwareness>(GetProcAddress(User32, "GetAwarenessFromDpiAwarenessContext"));
			}
			return Found;
		}();
		if (Functions.GetContext && Functions.GetAwareness)
		{
			// Both versions of the per-monitor context map to this one value, so the contexts need
			// no comparison of their own.
			return Functions.GetAwareness(Functions.GetContext()) == DPI_AWARENESS_PER_MONITOR_AWARE;
		}
#endif
		return ZQEngineCompat::IsHighDPIAwarenessEnabled();
	}

	void RemoveScreenTicker(FTSTicker::FDelegateHandle& Handle)
	{
		if (Handle.IsValid())
		{
			FTSTicker::RemoveTicker(Handle);
			// RequestUpdate and WatchMonitor read a valid handle as "already running", so a
			// removed ticker must leave an empty one behind.
			Handle.Reset();
		}
	}

}

FZQScreenAdapter::~FZQScreenAdapter()
{
	Stop();
	// An update asked for outside Start and Stop must not outlive the adapter either.
	RemoveScreenTicker(UpdateTicker);
}

void FZQScreenAdapter::ForgetCommandLineSwitches()
{
	bCommandLineSwitchesApplied = false;
}

void FZQScreenAdapter::ApplyCommandLineSwitches()
{
	if (bCommandLineSwitchesApplied)
	{
		return;
	}
	bCommandLineSwitchesApplied = true;
	FString Profile;
	if (FParse::Value(FCommandLine::Get(), TEXT("ZQScreenProfile="), Profile) && !Profile.IsEmpty())
	{
		CVarScreenProfile->Set(*Profile, IConsoleVariable::FSetContext(SwitchPriority, NAME_None));
	}
	float OsScale = 0.0f;
	if (FParse::Value(FCommandLine::Get(), TEXT("ZQOsScale="), OsScale))
	{
		// Written as text, so 1.5 becomes "1.5". A switch of 0 makes Detect read the system's
		// scale.
		CVarScreenOsScale->Set(*FString::Printf(TEXT("%g"), OsScale), IConsoleVariable::FSetContext(SwitchPriority, NAME_None));
	}
}

void FZQScreenAdapter::Start()
{
	if (bStarted)
	{
		return;
	}
	bStarted = true;
	// Runs before the handlers below are added, so the switches do not trigger an update of this
	// adapter.
	ApplyCommandLineSwitches();

	ProfileVariableHandle = CVarScreenProfile->OnChangedDelegate().AddLambda([this](IConsoleVariable*) { RequestUpdate(); });
	OsScaleVariableHandle = CVarScreenOsScale->OnChangedDelegate().AddLambda([this](IConsoleVariable*) { RequestUpdate(); });
	ViewportResizedHandle = FViewport::ViewportResizedEvent.AddRaw(this, &FZQScreenAdapter::HandleViewportResized);
	ResolutionChangedHandle = FCoreDelegates::OnSystemResolutionChanged.AddLambda([this](uint32, uint32) { RequestUpdate(); });
	// Without Slate or its platform application the handle stays invalid, and Stop then has
	// nothing to remove.
	if (FSlateApplication::IsInitialized() && FSlateApplication::Get().GetPlatformApplication())
	{
		DisplayMetricsHandle = FSlateApplication::Get().GetPlatformApplication()->OnDisplayMetricsChanged().AddRaw(this, &FZQScreenAdapter::HandleDisplayMetricsChanged);
	}
}

void FZQScreenAdapter::Stop()
{
	if (!bStarted)
	{
		return;
	}
	bStarted = false;
	CVarScreenProfile->OnChangedDelegate().Remove(ProfileVariableHandle);
	CVarScreenOsScale->OnChangedDelegate().Remove(OsScaleVariableHandle);
	FViewport::ViewportResizedEvent.Remove(ViewportResizedHandle);
	FCoreDelegates::OnSystemResolutionChanged.Remove(ResolutionChangedHandle);
	// Slate may have shut down since Start, so it is checked again before its event is touched.
	if (DisplayMetricsHandle.IsValid() && FSlateApplication::IsInitialized() && FSlateApplication::Get().GetPlatformApplication())
	{
		FSlateApplication::Get().GetPlatformApplication()->OnDisplayMetricsChanged().Remove(DisplayMetricsHandle);
	}
	for (FDelegateHandle* Handle : {&ProfileVariableHandle, &OsScaleVariableHandle, &ViewportResizedHandle, &ResolutionChangedHandle, &DisplayMetricsHandle})
	{
		Handle->Reset();
	}
	RemoveScreenTicker(UpdateTicker);
	RemoveScreenTicker(MonitorTicker);
}

void FZQScreenAdapter::HandleViewportResized(FViewport* Viewport, uint32)
{
	// The resize event is shared by all viewports, editor ones included; the game's own is the one
	// that matters here.
	if (Viewport && Viewport == GetGameViewport())
	{
		RequestUpdate();
	}
}

void FZQScreenAdapter::HandleDisplayMetricsChanged(const FDisplayMetrics&)
{
	// The same monitor index may now stand for another display, so the cached kind cannot be kept.
	bDisplayKindValid = false;
	RequestUpdate();
}

void FZQScreenAdapter::RequestUpdate()
{
	// A pending ticker covers this request too: a resize and a resolution change in one frame lead
	// to one update.
	if (UpdateTicker.IsValid())
	{
		return;
	}
	UpdateTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("TavroSettings.ScreenUpdate"), 0.0f, [this](float) {
		// Cleared before the update, so a request made while UpdateScreen runs gets a ticker of
		// its own. Returning false then removes this one.
		UpdateTicker.Reset();
		Runtime->UpdateScreen();
		return false;
	});
}

void FZQScreenAdapter::WatchMonitor(bool bMenuOpen)
{
	if (!bMenuOpen)
	{
		RemoveScreenTicker(MonitorTicker);
		return;
	}
	if (!bStarted || MonitorTicker.IsValid())
	{
		return;
	}
	// The current monitor is the starting point, so opening a menu causes no update by itself.
	LastMonitorIndex = ZQDrivers::GetWindowMonitorIndex();
	MonitorTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("TavroSettings.MonitorWatch"), 0.0f, [this](float) {
		const int32 Index = ZQDrivers::GetWindowMonitorIndex();
		if (Index != LastMonitorIndex)
		{
			// Stored before the update so that the next tick compares with the new monitor. Losing
			// the window gives -1, which counts as a move as well.
			LastMonitorIndex = Index;
			bDisplayKindValid = false;
			Runtime->UpdateScreen();
		}
		return true;
	});
}

void FZQScreenAdapter::ProbePlatform()
{
	// The hardware and environment signs are read at the first Detect and kept for the adapter's
	// life; a later change of the environment variables goes unseen.
	if (bProbed)
	{
		return;
	}
	bProbed = true;
	const FString GpuBrand = ZQEngineCompat::GetPrimaryGPUBrand();
	bSteamDeckGpu = false;
	for (const TCHAR* Gpu : SteamDeckGpus)
	{
		// The brand may hold more than the listed name, so a match anywhere in it counts.
		bSteamDeckGpu |= GpuBrand.Contains(Gpu, ESearchCase::IgnoreCase);
	}
	bSteamDeckEnv = ZQScreen::IsEnvironmentFlagSet(TEXT("SteamDeck"));
	bSteamTenfootEnv = ZQScreen::IsEnvironmentFlagSet(TEXT("SteamTenfoot"));
	bHandheldDevice = FPlatformMisc::IsDeviceGamingHandheld();
}

FZQDetectedScreen FZQScreenAdapter::Detect()
{
	ProbePlatform();
	FZQDetectedScreen Detected;
	Detected.bSteamDeckGpu = bSteamDeckGpu;
	Detected.bSteamDeckEnv = bSteamDeckEnv;
	Detected.bSteamTenfootEnv = bSteamTenfootEnv;
	Detected.bHandheldDevice = bHandheldDevice;

	const FString ProfileText = CVarScreenProfile.GetValueOnGameThread();
	bool bRecognised = false;
	Detected.OverrideProfile = ZQScreen::ParseProfileWord(ProfileText, bRecognised);
	// Detect runs on every update, so the last unknown word is remembered and warned about once; a
	// different unknown word warns again.
	if (!bRecognised && !ProfileText.Equals(LastUnknownProfile, ESearchCase::IgnoreCase))
	{
		LastUnknownProfile = ProfileText;
		UE_LOG(LogTavroSettings, Warning, TEXT("TavroSettings.Screen.Profile: unknown value '%s', read as auto (auto, desktop, handheld or tv)."), *ProfileText);
	}

	const FViewport* Viewport = GetGameViewport();
	const FIntPoint Size = Viewport ? Viewport->GetSizeXY() : FIntPoint(GSystemResolution.ResX, GSystemResolution.ResY);
	// An empty size, as a minimised window can give, leaves the record's default in place.
	if (Size.X > 0 && Size.Y > 0)
	{
		Detected.ViewportPixels = Size;
	}

	FVector2D Point(0.0, 0.0);
	const TSharedPtr<SWindow> Window = ZQEngineCompat::GetGameWindow();
	if (Window)
	{
		// The centre decides which monitor a window belongs to: at (1920, 0) with size 1280x720
		// the point is (2560, 360).
		Point = Window->GetPositionInScreen() + Window->GetSizeInScreen() / 2.0;
		const TSharedPtr<FGenericWindow> NativeWindow = Window->GetNativeWindow();
		Detected.bExclusiveFullscreen = NativeWindow && NativeWindow->GetWindowMode() == EWindowMode::Fullscreen;
	}

	if (FSlateApplication::IsInitialized())
	{
		// Has to come before the scale and display kind below: it moves Point when there is no
		// window and drops the cached kind when the monitor changed.
		DetectDisplay(Detected, Point, Window.IsValid());
	}

	const float OsScaleOverride = CVarScreenOsScale.GetValueOnGameThread();
	if (OsScaleOverride > 0.0f)
	{
		Detected.OsScale = OsScaleOverride;
		Detected.bOsScaleKnown = true;
	}
	else
	{
		Detected.OsScale = ZQEngineCompat::GetDPIScaleFactorAtPoint(float(Point.X), float(Point.Y));
		// The scale counts as known when both the system and the engine report high-DPI awareness
		// and a window gives the point; otherwise it is passed on marked as unknown.
		Detected.bOsScaleKnown = IsPerMonitorDpiAware() && ZQEngineCompat::IsHighDPIAwarenessEnabled() && Window.IsValid();
	}

	// The built-in or external question is asked just for handhelds that the GPU name did not
	// identify. Other machines skip the system query and keep the record's default kind.
	if (bHandheldDevice && !bSteamDeckGpu)
	{
		if (!bDisplayKindValid)
		{
			CachedDisplayKind = ZQScreen::ClassifyDisplayAt(Point);
			bDisplayKindValid = true;
		}
		Detected.DisplayKind = CachedDisplayKind;
	}

	const UUserInterfaceSettings* UserInterface = GetDefault<UUserInterfaceSettings>();
	// Reads ViewportPixels, so it must follow the size detection above.
	Detected.ProjectDpiScale = UserInterface ? ZQEngineCompat::GetDPIScaleBasedOnSize(*UserInterface, Detected.ViewportPixels) : 1.0f;
	return Detected;
}

void FZQScreenAdapter::DetectDisplay(FZQDetectedScreen& Detected, FVector2D& Point, bool bHasWindow)
{
	FDisplayMetrics Metrics;
	FSlateApplication::Get().GetInitialDisplayMetrics(Metrics);
	// An empty monitor list still counts as one display.
	Detected.DisplayCount = FMath::Max(Metrics.MonitorInfo.Num(), 1);
	if (!bHasWindow)
	{
		// A first guess to find a monitor with: a primary display of 1920x1080 gives (960, 540).
		// Once a monitor is found, its own centre replaces the guess.
		Point = FVector2D(Metrics.PrimaryDisplayWidth / 2.0, Metrics.PrimaryDisplayHeight / 2.0);
	}
	const int32 Index = FZQDisplayList{Metrics.MonitorInfo}.FindMonitorAt(Point);
	if (Metrics.MonitorInfo.IsValidIndex(Index))
	{
		const FMonitorInfo& Monitor = Metrics.MonitorInfo[Index];
		Detected.NativeHeight = Monitor.NativeHeight;
		Detected.DisplayHeight = Monitor.DisplayRect.Bottom - Monitor.DisplayRect.Top;
		if (!bHasWindow)
		{
			Point = FVector2D((Monitor.DisplayRect.Left + Monitor.DisplayRect.Right) / 2.0, (Monitor.DisplayRect.Top + Monitor.DisplayRect.Bottom) / 2.0);
		}
		// The watcher compares with this same index, so a move noticed here does not make it ask
		// for a second update.
		if (Index != LastMonitorIndex)
		{
			LastMonitorIndex = Index;
			bDisplayKindValid = false;
		}
	}
	DetectSafeZone(Detected, Metrics);
}

void FZQScreenAdapter::DetectSafeZone(FZQDetectedScreen& Detected, const FDisplayMetrics& Metrics)
{
	const FSlateApplication& Slate = FSlateApplication::Get();
	if (ZQEngineCompat::IsCustomSafeZoneSet(Slate))
	{
		// These values are ratios already and are taken over unchanged.
		const FMargin& Ratio = Slate.GetCustomSafeZone();
		Detected.SafeLeft = Ratio.Left;
		Detected.SafeTop = Ratio.Top;
		Detected.SafeRight = Ratio.Right;
		Detected.SafeBottom = Ratio.Bottom;
	}
	else
	{
		const FVector4& Padding = Metrics.TitleSafePaddingSize;
		const double Width = Metrics.PrimaryDisplayWidth;
		const double Height = Metrics.PrimaryDisplayHeight;
		// Pixels become a share of half the screen: 96 pixels of padding at a width of 1920 give
		// 0.1. X, Y, Z and W hold left, top, right and bottom, and a display without a size gives
		// 0 instead of a division by zero.
		Detected.SafeLeft = Width > 0 ? float(Padding.X * 2.0 / Width) : 0.0f;
		Detected.SafeRight = Width > 0 ? float(Padding.Z * 2.0 / Width) : 0.0f;
		Detected.SafeTop = Height > 0 ? float(Padding.Y * 2.0 / Height) : 0.0f;
		Detected.SafeBottom = Height > 0 ? float(Padding.W * 2.0 / Height) : 0.0f;
	}
	const float DebugRatio = FDisplayMetrics::GetDebugTitleSafeZoneRatio();
	if (std::isfinite(DebugRatio) && DebugRatio > 0.0f)
	{
		for (float* Side : {&Detected.SafeLeft, &Detected.SafeTop, &Detected.SafeRight, &Detected.SafeBottom})
		{
			*Side *= DebugRatio;
		}
	}
}

namespace ZQScreen
{
	bool IsEnvironmentFlagSet(const TCHAR* Name)
	{
		// Just the exact text "1" counts; an unset variable or a word such as "true" reads as
		// false.
		return FPlatformMisc::GetEnvironmentVariable(Name).Equals(TEXT("1"), ESearchCase::IgnoreCase);
	}

	uint8 ClassifyDisplayAt(const FVector2D& Point)
	{
#if PLATFORM_WINDOWS
		const POINT At{LONG(Point.X), LONG(Point.Y)};
		MONITORINFOEXW MonitorInfo = {};
		// The size tells Windows that this is the extended structure; without it the device name
		// needed below would not be filled in.
		MonitorInfo.cbSize = sizeof(MonitorInfo);
		// A point outside all monitors, such as the centre of a window dragged off the desktop,
		// still resolves to the nearest one.
		const HMONITOR Monitor = MonitorFromPoint(At, MONITOR_DEFAULTTONEAREST);
		if (!Monitor || !GetMonitorInfoW(Monitor, &MonitorInfo))
		{
			return 0;
		}
		UINT32 NumPaths = 0;
		UINT32 NumModes = 0;
		if (GetDisplayConfigBufferSizes(QDC_ONLY_ACTIVE_PATHS, &NumPaths, &NumModes) != ERROR_SUCCESS)
		{
			return 0;
		}
		TArray<DISPLAYCONFIG_PATH_INFO> Paths;
		TArray<DISPLAYCONFIG_MODE_INFO> Modes;
		Paths.SetNumZeroed(NumPaths);
		Modes.SetNumZeroed(NumModes);
		// The display setup can change between the size query and this call; the failure that
		// follows is reported as unknown. On success the counts are overwritten with the number of
		// entries really filled.
		if (QueryDisplayConfig(QDC_ONLY_ACTIVE_PATHS, &NumPaths, Paths.GetData(), &NumModes, Modes.GetData(), nullptr) != ERROR_SUCCESS)
		{
			return 0;
		}
		const FString DeviceName(MonitorInfo.szDevice);
		for (UINT32 Index = 0; Index < NumPaths && Index < UINT32(Paths.Num()); ++Index)
		{
			const DISPLAYCONFIG_PATH_INFO& Path = Paths[Index];
			DISPLAYCONFIG_SOURCE_DEVICE_NAME Source = {};
			Source.header.type = DISPLAYCONFIG_DEVICE_INFO_GET_SOURCE_NAME;
			Source.header.size = sizeof(Source);
			// The adapter and source ids together pick the source whose name is asked for, so both
			// must be set before the call.
			Source.header.adapterId = Path.sourceInfo.adapterId;
			Source.header.id = Path.sourceInfo.id;
			if (DisplayConfigGetDeviceInfo(&Source.header) != ERROR_SUCCESS)
			{
				return 0;
			}
			// The GDI device name is what links the monitor found by point to a display path. When
			// mirrored displays share one source, the first path decides the kind.
			if (DeviceName.Equals(FString(Source.viewGdiDeviceName), ESearchCase::IgnoreCase))
			{
				const DISPLAYCONFIG_VIDEO_OUTPUT_TECHNOLOGY Technology = Path.targetInfo.outputTechnology;
				const bool bBuiltIn = Technology == DISPLAYCONFIG_OUTPUT_TECHNOLOGY_INTERNAL || Technology == DISPLAYCONFIG_OUTPUT_TECHNOLOGY_DISPLAYPORT_EMBEDDED
					|| Technology == DISPLAYCONFIG_OUTPUT_TECHNOLOGY_UDI_EMBEDDED;
				return bBuiltIn ? 1 : 2;
			}
		}
#else
		(void)Point;
#endif
		return 0;
	}
}

namespace ZQDrivers
{
	int32 GetWindowMonitorIndex()
	{
		const TSharedPtr<SWindow> Window = ZQEngineCompat::GetGameWindow();
		if (!Window || !FSlateApplication::IsInitialized())
		{
			return INDEX_NONE;
		}
		FDisplayMetrics Metrics;
		FSlateApplication::Get().GetInitialDisplayMetrics(Metrics);
		// Uses the window's centre just as Detect does, so the indices from both places can be
		// compared.
		return FZQDisplayList{Metrics.MonitorInfo}.FindMonitorAt(Window->GetPositionInScreen() + Window->GetSizeInScreen() / 2.0);
	}
}
