// The menu subsystem's watch over the loading-screen plugin: it polls the plugin while a provider
// is present and relays the screen's visibility as the subsystem's event.
#pragma once

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "Templates/Function.h"
#include "UObject/WeakObjectPtr.h"

class UGameInstance;

// Owned through a shared pointer: the registration notice, which may come on another thread,
// reaches the watch through a weak one.
class FZQLoadingScreenWatch : public TSharedFromThis<FZQLoadingScreenWatch>
{
public:
	// Asks the plugin about the game instance; tells the owner each change of visibility.
	FZQLoadingScreenWatch(UGameInstance* InGameInstance, TFunction<void(bool)> InOnVisibilityChanged);
	~FZQLoadingScreenWatch();
	FZQLoadingScreenWatch(const FZQLoadingScreenWatch&) = delete;
	FZQLoadingScreenWatch& operator=(const FZQLoadingScreenWatch&) = delete;

	// Listens for a provider that registers later, and polls at once when one already has.
	void Start();
	// Stops listening and polling.
	void Stop();
	// A modular feature was registered, on any thread: a provider starts polling on the game thread.
	void HandleFeatureRegistered(const FName& Type);
	// Adds the every-frame poll unless it runs already.
	void BeginPolling();
	// One frame's look at the plugin; false once the provider went away, which ends the polling.
	bool Poll();

	bool IsPolling() const { return Ticker.IsValid(); }

private:
	void Relay(bool bVisible);

	TWeakObjectPtr<UGameInstance> GameInstance;
	TFunction<void(bool)> OnVisibilityChanged;
	FTSTicker::FDelegateHandle Ticker;
	FDelegateHandle Registration;
	int32 LastRevision = 0;
	bool bRevisionKnown = false;
	bool bLastVisible = false;
};
