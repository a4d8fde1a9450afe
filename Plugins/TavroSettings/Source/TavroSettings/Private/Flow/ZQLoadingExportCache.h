// The process-wide look revision that tells a loading-screen plugin when to read the look again,
// and the last layers text, kept per revision.
#pragma once

#include "CoreMinimal.h"
#include "Runtime/ZQRuntimeListener.h"

class FZQRuntime;
class ULocalPlayer;

// Follows one runtime at a time. Its listener parts hold: the pending NotifyLookChanged tick
// (Ticker), the kept layers text (CachedText) and its revision (Counter, 0 = none).
class FZQLoadingExportCache final : public FZQRuntimeListener, public TSharedFromThis<FZQLoadingExportCache>
{
public:
	// Made on first use with revision 1.
	static FZQLoadingExportCache& Get();

	// Follows the runtime when it is another one than before (the revision moves on, unless it is
	// the first), then takes any signature change; the revision.
	uint32 ComputeRevision(FZQRuntime& Runtime);

	// The layers text kept for that revision, or null.
	const FString* FindLayers(int32 LayersRevision) const;
	void StoreLayers(int32 LayersRevision, const FString& Text);

	void Watch(FZQRuntime& Runtime);
	void Refresh(FZQRuntime& Runtime, bool bNotify);
	void BumpRevision(bool bNotify);
	void HandleRecipesReloaded();
	void HandleValuesChanged();
	void HandleSettingChanged(const FString& SettingId, ULocalPlayer* Player);
	void DeliverNotify();

	bool IsNotifyPending() const { return Ticker.IsValid(); }

private:
	FString Signature;
	uint32 Revision = 1;
	bool bWatching = false;
};

namespace ZQBridge
{
	// Compared only: the project's Theme, FontScale, PaletteOverrides and StyleEdits, the recipes'
	// compile counter and the loading facts of the shared values.
	FString ComputeLookSignature(FZQRuntime& Runtime);
	uint32 ComputeLookRevision(FZQRuntime& Runtime);
}
