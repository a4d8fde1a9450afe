// The player's screen stack: opening, pushing, layers and fades, closes with their one-second
// fallback, the presenter's hand-off, a cleared viewport, the pause, and shutting down.
#include "Players/ZQPlayerScreens.h"

#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Application/SlateUser.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/App.h"
#include "HAL/PlatformTime.h"
#include "Input/ZQInputProcessors.h"
#include "Players/ZQFocusGuard.h"
#include "Players/ZQPlayerParts.h"
#include "Runtime/ZQRuntime.h"
#include "Screens/ZQDialogScreen.h"
#include "Screens/ZQMenuScreenFactory.h"
#include "Screens/ZQScreenMakers.h"
#include "Screens/ZQWidgetToast.h"
#include "TavroScreenPresenter.h"
#include "TavroScreenWidget.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsSubsystem.h"
#include "UI/SZQScreenHost.h"
#include "UI/SZQToastStack.h"
#include "UMG/ZQMenuContextFacts.h"
#include "UObject/Package.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SViewport.h"

namespace
{
	// Layers of dialogs lie above every other screen of the host.
	constexpr int32 DialogLayerOffset = 1000000;
	// The first host on a viewport takes 240 and each later one the next free order below, so
	// eleven hosts get an order of their own and any further one shares 230.
	constexpr int32 TopHostZOrder = 240;
	constexpr int32 LowestHostZOrder = 230;
	constexpr double CoveredFadeSeconds = 0.15;
	// Compared with "greater than" in Tick: a close begun at 20.0 whose screen never reports its
	// end is finished on the first tick after 21.0.
	constexpr double CloseFallbackSeconds = 1.0;
	// Take-backs of the focus in a burst whose steps are less than this apart.
	constexpr int32 MaxFocusFights = 3;
	constexpr double FocusFightBurstSeconds = 1.0;
}

FZQPlayerScreens::FZQPlayerScreens(IZQPlayerParts* InOwner) : Owner(InOwner)
{
}

// The ticker's lambda and the two Slate bindings hold a raw pointer to this object, so they must
// be gone before it is. After Shutdown the handles are already reset and these removals find
// nothing.
FZQPlayerScreens::~FZQPlayerScreens()
{
	FTSTicker::RemoveTicker(TickerHandle);
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().OnPreTick().Remove(PreTickHandle);
		FSlateApplication::Get().OnUserRegistered().Remove(UserRegisteredHandle);
	}
}

void FZQPlayerScreens::StartTicker()
{
	// Removing before adding lets a second call replace the bindings instead of doubling them,
	// which would run Tick and the focus check twice a frame.
	FTSTicker::RemoveTicker(TickerHandle);
	TickerHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("TavroSettings.PlayerScreens"), 0.0f, [this](float) { return Tick(); });
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication& Slate = FSlateApplication::Get();
		Slate.OnPreTick().Remove(PreTickHandle);
		Slate.OnUserRegistered().Remove(UserRegisteredHandle);
		PreTickHandle = Slate.OnPreTick().AddRaw(this, &FZQPlayerScreens::HandlePreTick);
		UserRegisteredHandle = Slate.OnUserRegistered().AddRaw(this, &FZQPlayerScreens::HandleUserRegistered);
	}
}

void FZQPlayerScreens::HandlePreTick(float /*DeltaTime*/)
{
	CheckFocus(false);
}

ULocalPlayer* FZQPlayerScreens::GetLocalPlayer() const
{
	return Owner ? Owner->GetPlayer() : nullptr;
}

TSharedPtr<FZQRuntime> FZQPlayerScreens::GetRuntime() const
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	// The context gets a shared reference, so a screen that keeps its context also keeps the
	// runtime alive. Null while no runtime has started.
	return Runtime ? TSharedPtr<FZQRuntime>(Runtime->AsShared()) : nullptr;
}

int32 FZQPlayerScreens::GetUserIndex() const
{
	const ULocalPlayer* Player = GetLocalPlayer();
	if (!Player)
	{
		return 0;
	}
	if (FSlateApplication::IsInitialized())
	{
		if (const TSharedPtr<FSlateUser> User = Player->GetSlateUser())
		{
			return User->GetUserIndex();
		}
	}
	// Without a Slate user the controller id stands in; an id of -1, a player without a
	// controller, becomes user 0.
	return FMath::Max(Player->GetControllerId(), 0);
}

FZQScreenContext FZQPlayerScreens::MakeContext(int32 Id)
{
	FZQScreenContext Context;
	Context.LocalPlayer = GetLocalPlayer();
	Context.Runtime = GetRuntime();
	Context.UserIndex = GetUserIndex();
	const TWeakPtr<FZQPlayerScreens> WeakThis = AsWeak();
	// The request carries the id and not the entry, so it can be kept for as long as the screen
	// likes: once the entry has left the stack, or before it has joined, RemoveAt finds no such id
	// and does nothing.
	Context.RequestClose = [WeakThis, Id]() {
		if (const TSharedPtr<FZQPlayerScreens> Screens = WeakThis.Pin())
		{
			Screens->RemoveAt(Id, ETavroScreenCloseReason::Player);
		}
	};
	return Context;
}

