// The Slate application: users, pre-processors, focus, event routing, navigation, capture, the
// cursor and the frame; and the safe zone's global scale.

#include "Framework/Application/SlateApplication.h"

#include "GamepadInputDeviceScope.h"
#include "HAL/IConsoleManager.h"
#include "SlateConsoleVariables.h"
#include "Framework/Application/IInputProcessor.h"
#include "Framework/Application/NavigationConfig.h"
#include "Framework/Application/SlateUser.h"
#include "GenericPlatform/ICursor.h"
#include "GenericPlatform/IInputDeviceMapper.h"
#include "Input/HittestGrid.h"
#include "Misc/App.h"
#include "Rendering/DrawElements.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/SlateStandIn.h"
#include "Widgets/Layout/SSafeZone.h"
#include "Widgets/SViewport.h"
#include "Widgets/SWidget.h"
#include "Widgets/SWindow.h"

// Holds the application from Create until Shutdown; Create tests it to decide whether one has to
// be made.
TSharedPtr<FSlateApplication> FSlateApplication::CurrentApplication;

namespace
{
	// Here, with the application every Slate program has, so that the variable exists in each.
	int32 AllowBackgroundBlurWidgetsValue = 1;
	// The console variable is bound to the integer above, so a change made in the console is seen
	// by the next call of AllowBackgroundBlurWidgets.
	FAutoConsoleVariableRef CVarAllowBackgroundBlurWidgets(TEXT("Slate.AllowBackgroundBlurWidgets"), AllowBackgroundBlurWidgetsValue,
		TEXT("If 0, no background blur widgets will be rendered."));
}

bool UE::Slate::Private::AllowBackgroundBlurWidgets()
{
	return AllowBackgroundBlurWidgetsValue != 0;
}

namespace
{
	// Kept apart from the application object, so Shutdown does not touch it and the reset below
	// has to clear it separately.
	TOptional<float> GlobalSafeZoneScale;

	struct FSlateReset
	{
		FSlateReset()
		{
			// Registered while static objects are constructed, before any application need exist.
			// The callback brings both the application and the scale back to their unset state.
			StandIn::RegisterWorldReset(TEXT("Slate"), 40, []() {
				FSlateApplication::Shutdown();
				GlobalSafeZoneScale.Reset();
			});
		}
	};
	const FSlateReset SlateReset;

	// The platform's cursor: it keeps the shape and place it was given.
	class FStandInCursor : public ICursor
	{
	public:
		FVector2D GetPosition() const override { return Position; }
		void SetPosition(const int32 X, const int32 Y) override { Position = FVector2D(X, Y); }
		void SetType(const EMouseCursor::Type InNewCursor) override { Type = InNewCursor; }
		EMouseCursor::Type GetType() const override { return Type; }
		void GetSize(int32& Width, int32& Height) const override
		{
			Width = 32;
			Height = 32;
		}
		void Show(bool bShow) override { bShown = bShow; }

	private:
		FVector2D Position = FVector2D(0.0, 0.0);
		EMouseCursor::Type Type = EMouseCursor::Default;
		bool bShown = true;
	};

	// Compared with a widget's type name before the cast to SViewport in CallGameViewport, so it
	// must be that class's own name.
	const FName ViewportTypeName(TEXT("SViewport"));

	constexpr int32 NumPreProcessorTypes = static_cast<int32>(EInputPreProcessorType::Count);

	// The game viewport widget a path passes through, innermost first, with its interface.
	template <typename ViewportCall>
	FReply CallGameViewport(const FWidgetPath& Path, ViewportCall&& Call)
	{
		for (int32 Index = Path.Widgets.Num() - 1; Index >= 0; --Index)
		{
			const FArrangedWidget& Arranged = Path.Widgets[Index];
			if (Arranged.Widget->GetType() == ViewportTypeName)
			{
				const TSharedPtr<ISlateViewport> Interface = static_cast<SViewport&>(Arranged.Widget.Get()).GetViewportInterface().Pin();
				// The search stops at the innermost viewport even when its interface is gone; a
				// viewport further out is not tried.
				return Interface.IsValid() ? Call(*Interface, Arranged.Geometry) : FReply::Unhandled();
			}
		}
		return FReply::Unhandled();
	}

	// Which way an event runs along a path: bubbling from the innermost widget outward, or
	// tunnelling (previews) from the outermost inward.
	enum class ERouteDirection : uint8
	{
		Bubble,
		Tunnel,
	};

	// Offers the event to the path's enabled widgets in that direction; the first handled reply stops it.
	template <typename WidgetCall>
	FReply Route(const FWidgetPath& Path, ERouteDirection Direction, WidgetCall&& Call)
	{
		const int32 Num = Path.Widgets.Num();
		for (int32 Step = 0; Step < Num; ++Step)
		{
			// For a path of three widgets Tunnel visits 0, 1, 2 and Bubble visits 2, 1, 0, since
			// index 0 is the window.
			const FArrangedWidget& Arranged = Path.Widgets[Direction == ERouteDirection::Tunnel ? Step : Num - 1 - Step];
			// A disabled widget is passed over, but the event still goes on to the others on the
			// path.
			if (Arranged.Widget->IsEnabled())
			{
				const FReply Reply = Call(Arranged.Widget.Get(), Arranged.Geometry);
				if (Reply.IsEventHandled())
				{
					return Reply;
				}
			}
		}
		return FReply::Unhandled();
	}
}

// A top-level window's last painted frame: its elements and hit-test grid.
struct FSlateWindowFrame
{
	explicit FSlateWindowFrame(const TSharedRef<SWindow>& InWindow) : Elements(InWindow) {}

	FSlateWindowElementList Elements;
	FHittestGrid HittestGrid;
	// Stays false until a Tick has painted the window. Until then the hit-test grid and elements
	// hold no frame, so pointer lookup and LastFrame pass the window by.
	bool bPainted = false;
};

