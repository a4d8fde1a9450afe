// One local player's screen stack: its open screens in their layers of the player's screen host (or
// with the project's screen presenter), their order, fades and closes, and the pause they ask for.
#pragma once

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "Screens/ZQScreen.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

class FReferenceCollector;
class FZQFocusGuard;
class IZQProjectToast;
class IZQPlayerParts;
class SZQScreenHost;
class UGameInstance;
class UGameViewportClient;
class ULocalPlayer;
class UTavroScreenPresenter;
class UWorld;

class FZQPlayerScreens : public TSharedFromThis<FZQPlayerScreens>
{
public:
	// Never outlives its owner, the player's subsystem; made shared, so that callbacks hold it weakly.
	explicit FZQPlayerScreens(IZQPlayerParts* InOwner);
	~FZQPlayerScreens();
	FZQPlayerScreens(const FZQPlayerScreens&) = delete;
	FZQPlayerScreens& operator=(const FZQPlayerScreens&) = delete;

	// The every-frame ticker and the Slate pre-tick and user bindings; the subsystem starts them
	// after construction, Shutdown removes them.
	void StartTicker();

	// The screen of a main or pause menu: the plugin's own, for the context's runtime; none for
	// other kinds or without a runtime.
	static TSharedPtr<IZQScreen> MakeMenuScreen(const FZQScreenContext& Context, ETavroScreen Kind);
	bool OpenMenuScreen(ETavroScreen Kind, bool bPause);
	bool OpenSettingsScreen(const FTavroSettingsOpenOptions& Options);
	// Puts a new entry on the stack, in the host's layer or with the presenter; false when neither
	// took it.
	bool Push(const TSharedRef<FZQScreenEntry>& Entry);
	void RemoveAt(int32 Id, ETavroScreenCloseReason Reason);
	// -1: the newest screen that is not with the presenter.
	void HandleBack(int32 Id);
	// The next entry id, taken by every screen that is built (the dialog queue's too).
	int32 TakeNextId() { return NextId++; }

	// The dialog queue's screen for one dialog; none without a runtime (the queue then finishes it).
	TSharedPtr<IZQScreen> MakeDialogScreen(const FZQScreenContext& Context, int32 DialogId, const FTavroDialogSpec& Spec, const FString& Theme, TFunction<void(FName)> OnAnswer);
	// A project's own toast for the host's toast stack; none: the stack draws the toast itself.
	TSharedPtr<IZQProjectToast> MakeToastWidget(const FZQScreenContext& Context, const FTavroToast& Toast);
	// The theme of the newest settings screen, else of the player's first live settings panel that
	// names one; empty without either.
	FString GetActiveTheme() const;

	TSharedPtr<SZQScreenHost> EnsureHost();
	bool CheckViewport() const;
	void CheckHostAttached();
	void HandleViewportCleared();
	bool Tick();
	void Shutdown();

	// The layers' visibility and fades; the focus entry and whether a modal layer is open.
	TSharedPtr<FZQScreenEntry> UpdateLayers(bool& bOutAnyModal);
	void UpdateInputMode();
	void UpdatePause();

	// The guards of the input while the screens hold it: true when the focus or the mouse must be
	// taken back from the game viewport now; the input mode taken back once per arming.
	bool GuardFocus(bool bForce);
	void GuardInputMode();
	// Pre-tick (not forced) and input-method changes (forced): the focus back to the newest screen.
	void CheckFocus(bool bForce);
	void HandleUserRegistered(int32 UserIndex);
	FZQFocusGuard* GetFocusGuard() const { return Guard.Get(); }

	FZQScreenContext MakeContext(int32 Id);
	int32 GetUserIndex() const;
	TSharedPtr<FZQRuntime> GetRuntime() const;
	UTavroScreenPresenter* GetPresenter();
	FTavroScreenRequest MakeScreenRequest(const FZQScreenEntry& Entry) const;

	const TArray<TSharedRef<FZQScreenEntry>>& GetEntries() const { return Entries; }
	const TArray<TSharedRef<FZQScreenEntry>>& GetClosing() const { return Closing; }
	const TSharedPtr<SZQScreenHost>& GetHost() const { return Host; }
	int32 GetHostZOrder() const { return HostZOrder; }
	UGameViewportClient* GetHostViewport() const { return HostViewport.Get(); }
	bool IsPauseWanted() const { return bPauseWanted; }
	bool IsPauseOwned() const { return bPauseOwned; }
	// A hand-over from another player of the same game: this player owns the pause of that world.
	void TakePause(UWorld* World);
	// After every pause update of any player's stack, with that player's game instance.
	static TMulticastDelegate<void(UGameInstance*)>& OnPauseUpdated();

	// The presenter and every presented widget, for the owner's garbage-collection hook.
	void AddReferencedObjects(FReferenceCollector& Collector);

private:
	ULocalPlayer* GetLocalPlayer() const;
	void HandlePreTick(float DeltaTime);
	bool OfferToPresenter(FZQScreenEntry& Entry);
	// By value: the entry may be an element of the closing list it leaves.
	void FinishClose(TSharedRef<FZQScreenEntry> Entry);
	// The newest entry drawn in the player's own layer.
	TSharedPtr<FZQScreenEntry> FindTopOwnEntry() const;
	// The other player's stack that wants the pause, in the game instance's order.
	FZQPlayerScreens* FindPauseHeir() const;
	void NotifyPauseUpdated() const;

	IZQPlayerParts* Owner = nullptr;
	TArray<TSharedRef<FZQScreenEntry>> Entries;
	TArray<TSharedRef<FZQScreenEntry>> Closing;
	TSharedPtr<SZQScreenHost> Host;
	TWeakObjectPtr<UGameViewportClient> HostViewport;
	int32 HostZOrder = 0;
	TObjectPtr<UTavroScreenPresenter> Presenter;
	bool bPresenterTried = false;
	int32 NextId = 1;
	bool bLayersFading = false;
	bool bPauseWanted = false;
	bool bPauseOwned = false;
	TWeakObjectPtr<UWorld> PausedWorld;
	FTSTicker::FDelegateHandle TickerHandle;
	FDelegateHandle PreTickHandle;
	FDelegateHandle UserRegisteredHandle;
	TUniquePtr<FZQFocusGuard> Guard;
};
