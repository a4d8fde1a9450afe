// The widgets that carry screens into a game's UI on the stand-in's UMG: the presented screen's
// focus and back key, the screen widget's owning player, the project menu, dialog and toast
// widgets' natives, the settings panel's focus for its player's Slate user and the menu
// subsystem's travel-fade query, and the setting row's focus.
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Flow/ZQMenuController.h"
#include "Flow/ZQTravelFade.h"
#include "GameFramework/PlayerController.h"
#include "Input/Events.h"
#include "StandIn/UMGStandIn.h"
#include "TavroDialogWidget.h"
#include "TavroMenuScreenWidget.h"
#include "TavroMenuSubsystem.h"
#include "TavroScreenWidget.h"
#include "TavroSettingRow.h"
#include "TavroSettingsPanel.h"
#include "TavroToastWidget.h"
#include "UI/SZQMenu.h"
#include "UI/SZQPresentedScreen.h"
#include "UI/ZQMenuCore.h"
#include "UMG/ZQRebindButton.h"
#include "WidgetTestSupport.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/SWindow.h"

using namespace WidgetTest;

namespace
{
	FKeyEvent BackKeyPress(const FKey& Key, bool bRepeat)
	{
		return FKeyEvent(Key, FModifierKeysState(), 0, bRepeat, 0, 0);
	}
}

class FScreenWidgetTest : public FWidgetTest
{
};

TEST_F(FScreenWidgetTest, APresentedScreenGoesBackOnABackKeyThatIsNotARepeat)
{
	int32 Backs = 0;
	UTavroScreenWidget* Widget = NewObject<UTavroScreenWidget>(GetTransientPackage());
	// The content and the back handler are given before TakeWidget builds the Slate side, so the
	// presented screen has both from the start.
	Widget->Setup(ETavroScreen::PauseMenu, SNew(SZQRebindButton), [&Backs]() { ++Backs; });
	Widget->TakeWidget();
	const TSharedPtr<SZQPresentedScreen> Presented = Widget->GetPresentedScreen();
	ASSERT_TRUE(Presented.IsValid());
	EXPECT_EQ(Widget->GetScreen(), ETavroScreen::PauseMenu);
	struct FCase
	{
		FKey Key;
		bool bRepeat;
		bool bHandled;
		int32 Backs;
	};
	// Backs is the running total after each case, so the order of the rows matters: Escape makes
	// it 1, its repeat leaves it at 1, and the pad's right face button makes it 2.
	const FCase Cases[] = {
		{EKeys::Escape, false, true, 1},
		{EKeys::Escape, true, false, 1},
		{EKeys::Gamepad_FaceButton_Right, false, true, 2},
		{EKeys::Gamepad_FaceButton_Right, true, false, 2},
		{EKeys::Enter, false, false, 2},
		{EKeys::A, false, false, 2},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.Key.ToString()) + (Case.bRepeat ? " repeated" : ""));
		// A repeat is left unhandled as well as ignored, so holding the key down does not go back
		// through several screens.
		EXPECT_EQ(Presented->OnKeyDown(FGeometry(), BackKeyPress(Case.Key, Case.bRepeat)).IsEventHandled(), Case.bHandled);
		EXPECT_EQ(Backs, Case.Backs);
	}
	// RequestBack runs the same handler; once the widget is set up again without one, nothing runs.
	Widget->RequestBack();
	EXPECT_EQ(Backs, 3);
	// The presented screen was built while the first handler was set. Sending it Escape after this
	// shows that it does not go on calling the old one.
	Widget->Setup(ETavroScreen::PauseMenu, nullptr, nullptr);
	Widget->RequestBack();
	Presented->OnKeyDown(FGeometry(), BackKeyPress(EKeys::Escape, false));
	EXPECT_EQ(Backs, 3);
	// Releasing the Slate resources forgets the presented screen.
	Widget->ReleaseSlateResources(true);
	// The local pointer still keeps the presented screen alive, so an invalid result means the
	// widget itself let go of it, not merely that the object was destroyed.
	EXPECT_FALSE(Widget->GetPresentedScreen().IsValid());
}