bool FZQPlayerScreens::CheckViewport() const
{
	const ULocalPlayer* Player = GetLocalPlayer();
	const UGameViewportClient* Client = Player ? Player->ViewportClient.Get() : nullptr;
	if (Client && Client->GetWindow() && GetRuntime())
	{
		return true;
	}
	UE_LOG(LogTavroSettings, Warning, TEXT("A Tavro Settings screen was asked for before the game had a viewport (Game Instance Init?). Call it after Begin Play."));
	return false;
}

TSharedPtr<IZQScreen> FZQPlayerScreens::MakeMenuScreen(const FZQScreenContext& Context, ETavroScreen Kind)
{
	if (Kind != ETavroScreen::MainMenu && Kind != ETavroScreen::PauseMenu)
	{
		return nullptr;
	}
	return Context.Runtime ? ZQScreens::MakeMenuScreen(Context, Kind) : nullptr;
}

bool FZQPlayerScreens::OpenMenuScreen(ETavroScreen Kind, bool bPause)
{
	if (!CheckViewport())
	{
		return false;
	}
	// The id is taken before the screen is built because the context's close request needs it. A
	// failed build just leaves a gap in the numbers.
	const int32 Id = TakeNextId();
	const TSharedPtr<IZQScreen> Screen = MakeMenuScreen(MakeContext(Id), Kind);
	if (!Screen)
	{
		return false;
	}
	const TSharedRef<FZQScreenEntry> Entry = MakeShared<FZQScreenEntry>();
	Entry->Id = Id;
	// Taken from the built screen rather than from the argument, so the stack's rules follow what
	// the screen says it is.
	Entry->Kind = Screen->GetKind();
	Entry->Screen = Screen;
	Entry->bPauseGame = bPause;
	return Push(Entry);
}

bool FZQPlayerScreens::OpenSettingsScreen(const FTavroSettingsOpenOptions& Options)
{
	if (!CheckViewport())
	{
		return false;
	}
	const int32 Id = TakeNextId();
	FTavroSettingsOpenOptions Copied = Options;
	// A main menu that is still on the stack marks the settings as opened from it even if the
	// caller did not say so. One that is already closing does not count.
	Copied.bFromMainMenu = Options.bFromMainMenu || Entries.ContainsByPredicate([](const TSharedRef<FZQScreenEntry>& Entry) { return Entry->Kind == ETavroScreen::MainMenu; });
	const TSharedPtr<IZQScreen> Screen = ZQScreens::MakeSettingsScreen(MakeContext(Id), Copied);
	if (!Screen)
	{
		return false;
	}
	const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
	const TSharedRef<FZQScreenEntry> Entry = MakeShared<FZQScreenEntry>();
	Entry->Id = Id;
	Entry->Kind = ETavroScreen::Settings;
	Entry->Screen = Screen;
	Entry->Theme = Options.Theme;
	Entry->bFromMainMenu = Copied.bFromMainMenu;
	// Either side can ask for the pause; a caller's false does not switch off the project's
	// default.
	Entry->bPauseGame = Options.bPauseGame || (Settings && Settings->bPauseByDefault);
	return Push(Entry);
}

bool FZQPlayerScreens::Push(const TSharedRef<FZQScreenEntry>& Entry)
{
	// Comes before the dialog check: finding the viewport cleared closes the dialogs through the
	// owner, and the check must see the state after that.
	CheckHostAttached();
	if (!Entry->Screen)
	{
		return false;
	}
	if (Entry->Kind == ETavroScreen::Dialog)
	{
		if (!Owner || !Owner->IsDialogShown(Entry->DialogId))
		{
			return false;
		}
	}
	const bool bDialog = Entry->Kind == ETavroScreen::Dialog;
	// Asked again after each call into a presenter or a screen, since either may answer the dialog
	// before it returns.
	const auto IsDialogOver = [this, &Entry, bDialog]() { return bDialog && (!Owner || !Owner->IsDialogShown(Entry->DialogId)); };
	if (OfferToPresenter(*Entry))
	{
		// A presenter that answered the dialog while taking it: the dialog never reaches the stack.
		if (IsDialogOver())
		{
			// The entry was never in the closing list, so that removal does nothing; the call
			// serves to have the presenter dismiss the screen and to empty its widget.
			FinishClose(Entry);
			return false;
		}
		// The result is ignored: the presenter has already taken the screen, so a host that cannot
		// be made is no failure here.
		EnsureHost();
	}
	else
	{
		const TSharedPtr<SZQScreenHost> PlayerHost = EnsureHost();
		if (!PlayerHost)
		{
			return false;
		}
		const TSharedRef<SWidget> Layer = SNew(SBox)[Entry->Screen->GetWidget()];
		Entry->Layer = Layer;
		// The id is the layer's order, so newer screens lie higher. A settings screen with id 7
		// gets 7, while a dialog with id 5 gets 1000005 and stays above it.
		PlayerHost->AddLayer(Layer, Entry->Id + (Entry->Kind == ETavroScreen::Dialog ? DialogLayerOffset : 0));
	}

	// A dialog goes last; any other screen goes below the run of dialogs at the end.
	int32 Index = Entries.Num();
	if (Entry->Kind != ETavroScreen::Dialog)
	{
		// With a menu and two dialogs on the stack, a new settings screen steps back over both
		// dialogs and goes in at index 1. This keeps the array in the same order as the layers.
		while (Index > 0 && Entries[Index - 1]->Kind == ETavroScreen::Dialog)
		{
			--Index;
		}
	}
	// The entry must be on the stack before Open runs, or a screen that closes itself while
	// opening would not be found by RemoveAt.
	Entries.Insert(Entry, Index);
	Entry->Screen->Open();
	// Answered while it opened: the queue has removed the entry already.
	const bool bAnsweredOnOpen = IsDialogOver();

	UpdateInputMode();
	UpdatePause();
	NotifyPauseUpdated();
	if (Entry->Kind == ETavroScreen::Settings)
	{
		if (UTavroSettingsSubsystem* Settings = UTavroSettingsSubsystem::Get())
		{
			Settings->OnMenuOpened.Broadcast();
		}
	}
	if (Owner && !bAnsweredOnOpen)
	{
		Owner->NotifyScreenOpened(Entry->Kind);
	}
	// Also true for a dialog answered while it opened: it did reach the stack, and its closing has
	// been handled there.
	return true;
}

