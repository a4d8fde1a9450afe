// The dialog nodes: the Confirm / Cancel question and the dialog of any buttons, their contents, their
// one answer each (buttons, back, a timeout, closes, a map load, a cancel of the node), and what they
// answer when no player can be asked.
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "PlayersTest.h"
#include "Screens/ZQDialogScreen.h"
#include "UI/SZQDialog.h"
#include "StandIn/EngineStandIn.h"
#include "TavroDialogActions.h"

namespace
{
	// "<id> '<label>' <style>, ... default=<id> cancel=<id> timeout=<seconds> <id>"; ids in lower case, as
	// a name keeps the letter case it was first made with.
	std::string DescribeSpec(const FTavroDialogSpec& Spec)
	{
		TArray<FString> Parts;
		for (const FTavroDialogButton& Button : Spec.Buttons)
		{
			Parts.Add(FString::Printf(TEXT("%s '%s' %s"), *Button.Id.ToString().ToLower(), *Button.Label.ToString(), PlayersTest::DialogStyleName(Button.Style)));
		}
		// A button that is not set prints as "none", because NAME_None goes through the same
		// lower-casing.
		return PlayersTest::U8(FString::Join(Parts, TEXT(", ")) + FString::Printf(TEXT(" default=%s cancel=%s timeout=%g %s"), *Spec.DefaultButton.ToString().ToLower(),
			*Spec.CancelButton.ToString().ToLower(), Spec.TimeoutSeconds, *Spec.TimeoutButton.ToString().ToLower()));
	}

	// Labels and styles keep their defaults, as these tests only compare ids. A null cancel id
	// becomes NAME_None, which is the case of a spec without a cancel button.
	FTavroDialogSpec MakeSpec(std::initializer_list<const TCHAR*> ButtonIds, const TCHAR* CancelButton)
	{
		FTavroDialogSpec Spec;
		for (const TCHAR* Id : ButtonIds)
		{
			FTavroDialogButton& Button = Spec.Buttons.AddDefaulted_GetRef();
			Button.Id = FName(Id);
		}
		Spec.CancelButton = CancelButton ? FName(CancelButton) : NAME_None;
		return Spec;
	}
}

class FDialogActionTest : public FPlayersTest
{
protected:
	// Call this before Activate: without a player the node answers inside that call, and a
	// recorder bound later would miss it.
	UPlayersTestFlowRecorder* Record(UTavroConfirmDialogAction& Action)
	{
		UPlayersTestFlowRecorder* Recorder = NewRecorder();
		Action.OnConfirmed.AddDynamic(Recorder, &UPlayersTestFlowRecorder::Confirmed);
		Action.OnCancelled.AddDynamic(Recorder, &UPlayersTestFlowRecorder::Cancelled);
		return Recorder;
	}
	UPlayersTestFlowRecorder* Record(UTavroChoiceDialogAction& Action)
	{
		UPlayersTestFlowRecorder* Recorder = NewRecorder();
		Action.OnChosen.AddDynamic(Recorder, &UPlayersTestFlowRecorder::Chosen);
		return Recorder;
	}
	UPlayersTestFlowRecorder* NewRecorder()
	{
		UPlayersTestFlowRecorder* Recorder = NewObject<UPlayersTestFlowRecorder>();
		// Dynamic delegates hold their objects weakly, so this strong pointer is what keeps the
		// recorder from being garbage collected during a test.
		FlowRecorders.Emplace(Recorder);
		return Recorder;
	}

	// The dialog shown on the player's stack; null when none shows.
	SZQDialog* ShownDialog(int32 PlayerIndex = 0) const
	{
		for (const TSharedRef<FZQScreenEntry>& Entry : Screens(PlayerIndex).GetEntries())
		{
			if (Entry->Kind == ETavroScreen::Dialog)
			{
				// The cast relies on the kind check above. The pointer returned does not own the
				// dialog, so the tests ask again after each action instead of keeping it.
				return static_cast<FZQDialogScreen*>(Entry->Screen.Get())->GetDialog().Get();
			}
		}
		return nullptr;
	}

