// Mirrors the engine's RenderUtils.h: DoesPlatformSupportLumenGI, DoesPlatformSupportNanite, IsRayTracingEnabled, DoesProjectSupportDistanceFields.
#pragma once

#include "CoreMinimal.h"
#include "RHIDefinitions.h"

// Whether the shader platform can run Lumen global illumination (with the project's settings
// considered unless bSkipProjectSettings).
RENDERCORE_API bool DoesPlatformSupportLumenGI(EShaderPlatform Platform, bool bSkipProjectSettings = false);
// Whether the shader platform can run Nanite (with the project setting considered when asked).
RENDERCORE_API bool DoesPlatformSupportNanite(EShaderPlatform Platform, bool bCheckForProjectSetting = true);
// Ray tracing is on for this run: the RHI supports it and the project enables it.
RENDERCORE_API bool IsRayTracingEnabled();
// The project builds mesh distance fields.
RENDERCORE_API bool DoesProjectSupportDistanceFields();
