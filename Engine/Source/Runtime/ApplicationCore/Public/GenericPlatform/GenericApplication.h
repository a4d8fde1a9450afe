// Mirrors the engine's GenericPlatform/GenericApplication.h: GenericApplication, FPlatformRect, FMonitorInfo, FDisplayMetrics.
#pragma once

struct FDisplayMetrics;

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Math/Vector4.h"

// Which modifier keys are held and whether caps lock is on, as the platform reports them with an event.
class FModifierKeysState
{
public:
	FModifierKeysState() = default;
	FModifierKeysState(const bool bInIsLeftShiftDown, const bool bInIsRightShiftDown, const bool bInIsLeftControlDown, const bool bInIsRightControlDown, const bool bInIsLeftAltDown,
		const bool bInIsRightAltDown, const bool bInIsLeftCommandDown, const bool bInIsRightCommandDown, const bool bInAreCapsLocked)
		: bIsLeftShiftDown(bInIsLeftShiftDown)
		, bIsRightShiftDown(bInIsRightShiftDown)
		, bIsLeftControlDown(bInIsLeftControlDown)
		, bIsRightControlDown(bInIsRightControlDown)
		, bIsLeftAltDown(bInIsLeftAltDown)
		, bIsRightAltDown(bInIsRightAltDown)
		, bIsLeftCommandDown(bInIsLeftCommandDown)
		, bIsRightCommandDown(bInIsRightCommandDown)
		, bAreCapsLocked(bInAreCapsLocked)
	{
	}

	bool IsShiftDown() const { return bIsLeftShiftDown || bIsRightShiftDown; }
	bool IsLeftShiftDown() const { return bIsLeftShiftDown; }
	bool IsRightShiftDown() const { return bIsRightShiftDown; }
	bool IsControlDown() const { return bIsLeftControlDown || bIsRightControlDown; }
	bool IsLeftControlDown() const { return bIsLeftControlDown; }
	bool IsRightControlDown() const { return bIsRightControlDown; }
	bool IsAltDown() const { return bIsLeftAltDown || bIsRightAltDown; }
	bool IsLeftAltDown() const { return bIsLeftAltDown; }
	bool IsRightAltDown() const { return bIsRightAltDown; }
	bool IsCommandDown() const { return bIsLeftCommandDown || bIsRightCommandDown; }
	bool IsLeftCommandDown() const { return bIsLeftCommandDown; }
	bool IsRightCommandDown() const { return bIsRightCommandDown; }
	bool AreCapsLocked() const { return bAreCapsLocked; }
	bool AnyModifiersDown() const { return IsShiftDown() || IsControlDown() || IsAltDown() || IsCommandDown(); }

private:
	bool bIsLeftShiftDown = false;
	bool bIsRightShiftDown = false;
	bool bIsLeftControlDown = false;
	bool bIsRightControlDown = false;
	bool bIsLeftAltDown = false;
	bool bIsRightAltDown = false;
	bool bIsLeftCommandDown = false;
	bool bIsRightCommandDown = false;
	bool bAreCapsLocked = false;
};

// The platform application that Slate runs on: its display metrics and their change event.
class GenericApplication
{
public:
	virtual ~GenericApplication() = default;

	// The monitors as the platform reports them now (the stand-in's display metrics).
	virtual void GetInitialDisplayMetrics(FDisplayMetrics& OutDisplayMetrics) const;

	DECLARE_EVENT_OneParam(GenericApplication, FOnDisplayMetricsChanged, const FDisplayMetrics&);
	// Raised when monitors are added, removed or rearranged, or their work areas change.
	// Tests raise it with Broadcast.
	FOnDisplayMetricsChanged& OnDisplayMetricsChanged() { return OnDisplayMetricsChangedEvent; }

protected:
	FOnDisplayMetricsChanged OnDisplayMetricsChangedEvent;
};

// A rectangle in desktop pixels, right and bottom exclusive.
struct FPlatformRect
{
	int32 Left = 0;
	int32 Top = 0;
	int32 Right = 0;
	int32 Bottom = 0;

	constexpr FPlatformRect() = default;
	constexpr FPlatformRect(int32 InLeft, int32 InTop, int32 InRight, int32 InBottom) : Left(InLeft), Top(InTop), Right(InRight), Bottom(InBottom) {}

	constexpr bool operator==(const FPlatformRect& Other) const
	{
		return Left == Other.Left && Top == Other.Top && Right == Other.Right && Bottom == Other.Bottom;
	}
	constexpr bool operator!=(const FPlatformRect& Other) const { return !(*this == Other); }
};

// One monitor as the platform reports it.
struct FMonitorInfo
{
	FString Name;
	// The name the system shows to people ("DELL U2720Q"); may be empty.
	FString FriendlyName;
	// The device id; stable across starts, may be empty.
	FString ID;
	int32 NativeWidth = 0;
	int32 NativeHeight = 0;
	FIntPoint MaxResolution = FIntPoint(0, 0);
	FPlatformRect DisplayRect;
	FPlatformRect WorkArea;
	bool bIsPrimary = false;
	int32 DPI = 0;
	// The platform's monitor handle (an HMONITOR on Windows); null when unknown.
	void* NativeHandle = nullptr;
};

// The desktop's monitors and safe areas.
struct FDisplayMetrics
{
	int32 PrimaryDisplayWidth = 0;
	int32 PrimaryDisplayHeight = 0;
	TArray<FMonitorInfo> MonitorInfo;
	FPlatformRect PrimaryDisplayWorkAreaRect;
	FPlatformRect VirtualDisplayRect;
	// Padding in pixels per edge: X left, Y top, Z right, W bottom.
	FVector4 TitleSafePaddingSize;
	FVector4 ActionSafePaddingSize;

	// The platform's current metrics.
	static APPLICATIONCORE_API void RebuildDisplayMetrics(FDisplayMetrics& OutDisplayMetrics);

	// The work area of the monitor that holds the point, else the primary monitor's.
	APPLICATIONCORE_API FPlatformRect GetMonitorWorkAreaFromPoint(const FVector2D& Point) const;

	// The safe-zone ratios that r.DebugSafeZone.TitleRatio and r.DebugActionZone.ActionRatio
	// impose for testing layouts (1 = the whole screen is safe).
	static APPLICATIONCORE_API float GetDebugTitleSafeZoneRatio();
	static APPLICATIONCORE_API float GetDebugActionSafeZoneRatio();

	// Pads by the debug safe-zone ratios when they are below 1.
	APPLICATIONCORE_API void ApplyDefaultSafeZones();
};
