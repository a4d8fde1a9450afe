/*
 * Answers the renderer's feature questions from one shared set of switches that the StandIn
 * setters write. The Lumen and Nanite answers ignore the platform and project-setting arguments;
 * ray tracing also needs the RHI's global flag to be set.
 */
#include "RenderUtils.h"

#include "RHI.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/RenderCoreStandIn.h"

namespace
{
	struct FRendererAnswers
	{
		bool bLumenGI = true;
		bool bNanite = true;
		bool bProjectRayTracing = true;
		bool bDistanceFields = true;
	};

	FRendererAnswers& GetAnswers()
	{
		static FRendererAnswers Answers;
		// The lambda runs once, on the first read or write of an answer, and registers the world
		// reset. Until then the defaults are untouched, so there is nothing to reset.
		static const bool bResetRegistered = [] {
			StandIn::RegisterWorldReset(TEXT("RenderCore"), 10, [] { Answers = FRendererAnswers(); });
			return true;
		}();
		(void)bResetRegistered;
		return Answers;
	}
}

bool DoesPlatformSupportLumenGI(EShaderPlatform Platform, bool bSkipProjectSettings)
{
	(void)Platform;
	(void)bSkipProjectSettings;
	return GetAnswers().bLumenGI;
}

bool DoesPlatformSupportNanite(EShaderPlatform Platform, bool bCheckForProjectSetting)
{
	(void)Platform;
	(void)bCheckForProjectSetting;
	return GetAnswers().bNanite;
}

bool IsRayTracingEnabled()
{
	return GRHISupportsRayTracing && GetAnswers().bProjectRayTracing;
}

bool DoesProjectSupportDistanceFields()
{
	return GetAnswers().bDistanceFields;
}

void StandIn::SetLumenGISupported(bool bSupported)
{
	GetAnswers().bLumenGI = bSupported;
}

void StandIn::SetNaniteSupported(bool bSupported)
{
	GetAnswers().bNanite = bSupported;
}

void StandIn::SetProjectRayTracingEnabled(bool bEnabled)
{
	GetAnswers().bProjectRayTracing = bEnabled;
}

void StandIn::SetProjectSupportsDistanceFields(bool bSupported)
{
	GetAnswers().bDistanceFields = bSupported;
}