TSharedPtr<IZQScreen> FZQPlayerScreens::MakeDialogScreen(const FZQScreenContext& Context, int32 DialogId, const FTavroDialogSpec& Spec, const FString& Theme, TFunction<void(FName)> OnAnswer)
{
	if (TSharedPtr<IZQScreen> ProjectScreen = ZQScreens::MakeProjectDialogScreen(Context, DialogId, Spec, OnAnswer))
	{
		return ProjectScreen;
	}
	if (!Context.Runtime)
	{
		return nullptr;
	}
	// The callback is moved only here, in the last use, because the project's attempt above may
	// return nothing and the plugin's own dialog then still needs it.
	return MakeShared<FZQDialogScreen>(Context, Spec, Theme, MoveTemp(OnAnswer));
}

TSharedPtr<IZQProjectToast> FZQPlayerScreens::MakeToastWidget(const FZQScreenContext& Context, const FTavroToast& Toast)
{
	// Without a usable project toast class the host's stack draws the toast.
	return ZQScreens::MakeWidgetToast(Context, Toast);
}

FString FZQPlayerScreens::GetActiveTheme() const
{
	for (int32 Index = Entries.Num() - 1; Index >= 0; --Index)
	{
		if (Entries[Index]->Kind == ETavroScreen::Settings)
		{
			// The newest settings screen decides even when its theme is empty; panels are asked
			// only if no settings screen is on the stack.
			return Entries[Index]->Theme;
		}
	}
	const ULocalPlayer* Player = GetLocalPlayer();
	return Player && !IsGarbageCollecting() ? ZQMenuContext::FindPanelTheme(Player) : FString();
}

UTavroScreenPresenter* FZQPlayerScreens::GetPresenter()
{
	if (!bPresenterTried)
	{
		// Set before the class is loaded, so the blocking load happens at most once. A result of
		// none is kept as well: a missing player or an unusable class is not tried again by this
		// object.
		bPresenterTried = true;
		const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
		ULocalPlayer* Player = GetLocalPlayer();
		UClass* Class = Settings && !Settings->ScreenPresenterClass.IsNull() ? Settings->ScreenPresenterClass.LoadSynchronous() : nullptr;
		if (Class && Class->IsChildOf(UTavroScreenPresenter::StaticClass()) && !Class->HasAnyClassFlags(CLASS_Abstract) && Player)
		{
			Presenter = NewObject<UTavroScreenPresenter>(Player, Class);
		}
	}
	return Presenter;
}

// Built alike for presenting and for dismissing, so the presenter gets the same widget both times.
// FinishClose must therefore call it before clearing the entry's PresentedWidget.
FTavroScreenRequest FZQPlayerScreens::MakeScreenRequest(const FZQScreenEntry& Entry) const
{
	FTavroScreenRequest Request;
	Request.Screen = Entry.Kind;
	const ULocalPlayer* Player = GetLocalPlayer();
	APlayerController* Controller = Player ? Player->PlayerController.Get() : nullptr;
	Request.Player = IsValid(Controller) ? Controller : nullptr;
	Request.Widget = Entry.PresentedWidget;
	Request.bModal = Entry.Screen ? Entry.Screen->IsModal() : true;
	return Request;
}

// Needs an entry with a screen, which Push has checked. True means the presenter shows the screen
// and the entry gets no layer in the host.
bool FZQPlayerScreens::OfferToPresenter(FZQScreenEntry& Entry)
{
	UTavroScreenPresenter* ScreenPresenter = GetPresenter();
	if (!ScreenPresenter)
	{
		return false;
	}
	ULocalPlayer* Player = GetLocalPlayer();
	UTavroScreenWidget* Widget = NewObject<UTavroScreenWidget>(Player ? static_cast<UObject*>(Player) : GetTransientPackage());
	const TWeakPtr<FZQPlayerScreens> WeakThis = AsWeak();
	const int32 Id = Entry.Id;
	// The wrapper's back action goes through the id, because the widget is a garbage-collected
	// object and may outlive both the entry and this stack.
	Widget->Setup(Entry.Kind, Entry.Screen->GetWidget(), [WeakThis, Id]() {
		if (const TSharedPtr<FZQPlayerScreens> Screens = WeakThis.Pin())
		{
			Screens->HandleBack(Id);
		}
	});
	Entry.PresentedWidget = Widget;
	if (ScreenPresenter->PresentScreen(MakeScreenRequest(Entry)))
	{
		Entry.bPresented = true;
		return true;
	}
	UE_LOG(LogTavroSettings, Warning, TEXT("The Screen Presenter declined a screen: the plugin drew it in its own layer."));
	// The wrapper must let go of the screen's Slate widget, which Push next puts into a layer of
	// its own; a Slate widget has a single parent.
	Widget->Setup(Entry.Kind, nullptr, nullptr);
	Entry.PresentedWidget = nullptr;
	return false;
}

