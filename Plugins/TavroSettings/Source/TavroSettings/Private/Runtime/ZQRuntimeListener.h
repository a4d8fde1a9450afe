// A small object that follows one runtime's events on behalf of a widget or cache.
#pragma once

#include "Containers/Ticker.h"
#include "CoreMinimal.h"

class FZQRuntime;

class FZQRuntimeListener
{
public:
	FZQRuntimeListener() = default;
	virtual ~FZQRuntimeListener();
	FZQRuntimeListener(const FZQRuntimeListener&) = delete;
	FZQRuntimeListener& operator=(const FZQRuntimeListener&) = delete;

	// Removes the listener's handlers (while the runtime lives), its ticker and what it cached.
	void Unbind();

	TWeakPtr<FZQRuntime> Runtime;
	FDelegateHandle RecipesReloadedHandle;
	FDelegateHandle ValuesChangedHandle;
	FDelegateHandle SettingChangedHandle;
	FTSTicker::FDelegateHandle Ticker;
	FString CachedText;
	int32 Counter = 0;
};
