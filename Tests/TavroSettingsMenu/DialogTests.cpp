// The dialog widget alone: its contents made usable, the first focus, its own and a caller's countdown,
// the width rule and stacked buttons, opening and closing with chained completions, answering once,
// its keys, stick and pointer, and pictures of a three-button and a stacked dialog under the build
// tree's pictures/settings-menu-modals.
#include "SettingsMenuTest.h"
#include "Rendering/DrawElements.h"
#include "StandIn/AudioMixerStandIn.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "UI/SZQDialog.h"
#include "UI/SZQPaintBox.h"
#include "UI/ZQMenuSounds.h"
#include "Widgets/Text/STextBlock.h"

#include <cmath>
#include <filesystem>
#include <limits>

namespace
{
	// Flat colours so that pixels name their part: the dim, the frame, the plain, primary, focused
	// and danger buttons. The "narrow" theme's box leaves 610 inside its default padding, the
	// "roomy" one 620; their buttons are 300 wide at least.
	const char* const DialogRecipe = R"(zqset 1
theme dialogs "Dialogs" {
  palette { accent #20C0FF; danger #FF2020; raised #202020; ink #FFFFFF; plain #404040; focusbg #E0A000; primary #2040A0 }
  style modal { bg raised; pad 36 40; width 680; ring_size 64; ring_width 6; ring_color accent; icon_size 40 }
  style modal.dim { bg #00000099 }
  style modal.title { size 30; color ink }
  style modal.body { size 20; color ink }
  style button { bg plain; height 52; min_width 136; pad 10 24; size 19; color ink; focus { bg focusbg } }
  style button.primary { bg primary; height 52; min_width 136; pad 10 24; size 19; color ink; focus { bg focusbg } }
  style focus { kind outline; width 1; color ink }
  motion { modal 200ms out_cubic; hover 120ms out_cubic }
}
theme narrow "Narrow" extends dialogs {
  style modal { width 690 }
  style button { min_width 300; height 52 }
  style button.primary { min_width 300; height 52 }
}
theme roomy "Roomy" extends dialogs {
  style modal { width 700 }
  style button { min_width 300; height 52 }
  style button.primary { min_width 300; height 52 }
}
page video "Video" {
  toggle vsync "Vertical Sync"
}
)";

	// A null Id gives a button without an id, which the tests of unusable specs need.
	FTavroDialogButton DialogButton(const TCHAR* Id, const TCHAR* Label, ETavroDialogButtonStyle Style = ETavroDialogButtonStyle::Normal)
	{
		FTavroDialogButton Button;
		Button.Id = Id ? FName(Id) : NAME_None;
		Button.Label = FText::FromString(Label);
		Button.Style = Style;
		return Button;
	}

	// A timeout of 0 means that the dialog has no countdown. The default, cancel and timeout
	// buttons stay unset unless a test names them.
	FTavroDialogSpec DialogSpec(const TCHAR* Title, TArray<FTavroDialogButton> Buttons, float Timeout = 0.0f)
	{
		FTavroDialogSpec Spec;
		Spec.Title = FText::FromString(Title);
		Spec.Message = FText::FromString(TEXT("The message."));
		Spec.Buttons = MoveTemp(Buttons);
		Spec.TimeoutSeconds = Timeout;
		return Spec;
	}

	// "id:label,..." then default, cancel, timeout button and seconds.
	std::string DescribeSpec(const FTavroDialogSpec& Spec)
	{
		std::string Text;
		for (const FTavroDialogButton& Button : Spec.Buttons)
		{
			Text += (Text.empty() ? "" : ",") + MenuTest::U8(Button.Id.ToString()) + ":" + MenuTest::U8(Button.Label.ToString());
		}
		// An unset id prints as a dash, so the expected strings can tell "none" from a button's
		// name.
		const auto Name = [](FName Id) { return Id.IsNone() ? std::string("-") : MenuTest::U8(Id.ToString()); };
		char Seconds[32];
		// %g drops trailing zeros, so 5 seconds print as 5 and the expected strings stay short.
		std::snprintf(Seconds, sizeof(Seconds), "%g", Spec.TimeoutSeconds);
		return Text + " | " + Name(Spec.DefaultButton) + " " + Name(Spec.CancelButton) + " " + Name(Spec.TimeoutButton) + " " + Seconds;
	}

	bool WriteDialogPicture(const StandIn::FRenderedImage& Image, const char* Name)
	{
		const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "settings-menu-modals";
		// An error in making the folder is not reported here. It shows in the result of WritePng,
		// which the tests check.
		std::error_code Error;
		std::filesystem::create_directories(Folder, Error);
		const std::string File = (Folder / (std::string(Name) + ".png")).string();
		return StandIn::WritePng(FString(UTF8_TO_TCHAR(File.c_str())), Image.Width, Image.Height, Image.Pixels);
	}

	FKeyEvent DialogKey(const FKey& Key, uint32 User = 0, bool bShift = false, bool bAlt = false)
	{
		// The flags go left before right for shift, control, alt and command, with caps lock last,
		// so the first is left shift and the fifth is left alt.
		return FKeyEvent(Key, FModifierKeysState(bShift, false, false, false, bAlt, false, false, false, false), User, false, 0, 0);
	}
}

class FDialogTest : public FSettingsMenuTest
{
protected:
	FZQRuntime& StartDialogGame()
	{
		StandIn::StartAudio();
		FZQRuntime& Runtime = StartGameWithRecipe(1, DialogRecipe);
		Runtime.GetRecipes().ResetStyleSet();
		return Runtime;
	}

