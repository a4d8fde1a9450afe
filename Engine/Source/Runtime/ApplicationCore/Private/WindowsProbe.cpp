// The stand-in's Windows calls, answered from the probe that tests set.

#include "StandIn/CoreStandIn.h"
#include "StandIn/WindowsProbeStandIn.h"
#include "Windows/WindowsHWrapper.h"

#include <cstring>

namespace
{
	// The active path takes its source name from the monitor, so a caller can match the two by
	// device name.
	StandIn::FWindowsProbe MakeDefaultProbe()
	{
		StandIn::FWindowsProbe Probe;
		StandIn::FWindowsMonitor Monitor;
		Monitor.DeviceName = TEXT("\\\\.\\DISPLAY1");
		Monitor.Rect = FPlatformRect(0, 0, 1920, 1080);
		Monitor.WorkArea = FPlatformRect(0, 0, 1920, 1040);
		Monitor.bPrimary = true;
		Probe.Monitors.Add(Monitor);
		Probe.ActivePaths.Add(StandIn::FWindowsDisplayPath{Monitor.DeviceName, DISPLAYCONFIG_OUTPUT_TECHNOLOGY_HDMI});
		return Probe;
	}

	// All the calls below read this one state. It is built on first use, so static initialisers
	// may call it in any order.
	StandIn::FWindowsProbe& Probe()
	{
		static StandIn::FWindowsProbe State = MakeDefaultProbe();
		return State;
	}

	struct FWindowsProbeReset
	{
		FWindowsProbeReset()
		{
			// The reset assigns into the same object, so a reference from GetWindowsProbe stays
			// valid, but references to elements of its arrays do not.
			StandIn::RegisterWorldReset(TEXT("WindowsProbe"), 10, []() { Probe() = MakeDefaultProbe(); });
		}
	};
	const FWindowsProbeReset WindowsProbeReset;

	// Handles are 1-based indices, so that null stays "none".
	template <class THandle>
	THandle MakeHandle(int32 Index)
	{
		return reinterpret_cast<THandle>(static_cast<UPTRINT>(Index + 1));
	}
	template <class THandle>
	int32 HandleIndex(THandle Handle)
	{
		// A null handle gives -1, which IsValidIndex rejects.
		return static_cast<int32>(reinterpret_cast<UPTRINT>(Handle)) - 1;
	}

	HMODULE User32Handle()
	{
		// A fixed non-null token; it has the same numeric value as the first monitor's handle, and
		// only the pointer type tells them apart.
		return MakeHandle<HMODULE>(0);
	}

	bool IsUser32(LPCWSTR Name)
	{
		// Case is ignored but the extension is required: "USER32.DLL" matches and "user32" does
		// not.
		return Name && Probe().bHasUser32 && FString(Name).Equals(TEXT("user32.dll"), ESearchCase::IgnoreCase);
	}

	bool Contains(const FPlatformRect& Rect, const POINT& Point)
	{
		return Point.x >= Rect.Left && Point.x < Rect.Right && Point.y >= Rect.Top && Point.y < Rect.Bottom;
	}

	// Measures to the nearest pixel inside the rectangle, and is 0 for a point within it. With
	// Right = 1920 the last pixel is 1919, so x = 2000 gives DX = 81. The squares are 64-bit
	// because an offset of 50000 already squares to 2500000000, beyond int32.
	int64 DistanceSquared(const FPlatformRect& Rect, const POINT& Point)
	{
		const int64 DX = Point.x < Rect.Left ? Rect.Left - Point.x : (Point.x >= Rect.Right ? Point.x - (Rect.Right - 1) : 0);
		const int64 DY = Point.y < Rect.Top ? Rect.Top - Point.y : (Point.y >= Rect.Bottom ? Point.y - (Rect.Bottom - 1) : 0);
		return DX * DX + DY * DY;
	}

	RECT ToRect(const FPlatformRect& Rect)
	{
		return RECT{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
	}

	void CopyName(const FString& Name, WCHAR (&Out)[CCHDEVICENAME])
	{
		// At most 31 characters are copied, which leaves room for the terminator; longer names are
		// cut.
		const int32 Count = FMath::Min(Name.Len(), CCHDEVICENAME - 1);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Out[Index] = Name[Index];
		}
		Out[Count] = 0;
	}

