/*
 * Holds the player's video and quality choices and hands them to console variables, the
 * scalability system and the engine. The resolution, window mode and quality setters change fields
 * only; their values take effect when ApplySettings, or the half of it that covers them, runs.
 * Confirming and reverting a video mode copy between the current fields and a last confirmed set.
 * Alongside the settings, a table counts calls per settings object and a global remembers which
 * monitor the last resolution change found; both are cleared by registered world resets.
 */
#include "GameFramework/GameUserSettings.h"

#include "CoreGlobals.h"
#include "Engine/Engine.h"
#include "EngineLog.h"
#include "Engine/GameViewportClient.h"
#include "GenericPlatform/GenericApplication.h"
#include "HAL/IConsoleManager.h"
#include "Misc/ConfigCacheIni.h"
#include "RHI.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/GameUserSettingsStandIn.h"
#include "UnrealEngine.h"
#include "Widgets/SWindow.h"

namespace
{
	// The table is a local static, so it is built on first use and does not depend on the order in
	// which globals are initialized. The second static registers the reset once, on that same
	// first call.
	TMap<const UGameUserSettings*, StandIn::FGameUserSettingsCalls>& CallTable()
	{
		static TMap<const UGameUserSettings*, StandIn::FGameUserSettingsCalls> Table;
		static const bool bResetRegistered = [] {
			StandIn::RegisterWorldReset(TEXT("GameUserSettings"), 10, [] { Table.Empty(); });
			return true;
		}();
		(void)bResetRegistered;
		return Table;
	}

	// Adds an entry of default counts for a settings object not seen before. The reference holds
	// only until the table next grows, loses the entry or is emptied, so use it at once and do not
	// store it.
	StandIn::FGameUserSettingsCalls& CallsOf(const UGameUserSettings* Settings)
	{
		return CallTable().FindOrAdd(Settings);
	}

	void SetVariable(const TCHAR* Name, const FString& Value, EConsoleVariableFlags SetBy)
	{
		// A name that no variable is registered under is skipped silently. The console manager
		// weighs SetBy against the priority that last set the variable, so a value typed into the
		// console outranks one sent with ECVF_SetByGameSetting.
		if (IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name))
		{
			Variable->Set(*Value, IConsoleVariable::FSetContext(SetBy, NAME_None));
		}
	}

	int32 ClampToLevels(int32 Value, int32 Scalability::FQualityLevels::*Group)
	{
		// The member pointer picks the same group out of the struct of level counts. Levels start
		// at 0, so the highest is the count minus one: with 5 levels, 7 becomes 4 and -2 becomes
		// 0.
		return FMath::Clamp(Value, 0, Scalability::GetQualityLevelCounts().*Group - 1);
	}

	// The monitor that holds the game window's position, else the primary one, else the first.
	int32 WindowMonitorIndex(const FDisplayMetrics& Metrics)
	{
		const TArray<FMonitorInfo>& Monitors = Metrics.MonitorInfo;
		const TSharedPtr<SWindow> Window = GEngine && GEngine->GameViewport ? GEngine->GameViewport->GetWindow() : nullptr;
		int32 Index = INDEX_NONE;
		if (Window)
		{
			const FVector2D Position = Window->GetPositionInScreen();
			Index = Monitors.IndexOfByPredicate([&Position](const FMonitorInfo& Monitor) {
				const FPlatformRect& Rect = Monitor.DisplayRect;
				// Right and Bottom are exclusive, so a point on a shared edge belongs to one
				// monitor only. With monitors spanning 0 to 1920 and 1920 to 3840, X = 1920 is on
				// the second.
				return Position.X >= Rect.Left && Position.X < Rect.Right && Position.Y >= Rect.Top && Position.Y < Rect.Bottom;
			});
		}
		// Reached both when there is no window and when its position lies on none of the monitors.
		if (Index == INDEX_NONE)
		{
			Index = Monitors.IndexOfByPredicate([](const FMonitorInfo& Monitor) { return Monitor.bIsPrimary; });
		}
		// INDEX_NONE is returned only when the list of monitors is empty, so callers must check
		// the index before using it.
		return Index == INDEX_NONE && Monitors.Num() > 0 ? 0 : Index;
	}

	// One value for the whole process, not one per settings object: ApplyResolutionSettings writes
	// it and StandIn::GetWindowMonitorIndex reads it.
	int32 GWindowMonitorIndex = INDEX_NONE;
	// The constant exists so that its initializer runs, which registers the reset while globals
	// are being set up.
	const bool bWindowMonitorResetRegistered = [] {
		StandIn::RegisterWorldReset(TEXT("GameUserSettings.Window"), 10, [] { GWindowMonitorIndex = INDEX_NONE; });
		return true;
	}();
}