	// A dialog that records its answers and plays no sound; its own scale is off so that layout
	// units are pixels.
	TSharedRef<SZQDialog> MakeDialog(FZQRuntime* Runtime, const FTavroDialogSpec& Spec, const TCHAR* Theme = TEXT("dialogs"), int32 User = -1)
	{
		// The dialog must also work without a runtime, so a null one becomes an empty shared
		// pointer. The default user of -1 stands for any user. OnButton captures the fixture, so a
		// dialog must not outlive the test that made it.
		SZQDialog::FArguments Args;
		Args.Runtime(Runtime ? TSharedPtr<FZQRuntime>(Runtime->AsShared()) : TSharedPtr<FZQRuntime>())
			.ThemeId(Theme)
			.Spec(Spec)
			.UserIndex(User)
			.bOwnScale(false)
			.bMute(true)
			.OnButton([this](FName Id) { Answers.Add(Id.ToString()); });
		const TSharedRef<SZQDialog> Dialog = MakeShared<SZQDialog>();
		Dialog->Construct(Args);
		return Dialog;
	}

	// Moves the harness's time first and then ticks the dialog by the same amount. The size is the
	// space offered to the dialog, and the scale of 1 keeps its units equal to pixels.
	void Step(SZQDialog& Dialog, float Seconds, FVector2D Size = FVector2D(1280.0, 720.0))
	{
		Tick(Seconds);
		Dialog.Tick(FGeometry::MakeRoot(Size, FSlateLayoutTransform(1.0f)), FApp::GetCurrentTime(), Seconds);
	}

	void Run(SZQDialog& Dialog, float Seconds, FVector2D Size = FVector2D(1280.0, 720.0))
	{
		// Time passes in steps of 0.05 s, as frames would. The small tolerance keeps the rounding
		// of the sum from adding a step, so 0.2 s is four steps and not five.
		for (float Done = 0.0f; Done < Seconds - 1e-4f; Done += 0.05f)
		{
			Step(Dialog, 0.05f, Size);
		}
	}

	// Lays out, paints and renders the dialog over a mid-grey screen.
	StandIn::FRenderedImage Render(SZQDialog& Dialog, FVector2D Pixels = FVector2D(1280.0, 720.0))
	{
		// Rendering also moves time on by one step, which counts against a countdown: 2.5 s of Run
		// and then a Render make 2.55 s.
		Step(Dialog, 0.05f, Pixels);
		FSlateWindowElementList Elements;
		StandIn::LayOutAndPaint(Dialog, Pixels, 1.0f, Elements);
		StandIn::LayOutAndPaint(Dialog, Pixels, 1.0f, Elements);
		StandIn::FRenderOptions Options;
		Options.ClearColor = FLinearColor(0.5f, 0.5f, 0.5f, 1.0f);
		StandIn::FRenderedImage Image;
		EXPECT_TRUE(StandIn::RenderFrame(Elements, int32(Pixels.X), int32(Pixels.Y), Options, Image));
		return Image;
	}

	// A button's middle in desktop space, from the rectangles the last paint recorded.
	static FVector2D ButtonCentre(const SZQDialog& Dialog, int32 Index)
	{
		// The rectangle is in the button row's own units, so its middle goes through the geometry
		// of the row's last paint to reach the space that pointer events use. Render has to run
		// first, or there is no painted rectangle to read.
		const FZQDialogButtonRect& Rect = Dialog.GetButtonRects()[Index];
		return Dialog.GetButtonRowPaint()->GetPaintedGeometry().LocalToAbsolute(FVector2D((Rect.Left + Rect.Right) * 0.5f, (Rect.Top + Rect.Bottom) * 0.5f));
	}

