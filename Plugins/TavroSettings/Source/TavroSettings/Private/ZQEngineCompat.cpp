// Engine calls the plugin needs that the engine's API reference does not document for every
// release, each written on documented calls only.
#include "ZQEngineCompat.h"

#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "GenericPlatform/GenericApplication.h"
#include "HAL/IConsoleManager.h"
#include "Widgets/SWindow.h"

namespace
{
	TSharedPtr<SWindow> GetGameWindow()
	{
		return GEngine && GEngine->GameViewport ? GEngine->GameViewport->GetWindow() : nullptr;
	}

	IConsoleVariable* FindPaperWhiteVariable()
	{
		return IConsoleManager::Get().FindConsoleVariable(TEXT("r.HDR.UI.Luminance"));
	}
}

namespace ZQEngineCompat
{
	int32 FindWindowMonitorIndex(const FDisplayMetrics& Metrics)
	{
		const TSharedPtr<SWindow> Window = GetGameWindow();
		if (!Window)
		{
			return INDEX_NONE;
		}
		const FVector2D Position = Window->GetPositionInScreen();
		return Metrics.MonitorInfo.IndexOfByPredicate([&Position](const FMonitorInfo& Monitor) {
			const FPlatformRect& Rect = Monitor.DisplayRect;
			return Position.X >= Rect.Left && Position.X < Rect.Right && Position.Y >= Rect.Top && Position.Y < Rect.Bottom;
		});
	}

	bool MoveGameWindowToMonitor(const FMonitorInfo& Monitor)
	{
		const TSharedPtr<SWindow> Window = GetGameWindow();
		if (!Window)
		{
			return false;
		}
		const bool bHasWorkArea = Monitor.WorkArea.Right > Monitor.WorkArea.Left && Monitor.WorkArea.Bottom > Monitor.WorkArea.Top;
		const FPlatformRect& Rect = bHasWorkArea ? Monitor.WorkArea : Monitor.DisplayRect;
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
			Variable->Set(Nits, ECVF_SetByGameSetting);
		}
	}

	int32 GetPlatformRefreshRate()
	{
		return 0;
	}

	void GetConvenientWindowedResolutions(TArray<FIntPoint>& OutResolutions)
	{
		OutResolutions = {FIntPoint(800, 600), FIntPoint(1024, 768), FIntPoint(1280, 720), FIntPoint(1280, 800), FIntPoint(1366, 768), FIntPoint(1440, 900), FIntPoint(1600, 900),
			FIntPoint(1680, 1050), FIntPoint(1920, 1080), FIntPoint(1920, 1200), FIntPoint(2560, 1440), FIntPoint(2560, 1600), FIntPoint(3840, 2160)};
	}
}
