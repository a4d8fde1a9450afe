// The Windows calls the screen adapter makes, answered from the probe: DPI awareness through
// functions looked up in user32.dll, and a monitor's display kind through its active display path.

#include "EngineTestHarness.h"
#include "StandIn/WindowsProbeStandIn.h"
#include "Windows/WindowsHWrapper.h"

namespace
{
	using FGetThreadContext = DPI_AWARENESS_CONTEXT (*)();
	using FGetAwareness = DPI_AWARENESS (*)(DPI_AWARENESS_CONTEXT);

	// The per-monitor awareness test as the adapter makes it; -1 when the functions are missing.
	int32 AskPerMonitorAwareness()
	{
		HMODULE User32 = GetModuleHandleW(TEXT("user32.dll"));
		// Looked up by name at run time, so a system without these functions gives -1 here.
		// Linking to them directly would keep the program from loading there.
		const auto GetContext = reinterpret_cast<FGetThreadContext>(GetProcAddress(User32, "GetThreadDpiAwarenessContext"));
		const auto GetAwareness = reinterpret_cast<FGetAwareness>(GetProcAddress(User32, "GetAwarenessFromDpiAwarenessContext"));
		if (!GetContext || !GetAwareness)
		{
			return -1;
		}
		// Asks about the calling thread's context, not the process. Only per-monitor awareness
		// gives 1; system aware and unaware both give 0.
		return GetAwareness(GetContext()) == DPI_AWARENESS_PER_MONITOR_AWARE ? 1 : 0;
	}

	// 1 internal, 2 external, 0 when a call fails or no path has the monitor's source.
	int32 ClassifyDisplayAt(POINT Point)
	{
		MONITORINFOEXW Info{};
		// The size tells Windows that this is the extended structure with the device name in it;
		// the call fails when it is not set.
		Info.cbSize = sizeof(Info);
		// With the nearest-monitor flag a point off every screen still gets a monitor, so such a
		// point is classified too.
		if (!GetMonitorInfoW(MonitorFromPoint(Point, MONITOR_DEFAULTTONEAREST), &Info))
		{
			return 0;
		}
		UINT32 NumPaths = 0;
		UINT32 NumModes = 0;
		// The first of two steps: ask how many paths and modes there are, size the arrays, then
		// query into them.
		if (GetDisplayConfigBufferSizes(QDC_ONLY_ACTIVE_PATHS, &NumPaths, &NumModes) != ERROR_SUCCESS)
		{
			return 0;
		}
		TArray<DISPLAYCONFIG_PATH_INFO> Paths;
		TArray<DISPLAYCONFIG_MODE_INFO> Modes;
		Paths.SetNumZeroed(static_cast<int32>(NumPaths));
		Modes.SetNumZeroed(static_cast<int32>(NumModes));
		// Both counts go in as capacities and come back as the numbers filled in. The loop below
		// therefore runs to NumPaths, not to the array's size.
		if (QueryDisplayConfig(QDC_ONLY_ACTIVE_PATHS, &NumPaths, Paths.GetData(), &NumModes, Modes.GetData(), nullptr) != ERROR_SUCCESS)
		{
			return 0;
		}
		for (UINT32 Index = 0; Index < NumPaths; ++Index)
		{
			DISPLAYCONFIG_SOURCE_DEVICE_NAME Source{};
			// The header is the request: its type selects the source name, and the adapter and
			// source ids together identify one source. All four fields must be set before the
			// call.
			Source.header.type = DISPLAYCONFIG_DEVICE_INFO_GET_SOURCE_NAME;
			Source.header.size = sizeof(Source);
			Source.header.adapterId = Paths[static_cast<int32>(Index)].sourceInfo.adapterId;
			Source.header.id = Paths[static_cast<int32>(Index)].sourceInfo.id;
			// One failed lookup ends the whole search with 0, even if a later path would have
			// matched.
			if (DisplayConfigGetDeviceInfo(&Source.header) != ERROR_SUCCESS)
			{
				return 0;
			}
			// The GDI device name is what links a display path to the monitor found from the
			// point.
			if (FString(Source.viewGdiDeviceName).Equals(FString(Info.szDevice), ESearchCase::IgnoreCase))
			{
				const uint32 Technology = Paths[static_cast<int32>(Index)].targetInfo.outputTechnology;
				// These three values are the built-in kinds that the cases below call internal
				// panel, embedded DisplayPort and embedded UDI. Any other, such as 5 for HDMI,
				// counts as external.
				return Technology == 0x80000000u || Technology == 11 || Technology == 13 ? 1 : 2;
			}
		}
		return 0;
	}
}