	// The ids answered so far, in order, from every dialog that MakeDialog built in the test. A
	// test that builds several resets this in between.
	TArray<FString> Answers;
};

TEST_F(FDialogTest, ASpecIsMadeUsableWhateverItHolds)
{
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	const float Infinity = std::numeric_limits<float>::infinity();
	struct FCase
	{
		const char* Name;
		FTavroDialogSpec Spec;
		const char* Expected;
	};
	// The three ids name no button of the spec, so each must be replaced or dropped.
	FTavroDialogSpec Unknown = DialogSpec(TEXT("t"), {DialogButton(TEXT("yes"), TEXT("Yes")), DialogButton(TEXT("no"), TEXT("No"))}, 5.0f);
	Unknown.DefaultButton = TEXT("maybe");
	Unknown.CancelButton = TEXT("gone");
	Unknown.TimeoutButton = TEXT("later");
	// Copies the spec above and changes only the three ids, so any difference in the result comes
	// from their being valid.
	FTavroDialogSpec Kept = Unknown;
	Kept.DefaultButton = TEXT("no");
	Kept.CancelButton = TEXT("yes");
	Kept.TimeoutButton = TEXT("no");
	// Too many buttons, with neither ids nor labels, so cutting the list and filling in names are
	// tested together.
	TArray<FTavroDialogButton> Many;
	for (int32 Index = 0; Index < 20; ++Index)
	{
		Many.Add(DialogButton(nullptr, TEXT("")));
	}
	// The rows fix these rules. No buttons gives a single ok button, and more than three are cut
	// to the first three. A missing id becomes button1, button2 and so on by position, and a
	// missing label shows the id. An unknown default becomes none, while unknown or unset cancel
	// and timeout ids become the last button that is left: qc, since qd was cut. A negative, NaN
	// or infinite timeout becomes 0.
	const FCase Cases[] = {
		{"no buttons", DialogSpec(TEXT("t"), {}), "ok:OK | - ok ok 0"},
		{"four buttons", DialogSpec(TEXT("t"), {DialogButton(TEXT("qa"), TEXT("A")), DialogButton(TEXT("qb"), TEXT("B")), DialogButton(TEXT("qc"), TEXT("C")), DialogButton(TEXT("qd"), TEXT("D"))}),
			"qa:A,qb:B,qc:C | - qc qc 0"},
		{"twenty without ids or labels", DialogSpec(TEXT("t"), Many), "button1:button1,button2:button2,button3:button3 | - button3 button3 0"},
		{"an empty id keeps its label", DialogSpec(TEXT("t"), {DialogButton(nullptr, TEXT("Go")), DialogButton(TEXT("stop"), TEXT(""))}), "button1:Go,stop:stop | - stop stop 0"},
		{"unknown default, cancel and timeout ids", Unknown, "yes:Yes,no:No | - no no 5"},
		{"ids that name buttons stay", Kept, "yes:Yes,no:No | no yes no 5"},
		{"a negative timeout", DialogSpec(TEXT("t"), {}, -3.0f), "ok:OK | - ok ok 0"},
		{"a NaN timeout", DialogSpec(TEXT("t"), {}, NaN), "ok:OK | - ok ok 0"},
		{"an infinite timeout", DialogSpec(TEXT("t"), {}, Infinity), "ok:OK | - ok ok 0"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The second argument is the label for the button that is added when the spec has none.
		EXPECT_EQ(DescribeSpec(NormalizeDialogSpec(Case.Spec, FText::FromString(TEXT("OK")))), Case.Expected);
	}
}

TEST_F(FDialogTest, TheFirstFocusIsNeverADestructiveButtonWhileAnotherExists)
{
	const ETavroDialogButtonStyle D = ETavroDialogButtonStyle::Destructive;
	const ETavroDialogButtonStyle N = ETavroDialogButtonStyle::Normal;
	const ETavroDialogButtonStyle P = ETavroDialogButtonStyle::Primary;
	struct FCase
	{
		// There is always room for three styles, but only the first Count of them become buttons.
		ETavroDialogButtonStyle Styles[3];
		int32 Count;
		const TCHAR* Default;
		const TCHAR* Cancel;
		int32 Focused;
	};
	// The rows fit one order of choice: the default button, or the first if there is none; if that
	// is destructive, the cancel button; if that is destructive too, the first safe one; and with
	// no safe one, the first. In the fourth row the first button and the cancel b3 are both
	// destructive, which leaves b2 at index 1. An unset cancel counts as the last button.
	const FCase Cases[] = {
		{{D, N, N}, 2, nullptr, nullptr, 1},            // Discard, Cancel: the cancel button
		{{P, N, N}, 3, TEXT("b2"), nullptr, 1},         // a default that is safe
		{{D, N, N}, 2, TEXT("b1"), nullptr, 1},         // a destructive default gives way to cancel
		{{D, N, D}, 3, nullptr, TEXT("b3"), 1},         // a destructive cancel: the first safe one
		{{D, D, D}, 3, nullptr, nullptr, 0},            // all destructive: the first
		{{N, P, N}, 3, nullptr, nullptr, 0},            // nothing destructive, no default: the first
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "default " << (Case.Default ? "set" : "unset") << ", focused " << Case.Focused);
		TArray<FTavroDialogButton> Buttons;
		for (int32 Index = 0; Index < Case.Count; ++Index)
		{
			// The ids count from 1 and the focus from 0, so b2 is the button with index 1.
			Buttons.Add(DialogButton(*FString::Printf(TEXT("b%d"), Index + 1), TEXT("Label"), Case.Styles[Index]));
		}
		FTavroDialogSpec Spec = DialogSpec(TEXT("t"), Buttons);
		Spec.DefaultButton = Case.Default ? FName(Case.Default) : NAME_None;
		Spec.CancelButton = Case.Cancel ? FName(Case.Cancel) : NAME_None;
		const TSharedRef<SZQDialog> Dialog = MakeDialog(nullptr, Spec);
		EXPECT_EQ(Dialog->GetFocusedButton(), Case.Focused);
	}
}

TEST_F(FDialogTest, ItsOwnCountdownAnswersTheTimeoutButtonOnceAndACallersNever)
{
	FZQRuntime& Runtime = StartDialogGame();
	// Neither cancel nor timeout is named, so the answer at the end also shows which button stands
	// in for them.
	const TSharedRef<SZQDialog> Own = MakeDialog(&Runtime, DialogSpec(TEXT("Keep?"), {DialogButton(TEXT("keep"), TEXT("Keep")), DialogButton(TEXT("revert"), TEXT("Revert"))}, 10.0f));
	EXPECT_TRUE(Own->HasIndicator());
	// Stops just short of the 10 s. The next 0.2 s cross the end, so the answer can only come from
	// that stretch.
	Run(*Own, 9.9f);
	EXPECT_TRUE(Answers.IsEmpty());
	EXPECT_GT(Own->GetSecondsLeft(), 0.0f);
	Run(*Own, 0.2f);
	EXPECT_EQ(Answers, TArray<FString>({TEXT("revert")})) << "the last button stands for an unset cancel and timeout";
	// Running on after the end must neither answer a second time nor take the seconds below 0.
	Run(*Own, 2.0f);
	EXPECT_EQ(Answers.Num(), 1);
	EXPECT_FLOAT_EQ(Own->GetSecondsLeft(), 0.0f);

	Answers.Reset();
	// The getter below holds this by reference, so it is declared before the dialog and outlives
	// it.
	float CallerSeconds = 7.4f;
	SZQDialog::FArguments Args;
	// Built by hand because MakeDialog has no way to pass a caller's countdown.
	Args.Runtime(Runtime.AsShared())
		.ThemeId(TEXT("dialogs"))
		.Spec(DialogSpec(TEXT("Keep?"), {DialogButton(TEXT("keep"), TEXT("Keep")), DialogButton(TEXT("revert"), TEXT("Revert"))}, 10.0f))
		.bCountdownFromCaller(true)
		.CallerSecondsGetter([&CallerSeconds] { return CallerSeconds; })
		.bOwnScale(false)
		.bMute(true)
		.OnButton([this](FName Id) { Answers.Add(Id.ToString()); });
	const TSharedRef<SZQDialog> Driven = MakeShared<SZQDialog>();
	Driven->Construct(Args);
	// Longer than the spec's own 10 s, so an internal countdown would have answered by now. The
	// shown time is still the caller's 7.4.
	Run(*Driven, 12.0f);
	EXPECT_TRUE(Answers.IsEmpty()) << "a caller's countdown never answers by itself";
	EXPECT_FLOAT_EQ(Driven->GetShownSeconds(), 7.4f);
	CallerSeconds = -2.0f;
	// The caller's value is passed on as it is, even below zero, while the dialog's own countdown
	// stops at 0.
	EXPECT_FLOAT_EQ(Driven->GetShownSeconds(), -2.0f);
	Run(*Driven, 0.5f);
	EXPECT_TRUE(Answers.IsEmpty());
}

TEST_F(FDialogTest, TheWidthFollowsTheThemeTheSpaceAndAFloorOf240)
{
	FZQRuntime& Runtime = StartDialogGame();
	struct FCase
	{
		double SpaceWidth;
		float Width;
	};
	// The theme's 680; the space less twice the margin of 24; never under 240.
	const FCase Cases[] = {{1280.0, 680.0f}, {600.0, 552.0f}, {250.0, 240.0f}};
	// With the margin of 24 on both sides, 1280 leaves 1232, which is more than the theme's 680.
	// 600 leaves 552, and 250 leaves 202, which is raised to 240.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.SpaceWidth);
		const TSharedRef<SZQDialog> Dialog = MakeDialog(&Runtime, DialogSpec(TEXT("t"), {}));
		// The dialog learns its space from the geometry of a tick, so the width is read after one.
		Step(*Dialog, 0.05f, FVector2D(Case.SpaceWidth, 720.0));
		EXPECT_FLOAT_EQ(Dialog->GetWidth(), Case.Width);
	}
	const TSharedRef<SZQDialog> Plain = MakeDialog(nullptr, DialogSpec(TEXT("t"), {}));
	EXPECT_FLOAT_EQ(Plain->GetWidth(), 680.0f) << "without a runtime the default width and a 1920 space";
	// FMargin takes left, top, right, bottom, while the recipe's "pad 36 40" puts the vertical
	// value first. The dialog without a runtime falls back to the same numbers.
	EXPECT_EQ(Plain->GetPadding(), FMargin(40.0f, 36.0f, 40.0f, 36.0f));
}