// Lets the StandIn functions at the end of the file reach the application's users, frames and
// processors without widening its own interface.
struct FSlateApplicationAccess
{
	static const FSlateWindowFrame* LastFrame(const SWindow& Window)
	{
		const FSlateApplication& Application = FSlateApplication::Get();
		for (int32 Index = 0; Index < Application.TopLevelWindows.Num(); ++Index)
		{
			// TopLevelWindows and WindowFrames run in parallel, so the index of the window is also
			// the index of its frame.
			if (&Application.TopLevelWindows[Index].Get() == &Window)
			{
				return Application.WindowFrames[Index]->bPainted ? Application.WindowFrames[Index].Get() : nullptr;
			}
		}
		return nullptr;
	}
	static TArray<TSharedPtr<IInputProcessor>> InputPreProcessors()
	{
		TArray<TSharedPtr<IInputProcessor>> All;
		if (FSlateApplication::IsInitialized())
		{
			// Type by type, and within a type in list order: the same order in which PreProcess
			// offers events.
			for (const TArray<TSharedPtr<IInputProcessor>>& OfType : FSlateApplication::Get().InputPreProcessors)
			{
				All.Append(OfType);
			}
		}
		return All;
	}
	static void SetKeyboardUser(int32 UserIndex) { FSlateApplication::Get().KeyboardUserIndex = UserIndex; }
	static void SetMouseUser(int32 UserIndex) { FSlateApplication::Get().MouseUserIndex = UserIndex; }
	static FWidgetPath FocusPath(const FSlateUser& User) { return FSlateApplication::Get().GetFocusPath(User); }
};

struct FSlateUserAccess
{
	// Returned by reference so that FailUserFocus can set the counter that SetUserFocusInternal
	// counts down.
	static int32& FocusFailures(FSlateUser& User) { return User.FocusFailures; }
};

// --- Life ---

FSlateApplication::FSlateApplication() : NavigationConfig(MakeShared<FNavigationConfig>()), PlatformCursor(MakeShared<FStandInCursor>()) {}

FSlateApplication::~FSlateApplication() = default;

TSharedRef<FSlateApplication> FSlateApplication::Create()
{
	// A second call returns the application already there, with its users and settings untouched.
	if (!CurrentApplication.IsValid())
	{
		CurrentApplication = TSharedPtr<FSlateApplication>(new FSlateApplication());
		CurrentBaseApplication = CurrentApplication;
		// Done after both pointers are stored, so that code run by the registration can already
		// find the application. User 0 therefore exists from the start.
		CurrentApplication->RegisterNewUser(0);
	}
	return CurrentApplication.ToSharedRef();
}

void FSlateApplication::Shutdown(bool bShutdownPlatform)
{
	(void)bShutdownPlatform;
	// Both pointers share ownership, so the application is destroyed only when the second is
	// released, and then only if nobody else holds it.
	CurrentBaseApplication.Reset();
	CurrentApplication.Reset();
}

// --- Pre-processors ---

bool FSlateApplication::RegisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor, const int32 Index)
{
	return RegisterInputPreProcessor(InputProcessor, EInputPreProcessorType::Game, Index);
}

bool FSlateApplication::RegisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor, const EInputPreProcessorType Type, const int32 Index)
{
	// The type is checked before it is used as an array index below.
	if (!InputProcessor.IsValid() || Type >= EInputPreProcessorType::Count)
	{
		return false;
	}
	// A processor may be in one list only, whatever its type; registered twice, it would get the
	// same event twice.
	for (const TArray<TSharedPtr<IInputProcessor>>& OfType : InputPreProcessors)
	{
		if (OfType.Contains(InputProcessor))
		{
			return false;
		}
	}
	TArray<TSharedPtr<IInputProcessor>>& List = InputPreProcessors[static_cast<int32>(Type)];
	// An index outside the list means the end. In a list of three, 1 puts the processor second,
	// while -1 and 3 both put it last.
	if (Index < 0 || Index >= List.Num())
	{
		List.Add(InputProcessor);
	}
	else
	{
		List.Insert(InputProcessor, Index);
	}
	return true;
}

void FSlateApplication::UnregisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor)
{
	// The caller does not name a type, so each list is searched. A processor that was never
	// registered changes nothing.
	for (TArray<TSharedPtr<IInputProcessor>>& OfType : InputPreProcessors)
	{
		OfType.Remove(InputProcessor);
	}
}

int32 FSlateApplication::FindInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor, const EInputPreProcessorType Type) const
{
	// The position counts within the one type's list, not across all types.
	return Type < EInputPreProcessorType::Count ? InputPreProcessors[static_cast<int32>(Type)].IndexOfByKey(InputProcessor) : INDEX_NONE;
}

template <typename PreProcessorCall>
bool FSlateApplication::PreProcess(PreProcessorCall&& Call)
{
	// The processors registered when the event arrived, so changes made during it apply from the next.
	TArray<TSharedPtr<IInputProcessor>> Snapshot;
	// Copying the shared pointers also keeps a processor alive when it unregisters itself during
	// its own call.
	for (const TArray<TSharedPtr<IInputProcessor>>& OfType : InputPreProcessors)
	{
		Snapshot.Append(OfType);
	}
	for (const TSharedPtr<IInputProcessor>& Processor : Snapshot)
	{
		// The first processor that returns true ends the event: later ones do not get it, and the
		// callers return before any widget is asked.
		if (Call(*Processor))
		{
			return true;
		}
	}
	return false;
}

// --- Users ---

TSharedPtr<FSlateUser> FSlateApplication::GetUser(int32 UserIndex)
{
	// UserIndex is the user's identity, not a position in Users, so the list has to be searched.
	for (const TSharedPtr<FSlateUser>& User : Users)
	{
		if (User->GetUserIndex() == UserIndex)
		{
			return User;
		}
	}
	return nullptr;
}

TSharedPtr<const FSlateUser> FSlateApplication::GetUser(int32 UserIndex) const
{
	// The cast is harmless because the other overload only reads the list; it saves a second copy
	// of the search.
	return const_cast<FSlateApplication*>(this)->GetUser(UserIndex);
}

TSharedPtr<FSlateUser> FSlateApplication::GetCursorUser()
{
	return GetUser(static_cast<int32>(CursorUserIndex));
}

TSharedPtr<const FSlateUser> FSlateApplication::GetCursorUser() const
{
	return GetUser(static_cast<int32>(CursorUserIndex));
}

TSharedRef<FSlateUser> FSlateApplication::GetOrCreateUser(int32 UserIndex)
{
	return RegisterNewUser(UserIndex);
}

TSharedRef<FSlateUser> FSlateApplication::RegisterNewUser(int32 UserIndex, bool bIsVirtual)
{
	// An existing user is returned as it is: bIsVirtual is not applied to it and no event is sent.
	if (TSharedPtr<FSlateUser> Existing = GetUser(UserIndex))
	{
		return Existing.ToSharedRef();
	}
	// Only the cursor user is given the platform cursor; the others get null, a case QueryCursor
	// checks for.
	TSharedRef<FSlateUser> User = FSlateUser::Create(UserIndex, UserIndex == static_cast<int32>(CursorUserIndex) ? PlatformCursor : nullptr);
	User->bIsVirtual = bIsVirtual;
	// Added before the broadcast, so a listener that looks the user up by index finds it.
	Users.Add(User);
	UserRegisteredEvent.Broadcast(UserIndex);
	return User;
}