	template <class TFunction>
	FARPROC AsProc(TFunction* Function)
	{
		// The real signature is lost here, so a caller must cast the pointer back to the
		// function's own type before calling it.
		return reinterpret_cast<FARPROC>(Function);
	}
}

StandIn::FWindowsProbe& StandIn::GetWindowsProbe()
{
	return Probe();
}

HMODULE GetModuleHandleW(LPCWSTR lpModuleName)
{
	return IsUser32(lpModuleName) ? User32Handle() : nullptr;
}

HMODULE LoadLibraryW(LPCWSTR lpLibFileName)
{
	return IsUser32(lpLibFileName) ? User32Handle() : nullptr;
}

BOOL FreeLibrary(HMODULE hLibModule)
{
	// Modules are not reference counted: freeing changes nothing, and the handle keeps working
	// afterwards.
	return hLibModule == User32Handle() ? TRUE : FALSE;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
	StandIn::FWindowsProbe& State = Probe();
	// Counted before the checks, so failed lookups count as well.
	++State.NumProcAddressLookups;
	if (hModule != User32Handle() || !State.bHasUser32 || !lpProcName)
	{
		return nullptr;
	}
	const bool bDpi = State.bHasDpiAwarenessFunctions;
	struct FEntry
	{
		const char* Name;
		FARPROC Proc;
		bool bAvailable;
	};
	// The table is built on each call because availability depends on the probe's current flags. A
	// function missing from it, such as EnumDisplaySettingsW, resolves to null although it can be
	// called directly.
	const FEntry Entries[] = {
		{"GetThreadDpiAwarenessContext", AsProc(&GetThreadDpiAwarenessContext), bDpi},
		{"GetAwarenessFromDpiAwarenessContext", AsProc(&GetAwarenessFromDpiAwarenessContext), bDpi},
		{"MonitorFromPoint", AsProc(&MonitorFromPoint), true},
		{"GetMonitorInfoW", AsProc(&GetMonitorInfoW), true},
		{"GetDisplayConfigBufferSizes", AsProc(&GetDisplayConfigBufferSizes), true},
		{"QueryDisplayConfig", AsProc(&QueryDisplayConfig), true},
		{"DisplayConfigGetDeviceInfo", AsProc(&DisplayConfigGetDeviceInfo), true},
	};
	for (const FEntry& Entry : Entries)
	{
		if (std::strcmp(Entry.Name, lpProcName) == 0)
		{
			return Entry.bAvailable ? Entry.Proc : nullptr;
		}
	}
	return nullptr;
}

// The offset of 16 keeps the context non-null even for awareness 0; awareness 2 travels as 18.
// GetAwarenessFromDpiAwarenessContext subtracts the same offset, so the two must change together.
DPI_AWARENESS_CONTEXT GetThreadDpiAwarenessContext()
{
	// The context carries the awareness it was made with.
	return reinterpret_cast<DPI_AWARENESS_CONTEXT>(static_cast<UPTRINT>(Probe().ThreadDpiAwareness + 16));
}

DPI_AWARENESS GetAwarenessFromDpiAwarenessContext(DPI_AWARENESS_CONTEXT value)
{
	const int32 Awareness = static_cast<int32>(reinterpret_cast<UPTRINT>(value)) - 16;
	// Values outside 0..2 are reported as invalid; a null context decodes to -16 and ends here.
	return Awareness >= DPI_AWARENESS_UNAWARE && Awareness <= DPI_AWARENESS_PER_MONITOR_AWARE ? static_cast<DPI_AWARENESS>(Awareness) : DPI_AWARENESS_INVALID;
}

