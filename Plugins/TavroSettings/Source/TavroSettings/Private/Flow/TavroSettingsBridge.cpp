// The loading-screen bridge: what a loading-screen plugin calls by name to read the framework's
// look, layers and facts, on the game thread only.
#include "TavroSettingsBridge.h"

#include "Engine/LocalPlayer.h"
#include "Flow/ZQLoadingExportCache.h"
#include "Flow/ZQLoadingExportLayers.h"
#include "Flow/ZQLoadingExportLook.h"
#include "Flow/ZQLoadingScreen.h"
#include "GameFramework/PlayerController.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsSubsystem.h"

namespace
{
	// The runtime the exports read; null off the game thread or without one.
	FZQRuntime* FindExportRuntime()
	{
		// The thread test comes first, so off the game thread the subsystem isn't asked at all and
		// each export falls back to its empty or zero result.
		return IsInGameThread() ? UTavroSettingsSubsystem::GetStartedRuntime() : nullptr;
	}
}

FString UTavroSettingsBridge::ExportLoadingFacts(APlayerController* Player)
{
	FZQRuntime* Runtime = FindExportRuntime();
	if (!Runtime)
	{
		return FString();
	}
	// Taken before the text is written, because asking for the revision also picks up changes
	// since the last call and may move it on.
	const int32 Revision = int32(ZQBridge::ComputeLookRevision(*Runtime));
	return ZQBridge::ExportFacts(*Runtime, Player ? Player->GetLocalPlayer() : nullptr, Revision);
}

FString UTavroSettingsBridge::ExportLoadingLayers()
{
	FZQRuntime* Runtime = FindExportRuntime();
	if (!Runtime)
	{
		return FString();
	}
	// The revision is the cache key, so it has to be current before the lookup; a look change
	// since the last call makes FindLayers miss and the text is written again.
	const int32 Revision = int32(ZQBridge::ComputeLookRevision(*Runtime));
	FZQLoadingExportCache& Cache = FZQLoadingExportCache::Get();
	if (const FString* Kept = Cache.FindLayers(Revision))
	{
		return *Kept;
	}
	const FString Text = ZQBridge::WriteLoadingLayers(*Runtime, ZQBridge::CollectLayerSources(*Runtime));
	Cache.StoreLayers(Revision, Text);
	return Text;
}

FString UTavroSettingsBridge::ExportLoadingLook(FString ThemeId)
{
	FZQRuntime* Runtime = FindExportRuntime();
	if (!Runtime)
	{
		return FString();
	}
	return ZQBridge::ExportLook(*Runtime, ThemeId, int32(ZQBridge::ComputeLookRevision(*Runtime)));
}

TArray<FName> UTavroSettingsBridge::GetBridgeCapabilities()
{
	return ZQLoadingScreen::GetBridgeCapabilities();
}

int32 UTavroSettingsBridge::GetBridgeVersion()
{
	return ZQLoadingScreen::BridgeVersion;
}

int32 UTavroSettingsBridge::GetLookRevision()
{
	FZQRuntime* Runtime = FindExportRuntime();
	// Zero stands for no runtime; the cache starts counting at 1, so a reader can tell the two
	// apart.
	return Runtime ? int32(ZQBridge::ComputeLookRevision(*Runtime)) : 0;
}
