// Mirrors the engine's Windows/WindowsHWrapper.h: POINT, RECT, MONITORINFO, MONITORINFOEXW, DEVMODEW, LUID, DISPLAYCONFIG_PATH_SOURCE_INFO and more.
#pragma once

// The part of the Windows API that the plugin calls: DPI awareness of the thread, the monitor at
// a point, its current display mode, and the active display paths with their output technology. The stand-in answers from
// a probe that tests set (StandIn/WindowsProbeStandIn.h); handles and strings follow the Windows
// types (WCHAR is a 16-bit character, as TCHAR).

#include "CoreMinimal.h"

using BOOL = int32;
using BYTE = uint8;
using WORD = uint16;
using DWORD = uint32;
using UINT = uint32;
using UINT32 = uint32;
using LONG = int32;
using WCHAR = TCHAR;
using LPCWSTR = const WCHAR*;
using LPCSTR = const char*;

#define TRUE 1
#define FALSE 0
#define ERROR_SUCCESS 0L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_NOT_SUPPORTED 50L
#define CCHDEVICENAME 32
#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002
#define MONITORINFOF_PRIMARY 0x00000001
#define QDC_ALL_PATHS 0x00000001
#define QDC_ONLY_ACTIVE_PATHS 0x00000002
#define ENUM_CURRENT_SETTINGS ((DWORD)-1)

struct HINSTANCE__;
using HMODULE = HINSTANCE__*;
struct HMONITOR__;
using HMONITOR = HMONITOR__*;
struct DPI_AWARENESS_CONTEXT__;
using DPI_AWARENESS_CONTEXT = DPI_AWARENESS_CONTEXT__*;
using FARPROC = void (*)();

struct POINT
{
	LONG x;
	LONG y;
};

struct RECT
{
	LONG left;
	LONG top;
	LONG right;
	LONG bottom;
};

struct MONITORINFO
{
	DWORD cbSize;
	RECT rcMonitor;
	RECT rcWork;
	DWORD dwFlags;
};
using LPMONITORINFO = MONITORINFO*;

struct MONITORINFOEXW : MONITORINFO
{
	WCHAR szDevice[CCHDEVICENAME];
};

enum DPI_AWARENESS
{
	DPI_AWARENESS_INVALID = -1,
	DPI_AWARENESS_UNAWARE = 0,
	DPI_AWARENESS_SYSTEM_AWARE = 1,
	DPI_AWARENESS_PER_MONITOR_AWARE = 2
};

struct LUID
{
	DWORD LowPart;
	LONG HighPart;
};

enum DISPLAYCONFIG_VIDEO_OUTPUT_TECHNOLOGY : uint32
{
	DISPLAYCONFIG_OUTPUT_TECHNOLOGY_OTHER = 0xFFFFFFFF,
	DISPLAYCONFIG_OUTPUT_TECHNOLOGY_HD15 = 0,
	DISPLAYCONFIG_OUTPUT_TECHNOLOGY_DVI = 4,
	DISPLAYCONFIG_OUTPUT_TECHNOLOGY_HDMI = 5,
	DISPLAYCONFIG_OUTPUT_TECHNOLOGY_DISPLAYPORT_EXTERNAL = 10,
	DISPLAYCONFIG_OUTPUT_TECHNOLOGY_DISPLAYPORT_EMBEDDED = 11,
	DISPLAYCONFIG_OUTPUT_TECHNOLOGY_UDI_EXTERNAL = 12,
	DISPLAYCONFIG_OUTPUT_TECHNOLOGY_UDI_EMBEDDED = 13,
	DISPLAYCONFIG_OUTPUT_TECHNOLOGY_MIRACAST = 15,
	DISPLAYCONFIG_OUTPUT_TECHNOLOGY_INTERNAL = 0x80000000
};

struct DISPLAYCONFIG_PATH_SOURCE_INFO
{
	LUID adapterId;
	UINT32 id;
	UINT32 modeInfoIdx;
	UINT32 statusFlags;
};

