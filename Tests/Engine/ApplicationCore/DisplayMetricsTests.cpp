// Display metrics as the platform reports them: monitors with their rectangles, the primary
// display, work areas by point, the display scale at a point and the debug safe zones.

#include "EngineTestHarness.h"
#include "GenericPlatform/GenericApplication.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformApplicationMisc.h"
#include "StandIn/ApplicationCoreStandIn.h"

// Compares the reported display metrics and per-point scale with monitors laid out by the tests.
// FDisplayMetrics is a snapshot, so a layout must be set before Rebuild; later changes do not
// reach metrics already built. The scale test asks the platform directly and needs no snapshot.
class FDisplayMetricsTest : public FEngineTest
{
protected:
	static FDisplayMetrics Rebuild()
	{
		FDisplayMetrics Metrics;
		FDisplayMetrics::RebuildDisplayMetrics(Metrics);
		return Metrics;
	}
};

TEST_F(FDisplayMetricsTest, AWorldStartsWithOnePrimaryFullHdMonitor)
{
	const FDisplayMetrics Metrics = Rebuild();
	// Asserted rather than expected, because the next line reads element 0.
	ASSERT_EQ(Metrics.MonitorInfo.Num(), 1);
	const FMonitorInfo& Monitor = Metrics.MonitorInfo[0];
	EXPECT_TRUE(Monitor.bIsPrimary);
	EXPECT_EQ(Monitor.DisplayRect, FPlatformRect(0, 0, 1920, 1080));
	// The work area is 40 pixels shorter than the display: 1080 - 40 is 1040.
	EXPECT_EQ(Monitor.WorkArea, FPlatformRect(0, 0, 1920, 1040));
	EXPECT_EQ(Monitor.NativeWidth, 1920);
	EXPECT_EQ(Monitor.NativeHandle, StandIn::MakeMonitorHandle(1));
	EXPECT_EQ(Metrics.PrimaryDisplayWidth, 1920);
	EXPECT_EQ(Metrics.PrimaryDisplayHeight, 1080);
	EXPECT_EQ(Metrics.TitleSafePaddingSize, FVector4());
}

TEST_F(FDisplayMetricsTest, MonitorsGiveThePrimarySizesAndTheVirtualDesktop)
{
	struct FCase
	{
		const char* Name;
		TArray<FMonitorInfo> Monitors;
		FIntPoint PrimarySize;
		FPlatformRect PrimaryWorkArea;
		FPlatformRect Virtual;
	};
	// Left lies at negative X, left of the primary's origin, and is 0 - (-2560) = 2560 wide. No
	// work area is passed in; the cases expect 40 pixels off the bottom, so 1440 becomes 1400.
	const FMonitorInfo Left = StandIn::MakeMonitorInfo(TEXT("L"), TEXT("Left"), FPlatformRect(-2560, 0, 0, 1440), false, 2);
	const FMonitorInfo Main = StandIn::MakeMonitorInfo(TEXT("M"), TEXT("Main"), FPlatformRect(0, 0, 1920, 1080), true, 3);
	// The virtual desktop is the box around all monitors: from -2560 to 1920 across, and down to
	// 1440, the larger of the two heights. With no monitor everything stays zero.
	const FCase Cases[] = {
		{"primary second", {Left, Main}, FIntPoint(1920, 1080), FPlatformRect(0, 0, 1920, 1040), FPlatformRect(-2560, 0, 1920, 1440)},
		// Without a primary monitor the first one stands in for it.
		{"no primary", {Left}, FIntPoint(2560, 1440), FPlatformRect(-2560, 0, 0, 1400), FPlatformRect(-2560, 0, 0, 1440)},
		{"no monitor", {}, FIntPoint(0, 0), FPlatformRect(), FPlatformRect()},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		StandIn::SetMonitors(Case.Monitors);
		const FDisplayMetrics Metrics = Rebuild();
		EXPECT_EQ(Metrics.MonitorInfo.Num(), Case.Monitors.Num());
		EXPECT_EQ(FIntPoint(Metrics.PrimaryDisplayWidth, Metrics.PrimaryDisplayHeight), Case.PrimarySize);
		EXPECT_EQ(Metrics.PrimaryDisplayWorkAreaRect, Case.PrimaryWorkArea);
		EXPECT_EQ(Metrics.VirtualDisplayRect, Case.Virtual);
	}
}