void FSlateApplication::UnregisterUser(int32 UserIndex)
{
	// The cursor user stays while the application lives.
	if (UserIndex != static_cast<int32>(CursorUserIndex))
	{
		// Events that arrive later for this index create a new user through GetOrCreateUser,
		// without the old focus or capture.
		Users.RemoveAll([UserIndex](const TSharedPtr<FSlateUser>& User) { return User->GetUserIndex() == UserIndex; });
	}
}

int32 FSlateApplication::GetNumUsers() const
{
	return Users.Num();
}

int32 FSlateApplication::GetUserIndexForKeyboard() const
{
	return KeyboardUserIndex;
}

int32 FSlateApplication::GetUserIndexForMouse() const
{
	return MouseUserIndex;
}

TOptional<int32> FSlateApplication::GetUserIndexForInputDevice(FInputDeviceId InputDeviceId) const
{
	const IPlatformInputDeviceMapper& Mapper = IPlatformInputDeviceMapper::Get();
	const FPlatformUserId PlatformUser = Mapper.GetUserForInputDevice(InputDeviceId);
	// A device that belongs to no platform user gives an unset result, which callers must tell
	// apart from user 0.
	if (!PlatformUser.IsValid())
	{
		return TOptional<int32>();
	}
	return Mapper.GetUserIndexForPlatformUser(PlatformUser);
}

// --- Focus ---

bool FSlateApplication::FindPathToWidget(TSharedRef<const SWidget> InWidget, FWidgetPath& OutWidgetPath, EVisibility VisibilityFilter)
{
	TArray<TSharedRef<SWidget>> Chain;
	// Climbs from the widget to its root. The widget itself is the first entry, so the chain is
	// never empty when Last is read below.
	for (TSharedPtr<SWidget> Widget = ConstCastSharedRef<SWidget>(InWidget); Widget.IsValid(); Widget = Widget->GetParentWidget())
	{
		Chain.Add(Widget.ToSharedRef());
	}
	// A root that is not a window means the widget is not attached, and a path cannot be made for
	// it.
	if (!Chain.Last()->Advanced_IsWindow())
	{
		return false;
	}
	FArrangedChildren Path(VisibilityFilter);
	for (int32 Index = Chain.Num() - 1; Index >= 0; --Index)
	{
		const TSharedRef<SWidget>& Widget = Chain[Index];
		// The filter applies to each ancestor as well, so one rejected parent makes the whole path
		// fail. OutWidgetPath is written only on success.
		if (!Path.Accepts(Widget->GetVisibility()))
		{
			return false;
		}
		// Uses the geometry stored on the widget by its last layout; nothing is arranged here.
		// Walking the chain backwards puts the window first.
		Path.AddWidget(FArrangedWidget(Widget, Widget->GetTickSpaceGeometry()));
	}
	OutWidgetPath = FWidgetPath(StaticCastSharedRef<SWindow>(Chain.Last()), Path);
	return true;
}

FWidgetPath FSlateApplication::GetFocusPath(const FSlateUser& User)
{
	// As far as the focus path still holds: a widget taken out of the tree cuts it there, so events
	// reach what is left above it (the game viewport, for content removed from the viewport).
	return User.WeakFocusPath.ToWidgetPath(FWeakWidgetPath::EInterruptedPathHandling::Truncate, nullptr, EVisibility::All);
}

bool FSlateApplication::SetUserFocus(uint32 UserIndex, const TSharedPtr<SWidget>& WidgetToFocus, EFocusCause ReasonFocusIsChanging)
{
	return SetUserFocusInternal(GetOrCreateUser(static_cast<int32>(UserIndex)).Get(), WidgetToFocus, ReasonFocusIsChanging);
}

bool FSlateApplication::SetUserFocusInternal(FSlateUser& User, const TSharedPtr<SWidget>& WidgetToFocus, EFocusCause ReasonFocusIsChanging)
{
	// A positive count refuses that many requests and goes down by one each time: with 2, the next
	// two fail and the third goes on. A negative count is not changed, so it refuses until it is
	// cleared. This comes before the other checks, so even a request for a null widget uses one
	// up.
	if (User.FocusFailures != 0)
	{
		User.FocusFailures -= User.FocusFailures > 0 ? 1 : 0;
		return false;
	}
	FWidgetPath NewPath;
	// The order matters: the null test guards the calls after it. The path must be Visible all the
	// way up, so a widget below a hidden parent cannot take the focus.
	if (!WidgetToFocus.IsValid() || !WidgetToFocus->SupportsKeyboardFocus() || !FindPathToWidget(WidgetToFocus.ToSharedRef(), NewPath, EVisibility::Visible))
	{
		return false;
	}
	// One disabled widget on the path, the target or any ancestor, is enough to refuse the focus.
	for (const FArrangedWidget& Arranged : NewPath.Widgets)
	{
		if (!Arranged.Widget->IsEnabled())
		{
			return false;
		}
	}
	// Compares only the innermost widget, so the callbacks run just when the focus really passes
	// to another widget.
	if (User.WeakFocusPath.GetLastWidget().Pin() != WidgetToFocus)
	{
		ChangeFocus(User, NewPath, ReasonFocusIsChanging);
	}
	else
	{
		// The same widget keeps the focus (no callbacks), by the path it has now, which may be new
		// when it was taken out of the tree and put back.
		User.WeakFocusPath = FWeakWidgetPath(NewPath);
	}
	return true;
}

