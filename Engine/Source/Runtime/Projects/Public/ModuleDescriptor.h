// Mirrors the engine's ModuleDescriptor.h: ELoadingPhase::ToString, ELoadingPhase::FromString, FModuleDescriptor.
#pragma once

#include "CoreMinimal.h"

// When the engine loads a module during start-up.
namespace ELoadingPhase
{
	enum Type : int
	{
		EarliestPossible,
		PostConfigInit,
		PostSplashScreen,
		PreEarlyLoadingScreen,
		PreLoadingScreen,
		PreDefault,
		Default,
		PostDefault,
		PostEngineInit,
		None,
		Max
	};

	PROJECTS_API const TCHAR* ToString(const ELoadingPhase::Type Value);
	PROJECTS_API ELoadingPhase::Type FromString(const TCHAR* Text);
}

struct FModuleDescriptor
{
	FName Name;
	ELoadingPhase::Type LoadingPhase = ELoadingPhase::Default;
};