TEST_F(FDisplayMetricsTest, WorkAreaFromPointFindsTheMonitorElseThePrimaryOne)
{
	StandIn::SetMonitors({StandIn::MakeMonitorInfo(TEXT("L"), TEXT("Left"), FPlatformRect(-2560, 0, 0, 1440), false, 2),
		StandIn::MakeMonitorInfo(TEXT("M"), TEXT("Main"), FPlatformRect(0, 0, 1920, 1080), true, 3)});
	const FDisplayMetrics Metrics = Rebuild();
	struct FCase
	{
		FVector2D Point;
		FPlatformRect WorkArea;
	};
	// X = -1 is still on the left monitor, while X = 0 already belongs to the main one. Y = 1440
	// is just below the left monitor, so it falls back to the primary.
	const FCase Cases[] = {
		{FVector2D(-1.0, 10.0), FPlatformRect(-2560, 0, 0, 1400)},
		{FVector2D(0.0, 0.0), FPlatformRect(0, 0, 1920, 1040)},
		// Right and bottom edges are outside; off every monitor the primary's work area answers.
		{FVector2D(1920.0, 10.0), FPlatformRect(0, 0, 1920, 1040)},
		{FVector2D(-100.0, 1440.0), FPlatformRect(0, 0, 1920, 1040)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%g,%g"), Case.Point.X, Case.Point.Y)));
		EXPECT_EQ(Metrics.GetMonitorWorkAreaFromPoint(Case.Point), Case.WorkArea);
	}
}

TEST_F(FDisplayMetricsTest, DebugSafeZoneRatiosPadEveryEdge)
{
	// The second argument is the platform's own safe padding, which the checks below expect back
	// unchanged.
	StandIn::SetMonitors({StandIn::MakeDefaultMonitor()}, FVector4(8.0, 4.0, 8.0, 4.0));
	FDisplayMetrics Metrics = Rebuild();
	Metrics.ApplyDefaultSafeZones();
	// A ratio of 1 keeps the platform's padding.
	EXPECT_EQ(Metrics.TitleSafePaddingSize, FVector4(8.0, 4.0, 8.0, 4.0));

	IConsoleManager::Get().FindConsoleVariable(TEXT("r.DebugSafeZone.TitleRatio"))->Set(TEXT("0.9"), IConsoleVariable::FSetContext(ECVF_SetByConsole, NAME_None));
	Metrics.ApplyDefaultSafeZones();
	// A title ratio of 0.9 leaves a tenth of the size to share between two edges: 1920 * 0.1 / 2
	// is 96 and 1080 * 0.1 / 2 is 54. The tolerance allows for 0.9 having no exact binary form.
	EXPECT_NEAR(Metrics.TitleSafePaddingSize.X, 96.0, 1e-3);
	EXPECT_NEAR(Metrics.TitleSafePaddingSize.Y, 54.0, 1e-3);
	EXPECT_NEAR(Metrics.TitleSafePaddingSize.W, 54.0, 1e-3);
	// Only the title ratio was changed, so the action padding stays as the platform gave it.
	EXPECT_EQ(Metrics.ActionSafePaddingSize, FVector4(8.0, 4.0, 8.0, 4.0));
}

TEST_F(FDisplayMetricsTest, TheScaleAtAPointIsThatOfTheMonitorHoldingIt)
{
	FMonitorInfo Left = StandIn::MakeMonitorInfo(TEXT("MON-A"), TEXT("Left"), FPlatformRect(0, 0, 1920, 1080), true, 1);
	FMonitorInfo Right = StandIn::MakeMonitorInfo(TEXT("MON-B"), TEXT("Right"), FPlatformRect(1920, 0, 4480, 1440), false, 2);
	// 96 DPI is a scale of 1, so 144 / 96 gives 1.5.
	Right.DPI = 144;
	FMonitorInfo Own = StandIn::MakeMonitorInfo(TEXT("MON-C"), TEXT("Below"), FPlatformRect(0, 1080, 1920, 2160), false, 3);
	Own.DPI = 96;
	StandIn::SetMonitors({Left, Right, Own});
	// Differs from both 1.0 and 1.5, so each result shows whether the monitor's DPI or the
	// system's scale answered.
	StandIn::SetDPIScaleFactor(1.25f);
	struct FCase
	{
		const char* Name;
		float X;
		float Y;
		float Scale;
	};
	// X = 1920 is the first monitor's excluded right edge and the second one's included left edge,
	// hence 1.5.
	const FCase Cases[] = {
		{"a monitor without a DPI of its own: the system's scale", 100.0f, 100.0f, 1.25f},
		{"a monitor of 144 DPI", 2400.0f, 100.0f, 1.5f},
		{"a monitor of 96 DPI", 100.0f, 1200.0f, 1.0f},
		{"the left edge belongs to the monitor", 1920.0f, 0.0f, 1.5f},
		{"no monitor: the system's scale", 5000.0f, 5000.0f, 1.25f},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_FLOAT_EQ(FPlatformApplicationMisc::GetDPIScaleFactorAtPoint(Case.X, Case.Y), Case.Scale) << Case.Name;
	}
}
