// The loading-screen bridge. Until the framework exports its look, layers and facts it answers
// empty texts and contract version 0, which a loading-screen plugin does not use.
#include "TavroSettingsBridge.h"

FString UTavroSettingsBridge::ExportLoadingFacts(APlayerController* /*Player*/)
{
	return {};
}

FString UTavroSettingsBridge::ExportLoadingLayers()
{
	return {};
}

FString UTavroSettingsBridge::ExportLoadingLook(FString /*ThemeId*/)
{
	return {};
}

TArray<FName> UTavroSettingsBridge::GetBridgeCapabilities()
{
	return {};
}

int32 UTavroSettingsBridge::GetBridgeVersion()
{
	return {};
}

int32 UTavroSettingsBridge::GetLookRevision()
{
	return {};
}
