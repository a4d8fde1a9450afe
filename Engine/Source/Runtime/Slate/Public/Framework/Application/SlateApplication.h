// Mirrors the engine's Framework/Application/SlateApplication.h: FSlateApplication, the Slate
// application the game runs.
#pragma once

#include "Application/SlateApplicationBase.h"
#include "CoreMinimal.h"
#include "Input/Events.h"
#include "Input/Reply.h"
#include "Layout/Visibility.h"
#include "Layout/WidgetPath.h"
#include "Templates/UniquePtr.h"

class FGenericWindow;
class FNavigationConfig;
class FSlateUser;
class ICursor;
class IInputProcessor;
class ISlateViewport;
class SViewport;
class SWidget;
class SWindow;
struct FSlateWindowFrame;

// Where a pre-processor sits: PreGame ones see input first, then Game, then PostGame.
enum class EInputPreProcessorType : uint8
{
	PreGame = 0,
	Game = 1,
	PostGame = 2,
	Count = 3,
};

// How much of the application a tick runs.
enum class ESlateTickType : uint8
{
	PlatformAndInput = 1 << 0,
	Time = 1 << 1,
	Widgets = 1 << 2,
	TimeAndWidgets = Time | Widgets,
	All = PlatformAndInput | Time | Widgets,
};

// The Slate application the game runs. It exists between Create and Shutdown; the stand-in's
// world reset shuts it down. Input arrives through the Process entry points, as the platform
// delivers it: pre-processors first, then the user's focus path (for pointers, the captor, else the
// widgets under the cursor in the last painted frames), navigation, and what is left goes to the
// game viewport on the path.
class FSlateApplication : public FSlateApplicationBase
{
public:
	static bool IsInitialized() { return CurrentApplication.IsValid(); }
	static FSlateApplication& Get() { return *CurrentApplication; }

	// Makes the application with user 0 (keyboard and mouse); returns the existing one when made.
	static TSharedRef<FSlateApplication> Create();
	static void Shutdown(bool bShutdownPlatform = true);

	// The pointer index of the mouse.
	static constexpr uint32 CursorPointerIndex = 10;

