// The player's dialog queue with the framework's dialog screens: dialogs as the dialog widget shows them,
// push order and answers given once, closing by id and in bulk with their reasons, dialogs that end
// while they are shown or opened, countdowns, back, and the player's toasts.
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "PlayersTest.h"
#include "StandIn/UMGStandIn.h"
#include "TavroSettingsPanel.h"
#include "Rendering/DrawElements.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "UI/ZQMenuSkin.h"
#include "Widgets/SWindow.h"
#include "Screens/ZQDialogScreen.h"
#include "TavroScreenWidget.h"
#include "UI/SZQDialog.h"
#include "UI/SZQToastStack.h"

#include <filesystem>

namespace
{
	// Labels are the ids in capitals, so "yes" gives a button yes:YES. Empty texts stand for names
	// left unset, which lets a case hand the normalising a spec with gaps.
	FTavroDialogSpec MakeSpec(const TCHAR* Title, std::initializer_list<const TCHAR*> ButtonIds = {}, const TCHAR* Cancel = TEXT(""), const TCHAR* Timeout = TEXT(""), float TimeoutSeconds = 0.0f)
	{
		FTavroDialogSpec Spec;
		Spec.Title = FText::FromString(Title);
		Spec.Message = FText::FromString(TEXT("Message"));
		for (const TCHAR* Id : ButtonIds)
		{
			FTavroDialogButton& Button = Spec.Buttons.AddDefaulted_GetRef();
			// The first character decides: an empty id becomes NAME_None with an empty label, and
			// not a name made from an empty string.
			Button.Id = *Id ? FName(Id) : NAME_None;
			Button.Label = FText::FromString(*Id ? FString(Id).ToUpper() : FString());
		}
		Spec.CancelButton = *Cancel ? FName(Cancel) : NAME_None;
		Spec.TimeoutButton = *Timeout ? FName(Timeout) : NAME_None;
		Spec.TimeoutSeconds = TimeoutSeconds;
		return Spec;
	}
}

// Fixture whose journal collects the answers, and in some tests the screen events too, in the
// order they happen. Most expectations are that one text, so a wrong order fails as surely as a
// missing answer.
class FPlayerDialogsTest : public FPlayersTest
{
protected:
	// Shows the dialog; its answer goes to the journal as "<title> <answer>".
	int32 Show(const FTavroDialogSpec& Spec, int32 PlayerIndex = 0, TFunction<void()> AfterAnswer = nullptr)
	{
		const FString Title = Spec.Title.ToString();
		// The title and the follow-up are captured by value because the answer may come long after
		// Show has returned and the caller's spec is gone. The journal line is written before the
		// follow-up runs, so anything that one causes is listed after it.
		return Subsystem(PlayerIndex).ShowDialog(Spec, [this, Title, AfterAnswer](FName Answer) {
			Journal.Add(Title + TEXT(" ") + Answer.ToString());
			if (AfterAnswer)
			{
				AfterAnswer();
			}
		});
	}

	// The dialog screen on top of the player's stack; null when the top is no such screen.
	FZQDialogScreen* ShownScreen(int32 PlayerIndex = 0) const
	{
		// Only the last entry counts, so a dialog covered by another screen gives null as well.
		const TArray<TSharedRef<FZQScreenEntry>>& Entries = Screens(PlayerIndex).GetEntries();
		if (Entries.Num() == 0 || Entries.Last()->Kind != ETavroScreen::Dialog)
		{
			return nullptr;
		}
		// The cast trusts the entry's kind. A test that pushes a screen of another class as a
		// Dialog must not call this, nor the describing helpers built on it, while that screen is
		// on top.
		return static_cast<FZQDialogScreen*>(Entries.Last()->Screen.Get());
	}

	// The title of the dialog shown, "-" for none; then the titles of the waiting ones.
	std::string DescribeQueue(int32 PlayerIndex = 0) const
	{
		const FZQDialogScreen* Shown = ShownScreen(PlayerIndex);
		FString Text = Shown ? Shown->GetDialog()->GetTitle().ToString() : FString(TEXT("-"));
		for (const FZQOpenDialog& Dialog : Subsystem(PlayerIndex).GetDialogQueue()->GetOpen())
		{
			// A ScreenId of -1 marks a dialog that has no screen yet. With First shown and Second
			// waiting, the text is "First | Second".
			if (Dialog.ScreenId == -1)
			{
				Text += TEXT(" | ") + Dialog.Spec.Title.ToString();
			}
		}
		return PlayersTest::U8(Text);
	}

