#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "GenericPlatform/DisplayMetrics.h"

// The platform application that Slate runs on: its display metrics and their change event.
class GenericApplication
{
public:
	virtual ~GenericApplication() = default;

	// The monitors as the platform reports them now (the stand-in's display metrics).
	virtual void GetInitialDisplayMetrics(FDisplayMetrics& OutDisplayMetrics) const { FDisplayMetrics::RebuildDisplayMetrics(OutDisplayMetrics); }

	DECLARE_EVENT_OneParam(GenericApplication, FOnDisplayMetricsChanged, const FDisplayMetrics&);
	// Raised when monitors are added, removed or rearranged, or their work areas change.
	// Tests raise it with Broadcast.
	FOnDisplayMetricsChanged& OnDisplayMetricsChanged() { return OnDisplayMetricsChangedEvent; }

protected:
	FOnDisplayMetricsChanged OnDisplayMetricsChangedEvent;
};