class FWindowsProbeTest : public FEngineTest
{
};

TEST_F(FWindowsProbeTest, PerMonitorAwarenessComesFromTheThreadContextWhenUser32HasTheFunctions)
{
	struct FCase
	{
		const TCHAR* Name;
		bool bHasUser32;
		bool bHasFunctions;
		int32 Awareness;
		int32 Expected;
	};
	// The last two rows keep an awareness of 2, which would otherwise give 1, so their -1 can only
	// come from the missing functions or module.
	const FCase Cases[] = {
		{TEXT("per-monitor aware"), true, true, 2, 1},
		{TEXT("system aware"), true, true, 1, 0},
		{TEXT("unaware"), true, true, 0, 0},
		{TEXT("older system"), true, false, 2, -1},
		{TEXT("no user32"), false, true, 2, -1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		StandIn::FWindowsProbe& Probe = StandIn::GetWindowsProbe();
		// All three settings are written for each case, so none carries over from the case before.
		Probe.bHasUser32 = Case.bHasUser32;
		Probe.bHasDpiAwarenessFunctions = Case.bHasFunctions;
		Probe.ThreadDpiAwareness = Case.Awareness;
		EXPECT_EQ(AskPerMonitorAwareness(), Case.Expected);
	}
	EXPECT_EQ(GetProcAddress(GetModuleHandleW(TEXT("USER32.DLL")), "NoSuchFunction"), nullptr);
	EXPECT_EQ(GetModuleHandleW(TEXT("kernel32.dll")), nullptr);
}

TEST_F(FWindowsProbeTest, TheDisplayKindFollowsTheOutputTechnologyOfTheNearestMonitorsPath)
{
	const FString Internal = TEXT("\\\\.\\DISPLAY1");
	const FString External = TEXT("\\\\.\\DISPLAY2");
	struct FCase
	{
		const TCHAR* Name;
		POINT Point;
		uint32 InternalTechnology;
		bool bExternalPathListed;
		bool bDisplayConfigFails;
		int32 Expected;
	};
	// X = 5000 lies beyond the right edge at 4480, so DISPLAY2 is nearest; X = -300 lies left of
	// 0, so DISPLAY1 is. The rows for DISPLAY2 keep an internal technology on DISPLAY1, so a 2
	// shows that the right path was read.
	const FCase Cases[] = {
		{TEXT("internal panel"), {100, 100}, 0x80000000u, true, false, 1},
		{TEXT("embedded DisplayPort"), {100, 100}, 11, true, false, 1},
		{TEXT("embedded UDI"), {100, 100}, 13, true, false, 1},
		{TEXT("HDMI"), {100, 100}, 5, true, false, 2},
		{TEXT("external monitor"), {2000, 100}, 0x80000000u, true, false, 2},
		{TEXT("nearest is the external one"), {5000, 100}, 0x80000000u, true, false, 2},
		{TEXT("nearest to the left is the panel"), {-300, 500}, 0x80000000u, true, false, 1},
		{TEXT("monitor without a path"), {2000, 100}, 0x80000000u, false, false, 0},
		{TEXT("display config fails"), {100, 100}, 0x80000000u, true, true, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		StandIn::FWindowsProbe& Probe = StandIn::GetWindowsProbe();
		// Monitors and paths are assigned anew for each case, which also drops the external path
		// added by an earlier one.
		Probe.Monitors = {
			{Internal, FPlatformRect(0, 0, 1920, 1080), FPlatformRect(0, 0, 1920, 1040), true},
			{External, FPlatformRect(1920, 0, 4480, 1440), FPlatformRect(1920, 0, 4480, 1440), false},
		};
		Probe.ActivePaths = {{Internal, Case.InternalTechnology}};
		if (Case.bExternalPathListed)
		{
			// 10 is none of the three internal values, so this path classifies as 2. Leaving the
			// path out keeps the monitor but gives no match, hence 0.
			Probe.ActivePaths.Add({External, 10});
		}
		Probe.bDisplayConfigFails = Case.bDisplayConfigFails;
		EXPECT_EQ(ClassifyDisplayAt(Case.Point), Case.Expected);
	}
}

TEST_F(FWindowsProbeTest, MonitorInfoReportsTheMonitorAndFailsWhenAskedWrongly)
{
	MONITORINFOEXW Info{};
	Info.cbSize = sizeof(Info);
	// Must succeed, as the checks that follow read the structure it fills.
	ASSERT_TRUE(GetMonitorInfoW(MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONULL), &Info));
	EXPECT_FSTREQ(FString(Info.szDevice), TEXT("\\\\.\\DISPLAY1"));
	EXPECT_EQ(Info.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
	EXPECT_EQ(Info.rcWork.bottom, 1040);
	// With the null flag a point off every monitor gives no handle, unlike the nearest-monitor
	// flag used elsewhere here.
	EXPECT_EQ(MonitorFromPoint(POINT{-10, -10}, MONITOR_DEFAULTTONULL), nullptr);

	Info.cbSize = 0;
	EXPECT_FALSE(GetMonitorInfoW(MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONEAREST), &Info)) << "the size must be set";
	// The valid size is put back, so that the next failure comes from the probe's flag alone.
	Info.cbSize = sizeof(Info);
	StandIn::GetWindowsProbe().bMonitorInfoFails = true;
	EXPECT_FALSE(GetMonitorInfoW(MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONEAREST), &Info));
}

