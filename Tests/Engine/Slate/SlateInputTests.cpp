// Slate input as the plugin relies on it: pre-processor order, routing along a focus path down to
// the player's controller, focus requests and their refusals, navigation, capture and the cursor,
// metadata, and the game viewport's content overlay.

#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "EngineGameTest.h"
#include "Framework/Application/IInputProcessor.h"
#include "Framework/Application/NavigationConfig.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Application/SlateUser.h"
#include "GameFramework/PlayerController.h"
#include "SlateTestWidgets.h"
#include "StandIn/InputDeviceMapperStandIn.h"
#include "StandIn/SlateStandIn.h"
#include "Types/NavigationMetaData.h"
#include "Widgets/SOverlay.h"
#include "Widgets/SViewport.h"
#include "Widgets/SWindow.h"
#include "SlateTestText.h"


namespace
{
	// Writes each key down it sees to the log, and handles it when told to.
	class FLoggingProcessor : public IInputProcessor
	{
	public:
		// The name is kept as a bare pointer, so its text must outlive the processor; the tests
		// pass string literals. The log is shared, not copied, so that processors and widgets
		// write into one list.
		FLoggingProcessor(const TCHAR* InName, TSharedRef<TArray<FString>> InLog, bool bInHandles) : Name(InName), Log(InLog), bHandles(bInHandles) {}
		void Tick(const float, FSlateApplication&, TSharedRef<ICursor>) override {}
		bool HandleKeyDownEvent(FSlateApplication&, const FKeyEvent&) override
		{
			Log->Add(Name);
			if (OnKeyDown)
			{
				OnKeyDown();
			}
			return bHandles;
		}
		const TCHAR* GetDebugName() const override { return Name; }

		TFunction<void()> OnKeyDown;

	private:
		const TCHAR* Name;
		TSharedRef<TArray<FString>> Log;
		bool bHandles;
	};

	// Turns a path into one comparable string, such as SWindow>SViewport>SOverlay>host>menu>row.
	// Recording widgets all have the same type, so they appear by the name the test gave them; the
	// type check also guards the unchecked static_cast.
	FString DescribePath(const TArray<TSharedRef<SWidget>>& Path)
	{
		TArray<FString> Names;
		for (const TSharedRef<SWidget>& Widget : Path)
		{
			Names.Add(Widget->GetTypeAsString() == TEXT("SRecordingWidget") ? static_cast<SRecordingWidget&>(Widget.Get()).GetName() : Widget->GetTypeAsString());
		}
		return FString::Join(Names, TEXT(">"));
	}
}

// A game whose viewport shows host > menu > row, with player 0's focus on the row.
class FSlateInputTest : public FEngineGameTest
{
protected:
	// The order is fixed: the application, the game, the widget tree, and last the focus, which is
	// refused to a widget outside any window. A failed ASSERT_TRUE leaves only this function, so
	// the calling test would still run on.
	void StartWithMenu()
	{
		FSlateApplication::Create();
		StartGame(1);
		Host = SNew(SRecordingWidget, Log).Name(TEXT("host"))[SAssignNew(Menu, SRecordingWidget, Log).Name(TEXT("menu"))[SAssignNew(Row, SRecordingWidget, Log).Name(TEXT("row"))]];
		GetViewportClient()->AddViewportWidgetContent(Host.ToSharedRef(), 10);
		ASSERT_TRUE(FSlateApplication::Get().SetUserFocus(0, Row));
		Log->Reset();
	}

	FSlateApplication& App() { return FSlateApplication::Get(); }
	TArray<FString> PlayerInput() { return StandIn::GetReceivedInput(GetPlayerController()); }

	// Every recording widget and processor gets this same reference, so the joined log shows their
	// calls interleaved. Empty it with Reset; a new array put in its place would not be seen by
	// widgets already made.
	TSharedRef<TArray<FString>> Log = MakeShared<TArray<FString>>();
	// Null until StartWithMenu has run. The host owns the menu and the menu owns the row, so a
	// stored reply that refers to its own widget or a parent makes a cycle until it is cleared.
	TSharedPtr<SRecordingWidget> Host;
	TSharedPtr<SRecordingWidget> Menu;
	TSharedPtr<SRecordingWidget> Row;
};