// Returns the current host as long as it belongs to the player's present viewport client.
// Otherwise the old one is taken down and a new one is built, or null is returned when there is no
// viewport or it did not take the widget.
TSharedPtr<SZQScreenHost> FZQPlayerScreens::EnsureHost()
{
	CheckHostAttached();
	ULocalPlayer* Player = GetLocalPlayer();
	UGameViewportClient* Client = Player ? Player->ViewportClient.Get() : nullptr;
	if (Host && Client && HostViewport.Get() == Client)
	{
		return Host;
	}
	if (Host)
	{
		if (UGameViewportClient* Previous = HostViewport.Get())
		{
			Previous->RemoveViewportWidgetContent(Host.ToSharedRef());
		}
		Host.Reset();
		HostViewport.Reset();
	}
	if (!CheckViewport())
	{
		return nullptr;
	}
	// The host's callbacks hold the stack weakly, since the viewport or Slate may keep the widget
	// a little longer than the stack lives.
	const TWeakPtr<FZQPlayerScreens> WeakThis = AsWeak();
	Host = SNew(SZQScreenHost)
			   .Runtime(GetRuntime())
			   .Player(TWeakObjectPtr<ULocalPlayer>(Player))
			   .UserIndex(GetUserIndex())
			   .MakeToastWidget([WeakThis](const FZQToastEntry& Entry) -> TSharedPtr<IZQProjectToast> {
				   const TSharedPtr<FZQPlayerScreens> Screens = WeakThis.Pin();
				   if (!Screens)
				   {
					   return nullptr;
				   }
				   FTavroToast Toast;
				   Toast.Message = Entry.Message;
				   // A plain cast: the toast entry's kind and ETavroToastKind must keep the same
				   // numeric values.
				   Toast.Kind = static_cast<ETavroToastKind>(Entry.Kind);
				   Toast.DurationSeconds = Entry.Duration;
				   // Ids start at 1, so a close request from a toast, made with id 0, matches no
				   // entry.
				   return Screens->MakeToastWidget(Screens->MakeContext(0), Toast);
			   })
			   .OnBack(FSimpleDelegate::CreateLambda([WeakThis]() {
				   if (const TSharedPtr<FZQPlayerScreens> Screens = WeakThis.Pin())
				   {
					   Screens->HandleBack(-1);
				   }
			   }))
			   .FocusTarget([WeakThis]() {
				   const TSharedPtr<FZQPlayerScreens> Screens = WeakThis.Pin();
				   const TSharedPtr<FZQScreenEntry> Top = Screens ? Screens->FindTopOwnEntry() : nullptr;
				   return Top && Top->Screen ? TSharedPtr<SWidget>(Top->Screen->GetWidget()) : TSharedPtr<SWidget>();
			   });

	// Each further player on the same viewport lies one lower, down to the lowest host order.
	int32 ZOrder = TopHostZOrder;
	const UGameInstance* GameInstance = Player->GetGameInstance();
	// An order counts as taken only by another player's host on the same viewport client. With
	// hosts at 240 and 239 a third gets 238; if the first is gone, a new host gets 240 again.
	const auto IsTaken = [this, Player, GameInstance, Client](int32 Order) {
		if (!GameInstance)
		{
			return false;
		}
		for (ULocalPlayer* Other : GameInstance->GetLocalPlayers())
		{
			const FZQPlayerScreens* Screens = Other != Player ? Owner->FindScreensOf(Other) : nullptr;
			if (Screens && Screens->Host && Screens->HostViewport.Get() == Client && Screens->HostZOrder == Order)
			{
				return true;
			}
		}
		return false;
	};
	while (ZOrder > LowestHostZOrder && IsTaken(ZOrder))
	{
		--ZOrder;
	}
	Client->AddViewportWidgetContent(Host.ToSharedRef(), ZOrder);
	HostViewport = Client;
	HostZOrder = ZOrder;
	// Adding reports no result, so the parent is the test. The host is dropped here so that the
	// next call tries afresh instead of returning a detached widget.
	if (!Host->GetParentWidget())
	{
		Host.Reset();
		HostViewport.Reset();
		return nullptr;
	}
	return Host;
}

void FZQPlayerScreens::CheckHostAttached()
{
	// A host that was added but has no parent was taken off the viewport from outside.
	if (Host && !Host->GetParentWidget())
	{
		HandleViewportCleared();
	}
}

// Goes by place on the stack and not by id, so an open dialog is found before a settings screen
// that was pushed after it.
TSharedPtr<FZQScreenEntry> FZQPlayerScreens::FindTopOwnEntry() const
{
	for (int32 Index = Entries.Num() - 1; Index >= 0; --Index)
	{
		if (!Entries[Index]->bPresented)
		{
			return Entries[Index];
		}
	}
	return nullptr;
}

