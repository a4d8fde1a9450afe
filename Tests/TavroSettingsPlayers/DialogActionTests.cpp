// The dialog nodes: the Confirm / Cancel question and the dialog of any buttons, their specs, their
// one answer each, and what they answer when no player can be asked.
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "PlayersTest.h"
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
		return PlayersTest::U8(FString::Join(Parts, TEXT(", ")) + FString::Printf(TEXT(" default=%s cancel=%s timeout=%g %s"), *Spec.DefaultButton.ToString().ToLower(),
			*Spec.CancelButton.ToString().ToLower(), Spec.TimeoutSeconds, *Spec.TimeoutButton.ToString().ToLower()));
	}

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
		FlowRecorders.Emplace(Recorder);
		return Recorder;
	}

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
	Confirm->Activate();
	EXPECT_EQ(Take(Confirmed->Lines), "cancelled");
	EXPECT_FALSE(IsKeptAlive(Confirm));
	// Once finished it answers nothing more, a cancel included.
	Confirm->Cancel();
	Confirm->HandleAnswerFromQueue(FName(TEXT("confirm")));
	EXPECT_EQ(Take(Confirmed->Lines), "");

	struct FCase
	{
		const char* Name;
		FTavroDialogSpec Spec;
		const char* Answer;
	};
	const FCase Cases[] = {
		{"the spec's cancel button", MakeSpec({TEXT("yes"), TEXT("no"), TEXT("later")}, TEXT("no")), "chosen no"},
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
		Choice->Activate();
		EXPECT_EQ(Take(Chosen->Lines), "");
	}

	// No context object and no game world behind it: the same.
	UTavroConfirmDialogAction* Lost = UTavroConfirmDialogAction::ShowConfirmDialog(nullptr, FText::GetEmpty(), FText::GetEmpty(), FText::GetEmpty(), FText::GetEmpty(), false);
	UPlayersTestFlowRecorder* LostAnswers = Record(*Lost);
	Lost->Activate();
	EXPECT_EQ(Take(LostAnswers->Lines), "cancelled");
}