// The row handles KeyDown, so a key that all processors let through ends at row.KeyDown, and a
// handled one ends at its processor. Either way the send is handled and the player gets nothing.
TEST_F(FSlateInputTest, PreProcessorsSeeAKeyInTypeAndPositionOrderAndTheFirstHandledStopsIt)
{
	StartWithMenu();
	Row->SetReply(TEXT("KeyDown"), FReply::Handled());
	struct FRegistration
	{
		const TCHAR* Name;
		EInputPreProcessorType Type;
		// The position among processors of the same type, not among all of them; INDEX_NONE adds
		// at the end of that type.
		int32 Index;
		bool bHandles;
	};
	struct FCase
	{
		const TCHAR* What;
		TArray<FRegistration> Registrations;
		const TCHAR* Seen;
	};
	// In the first case pause starts the Game list, pad goes in front of it at 0, and debug and
	// release follow. The PreGame list, devices and capture, runs first although capture was
	// registered fourth. In the last case position 5 in an empty list becomes 0; b at 0 then
	// pushes a back and handles the key, so a is not called.
	const FCase Cases[] = {
		{TEXT("the plugin's six"),
			{{TEXT("devices"), EInputPreProcessorType::PreGame, 0, false}, {TEXT("pause"), EInputPreProcessorType::Game, INDEX_NONE, false},
				{TEXT("pad"), EInputPreProcessorType::Game, 0, false}, {TEXT("capture"), EInputPreProcessorType::PreGame, INDEX_NONE, false},
				{TEXT("debug"), EInputPreProcessorType::Game, INDEX_NONE, false}, {TEXT("release"), EInputPreProcessorType::Game, INDEX_NONE, false}},
			TEXT("devices | capture | pad | pause | debug | release | host.PreviewKeyDown SpaceBar | menu.PreviewKeyDown SpaceBar | row.PreviewKeyDown SpaceBar | row.KeyDown SpaceBar")},
		{TEXT("a handled one stops before any widget"),
			{{TEXT("a"), EInputPreProcessorType::Game, INDEX_NONE, false}, {TEXT("b"), EInputPreProcessorType::Game, INDEX_NONE, true},
				{TEXT("c"), EInputPreProcessorType::Game, INDEX_NONE, false}},
			TEXT("a | b")},
		{TEXT("a position past the end appends"),
			{{TEXT("a"), EInputPreProcessorType::PreGame, 5, false}, {TEXT("b"), EInputPreProcessorType::PreGame, 0, true}}, TEXT("b")},
	};
	for (const FCase& Case : Cases)
	{
		TArray<TSharedPtr<IInputProcessor>> Registered;
		for (const FRegistration& Registration : Case.Registrations)
		{
			Registered.Add(MakeShared<FLoggingProcessor>(Registration.Name, Log, Registration.bHandles));
			EXPECT_TRUE(App().RegisterInputPreProcessor(Registered.Last(), Registration.Type, Registration.Index)) << Ascii(Case.What);
		}
		// The repeat asks for a type the processor is not registered under: an object can be
		// registered once in total, not once for each type.
		EXPECT_FALSE(App().RegisterInputPreProcessor(Registered[0], EInputPreProcessorType::PostGame)) << Ascii(Case.What) << ": a repeat";
		EXPECT_FALSE(App().RegisterInputPreProcessor(nullptr)) << Ascii(Case.What) << ": a null";
		Log->Reset();
		EXPECT_TRUE(StandIn::SendKeyDown(FKey(TEXT("SpaceBar"))));
		EXPECT_FSTREQ(Join(*Log), Case.Seen) << Ascii(Case.What);
		for (const TSharedPtr<IInputProcessor>& Processor : Registered)
		{
			// The application outlives the loop's processors, so each case takes its own out
			// again; one left behind would run in the next case.
			App().UnregisterInputPreProcessor(Processor);
		}
	}
	EXPECT_EQ(StandIn::GetInputPreProcessors().Num(), 0);
	EXPECT_TRUE(PlayerInput().IsEmpty());
}

TEST_F(FSlateInputTest, AProcessorRegisteredOrRemovedDuringAnEventTakesPartFromTheNext)
{
	StartWithMenu();
	const TSharedRef<FLoggingProcessor> First = MakeShared<FLoggingProcessor>(TEXT("first"), Log, false);
	const TSharedRef<FLoggingProcessor> Second = MakeShared<FLoggingProcessor>(TEXT("second"), Log, false);
	const TSharedRef<FLoggingProcessor> Late = MakeShared<FLoggingProcessor>(TEXT("late"), Log, false);
	App().RegisterInputPreProcessor(First);
	App().RegisterInputPreProcessor(Second);
	// The lambda copies the references to Second and Late but leaves out First. First stores the
	// lambda, so capturing it would make the processor own itself until the callback is cleared.
	First->OnKeyDown = [this, Second, Late] {
		App().UnregisterInputPreProcessor(Second);
		App().RegisterInputPreProcessor(Late);
	};
	Host->SetReply(TEXT("PreviewKeyDown"), FReply::Handled());
	StandIn::SendKeyDown(FKey(TEXT("A")));
	// Without this the second key would run the callback again and try to register Late a second
	// time.
	First->OnKeyDown = nullptr;
	StandIn::SendKeyDown(FKey(TEXT("A")));
	EXPECT_FSTREQ(Join(*Log), TEXT("first | second | host.PreviewKeyDown A | first | late | host.PreviewKeyDown A"));
}

