// A small object that follows one runtime's events on behalf of a widget or cache.
#include "Runtime/ZQRuntimeListener.h"

#include "Runtime/ZQRuntime.h"

FZQRuntimeListener::~FZQRuntimeListener()
{
	Unbind();
}

void FZQRuntimeListener::Unbind()
{
	if (const TSharedPtr<FZQRuntime> Followed = Runtime.Pin())
	{
		Followed->OnRecipesReloaded().Remove(RecipesReloadedHandle);
		Followed->OnValuesChanged().Remove(ValuesChangedHandle);
		Followed->OnSettingChanged().Remove(SettingChangedHandle);
		// Whatever the listener bound to the general event, it bound for itself.
		Followed->OnChanged().RemoveAll(this);
	}
	RecipesReloadedHandle.Reset();
	ValuesChangedHandle.Reset();
	SettingChangedHandle.Reset();
	Runtime.Reset();
	FTSTicker::RemoveTicker(Ticker);
	Ticker.Reset();
	CachedText.Empty();
	Counter = 0;
}