TEST_F(FScreenWidgetTest, APresentedScreenHandsItsFocusToAFocusableScreenOnly)
{
	struct FCase
	{
		const char* Name;
		TSharedPtr<SWidget> Content;
		bool bHandled;
	};
	FZQRebindButtonView Disabled;
	Disabled.bEnabled = false;
	const TSharedRef<SZQRebindButton> Unfocusable = SNew(SZQRebindButton);
	// A disabled chip does not support keyboard focus, which makes it a simple example of content
	// that cannot take it.
	Unfocusable->SetView(nullptr, Disabled);
	const FCase Cases[] = {
		{"a focusable screen", SNew(SZQRebindButton), true},
		{"a screen that takes no focus", Unfocusable, false},
		{"no screen", nullptr, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const TSharedRef<SZQPresentedScreen> Presented = SNew(SZQPresentedScreen).Content(Case.Content);
		// The wrapper takes focus in all three cases, even with no content.
		EXPECT_TRUE(Presented->SupportsKeyboardFocus());
		// The event comes from user 1 by navigation, so a reply that copied its cause would fail
		// the cause check below.
		const FReply Reply = Presented->OnFocusReceived(FGeometry(), FFocusEvent(EFocusCause::Navigation, 1));
		EXPECT_EQ(Reply.IsEventHandled(), Case.bHandled);
		EXPECT_EQ(Reply.ShouldSetUserFocus(), Case.bHandled);
		if (Case.bHandled)
		{
			EXPECT_EQ(Reply.GetUserFocusRecepient(), Case.Content);
			EXPECT_EQ(Reply.GetFocusCause(), EFocusCause::SetDirectly);
			// The focus moves for the user who received it and not for the other players.
			EXPECT_FALSE(Reply.AffectsAllUsers());
		}
	}
}

TEST_F(FScreenWidgetTest, AScreenWidgetMadeInALocalPlayerBelongsToItsController)
{
	StartRecipeGame(2);
	struct FCase
	{
		const char* Name;
		UObject* Outer;
		APlayerController* Owner;
	};
	// The outer object alone decides the owner. Player 2 comes first, since a fallback to the
	// first player would give the wrong controller there, and a widget made in the game instance
	// must have no owner at all.
	const FCase Cases[] = {
		{"made in player 2", GetLocalPlayer(1), GetPlayerController(1)},
		{"made in player 1", GetLocalPlayer(0), GetPlayerController(0)},
		{"made in the game instance", GetGameInstance(), nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// NewObject is used because CreateWidget would set the owning player itself and hide what
		// the outer does.
		UTavroScreenWidget* Widget = NewObject<UTavroScreenWidget>(Case.Outer);
		EXPECT_EQ(Widget->GetOwningPlayer(), Case.Owner);
	}
}

TEST_F(FScreenWidgetTest, ProjectWidgetsAnswerFromTheirSetUpAndTheirHandlers)
{
	StartRecipeGame(1);
	UClass* MenuClass = StandIn::FWidgetBlueprintBuilder(UTavroMenuScreenWidget::StaticClass(), TEXT("WBP_Menu")).Build();
	UClass* DialogClass = StandIn::FWidgetBlueprintBuilder(UTavroDialogWidget::StaticClass(), TEXT("WBP_Dialog")).Build();
	UClass* ToastClass = StandIn::FWidgetBlueprintBuilder(UTavroToastWidget::StaticClass(), TEXT("WBP_Toast")).Build();
	ASSERT_TRUE(MenuClass && DialogClass && ToastClass);

	// A menu widget: its kind and back handler as set up; a copy of the handler runs.
	UTavroMenuScreenWidget* Menu = CreateWidget<UTavroMenuScreenWidget>(GetPlayerController(0), MenuClass);
	ASSERT_NE(Menu, nullptr);
	int32 Backs = 0;
	// The handler replaces itself while it is running. Calling the stored function directly would
	// destroy it, and the captures it is using, in the middle of the call, so RequestBack has to
	// run a copy. The second request then finds no handler and the count stays at 1.
	Menu->Setup(ETavroScreen::PauseMenu, [&Backs, Menu]() {
		++Backs;
		Menu->Setup(ETavroScreen::PauseMenu, nullptr);
	});
	EXPECT_EQ(Menu->GetMenu(), ETavroScreen::PauseMenu);
	Menu->RequestBack();
	Menu->RequestBack();
	EXPECT_EQ(Backs, 1);

	// A dialog widget: its id and contents as set up; Answer goes to its handler while it has one.
	UTavroDialogWidget* Dialog = CreateWidget<UTavroDialogWidget>(GetPlayerController(0), DialogClass);
	ASSERT_NE(Dialog, nullptr);
	// Before Setup the id is -1, which keeps an unused dialog apart from one with a real id.
	EXPECT_EQ(Dialog->GetDialogId(), -1);
	FTavroDialogSpec Spec;
	Spec.Title = FText::FromString(TEXT("Quit?"));
	Spec.TimeoutSeconds = 5.0f;
	Dialog->Setup(7, Spec);
	TArray<FName> Answers;
	Dialog->SetAnswerHandler([&Answers](FName Button) { Answers.Add(Button); });
	Dialog->Answer(TEXT("ok"));
	Dialog->SetAnswerHandler(nullptr);
	// Without a handler the answer goes to the player's dialogs, where dialog 7 is not open.
	Dialog->Answer(TEXT("cancel"));
	// Only the first answer reached the handler; "cancel" came after it was cleared. The id and
	// the contents outlast both answers.
	EXPECT_EQ(Answers, TArray<FName>({TEXT("ok")}));
	EXPECT_EQ(Dialog->GetDialogId(), 7);
	EXPECT_EQ(Dialog->GetSpec().Title.ToString(), FString(TEXT("Quit?")));
	EXPECT_FLOAT_EQ(Dialog->GetSpec().TimeoutSeconds, 5.0f);

	UTavroToastWidget* Toast = CreateWidget<UTavroToastWidget>(GetPlayerController(0), ToastClass);
	ASSERT_NE(Toast, nullptr);
	FTavroToast Shown;
	Shown.Message = FText::FromString(TEXT("Saved"));
	Toast->SetToast(Shown);
	EXPECT_EQ(Toast->GetToast().Message.ToString(), FString(TEXT("Saved")));
}

TEST_F(FScreenWidgetTest, TheSettingsPanelFocusesItsMenuForItsPlayersSlateUser)
{
	StartRecipeGame(2);
	struct FCase
	{
		const char* Name;
		int32 Player;
		int32 User;
	};
	// Player is the index of the local player, with -1 for a panel without one, and User is the
	// Slate user expected to get the focus. Without a player it falls back to user 0.
	const FCase Cases[] = {{"player 2", 1, 1}, {"player 1", 0, 0}, {"no player", -1, 0}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UTavroSettingsPanel* Panel = nullptr;
		if (Case.Player >= 0)
		{
			// The panel is placed in a holder's widget tree so that it gets its owning player from
			// the holder. The player's index in the name keeps the two generated classes apart.
			UClass* Class = StandIn::FWidgetBlueprintBuilder(UUserWidget::StaticClass(), FString::Printf(TEXT("WBP_Panel%d"), Case.Player))
								.WidgetTree([](UWidgetTree& Tree) { Tree.RootWidget = Tree.ConstructWidget<UTavroSettingsPanel>(UTavroSettingsPanel::StaticClass(), TEXT("Panel")); })
								.Build();
			UUserWidget* Holder = CreateWidget<UUserWidget>(GetPlayerController(Case.Player), Class);
			ASSERT_NE(Holder, nullptr);
			Panel = Cast<UTavroSettingsPanel>(Holder->WidgetTree->FindWidget(TEXT("Panel")));
		}
		else
		{
			// Made directly in the game instance, the panel has no owning player to take a Slate
			// user from.
			Panel = NewObject<UTavroSettingsPanel>(GetGameInstance());
		}
		ASSERT_NE(Panel, nullptr);
		// Before it is built there is no menu to focus.
		Panel->FocusPanel();
		// An early FocusPanel has to do nothing, and in particular must not build the menu.
		EXPECT_FALSE(Panel->GetMenu().IsValid());
		Panel->TakeWidget();
		ASSERT_TRUE(Panel->GetMenu().IsValid());
		// A user nobody asked for, so that the focus call shows.
		Panel->GetMenu()->GetCore()->FocusUserIndex = 5;
		Panel->FocusPanel();
		EXPECT_EQ(Panel->GetMenu()->GetCore()->FocusUserIndex, Case.User);
		// Releases the menu before the next case makes its own panel.
		Panel->ReleaseSlateResources(true);
	}
}

TEST_F(FScreenWidgetTest, TheTravelFadeIsActiveOnlyWhileTheControllerFades)
{
	StartRecipeGame(1);
	// A subsystem not yet initialised has no controller.
	const UTavroMenuSubsystem* Uninitialised = NewObject<UTavroMenuSubsystem>(GetGameInstance());
	ASSERT_NE(Uninitialised, nullptr);
	// Both queries have to work without a controller: the first gives null and the second gives
	// false.
	EXPECT_EQ(Uninitialised->GetMenuController(), nullptr);
	EXPECT_FALSE(Uninitialised->IsTravelFadeActive());
	UTavroMenuSubsystem* Menus = GetGameInstance()->GetSubsystem<UTavroMenuSubsystem>();
	// Tested from left to right, so each pointer is known to be set before it is used, and the
	// reference below can be taken.
	ASSERT_TRUE(Menus && Menus->GetMenuController() && Menus->GetMenuController()->GetTravelFade());
	FZQTravelFade& Fade = *Menus->GetMenuController()->GetTravelFade();
	struct FCase
	{
		FZQTravelFade::EState State;
		bool bActive;
	};
	// Idle comes first and again last, so the answer has to return to false after a fade and not
	// just start there.
	const FCase Cases[] = {{FZQTravelFade::EState::Idle, false}, {FZQTravelFade::EState::FadingOut, true}, {FZQTravelFade::EState::HeldBlack, true},
		{FZQTravelFade::EState::Revealing, true}, {FZQTravelFade::EState::Idle, false}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(int32(Case.State));
		// The state is set directly on the controller's own fade, so no time has to pass between
		// cases.
		Fade.SetFade(Case.State, Case.bActive ? 1.0f : 0.0f);
		EXPECT_EQ(Menus->IsTravelFadeActive(), Case.bActive);
	}
}

TEST_F(FScreenWidgetTest, ASettingRowTakesItsPlayersFocusElseTheKeyboardFocus)
{
	StartRecipeGame(1);
	// A Slate user has to exist for the player's controller id before focus can be given to it.
	FSlateApplication::Get().RegisterNewUser(GetLocalPlayer(0)->GetControllerId());
	const TSharedPtr<SWindow> Window = GetViewportClient()->GetWindow();
	ASSERT_TRUE(Window.IsValid());
	// Slate finds a widget to focus by its path from a top-level window, so the game's window must
	// be in that list. The test keeps it from being added twice.
	if (!FSlateApplication::Get().GetTopLevelWindows().Contains(Window.ToSharedRef()))
	{
		FSlateApplication::Get().AddWindow(Window.ToSharedRef());
	}
	UClass* Class = StandIn::FWidgetBlueprintBuilder(UUserWidget::StaticClass(), TEXT("WBP_RowHolder"))
						.WidgetTree([](UWidgetTree& Tree) {
							UTavroSettingRow* Row = Tree.ConstructWidget<UTavroSettingRow>(UTavroSettingRow::StaticClass(), TEXT("Row"));
							// The id is set while the tree is being constructed, before the row
							// builds its Slate widget.
							Row->SettingId = TEXT("v.counter");
							Tree.RootWidget = Row;
						})
						.Build();
	ASSERT_NE(Class, nullptr);
	struct FCase
	{
		const char* Name;
		bool bPlayer;
	};
	for (const FCase& Case : {FCase{"a player's row", true}, FCase{"a row without a player", false}})
	{
		SCOPED_TRACE(Case.Name);
		// Clears the focus left by the case before, or the check that an unbuilt row focuses
		// nothing could fail on the old one.
		FSlateApplication::Get().ClearKeyboardFocus();
		// A holder created from the game instance has no owning player, so its row has to use the
		// keyboard focus.
		UUserWidget* Holder = Case.bPlayer ? CreateWidget<UUserWidget>(GetPlayerController(0), Class) : CreateWidget<UUserWidget>(GetGameInstance(), Class);
		ASSERT_NE(Holder, nullptr);
		UTavroSettingRow* Row = Cast<UTavroSettingRow>(Holder->WidgetTree->FindWidget(TEXT("Row")));
		ASSERT_NE(Row, nullptr);
		// Not built yet: nothing to focus.
		Row->FocusRow();
		EXPECT_FALSE(FSlateApplication::Get().GetKeyboardFocusedWidget().IsValid());
		Holder->AddToViewport();
		// The tick lays out the window with the holder in it, so the row can be reached when it
		// asks for the focus.
		FSlateApplication::Get().Tick(ESlateTickType::Widgets);
		ASSERT_TRUE(Row->GetCachedWidget().IsValid());
		Row->FocusRow();
		const uint32 User = uint32(GetLocalPlayer(0)->GetControllerId());
		// Each case reads the focus where the row should have put it: the player's own Slate user,
		// or the keyboard user when there is no player.
		const TSharedPtr<SWidget> Focused = Case.bPlayer ? FSlateApplication::Get().GetUserFocusedWidget(User) : FSlateApplication::Get().GetKeyboardFocusedWidget();
		EXPECT_EQ(Focused, Row->GetCachedWidget());
		Holder->RemoveFromParent();
		// Another tick lets Slate settle without the removed holder before the next case adds its
		// own.
		FSlateApplication::Get().Tick(ESlateTickType::Widgets);
	}
}