TEST_F(FSlateInputTest, EventsRunAlongTheFocusPathAndWhatIsLeftReachesThePlayer)
{
	struct FCase
	{
		const TCHAR* What;
		const TCHAR* Handler;
		const TCHAR* Event;
		bool bMenuDisabled;
		TFunction<bool()> Send;
		const TCHAR* Calls;
		const TCHAR* Player;
	};
	// Previews run inward from host to row, then KeyDown runs outward, and a handled reply ends
	// the walk: with the menu handling, host.KeyDown is absent. KeyUp and analog have no preview
	// half. The disabled menu has a handled reply for KeyDown, yet it is skipped in both
	// directions, so the host is still called and the player sees the key.
	const FCase Cases[] = {
		{TEXT("key down, unhandled"), nullptr, nullptr, false, [] { return StandIn::SendKeyDown(FKey(TEXT("SpaceBar"))); },
			TEXT("host.PreviewKeyDown SpaceBar | menu.PreviewKeyDown SpaceBar | row.PreviewKeyDown SpaceBar | row.KeyDown SpaceBar | menu.KeyDown SpaceBar | host.KeyDown SpaceBar"),
			TEXT("Pressed SpaceBar")},
		{TEXT("key down, the menu handles it"), TEXT("menu"), TEXT("KeyDown"), false, [] { return StandIn::SendKeyDown(FKey(TEXT("SpaceBar"))); },
			TEXT("host.PreviewKeyDown SpaceBar | menu.PreviewKeyDown SpaceBar | row.PreviewKeyDown SpaceBar | row.KeyDown SpaceBar | menu.KeyDown SpaceBar"), TEXT("")},
		{TEXT("key down, the host previews it"), TEXT("host"), TEXT("PreviewKeyDown"), false, [] { return StandIn::SendKeyDown(FKey(TEXT("SpaceBar"))); },
			TEXT("host.PreviewKeyDown SpaceBar"), TEXT("")},
		{TEXT("a repeat"), nullptr, nullptr, false, [] { return StandIn::SendKeyDown(FKey(TEXT("SpaceBar")), FModifierKeysState(), true); },
			TEXT("host.PreviewKeyDown SpaceBar repeat | menu.PreviewKeyDown SpaceBar repeat | row.PreviewKeyDown SpaceBar repeat | row.KeyDown SpaceBar repeat | menu.KeyDown SpaceBar repeat | host.KeyDown SpaceBar repeat"),
			TEXT("Repeat SpaceBar")},
		{TEXT("key up goes outward only"), TEXT("host"), TEXT("KeyUp"), false, [] { return StandIn::SendKeyUp(FKey(TEXT("SpaceBar"))); },
			TEXT("row.KeyUp SpaceBar | menu.KeyUp SpaceBar | host.KeyUp SpaceBar"), TEXT("")},
		{TEXT("analog, unhandled"), nullptr, nullptr, false, [] { return StandIn::SendAnalog(FInputDeviceId::CreateFromInternalId(0), FKey(TEXT("Gamepad_LeftX")), 0.5f); },
			TEXT("row.Analog Gamepad_LeftX | menu.Analog Gamepad_LeftX | host.Analog Gamepad_LeftX"), TEXT("Axis Gamepad_LeftX 0.50")},
		{TEXT("a disabled menu is passed over"), TEXT("menu"), TEXT("KeyDown"), true, [] { return StandIn::SendKeyDown(FKey(TEXT("SpaceBar"))); },
			TEXT("host.PreviewKeyDown SpaceBar | row.PreviewKeyDown SpaceBar | row.KeyDown SpaceBar | host.KeyDown SpaceBar"), TEXT("Pressed SpaceBar")},
	};
	StartWithMenu();
	const TMap<FString, TSharedPtr<SRecordingWidget>> Widgets = {{TEXT("host"), Host}, {TEXT("menu"), Menu}, {TEXT("row"), Row}};
	for (const FCase& Case : Cases)
	{
		for (const TPair<FString, TSharedPtr<SRecordingWidget>>& Entry : Widgets)
		{
			Entry.Value->ClearReplies();
		}
		Log->Reset();
		// The player's record grows over the cases, so the old lines are counted here and cut off
		// after the send. The second case starts with one line and adds none, which leaves an
		// empty list.
		const int32 PlayerLinesBefore = PlayerInput().Num();
		if (Case.Handler)
		{
			Widgets.FindRef(Case.Handler)->SetReply(Case.Event, FReply::Handled());
		}
		Menu->SetEnabled(!Case.bMenuDisabled);
		const bool bHandled = Case.Send();
		EXPECT_FSTREQ(Join(*Log), Case.Calls) << Ascii(Case.What);
		TArray<FString> NewPlayerLines(PlayerInput());
		NewPlayerLines.RemoveAt(0, PlayerLinesBefore);
		EXPECT_FSTREQ(Join(NewPlayerLines), Case.Player) << Ascii(Case.What);
		// Whether the game used what reached it is the player input's answer, so only a widget's is checked.
		EXPECT_TRUE(bHandled || !Case.Handler) << Ascii(Case.What);
	}
	Menu->SetEnabled(true);

	// A handled reply is carried out for the event's user: here it moves the focus.
	Row->ClearReplies();
	Row->SetReply(TEXT("KeyDown"), FReply::Handled().SetUserFocus(Menu.ToSharedRef(), EFocusCause::Navigation));
	Log->Reset();
	EXPECT_TRUE(StandIn::SendKeyDown(FKey(TEXT("Enter"))));
	Row->ClearReplies(); // the reply holds the menu, the row's parent
	EXPECT_EQ(App().GetUserFocusedWidget(0), Menu);
	// FocusChanging goes to the old path from the outside in before anything moves; host and menu
	// are on the new path too but are told once. Then the row loses the focus and the menu
	// receives it, with the reply's cause.
	EXPECT_FSTREQ(Join(*Log), TEXT("host.PreviewKeyDown Enter | menu.PreviewKeyDown Enter | row.PreviewKeyDown Enter | row.KeyDown Enter | host.FocusChanging | menu.FocusChanging | row.FocusChanging | row.FocusLost Navigation | menu.FocusReceived Navigation"));
}

