// The UI glue's confirmations and descriptions: the keep-display record and its answers, actions
// that run at once, and the Blueprint description of a row as the player sees it.
#include "RuntimeTestFixtures.h"
#include "Players/ZQDialogQueue.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsValueTypes.h"
#include "UI/ZQUI.h"
#include "Views/ZQPageViews.h"
#include "WidgetTestSupport.h"
#include "ZQText.h"

using WidgetTest::U8;

namespace
{
	const char* const ConfirmRecipe = R"(page disp "Display" {
  slider size "Size" {
    range 0 .. 1
    default 0.25
    apply confirm
  }
  slider gamma "Gamma" {
    range 0 .. 1
    default 0.5
  }
  toggle gated "Gated" {
    visible when foo.bar
    default true
  }
  choice lang "Language" {
    options from cultures
  }
  choice mode "Mode" {
    options {
      off "Off"
      on "On"
    }
    default on
  }
  button apply_now "Apply" {
    action apply
  }
  button wipe "Wipe" {
    action reset_all
  }
}
)";

	FTavroSettingsValue NumberValue(double Value)
	{
		FTavroSettingsValue Out;
		Out.Type = ETavroSettingsValueType::Number;
		Out.Number = Value;
		return Out;
	}
}

class FUIGlueConfirmationTest : public FTavroRuntimeTest
{
protected:
	void TearDown() override
	{
		ZQUI::GetKeepDisplayState().Reset();
		FTavroRuntimeTest::TearDown();
	}

	static double Value(FZQRuntime& Runtime, const char* Id) { return Runtime.GetSettingValue(std::string(Id))->ToNumber(); }
	static bool IsWaiting(FZQRuntime& Runtime) { return Runtime.GetDisplayConfirmation().bWaiting; }
};

TEST_F(FUIGlueConfirmationTest, AConfirmChangeThatNoDialogCouldShowLeavesTheRecordEmptyAndTheNextOneFree)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, ConfirmRecipe);
	ULocalPlayer* Player = GetLocalPlayer(0);
	// A player whose dialog queue refuses every dialog, as one that is leaving.
	UTavroSettingsPlayerSubsystem::Get(Player)->GetDialogQueue()->SetClosing();
	struct FStep
	{
		const char* Id;
		double Value;
		bool bWaitingAfter;
	};
	const FStep Steps[] = {
		{"disp.size", 0.75, true},
		// A second Confirm change is not blocked by a dialog that never opened.
		{"disp.size", 0.5, true},
		// An Instant change during the countdown opens nothing and leaves it running.
		{"disp.gamma", 0.125, true},
	};
	for (const FStep& Step : Steps)
	{
		EXPECT_TRUE(ZQUI::SetValueWithConfirmation(&Runtime, UTF8_TO_TCHAR(Step.Id), NumberValue(Step.Value), Player)) << Step.Id;
		EXPECT_DOUBLE_EQ(Value(Runtime, Step.Id), Step.Value) << Step.Id;
		EXPECT_EQ(IsWaiting(Runtime), Step.bWaitingAfter) << Step.Id;
		EXPECT_EQ(ZQUI::GetKeepDisplayState().DialogId, -1) << Step.Id;
		EXPECT_FALSE(ZQUI::GetKeepDisplayState().ValuesChangedHandle.IsValid()) << Step.Id;
	}
	// Without a player there is no dialog either; the runtime's countdown still reverts.
	ZQUI::ShowKeepDisplayDialog(&Runtime, nullptr);
	EXPECT_EQ(ZQUI::GetKeepDisplayState().DialogId, -1);
	AdvanceTime(Runtime.GetDisplayConfirmation().SecondsLeft + 1.0);
	EXPECT_FALSE(IsWaiting(Runtime));
	EXPECT_DOUBLE_EQ(Value(Runtime, "disp.size"), 0.25);
}

