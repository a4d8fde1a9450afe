/*
 * Answers the default map's package name from the settings class's default object, without an
 * instance.
 */
#include "GameMapsSettings.h"

#include "CoreGlobals.h"

FString UGameMapsSettings::GetGameDefaultMap()
{
	const UGameMapsSettings* Settings = GetDefault<UGameMapsSettings>();
	return IsRunningDedicatedServer() ? Settings->ServerDefaultMap.GetLongPackageName() : Settings->GameDefaultMap.GetLongPackageName();
}