	// Pre-processors see input in list order, by type. Index INDEX_NONE (or beyond the end)
	// appends; otherwise the processor is inserted there. False for a null or already registered
	// processor. A change made while an event is dispatched applies from the next event.
	bool RegisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor, const int32 Index = INDEX_NONE);
	bool RegisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor, const EInputPreProcessorType Type, const int32 Index = INDEX_NONE);
	void UnregisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor);
	// The processor's place in the list of that type, or INDEX_NONE.
	int32 FindInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor, const EInputPreProcessorType Type = EInputPreProcessorType::Game) const;

	// Users.
	TSharedPtr<FSlateUser> GetUser(int32 UserIndex);
	TSharedPtr<const FSlateUser> GetUser(int32 UserIndex) const;
	TSharedPtr<FSlateUser> GetCursorUser();
	TSharedPtr<const FSlateUser> GetCursorUser() const;
	TSharedRef<FSlateUser> GetOrCreateUser(int32 UserIndex);
	// The user of that index, made (and announced by OnUserRegistered) when missing.
	TSharedRef<FSlateUser> RegisterNewUser(int32 UserIndex, bool bIsVirtual = false);
	void UnregisterUser(int32 UserIndex);
	int32 GetNumUsers() const;
	int32 GetUserIndexForKeyboard() const;
	int32 GetUserIndexForMouse() const;
	TOptional<int32> GetUserIndexForInputDevice(FInputDeviceId InputDeviceId) const;

	DECLARE_EVENT_OneParam(FSlateApplication, FUserRegisteredEvent, int32);
	FUserRegisteredEvent& OnUserRegistered() { return UserRegisteredEvent; }

	// Focus. SetUserFocus refuses (false, nothing changes) a null, invisible, disabled or
	// unfocusable widget, one under an invisible or disabled widget, and one outside a window.
	bool SetUserFocus(uint32 UserIndex, const TSharedPtr<SWidget>& WidgetToFocus, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	bool SetKeyboardFocus(const TSharedPtr<SWidget>& OptionalWidgetToFocus, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	void ClearUserFocus(uint32 UserIndex, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	void ClearKeyboardFocus(const EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	TSharedPtr<SWidget> GetUserFocusedWidget(uint32 UserIndex) const;
	TSharedPtr<SWidget> GetKeyboardFocusedWidget() const;

	// The game's viewport widget: each user's focus goes there when play begins.
	void RegisterGameViewport(TSharedRef<SViewport> InViewport);
	void UnregisterGameViewport();
	TSharedPtr<SViewport> GetGameViewport() const { return GameViewportWidget.Pin(); }
	void SetAllUserFocusToGameViewport(EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);

	// The widgets from the widget's window down to it, each passing the filter; false when the
	// widget is not in a window's tree or something on the way is filtered out.
	bool FindPathToWidget(TSharedRef<const SWidget> InWidget, FWidgetPath& OutWidgetPath, EVisibility VisibilityFilter = EVisibility::Visible);
	// Carries out what the reply asks for the user: focus, mouse capture and its release.
	void ProcessReply(const FWidgetPath& CurrentEventPath, const FReply& TheReply, const FWidgetPath* WidgetsUnderMouse, const FPointerEvent* InMouseEvent, const uint32 UserIndex);
	void ReleaseAllPointerCapture();
	void ReleaseAllPointerCapture(int32 UserIndex);
	// Sets the platform cursor: the captor's cursor, else the first widget of the pointer's path
	// that names one, else the default.
	void QueryCursor();
	TSharedPtr<ICursor> GetPlatformCursor() const { return PlatformCursor; }

	// Navigation. A user's own config, when it has one, decides that user's keys.
	TSharedRef<FNavigationConfig> GetNavigationConfig() const { return NavigationConfig; }
	void SetNavigationConfig(TSharedRef<FNavigationConfig> InNavigationConfig) { NavigationConfig = InNavigationConfig; }
	TSharedRef<FNavigationConfig> GetRelevantNavConfig(int32 UserIndex) const;
	EUINavigation GetNavigationDirectionFromKey(const FKeyEvent& InKeyEvent) const override;
	EUINavigationAction GetNavigationActionFromKey(const FKeyEvent& InKeyEvent) const override;

	// The entry points input arrives through; each returns whether something handled the event.
	bool ProcessKeyDownEvent(const FKeyEvent& InKeyEvent);
	bool ProcessKeyUpEvent(const FKeyEvent& InKeyEvent);
	bool ProcessAnalogInputEvent(const FAnalogInputEvent& InAnalogInputEvent);
	bool ProcessKeyCharEvent(const FCharacterEvent& InCharacterEvent);
	bool ProcessMouseMoveEvent(const FPointerEvent& MouseEvent, bool bIsSynthetic = false);
	bool ProcessMouseButtonDownEvent(const TSharedPtr<FGenericWindow>& PlatformWindow, const FPointerEvent& InMouseEvent);
	bool ProcessMouseButtonUpEvent(const FPointerEvent& MouseEvent);
	bool ProcessMouseButtonDoubleClickEvent(const TSharedPtr<FGenericWindow>& PlatformWindow, const FPointerEvent& InMouseEvent);
	bool ProcessMouseWheelOrGestureEvent(const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent);

	// A frame of Slate, after the engine's: OnPreTick, then each pre-processor's Tick, then (when
	// the tick type has widgets) each top-level window's prepass and paint, which ticks its widgets.
	void Tick(ESlateTickType TickType = ESlateTickType::All);

	// The top-level windows a frame paints, in the order added.
	TSharedRef<SWindow> AddWindow(TSharedRef<SWindow> InSlateWindow, const bool bShowImmediately = true);
	void DestroyWindowImmediately(TSharedRef<SWindow> WindowToDestroy);
	const TArray<TSharedRef<SWindow>>& GetTopLevelWindows() const { return TopLevelWindows; }
	DECLARE_EVENT_OneParam(FSlateApplication, FSlateTickEvent, float);
	FSlateTickEvent& OnPreTick() { return PreTickEvent; }
	FSlateTickEvent& OnPostTick() { return PostTickEvent; }

	// What widgets ask the application about themselves.
	TOptional<EFocusCause> HasUserFocus(const TSharedPtr<const SWidget> Widget, int32 UserIndex) const override;
	TOptional<EFocusCause> HasAnyUserFocus(const TSharedPtr<const SWidget> Widget) const override;
	bool HasFocusedDescendants(const TSharedRef<const SWidget>& Widget) const override;
	bool HasUserFocusedDescendants(const TSharedRef<const SWidget>& Widget, int32 UserIndex) const override;
	bool DoesWidgetHaveMouseCapture(const TSharedPtr<const SWidget> Widget) const override;
	bool DoesWidgetHaveMouseCaptureByUser(const TSharedPtr<const SWidget> Widget, int32 UserIndex, TOptional<int32> PointerIndex) const override;

	~FSlateApplication() override;

private:
	FSlateApplication();

	friend class FSlateUser;
	friend struct FSlateApplicationAccess;
	static TSharedPtr<FSlateApplication> CurrentApplication;

	// Focus moves and pointer routing, shared by the entry points, replies and users.
	bool SetUserFocusInternal(FSlateUser& User, const TSharedPtr<SWidget>& WidgetToFocus, EFocusCause ReasonFocusIsChanging);
	void ChangeFocus(FSlateUser& User, const FWidgetPath& NewFocusPath, EFocusCause ReasonFocusIsChanging);
	FWidgetPath GetFocusPath(const FSlateUser& User);
	// The path to the widget under the user's cursor in the windows' last painted frames; empty over none.
	FWidgetPath GetPointerPath(const FSlateUser& User);
	// Tells the widgets the cursor left, then those it entered, since the user's last move.
	void UpdateWidgetsUnderCursor(FSlateUser& User, const FPointerEvent& MouseEvent);
	bool AttemptNavigation(const FWidgetPath& NavigationSource, const FKeyEvent& InKeyEvent, EUINavigation Direction);
	template <typename PreProcessorCall>
	bool PreProcess(PreProcessorCall&& Call);
	// What the focus path left goes to the game viewport on it; a handled reply is processed.
	template <typename ViewportCall>
	bool FinishFocusPathEvent(const FWidgetPath& Path, FReply Reply, uint32 UserIndex, ViewportCall&& OnViewport);
	// To the captor alone, else along the pointer's path (preview inward first when given), then to
	// the game viewport on it when given.
	using FPointerHandler = FReply (SWidget::*)(const FGeometry&, const FPointerEvent&);
	using FViewportPointerHandler = FReply (ISlateViewport::*)(const FGeometry&, const FPointerEvent&);
	bool RoutePointerEvent(const FPointerEvent& MouseEvent, FPointerHandler Handler, FPointerHandler PreviewHandler = nullptr, FViewportPointerHandler ViewportHandler = nullptr);

	TArray<TSharedPtr<IInputProcessor>> InputPreProcessors[static_cast<int32>(EInputPreProcessorType::Count)];
	// The processors an idle frame ticks, kept to be reused without allocating.
	TArray<TSharedPtr<IInputProcessor>> TickProcessors;
	TArray<TSharedPtr<FSlateUser>> Users;
	TSharedRef<FNavigationConfig> NavigationConfig;
	TSharedPtr<ICursor> PlatformCursor;
	TWeakPtr<SViewport> GameViewportWidget;
	FUserRegisteredEvent UserRegisteredEvent;
	FSlateTickEvent PreTickEvent;
	FSlateTickEvent PostTickEvent;
	TArray<TSharedRef<SWindow>> TopLevelWindows;
	// Each window's last painted frame, kept so that painting again reuses its buffers.
	TArray<TUniquePtr<FSlateWindowFrame>> WindowFrames;
	int32 KeyboardUserIndex = 0;
	int32 MouseUserIndex = 0;
};
