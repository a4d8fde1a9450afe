// The menu subsystem's watch over the loading-screen plugin.
#include "Flow/ZQLoadingScreenWatch.h"

#include "Async/Async.h"
#include "Engine/GameInstance.h"
#include "Features/IModularFeatures.h"
#include "Flow/ZQLoadingScreen.h"

namespace
{
	// Turns the plugin's state, which is polled, into visibility callbacks for the owner. Start
	// listens for this feature and begins a per-frame ticker once a provider exists; Poll compares
	// the plugin's revision with the last one and asks for visibility only when it moved. Relay
	// passes on changes, and the ticker ends when the provider goes away, while the listener stays
	// to start it again.
	const FName& GetOwnerFeatureName()
	{
		static const FName Name(TEXT("TavroLoadingScreen.Owner"));
		return Name;
	}
}

FZQLoadingScreenWatch::FZQLoadingScreenWatch(UGameInstance* InGameInstance, TFunction<void(bool)> InOnVisibilityChanged)
	: GameInstance(InGameInstance), OnVisibilityChanged(MoveTemp(InOnVisibilityChanged))
{
}

FZQLoadingScreenWatch::~FZQLoadingScreenWatch()
{
	// The ticker's lambda holds a raw this, so it must be removed before the watch is gone.
	Stop();
}

void FZQLoadingScreenWatch::Start()
{
	if (!Registration.IsValid())
	{
		// The notice can come on any thread; the watch it reaches is tested before use.
		const TWeakPtr<FZQLoadingScreenWatch> WeakWatch = AsShared();
		Registration = IModularFeatures::Get().OnModularFeatureRegistered().AddLambda([WeakWatch](const FName& Type, IModularFeature*) {
			if (Type != GetOwnerFeatureName())
			{
				return;
			}
			if (!IsInGameThread())
			{
				AsyncTask(ENamedThreads::GameThread, [WeakWatch]() {
					if (const TSharedPtr<FZQLoadingScreenWatch> Watch = WeakWatch.Pin())
					{
						Watch->BeginPolling();
					}
				});
			}
			else if (const TSharedPtr<FZQLoadingScreenWatch> Watch = WeakWatch.Pin())
			{
				Watch->HandleFeatureRegistered(Type);
			}
		});
	}
	// Checked after the listener is in place, so a provider registering in between is not missed;
	// BeginPolling ignores a second request.
	if (ZQLoadingScreen::IsAvailable())
	{
		BeginPolling();
	}
}

void FZQLoadingScreenWatch::Stop()
{
	if (Registration.IsValid())
	{
		IModularFeatures::Get().OnModularFeatureRegistered().Remove(Registration);
		Registration.Reset();
	}
	if (Ticker.IsValid())
	{
		FTSTicker::RemoveTicker(Ticker);
		Ticker.Reset();
	}
	bRevisionKnown = false;
}

void FZQLoadingScreenWatch::HandleFeatureRegistered(const FName& Type)
{
	if (Type == GetOwnerFeatureName())
	{
		BeginPolling();
	}
}

void FZQLoadingScreenWatch::BeginPolling()
{
	if (Ticker.IsValid())
	{
		return;
	}
	Ticker = FTSTicker::GetCoreTicker().AddTicker(TEXT("TavroLoadingScreenWatch"), 0.0f, [this](float) {
		if (Poll())
		{
			return true;
		}
		// Clears the handle as the ticker ends, or BeginPolling would take it for running and
		// never start again.
		Ticker.Reset();
		return false;
	});
}

bool FZQLoadingScreenWatch::Poll()
{
	if (!ZQLoadingScreen::IsAvailable())
	{
		bRevisionKnown = false;
		if (bLastVisible)
		{
			// A provider that left can no longer report hiding, so the owner is told here.
			Relay(false);
		}
		return false;
	}
	int32 Revision = 0;
	if (!ZQLoadingScreen::CallGetRevision(GameInstance.Get(), Revision))
	{
		// The call could not be made this time, so keep polling and leave the known revision
		// alone.
		return true;
	}
	if (bRevisionKnown && Revision == LastRevision)
	{
		return true;
	}
	LastRevision = Revision;
	bRevisionKnown = true;
	bool bVisible = false;
	ZQLoadingScreen::CallIsVisible(GameInstance.Get(), bVisible);
	if (bVisible != bLastVisible)
	{
		Relay(bVisible);
	}
	return true;
}

void FZQLoadingScreenWatch::Relay(bool bVisible)
{
	// Stored before the callback, so code it runs already compares against the new value.
	bLastVisible = bVisible;
	if (OnVisibilityChanged)
	{
		OnVisibilityChanged(bVisible);
	}
}