// Takes an entry off the stack and starts its close. The screen may go on drawing its closing
// animation from the closing list, but input, pause and notifications already treat it as gone. An
// unknown id does nothing, so repeated calls are harmless.
void FZQPlayerScreens::RemoveAt(int32 Id, ETavroScreenCloseReason Reason)
{
	const int32 Index = Entries.IndexOfByPredicate([Id](const TSharedRef<FZQScreenEntry>& Entry) { return Entry->Id == Id; });
	if (Index == INDEX_NONE)
	{
		return;
	}
	const TSharedRef<FZQScreenEntry> Entry = Entries[Index];
	// Removed before anyone is told, so a listener that asks to close the same id again finds
	// nothing.
	Entries.RemoveAt(Index);
	Entry->CloseStarted = FApp::GetCurrentTime();
	// Must be in the closing list before UpdateInputMode, which makes the layers of closing
	// screens ignore the mouse.
	Closing.Add(Entry);

	UpdateInputMode();
	UpdatePause();
	NotifyPauseUpdated();
	if (Entry->Kind == ETavroScreen::Settings)
	{
		if (UTavroSettingsSubsystem* Settings = UTavroSettingsSubsystem::Get())
		{
			Settings->OnMenuClosed.Broadcast();
		}
	}
	if (Owner)
	{
		// Input and pause are settled before this call, so a listener that sets its own input mode
		// on closing is not overwritten by this removal.
		Owner->NotifyScreenClosed(Entry->Kind, Reason);
		if (Entry->DialogId != -1)
		{
			Owner->FinishDialog(Entry->DialogId, Reason);
		}
	}

	// A cleared viewport, a presented screen or one without a screen leave at once.
	if (Reason == ETavroScreenCloseReason::Cleared || Entry->bPresented || !Entry->Screen)
	{
		FinishClose(Entry);
		return;
	}
	const TWeakPtr<FZQScreenEntry> WeakEntry = Entry;
	// The callback only sets a flag and Tick does the rest, because FinishClose drops the screen
	// and must not do so inside the screen's own call. The entry is held weakly: it owns the
	// screen, and a strong reference kept in the screen would be a cycle.
	Entry->Screen->Close([WeakEntry]() {
		if (const TSharedPtr<FZQScreenEntry> Closed = WeakEntry.Pin())
		{
			Closed->bCloseFinished = true;
		}
	});
}

// The last step of every close. A second call for the same entry has no effect, since the first
// clears the flag, the layer and the screen.
void FZQPlayerScreens::FinishClose(TSharedRef<FZQScreenEntry> Entry)
{
	Closing.Remove(Entry);
	if (Entry->bPresented)
	{
		if (Presenter)
		{
			Presenter->DismissScreen(MakeScreenRequest(*Entry));
		}
		if (UTavroScreenWidget* Widget = Entry->PresentedWidget)
		{
			// The widget object can live on until garbage collection, so it gives up the screen's
			// content and the back callback now.
			Widget->Setup(Entry->Kind, nullptr, nullptr);
		}
		Entry->PresentedWidget = nullptr;
		Entry->bPresented = false;
	}
	else if (Entry->Layer && Host)
	{
		Host->RemoveLayer(Entry->Layer.ToSharedRef());
	}
	Entry->Layer.Reset();
	Entry->Screen.Reset();
}

bool FZQPlayerScreens::Tick()
{
	if (Host && !Host->GetParentWidget())
	{
		HandleViewportCleared();
	}
	GuardInputMode();
	if (bLayersFading)
	{
		bool bAnyModal = false;
		// Run again only to move the fade on; the focus entry and the modal flag are not needed,
		// as the stack has not changed.
		UpdateLayers(bAnyModal);
	}
	const double Now = FApp::GetCurrentTime();
	// Collected into an array of its own because FinishClose removes entries from Closing.
	const TArray<TSharedRef<FZQScreenEntry>> Ending = Closing.FilterByPredicate([Now](const TSharedRef<FZQScreenEntry>& Entry) { return Entry->bCloseFinished || Now - Entry->CloseStarted > CloseFallbackSeconds; });
	for (const TSharedRef<FZQScreenEntry>& Entry : Ending)
	{
		FinishClose(Entry);
	}
	return true;
}

void FZQPlayerScreens::HandleBack(int32 Id)
{
	TSharedPtr<FZQScreenEntry> Entry;
	if (Id == -1)
	{
		Entry = FindTopOwnEntry();
	}
	else if (const TSharedRef<FZQScreenEntry>* Found = Entries.FindByPredicate([Id](const TSharedRef<FZQScreenEntry>& Candidate) { return Candidate->Id == Id; }))
	{
		Entry = *Found;
	}
	// The screen gets the first say, for instance to leave an inner page; only when it returns
	// false is it closed.
	if (Entry && Entry->Screen && !Entry->Screen->HandleBack())
	{
		RemoveAt(Entry->Id, ETavroScreenCloseReason::Player);
	}
}