HMONITOR MonitorFromPoint(POINT pt, DWORD dwFlags)
{
	const TArray<StandIn::FWindowsMonitor>& Monitors = Probe().Monitors;
	// Where rectangles overlap, the monitor that comes first in the array wins.
	for (int32 Index = 0; Index < Monitors.Num(); ++Index)
	{
		if (Contains(Monitors[Index].Rect, pt))
		{
			return MakeHandle<HMONITOR>(Index);
		}
	}
	// The flags matter only once no monitor holds the point. MONITOR_DEFAULTTONULL matches neither
	// branch and reaches the final null.
	if (dwFlags == MONITOR_DEFAULTTOPRIMARY)
	{
		const int32 Primary = Monitors.IndexOfByPredicate([](const StandIn::FWindowsMonitor& Monitor) { return Monitor.bPrimary; });
		return Primary == INDEX_NONE ? nullptr : MakeHandle<HMONITOR>(Primary);
	}
	if (dwFlags == MONITOR_DEFAULTTONEAREST && !Monitors.IsEmpty())
	{
		int32 Nearest = 0;
		for (int32 Index = 1; Index < Monitors.Num(); ++Index)
		{
			// The strict comparison keeps the earlier monitor on a tie.
			if (DistanceSquared(Monitors[Index].Rect, pt) < DistanceSquared(Monitors[Nearest].Rect, pt))
			{
				Nearest = Index;
			}
		}
		return MakeHandle<HMONITOR>(Nearest);
	}
	return nullptr;
}

BOOL GetMonitorInfoW(HMONITOR hMonitor, LPMONITORINFO lpmi)
{
	const StandIn::FWindowsProbe& State = Probe();
	const int32 Index = HandleIndex(hMonitor);
	// The caller must set cbSize before the call, since it tells which of the two structures was
	// passed. The null test has to precede reading it, and on failure nothing is written.
	if (State.bMonitorInfoFails || !lpmi || !State.Monitors.IsValidIndex(Index)
		|| (lpmi->cbSize != sizeof(MONITORINFO) && lpmi->cbSize != sizeof(MONITORINFOEXW)))
	{
		return FALSE;
	}
	const StandIn::FWindowsMonitor& Monitor = State.Monitors[Index];
	lpmi->rcMonitor = ToRect(Monitor.Rect);
	lpmi->rcWork = ToRect(Monitor.WorkArea);
	lpmi->dwFlags = Monitor.bPrimary ? MONITORINFOF_PRIMARY : 0;
	if (lpmi->cbSize == sizeof(MONITORINFOEXW))
	{
		// The downcast is valid only because cbSize has declared the larger structure.
		CopyName(Monitor.DeviceName, static_cast<MONITORINFOEXW*>(lpmi)->szDevice);
	}
	return TRUE;
}

BOOL EnumDisplaySettingsW(LPCWSTR lpszDeviceName, DWORD iModeNum, DEVMODEW* lpDevMode)
{
	const StandIn::FWindowsProbe& State = Probe();
	if (State.bDisplaySettingsFail || !lpDevMode || iModeNum != ENUM_CURRENT_SETTINGS)
	{
		return FALSE;
	}
	// A null device name selects the first monitor marked primary.
	const int32 Index = State.Monitors.IndexOfByPredicate([lpszDeviceName](const StandIn::FWindowsMonitor& Monitor) {
		return lpszDeviceName ? Monitor.DeviceName.Equals(lpszDeviceName, ESearchCase::IgnoreCase) : Monitor.bPrimary;
	});
	if (Index == INDEX_NONE)
	{
		return FALSE;
	}
	const StandIn::FWindowsMonitor& Monitor = State.Monitors[Index];
	CopyName(Monitor.DeviceName, lpDevMode->dmDeviceName);
	// The mode's size is derived from the monitor's rectangle, so changing Rect in the probe
	// changes the reported resolution too. Fields not assigned here keep the caller's values.
	lpDevMode->dmPelsWidth = DWORD(Monitor.Rect.Right - Monitor.Rect.Left);
	lpDevMode->dmPelsHeight = DWORD(Monitor.Rect.Bottom - Monitor.Rect.Top);
	lpDevMode->dmBitsPerPel = 32;
	lpDevMode->dmDisplayFrequency = Monitor.RefreshRate;
	return TRUE;
}