UGameUserSettings::UGameUserSettings(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	// The table is keyed by address, and a new object can be placed where a destroyed one was.
	// Removing the entry keeps it from inheriting the old counts.
	CallTable().Remove(this);
}

UGameUserSettings* UGameUserSettings::GetGameUserSettings()
{
	return GEngine ? GEngine->GetGameUserSettings() : nullptr;
}

void UGameUserSettings::ApplySettings(bool bCheckForCommandLineOverrides)
{
	++CallsOf(this).ApplySettings;
	ApplyResolutionSettings(bCheckForCommandLineOverrides);
	ApplyNonResolutionSettings();
	// Saving comes last so that it writes what applying settled on, such as an HDR flag turned off
	// for lack of support.
	SaveSettings();
}

void UGameUserSettings::ApplyResolutionSettings(bool bCheckForCommandLineOverrides)
{
	(void)bCheckForCommandLineOverrides;
	++CallsOf(this).ApplyResolutionSettings;
	FDisplayMetrics Metrics;
	// Measured afresh on each call, because monitors can be plugged in, removed or rearranged
	// while the game runs.
	FDisplayMetrics::RebuildDisplayMetrics(Metrics);
	GWindowMonitorIndex = WindowMonitorIndex(Metrics);

	const EWindowMode::Type WindowMode = GetFullscreenMode();
	FIntPoint Resolution = GetScreenResolution();
	// Only the local Resolution is replaced; the stored size stays as the player chose it. A
	// monitor from (1920, 0) to (4480, 1440) gives 2560 by 1440. Without a valid monitor index the
	// stored size is requested.
	if (WindowMode == EWindowMode::WindowedFullscreen && Metrics.MonitorInfo.IsValidIndex(GWindowMonitorIndex))
	{
		// Windowed fullscreen covers the whole monitor.
		const FPlatformRect& Rect = Metrics.MonitorInfo[GWindowMonitorIndex].DisplayRect;
		Resolution = FIntPoint(Rect.Right - Rect.Left, Rect.Bottom - Rect.Top);
	}
	SetVariable(TEXT("r.FullScreenMode"), FString::Printf(TEXT("%d"), int32(WindowMode)), ECVF_SetByGameSetting);
	FSystemResolution::RequestResolutionChange(Resolution.X, Resolution.Y, WindowMode);
	// Calls the sinks now, so code that watches console variables reacts to the new values before
	// this returns.
	IConsoleManager::Get().CallAllConsoleVariableSinks();
}

void UGameUserSettings::ApplyNonResolutionSettings()
{
	++CallsOf(this).ApplyNonResolutionSettings;
	Scalability::SetQualityLevels(ScalabilityQuality);
	SetVariable(TEXT("r.VSync"), bUseVSync ? TEXT("1") : TEXT("0"), ECVF_SetByGameSetting);
	// A negative limit becomes 0, which t.MaxFPS takes as no cap.
	SetVariable(TEXT("t.MaxFPS"), FString::SanitizeFloat(FMath::Max(0.0f, FrameRateLimit)), ECVF_SetByGameSetting);
	if (GEngine)
	{
		GEngine->SetDynamicResolutionUserSetting(bUseDynamicResolution);
	}
	// This can write back to bUseHDRDisplayOutput, clearing it when HDR is not supported.
	EnableHDRDisplayOutput(bUseHDRDisplayOutput, HDRDisplayOutputNits);
	IConsoleManager::Get().CallAllConsoleVariableSinks();
}