struct DISPLAYCONFIG_PATH_TARGET_INFO
{
	LUID adapterId;
	UINT32 id;
	UINT32 modeInfoIdx;
	DISPLAYCONFIG_VIDEO_OUTPUT_TECHNOLOGY outputTechnology;
	UINT32 rotation;
	UINT32 scaling;
	UINT32 refreshRateNumerator;
	UINT32 refreshRateDenominator;
	UINT32 scanLineOrdering;
	BOOL targetAvailable;
	UINT32 statusFlags;
};

struct DISPLAYCONFIG_PATH_INFO
{
	DISPLAYCONFIG_PATH_SOURCE_INFO sourceInfo;
	DISPLAYCONFIG_PATH_TARGET_INFO targetInfo;
	UINT32 flags;
};

// The stand-in keeps no mode data; callers only size and pass the array.
struct DISPLAYCONFIG_MODE_INFO
{
	UINT32 infoType;
	UINT32 id;
	LUID adapterId;
	BYTE Reserved[48];
};

enum DISPLAYCONFIG_TOPOLOGY_ID : uint32
{
	DISPLAYCONFIG_TOPOLOGY_INTERNAL = 0x00000001,
	DISPLAYCONFIG_TOPOLOGY_CLONE = 0x00000002,
	DISPLAYCONFIG_TOPOLOGY_EXTEND = 0x00000004,
	DISPLAYCONFIG_TOPOLOGY_EXTERNAL = 0x00000008
};

enum DISPLAYCONFIG_DEVICE_INFO_TYPE : uint32
{
	DISPLAYCONFIG_DEVICE_INFO_GET_SOURCE_NAME = 1,
	DISPLAYCONFIG_DEVICE_INFO_GET_TARGET_NAME = 2
};

struct DISPLAYCONFIG_DEVICE_INFO_HEADER
{
	DISPLAYCONFIG_DEVICE_INFO_TYPE type;
	UINT32 size;
	LUID adapterId;
	UINT32 id;
};

struct DISPLAYCONFIG_SOURCE_DEVICE_NAME
{
	DISPLAYCONFIG_DEVICE_INFO_HEADER header;
	WCHAR viewGdiDeviceName[CCHDEVICENAME];
};

// The display settings of a device; the stand-in fills the size fields and the frequency.
struct DEVMODEW
{
	WCHAR dmDeviceName[CCHDEVICENAME];
	WORD dmSpecVersion;
	WORD dmDriverVersion;
	WORD dmSize;
	WORD dmDriverExtra;
	DWORD dmFields;
	DWORD dmBitsPerPel;
	DWORD dmPelsWidth;
	DWORD dmPelsHeight;
	DWORD dmDisplayFlags;
	DWORD dmDisplayFrequency;
};

// Modules: only "user32.dll" exists.
HMODULE GetModuleHandleW(LPCWSTR lpModuleName);
HMODULE LoadLibraryW(LPCWSTR lpLibFileName);
BOOL FreeLibrary(HMODULE hLibModule);
// The functions below by name, or null when the probe says the system lacks them.
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);

DPI_AWARENESS_CONTEXT GetThreadDpiAwarenessContext();
DPI_AWARENESS GetAwarenessFromDpiAwarenessContext(DPI_AWARENESS_CONTEXT value);

HMONITOR MonitorFromPoint(POINT pt, DWORD dwFlags);
BOOL GetMonitorInfoW(HMONITOR hMonitor, LPMONITORINFO lpmi);

// ENUM_CURRENT_SETTINGS only: the mode of the monitor with that GDI device name (the primary
// one for a null name).
BOOL EnumDisplaySettingsW(LPCWSTR lpszDeviceName, DWORD iModeNum, DEVMODEW* lpDevMode);

LONG GetDisplayConfigBufferSizes(UINT32 flags, UINT32* numPathArrayElements, UINT32* numModeInfoArrayElements);
LONG QueryDisplayConfig(UINT32 flags, UINT32* numPathArrayElements, DISPLAYCONFIG_PATH_INFO* pathArray, UINT32* numModeInfoArrayElements,
	DISPLAYCONFIG_MODE_INFO* modeInfoArray, DISPLAYCONFIG_TOPOLOGY_ID* currentTopologyId);
LONG DisplayConfigGetDeviceInfo(DISPLAYCONFIG_DEVICE_INFO_HEADER* requestPacket);