TEST_F(FWindowsProbeTest, TheCurrentDisplayModeIsTheNamedMonitorsAndFailsWhenAskedWrongly)
{
	StandIn::FWindowsProbe& Probe = StandIn::GetWindowsProbe();
	// Added beside the monitor already present. Its width is 4480 - 1920 = 2560 and its last
	// value, 144, is the refresh rate expected below.
	Probe.Monitors.Add({TEXT("\\\\.\\DISPLAY2"), FPlatformRect(1920, 0, 4480, 1440), FPlatformRect(1920, 0, 4480, 1440), false, 144});
	struct FCase
	{
		const char* Name;
		const TCHAR* Device;
		DWORD Mode;
		bool bFails;
		BOOL Result;
		DWORD Frequency;
		DWORD Width;
	};
	// The two monitors differ in both rate and width, so each successful row shows which one
	// answered. Failing rows expect zeros.
	const FCase Cases[] = {
		{"the primary monitor, by name", TEXT("\\\\.\\DISPLAY1"), ENUM_CURRENT_SETTINGS, false, TRUE, 60, 1920},
		{"a name in other letter case", TEXT("\\\\.\\display2"), ENUM_CURRENT_SETTINGS, false, TRUE, 144, 2560},
		{"no name: the primary monitor", nullptr, ENUM_CURRENT_SETTINGS, false, TRUE, 60, 1920},
		{"a name no monitor has", TEXT("\\\\.\\DISPLAY9"), ENUM_CURRENT_SETTINGS, false, FALSE, 0, 0},
		{"a mode number (only the current mode is kept)", TEXT("\\\\.\\DISPLAY1"), 0, false, FALSE, 0, 0},
		{"the call fails", TEXT("\\\\.\\DISPLAY1"), ENUM_CURRENT_SETTINGS, true, FALSE, 0, 0},
	};
	for (const FCase& Case : Cases)
	{
		Probe.bDisplaySettingsFail = Case.bFails;
		// A fresh zeroed structure for each case: after a failed call the fields must still be 0,
		// not values from the case before.
		DEVMODEW Mode{};
		// The caller must state the structure's size before the call.
		Mode.dmSize = sizeof(Mode);
		EXPECT_EQ(EnumDisplaySettingsW(Case.Device, Case.Mode, &Mode), Case.Result) << Case.Name;
		EXPECT_EQ(Mode.dmDisplayFrequency, Case.Frequency) << Case.Name;
		EXPECT_EQ(Mode.dmPelsWidth, Case.Width) << Case.Name;
	}
}
