// Mirrors the engine's Runtime/DeveloperSettings/Public/Engine/DeveloperSettingsBackedByCVars.h: settings whose properties may stand for console variables.
#pragma once

#include "CoreMinimal.h"
#include "Engine/DeveloperSettings.h"
#include "DeveloperSettingsBackedByCVars.generated.h"

// Developer settings whose properties the engine can tie to console variables; the stand-in ties none.
UCLASS(Abstract)
class DEVELOPERSETTINGS_API UDeveloperSettingsBackedByCVars : public UDeveloperSettings
{
	GENERATED_BODY()
};
