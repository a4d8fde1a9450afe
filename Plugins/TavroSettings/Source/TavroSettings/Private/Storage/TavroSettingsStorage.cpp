// The game storage's defaults: no document is kept.
#include "TavroSettingsStorage.h"

FString UTavroSettingsStorage::LoadSettings_Implementation(FString /*Scope*/, int32 /*UserIndex*/)
{
	return FString();
}

void UTavroSettingsStorage::SaveSettings_Implementation(FString /*Scope*/, int32 /*UserIndex*/, FString /*Json*/)
{
}