// Moves the focus in a fixed order: OnFocusChanging on the old and new paths, then the new path is
// stored, then OnFocusLost, then OnFocusReceived. An empty new path clears the focus.
void FSlateApplication::ChangeFocus(FSlateUser& User, const FWidgetPath& NewFocusPath, EFocusCause ReasonFocusIsChanging)
{
	const FFocusEvent FocusEvent(ReasonFocusIsChanging, static_cast<uint32>(User.GetUserIndex()));
	// A copy, because a callback may itself move the focus and so replace the user's path while it
	// is being walked.
	const FWeakWidgetPath OldFocusPath = User.WeakFocusPath;
	const TSharedPtr<SWidget> OldFocused = OldFocusPath.GetLastWidget().Pin();

	for (const TWeakPtr<SWidget>& Weak : OldFocusPath.Widgets)
	{
		// The old path holds weak pointers; widgets destroyed since then are skipped.
		if (const TSharedPtr<SWidget> Widget = Weak.Pin())
		{
			Widget->OnFocusChanging(OldFocusPath, NewFocusPath, FocusEvent);
		}
	}
	for (const FArrangedWidget& Arranged : NewFocusPath.Widgets)
	{
		// Widgets on both paths were already told by the loop above, so each hears of the change
		// once.
		if (!OldFocusPath.ContainsWidget(Arranged.GetWidgetPtr()))
		{
			Arranged.Widget->OnFocusChanging(OldFocusPath, NewFocusPath, FocusEvent);
		}
	}

	// Stored before the two calls below, so a widget that asks for the focus from within them gets
	// the new state.
	User.WeakFocusPath = FWeakWidgetPath(NewFocusPath);
	User.FocusCause = ReasonFocusIsChanging;
	if (OldFocused.IsValid())
	{
		OldFocused->OnFocusLost(FocusEvent);
	}
	if (NewFocusPath.IsValid())
	{
		const FArrangedWidget& Focused = NewFocusPath.Widgets.Last();
		const FReply Reply = Focused.Widget->OnFocusReceived(Focused.Geometry, FocusEvent);
		if (Reply.IsEventHandled())
		{
			// The reply can capture the pointer or move the focus again, in which case ChangeFocus
			// is entered a second time from here.
			ProcessReply(NewFocusPath, Reply, nullptr, nullptr, static_cast<uint32>(User.GetUserIndex()));
		}
	}
}

bool FSlateApplication::SetKeyboardFocus(const TSharedPtr<SWidget>& OptionalWidgetToFocus, EFocusCause ReasonFocusIsChanging)
{
	return SetUserFocus(static_cast<uint32>(GetUserIndexForKeyboard()), OptionalWidgetToFocus, ReasonFocusIsChanging);
}

void FSlateApplication::ClearUserFocus(uint32 UserIndex, EFocusCause ReasonFocusIsChanging)
{
	// Unlike SetUserFocus, this does not create a user that is not there.
	if (const TSharedPtr<FSlateUser> User = GetUser(static_cast<int32>(UserIndex)))
	{
		// Tests the stored path and not the focused widget, so a path whose widget has been
		// destroyed is still cleared.
		if (User->WeakFocusPath.Widgets.Num() > 0)
		{
			ChangeFocus(*User, FWidgetPath(), ReasonFocusIsChanging);
		}
	}
}

void FSlateApplication::ClearKeyboardFocus(const EFocusCause ReasonFocusIsChanging)
{
	ClearUserFocus(static_cast<uint32>(GetUserIndexForKeyboard()), ReasonFocusIsChanging);
}

TSharedPtr<SWidget> FSlateApplication::GetUserFocusedWidget(uint32 UserIndex) const
{
	const TSharedPtr<const FSlateUser> User = GetUser(static_cast<int32>(UserIndex));
	return User.IsValid() ? User->GetFocusedWidget() : nullptr;
}

TSharedPtr<SWidget> FSlateApplication::GetKeyboardFocusedWidget() const
{
	return GetUserFocusedWidget(static_cast<uint32>(GetUserIndexForKeyboard()));
}

void FSlateApplication::RegisterGameViewport(TSharedRef<SViewport> InViewport)
{
	// The application holds the viewport weakly, so registering does not keep it alive;
	// SetAllUserFocusToGameViewport does nothing once it is gone.
	GameViewportWidget = InViewport;
}

void FSlateApplication::UnregisterGameViewport()
{
	GameViewportWidget.Reset();
}

void FSlateApplication::SetAllUserFocusToGameViewport(EFocusCause ReasonFocusIsChanging)
{
	if (const TSharedPtr<SViewport> Viewport = GameViewportWidget.Pin())
	{
		// Walks a copy, as focus callbacks may add or remove users, which would upset a loop over
		// Users itself. A user whose request is refused does not stop the others.
		for (const TSharedPtr<FSlateUser>& User : TArray<TSharedPtr<FSlateUser>>(Users))
		{
			SetUserFocusInternal(*User, Viewport, ReasonFocusIsChanging);
		}
	}
}

TOptional<EFocusCause> FSlateApplication::HasUserFocus(const TSharedPtr<const SWidget> Widget, int32 UserIndex) const
{
	const TSharedPtr<const FSlateUser> User = GetUser(UserIndex);
	return User.IsValid() ? User->HasFocus(Widget) : TOptional<EFocusCause>();
}

TOptional<EFocusCause> FSlateApplication::HasAnyUserFocus(const TSharedPtr<const SWidget> Widget) const
{
	for (const TSharedPtr<FSlateUser>& User : Users)
	{
		const TOptional<EFocusCause> Cause = User->HasFocus(Widget);
		// The first registered user with a cause decides, so when several users focus the widget
		// only that one's cause is reported.
		if (Cause.IsSet())
		{
			return Cause;
		}
	}
	return TOptional<EFocusCause>();
}

bool FSlateApplication::HasFocusedDescendants(const TSharedRef<const SWidget>& Widget) const
{
	for (const TSharedPtr<FSlateUser>& User : Users)
	{
		if (User->HasFocusedDescendants(Widget))
		{
			return true;
		}
	}
	return false;
}

bool FSlateApplication::HasUserFocusedDescendants(const TSharedRef<const SWidget>& Widget, int32 UserIndex) const
{
	const TSharedPtr<const FSlateUser> User = GetUser(UserIndex);
	return User.IsValid() && User->HasFocusedDescendants(Widget);
}

bool FSlateApplication::DoesWidgetHaveMouseCapture(const TSharedPtr<const SWidget> Widget) const
{
	for (const TSharedPtr<FSlateUser>& User : Users)
	{
		if (User->DoesWidgetHaveAnyCapture(Widget))
		{
			return true;
		}
	}
	return false;
}

bool FSlateApplication::DoesWidgetHaveMouseCaptureByUser(const TSharedPtr<const SWidget> Widget, int32 UserIndex, TOptional<int32> PointerIndex) const
{
	const TSharedPtr<const FSlateUser> User = GetUser(UserIndex);
	if (!User.IsValid())
	{
		return false;
	}
	// With a pointer index only that pointer's capture counts; without one, a capture by any of
	// the user's pointers is enough.
	return PointerIndex.IsSet() ? User->DoesWidgetHaveCapture(Widget, static_cast<uint32>(PointerIndex.GetValue())) : User->DoesWidgetHaveAnyCapture(Widget);
}

// --- Replies, capture and the cursor ---