void FZQPlayerScreens::HandleViewportCleared()
{
	// An empty host left on the viewport (a map load clears it after the screens closed) loses nothing.
	if (Entries.Num() > 0)
	{
		UE_LOG(LogTavroSettings, Warning, TEXT("The player's Tavro Settings screens closed because the viewport's widgets were cleared (Remove All Widgets)."));
	}
	// Dropped first, so that FinishClose does not touch layers of the detached host and a nested
	// call does not take this path again.
	Host.Reset();
	HostViewport.Reset();
	// The ids are copied since closing runs outside code that can change the stack. Ids that are
	// gone by their turn are ignored, and a screen opened meanwhile is not in the list and stays.
	TArray<int32> Ids;
	for (int32 Index = Entries.Num() - 1; Index >= 0; --Index)
	{
		Ids.Add(Entries[Index]->Id);
	}
	// Copied before the removals below: these screens were in the middle of closing in the old
	// host, and no layer is left to animate.
	const TArray<TSharedRef<FZQScreenEntry>> StillClosing = Closing;
	if (Owner)
	{
		Owner->CloseAllDialogs(ETavroScreenCloseReason::Cleared);
	}
	for (const int32 Id : Ids)
	{
		RemoveAt(Id, ETavroScreenCloseReason::Cleared);
	}
	for (const TSharedRef<FZQScreenEntry>& Entry : StillClosing)
	{
		FinishClose(Entry);
	}
	// Needed when the stack was empty, as no RemoveAt has then brought the guard up to date.
	UpdateInputMode();
}

void FZQPlayerScreens::Shutdown()
{
	FTSTicker::RemoveTicker(TickerHandle);
	TickerHandle.Reset();
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().OnPreTick().Remove(PreTickHandle);
		FSlateApplication::Get().OnUserRegistered().Remove(UserRegisteredHandle);
	}
	PreTickHandle.Reset();
	UserRegisteredHandle.Reset();
	while (Entries.Num() > 0)
	{
		// The Cleared reason makes each entry finish at once, without waiting for an animation
		// that no ticker would end.
		RemoveAt(Entries.Last()->Id, ETavroScreenCloseReason::Cleared);
	}
	while (Closing.Num() > 0)
	{
		FinishClose(Closing.Last());
	}
	if (Guard && Guard->bArmed)
	{
		Guard->Disarm();
	}
	// Comes after the entries, because FinishClose takes their layers out of this host.
	if (Host)
	{
		if (UGameViewportClient* Client = HostViewport.Get())
		{
			Client->RemoveViewportWidgetContent(Host.ToSharedRef());
		}
		Host.Reset();
		HostViewport.Reset();
	}
	Guard.Reset();
	Presenter = nullptr;
}

// Walks from the newest entry down. With a main menu, settings and a dialog open, the dialog gets
// the focus and the mouse, the settings stay visible but ignore the mouse, and the menu fades out.
// Any screen deeper than that is collapsed.
TSharedPtr<FZQScreenEntry> FZQPlayerScreens::UpdateLayers(bool& bOutAnyModal)
{
	const double Now = FApp::GetCurrentTime();
	bLayersFading = false;
	bOutAnyModal = false;
	TSharedPtr<FZQScreenEntry> Focus;
	int32 NonDialogs = 0;
	float Covering = 1.0f;
	double SinceOpen = 0.0;
	for (int32 Index = Entries.Num() - 1; Index >= 0; --Index)
	{
		FZQScreenEntry& Entry = *Entries[Index];
		// Presented screens are the presenter's to show: they neither cover a layer here nor count
		// as modal.
		if (Entry.bPresented || !Entry.Layer)
		{
			continue;
		}
		const bool bDialog = Entry.Kind == ETavroScreen::Dialog;
		EVisibility Visibility = EVisibility::Collapsed;
		// Starting from full opacity brings a covered screen back at once when the one over it
		// leaves the stack.
		float Opacity = 1.0f;
		if (bDialog || NonDialogs == 0)
		{
			Visibility = Focus ? EVisibility::HitTestInvisible : EVisibility::SelfHitTestInvisible;
		}
		else if (NonDialogs == 1)
		{
			// The covered screen fades once the one over it has fully opened.
			const double Fade = Covering >= 1.0f ? SinceOpen / CoveredFadeSeconds : 0.0;
			// At 0.06 seconds after the upper screen is fully open the fade is 0.4 and the opacity
			// 0.6; from 0.15 seconds on the layer is collapsed. While the upper screen is still
			// opening the fade stays 0, and the flag keeps Tick calling until it moves.
			if (Fade < 1.0)
			{
				Visibility = EVisibility::HitTestInvisible;
				Opacity = float(1.0 - Fade);
				bLayersFading = true;
			}
		}
		Entry.Layer->SetVisibility(Visibility);
		if (Entry.Layer->GetRenderOpacity() != Opacity)
		{
			Entry.Layer->SetRenderOpacity(Opacity);
		}
		if (!Focus)
		{
			Focus = Entries[Index];
		}
		else if (Entry.Screen)
		{
			// A lower screen that still waits to take the focus would otherwise pull it away from
			// the top one later.
			Entry.Screen->CancelPendingFocus();
		}
		if (!bDialog)
		{
			if (NonDialogs == 0)
			{
				Covering = Entry.Screen ? FMath::Clamp(Entry.Screen->GetOpenProgress(), 0.0f, 1.0f) : 1.0f;
				// A negative value means not yet fully open. The time is stamped once, so later
				// passes measure the fade from the same moment.
				if (Covering >= 1.0f && Entry.FullyOpenSince < 0.0)
				{
					Entry.FullyOpenSince = Now;
				}
				SinceOpen = Entry.FullyOpenSince < 0.0 ? 0.0 : Now - Entry.FullyOpenSince;
			}
			++NonDialogs;
		}
		bOutAnyModal |= Entry.Screen && Entry.Screen->IsModal();
	}
	for (const TSharedRef<FZQScreenEntry>& Entry : Closing)
	{
		if (Entry->Layer)
		{
			Entry->Layer->SetVisibility(EVisibility::HitTestInvisible);
		}
	}
	return Focus;
}

