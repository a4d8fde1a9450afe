/*
 * Gives the application base its renderer and platform application at construction, and keeps the
 * custom safe zone and a running count of invalidation requests. Display metrics are passed on
 * from the platform application.
 */
#include "Application/SlateApplicationBase.h"

#include "GenericPlatform/GenericApplication.h"
#include "Rendering/SlateRenderer.h"
#include "StandIn/SlateCoreStandIn.h"

TSharedPtr<FSlateApplicationBase> FSlateApplicationBase::CurrentBaseApplication;

struct FSlateApplicationBaseAccess
{
	static int32 NumInvalidateAllWidgets(const FSlateApplicationBase& Application) { return Application.NumInvalidateAllWidgets; }
};

FSlateApplicationBase::FSlateApplicationBase()
	: Renderer(MakeShared<FSlateRenderer>())
	, PlatformApplication(MakeShared<GenericApplication>())
{
}

FSlateApplicationBase::~FSlateApplicationBase() = default;

void FSlateApplicationBase::GetInitialDisplayMetrics(FDisplayMetrics& OutDisplayMetrics) const
{
	PlatformApplication->GetInitialDisplayMetrics(OutDisplayMetrics);
}

void FSlateApplicationBase::SetCustomSafeZone(const FMargin& InSafeZoneRatio)
{
	CustomSafeZoneRatio = InSafeZoneRatio;
	// The flag is kept beside the ratio so that a custom zone with zero margins differs from none.
	bCustomSafeZoneSet = true;
}

void FSlateApplicationBase::ResetCustomSafeZone()
{
	CustomSafeZoneRatio = FMargin();
	bCustomSafeZoneSet = false;
}

void FSlateApplicationBase::InvalidateAllWidgets(bool bClearResourcesImmediately)
{
	(void)bClearResourcesImmediately;
	++NumInvalidateAllWidgets;
}

int32 StandIn::GetNumInvalidateAllWidgets(const FSlateApplicationBase& Application)
{
	return FSlateApplicationBaseAccess::NumInvalidateAllWidgets(Application);
}
