// How a UMG widget follows the runtime: its setting, values, reload and key-binding events, for
// one local player, forwarded to one callback that is never re-entered nor called while garbage
// is collected.
#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"
#include "UObject/WeakObjectPtr.h"

class FZQRuntime;
class ULocalPlayer;

// Made with MakeShared; its handlers hold it weakly, and it unbinds when destroyed.
class FZQWidgetSubscription : public TSharedFromThis<FZQWidgetSubscription>
{
public:
	// Why the callback runs; the setting id is given for SettingChanged only.
	enum EReason : uint8
	{
		SettingChanged = 0,
		ValuesChanged = 1,
		Reload = 2,
		BindingsChanged = 3,
	};
	using FCallback = TFunction<void(uint8 Reason, const FString& SettingId)>;

	~FZQWidgetSubscription();

	// Unbinds first. Events of other local players than this one (null: any) are left out.
	void Bind(const TSharedPtr<FZQRuntime>& InRuntime, ULocalPlayer* InPlayer, FCallback InCallback);
	void Unbind();
	// Calls the callback, or records the call for after the running one (at most four more) or,
	// during garbage collection, for the next tick.
	void Notify(uint8 Reason, const FString& SettingId);

	bool IsBound() const { return Runtime.IsValid(); }
	// Bound to this runtime for this player (null: for any player).
	bool IsBoundTo(const FZQRuntime* InRuntime, const ULocalPlayer* InPlayer) const
	{
		return InRuntime && Runtime.Pin().Get() == InRuntime && bHasPlayer == (InPlayer != nullptr) && (!InPlayer || Player.Get() == InPlayer);
	}

private:
	bool IsOwnPlayer(const ULocalPlayer* EventPlayer) const;
	// The calls recorded since: a full refresh when one was asked for, else a values change.
	uint8 TakeRecordedReason();

	TWeakPtr<FZQRuntime> Runtime;
	TWeakObjectPtr<ULocalPlayer> Player;
	bool bHasPlayer = false;
	FCallback Callback;
	bool bNotifying = false;
	bool bNotifyAgain = false;
	bool bDeferred = false;
	bool bPendingFull = false;
	// Grows with every Bind and Unbind.
	uint32 BindGeneration = 0;
};