	// "<id>:<label>" of the shown dialog's buttons, then its cancel and timeout answers.
	std::string DescribeButtons() const
	{
		const FZQDialogScreen* Shown = ShownScreen();
		if (!Shown)
		{
			return "none";
		}
		TArray<FString> Parts;
		// Reads the buttons from the widget and not from the spec passed in, so the text shows
		// what normalising made of them.
		for (const FTavroDialogButton& Button : Shown->GetDialog()->GetButtons())
		{
			Parts.Add(Button.Id.ToString() + TEXT(":") + Button.Label.ToString());
		}
		return PlayersTest::U8(FString::Printf(TEXT("%s cancel=%s timeout=%s"), *FString::Join(Parts, TEXT(",")), *Shown->GetDialog()->GetCancelButton().ToString(),
			*Shown->GetDialog()->GetTimeoutButton().ToString()));
	}
};

TEST_F(FPlayerDialogsTest, SpecsShowAsTheDialogWidgetNormalisesThem)
{
	struct FCase
	{
		const char* Name;
		FTavroDialogSpec Spec;
		const char* Buttons;
		const char* Cancelled;
	};
	// In the first row the cancel button "fifth" is cut off with the surplus buttons, so the last
	// one kept, third, takes over, and the unnamed timeout follows the cancel button. "maybe" ends
	// the same way at no. Buttons without ids become button1 and button2, which the last row's
	// cancel and timeout already refer to.
	const FCase Cases[] = {
		{"five buttons show three", MakeSpec(TEXT("Five"), {TEXT("first"), TEXT("second"), TEXT("third"), TEXT("fourth"), TEXT("fifth")}, TEXT("fifth")),
			"first:FIRST,second:SECOND,third:THIRD cancel=third timeout=third", "Five third"},
		{"no buttons: one OK", MakeSpec(TEXT("None")), "ok:OK cancel=ok timeout=ok", "None ok"},
		{"a cancel that names no button", MakeSpec(TEXT("Stray"), {TEXT("yes"), TEXT("no")}, TEXT("maybe")), "yes:YES,no:NO cancel=no timeout=no", "Stray no"},
		{"buttons without ids or labels", MakeSpec(TEXT("Bare"), {TEXT(""), TEXT("")}, TEXT("button1"), TEXT("button2")), "button1:button1,button2:button2 cancel=button1 timeout=button2",
			"Bare button1"},
	};
	StartGameWithRecipe(1, "zqset 1\n");
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A push that is refused returns -1, so any other id means that the queue took the dialog.
		const int32 Id = Show(Case.Spec);
		EXPECT_NE(Id, -1);
		EXPECT_EQ(DescribeButtons(), Case.Buttons);
		// The queue keeps the dialog as it normalised it: a close answers its cancel button.
		Subsystem().CloseDialog(Id);
		EXPECT_EQ(TakeJournal(), Case.Cancelled);
		EXPECT_EQ(DescribeButtons(), "none");
	}
}

TEST_F(FPlayerDialogsTest, DialogsShowOneAtATimeInPushOrderAndEachAnswerComesBeforeTheNextShows)
{
	StartGameWithRecipe(1, "zqset 1\n");
	UPlayersTestRecorder* Recorder = RecordScreens();
	// The recorder writes into the same journal as the answers. That puts screens opening and
	// closing in one sequence with the callbacks, which is what this test is about.
	Recorder->Sink = &Journal;
	const int32 First = Show(MakeSpec(TEXT("First"), {TEXT("yes"), TEXT("no")}));
	const int32 Second = Show(MakeSpec(TEXT("Second"), {TEXT("yes"), TEXT("no")}));
	// Ids count up from 1 in a fresh game. Other tests here rely on that and finish their first
	// dialog by the literal id 1.
	EXPECT_EQ(First, 1);
	EXPECT_EQ(Second, 2);
	EXPECT_EQ(DescribeQueue(), "First | Second");
	EXPECT_EQ(TakeJournal(), "opened Dialog");

	// The first answer: its screen leaves, its callback runs, then the second shows.
	ShownScreen()->GetDialog()->PressButton(0);
	EXPECT_EQ(TakeJournal(), "closed Dialog Player, First yes, opened Dialog");
	EXPECT_EQ(DescribeQueue(), "Second");
	EXPECT_FALSE(Subsystem().IsDialogOpen(First));
	EXPECT_TRUE(Subsystem().IsDialogOpen(Second));

	// An answer for a finished dialog does nothing; FinishDialog without a button cancels.
	Subsystem().FinishDialog(First, TEXT("yes"));
	Subsystem().FinishDialog(Second, NAME_None);
	EXPECT_EQ(TakeJournal(), "closed Dialog Player, Second no");
	EXPECT_EQ(DescribeQueue(), "-");
	EXPECT_FALSE(Subsystem().IsAnyScreenOpen());
}