// First half of a two-step query: the caller sizes its arrays from these counts, then passes both
// to QueryDisplayConfig. Each path counts two modes, so one active path gives 1 and 2. Bad
// arguments are reported ahead of the simulated failure.
LONG GetDisplayConfigBufferSizes(UINT32 flags, UINT32* numPathArrayElements, UINT32* numModeInfoArrayElements)
{
	const StandIn::FWindowsProbe& State = Probe();
	if (!numPathArrayElements || !numModeInfoArrayElements || flags != QDC_ONLY_ACTIVE_PATHS)
	{
		return ERROR_INVALID_PARAMETER;
	}
	if (State.bDisplayConfigFails)
	{
		return ERROR_NOT_SUPPORTED;
	}
	*numPathArrayElements = static_cast<UINT32>(State.ActivePaths.Num());
	*numModeInfoArrayElements = static_cast<UINT32>(State.ActivePaths.Num() * 2);
	return ERROR_SUCCESS;
}

LONG QueryDisplayConfig(UINT32 flags, UINT32* numPathArrayElements, DISPLAYCONFIG_PATH_INFO* pathArray, UINT32* numModeInfoArrayElements,
	DISPLAYCONFIG_MODE_INFO* modeInfoArray, DISPLAYCONFIG_TOPOLOGY_ID* currentTopologyId)
{
	const StandIn::FWindowsProbe& State = Probe();
	// The topology pointer must be null, because Windows accepts one only with a different query
	// flag.
	if (!numPathArrayElements || !pathArray || !numModeInfoArrayElements || !modeInfoArray || currentTopologyId || flags != QDC_ONLY_ACTIVE_PATHS)
	{
		return ERROR_INVALID_PARAMETER;
	}
	if (State.bDisplayConfigFails)
	{
		return ERROR_NOT_SUPPORTED;
	}
	const UINT32 PathCount = static_cast<UINT32>(State.ActivePaths.Num());
	// On entry the counts are the arrays' capacities. They are checked before anything is written,
	// and replaced at the end by the numbers filled in.
	if (*numPathArrayElements < PathCount || *numModeInfoArrayElements < PathCount * 2)
	{
		return ERROR_INVALID_PARAMETER;
	}
	for (UINT32 Index = 0; Index < PathCount; ++Index)
	{
		DISPLAYCONFIG_PATH_INFO Path{};
		// The id is the path's index in ActivePaths; DisplayConfigGetDeviceInfo takes it back to
		// find the source name, so reordering the paths between the two calls changes the answer.
		Path.sourceInfo.id = Index;
		Path.targetInfo.id = Index;
		Path.targetInfo.outputTechnology = static_cast<DISPLAYCONFIG_VIDEO_OUTPUT_TECHNOLOGY>(State.ActivePaths[static_cast<int32>(Index)].OutputTechnology);
		Path.targetInfo.targetAvailable = TRUE;
		pathArray[Index] = Path;
	}
	for (UINT32 Index = 0; Index < PathCount * 2; ++Index)
	{
		modeInfoArray[Index] = DISPLAYCONFIG_MODE_INFO{};
	}
	*numPathArrayElements = PathCount;
	*numModeInfoArrayElements = PathCount * 2;
	return ERROR_SUCCESS;
}

LONG DisplayConfigGetDeviceInfo(DISPLAYCONFIG_DEVICE_INFO_HEADER* requestPacket)
{
	const StandIn::FWindowsProbe& State = Probe();
	// The packet must be recognised by type and full size before it is treated as the larger
	// structure; the id must still index an active path.
	if (!requestPacket || requestPacket->type != DISPLAYCONFIG_DEVICE_INFO_GET_SOURCE_NAME || requestPacket->size != sizeof(DISPLAYCONFIG_SOURCE_DEVICE_NAME)
		|| !State.ActivePaths.IsValidIndex(static_cast<int32>(requestPacket->id)))
	{
		return ERROR_INVALID_PARAMETER;
	}
	if (State.bDeviceInfoFails)
	{
		return ERROR_NOT_SUPPORTED;
	}
	// The cast relies on the header being the first member of DISPLAYCONFIG_SOURCE_DEVICE_NAME.
	CopyName(State.ActivePaths[static_cast<int32>(requestPacket->id)].SourceName, reinterpret_cast<DISPLAYCONFIG_SOURCE_DEVICE_NAME*>(requestPacket)->viewGdiDeviceName);
	return ERROR_SUCCESS;
}