TEST_F(FDialogTest, ButtonsStackWhenTheirWidthsAndGapsExceedTheInnerWidth)
{
	FZQRuntime& Runtime = StartDialogGame();
	struct FCase
	{
		const TCHAR* Theme;
		int32 Buttons;
		bool bStacked;
	};
	// Two buttons of 300 need 616: 610 inside stacks them (above 610.5), 620 does not; one never stacks.
	const FCase Cases[] = {{TEXT("narrow"), 2, true}, {TEXT("roomy"), 2, false}, {TEXT("narrow"), 1, false}, {TEXT("roomy"), 3, true}};
	// The inner width is the theme's less 40 on each side, so 690 leaves 610 and 700 leaves 620.
	// Two buttons of 300 with a gap of 16 need 616, which fits only the second. Three need 932 and
	// stack even there.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << MenuTest::U8(Case.Theme) << " " << Case.Buttons);
		TArray<FTavroDialogButton> Buttons;
		for (int32 Index = 0; Index < Case.Buttons; ++Index)
		{
			Buttons.Add(DialogButton(*FString::Printf(TEXT("b%d"), Index), TEXT("Go")));
		}
		const TSharedRef<SZQDialog> Dialog = MakeDialog(&Runtime, DialogSpec(TEXT("t"), Buttons), Case.Theme);
		// The space is wide enough not to narrow the dialog, so the theme's width alone decides.
		Step(*Dialog, 0.05f, FVector2D(1920.0, 1080.0));
		EXPECT_EQ(Dialog->GetPadding(), FMargin(40.0f, 36.0f, 40.0f, 36.0f)) << "40 at the sides";
		EXPECT_EQ(Dialog->MustStackButtons(), Case.bStacked);
		const float Row = float(Dialog->GetButtonRowSize().Y);
		// A row is 52 high, with 12 between stacked rows and 12 more once. Two stacked buttons
		// make 104 + 12 + 12 = 128, three make 156 + 24 + 12 = 192, and a single row 52 + 12 = 64.
		EXPECT_FLOAT_EQ(Row, Case.bStacked ? float(Case.Buttons) * 52.0f + float(Case.Buttons - 1) * 12.0f + 12.0f : 64.0f);
	}
}

