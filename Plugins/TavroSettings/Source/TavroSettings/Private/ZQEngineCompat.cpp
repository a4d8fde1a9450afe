// Engine calls the plugin needs that the engine's API reference has no page for: each is reached
// through this one file, so that a release which renames or drops one is mended here alone.
#include "ZQEngineCompat.h"

#include "Application/SlateApplicationBase.h"
#include "AudioDevice.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/UserInterfaceSettings.h"
#include "GameFramework/GameUserSettings.h"
#include "GenericPlatform/GenericApplication.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformApplicationMisc.h"
#include "HAL/PlatformMisc.h"
#include "Misc/App.h"
#include "Rendering/SlateRenderer.h"
#include "UnrealEngine.h"
#include "Widgets/Layout/SSafeZone.h"
#include "Widgets/SWindow.h"

#if PLATFORM_WINDOWS
#include "Windows/WindowsHWrapper.h"
#endif

namespace
{
	// Lives for the whole process: it rises only in ClearViewportCaptureCursor, nothing here
	// resets it, and the increment is a plain one, not atomic.
	int32 ViewportCaptureCursorClears = 0;

	// Looked up by name on each call instead of being cached, so the getter and the setter share
	// one name and both must handle null when the variable is not registered.
	IConsoleVariable* FindPaperWhiteVariable()
	{
		return IConsoleManager::Get().FindConsoleVariable(TEXT("r.HDR.UI.Luminance"));
	}
}

namespace ZQEngineCompat
{
	void ClearViewportCaptureCursor(UGameViewportClient& Client)
	{
		// A client without a viewport is not counted.
		if (Client.GetGameViewport())
		{
			++ViewportCaptureCursorClears;
		}
	}

	int32 GetViewportCaptureCursorClears()
	{
		return ViewportCaptureCursorClears;
	}

	TSharedPtr<SWindow> GetGameWindow()
	{
		// Both pointers are tested because either can be null, for instance in a commandlet; the
		// callers below treat a null window as having no game window.
		return GEngine && GEngine->GameViewport ? GEngine->GameViewport->GetWindow() : nullptr;
	}

	int32 FindWindowMonitorIndex(const FDisplayMetrics& Metrics)
	{
		const TSharedPtr<SWindow> Window = GetGameWindow();
		if (!Window)
		{
			return INDEX_NONE;
		}
		// The centre decides, not the corner: a 1280x720 window at (1800, 100) has its centre at
		// (2440, 460), so with monitors spanning 0..1920 and 1920..3840 it belongs to the second.
		const FVector2D Position = Window->GetPositionInScreen() + Window->GetSizeInScreen() * 0.5;
		return Metrics.MonitorInfo.IndexOfByPredicate([&Position](const FMonitorInfo& Monitor) {
			const FPlatformRect& Rect = Monitor.DisplayRect;
			// Right and bottom edges are exclusive, so a centre at exactly X = 1920 matches only
			// the right-hand one of two adjoining monitors.
			return Position.X >= Rect.Left && Position.X < Rect.Right && Position.Y >= Rect.Top && Position.Y < Rect.Bottom;
		});
	}

	bool IsGameWindowChangePending()
	{
		const TSharedPtr<SWindow> Window = GetGameWindow();
		if (!Window)
		{
			return false;
		}
		const FVector2D Size = Window->GetSizeInScreen();
		// The window reports fractional sizes while GSystemResolution holds integers; without
		// rounding, 1919.6 against 1920 would count as a pending change.
		return FMath::RoundToInt(Size.X) != GSystemResolution.ResX || FMath::RoundToInt(Size.Y) != GSystemResolution.ResY;
	}

	bool MoveGameWindowToMonitor(const FMonitorInfo& Monitor)
	{
		const TSharedPtr<SWindow> Window = GetGameWindow();
		if (!Window)
		{
			return false;
		}
		// A zero or inverted extent on either axis makes the work area unusable.
		const bool bHasWorkArea = Monitor.WorkArea.Right > Monitor.WorkArea.Left && Monitor.WorkArea.Bottom > Monitor.WorkArea.Top;
		const FPlatformRect& Rect = bHasWorkArea ? Monitor.WorkArea : Monitor.DisplayRect;
		// Only the position changes; the window keeps its size.
		Window->MoveWindowTo(FVector2D(Rect.Left, Rect.Top));
		return true;
	}

	float GetHDRPaperWhiteNits()
	{
		const IConsoleVariable* Variable = FindPaperWhiteVariable();
		return Variable ? Variable->GetFloat() : 0.0f;
	}

	void SetHDRPaperWhiteNits(float Nits)
	{
		if (IConsoleVariable* Variable = FindPaperWhiteVariable())
		{
			// The set-by priority matters: a value already set at a higher priority, such as from
			// the console, stays in force. When the variable is missing, nothing is written.
			Variable->Set(*FString::SanitizeFloat(Nits), IConsoleVariable::FSetContext(ECVF_SetByGameSetting, NAME_None));
		}
	}