// Brings layers, focus and guard in line with the stack, and must run after every change to it.
// The guard is armed once, with the first modal screen, and disarmed when none is left or there is
// no host to hold the focus.
void FZQPlayerScreens::UpdateInputMode()
{
	bool bAnyModal = false;
	const TSharedPtr<FZQScreenEntry> Focus = UpdateLayers(bAnyModal);
	if (Host)
	{
		Host->SetLayerState(bAnyModal ? 1 : 0);
	}
	if (!Guard)
	{
		Guard = MakeUnique<FZQFocusGuard>(GetLocalPlayer());
	}
	if (bAnyModal)
	{
		if (!Guard->bArmed && FSlateApplication::IsInitialized())
		{
			// The pad's accept reaches the screens before CommonUI's router takes it.
			if (const TSharedPtr<FZQPadAcceptProcessor> PadAccept = FZQPadAcceptProcessor::GetInstalled())
			{
				// Taken out and put back at index 0, since input preprocessors run in list order
				// and it may have been registered behind others.
				FSlateApplication::Get().UnregisterInputPreProcessor(PadAccept);
				FSlateApplication::Get().RegisterInputPreProcessor(PadAccept, 0);
			}
		}
		if (Host)
		{
			if (!Guard->bArmed)
			{
				Guard->Arm(Host->GetRegion(), GetUserIndex());
			}
			if (Focus && Focus->Screen)
			{
				// Done on every update, also when already armed, so the focus follows the top
				// screen after a push or a close.
				Focus->Screen->FocusForUser(GetUserIndex());
			}
			return;
		}
	}
	if (Guard->bArmed)
	{
		Guard->Disarm();
	}
}

// Only decides and counts; CheckFocus does the taking back. An unforced call acts when the
// viewport itself has the focus or a capture, a forced one also when a widget inside the viewport
// but outside the screens has the focus.
bool FZQPlayerScreens::GuardFocus(bool bForce)
{
	if (!Guard || !Guard->bArmed || !(Guard->bRouterPresent || Guard->bInputModeTaken) || !FSlateApplication::IsInitialized())
	{
		return false;
	}
	if (bForce)
	{
		// A forced check starts the count anew, which also ends an earlier giving up.
		Guard->FocusFights = 0;
	}
	FSlateApplication& Slate = FSlateApplication::Get();
	const TSharedPtr<FSlateUser> User = Slate.GetUser(Guard->UserIndex);
	const UGameViewportClient* Client = Guard->ArmedViewportClient.Get();
	const TSharedPtr<SViewport> ViewportWidget = Client ? Client->GetGameViewportWidget() : nullptr;
	const TSharedPtr<SWidget> Target = Guard->FocusWidget.Pin();
	if (!User || !ViewportWidget || !Target)
	{
		return false;
	}
	const TSharedPtr<SWidget> Focused = User->GetFocusedWidget();
	const bool bCaptured = User->DoesWidgetHaveAnyCapture(ViewportWidget);
	if (!bCaptured && (!Focused || Guard->IsInsideScreens(Focused)))
	{
		return false;
	}
	if (bForce)
	{
		return bCaptured || User->IsWidgetInFocusPath(ViewportWidget);
	}
	// Tested before the burst reset below, so once the limit is passed a quiet second does not
	// start the contest again.
	if ((Focused != ViewportWidget && !bCaptured) || Guard->FocusFights > MaxFocusFights)
	{
		return false;
	}
	const double Now = FPlatformTime::Seconds();
	// The gap is measured from the last take-back, not from the first. Losses at 0, 0.8, 1.6 and
	// 2.4 seconds are one burst: the first three are taken back, the fourth logs the warning and
	// is left.
	if (Now - Guard->LastFight > FocusFightBurstSeconds)
	{
		Guard->FocusFights = 0;
	}
	++Guard->FocusFights;
	Guard->LastFight = Now;
	if (Guard->FocusFights > MaxFocusFights)
	{
		UE_LOG(LogTavroSettings, Warning,
			TEXT("Something keeps giving the focus or the mouse to the game viewport while a Tavro Settings screen is open; the screen stopped taking them back. Do not set the focus, the mouse capture or the input mode while a screen is open: do it in On Screen Closed."));
		return false;
	}
	return true;
}

