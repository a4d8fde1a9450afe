// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// The renderer's answers, for tests. Reset with the world: Lumen global illumination, Nanite and
// distance fields supported, ray tracing enabled by the project (it is on only when the RHI
// supports ray tracing too, StandIn::SetRayTracingSupported).

#include "CoreMinimal.h"

namespace StandIn
{
	void SetLumenGISupported(bool bSupported);
	void SetNaniteSupported(bool bSupported);
	void SetProjectRayTracingEnabled(bool bEnabled);
	void SetProjectSupportsDistanceFields(bool bSupported);
}