	int32 GetPlatformRefreshRate(const FMonitorInfo* Monitor)
	{
#if PLATFORM_WINDOWS
		// The monitor's GDI device name, then the frequency of that device's current mode.
		MONITORINFOEXW MonitorInfo = {};
		// Must be set before the call: the size of the extended structure is what tells
		// GetMonitorInfoW to fill szDevice, which is needed below.
		MonitorInfo.cbSize = sizeof(MonitorInfo);
		const POINT At = Monitor ? POINT{LONG(Monitor->DisplayRect.Left), LONG(Monitor->DisplayRect.Top)} : POINT{0, 0};
		// A given monitor that is no longer at its recorded corner yields null, and so 0, instead
		// of the rate of some other monitor. Without one, the origin falls back to the primary
		// monitor.
		const HMONITOR Handle = MonitorFromPoint(At, Monitor ? MONITOR_DEFAULTTONULL : MONITOR_DEFAULTTOPRIMARY);
		if (!Handle || !GetMonitorInfoW(Handle, &MonitorInfo))
		{
			return 0;
		}
		DEVMODEW Mode = {};
		// EnumDisplaySettingsW requires the structure's size to be set beforehand.
		Mode.dmSize = sizeof(Mode);
		if (!EnumDisplaySettingsW(MonitorInfo.szDevice, ENUM_CURRENT_SETTINGS, &Mode))
		{
			return 0;
		}
		// 0 and 1 stand for the hardware's default rate, which the system does not name.
		return Mode.dmDisplayFrequency > 1 ? int32(Mode.dmDisplayFrequency) : 0;
#else
		(void)Monitor;
		return 0;
#endif
	}

	void SetColorVisionDeficiencyType(FSlateRenderer& Renderer, EColorVisionDeficiency Type, int32 Severity, bool bCorrectDeficiency, bool bShowCorrectionWithDeficiency)
	{
		Renderer.SetColorVisionDeficiencyType(Type, Severity, bCorrectDeficiency, bShowCorrectionWithDeficiency);
	}

	TOptional<float> GetGlobalSafeZoneScale()
	{
		return SSafeZone::GetGlobalSafeZoneScale();
	}

	void SetGlobalSafeZoneScale(TOptional<float> Scale)
	{
		// The scale is static to SSafeZone, so it is not tied to one widget or player.
		SSafeZone::SetGlobalSafeZoneScale(Scale);
	}

	bool IsCustomSafeZoneSet(const FSlateApplicationBase& Application)
	{
		return Application.IsCustomSafeZoneSet();
	}

	float GetDPIScaleFactorAtPoint(float X, float Y)
	{
		return FPlatformApplicationMisc::GetDPIScaleFactorAtPoint(X, Y);
	}

	bool IsHighDPIAwarenessEnabled()
	{
		return FPlatformApplicationMisc::IsHighDPIAwarenessEnabled();
	}

	FString GetPrimaryGPUBrand()
	{
		return FPlatformMisc::GetPrimaryGPUBrand();
	}

	bool FindInputDeviceNames(FInputDeviceId, FString& OutFirst, FString& OutSecond)
	{
		// Both outputs are emptied so that a caller reusing its strings finds no names from an
		// earlier device.
		OutFirst.Reset();
		OutSecond.Reset();
		return false;
	}

	bool IsRunningOnSteamDeck()
	{
		// The Deck's APUs, as the screen adapter knows them.
		static const TCHAR* const DeckApus[] = {TEXT("AMD Custom APU 0405"), TEXT("AMD Custom APU 0932")};
		const FString Brand = FPlatformMisc::GetPrimaryGPUBrand();
		for (const TCHAR* Apu : DeckApus)
		{
			// A substring match, so extra text around the APU name in the brand does no harm.
			if (Brand.Contains(Apu, ESearchCase::IgnoreCase))
			{
				return true;
			}
		}
		// Reached only when no brand matched; an unset variable reads as an empty string and gives
		// false.
		return FPlatformMisc::GetEnvironmentVariable(TEXT("SteamDeck")).Equals(TEXT("1"), ESearchCase::IgnoreCase);
	}

	float GetDPIScaleBasedOnSize(const UUserInterfaceSettings& Settings, FIntPoint Size)
	{
		return Settings.GetDPIScaleBasedOnSize(Size);
	}

	void GetResolutionScaleInformationEx(const UGameUserSettings& Settings, float& CurrentScaleNormalized, float& CurrentScaleValue, float& MinScaleValue, float& MaxScaleValue)
	{
		// The last four arguments are outputs, filled by the settings object.
		Settings.GetResolutionScaleInformationEx(CurrentScaleNormalized, CurrentScaleValue, MinScaleValue, MaxScaleValue);
	}

	EDynamicResolutionStatus GetDynamicResolutionStatus(const UEngine& Engine)
	{
		return Engine.GetDynamicResolutionStatus();
	}

	void SetSoundMixClassOverride(FAudioDevice& Device, USoundMix* SoundMix, USoundClass* SoundClass, float Volume, float Pitch, float FadeInTime, bool bApplyToChildren)
	{
		Device.SetSoundMixClassOverride(SoundMix, SoundClass, Volume, Pitch, FadeInTime, bApplyToChildren);
	}

	void ClearSoundMixClassOverride(FAudioDevice& Device, USoundMix* SoundMix, USoundClass* SoundClass, float FadeOutTime)
	{
		// The mix and class must be the pair given to SetSoundMixClassOverride, since the override
		// is kept per pair.
		Device.ClearSoundMixClassOverride(SoundMix, SoundClass, FadeOutTime);
	}

	float GetUnfocusedVolumeMultiplier()
	{
		return FApp::GetUnfocusedVolumeMultiplier();
	}

	void SetUnfocusedVolumeMultiplier(float Multiplier)
	{
		FApp::SetUnfocusedVolumeMultiplier(Multiplier);
	}
}