void FZQPlayerScreens::GuardInputMode()
{
	if (!Guard)
	{
		return;
	}
	if (!Guard->bArmed)
	{
		Guard->DropSpentKeyRelease();
		return;
	}
	// Nothing to defend if the mode was not taken or a router is present. After one warning the
	// mode is left as it is, so two sides do not overwrite each other every frame.
	if (!Guard->bInputModeTaken || Guard->bRouterPresent || Guard->bInputModeWarned)
	{
		return;
	}
	const ULocalPlayer* Player = GetLocalPlayer();
	APlayerController* Controller = Player ? Player->PlayerController.Get() : nullptr;
	// Compared only for the controller the mode was applied to; a new controller has not been
	// given the menu's mode.
	if (IsValid(Controller) && Controller == Guard->AppliedController.Get() && !Guard->IsInputModeOurs(*Controller))
	{
		Guard->bInputModeWarned = true;
		UE_LOG(LogTavroSettings, Warning,
			TEXT("Something changed the input mode while a Tavro Settings screen was open; the screen took the input back. Change the input mode after the screen closes (On Screen Closed), or open the screen after yours."));
		Guard->ApplyMenuInputMode(*Controller);
		Guard->FocusTarget();
	}
}

void FZQPlayerScreens::CheckFocus(bool bForce)
{
	// GuardFocus comes last because it counts a take-back each time it says yes, and that must not
	// happen while no modal layer is open.
	if (!Guard || !Host || Host->GetLayerState() == 0 || !GuardFocus(bForce))
	{
		return;
	}
	Guard->TakeBackFromViewport();
	if (const TSharedPtr<FZQScreenEntry> Top = FindTopOwnEntry(); Top && Top->Screen)
	{
		// The guard first frees the focus and mouse from the viewport, then the screen chooses
		// which of its widgets gets the focus.
		Top->Screen->FocusForUser(Guard->UserIndex);
	}
}

void FZQPlayerScreens::HandleUserRegistered(int32 UserIndex)
{
	if (!Guard || !Host || Host->GetLayerState() == 0 || UserIndex != Guard->UserIndex || !Guard->HandleUserRegistered(UserIndex))
	{
		return;
	}
	if (const TSharedPtr<FZQScreenEntry> Top = FindTopOwnEntry(); Top && Top->Screen)
	{
		Top->Screen->FocusForUser(UserIndex);
	}
}

FZQPlayerScreens* FZQPlayerScreens::FindPauseHeir() const
{
	const ULocalPlayer* Player = GetLocalPlayer();
	const UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	if (!GameInstance)
	{
		return nullptr;
	}
	for (ULocalPlayer* Other : GameInstance->GetLocalPlayers())
	{
		FZQPlayerScreens* Screens = Other != Player ? Owner->FindScreensOf(Other) : nullptr;
		if (Screens && Screens->bPauseWanted)
		{
			return Screens;
		}
	}
	return nullptr;
}

void FZQPlayerScreens::TakePause(UWorld* World)
{
	bPauseOwned = true;
	PausedWorld = World;
}

TMulticastDelegate<void(UGameInstance*)>& FZQPlayerScreens::OnPauseUpdated()
{
	// One event serves every player's stack, so listeners tell games apart by the instance they
	// are given.
	static TMulticastDelegate<void(UGameInstance*)> Event;
	return Event;
}

void FZQPlayerScreens::NotifyPauseUpdated() const
{
	const ULocalPlayer* Player = GetLocalPlayer();
	if (UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr)
	{
		OnPauseUpdated().Broadcast(GameInstance);
	}
}

void FZQPlayerScreens::UpdatePause()
{
	// Closing entries are not looked at, so the game resumes when the last pausing screen starts
	// to close, not when its animation ends.
	const bool bAnyWants = Entries.ContainsByPredicate([](const TSharedRef<FZQScreenEntry>& Entry) { return Entry->bPauseGame; });
	if (bAnyWants)
	{
		if (!bPauseWanted)
		{
			// Set even if the pause is not made here. With player A pausing first and B opening
			// later, B wants the pause without owning it; when A closes, B inherits it and the
			// game runs again only after B closes.
			bPauseWanted = true;
			const ULocalPlayer* Player = GetLocalPlayer();
			UWorld* World = Player ? Player->GetWorld() : nullptr;
			// A game paused beforehand is not ours to resume; a networked game is never paused.
			if (World && World->GetNetMode() == NM_Standalone && !UGameplayStatics::IsGamePaused(World) && UGameplayStatics::SetGamePaused(World, true))
			{
				bPauseOwned = true;
				PausedWorld = World;
			}
		}
		return;
	}
	if (!bPauseWanted)
	{
		return;
	}
	bPauseWanted = false;
	if (!bPauseOwned)
	{
		return;
	}
	// The ownership is given up before the hand-over, so at most one of the two stacks believes it
	// must resume the game.
	bPauseOwned = false;
	UWorld* World = PausedWorld.Get();
	PausedWorld.Reset();
	if (FZQPlayerScreens* Heir = FindPauseHeir())
	{
		Heir->TakePause(World);
	}
	else if (World && !World->bIsTearingDown && UGameplayStatics::IsGamePaused(World))
	{
		UGameplayStatics::SetGamePaused(World, false);
	}
}

void FZQPlayerScreens::AddReferencedObjects(FReferenceCollector& Collector)
{
	Collector.AddReferencedObject(Presenter);
	// The closing list is included because an entry keeps its presented widget there while the
	// close notifications run, until FinishClose clears it.
	for (const TArray<TSharedRef<FZQScreenEntry>>* List : {&Entries, &Closing})
	{
		for (const TSharedRef<FZQScreenEntry>& Entry : *List)
		{
			Collector.AddReferencedObject(Entry->PresentedWidget);
		}
	}
}