TEST_F(FUIGlueConfirmationTest, TheKeepDisplayAnswerKeepsOrRevertsOnlyWhatStillWaits)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, ConfirmRecipe);
	const TWeakPtr<FZQRuntime> Weak = Runtime.AsShared();
	struct FCase
	{
		const char* Answer;
		// The countdown already ended (the runtime reverted) before the answer came.
		bool bSettledFirst;
		double SizeAfter;
	};
	const FCase Cases[] = {
		{"keep", false, 0.75},
		{"revert", false, 0.25},
		// Escape and a dialog closed without an answer give the cancel button: revert.
		{"", false, 0.25},
		{"Keep", false, 0.75},
		{"keep", true, 0.25},
		{"revert", true, 0.25},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Answer);
		ASSERT_TRUE(ZQUI::SetValueWithConfirmation(&Runtime, TEXT("disp.size"), NumberValue(0.25), GetLocalPlayer(0)));
		Runtime.KeepDisplayChanges();
		ASSERT_TRUE(ZQUI::SetValueWithConfirmation(&Runtime, TEXT("disp.size"), NumberValue(0.75), GetLocalPlayer(0)));
		ASSERT_TRUE(IsWaiting(Runtime));
		if (Case.bSettledFirst)
		{
			Runtime.RevertDisplayChanges();
			// A later change of another value must not be undone by the late answer.
			ASSERT_TRUE(ZQUI::SetValueWithConfirmation(&Runtime, TEXT("disp.gamma"), NumberValue(0.875), GetLocalPlayer(0)));
		}
		ZQUI::HandleKeepDisplayAnswer(Weak, Case.Answer[0] ? FName(UTF8_TO_TCHAR(Case.Answer)) : NAME_None);
		EXPECT_FALSE(IsWaiting(Runtime));
		EXPECT_DOUBLE_EQ(Value(Runtime, "disp.size"), Case.SizeAfter);
		EXPECT_EQ(ZQUI::GetKeepDisplayState().DialogId, -1);
		if (Case.bSettledFirst)
		{
			EXPECT_DOUBLE_EQ(Value(Runtime, "disp.gamma"), 0.875);
		}
	}
	// An answer after the runtime went away does nothing.
	ZQUI::HandleKeepDisplayAnswer(TWeakPtr<FZQRuntime>(), FName(TEXT("keep")));
}

TEST_F(FUIGlueConfirmationTest, ActionsWithoutAConfirmationRunAtOnceAndUnknownOnesDropTheirCallable)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, ConfirmRecipe);
	ULocalPlayer* Player = GetLocalPlayer(0);
	// reset_all without a confirmation text: every value goes back to its default at once.
	ASSERT_TRUE(ZQUI::SetValueWithConfirmation(&Runtime, TEXT("disp.gamma"), NumberValue(0.875), Player));
	ZQUI::RunActionWithConfirmation(&Runtime, TEXT("disp.wipe"), Player);
	EXPECT_DOUBLE_EQ(Value(Runtime, "disp.gamma"), 0.5);

	// A dropped callable is never called: a setting that is no button, an unknown id.
	int32 Calls = 0;
	for (const TCHAR* Id : {TEXT("disp.gamma"), TEXT("disp.nope"), TEXT("")})
	{
		ZQUI::RunActionWithConfirmation(&Runtime, Id, Player, [&Calls](const FString&) { ++Calls; });
	}
	EXPECT_EQ(Calls, 0);
	ZQUI::RunActionWithConfirmation(nullptr, TEXT("disp.wipe"), Player);
	ZQUI::RunActionWithConfirmation(&Runtime, TEXT("disp.apply_now"), nullptr);
	EXPECT_TRUE(Runtime.GetMenuRequest().Kind.IsNone());
}

