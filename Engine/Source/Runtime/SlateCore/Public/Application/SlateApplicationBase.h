// Mirrors the engine's Application/SlateApplicationBase.h: what every Slate application offers widgets.
#pragma once

#include "CoreMinimal.h"
#include "Input/Events.h"
#include "Layout/Margin.h"
#include "Types/SlateEnums.h"

class FSlateRenderer;
class SWidget;
class GenericApplication;
struct FDisplayMetrics;

// What every Slate application offers widgets: its renderer, the platform application and the
// safe zone. FSlateApplication (Slate module) is the one the game runs.
class FSlateApplicationBase
{
public:
	virtual ~FSlateApplicationBase();

	static bool IsInitialized() { return CurrentBaseApplication.IsValid(); }
	static FSlateApplicationBase& Get() { return *CurrentBaseApplication; }

	FSlateRenderer* GetRenderer() const { return Renderer.Get(); }
	const TSharedPtr<GenericApplication> GetPlatformApplication() const { return PlatformApplication; }
	// The display metrics of the platform application.
	void GetInitialDisplayMetrics(FDisplayMetrics& OutDisplayMetrics) const;
	void GetCachedDisplayMetrics(FDisplayMetrics& OutDisplayMetrics) const { GetInitialDisplayMetrics(OutDisplayMetrics); }

	// A safe zone set by the game, as fractions of the display on each side; it replaces the
	// platform's title-safe area until reset.
	void SetCustomSafeZone(const FMargin& InSafeZoneRatio);
	void ResetCustomSafeZone();
	bool IsCustomSafeZoneSet() const { return bCustomSafeZoneSet; }
	const FMargin& GetCustomSafeZone() const { return CustomSafeZoneRatio; }

	// Asks every widget to lay itself out and paint again; the stand-in counts the requests.
	void InvalidateAllWidgets(bool bClearResourcesImmediately);

	// The user the keyboard and mouse belong to by default.
	static constexpr uint32 CursorUserIndex = 0;

	// Focus and capture as widgets ask about them; the Slate application answers.
	virtual TOptional<EFocusCause> HasUserFocus(const TSharedPtr<const SWidget> Widget, int32 UserIndex) const = 0;
	virtual TOptional<EFocusCause> HasAnyUserFocus(const TSharedPtr<const SWidget> Widget) const = 0;
	virtual bool HasFocusedDescendants(const TSharedRef<const SWidget>& Widget) const = 0;
	virtual bool HasUserFocusedDescendants(const TSharedRef<const SWidget>& Widget, int32 UserIndex) const = 0;
	virtual bool DoesWidgetHaveMouseCapture(const TSharedPtr<const SWidget> Widget) const = 0;
	virtual bool DoesWidgetHaveMouseCaptureByUser(const TSharedPtr<const SWidget> Widget, int32 UserIndex, TOptional<int32> PointerIndex) const = 0;
	virtual EUINavigation GetNavigationDirectionFromKey(const FKeyEvent& InKeyEvent) const = 0;
	virtual EUINavigationAction GetNavigationActionFromKey(const FKeyEvent& InKeyEvent) const = 0;

protected:
	FSlateApplicationBase();

	static TSharedPtr<FSlateApplicationBase> CurrentBaseApplication;

private:
	friend struct FSlateApplicationBaseAccess;
	TSharedPtr<FSlateRenderer> Renderer;
	TSharedPtr<GenericApplication> PlatformApplication;
	FMargin CustomSafeZoneRatio;
	bool bCustomSafeZoneSet = false;
	int32 NumInvalidateAllWidgets = 0;
};