TEST_F(FDialogTest, OpeningAndClosingAnimateAndChainTheirCompletions)
{
	FZQRuntime& Runtime = StartDialogGame();
	const TSharedRef<SZQDialog> Dialog = MakeDialog(&Runtime, DialogSpec(TEXT("t"), {}));
	EXPECT_FLOAT_EQ(Dialog->GetOpenT(), 1.0f) << "a dialog built shows fully open";
	// Starts again from closed. Without this call the dialog is already fully open and nothing
	// moves.
	Dialog->StartOpening();
	Step(*Dialog, 0.05f);
	// One step of 0.05 s is a quarter of the theme's 200 ms. The value is plain progress in time,
	// without the theme's out_cubic curve.
	EXPECT_NEAR(Dialog->GetOpenT(), 0.25f, 1e-4f);
	// The transform is optional, so an identity stands in when none is set.
	const FSlateRenderTransform Early = Dialog->GetRootBox()->GetRenderTransform().Get(FSlateRenderTransform());
	EXPECT_GT(Early.GetTranslation().Y, 1.0) << "the box rises into place";
	Run(*Dialog, 0.2f);
	EXPECT_FLOAT_EQ(Dialog->GetOpenT(), 1.0f);
	EXPECT_NEAR(Dialog->GetRootBox()->GetRenderOpacity(), 1.0f, 1e-4f);

	TArray<int32> Done;
	Dialog->Close([&Done] { Done.Add(1); });
	Step(*Dialog, 0.05f);
	// The second call arrives while the first is still running. It must not restart the closing or
	// replace the first completion, only add its own behind it.
	Dialog->Close([&Done] { Done.Add(2); });
	EXPECT_TRUE(Dialog->IsClosing());
	Run(*Dialog, 0.2f);
	EXPECT_EQ(Done, TArray<int32>({1, 2})) << "both run, the first first, once each";
	EXPECT_NEAR(Dialog->GetRootBox()->GetRenderOpacity(), 0.0f, 1e-4f);
	// More time after the end must not run the completions again.
	Run(*Dialog, 0.2f);
	EXPECT_EQ(Done.Num(), 2);
	EXPECT_FALSE(Dialog->Cancel()) << "a closing dialog is not cancelled";
	EXPECT_TRUE(Answers.IsEmpty());

	// The fact is set before the next dialog is built, so that dialog has reduced motion from its
	// first frame.
	Runtime.SetFactValue(TEXT("access.reduce_motion"), zq::Value::FromBool(true));
	const TSharedRef<SZQDialog> Calm = MakeDialog(&Runtime, DialogSpec(TEXT("t"), {}));
	EXPECT_TRUE(Calm->IsReduceMotion());
	// With no distance and a scale of 1, the opening neither slides nor grows.
	EXPECT_FLOAT_EQ(Calm->GetOpenDistance(), 0.0f);
	EXPECT_FLOAT_EQ(Calm->GetOpenScale(), 1.0f);
	Calm->StartOpening();
	Step(*Calm, 0.05f);
	EXPECT_NEAR(Calm->GetRootBox()->GetRenderTransform().Get(FSlateRenderTransform()).GetTranslation().Y, 0.0, 1e-6) << "no slide";
	// The second step brings the time to 0.1 s. The theme's 200 ms would be only half done by
	// then, so the reduced length is in force.
	Step(*Calm, 0.05f);
	EXPECT_FLOAT_EQ(Calm->GetOpenT(), 1.0f) << "open in at most 0.1 s";
}

TEST_F(FDialogTest, ItAnswersOnceAndCancelAfterAnAnswerDoesNothing)
{
	FZQRuntime& Runtime = StartDialogGame();
	FTavroDialogSpec Spec = DialogSpec(TEXT("t"), {DialogButton(TEXT("a"), TEXT("A")), DialogButton(TEXT("b"), TEXT("B"))});
	// Names the first button, so that the answer cannot be confused with the last one, which
	// stands in for an unset cancel.
	Spec.CancelButton = TEXT("a");
	const TSharedRef<SZQDialog> Dialog = MakeDialog(&Runtime, Spec);
	// Returns true because it gave the answer. The second Cancel, the press and the direct Answer
	// that follow all come too late, so a single answer is recorded.
	EXPECT_TRUE(Dialog->Cancel());
	EXPECT_FALSE(Dialog->Cancel());
	Dialog->PressButton(1);
	Dialog->Answer(TEXT("b"));
	EXPECT_EQ(Answers, TArray<FString>({TEXT("a")}));
	EXPECT_TRUE(Dialog->IsAnswered());
}