TEST_F(FUIGlueConfirmationTest, ASettingsDescriptionSaysWhetherItIsShownAndKeepsAValueNoOptionMatches)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, ConfirmRecipe);
	ULocalPlayer* Player = GetLocalPlayer(0);
	Runtime.GetSharedStore()->SetValue("disp.lang", zq::Value::FromString("tlh"), false);
	struct FCase
	{
		const TCHAR* Id;
		// "<kind> <visible> <apply mode> <value> '<value text>' <page>/<section>"; an undeclared id
		// gives the default description.
		const char* Info;
	};
	const FCase Cases[] = {
		{TEXT("disp.size"), "1 shown 1 0.25 '0.25' disp/disp.main"},
		// Filtered out by its condition: not shown, but the value is there.
		{TEXT("disp.gated"), "0 hidden 0 true 'On' disp/disp.main"},
		// A value that matches no option is kept as the value.
		{TEXT("disp.lang"), "2 shown 0 tlh 'tlh' disp/disp.main"},
		{TEXT("disp.mode"), "2 shown 0 on 'On' disp/disp.main"},
		{TEXT("disp.wipe"), "3 shown 0 - '' disp/disp.main"},
		{TEXT("disp.nope"), "0 shown 0 - '' /"},
	};
	for (const FCase& Case : Cases)
	{
		const FTavroSettingInfo Info = ZQUI::GetSettingInfo(&Runtime, Case.Id, Player);
		const FString Value = Info.Value.Type == ETavroSettingsValueType::None ? FString(TEXT("-")) : Info.Value.String;
		EXPECT_EQ(U8(FString::Printf(TEXT("%d %s %d %s '%s' %s/%s"), int32(Info.Kind), Info.bVisible ? TEXT("shown") : TEXT("hidden"), int32(Info.ApplyMode), *Value,
					 *Info.ValueText.ToString(), *Info.PageId, *Info.SectionId)),
			Case.Info)
			<< U8(Case.Id);
	}
	const FTavroSettingInfo Size = ZQUI::GetSettingInfo(&Runtime, TEXT("disp.size"), Player);
	EXPECT_EQ(Size.Min, 0.0);
	EXPECT_EQ(Size.Max, 1.0);
	EXPECT_EQ(Size.CostGpu, -1);
	const FTavroSettingInfo Mode = ZQUI::GetSettingInfo(&Runtime, TEXT("disp.mode"), Player);
	ASSERT_EQ(Mode.Options.Num(), 2);
	EXPECT_EQ(U8(Mode.Options[1].Id + TEXT(" ") + Mode.Options[1].Label.ToString()), "on On");
}

namespace
{
	// "<title> | <message> | <id>:<label>:<style>, ... | default <id> cancel <id> timeout <id> <seconds>";
	// ids in lower case, since names compare ignoring case and keep the first spelling the process made.
	std::string DescribeSpec(const FTavroDialogSpec& Spec)
	{
		TArray<FString> Buttons;
		for (const FTavroDialogButton& Button : Spec.Buttons)
		{
			Buttons.Add(FString::Printf(TEXT("%s:%s:%d"), *Button.Id.ToString().ToLower(), *Button.Label.ToString(), int32(Button.Style)));
		}
		return U8(FString::Printf(TEXT("%s | %s | %s | default %s cancel %s timeout %s %g"), *Spec.Title.ToString(), *Spec.Message.ToString(),
			*FString::Join(Buttons, TEXT(", ")), *Spec.DefaultButton.ToString().ToLower(), *Spec.CancelButton.ToString().ToLower(), *Spec.TimeoutButton.ToString().ToLower(),
			Spec.TimeoutSeconds));
	}
}