void UGameUserSettings::LoadSettings(bool bForceReload)
{
	++CallsOf(this).LoadSettings;
	// Dropping the cached file makes LoadConfig read from disk again; otherwise values already in
	// the config cache are used.
	if (bForceReload && GConfig)
	{
		GConfig->UnloadFile(GGameUserSettingsIni);
	}
	LoadConfig();
	Scalability::LoadState(GGameUserSettingsIni);
	// LoadState hands the saved levels to Scalability, not to this object, so they are copied back
	// here. Without the copy the next apply would push the old levels over the loaded ones.
	ScalabilityQuality = Scalability::GetQualityLevels();
}

void UGameUserSettings::SaveSettings()
{
	++CallsOf(this).SaveSettings;
	// SaveState is given the file name but not ScalabilityQuality, so a level changed by a setter
	// must go through ApplyNonResolutionSettings before it can be saved here.
	Scalability::SaveState(GGameUserSettingsIni);
	SaveConfig(CPF_Config, *GGameUserSettingsIni);
}

void UGameUserSettings::ConfirmVideoMode()
{
	++CallsOf(this).ConfirmVideoMode;
	LastConfirmedFullscreenMode = FullscreenMode;
	LastUserConfirmedResolutionSizeX = ResolutionSizeX;
	LastUserConfirmedResolutionSizeY = ResolutionSizeY;
}

// Restores the fields only; ApplyResolutionSettings must follow for the screen to change. With
// 1920 by 1080 confirmed and 2560 by 1440 being tried, this brings back 1920 by 1080.
void UGameUserSettings::RevertVideoMode()
{
	++CallsOf(this).RevertVideoMode;
	FullscreenMode = LastConfirmedFullscreenMode;
	ResolutionSizeX = LastUserConfirmedResolutionSizeX;
	ResolutionSizeY = LastUserConfirmedResolutionSizeY;
}

void UGameUserSettings::SetToDefaults()
{
	bUseVSync = false;
	bUseDynamicResolution = false;
	// The zero sizes do not matter under the default mode set below, because applying windowed
	// fullscreen takes the monitor's size when one is found.
	ResolutionSizeX = LastUserConfirmedResolutionSizeX = 0;
	ResolutionSizeY = LastUserConfirmedResolutionSizeY = 0;
	FullscreenMode = LastConfirmedFullscreenMode = EWindowMode::WindowedFullscreen;
	FrameRateLimit = 0.0f;
	bUseHDRDisplayOutput = false;
	HDRDisplayOutputNits = 1000;
	ScalabilityQuality.SetDefaults();
}

FIntPoint UGameUserSettings::GetScreenResolution() const
{
	return FIntPoint(ResolutionSizeX, ResolutionSizeY);
}

FIntPoint UGameUserSettings::GetLastConfirmedScreenResolution() const
{
	return FIntPoint(LastUserConfirmedResolutionSizeX, LastUserConfirmedResolutionSizeY);
}

FIntPoint UGameUserSettings::GetDesktopResolution() const
{
	FDisplayMetrics Metrics;
	FDisplayMetrics::RebuildDisplayMetrics(Metrics);
	return FIntPoint(Metrics.PrimaryDisplayWidth, Metrics.PrimaryDisplayHeight);
}

void UGameUserSettings::SetScreenResolution(FIntPoint Resolution)
{
	ResolutionSizeX = Resolution.X;
	ResolutionSizeY = Resolution.Y;
}

EWindowMode::Type UGameUserSettings::GetFullscreenMode() const
{
	// The mode is stored as a plain number, so one outside the enum falls back to Windowed before
	// the cast.
	return FullscreenMode >= 0 && FullscreenMode < EWindowMode::NumWindowModes ? EWindowMode::Type(FullscreenMode) : EWindowMode::Windowed;
}

EWindowMode::Type UGameUserSettings::GetLastConfirmedFullscreenMode() const
{
	return LastConfirmedFullscreenMode >= 0 && LastConfirmedFullscreenMode < EWindowMode::NumWindowModes ? EWindowMode::Type(LastConfirmedFullscreenMode) : EWindowMode::Windowed;
}