void FSlateApplication::ProcessReply(const FWidgetPath& CurrentEventPath, const FReply& TheReply, const FWidgetPath* WidgetsUnderMouse, const FPointerEvent* InMouseEvent, const uint32 UserIndex)
{
	(void)WidgetsUnderMouse;
	const TSharedRef<FSlateUser> User = GetOrCreateUser(static_cast<int32>(UserIndex));
	// Replies to key and focus events bring no pointer event, so their capture requests apply to
	// the cursor's pointer.
	const uint32 PointerIndex = InMouseEvent ? InMouseEvent->GetPointerIndex() : CursorPointerIndex;

	// Release is handled before capture, so a reply that asks for both ends with the new captor in
	// place.
	if (TheReply.ShouldReleaseMouse())
	{
		User->ReleaseCapture(PointerIndex);
	}
	if (const TSharedPtr<SWidget>& Captor = TheReply.GetMouseCaptor())
	{
		FWidgetPath CaptorPath;
		// A captor that is not in a window, or has a parent that is not visible, is refused, and
		// the capture held before stays as it was.
		if (FindPathToWidget(Captor.ToSharedRef(), CaptorPath, EVisibility::Visible))
		{
			// The former captor is let go first, so one pointer has at most one captor.
			User->ReleaseCapture(PointerIndex);
			User->PointerCaptors.Add(PointerIndex, Captor);
		}
	}
	(void)CurrentEventPath;

	if (TheReply.ShouldSetUserFocus() || TheReply.ShouldReleaseUserFocus())
	{
		// Gathered as strong references before any focus changes, because the callbacks may alter
		// Users.
		TArray<TSharedRef<FSlateUser>> Targets;
		if (TheReply.AffectsAllUsers())
		{
			for (const TSharedPtr<FSlateUser>& Each : Users)
			{
				Targets.Add(Each.ToSharedRef());
			}
		}
		else
		{
			Targets.Add(User);
		}
		for (const TSharedRef<FSlateUser>& Target : Targets)
		{
			// When a reply asks both to set and to release the focus, setting wins.
			if (TheReply.ShouldSetUserFocus())
			{
				SetUserFocusInternal(*Target, TheReply.GetUserFocusRecepient(), TheReply.GetFocusCause());
			}
			else if (Target->WeakFocusPath.Widgets.Num() > 0)
			{
				ChangeFocus(*Target, FWidgetPath(), TheReply.GetFocusCause());
			}
		}
	}
}

void FSlateApplication::ReleaseAllPointerCapture()
{
	// A copy again, so that what runs on losing the capture may change the list of users.
	for (const TSharedPtr<FSlateUser>& User : TArray<TSharedPtr<FSlateUser>>(Users))
	{
		User->ReleaseAllCapture();
	}
}

void FSlateApplication::ReleaseAllPointerCapture(int32 UserIndex)
{
	if (const TSharedPtr<FSlateUser> User = GetUser(UserIndex))
	{
		User->ReleaseAllCapture();
	}
}

FWidgetPath FSlateApplication::GetPointerPath(const FSlateUser& User)
{
	// The window added last lies on top.
	FWidgetPath Path;
	for (int32 Index = WindowFrames.Num() - 1; Index >= 0; --Index)
	{
		const FSlateWindowFrame& Frame = *WindowFrames[Index];
		// Hit-tests the last painted frame, so a layout change made since then counts only after
		// the next paint.
		const TSharedPtr<SWidget> Hit = Frame.bPainted ? StandIn::FindWidgetUnder(Frame.HittestGrid, User.CursorPosition, User.GetUserIndex()) : nullptr;
		// A widget removed from the tree since the paint has no path any more, and the window
		// below is tried instead. When none matches, the returned path is empty.
		if (Hit.IsValid() && FindPathToWidget(Hit.ToSharedRef(), Path, EVisibility::All))
		{
			return Path;
		}
	}
	return Path;
}

// Sends enter and leave only for the difference between two paths. If the last was A, B, C and the
// new one is A, B, D, then C is left, D is entered, and A and B hear nothing.
void FSlateApplication::UpdateWidgetsUnderCursor(FSlateUser& User, const FPointerEvent& MouseEvent)
{
	const FWidgetPath UnderCursor = GetPointerPath(User);
	// Copied out because the next line overwrites it. The new path is stored before the callbacks,
	// so a move sent from within one is compared with the current state.
	const FWeakWidgetPath Last = User.WidgetsUnderCursorLastEvent;
	User.WidgetsUnderCursorLastEvent = FWeakWidgetPath(UnderCursor);
	// Leaving from the innermost outward, then entering the same way, as events bubble.
	for (int32 Index = Last.Widgets.Num() - 1; Index >= 0; --Index)
	{
		const TSharedPtr<SWidget> Widget = Last.Widgets[Index].Pin();
		if (Widget.IsValid() && !UnderCursor.ContainsWidget(Widget.Get()))
		{
			Widget->OnMouseLeave(MouseEvent);
		}
	}
	for (int32 Index = UnderCursor.Widgets.Num() - 1; Index >= 0; --Index)
	{
		const FArrangedWidget& Arranged = UnderCursor.Widgets[Index];
		if (!Last.ContainsWidget(Arranged.GetWidgetPtr()))
		{
			Arranged.Widget->OnMouseEnter(Arranged.Geometry, MouseEvent);
		}
	}
}

void FSlateApplication::QueryCursor()
{
	const TSharedPtr<FSlateUser> User = GetCursorUser();
	if (!User.IsValid() || !User->Cursor.IsValid())
	{
		return;
	}
	// A query with no movement and no buttons, so the current and last positions are the same.
	const FPointerEvent CursorEvent(static_cast<uint32>(User->GetUserIndex()), CursorPointerIndex, User->CursorPosition, User->CursorPosition, TSet<FKey>(), FKey(), 0.0f, FModifierKeysState());
	FCursorReply Reply = FCursorReply::Unhandled();
	// The captor alone chooses the shape. If it leaves the query unhandled, the widgets under the
	// cursor are not asked and the default shape is set.
	if (const TSharedPtr<SWidget> Captor = User->GetCursorCaptor())
	{
		Reply = Captor->OnCursorQuery(Captor->GetTickSpaceGeometry(), CursorEvent);
	}
	else
	{
		const FWidgetPath Path = GetPointerPath(*User);
		// Goes outwards from the innermost widget and stops at the first that answers.
		for (int32 Index = Path.Widgets.Num() - 1; Index >= 0 && !Reply.IsEventHandled(); --Index)
		{
			Reply = Path.Widgets[Index].Widget->OnCursorQuery(Path.Widgets[Index].Geometry, CursorEvent);
		}
	}
	User->Cursor->SetType(Reply.IsEventHandled() ? Reply.GetCursorType() : EMouseCursor::Default);
}

// --- Navigation ---