	// Looks the node up among the objects the game instance references. That reference should
	// exist from the node's creation until it finishes or is cancelled.
	bool IsKeptAlive(const UObject* Action) const { return StandIn::GetReferencedObjects(GetGameInstance()).Contains(Action); }

	TArray<TStrongObjectPtr<UPlayersTestFlowRecorder>> FlowRecorders;
};

TEST_F(FDialogActionTest, TheConfirmNodesSpecFollowsItsPinsWithTheDefaultLabelsAndTheSafeAnswerFirstWhenDestructive)
{
	StartGameWithRecipe(1, "");
	struct FCase
	{
		const char* Name;
		const TCHAR* ConfirmLabel;
		const TCHAR* CancelLabel;
		bool bDestructive;
		float Timeout;
		const char* Spec;
	};
	// Confirm stays the first button in each case, and being destructive only changes its style
	// and moves the default to cancel. The timeout's answer is cancel even when confirm is the
	// default. A timeout of -5 is stored as 0, which means none.
	const FCase Cases[] = {
		{"default labels", TEXT(""), TEXT(""), false, 0.0f, "confirm 'Confirm' primary, cancel 'Cancel' normal default=confirm cancel=cancel timeout=0 cancel"},
		{"destructive", TEXT("Delete"), TEXT("Keep"), true, 0.0f, "confirm 'Delete' destructive, cancel 'Keep' normal default=cancel cancel=cancel timeout=0 cancel"},
		{"a timeout", TEXT(""), TEXT(""), true, 10.0f, "confirm 'Confirm' destructive, cancel 'Cancel' normal default=cancel cancel=cancel timeout=10 cancel"},
		{"a negative timeout is none", TEXT("Yes"), TEXT(""), false, -5.0f, "confirm 'Yes' primary, cancel 'Cancel' normal default=confirm cancel=cancel timeout=0 cancel"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UTavroConfirmDialogAction* Action = UTavroConfirmDialogAction::ShowConfirmDialog(GetGameWorld(), FText::FromString(TEXT("Title")), FText::GetEmpty(),
			FText::FromString(Case.ConfirmLabel), FText::FromString(Case.CancelLabel), Case.bDestructive, Case.Timeout);
		ASSERT_NE(Action, nullptr);
		EXPECT_EQ(DescribeSpec(Action->GetSpec()), Case.Spec);
		EXPECT_EQ(Action->GetSpec().Title.ToString(), TEXT("Title"));
		// Made, not yet run: the game instance keeps it alive.
		EXPECT_TRUE(IsKeptAlive(Action));
		// Cancelling a node that was never activated must release it as well, or it would stay
		// referenced by the game instance.
		Action->Cancel();
		EXPECT_FALSE(IsKeptAlive(Action));
	}
}

TEST_F(FDialogActionTest, WithoutAPlayerBothNodesGiveTheirCancelAnswerOnActivation)
{
	// A game without local players: nobody can be asked.
	StandIn::FGameStartOptions Options;
	Options.NumLocalPlayers = 0;
	StartGame(Options);

	UTavroConfirmDialogAction* Confirm = UTavroConfirmDialogAction::ShowConfirmDialog(GetGameWorld(), FText::FromString(TEXT("Sure?")), FText::GetEmpty(),
		FText::GetEmpty(), FText::GetEmpty(), true);
	UPlayersTestFlowRecorder* Confirmed = Record(*Confirm);
	// The answer comes within this call, as there is no dialog to wait for, and the node is
	// released at once.
	Confirm->Activate();
	EXPECT_EQ(Take(Confirmed->Lines), "cancelled");
	EXPECT_FALSE(IsKeptAlive(Confirm));
	// Once finished it answers nothing more, a cancel included.
	Confirm->Cancel();
	// A late answer from the queue must not fire an event on a finished node, even one that says
	// confirm.
	Confirm->HandleAnswerFromQueue(FName(TEXT("confirm")));
	EXPECT_EQ(Take(Confirmed->Lines), "");

	struct FCase
	{
		const char* Name;
		FTavroDialogSpec Spec;
		const char* Answer;
	};
	// The fallback goes from the spec's cancel button to the last button and then to no name at
	// all. In the first case "no" is picked although "later" is last.
	const FCase Cases[] = {
		{"the dialog's cancel button", MakeSpec({TEXT("yes"), TEXT("no"), TEXT("later")}, TEXT("no")), "chosen no"},
		{"no cancel button: the last button", MakeSpec({TEXT("yes"), TEXT("later")}, nullptr), "chosen later"},
		{"no buttons: none", MakeSpec({}, nullptr), "chosen None"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UTavroChoiceDialogAction* Choice = UTavroChoiceDialogAction::ShowChoiceDialog(GetGameWorld(), Case.Spec);
		UPlayersTestFlowRecorder* Chosen = Record(*Choice);
		EXPECT_TRUE(IsKeptAlive(Choice));
		Choice->Activate();
		EXPECT_EQ(Take(Chosen->Lines), Case.Answer);
		EXPECT_FALSE(IsKeptAlive(Choice));
		// A second activation of a finished node must stay silent too.
		Choice->Activate();
		EXPECT_EQ(Take(Chosen->Lines), "");
	}

	// No context object and no game world behind it: the same.
	UTavroConfirmDialogAction* Lost = UTavroConfirmDialogAction::ShowConfirmDialog(nullptr, FText::GetEmpty(), FText::GetEmpty(), FText::GetEmpty(), FText::GetEmpty(), false);
	UPlayersTestFlowRecorder* LostAnswers = Record(*Lost);
	Lost->Activate();
	EXPECT_EQ(Take(LostAnswers->Lines), "cancelled");
}

TEST_F(FDialogActionTest, TheConfirmNodeAnswersOnceForItsButtonsATimeoutAClosedDialogAndACancel)
{
	// Two players are started for the last part, where the question goes to the second one. The
	// loop asks the first.
	StartGameWithRecipe(2, "zqset 1\n");
	struct FCase
	{
		const char* Name;
		bool bDestructive;
		float Timeout;
		TFunction<void(UTavroConfirmDialogAction&)> Answer;
		const char* Focus;
		const char* Events;
	};
	// Focus starts on the default button, so it is "cancel" in the destructive cases. Back,
	// closing and a map load all count as cancelled even where confirm has the focus. Cancelling
	// the node is different: it closes the dialog and sends no event, since the caller gave up the
	// question.
	const FCase Cases[] = {
		{"confirm pressed", false, 0.0f, [this](UTavroConfirmDialogAction&) { ShownDialog()->PressButton(0); }, "confirm", "confirmed"},
		{"cancel pressed", true, 0.0f, [this](UTavroConfirmDialogAction&) { ShownDialog()->PressButton(1); }, "cancel", "cancelled"},
		{"back", false, 0.0f, [this](UTavroConfirmDialogAction&) { Screens().HandleBack(-1); }, "confirm", "cancelled"},
		{"ten seconds without an answer", true, 10.0f, [this](UTavroConfirmDialogAction&) {
			 // After 9.5 s the dialog must still be open, and another second takes it past the
			 // limit of 10.
			 AdvanceTime(9.5);
			 EXPECT_NE(ShownDialog(), nullptr);
			 AdvanceTime(1.0);
		 }, "cancel", "cancelled"},
		{"every dialog closed", false, 0.0f, [this](UTavroConfirmDialogAction&) { Subsystem().CloseAllDialogs(); }, "confirm", "cancelled"},
		{"a map load", false, 0.0f, [this](UTavroConfirmDialogAction&) { Travel(TEXT("Arena")); }, "confirm", "cancelled"},
		{"the node cancelled", false, 0.0f, [](UTavroConfirmDialogAction& Action) { Action.Cancel(); }, "confirm", ""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UTavroConfirmDialogAction* Action = UTavroConfirmDialogAction::ShowConfirmDialog(GetGameWorld(), FText::FromString(TEXT("Sure?")), FText::GetEmpty(),
			FText::GetEmpty(), FText::GetEmpty(), Case.bDestructive, Case.Timeout);
		UPlayersTestFlowRecorder* Recorder = Record(*Action);
		Action->Activate();
		// Stops the test here if nothing shows, because the checks and most answers below
		// dereference the dialog.
		ASSERT_NE(ShownDialog(), nullptr);
		// -1 is the id of a node without a dialog.
		EXPECT_NE(Action->GetDialogId(), -1);
		const int32 Focused = ShownDialog()->GetFocusedButton();
		EXPECT_EQ(PlayersTest::U8(ShownDialog()->GetButtons()[Focused].Id.ToString().ToLower()), Case.Focus);
		EXPECT_EQ(PlayersTest::U8(ShownDialog()->GetButtons()[0].Label.ToString() + TEXT("/") + ShownDialog()->GetButtons()[1].Label.ToString()), "Confirm/Cancel");
		Case.Answer(*Action);
		EXPECT_EQ(ShownDialog(), nullptr);
		EXPECT_EQ(Take(Recorder->Lines), Case.Events);
		EXPECT_FALSE(IsKeptAlive(Action));
		// Nothing answers twice.
		Action->HandleAnswerFromQueue(FName(TEXT("confirm")));
		Action->Cancel();
		EXPECT_EQ(Take(Recorder->Lines), "");
	}

	// The player given wins over the context; the dialog shows on that player's stack.
	UTavroConfirmDialogAction* ForSecond = UTavroConfirmDialogAction::ShowConfirmDialog(GetGameWorld(), FText::FromString(TEXT("Second?")), FText::GetEmpty(),
		FText::GetEmpty(), FText::GetEmpty(), false, 0.0f, GetPlayerController(1));
	ForSecond->Activate();
	EXPECT_TRUE(Subsystem(1).IsScreenOpen(ETavroScreen::Dialog));
	EXPECT_FALSE(Subsystem(0).IsScreenOpen(ETavroScreen::Dialog));
	// The node has to find its dialog on the second player's stack, not on that of the context it
	// was made with.
	ForSecond->Cancel();
	EXPECT_FALSE(Subsystem(1).IsScreenOpen(ETavroScreen::Dialog));
}

TEST_F(FDialogActionTest, TheChoiceNodeAnswersTheChosenButtonAndAnOkForASpecWithoutButtons)
{
	StartGameWithRecipe(1, "zqset 1\n");
	struct FCase
	{
		const char* Name;
		FTavroDialogSpec Spec;
		TFunction<void()> Answer;
		const char* Events;
	};
	// A spec without buttons gets a single "ok" when it can be shown, whereas without a player the
	// same spec answers None. In the last case "easy" is the cancel button but not the last one,
	// so the result shows that the cancel button decides.
	const FCase Cases[] = {
		{"no buttons: one OK", MakeSpec({}, nullptr), [this] { ShownDialog()->PressButton(0); }, "chosen ok"},
		{"the second button", MakeSpec({TEXT("easy"), TEXT("hard")}, TEXT("easy")), [this] { ShownDialog()->PressButton(1); }, "chosen hard"},
		{"closed by code: its cancel button", MakeSpec({TEXT("easy"), TEXT("hard")}, TEXT("easy")), [this] { Subsystem().CloseAllScreens(); }, "chosen easy"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UTavroChoiceDialogAction* Action = UTavroChoiceDialogAction::ShowChoiceDialog(GetGameWorld(), Case.Spec);
		UPlayersTestFlowRecorder* Recorder = Record(*Action);
		Action->Activate();
		ASSERT_NE(ShownDialog(), nullptr);
		Case.Answer();
		EXPECT_EQ(Take(Recorder->Lines), Case.Events);
		EXPECT_FALSE(IsKeptAlive(Action));
	}
	UTavroChoiceDialogAction* Cancelled = UTavroChoiceDialogAction::ShowChoiceDialog(GetGameWorld(), MakeSpec({TEXT("a")}, nullptr));
	UPlayersTestFlowRecorder* Quiet = Record(*Cancelled);
	Cancelled->Activate();
	// As with the confirm node, cancelling closes the dialog without an event. Closing it from
	// outside would have answered with a button.
	Cancelled->Cancel();
	EXPECT_EQ(ShownDialog(), nullptr);
	EXPECT_EQ(Take(Quiet->Lines), "");
}