TEST_F(FSlateInputTest, FocusRequestsAreRefusedForWidgetsThatCannotTakeFocus)
{
	StartWithMenu();
	const TSharedRef<SRecordingWidget> Unfocusable = SNew(SRecordingWidget, Log).Name(TEXT("unfocusable")).Focusable(false);
	const TSharedRef<SRecordingWidget> Hidden = SNew(SRecordingWidget, Log).Name(TEXT("hidden")).Visibility(EVisibility::Hidden);
	const TSharedRef<SRecordingWidget> Disabled = SNew(SRecordingWidget, Log).Name(TEXT("disabled")).IsEnabled(false);
	const TSharedRef<SRecordingWidget> UnderCollapsed = SNew(SRecordingWidget, Log).Name(TEXT("under"));
	const TSharedRef<SRecordingWidget> Collapsed = SNew(SRecordingWidget, Log).Name(TEXT("collapsed")).Visibility(EVisibility::Collapsed)[UnderCollapsed];
	const TSharedRef<SRecordingWidget> Outside = SNew(SRecordingWidget, Log).Name(TEXT("outside"));
	const TSharedRef<SRecordingWidget> Other = SNew(SRecordingWidget, Log).Name(TEXT("other"));
	// Outside is not added, so it has no window above it. UnderCollapsed enters the tree as the
	// child of Collapsed, which makes the parent's visibility the ground for refusing it.
	for (const TSharedRef<SRecordingWidget>& Widget : {Unfocusable, Hidden, Disabled, Collapsed, Other})
	{
		GetViewportClient()->AddViewportWidgetContent(Widget, 20);
	}
	Log->Reset();

	struct FCase
	{
		const TCHAR* What;
		TSharedPtr<SWidget> Widget;
		// Above 0, that many refusals are armed before the request. Both 0 and -1 arm none; -1
		// marks a request that follows an armed one, and together with bTaken it lets a frame pass
		// first.
		int32 Failures;
		bool bTaken;
		const TCHAR* PathAfter;
		const TCHAR* Calls;
	};
	// The rows cannot be reordered. The seventh arms two refusals and spends one, the eighth
	// spends the other, and the ninth succeeds after a frame. Its calls cover the old path and the
	// new widget. The last row asks for what is already focused, which succeeds without a single
	// call.
	const FCase Cases[] = {
		{TEXT("null"), nullptr, 0, false, TEXT("SWindow>SViewport>SOverlay>host>menu>row"), TEXT("")},
		{TEXT("unfocusable"), Unfocusable, 0, false, TEXT("SWindow>SViewport>SOverlay>host>menu>row"), TEXT("")},
		{TEXT("hidden"), Hidden, 0, false, TEXT("SWindow>SViewport>SOverlay>host>menu>row"), TEXT("")},
		{TEXT("disabled"), Disabled, 0, false, TEXT("SWindow>SViewport>SOverlay>host>menu>row"), TEXT("")},
		{TEXT("under a collapsed widget"), UnderCollapsed, 0, false, TEXT("SWindow>SViewport>SOverlay>host>menu>row"), TEXT("")},
		{TEXT("outside any window"), Outside, 0, false, TEXT("SWindow>SViewport>SOverlay>host>menu>row"), TEXT("")},
		{TEXT("forced to fail"), Other, 2, false, TEXT("SWindow>SViewport>SOverlay>host>menu>row"), TEXT("")},
		{TEXT("forced to fail, second request"), Other, -1, false, TEXT("SWindow>SViewport>SOverlay>host>menu>row"), TEXT("")},
		{TEXT("the retry next frame takes it"), Other, -1, true, TEXT("SWindow>SViewport>SOverlay>other"),
			TEXT("host.FocusChanging | menu.FocusChanging | row.FocusChanging | other.FocusChanging | row.FocusLost SetDirectly | other.FocusReceived SetDirectly")},
		{TEXT("the focused widget again"), Other, 0, true, TEXT("SWindow>SViewport>SOverlay>other"), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		if (Case.Failures > 0)
		{
			StandIn::FailUserFocus(0, Case.Failures);
		}
		if (Case.bTaken && Case.Failures < 0)
		{
			// The frame runs before the log is emptied, so anything it sets off in the widgets
			// stays out of the comparison.
			Tick();
		}
		Log->Reset();
		EXPECT_EQ(App().SetUserFocus(0, Case.Widget), Case.bTaken) << Ascii(Case.What);
		EXPECT_FSTREQ(DescribePath(StandIn::GetFocusPath(0)), Case.PathAfter) << Ascii(Case.What);
		EXPECT_FSTREQ(Join(*Log), Case.Calls) << Ascii(Case.What);
	}
	EXPECT_EQ(App().GetUserFocusedWidget(0), Other);
	EXPECT_TRUE(App().GetUser(0)->IsWidgetInFocusPath(GetViewportClient()->GetGameViewportWidget()));

	App().ClearUserFocus(0);
	EXPECT_FSTREQ(Join(*Log), TEXT("other.FocusChanging | other.FocusLost SetDirectly"));
	EXPECT_EQ(App().GetUserFocusedWidget(0), nullptr);
}

TEST_F(FSlateInputTest, NavigationKeysMoveFocusByMetadataStopOrEscapeAndTheConfigNamesAcceptAndBack)
{
	StartWithMenu();
	const TSharedRef<SRecordingWidget> Next = SNew(SRecordingWidget, Log).Name(TEXT("next"));
	GetViewportClient()->AddViewportWidgetContent(Next, 20);
	// Down leads to Next and Up stops at the row. The other directions get no rule here, so their
	// keys escape to the game.
	const TSharedRef<FNavigationMetaData> Navigation = MakeShared<FNavigationMetaData>();
	Navigation->SetNavigationExplicit(EUINavigation::Down, Next);
	Navigation->SetNavigationStop(EUINavigation::Up);
	Row->AddMetadata(Navigation);
	const FModifierKeysState Shift(true, false, false, false, false, false, false, false, false);

	struct FCase
	{
		const TCHAR* Key;
		FModifierKeysState Modifiers;
		EUINavigation Direction;
		const TCHAR* FocusAfter;
		bool bReachesGame;
	};
	// Down has to stay last, as it takes the focus off the row that carries the metadata. A stop
	// still uses up the key: after Up the game gets nothing. Left and Previous leave the focus in
	// place too, but there the game gets the key.
	const FCase Cases[] = {
		{TEXT("Up"), FModifierKeysState(), EUINavigation::Up, TEXT("row"), false},
		{TEXT("Gamepad_DPad_Left"), FModifierKeysState(), EUINavigation::Left, TEXT("row"), true},
		{TEXT("Tab"), Shift, EUINavigation::Previous, TEXT("row"), true},
		{TEXT("Gamepad_LeftStick_Down"), FModifierKeysState(), EUINavigation::Down, TEXT("next"), false},
	};
	for (const FCase& Case : Cases)
	{
		const FKeyEvent Event(FKey(Case.Key), Case.Modifiers, 0, false, 0, 0);
		EXPECT_EQ(App().GetNavigationDirectionFromKey(Event), Case.Direction) << Ascii(Case.Key);
		const int32 PlayerLinesBefore = PlayerInput().Num();
		StandIn::SendKeyDown(FKey(Case.Key), Case.Modifiers);
		const TSharedPtr<SWidget> Focused = App().GetUserFocusedWidget(0);
		EXPECT_FSTREQ(static_cast<SRecordingWidget*>(Focused.Get())->GetName(), Case.FocusAfter) << Ascii(Case.Key);
		EXPECT_EQ(PlayerInput().Num() > PlayerLinesBefore, Case.bReachesGame) << Ascii(Case.Key);
	}
	EXPECT_EQ(App().GetNavigationDirectionFromKey(FKeyEvent(FKey(TEXT("Tab")), FModifierKeysState(), 0, false, 0, 0)), EUINavigation::Next);

	struct FActionCase
	{
		const TCHAR* Key;
		EUINavigationAction Default;
	};
	const FActionCase Actions[] = {
		{TEXT("Enter"), EUINavigationAction::Accept},
		{TEXT("SpaceBar"), EUINavigationAction::Accept},
		{TEXT("Gamepad_FaceButton_Bottom"), EUINavigationAction::Accept},
		{TEXT("Virtual_Accept"), EUINavigationAction::Accept},
		{TEXT("Escape"), EUINavigationAction::Back},
		{TEXT("Gamepad_FaceButton_Right"), EUINavigationAction::Back},
		{TEXT("Virtual_Back"), EUINavigationAction::Back},
		{TEXT("Gamepad_Special_Right"), EUINavigationAction::Invalid},
	};
	// A default config with one more rule: Gamepad_Special_Right, which has no action by default,
	// becomes Back. The other keys must answer as they did before.
	const TSharedRef<FNavigationConfig> Replaced = MakeShared<FNavigationConfig>();
	Replaced->KeyActionRules.Add(FKey(TEXT("Gamepad_Special_Right")), EUINavigationAction::Back);
	for (const FActionCase& Case : Actions)
	{
		const FKeyEvent Event(FKey(Case.Key), FModifierKeysState(), 0, false, 0, 0);
		App().SetNavigationConfig(MakeShared<FNavigationConfig>());
		EXPECT_EQ(App().GetNavigationActionFromKey(Event), Case.Default) << Ascii(Case.Key);
		App().SetNavigationConfig(Replaced);
		EXPECT_EQ(App().GetNavigationActionFromKey(Event), FString(Case.Key) == TEXT("Gamepad_Special_Right") ? EUINavigationAction::Back : Case.Default) << Ascii(Case.Key);
		App().SetNavigationConfig(MakeShared<FNullNavigationConfig>());
		EXPECT_EQ(App().GetNavigationActionFromKey(Event), EUINavigationAction::Invalid) << Ascii(Case.Key);
		App().GetUser(0)->SetUserNavigationConfig(Replaced);
		EXPECT_EQ(App().GetNavigationActionFromKey(Event), App().GetRelevantNavConfig(0)->GetNavigationActionFromKey(Event)) << Ascii(Case.Key);
		// Taken away again so that the user's own config cannot answer for the next key in place
		// of the application's.
		App().GetUser(0)->SetUserNavigationConfig(nullptr);
	}
}

// The menu's capture starts with the button press, outlasts the button's release, and is still
// held for the first cursor case. Each step starts from the capture state the last one left, so
// their order matters.
TEST_F(FSlateInputTest, TheCaptorGetsPointerEventsUntilReleasedAndTheCursorComesFromCaptorPathOrDefault)
{
	StartWithMenu();
	// The game window is painted, so the cursor over it finds the row, painted last.
	TickFrames(1);
	StandIn::SendMouseMove(FVector2D(5.0, 5.0));
	EXPECT_FSTREQ(Join(*Log), TEXT("row.MouseEnter | menu.MouseEnter | host.MouseEnter | row.MouseMove | menu.MouseMove | host.MouseMove"));
	Log->Reset();
	// The capture is part of the reply, so it takes effect only once the press reaches the menu.
	// The row lets it by, the menu answers, and host.MouseDown is absent from the log.
	Menu->SetReply(TEXT("MouseDown"), FReply::Handled().CaptureMouse(Menu.ToSharedRef()));
	StandIn::SendMouseButtonDown(FKey(TEXT("LeftMouseButton")));
	EXPECT_FSTREQ(Join(*Log), TEXT("host.PreviewMouseDown LeftMouseButton | menu.PreviewMouseDown LeftMouseButton | row.PreviewMouseDown LeftMouseButton | row.MouseDown LeftMouseButton | menu.MouseDown LeftMouseButton"));
	EXPECT_EQ(StandIn::GetCursorCaptor(0), Menu);
	EXPECT_TRUE(App().GetUser(0)->DoesWidgetHaveCursorCapture(Menu));
	EXPECT_TRUE(Menu->HasMouseCapture());

	Log->Reset();
	// The cursor moves one unit, from (5, 5) to (6, 5), yet neither row nor host is called.
	// Letting the button go does not end the capture, since the menu has no reply that releases
	// it.
	StandIn::SendMouseMove(FVector2D(6.0, 5.0));
	StandIn::SendMouseButtonUp(FKey(TEXT("LeftMouseButton")));
	EXPECT_FSTREQ(Join(*Log), TEXT("menu.MouseMove | menu.MouseUp LeftMouseButton")) << "only the captor";
	Menu->ClearReplies(); // the reply holds the menu itself

	struct FCursorCase
	{
		const TCHAR* What;
		TOptional<EMouseCursor::Type> MenuCursor;
		TOptional<EMouseCursor::Type> RowCursor;
		bool bCaptured;
		EMouseCursor::Type Expected;
	};
	// The captured case must come first: the later ones release the capture and nothing in the
	// loop takes it again. None is an answer set on the widget, not the same as an unset optional.
	// With the menu on Hand, a row set to None gives None, while an unset row passes the question
	// on to the menu and gives Hand.
	const FCursorCase Cursors[] = {
		{TEXT("the captor's"), EMouseCursor::Hand, EMouseCursor::None, true, EMouseCursor::Hand},
		{TEXT("the path's innermost"), EMouseCursor::Hand, EMouseCursor::None, false, EMouseCursor::None},
		{TEXT("the path's next"), EMouseCursor::Hand, TOptional<EMouseCursor::Type>(), false, EMouseCursor::Hand},
		{TEXT("the default"), TOptional<EMouseCursor::Type>(), TOptional<EMouseCursor::Type>(), false, EMouseCursor::Default},
	};
	for (const FCursorCase& Case : Cursors)
	{
		Menu->SetCursor(Case.MenuCursor);
		Row->SetCursor(Case.RowCursor);
		if (!Case.bCaptured)
		{
			App().ReleaseAllPointerCapture(0);
		}
		App().QueryCursor();
		EXPECT_EQ(StandIn::GetPlatformCursorType(), Case.Expected) << Ascii(Case.What);
	}

	// Released by a reply on a path, as the plugin's focus guard does, and by ReleaseAllPointerCapture.
	App().ProcessReply(FWidgetPath(), FReply::Handled().CaptureMouse(Row.ToSharedRef()), nullptr, nullptr, 0);
	Log->Reset();
	FWidgetPath Path;
	ASSERT_TRUE(App().FindPathToWidget(Row.ToSharedRef(), Path, EVisibility::Visible));
	// Six because the path starts at the window: SWindow, SViewport, SOverlay, host, menu, row.
	EXPECT_EQ(Path.Widgets.Num(), 6);
	App().ProcessReply(Path, FReply::Handled().ReleaseMouseCapture(), nullptr, nullptr, 0);
	EXPECT_FSTREQ(Join(*Log), TEXT("row.CaptureLost"));
	EXPECT_FALSE(App().GetUser(0)->HasCursorCapture());
}

TEST_F(FSlateInputTest, MetadataIsFoundByTypeOnItsWidgetAndViewportContentKeepsTheOverlayAsParentUntilRemoved)
{
	StartWithMenu();
	Row->AddMetadata(MakeShared<FTagMetaData>(TEXT("TavroSettings.TestPause")));
	ASSERT_TRUE(Row->GetMetaData<FTagMetaData>().IsValid());
	EXPECT_EQ(Row->GetMetaData<FTagMetaData>()->Tag, FName(TEXT("TavroSettings.TestPause")));
	// A lookup answers for the asked type on that one widget. The row has a tag but no navigation
	// data, and the menu does not find its child's tag.
	EXPECT_FALSE(Row->GetMetaData<FNavigationMetaData>().IsValid());
	EXPECT_FALSE(Menu->GetMetaData<FTagMetaData>().IsValid());

	UGameViewportClient* Client = GetViewportClient();
	const TSharedPtr<SWidget> Overlay = Client->GetGameViewportWidget()->GetContent();
	const TSharedRef<SWidget> Fade = SNew(STestLeaf);
	Client->AddViewportWidgetContent(Fade, 260);
	EXPECT_EQ(Host->GetParentWidget(), Overlay);
	EXPECT_EQ(Fade->GetParentWidget(), Overlay);
	EXPECT_EQ(StandIn::GetViewportContent(Client).Num(), 2);

	Client->RemoveViewportWidgetContent(Fade);
	EXPECT_FALSE(Fade->GetParentWidget().IsValid());
	Client->RemoveAllViewportWidgets();
	EXPECT_FALSE(Host->GetParentWidget().IsValid());
	EXPECT_EQ(StandIn::GetViewportContent(Client).Num(), 0);

	// The row kept the focus, but its path now ends at the overlay: keys reach the game, not the row.
	Log->Reset();
	StandIn::SendKeyDown(FKey(TEXT("SpaceBar")));
	EXPECT_FSTREQ(DescribePath(StandIn::GetFocusPath(0)), TEXT("SWindow>SViewport>SOverlay"));
	EXPECT_FSTREQ(Join(*Log), TEXT(""));
	// This is the only key sent in the test, so the player's whole record can be compared without
	// a count taken beforehand.
	EXPECT_FSTREQ(Join(PlayerInput()), TEXT("Pressed SpaceBar"));

	// A rebuilt viewport widget has a new overlay; content added now goes there.
	const TSharedRef<SOverlay> NewOverlay = SNew(SOverlay);
	StandIn::SetViewportOverlay(Client, NewOverlay);
	// The host can be added again because RemoveAllViewportWidgets cleared its parent. Its menu
	// and row are still attached to it, which is what lets the row be focused in the tree once
	// more.
	Client->AddViewportWidgetContent(Host.ToSharedRef(), 10);
	EXPECT_EQ(Host->GetParentWidget(), NewOverlay);
	EXPECT_EQ(Client->GetGameViewportWidget()->GetContent(), NewOverlay);

	// Focusing the row again, now that it is back in the tree, mends its path without telling anyone.
	Log->Reset();
	EXPECT_TRUE(App().SetUserFocus(0, Row));
	EXPECT_FSTREQ(DescribePath(StandIn::GetFocusPath(0)), TEXT("SWindow>SViewport>SOverlay>host>menu>row"));
	EXPECT_FSTREQ(Join(*Log), TEXT(""));
}

// StartWithMenu is not used, as it starts one player, so Host, Menu and Row stay null here. User 1
// is registered before the game starts, which gives the second player a Slate user to hold a
// focus.
TEST_F(FSlateInputTest, PlayersStartOnTheGameViewportAndAGamepadReachesThePlayerOfItsDevice)
{
	FSlateApplication::Create();
	FSlateApplication::Get().RegisterNewUser(1);
	StartGame(2);
	// A painted frame puts the game viewport under the cursor.
	TickFrames(1);
	const TSharedPtr<SViewport> ViewportWidget = GetViewportClient()->GetGameViewportWidget();
	EXPECT_EQ(App().GetUserFocusedWidget(0), ViewportWidget);
	EXPECT_EQ(App().GetUserFocusedWidget(1), ViewportWidget);

	const FInputDeviceId Pad = FInputDeviceId::CreateFromInternalId(5);
	// This mapping sends the keys of device 5 to the second player. Keyboard and mouse are sent
	// without a device and go to the first.
	StandIn::SetInputDevice(Pad, FPlatformUserId::CreateFromInternalId(1));
	struct FCase
	{
		const TCHAR* What;
		TFunction<bool()> Send;
		const TCHAR* PlayerZero;
		const TCHAR* PlayerOne;
	};
	const FCase Cases[] = {
		{TEXT("a pad button"), [Pad] { return StandIn::SendGamepadKeyDown(Pad, FKey(TEXT("Gamepad_FaceButton_Bottom"))); }, TEXT(""), TEXT("Pressed Gamepad_FaceButton_Bottom")},
		{TEXT("its release"), [Pad] { return StandIn::SendGamepadKeyUp(Pad, FKey(TEXT("Gamepad_FaceButton_Bottom"))); }, TEXT(""), TEXT("Released Gamepad_FaceButton_Bottom")},
		{TEXT("the keyboard"), [] { return StandIn::SendKeyDown(FKey(TEXT("P"))); }, TEXT("Pressed P"), TEXT("")},
		{TEXT("the mouse"), [] { return StandIn::SendMouseButtonDown(FKey(TEXT("LeftMouseButton"))); }, TEXT("Pressed LeftMouseButton"), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		const int32 ZeroBefore = StandIn::GetReceivedInput(GetPlayerController(0)).Num();
		const int32 OneBefore = StandIn::GetReceivedInput(GetPlayerController(1)).Num();
		Case.Send();
		TArray<FString> Zero(StandIn::GetReceivedInput(GetPlayerController(0)));
		TArray<FString> One(StandIn::GetReceivedInput(GetPlayerController(1)));
		Zero.RemoveAt(0, ZeroBefore);
		One.RemoveAt(0, OneBefore);
		EXPECT_FSTREQ(Join(Zero), Case.PlayerZero) << Ascii(Case.What);
		EXPECT_FSTREQ(Join(One), Case.PlayerOne) << Ascii(Case.What);
	}

	// A client that ignores input passes nothing on.
	GetViewportClient()->SetIgnoreInput(true);
	const int32 LinesBefore = StandIn::GetReceivedInput(GetPlayerController(0)).Num();
	EXPECT_FALSE(StandIn::SendKeyDown(FKey(TEXT("P"))));
	EXPECT_EQ(StandIn::GetReceivedInput(GetPlayerController(0)).Num(), LinesBefore);
}

// The order carries the meaning. The focus goes to the menu first, so that the next mode, given no
// widget, can be seen to leave it there. The game-only mode then moves it to the viewport, also
// without being given a widget.
TEST_F(FSlateInputTest, InputModesFocusTheirWidgetOrTheGameViewport)
{
	StartWithMenu();
	APlayerController* Controller = GetPlayerController();
	Controller->SetInputMode(FInputModeUIOnly().SetWidgetToFocus(Menu));
	EXPECT_EQ(App().GetUserFocusedWidget(0), Menu);
	Controller->SetInputMode(FInputModeGameAndUI());
	EXPECT_EQ(App().GetUserFocusedWidget(0), Menu) << "no widget to focus leaves the focus alone";
	Controller->SetInputMode(FInputModeGameOnly());
	EXPECT_EQ(App().GetUserFocusedWidget(0), GetViewportClient()->GetGameViewportWidget());
}