TSharedRef<FNavigationConfig> FSlateApplication::GetRelevantNavConfig(int32 UserIndex) const
{
	const TSharedPtr<const FSlateUser> User = GetUser(UserIndex);
	// A user's own navigation settings replace the shared ones as a whole; the two are not merged.
	if (User.IsValid() && User->UserNavigationConfig.IsValid())
	{
		return User->UserNavigationConfig.ToSharedRef();
	}
	return NavigationConfig;
}

EUINavigation FSlateApplication::GetNavigationDirectionFromKey(const FKeyEvent& InKeyEvent) const
{
	return GetRelevantNavConfig(static_cast<int32>(InKeyEvent.GetUserIndex()))->GetNavigationDirectionFromKey(InKeyEvent);
}

EUINavigationAction FSlateApplication::GetNavigationActionFromKey(const FKeyEvent& InKeyEvent) const
{
	return GetRelevantNavConfig(static_cast<int32>(InKeyEvent.GetUserIndex()))->GetNavigationActionFromKey(InKeyEvent);
}

// Asks the widgets from the innermost outwards. True means the key has been used up, not that the
// focus has moved.
bool FSlateApplication::AttemptNavigation(const FWidgetPath& NavigationSource, const FKeyEvent& InKeyEvent, EUINavigation Direction)
{
	const FNavigationEvent NavigationEvent(InKeyEvent.GetModifierKeys(), static_cast<int32>(InKeyEvent.GetUserIndex()), Direction, ENavigationGenesis::Keyboard);
	for (int32 Index = NavigationSource.Widgets.Num() - 1; Index >= 0; --Index)
	{
		const FArrangedWidget& Arranged = NavigationSource.Widgets[Index];
		const FNavigationReply Reply = Arranged.Widget->OnNavigation(Arranged.Geometry, NavigationEvent);
		switch (Reply.GetBoundaryRule())
		{
		case EUINavigationRule::Explicit:
			// The result is not looked at: the key counts as used even when the recipient refuses
			// the focus.
			SetUserFocus(InKeyEvent.GetUserIndex(), Reply.GetFocusRecipient(), EFocusCause::Navigation);
			return true;
		case EUINavigationRule::Escape:
			// Leaves the switch only, so the loop goes on to ask the parent.
			break;
		default:
			// Stop, and the rules that need a spatial search the stand-in does not make, end here.
			return true;
		}
	}
	// Reached when each widget answered Escape or the path is empty; the key then goes on to the
	// game viewport.
	return false;
}

// --- Entry points ---

template <typename ViewportCall>
bool FSlateApplication::FinishFocusPathEvent(const FWidgetPath& Path, FReply Reply, uint32 UserIndex, ViewportCall&& OnViewport)
{
	// The viewport's interface comes last, once no widget has handled the event, and its reply is
	// carried out like a widget's.
	if (!Reply.IsEventHandled())
	{
		Reply = CallGameViewport(Path, OnViewport);
	}
	if (Reply.IsEventHandled())
	{
		ProcessReply(Path, Reply, nullptr, nullptr, UserIndex);
	}
	return Reply.IsEventHandled();
}

bool FSlateApplication::ProcessKeyDownEvent(const FKeyEvent& InKeyEvent)
{
	// Lives until the function returns, so pre-processors, widgets and viewport all run within the
	// same device scope.
	const FGamepadInputDeviceScope DeviceScope(InKeyEvent);
	if (PreProcess([&](IInputProcessor& Processor) { return Processor.HandleKeyDownEvent(*this, InKeyEvent); }))
	{
		return true;
	}
	// Taken after the pre-processors have run, so a focus change made by one of them already
	// applies to this key.
	const FWidgetPath Path = GetFocusPath(GetOrCreateUser(static_cast<int32>(InKeyEvent.GetUserIndex())).Get());
	// Previews run from the window inwards before the normal handlers, which gives a parent the
	// chance to take a key ahead of its focused child.
	FReply Reply = Route(Path, ERouteDirection::Tunnel, [&](SWidget& Widget, const FGeometry& Geometry) { return Widget.OnPreviewKeyDown(Geometry, InKeyEvent); });
	if (!Reply.IsEventHandled())
	{
		Reply = Route(Path, ERouteDirection::Bubble, [&](SWidget& Widget, const FGeometry& Geometry) { return Widget.OnKeyDown(Geometry, InKeyEvent); });
	}
	// Navigation stands between the widgets and the viewport: a widget can keep an arrow key for
	// itself, but a key used for navigation does not reach the game.
	if (!Reply.IsEventHandled())
	{
		const EUINavigation Direction = GetNavigationDirectionFromKey(InKeyEvent);
		if (Direction != EUINavigation::Invalid && AttemptNavigation(Path, InKeyEvent, Direction))
		{
			return true;
		}
	}
	return FinishFocusPathEvent(Path, Reply, InKeyEvent.GetUserIndex(), [&](ISlateViewport& Viewport, const FGeometry& Geometry) { return Viewport.OnKeyDown(Geometry, InKeyEvent); });
}

bool FSlateApplication::ProcessKeyUpEvent(const FKeyEvent& InKeyEvent)
{
	const FGamepadInputDeviceScope DeviceScope(InKeyEvent);
	if (PreProcess([&](IInputProcessor& Processor) { return Processor.HandleKeyUpEvent(*this, InKeyEvent); }))
	{
		return true;
	}
	const FWidgetPath Path = GetFocusPath(GetOrCreateUser(static_cast<int32>(InKeyEvent.GetUserIndex())).Get());
	// Releasing a key has neither a preview pass nor navigation; it bubbles once and then goes to
	// the viewport.
	const FReply Reply = Route(Path, ERouteDirection::Bubble, [&](SWidget& Widget, const FGeometry& Geometry) { return Widget.OnKeyUp(Geometry, InKeyEvent); });
	return FinishFocusPathEvent(Path, Reply, InKeyEvent.GetUserIndex(), [&](ISlateViewport& Viewport, const FGeometry& Geometry) { return Viewport.OnKeyUp(Geometry, InKeyEvent); });
}

bool FSlateApplication::ProcessAnalogInputEvent(const FAnalogInputEvent& InAnalogInputEvent)
{
	const FGamepadInputDeviceScope DeviceScope(InAnalogInputEvent);
	if (PreProcess([&](IInputProcessor& Processor) { return Processor.HandleAnalogInputEvent(*this, InAnalogInputEvent); }))
	{
		return true;
	}
	const FWidgetPath Path = GetFocusPath(GetOrCreateUser(static_cast<int32>(InAnalogInputEvent.GetUserIndex())).Get());
	// Analog values take the same way as a key release: pre-processors, then the focus path
	// outwards, then the viewport.
	const FReply Reply = Route(Path, ERouteDirection::Bubble, [&](SWidget& Widget, const FGeometry& Geometry) { return Widget.OnAnalogValueChanged(Geometry, InAnalogInputEvent); });
	return FinishFocusPathEvent(Path, Reply, InAnalogInputEvent.GetUserIndex(),
		[&](ISlateViewport& Viewport, const FGeometry& Geometry) { return Viewport.OnAnalogValueChanged(Geometry, InAnalogInputEvent); });
}