TEST_F(FDialogTest, KeysAndTheStickMoveTheFocusAcceptAndCancel)
{
	FZQRuntime& Runtime = StartDialogGame();
	// No default and nothing destructive, so the focus starts on index 0 and each expected index
	// below is one move from there.
	const FTavroDialogSpec Spec = DialogSpec(TEXT("t"), {DialogButton(TEXT("a"), TEXT("A")), DialogButton(TEXT("b"), TEXT("B")), DialogButton(TEXT("c"), TEXT("C"))});
	struct FCase
	{
		const char* Name;
		FKeyEvent Event;
		bool bHandled;
		int32 Focused;
		const TCHAR* Answer;
	};
	const FCase Cases[] = {
		{"Right", DialogKey(EKeys::Right), true, 1, nullptr},
		{"Down", DialogKey(EKeys::Down), true, 1, nullptr},
		{"Tab", DialogKey(EKeys::Tab), true, 1, nullptr},
		{"Shift+Tab wraps back", DialogKey(EKeys::Tab, 0, true), true, 2, nullptr},
		{"Left wraps", DialogKey(EKeys::Left), true, 2, nullptr},
		{"pad up", DialogKey(EKeys::Gamepad_DPad_Up), true, 2, nullptr},
		{"Enter presses the focused one", DialogKey(EKeys::Enter), true, 0, TEXT("a")},
		{"Escape cancels with the last button", DialogKey(EKeys::Escape), true, 0, TEXT("c")},
		{"any other key is swallowed", DialogKey(EKeys::E), true, 0, nullptr},
		{"Alt leaves it to the game", DialogKey(EKeys::Enter, 0, false, true), false, 0, nullptr},
		{"another user", DialogKey(EKeys::Enter, 1), false, 0, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Answers.Reset();
		// A new dialog for each case, since an answered one takes no more keys. It belongs to user
		// 0, so the Enter of user 1 is left unhandled.
		const TSharedRef<SZQDialog> Dialog = MakeDialog(&Runtime, Spec, TEXT("dialogs"), 0);
		EXPECT_EQ(Dialog->OnKeyDown(FGeometry(), Case.Event).IsEventHandled(), Case.bHandled);
		EXPECT_EQ(Dialog->GetFocusedButton(), Case.Focused);
		EXPECT_EQ(Answers, Case.Answer ? TArray<FString>({Case.Answer}) : TArray<FString>());
		if (Case.Answer)
		{
			EXPECT_FALSE(Dialog->OnKeyDown(FGeometry(), DialogKey(EKeys::Enter)).IsEventHandled()) << "an answered dialog takes no keys";
		}
	}

	// The axis checks need a single dialog all the way through, because the stick's state carries
	// over from one event to the next.
	const TSharedRef<SZQDialog> Dialog = MakeDialog(&Runtime, Spec);
	const auto Axis = [&Dialog](const FKey& Key, float Value) {
		return Dialog->OnAnalogValueChanged(FGeometry(), FAnalogInputEvent(Key, FModifierKeysState(), 0, false, 0, 0, Value)).IsEventHandled();
	};
	EXPECT_TRUE(Axis(EKeys::Gamepad_LeftX, 0.8f));
	EXPECT_EQ(Dialog->GetFocusedButton(), 1);
	EXPECT_TRUE(Axis(EKeys::Gamepad_LeftX, 0.9f));
	EXPECT_EQ(Dialog->GetFocusedButton(), 1) << "a held stick moves once";
	// Back near the centre, the stick counts as released, and the next push can move the focus
	// again.
	Axis(EKeys::Gamepad_LeftX, 0.1f);
	// A positive Y is up, which goes from index 1 back to 0.
	Axis(EKeys::Gamepad_LeftY, 0.7f);
	EXPECT_EQ(Dialog->GetFocusedButton(), 0) << "up moves back";
	// Method 2 is the gamepad, as in the test of the starting input method. The stick events alone
	// switched the dialog to it.
	EXPECT_EQ(Dialog->GetDeviceTracker().Method, 2);
	EXPECT_EQ(Dialog->OnCursorQuery(FGeometry(), FPointerEvent()).GetCursorType(), EMouseCursor::None) << "no cursor on a gamepad";
}

TEST_F(FDialogTest, APressAndReleaseOnOneButtonAnswersItAndADragOffDoesNot)
{
	FZQRuntime& Runtime = StartDialogGame();
	const TSharedRef<SZQDialog> Dialog = MakeDialog(&Runtime, DialogSpec(TEXT("t"), {DialogButton(TEXT("a"), TEXT("A")), DialogButton(TEXT("b"), TEXT("B"))}));
	// Hit tests use the rectangles recorded by painting, so the dialog has to be rendered before
	// the pointer can find a button.
	Render(*Dialog);
	ASSERT_TRUE(Dialog->GetButtonRects()[1].bValid);
	const FVector2D A = ButtonCentre(*Dialog, 0);
	const FVector2D B = ButtonCentre(*Dialog, 1);
	EXPECT_EQ(Dialog->HitTestButton(A), 0);
	EXPECT_EQ(Dialog->HitTestButton(B), 1);
	// A point near the screen's corner lies on no button and gives -1.
	EXPECT_EQ(Dialog->HitTestButton(FVector2D(2.0, 2.0)), -1);
	// One event serves for press, release and wheel. The position is what differs between the
	// calls.
	const auto Press = [](const FVector2D& At) { return FPointerEvent(0, At, At, TSet<FKey>(), EKeys::LeftMouseButton, 0.0f, FModifierKeysState()); };
	// The press alone takes the focus and marks the button as pressed. The answer waits for the
	// release.
	EXPECT_TRUE(Dialog->OnMouseButtonDown(FGeometry(), Press(B)).IsEventHandled());
	EXPECT_EQ(Dialog->GetPressedButton(), 1);
	EXPECT_EQ(Dialog->GetFocusedButton(), 1);
	// The press was on B and the release is on A, so neither button is answered and the dialog
	// stays open for the next press.
	Dialog->OnMouseButtonUp(FGeometry(), Press(A));
	EXPECT_TRUE(Answers.IsEmpty()) << "released elsewhere";
	EXPECT_TRUE(Dialog->OnMouseWheel(FGeometry(), Press(A)).IsEventHandled()) << "the wheel never reaches what lies below";
	Dialog->OnMouseButtonDown(FGeometry(), Press(A));
	Dialog->OnMouseButtonUp(FGeometry(), Press(A));
	EXPECT_EQ(Answers, TArray<FString>({TEXT("a")}));
	EXPECT_FALSE(Dialog->OnMouseButtonDown(FGeometry(), Press(B)).IsEventHandled()) << "answered";
}

TEST_F(FDialogTest, ABadSpecStillShowsAUsableDialogThatAnswersOnce)
{
	FZQRuntime& Runtime = StartDialogGame();
	TArray<FTavroDialogButton> Many;
	for (int32 Index = 0; Index < 20; ++Index)
	{
		Many.Add(DialogButton(nullptr, TEXT("")));
	}
	const float Timeouts[] = {-5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
	for (const float Timeout : Timeouts)
	{
		SCOPED_TRACE(Timeout);
		Answers.Reset();
		FTavroDialogSpec Spec;
		Spec.Buttons = Many;
		Spec.TimeoutSeconds = Timeout;
		const TSharedRef<SZQDialog> Dialog = MakeDialog(&Runtime, Spec);
		// The twenty buttons are cut to three, the same as when the spec is normalized on its own.
		EXPECT_EQ(Dialog->GetButtons().Num(), 3);
		EXPECT_FALSE(Dialog->HasIndicator()) << "no countdown";
		// The spec has no message, so its block takes no space.
		EXPECT_TRUE(Dialog->GetMessageBlock()->GetVisibility() == EVisibility::Collapsed);
		const StandIn::FRenderedImage Image = Render(*Dialog);
		EXPECT_TRUE(Dialog->GetButtonRects()[2].bValid);
		// A bad timeout must not count as one that has run out, so a second passes without an
		// answer.
		Run(*Dialog, 1.0f);
		EXPECT_TRUE(Answers.IsEmpty());
		// Enter answers with the focused first button, and the Escape after it finds the dialog
		// already answered.
		Dialog->OnKeyDown(FGeometry(), DialogKey(EKeys::Enter));
		Dialog->OnKeyDown(FGeometry(), DialogKey(EKeys::Escape));
		EXPECT_EQ(Answers, TArray<FString>({TEXT("button1")}));
	}
}

TEST_F(FDialogTest, PicturesOfThreeButtonsAndOfStackedOnesShowTheFocusAndTheRing)
{
	FZQRuntime& Runtime = StartDialogGame();
	FTavroDialogSpec Three = DialogSpec(TEXT("Apply your changes?"),
		{DialogButton(TEXT("apply"), TEXT("Apply"), ETavroDialogButtonStyle::Primary), DialogButton(TEXT("discard"), TEXT("Discard"), ETavroDialogButtonStyle::Destructive),
			DialogButton(TEXT("stay"), TEXT("Stay"))},
		10.0f);
	// Stay is the last button and not the first safe one, so the focus on it comes from this
	// default.
	Three.DefaultButton = TEXT("stay");
	const TSharedRef<SZQDialog> Dialog = MakeDialog(&Runtime, Three);
	// Together with the one step inside Render this makes 2.55 s, which leaves 7.45 of the 10.
	Run(*Dialog, 2.5f);
	const StandIn::FRenderedImage Image = Render(*Dialog);
	EXPECT_TRUE(WriteDialogPicture(Image, "dialog-three-buttons"));
	ASSERT_EQ(Dialog->GetFocusedButton(), 2);

	// The focused Stay holds the focus colour, Apply its primary colour.
	const FVector2D Stay = ButtonCentre(*Dialog, 2);
	const FZQDialogButtonRect& StayRect = Dialog->GetButtonRects()[2];
	// Six units in from the corner is past the outline of the focus and still within the button's
	// padding of 10 and 24, so the pixel shows the bare background and not the label.
	const FVector2D StayEdge = Dialog->GetButtonRowPaint()->GetPaintedGeometry().LocalToAbsolute(FVector2D(StayRect.Left + 6.0f, StayRect.Top + 6.0f));
	EXPECT_EQ(Image.GetPixel(int32(StayEdge.X), int32(StayEdge.Y)), FColor(0xE0, 0xA0, 0x00));
	const FZQDialogButtonRect& ApplyRect = Dialog->GetButtonRects()[0];
	const FVector2D ApplyEdge = Dialog->GetButtonRowPaint()->GetPaintedGeometry().LocalToAbsolute(FVector2D(ApplyRect.Left + 6.0f, ApplyRect.Top + 6.0f));
	// Apply is not focused, so it shows the primary background and not the focus colour.
	EXPECT_EQ(Image.GetPixel(int32(ApplyEdge.X), int32(ApplyEdge.Y)), FColor(0x20, 0x40, 0xA0));
	EXPECT_GT(Stay.X, ButtonCentre(*Dialog, 1).X);

	// The ring's arc covers the time left (7.45 of 10 s after the frames run) within one segment:
	// the accent shows a little before the arc's end and not a little after it.
	const TSharedPtr<SZQPaintBox> Indicator = Dialog->GetIndicatorPaint();
	ASSERT_TRUE(Indicator.IsValid() && Indicator->HasPainted());
	// About 0.745 of a turn after the 7.45 s that are left.
	const float Fraction = Dialog->GetSecondsLeft() / 10.0f;
	const FGeometry& Cell = Indicator->GetPaintedGeometry();
	EXPECT_EQ(Cell.GetLocalSize(), FVector2D(64.0, 64.0)) << "the theme's ring size";
	const FVector2D RingCentre = Cell.LocalToAbsolute(FVector2D(32.0, 32.0));
	// Half the 64 of the cell, less 4, which puts the samples on the stroke of width 6 and not on
	// its outer edge.
	const float Radius = 32.0f - 4.0f;
	const auto ArcPixel = [&](float Turn) {
		// A turn of 0 is the top and the angle grows clockwise. The cosine is negated because Y
		// grows downwards on the screen, so a quarter turn lands at the right.
		const float Angle = 2.0f * PI * Turn;
		const FVector2D At = RingCentre + FVector2D(FMath::Sin(Angle), -FMath::Cos(Angle)) * Radius;
		return Image.GetPixel(int32(std::lround(At.X)), int32(std::lround(At.Y)));
	};
	const FColor Accent(0x20, 0xC0, 0xFF);
	// The checks stay two segments away from the arc's end, at about 0.714 and 0.776 of a turn, so
	// the coarseness of the arc cannot decide them.
	const float Segment = 1.0f / 64.0f;
	EXPECT_EQ(ArcPixel(0.02f), Accent) << "the arc starts at the top";
	EXPECT_EQ(ArcPixel(Fraction - 2.0f * Segment), Accent);
	EXPECT_NE(ArcPixel(Fraction + 2.0f * Segment), Accent) << "the track past the arc is faint";

	// The dim darkens the grey screen by its alpha of 0.6.
	const FColor Corner = Image.GetPixel(4, 4);
	// The mid-grey is converted to its stored value of about 188 before the dim is applied, and
	// 0.4 of that is about 75. The tolerance of 2 allows for rounding.
	EXPECT_NEAR(Corner.R, FLinearColor(0.5f, 0.5f, 0.5f).ToFColor(true).R * 0.4, 2.0);

	FTavroDialogSpec Stacked = DialogSpec(TEXT("Restore the default bindings of this device?"),
		{DialogButton(TEXT("reset"), TEXT("Reset every binding"), ETavroDialogButtonStyle::Destructive), DialogButton(TEXT("cancel"), TEXT("Cancel"))});
	const TSharedRef<SZQDialog> Tall = MakeDialog(&Runtime, Stacked, TEXT("narrow"));
	// Whether the buttons stack depends on the space, so the dialog gets one tick before it is
	// asked.
	Step(*Tall, 0.05f, FVector2D(1280.0, 720.0));
	ASSERT_TRUE(Tall->MustStackButtons());
	const StandIn::FRenderedImage TallImage = Render(*Tall);
	EXPECT_TRUE(WriteDialogPicture(TallImage, "dialog-stacked-buttons"));
	const TArray<FZQDialogButtonRect>& Rects = Tall->GetButtonRects();
	// Stacked buttons share their left edge and differ only in height on the screen.
	EXPECT_FLOAT_EQ(Rects[0].Left, Rects[1].Left);
	EXPECT_FLOAT_EQ(Rects[1].Top - Rects[0].Bottom, 12.0f) << "12 between stacked rows";
	EXPECT_EQ(Tall->GetFocusedButton(), 1) << "Cancel, not the destructive Reset";
}

TEST_F(FDialogTest, TheStartingInputMethodFollowsThePlayersFactsAndTheSlateUser)
{
	FZQRuntime& Runtime = StartDialogGame();
	// The cases for user 0 rely on the facts of this player.
	ULocalPlayer* const Player = GetLocalPlayer(0);
	struct FCase
	{
		const char* Name;
		// The player's facts input.gamepad and input.keyboard, and the dialog's Slate user.
		bool bGamepad;
		// Counts only while the gamepad's fact is false, as the third case shows.
		bool bKeyboard;
		int32 User;
		// 0 is the mouse, 1 the keyboard and 2 the gamepad.
		uint8 Method;
	};
	const FCase Cases[] = {
		{"nothing known: the mouse", false, false, 0, 0},
		{"the keyboard", false, true, 0, 1},
		{"the gamepad over the keyboard", true, true, 0, 2},
		{"any user: the shared facts", false, false, -1, 0},
		{"a Slate user that is neither the keyboard's nor the mouse's", false, false, 3, 2},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Facts last from one case to the next, so each case sets all four, the player's and the
		// shared ones.
		Runtime.SetPlayerFact(Player, TEXT("input.gamepad"), zq::Value::FromBool(Case.bGamepad));
		Runtime.SetPlayerFact(Player, TEXT("input.keyboard"), zq::Value::FromBool(Case.bKeyboard));
		Runtime.SetFactValue(TEXT("input.gamepad"), zq::Value::FromBool(Case.bGamepad));
		Runtime.SetFactValue(TEXT("input.keyboard"), zq::Value::FromBool(Case.bKeyboard));
		// The static lookup and a newly built dialog must agree on the method. User 3 gives the
		// gamepad although both facts are false.
		EXPECT_EQ(SZQDialog::GetPromptWording(&Runtime, Case.User), Case.Method);
		EXPECT_EQ(MakeDialog(&Runtime, DialogSpec(TEXT("t"), {}), TEXT("dialogs"), Case.User)->GetDeviceTracker().Method, Case.Method);
	}
	EXPECT_EQ(SZQDialog::GetPromptWording(nullptr, 0), 0) << "without a runtime";
}