void UGameUserSettings::SetFullscreenMode(EWindowMode::Type InFullscreenMode)
{
	FullscreenMode = InFullscreenMode;
}

bool UGameUserSettings::SupportsHDRDisplayOutput() const
{
	return GRHISupportsHDROutput;
}

void UGameUserSettings::EnableHDRDisplayOutput(bool bEnable, int32 DisplayNits)
{
	const bool bOn = bEnable && SupportsHDRDisplayOutput();
	if (bEnable && !bOn)
	{
		UE_LOG(LogEngine, Warning, TEXT("HDR output cannot be enabled: the display or the RHI does not support it."));
	}
	// Stores the outcome, not the request: asking for HDR without support leaves false here, and
	// that is what gets saved. The nits value is kept either way.
	bUseHDRDisplayOutput = bOn;
	HDRDisplayOutputNits = DisplayNits;
	SetVariable(TEXT("r.HDR.EnableHDROutput"), bOn ? TEXT("1") : TEXT("0"), ECVF_SetByGameSetting);
}

bool UGameUserSettings::IsHDREnabled() const
{
	// Asks the console variable, not bUseHDRDisplayOutput, which can differ from it after
	// SetToDefaults or LoadSettings until the settings are applied.
	const IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(TEXT("r.HDR.EnableHDROutput"));
	return Variable && Variable->GetInt() != 0;
}

// Like the other group setters below, this limits the value to the levels its group has and
// changes only ScalabilityQuality; ApplyNonResolutionSettings puts it into effect.
void UGameUserSettings::SetViewDistanceQuality(int32 Value)
{
	ScalabilityQuality.ViewDistanceQuality = ClampToLevels(Value, &Scalability::FQualityLevels::ViewDistanceQuality);
}

void UGameUserSettings::SetShadowQuality(int32 Value)
{
	ScalabilityQuality.ShadowQuality = ClampToLevels(Value, &Scalability::FQualityLevels::ShadowQuality);
}

void UGameUserSettings::SetGlobalIlluminationQuality(int32 Value)
{
	ScalabilityQuality.GlobalIlluminationQuality = ClampToLevels(Value, &Scalability::FQualityLevels::GlobalIlluminationQuality);
}

void UGameUserSettings::SetReflectionQuality(int32 Value)
{
	ScalabilityQuality.ReflectionQuality = ClampToLevels(Value, &Scalability::FQualityLevels::ReflectionQuality);
}

void UGameUserSettings::SetAntiAliasingQuality(int32 Value)
{
	ScalabilityQuality.AntiAliasingQuality = ClampToLevels(Value, &Scalability::FQualityLevels::AntiAliasingQuality);
}

void UGameUserSettings::SetTextureQuality(int32 Value)
{
	ScalabilityQuality.TextureQuality = ClampToLevels(Value, &Scalability::FQualityLevels::TextureQuality);
}

void UGameUserSettings::SetVisualEffectQuality(int32 Value)
{
	ScalabilityQuality.EffectsQuality = ClampToLevels(Value, &Scalability::FQualityLevels::EffectsQuality);
}

void UGameUserSettings::SetPostProcessingQuality(int32 Value)
{
	ScalabilityQuality.PostProcessQuality = ClampToLevels(Value, &Scalability::FQualityLevels::PostProcessQuality);
}

void UGameUserSettings::SetFoliageQuality(int32 Value)
{
	ScalabilityQuality.FoliageQuality = ClampToLevels(Value, &Scalability::FQualityLevels::FoliageQuality);
}

void UGameUserSettings::SetShadingQuality(int32 Value)
{
	ScalabilityQuality.ShadingQuality = ClampToLevels(Value, &Scalability::FQualityLevels::ShadingQuality);
}

void UGameUserSettings::SetLandscapeQuality(int32 Value)
{
	ScalabilityQuality.LandscapeQuality = ClampToLevels(Value, &Scalability::FQualityLevels::LandscapeQuality);
}