TEST_F(FPlayerDialogsTest, ACallbackThatPushesADialogShowsItAtOnceOrBehindTheWaitingOnes)
{
	struct FCase
	{
		const char* Name;
		bool bOtherWaits;
		const char* ShownInCallback;
		const char* After;
	};
	const FCase Cases[] = {
		{"nothing else waits", false, "Follow-up", "Follow-up"},
		{"an older dialog waits", true, "Waiting", "Waiting | Follow-up"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		StartGameWithRecipe(1, "zqset 1\n");
		// The journal belongs to the fixture and outlives each row's game, so it is emptied before
		// the row adds its own answers.
		Journal.Reset();
		std::string ShownInCallback;
		// The callback pushes while Ask is already gone from the screen. That push brings up the
		// head of the queue, so Follow-up shows at once when it is alone, but Waiting shows first
		// when it was there earlier.
		Show(MakeSpec(TEXT("Ask"), {TEXT("yes")}), 0, [this, &ShownInCallback]() {
			Show(MakeSpec(TEXT("Follow-up")));
			// Keeps only the title shown: "Waiting | Follow-up" is cut to "Waiting". Without a
			// separator find gives npos, and substr then keeps the whole text.
			ShownInCallback = DescribeQueue().substr(0, DescribeQueue().find(" |"));
		});
		if (Case.bOtherWaits)
		{
			Show(MakeSpec(TEXT("Waiting")));
		}
		// Ask was the first dialog of this row's new game, hence id 1. The callback runs inside
		// this call, while the local string it writes to still exists.
		Subsystem().FinishDialog(1, TEXT("yes"));
		EXPECT_EQ(ShownInCallback, Case.ShownInCallback);
		EXPECT_EQ(DescribeQueue(), Case.After);
		EXPECT_EQ(TakeJournal(), "Ask yes");
		StopGame();
	}
}

TEST_F(FPlayerDialogsTest, ClosingAWaitingDialogCancelsItAndShowsNothing)
{
	StartGameWithRecipe(1, "zqset 1\n");
	Show(MakeSpec(TEXT("Shown"), {TEXT("ok")}));
	const int32 Waiting = Show(MakeSpec(TEXT("Waiting"), {TEXT("keep"), TEXT("drop")}, TEXT("drop")));
	Subsystem().CloseDialog(Waiting);
	EXPECT_EQ(TakeJournal(), "Waiting drop");
	EXPECT_EQ(DescribeQueue(), "Shown");
	// Still one screen: the waiting dialog never had one, so its close neither adds nor removes
	// any.
	EXPECT_EQ(Screens().GetEntries().Num(), 1);
}

TEST_F(FPlayerDialogsTest, BulkClosesAnswerEveryDialogNewestFirstWithItsCancelButtonAndTheirReason)
{
	enum class EClose
	{
		Dialogs,
		MapLoad,
		ClearedViewport,
	};
	struct FCase
	{
		const char* Name;
		EClose Close;
		const char* Journal;
	};
	// Three and Two still wait, so each leaves an answer and no screen event. One is shown, so its
	// screen closes with the reason before its answer. None names a cancel button, so the last
	// button serves: One answers c1.
	const FCase Cases[] = {
		{"close all dialogs", EClose::Dialogs, "Three c3, Two c2, closed Dialog Code, One c1"},
		{"a map load", EClose::MapLoad, "Three c3, Two c2, closed Dialog Travel, One c1"},
		{"a cleared viewport", EClose::ClearedViewport, "Three c3, Two c2, closed Dialog Cleared, One c1"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		StartGameWithRecipe(1, "zqset 1\n");
		Show(MakeSpec(TEXT("One"), {TEXT("a"), TEXT("c1")}));
		Show(MakeSpec(TEXT("Two"), {TEXT("a"), TEXT("c2")}));
		Show(MakeSpec(TEXT("Three"), {TEXT("a"), TEXT("c3")}));
		// The recorder is attached after the pushes, which keeps the opening of One out of the
		// expected journal.
		RecordScreens()->Sink = &Journal;
		switch (Case.Close)
		{
		case EClose::Dialogs:
			Subsystem().CloseAllDialogs();
			break;
		case EClose::MapLoad:
			Travel(TEXT("/Game/Next"));
			break;
		case EClose::ClearedViewport:
			GetViewportClient()->RemoveAllViewportWidgets();
			// Removing the widgets is followed by one frame before anything is checked, so the
			// dialogs need only be answered by the end of that frame.
			TickFrames(1);
			break;
		}
		EXPECT_EQ(TakeJournal(), Case.Journal);
		EXPECT_EQ(Subsystem().GetDialogQueue()->GetOpen().Num(), 0);
		EXPECT_EQ(Screens().GetEntries().Num(), 0);
		StopGame();
	}
}

TEST_F(FPlayerDialogsTest, APushWithoutAViewportIsRefusedAndItsCallbackNeverRuns)
{
	StandIn::FGameStartOptions Options;
	// Without a viewport there is nothing to put a screen or a toast on, which is the state this
	// test needs from the start.
	Options.bCreateViewport = false;
	StartGame(Options);
	EXPECT_EQ(Show(MakeSpec(TEXT("Early"))), -1);
	FTavroToast Toast;
	Toast.Message = FText::FromString(TEXT("Early toast"));
	// PushToast reports the refusal by its result. ShowToast below returns nothing to check, so
	// the missing host has to show that it did nothing.
	EXPECT_FALSE(Subsystem().GetDialogQueue()->PushToast(Toast));
	Subsystem().ShowToast(Toast);
	EXPECT_FALSE(Screens().GetHost().IsValid());
	// Closing all dialogs would answer Early if the queue had kept it in spite of the -1, so the
	// empty journal after this proves that the callback was dropped.
	Subsystem().CloseAllDialogs();
	EXPECT_EQ(TakeJournal(), "");
}

TEST_F(FPlayerDialogsTest, ADialogThatEndsWhileItIsPresentedOrOpenedLeavesNothingBehind)
{
	struct FCase
	{
		const char* Name;
		bool bPresenter;
		const char* Journal;
	};
	const FCase Cases[] = {
		{"answered inside PresentScreen", true, "Ask yes"},
		{"answered while it opens", false, "ask open, closed Dialog Player, ask close, Ask yes"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Set on the class default object before the game starts, and in every row: the second row
		// puts null back, so the presenter doesn't stay on for the tests that follow.
		GetMutableDefault<UTavroSettingsProjectSettings>()->ScreenPresenterClass = Case.bPresenter ? UPlayersTestPresenter::StaticClass() : nullptr;
		StartGameWithRecipe(1, "zqset 1\n");
		RecordScreens()->Sink = &Journal;
		int32 Id = -1;
		if (Case.bPresenter)
		{
			// The presenter's hook runs inside Show, before Show has returned an id, so the dialog
			// is finished by the known first id 1.
			UPlayersTestPresenter::OnPresent = [this]() { Subsystem().FinishDialog(1, TEXT("yes")); };
			Id = Show(MakeSpec(TEXT("Ask"), {TEXT("yes"), TEXT("no")}));
			// The hook is static and captures this test, so it must not stay set once the push is
			// over.
			UPlayersTestPresenter::OnPresent = nullptr;
		}
		else
		{
			// A screen of the caller's own whose opening answers the dialog.
			FZQDialogQueue& Queue = *Subsystem().GetDialogQueue();
			// Adding to the queue directly skips ShowDialog, so the spec is normalised by hand,
			// and no screen is made until the test pushes its own.
			Id = Queue.Add(NormalizeDialogSpec(MakeSpec(TEXT("Ask"), {TEXT("yes"), TEXT("no")}), FText::FromString(TEXT("OK"))), [this](FName Answer) { Journal.Add(TEXT("Ask ") + Answer.ToString()); });
			const TSharedRef<FZQScreenEntry> Entry = MakeShared<FZQScreenEntry>();
			Entry->Id = Screens().TakeNextId();
			Entry->Kind = ETavroScreen::Dialog;
			Entry->DialogId = Id;
			const TSharedRef<PlayersTest::FTestScreen> Screen = MakeShared<PlayersTest::FTestScreen>(ETavroScreen::Dialog, TEXT("ask"), Journal);
			// The id is captured by value, which is why the dialog is added to the queue before
			// the screen gets its hook.
			Screen->OnOpen = [this, Id]() { Subsystem().FinishDialog(Id, TEXT("yes")); };
			Entry->Screen = Screen;
			// The link from dialog to screen has to be there before the push. Push opens the
			// screen, the opening answers the dialog, and the queue then needs the screen's id to
			// close it.
			Queue.MarkShown(Id, Entry->Id);
			// By the time this returns the dialog is over. The journal shows the order: the screen
			// opens, is closed again from within its own opening, and the answer comes last.
			Screens().Push(Entry);
		}
		EXPECT_NE(Id, -1);
		EXPECT_FALSE(Subsystem().IsDialogOpen(Id));
		EXPECT_EQ(TakeJournal(), Case.Journal);
		EXPECT_EQ(Screens().GetEntries().Num(), 0);
		// No modal layer holds the input.
		EXPECT_TRUE(!Screens().GetHost().IsValid() || Screens().GetHost()->GetLayerState() == 0);
		if (Case.bPresenter)
		{
			// The presenter took the screen and was told to let it go again, its widget released.
			EXPECT_EQ(Take(UPlayersTestPresenter::Journal), "present Dialog player=yes widget=yes, dismiss Dialog player=yes widget=yes");
			EXPECT_FALSE(UPlayersTestPresenter::Widgets.Last()->GetContent().IsValid());
		}
		// The list of widgets is static, so it is emptied here to let go of this game's widgets
		// before the game stops.
		UPlayersTestPresenter::Widgets.Reset();
		StopGame();
	}
}

TEST_F(FPlayerDialogsTest, ATimedDialogCountsDownAndAnswersItsTimeoutButtonOnce)
{
	struct FCase
	{
		const char* Name;
		FTavroDialogSpec Spec;
		bool bPressAtDeadline;
		const char* Journal;
	};
	// Each timeout is 5 seconds. Quit names no timeout button, so its cancel button stay answers.
	// In Race the keep button is pressed at 4.99 seconds and the deadline passes at 5.09, so a
	// late "revert" would show in the journal.
	const FCase Cases[] = {
		{"its timeout button", MakeSpec(TEXT("Keep"), {TEXT("keep"), TEXT("revert")}, TEXT("keep"), TEXT("revert"), 5.0f), false, "Keep revert"},
		{"the cancel button when none is named", MakeSpec(TEXT("Quit"), {TEXT("quit"), TEXT("stay")}, TEXT("stay"), TEXT(""), 5.0f), false, "Quit stay"},
		{"a press in the frame of the timeout", MakeSpec(TEXT("Race"), {TEXT("keep"), TEXT("revert")}, TEXT("keep"), TEXT("revert"), 5.0f), true, "Race keep"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		StartGameWithRecipe(1, "zqset 1\n");
		Show(Case.Spec);
		// A strong reference, so the widget can still be asked and pressed whatever becomes of its
		// screen. It is given up further down, where the test looks for leaks.
		TSharedPtr<SZQDialog> Dialog = ShownScreen()->GetDialog();
		// Held weakly, because a strong pointer would keep the countdown alive and hide one that
		// outlives its dialog.
		const TWeakPtr<FZQDialogCountdown> Countdown = ShownScreen()->GetCountdown();
		ASSERT_TRUE(Countdown.IsValid());
		EXPECT_NEAR(Dialog->GetShownSeconds(), 5.0f, 0.05f);
		AdvanceTime(4.0);
		EXPECT_NEAR(Dialog->GetShownSeconds(), 1.0f, 0.05f);
		EXPECT_EQ(TakeJournal(), "");
		AdvanceTime(0.99);
		if (Case.bPressAtDeadline)
		{
			Dialog->PressButton(0);
		}
		// Brings the total to 5.09 seconds, just past the deadline. At 4.99 the timeout was not
		// yet due.
		AdvanceTime(0.1);
		EXPECT_EQ(TakeJournal(), Case.Journal);
		// Ninety frames serve two checks: no second answer arrives, and the closing screen has
		// time to leave the stack's closing list.
		TickFrames(90);
		EXPECT_EQ(TakeJournal(), "");
		const TWeakPtr<SZQDialog> WeakDialog = Dialog;
		// With the test's own reference gone, a weak pointer that is still valid would mean that
		// something else holds on to the dialog.
		Dialog.Reset();
		EXPECT_FALSE(WeakDialog.IsValid());
		EXPECT_EQ(Screens().GetClosing().Num(), 0);
		EXPECT_FALSE(Countdown.IsValid());
		StopGame();
	}
	// No countdown without a positive timeout.
	StartGameWithRecipe(1, "zqset 1\n");
	Show(MakeSpec(TEXT("Still"), {TEXT("ok")}, TEXT(""), TEXT(""), -1.0f));
	EXPECT_FALSE(ShownScreen()->GetCountdown().IsValid());
}

TEST_F(FPlayerDialogsTest, BackCancelsAShownDialogOnceAndAnAnsweredOneClosesWithoutASecondAnswer)
{
	StartGameWithRecipe(1, "zqset 1\n");
	Show(MakeSpec(TEXT("Back"), {TEXT("yes"), TEXT("no")}));
	Screens().HandleBack(-1);
	EXPECT_EQ(TakeJournal(), "Back no");
	EXPECT_EQ(Screens().GetEntries().Num(), 0);

	// A dialog screen whose answer has not reached the queue yet: back leaves it to the stack,
	// whose close gives the queue's one callback; the screen answers nothing more.
	FZQDialogQueue& Queue = *Subsystem().GetDialogQueue();
	const int32 Id = Queue.Add(NormalizeDialogSpec(MakeSpec(TEXT("Held"), {TEXT("yes"), TEXT("no")}), FText::FromString(TEXT("OK"))),
		[this](FName Answer) { Journal.Add(TEXT("Held ") + Answer.ToString()); });
	const TSharedRef<FZQScreenEntry> Entry = MakeShared<FZQScreenEntry>();
	Entry->Id = Screens().TakeNextId();
	Entry->Kind = ETavroScreen::Dialog;
	Entry->DialogId = Id;
	// The screen gets a callback that only writes to the journal, where a real one would tell the
	// queue. So the screen counts as answered while the queue still holds Held open.
	const TSharedRef<FZQDialogScreen> Screen = MakeShared<FZQDialogScreen>(Screens().MakeContext(Entry->Id), Queue.Find(Id)->Spec, FString(),
		[this](FName Answer) { Journal.Add(TEXT("screen ") + Answer.ToString()); });
	Entry->Screen = Screen;
	Queue.MarkShown(Id, Entry->Id);
	ASSERT_TRUE(Screens().Push(Entry));
	// Writes "screen yes" and nothing else. The back below then closes the screen through the
	// stack, and the queue, which never heard of the yes, answers the cancel button: "Held no".
	Screen->GetDialog()->PressButton(0);
	EXPECT_TRUE(Screen->IsAnswered());
	Screens().HandleBack(-1);
	EXPECT_EQ(TakeJournal(), "screen yes, Held no");
	EXPECT_EQ(Screens().GetEntries().Num(), 0);
	// The stack has let go of the screen, but the test's reference keeps it alive. An answered
	// screen reports back as not handled and calls nothing again.
	EXPECT_FALSE(Screen->HandleBack());
	EXPECT_EQ(TakeJournal(), "");
}

TEST_F(FPlayerDialogsTest, ToastsReachThePlayersHostStackInThePlayersTheme)
{
	StartGameWithRecipe(2, "zqset 1\n");
	// The second player has a settings screen open with its theme.
	const TSharedRef<FZQScreenEntry> Entry = MakeShared<FZQScreenEntry>();
	Entry->Id = Screens(1).TakeNextId();
	Entry->Kind = ETavroScreen::Settings;
	// Only the second player's entry has a theme, so a toast that looked at the wrong player's
	// stack would show up as a wrong theme in one of the rows.
	Entry->Theme = TEXT("neon");
	Entry->Screen = MakeShared<PlayersTest::FTestScreen>(ETavroScreen::Settings, TEXT("settings"), Journal);
	ASSERT_TRUE(Screens(1).Push(Entry));
	struct FCase
	{
		int32 Player;
		const TCHAR* Message;
		const char* Theme;
	};
	const FCase Cases[] = {{0, TEXT("Saved"), ""}, {1, TEXT("Applied"), "neon"}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Player);
		FTavroToast Toast;
		Toast.Message = FText::FromString(Case.Message);
		Toast.Kind = ETavroToastKind::Success;
		Subsystem(Case.Player).ShowToast(Toast);
		ASSERT_TRUE(Screens(Case.Player).GetHost().IsValid());
		const SZQToastStack* Stack = Screens(Case.Player).GetHost()->GetToastStack();
		ASSERT_NE(Stack, nullptr);
		// A new toast may be live already or still queued, so both lists are counted; the test
		// doesn't depend on the frame in which one moves to the other.
		const int32 Count = Stack->GetLive().Num() + Stack->GetQueue().Num();
		ASSERT_EQ(Count, 1);
		const TSharedPtr<FZQToastEntry>& Shown = Stack->GetLive().Num() > 0 ? Stack->GetLive()[0] : Stack->GetQueue()[0];
		EXPECT_EQ(PlayersTest::U8(Shown->Message.ToString()), PlayersTest::U8(Case.Message));
		EXPECT_EQ(PlayersTest::U8(Stack->GetThemeId()), Case.Theme);
	}
}

TEST_F(FPlayerDialogsTest, DialogsWhoseScreenCannotBeBuiltAnswerTheirCancelButtonAtOnceInOrder)
{
	StartGameWithRecipe(1, "zqset 1\n");
	FZQDialogQueue& Queue = *Subsystem().GetDialogQueue();
	const FText Ok = FText::FromString(TEXT("OK"));
	for (const TCHAR* Title : {TEXT("First"), TEXT("Second")})
	{
		// The title is copied into a string that the lambda owns, so that the answer doesn't
		// depend on the loop variable.
		const FString Name = Title;
		// Add only queues. Neither dialog tries to show before ShowNext, by which time the runtime
		// is gone.
		Queue.Add(NormalizeDialogSpec(MakeSpec(Title, {TEXT("go"), TEXT("back")}), Ok), [this, Name](FName Answer) { Journal.Add(Name + TEXT(" ") + Answer.ToString()); });
	}
	// Without the engine's runtime no built-in dialog screen can be made.
	GetSubsystem()->Deinitialize();
	// Makes sure of the precondition: with a runtime still there the dialogs would open, and the
	// checks below would fail for a misleading reason.
	ASSERT_EQ(Screens().MakeContext(0).Runtime, nullptr);
	// One call works through the whole queue. First can't get a screen and answers back, its last
	// button, then Second does the same, and nothing stays behind waiting for a screen that can't
	// come.
	Queue.ShowNext();
	EXPECT_EQ(TakeJournal(), "First back, Second back");
	EXPECT_EQ(Queue.GetOpen().Num(), 0);
	EXPECT_EQ(Screens().GetEntries().Num(), 0);
}

namespace
{
	// Flat colours that name the parts: the dialog's surface and its dim.
	const char* const PictureRecipe = R"(zqset 1
theme pictures "Pictures" {
  palette { raised #202020; ink #FFFFFF; plain #404040; primary #2040A0 }
  style modal { bg raised; pad 36 40; width 680 }
  style modal.dim { bg #00000099 }
  style modal.title { size 30; color ink }
  style modal.body { size 20; color ink }
  style button { bg plain; height 52; min_width 136; pad 10 24; size 19; color ink }
  style button.primary { bg primary; height 52; min_width 136; pad 10 24; size 19; color ink }
}
)";

	// Lays out and paints the game window, then renders it in software. The returned image is what
	// the tests check; the PNG is for looking at. Without a window it records a failure and
	// returns an empty image, so a caller's pixel checks fail too.
	StandIn::FRenderedImage RenderGameWindow(UGameViewportClient& Client, const char* FileName)
	{
		StandIn::FRenderedImage Image;
		const TSharedPtr<SWindow> Window = Client.GetWindow();
		if (!Window)
		{
			ADD_FAILURE() << "no game window";
			return Image;
		}
		// The pixel positions in the tests assume this size at scale 1, so changing it means
		// moving them.
		const FVector2D Size(960.0, 540.0);
		FSlateWindowElementList Elements;
		StandIn::LayOutAndPaint(*Window, Size, 1.0f, Elements);
		StandIn::FRenderOptions Options;
		// The count of lit pixels in the toast picture takes plain black for background, so this
		// colour and that comparison belong together.
		Options.ClearColor = FLinearColor::Black;
		EXPECT_TRUE(StandIn::RenderFrame(Elements, int32(Size.X), int32(Size.Y), Options, Image));
		const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "player-dialogs";
		std::filesystem::create_directories(Folder);
		EXPECT_TRUE(StandIn::WritePng(FString(UTF8_TO_TCHAR((Folder / FileName).string().c_str())), Image.Width, Image.Height, Image.Pixels));
		return Image;
	}
}

TEST_F(FPlayerDialogsTest, PicturesOfADialogOverAScreenAndOfAToast)
{
	StartGameWithRecipe(1, PictureRecipe).GetRecipes().ResetStyleSet();
	// A settings screen in the theme the dialog takes, in a green the dim darkens.
	const TSharedRef<FZQScreenEntry> Entry = MakeShared<FZQScreenEntry>();
	Entry->Id = Screens().TakeNextId();
	Entry->Kind = ETavroScreen::Settings;
	Entry->Theme = TEXT("pictures");
	Entry->Screen = MakeShared<PlayersTest::FTestScreen>(ETavroScreen::Settings, TEXT("settings"), Journal, FLinearColor(0.1f, 0.8f, 0.2f));
	ASSERT_TRUE(Screens().Push(Entry));
	// The dialog is given no theme of its own. It takes "pictures" from the settings screen under
	// it, which is why that screen is pushed first.
	Show(MakeSpec(TEXT("Discard your changes?"), {TEXT("discard"), TEXT("stay")}, TEXT("stay")));
	ASSERT_NE(ShownScreen(), nullptr);
	EXPECT_EQ(PlayersTest::U8(ShownScreen()->GetDialog()->GetSkin()->GetThemeId()), "pictures");
	AdvanceTime(0.5);

	const StandIn::FRenderedImage Dialog = RenderGameWindow(*GetViewportClient(), "dialog-over-screen.png");
	// The modal style's raised colour, #202020. The point lies halfway across the 960 pixels and a
	// little above the middle.
	EXPECT_EQ(Dialog.GetPixel(480, 250), FColor(0x20, 0x20, 0x20)) << "the dialog's surface at the centre";
	// A dialog 680 wide in the middle of 960 covers about 140 to 820, so this corner shows only
	// the dimmed screen.
	const FColor Edge = Dialog.GetPixel(8, 8);
	// The dim is black at 0x99 of 255, or 60 percent. The screen's linear green of 0.8 is about
	// 231 as an sRGB byte, so below 200 means dimmed, while above 60 and well over red means still
	// visible. A range avoids depending on how the blend is rounded.
	EXPECT_TRUE(Edge.G > 60 && Edge.G > Edge.R + 30 && Edge.G < 200) << "the covered screen, dimmed: " << PlayersTest::U8(Edge.ToString());

	Subsystem().CloseAllScreens();
	// Leaves the closed screens time to go, since a trace of them would count as lit pixels below.
	AdvanceTime(1.5);
	FTavroToast Toast;
	Toast.Message = FText::FromString(TEXT("Settings applied"));
	Toast.Kind = ETavroToastKind::Success;
	Subsystem().ShowToast(Toast);
	AdvanceTime(0.5);
	const StandIn::FRenderedImage Shown = RenderGameWindow(*GetViewportClient(), "toast.png");
	// The toast's corner of the screen holds its icon and its text over the game: more than one colour.
	TSet<uint32> Colours;
	int32 Lit = 0;
	// The bottom right corner, 360 by 135 pixels. A toast placed elsewhere would fail the count.
	for (int32 Y = 405; Y < 540; ++Y)
	{
		for (int32 X = 600; X < 960; ++X)
		{
			const FColor Pixel = Shown.GetPixel(X, Y);
			Colours.Add(Pixel.DWColor());
			Lit += Pixel != FColor(0, 0, 0, 255) ? 1 : 0;
		}
	}
	EXPECT_GT(Lit, 300) << "the toast is drawn";
	// The background is one colour, so three means at least two more; a toast drawn as a single
	// flat box would not pass.
	EXPECT_GE(Colours.Num(), 3);
}

TEST_F(FPlayerDialogsTest, ACountdownReportsEachWholeSecondLeftThenAnswersItsTimeoutButtonOnce)
{
	StartGameWithRecipe(1, "zqset 1\n");
	// The countdown needs only this answer state, so it is tested here without a dialog, a screen
	// or the queue.
	const TSharedRef<FZQDialogAnswer> Answer = MakeShared<FZQDialogAnswer>();
	Answer->OnAnswer = [this](FName ButtonId) { Journal.Add(TEXT("answer ") + ButtonId.ToString()); };
	TArray<FString> Seconds;
	{
		// Seconds is captured by reference. The inner block ends this countdown before the list is
		// reset and used for the next one.
		FZQDialogCountdown Countdown(5.0f, TEXT("revert"), Answer, [&Seconds](float Left) { Seconds.Add(FString::Printf(TEXT("%.0f"), Left)); });
		// Some sixty steps of 0.1 seconds, yet each number is reported once: a report comes when
		// the whole second changes and not on every tick. The extra second past the deadline would
		// show a repeated answer.
		AdvanceTime(6.0, 0.1f);
		EXPECT_EQ(PlayersTest::U8(FString::Join(Seconds, TEXT(" "))), "5 4 3 2 1 0");
		EXPECT_EQ(TakeJournal(), "answer revert");
		// Answered: the ticker has stopped and answers nothing more.
		EXPECT_FALSE(Countdown.Tick());
	}
	// A countdown whose answer state is gone ends on its first tick without a report.
	Seconds.Reset();
	TSharedPtr<FZQDialogAnswer> Gone = MakeShared<FZQDialogAnswer>();
	const FZQDialogCountdown Orphan(5.0f, TEXT("revert"), Gone, [&Seconds](float Left) { Seconds.Add(FString::SanitizeFloat(Left)); });
	// Drops the only strong reference. The countdown holds the state weakly, so it can't keep an
	// answer alive for a dialog that is gone.
	Gone.Reset();
	Tick();
	// No "5.0" either, so the first report comes from a tick and not from the constructor.
	EXPECT_EQ(Seconds.Num(), 0);
}

TEST_F(FPlayerDialogsTest, WithoutASettingsScreenToastsTakeTheThemeOfThePlayersSettingsPanel)
{
	StartGameWithRecipe(2, "zqset 1\n");
	// The panel sits inside a widget blueprint's tree, as a game would place it, so the theme has
	// to be found through the enclosing widget.
	UClass* Class = StandIn::FWidgetBlueprintBuilder(UUserWidget::StaticClass(), TEXT("WBP_ThemedPanel"))
						.WidgetTree([](UWidgetTree& Tree) {
							UTavroSettingsPanel* Panel = Tree.ConstructWidget<UTavroSettingsPanel>(UTavroSettingsPanel::StaticClass(), TEXT("Panel"));
							Panel->Theme = TEXT("panelled");
							Tree.RootWidget = Panel;
						})
						.Build();
	ASSERT_NE(Class, nullptr);
	// The second player's controller owns the widget, and that is what makes the panel that
	// player's and not the first one's.
	UUserWidget* Widget = CreateWidget<UUserWidget>(GetPlayerController(1), Class);
	ASSERT_NE(Widget, nullptr);
	Widget->AddToViewport();
	Widget->TakeWidget();
	struct FCase
	{
		int32 Player;
		const char* Theme;
	};
	// The first player has no panel; the second's panel names its theme.
	const FCase Cases[] = {{0, ""}, {1, "panelled"}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Player);
		// The theme is asked for before the toast is shown, which separates a wrong lookup from a
		// toast stack that failed to take it over.
		EXPECT_EQ(PlayersTest::U8(Screens(Case.Player).GetActiveTheme()), Case.Theme);
		FTavroToast Toast;
		Toast.Message = FText::FromString(TEXT("Saved"));
		Subsystem(Case.Player).ShowToast(Toast);
		ASSERT_TRUE(Screens(Case.Player).GetHost().IsValid());
		EXPECT_EQ(PlayersTest::U8(Screens(Case.Player).GetHost()->GetToastStack()->GetThemeId()), Case.Theme);
	}
	// A settings screen of the player's own takes over, even with an empty theme.
	const TSharedRef<FZQScreenEntry> Entry = MakeShared<FZQScreenEntry>();
	Entry->Id = Screens(1).TakeNextId();
	// The entry's theme is left unset. If an empty theme were taken for no answer, the lookup
	// would fall through to the panel and give "panelled".
	Entry->Kind = ETavroScreen::Settings;
	Entry->Screen = MakeShared<PlayersTest::FTestScreen>(ETavroScreen::Settings, TEXT("settings"), Journal);
	ASSERT_TRUE(Screens(1).Push(Entry));
	EXPECT_EQ(PlayersTest::U8(Screens(1).GetActiveTheme()), "");
	Widget->RemoveFromParent();
}