TEST_F(FUIGlueConfirmationTest, TheDialogsAndToastsOfTheGlueSayWhatTheyAskAndWhichAnswerIsSafe)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, ConfirmRecipe);
	// Styles: 0 normal, 1 primary, 2 destructive.
	const struct
	{
		float SecondsLeft;
		const char* Spec;
	} KeepCases[] = {
		{14.5f, "Keep these display settings? |  | keep:Keep:1, revert:Revert:0 | default revert cancel revert timeout revert 14.5"},
		{0.4f, "Keep these display settings? |  | keep:Keep:1, revert:Revert:0 | default revert cancel revert timeout revert 1"},
		{0.0f, "Keep these display settings? |  | keep:Keep:1, revert:Revert:0 | default revert cancel revert timeout revert 1"},
	};
	for (const auto& Case : KeepCases)
	{
		EXPECT_EQ(DescribeSpec(ZQUI::MakeKeepDisplaySpec(Runtime, Case.SecondsLeft)), Case.Spec) << Case.SecondsLeft;
	}

	const struct
	{
		const TCHAR* Action;
		const char* Spec;
		const char* Toast;
	} ActionCases[] = {
		{TEXT("reset_page"), "Reset this page? | Back to the defaults. | confirm:Confirm:2, cancel:Cancel:0 | default cancel cancel cancel timeout none 0", "Defaults restored"},
		{TEXT("RESET_ALL"), "Reset this page? | Back to the defaults. | confirm:Confirm:2, cancel:Cancel:0 | default cancel cancel cancel timeout none 0", "Defaults restored"},
		{TEXT("apply"), "Reset this page? | Back to the defaults. | confirm:Confirm:1, cancel:Cancel:0 | default cancel cancel cancel timeout none 0", "Settings applied"},
		{TEXT("open_page"), "Reset this page? | Back to the defaults. | confirm:Confirm:1, cancel:Cancel:0 | default cancel cancel cancel timeout none 0", ""},
	};
	for (const auto& Case : ActionCases)
	{
		FZQSettingView View;
		View.Action = Case.Action;
		View.ConfirmText = FText::FromString(TEXT("Reset this page?"));
		View.Description = FText::FromString(TEXT("Back to the defaults."));
		EXPECT_EQ(DescribeSpec(ZQUI::MakeActionConfirmSpec(Runtime, View)), Case.Spec) << U8(Case.Action);
		EXPECT_EQ(U8(ZQUI::GetActionToastText(Runtime, Case.Action).ToString()), Case.Toast) << U8(Case.Action);
	}
}

TEST_F(FUIGlueConfirmationTest, ARecordedDialogIsForgottenOnceTheChangesAreSettledElsewhere)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, ConfirmRecipe);
	const TWeakPtr<FZQRuntime> Weak = Runtime.AsShared();
	ULocalPlayer* Player = GetLocalPlayer(0);
	// The record as ShowKeepDisplayDialog leaves it once the player's queue showed dialog 7.
	const auto Record = [&] {
		FZQKeepDisplayState& State = ZQUI::GetKeepDisplayState();
		State.Reset();
		State.Runtime = Weak;
		State.PlayerSubsystem = UTavroSettingsPlayerSubsystem::Get(Player);
		State.DialogId = 7;
		State.ValuesChangedHandle = Runtime.OnValuesChanged().AddLambda([Weak] { ZQUI::HandleKeepDisplayValuesChanged(Weak); });
	};
	struct FCase
	{
		const char* Settle;
		TFunction<void()> Run;
		double SizeAfter;
	};
	const FCase Cases[] = {
		// The settings menu's Keep: nothing is reverted.
		{"kept elsewhere", [&] { Runtime.KeepDisplayChanges(); }, 0.75},
		// The runtime's own countdown reverts once; the dialog's late answer changes nothing more.
		{"countdown ran out", [&] { AdvanceTime(Runtime.GetDisplayConfirmation().SecondsLeft + 1.0); }, 0.25},
		{"reverted elsewhere", [&] { Runtime.RevertDisplayChanges(); }, 0.25},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Settle);
		ASSERT_TRUE(ZQUI::SetValueWithConfirmation(&Runtime, TEXT("disp.size"), NumberValue(0.25), Player));
		Runtime.KeepDisplayChanges();
		ASSERT_TRUE(ZQUI::SetValueWithConfirmation(&Runtime, TEXT("disp.size"), NumberValue(0.75), Player));
		Record();
		// A values change while the change still waits keeps the dialog.
		Runtime.OnValuesChanged().Broadcast();
		EXPECT_EQ(ZQUI::GetKeepDisplayState().DialogId, 7);
		Case.Run();
		EXPECT_EQ(ZQUI::GetKeepDisplayState().DialogId, -1);
		EXPECT_FALSE(ZQUI::GetKeepDisplayState().ValuesChangedHandle.IsValid());
		ASSERT_TRUE(ZQUI::SetValueWithConfirmation(&Runtime, TEXT("disp.gamma"), NumberValue(0.875), Player));
		ZQUI::HandleKeepDisplayAnswer(Weak, FName(TEXT("revert")));
		EXPECT_DOUBLE_EQ(Value(Runtime, "disp.size"), Case.SizeAfter);
		EXPECT_DOUBLE_EQ(Value(Runtime, "disp.gamma"), 0.875);
	}
}