void UGameUserSettings::SetOverallScalabilityLevel(int32 Value)
{
	// One level is spread over the quality groups, replacing choices made earlier with the setters
	// above.
	ScalabilityQuality.SetFromSingleQualityLevel(Value);
}

void UGameUserSettings::GetResolutionScaleInformationEx(float& CurrentScaleNormalized, float& CurrentScaleValue, float& MinScaleValue, float& MaxScaleValue) const
{
	MinScaleValue = Scalability::MinResolutionScale;
	MaxScaleValue = Scalability::MaxResolutionScale;
	// Clamping first keeps the normalized result between 0 and 1. If the bounds were 25 and 100, a
	// scale of 70 would give (70 - 25) / 75 = 0.6.
	CurrentScaleValue = FMath::Clamp(ScalabilityQuality.ResolutionQuality, MinScaleValue, MaxScaleValue);
	CurrentScaleNormalized = (CurrentScaleValue - MinScaleValue) / (MaxScaleValue - MinScaleValue);
}

void UGameUserSettings::SetResolutionScaleValueEx(float NewScaleValue)
{
	ScalabilityQuality.ResolutionQuality = FMath::Clamp(NewScaleValue, Scalability::MinResolutionScale, Scalability::MaxResolutionScale);
}

void UGameUserSettings::SetResolutionScaleNormalized(float NewScaleNormalized)
{
	const float Range = Scalability::MaxResolutionScale - Scalability::MinResolutionScale;
	// The inverse of the normalization above: with the same bounds, 0.6 becomes 25 + 0.6 * 75 =
	// 70. Inputs outside 0 to 1 end up at the nearer bound.
	SetResolutionScaleValueEx(Scalability::MinResolutionScale + FMath::Clamp(NewScaleNormalized, 0.0f, 1.0f) * Range);
}

void UGameUserSettings::RunHardwareBenchmark(int32 WorkScale, float CPUMultiplier, float GPUMultiplier)
{
	StandIn::FGameUserSettingsCalls& Calls = CallsOf(this);
	++Calls.RunHardwareBenchmark;
	// The arguments are recorded as passed, before a negative scale is raised to 0 for the
	// benchmark.
	Calls.BenchmarkWorkScale = WorkScale;
	Calls.BenchmarkCPUMultiplier = CPUMultiplier;
	Calls.BenchmarkGPUMultiplier = GPUMultiplier;
	// The maximum must come before the cast, since -1 would otherwise wrap to 4294967295. The
	// results land in ScalabilityQuality only; ApplyHardwareBenchmarkResults puts them into effect
	// and saves them.
	ScalabilityQuality = Scalability::BenchmarkQualityLevels(uint32(FMath::Max(0, WorkScale)), CPUMultiplier, GPUMultiplier);
	LastCPUBenchmarkResult = ScalabilityQuality.CPUBenchmarkResults;
	LastGPUBenchmarkResult = ScalabilityQuality.GPUBenchmarkResults;
}

void UGameUserSettings::ApplyHardwareBenchmarkResults()
{
	// Also raises the counts of the two methods called below. The resolution and window mode are
	// not applied again.
	++CallsOf(this).ApplyHardwareBenchmarkResults;
	ApplyNonResolutionSettings();
	SaveSettings();
}

StandIn::FGameUserSettingsCalls StandIn::GetGameUserSettingsCalls(const UGameUserSettings* Settings)
{
	// Uses Find and not CallsOf, so that asking about an unknown object adds no entry. The caller
	// gets a copy, which later calls do not change.
	const FGameUserSettingsCalls* Calls = CallTable().Find(Settings);
	return Calls ? *Calls : FGameUserSettingsCalls();
}

void StandIn::ClearGameUserSettingsCalls(const UGameUserSettings* Settings)
{
	CallTable().Remove(Settings);
}

int32 StandIn::GetWindowMonitorIndex()
{
	// Stays INDEX_NONE until ApplyResolutionSettings has run, and returns to it on a world reset.
	return GWindowMonitorIndex;
}
