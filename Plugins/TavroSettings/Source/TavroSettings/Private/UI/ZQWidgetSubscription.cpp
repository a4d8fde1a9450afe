// How a UMG widget follows the runtime's events for one local player.
#include "UI/ZQWidgetSubscription.h"

#include "Containers/Ticker.h"
#include "Input/ZQInputService.h"
#include "Runtime/ZQRuntime.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	// A callback that keeps asking for more calls is cut off after this many.
	constexpr int32 MaxRepeatedNotifies = 4;
}

FZQWidgetSubscription::~FZQWidgetSubscription()
{
	Unbind();
}

bool FZQWidgetSubscription::IsOwnPlayer(const ULocalPlayer* EventPlayer) const
{
	return !bHasPlayer || EventPlayer == nullptr || EventPlayer == Player.Get();
}

void FZQWidgetSubscription::Bind(const TSharedPtr<FZQRuntime>& InRuntime, ULocalPlayer* InPlayer, FCallback InCallback)
{
	Unbind();
	if (!InRuntime)
	{
		return;
	}
	++BindGeneration;
	Runtime = InRuntime;
	Player = InPlayer;
	bHasPlayer = InPlayer != nullptr;
	Callback = MoveTemp(InCallback);
	// Every handler is bound with the subscription as its owner, so that Unbind removes them all by owner.
	const TSharedRef<FZQWidgetSubscription> Owner = AsShared();
	const TWeakPtr<FZQWidgetSubscription> Weak = Owner;
	InRuntime->OnSettingChanged().AddSPLambda(Owner, [Weak](const FString& SettingId, ULocalPlayer* EventPlayer) {
		if (const TSharedPtr<FZQWidgetSubscription> Self = Weak.Pin(); Self && Self->IsOwnPlayer(EventPlayer))
		{
			Self->Notify(SettingChanged, SettingId);
		}
	});
	InRuntime->OnValuesChanged().AddSPLambda(Owner, [Weak]() {
		if (const TSharedPtr<FZQWidgetSubscription> Self = Weak.Pin())
		{
			Self->Notify(ValuesChanged, FString());
		}
	});
	InRuntime->OnRecipesReloaded().AddSPLambda(Owner, [Weak]() {
		if (const TSharedPtr<FZQWidgetSubscription> Self = Weak.Pin())
		{
			Self->Notify(Reload, FString());
		}
	});
	InRuntime->OnChanged().AddSPLambda(Owner, [Weak]() {
		if (const TSharedPtr<FZQWidgetSubscription> Self = Weak.Pin())
		{
			Self->Notify(Reload, FString());
		}
	});
	InRuntime->GetInputService().OnPlayerBindingsChanged.AddSPLambda(Owner, [Weak](ULocalPlayer* EventPlayer) {
		const TSharedPtr<FZQWidgetSubscription> Self = Weak.Pin();
		if (!Self)
		{
			return;
		}
		// An event for no player in particular is the primary player's.
		bool bOwn = !Self->bHasPlayer || EventPlayer == Self->Player.Get();
		if (!bOwn && EventPlayer == nullptr)
		{
			const TSharedPtr<FZQRuntime> Live = Self->Runtime.Pin();
			bOwn = Live && Live->GetInputService().IsPrimaryPlayer(Self->Player.Get());
		}
		if (bOwn)
		{
			Self->Notify(BindingsChanged, FString());
		}
	});
}

void FZQWidgetSubscription::Unbind()
{
	if (const TSharedPtr<FZQRuntime> Live = Runtime.Pin())
	{
		Live->OnSettingChanged().RemoveAll(this);
		Live->OnValuesChanged().RemoveAll(this);
		Live->OnRecipesReloaded().RemoveAll(this);
		Live->OnChanged().RemoveAll(this);
		Live->GetInputService().OnPlayerBindingsChanged.RemoveAll(this);
	}
	Runtime.Reset();
	Callback = nullptr;
	++BindGeneration;
}

uint8 FZQWidgetSubscription::TakeRecordedReason()
{
	const bool bFull = bPendingFull;
	bPendingFull = false;
	return bFull ? Reload : ValuesChanged;
}

void FZQWidgetSubscription::Notify(uint8 Reason, const FString& SettingId)
{
	if (!Callback && !bNotifying)
	{
		return;
	}
	if (IsGarbageCollecting())
	{
		bPendingFull |= Reason == Reload;
		if (!bDeferred)
		{
			bDeferred = true;
			const TWeakPtr<FZQWidgetSubscription> Weak = AsShared();
			FTSTicker::GetCoreTicker().AddTicker(TEXT("ZQWidgetSubscription"), 0.0f, [Weak](float) {
				if (const TSharedPtr<FZQWidgetSubscription> Self = Weak.Pin())
				{
					Self->bDeferred = false;
					Self->Notify(Self->TakeRecordedReason(), FString());
				}
				return false;
			});
		}
		return;
	}
	if (bNotifying)
	{
		bPendingFull |= Reason == Reload;
		bNotifyAgain = true;
		return;
	}
	// The callback may unbind or destroy the subscription's owner: the subscription stays alive
	// while it runs.
	// The callable is held aside while it runs, so that a Bind or Unbind from inside it never
	// destroys the code that runs; it comes back unless one of them replaced it.
	const TSharedRef<FZQWidgetSubscription> KeepAlive = AsShared();
	const uint32 Generation = BindGeneration;
	FCallback Running = MoveTemp(Callback);
	bNotifying = true;
	Running(Reason, SettingId);
	for (int32 Repeat = 0; Repeat < MaxRepeatedNotifies && bNotifyAgain && Generation == BindGeneration; ++Repeat)
	{
		bNotifyAgain = false;
		Running(TakeRecordedReason(), FString());
	}
	bNotifying = false;
	bNotifyAgain = false;
	if (Generation == BindGeneration)
	{
		Callback = MoveTemp(Running);
	}
}