bool FSlateApplication::ProcessKeyCharEvent(const FCharacterEvent& InCharacterEvent)
{
	if (PreProcess([&](IInputProcessor& Processor) { return Processor.HandleKeyCharEvent(*this, InCharacterEvent); }))
	{
		return true;
	}
	// Characters go by the focus at the moment they arrive, so if the preceding key press moved
	// the focus, they reach the new widget.
	const FWidgetPath Path = GetFocusPath(GetOrCreateUser(static_cast<int32>(InCharacterEvent.GetUserIndex())).Get());
	const FReply Reply = Route(Path, ERouteDirection::Bubble, [&](SWidget& Widget, const FGeometry& Geometry) { return Widget.OnKeyChar(Geometry, InCharacterEvent); });
	return FinishFocusPathEvent(Path, Reply, InCharacterEvent.GetUserIndex(), [&](ISlateViewport& Viewport, const FGeometry& Geometry) { return Viewport.OnKeyChar(Geometry, InCharacterEvent); });
}

bool FSlateApplication::RoutePointerEvent(const FPointerEvent& MouseEvent, FPointerHandler Handler, FPointerHandler PreviewHandler, FViewportPointerHandler ViewportHandler)
{
	const TSharedRef<FSlateUser> User = GetOrCreateUser(static_cast<int32>(MouseEvent.GetUserIndex()));
	// Must be set before GetPointerPath, which hit-tests the user's stored position and not the
	// event's.
	User->CursorPosition = MouseEvent.GetScreenSpacePosition();
	FWidgetPath Path;
	FReply Reply = FReply::Unhandled();
	// Capture is kept per pointer. A pointer without an entry, or one whose captor has been
	// destroyed, gives null and takes the normal route.
	if (const TSharedPtr<SWidget> Captor = User->PointerCaptors.FindRef(MouseEvent.GetPointerIndex()).Pin())
	{
		// The captor alone gets its user's pointer events.
		FindPathToWidget(Captor.ToSharedRef(), Path, EVisibility::All);
		// Called directly: there is no preview, no bubbling to the parents and no call to the
		// viewport, even when the captor leaves the event unhandled.
		Reply = (Captor.Get()->*Handler)(Captor->GetTickSpaceGeometry(), MouseEvent);
	}
	else
	{
		Path = GetPointerPath(*User);
		// Null for the events that have no preview; the same holds for ViewportHandler below.
		if (PreviewHandler)
		{
			Reply = Route(Path, ERouteDirection::Tunnel, [&](SWidget& Widget, const FGeometry& Geometry) { return (Widget.*PreviewHandler)(Geometry, MouseEvent); });
		}
		if (!Reply.IsEventHandled())
		{
			Reply = Route(Path, ERouteDirection::Bubble, [&](SWidget& Widget, const FGeometry& Geometry) { return (Widget.*Handler)(Geometry, MouseEvent); });
		}
		if (!Reply.IsEventHandled() && ViewportHandler)
		{
			Reply = CallGameViewport(Path, [&](ISlateViewport& Viewport, const FGeometry& Geometry) { return (Viewport.*ViewportHandler)(Geometry, MouseEvent); });
		}
	}
	if (Reply.IsEventHandled())
	{
		// The event is passed along so that a capture or release in the reply applies to the
		// pointer that caused it.
		ProcessReply(Path, Reply, nullptr, &MouseEvent, MouseEvent.GetUserIndex());
	}
	return Reply.IsEventHandled();
}

bool FSlateApplication::ProcessMouseMoveEvent(const FPointerEvent& MouseEvent, bool bIsSynthetic)
{
	// Synthetic moves skip the pre-processors but still update the widgets under the cursor and
	// reach the widget handlers.
	if (!bIsSynthetic && PreProcess([&](IInputProcessor& Processor) { return Processor.HandleMouseMoveEvent(*this, MouseEvent); }))
	{
		return true;
	}
	FSlateUser& User = GetOrCreateUser(static_cast<int32>(MouseEvent.GetUserIndex())).Get();
	User.CursorPosition = MouseEvent.GetScreenSpacePosition();
	// Runs before the move is routed, so a widget gets OnMouseEnter ahead of its first
	// OnMouseMove. It goes by the hit test alone, so enter and leave are sent during a capture
	// too.
	UpdateWidgetsUnderCursor(User, MouseEvent);
	return RoutePointerEvent(MouseEvent, &SWidget::OnMouseMove);
}

bool FSlateApplication::ProcessMouseButtonDownEvent(const TSharedPtr<FGenericWindow>& PlatformWindow, const FPointerEvent& InMouseEvent)
{
	(void)PlatformWindow;
	if (PreProcess([&](IInputProcessor& Processor) { return Processor.HandleMouseButtonDownEvent(*this, InMouseEvent); }))
	{
		return true;
	}
	// Presses are the one pointer event here with both a preview pass and a viewport handler.
	return RoutePointerEvent(InMouseEvent, &SWidget::OnMouseButtonDown, &SWidget::OnPreviewMouseButtonDown, &ISlateViewport::OnMouseButtonDown);
}

bool FSlateApplication::ProcessMouseButtonUpEvent(const FPointerEvent& MouseEvent)
{
	if (PreProcess([&](IInputProcessor& Processor) { return Processor.HandleMouseButtonUpEvent(*this, MouseEvent); }))
	{
		return true;
	}
	// The null is the preview handler: a release goes straight to bubbling and then to the
	// viewport.
	return RoutePointerEvent(MouseEvent, &SWidget::OnMouseButtonUp, nullptr, &ISlateViewport::OnMouseButtonUp);
}

bool FSlateApplication::ProcessMouseButtonDoubleClickEvent(const TSharedPtr<FGenericWindow>& PlatformWindow, const FPointerEvent& InMouseEvent)
{
	(void)PlatformWindow;
	if (PreProcess([&](IInputProcessor& Processor) { return Processor.HandleMouseButtonDoubleClickEvent(*this, InMouseEvent); }))
	{
		return true;
	}
	// Neither preview nor viewport handler is given, so an unhandled double click ends with the
	// widgets.
	return RoutePointerEvent(InMouseEvent, &SWidget::OnMouseButtonDoubleClick);
}

bool FSlateApplication::ProcessMouseWheelOrGestureEvent(const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent)
{
	// The gesture event is seen by the pre-processors only; the widgets get the wheel event.
	if (PreProcess([&](IInputProcessor& Processor) { return Processor.HandleMouseWheelOrGestureEvent(*this, InWheelEvent, InGestureEvent); }))
	{
		return true;
	}
	return RoutePointerEvent(InWheelEvent, &SWidget::OnMouseWheel);
}

// --- The frame ---

void FSlateApplication::Tick(ESlateTickType TickType)
{
	(void)TickType;
	const float DeltaTime = static_cast<float>(FApp::GetDeltaTime());
	// The order within a frame is: listeners, pre-processors, windows, listeners again. Input
	// handled by a processor's Tick is thus already in the layout painted below.
	PreTickEvent.Broadcast(DeltaTime);
	// Reused between frames, so an idle frame allocates nothing once the list has its size.
	TickProcessors.Reset();
	for (const TArray<TSharedPtr<IInputProcessor>>& OfType : InputPreProcessors)
	{
		TickProcessors.Append(OfType);
	}
	const TSharedRef<ICursor> Cursor = PlatformCursor.ToSharedRef();
	for (int32 Index = 0; Index < TickProcessors.Num(); ++Index)
	{
		TickProcessors[Index]->Tick(DeltaTime, *this, Cursor);
	}
	// Drops the references now, so that a processor unregistered during this Tick is not kept
	// alive until the next one.
	TickProcessors.Reset();
	// A tick without the Widgets flag still runs the events and processors, but leaves the painted
	// frames and their hit-test grids as they were.
	if (EnumHasAnyFlags(TickType, ESlateTickType::Widgets))
	{
		for (int32 Index = 0; Index < TopLevelWindows.Num(); ++Index)
		{
			SWindow& Window = TopLevelWindows[Index].Get();
			FSlateWindowFrame& Frame = *WindowFrames[Index];
			// Refills the window's stored frame, which pointer events use for hit-testing until
			// the next paint.
			StandIn::LayOutAndPaint(Window, Window.GetWindowGeometryInScreen(), Frame.Elements, Frame.HittestGrid, FApp::GetCurrentTime(), DeltaTime);
			Frame.bPainted = true;
		}
	}
	PostTickEvent.Broadcast(DeltaTime);
}

TSharedRef<SWindow> FSlateApplication::AddWindow(TSharedRef<SWindow> InSlateWindow, const bool bShowImmediately)
{
	(void)bShowImmediately;
	// A window added a second time keeps its place and its frame.
	if (!TopLevelWindows.Contains(InSlateWindow))
	{
		TopLevelWindows.Add(InSlateWindow);
		// Window and frame are added together and removed together; if the two lists fell out of
		// step, windows would be paired with the wrong frames.
		WindowFrames.Add(MakeUnique<FSlateWindowFrame>(InSlateWindow));
	}
	return InSlateWindow;
}

void FSlateApplication::DestroyWindowImmediately(TSharedRef<SWindow> WindowToDestroy)
{
	const int32 Index = TopLevelWindows.IndexOfByKey(WindowToDestroy);
	if (Index != INDEX_NONE)
	{
		// Both removals use the index found above. The frame goes with the window, so pointers got
		// from GetLastDrawElements or GetLastHittestGrid are no longer valid.
		TopLevelWindows.RemoveAt(Index);
		WindowFrames.RemoveAt(Index);
	}
}

const FSlateWindowElementList* StandIn::GetLastDrawElements(const SWindow& Window)
{
	// Null when there is no application, when the window was not added, and when it has not been
	// painted yet. Otherwise the pointer leads into the stored frame, whose content the next paint
	// replaces.
	const FSlateWindowFrame* Frame = FSlateApplication::IsInitialized() ? FSlateApplicationAccess::LastFrame(Window) : nullptr;
	return Frame ? &Frame->Elements : nullptr;
}

const FHittestGrid* StandIn::GetLastHittestGrid(const SWindow& Window)
{
	const FSlateWindowFrame* Frame = FSlateApplication::IsInitialized() ? FSlateApplicationAccess::LastFrame(Window) : nullptr;
	return Frame ? &Frame->HittestGrid : nullptr;
}

// --- The safe zone ---

void SSafeZone::SetGlobalSafeZoneScale(TOptional<float> InScale)
{
	// An unset value is allowed and takes the scale away again.
	GlobalSafeZoneScale = InScale;
}

TOptional<float> SSafeZone::GetGlobalSafeZoneScale()
{
	return GlobalSafeZoneScale;
}

// --- Test hooks ---

TArray<TSharedPtr<IInputProcessor>> StandIn::GetInputPreProcessors()
{
	return FSlateApplicationAccess::InputPreProcessors();
}

void StandIn::SetKeyboardUser(int32 UserIndex)
{
	// Changes only the index: no user is created here, and the focus that users already have does
	// not move.
	FSlateApplicationAccess::SetKeyboardUser(UserIndex);
}

void StandIn::SetMouseUser(int32 UserIndex)
{
	FSlateApplicationAccess::SetMouseUser(UserIndex);
}

void StandIn::FailUserFocus(int32 UserIndex, int32 NumRequests)
{
	// Creates the user if need be, so failures can be arranged before its first request. The
	// number replaces what was left of an earlier one, and a negative number refuses until it is
	// cleared.
	FSlateUserAccess::FocusFailures(FSlateApplication::Get().GetOrCreateUser(UserIndex).Get()) = NumRequests;
}

void StandIn::ClearUserFocusFailure(int32 UserIndex)
{
	FailUserFocus(UserIndex, 0);
}

TArray<TSharedRef<SWidget>> StandIn::GetFocusPath(int32 UserIndex)
{
	TArray<TSharedRef<SWidget>> Widgets;
	if (const TSharedPtr<FSlateUser> User = FSlateApplication::Get().GetUser(UserIndex))
	{
		// Lists the window first and the focused widget last, cut short where the stored path no
		// longer holds. An unknown user gives an empty list and is not created.
		for (const FArrangedWidget& Arranged : FSlateApplicationAccess::FocusPath(*User).Widgets)
		{
			Widgets.Add(Arranged.Widget);
		}
	}
	return Widgets;
}

TSharedPtr<SWidget> StandIn::GetCursorCaptor(int32 UserIndex)
{
	const TSharedPtr<FSlateUser> User = FSlateApplication::Get().GetUser(UserIndex);
	return User.IsValid() ? User->GetCursorCaptor() : nullptr;
}

EMouseCursor::Type StandIn::GetPlatformCursorType()
{
	return FSlateApplication::Get().GetPlatformCursor()->GetType();
}
