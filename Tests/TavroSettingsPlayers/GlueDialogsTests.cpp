// The UI glue and the Blueprint library answered through a player's real dialog queue and toast
// stack: the keep-display dialog and its answers, action confirmations with their result toasts,
// a dialog answered before it was recorded, the library's toast and dialog functions, closing the
// settings screen by kind, and a picture of the keep-display dialog (pictures/players).
#include "TavroSettingsLibrary.h"
#include "PlayersTest.h"
#include "Screens/ZQDialogScreen.h"
#include "UI/SZQDialog.h"
#include "UI/SZQToastStack.h"
#include "Rendering/DrawElements.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "UI/SZQPaintBox.h"
#include "UI/ZQUI.h"
#include "Widgets/SWindow.h"

#include <filesystem>

namespace
{
	const char* const GlueRecipe = R"(page disp "Display" {
  slider size "Size" {
    range 0 .. 1
    default 0.25
    apply confirm
  }
  slider gamma "Gamma" {
    range 0 .. 1
    default 0.5
  }
  button wipe "Wipe" {
    action reset_page
    confirm "Reset this page?"
    desc "Every value of the page goes back to its default."
  }
  button apply_now "Apply" {
    action apply
  }
}
)";

	FTavroSettingsValue GlueNumber(double Value)
	{
		FTavroSettingsValue Out;
		Out.Type = ETavroSettingsValueType::Number;
		Out.Number = Value;
		return Out;
	}
}

class FGlueDialogsTest : public FPlayersTest
{
protected:
	void TearDown() override
	{
		ZQUI::GetKeepDisplayState().Reset();
		FPlayersTest::TearDown();
	}

	static double Value(FZQRuntime& Runtime, const char* Id) { return Runtime.GetSettingValue(std::string(Id))->ToNumber(); }
	static bool IsWaiting(FZQRuntime& Runtime) { return Runtime.GetDisplayConfirmation().bWaiting; }

	// The dialog screen on top of the player's stack; null when the top is no dialog.
	FZQDialogScreen* ShownDialog(int32 PlayerIndex = 0) const
	{
		const TArray<TSharedRef<FZQScreenEntry>>& Entries = Screens(PlayerIndex).GetEntries();
		if (Entries.Num() == 0 || Entries.Last()->Kind != ETavroScreen::Dialog)
		{
			return nullptr;
		}
		return static_cast<FZQDialogScreen*>(Entries.Last()->Screen.Get());
	}

	// "<title> [<id>:<label>/<style> ...] cancel=<id> timeout=<id>", or "none"; ids in lower case, as
	// names keep the letter case they were first made with.
	std::string DescribeDialog(int32 PlayerIndex = 0) const
	{
		const FZQDialogScreen* Shown = ShownDialog(PlayerIndex);
		if (!Shown)
		{
			return "none";
		}
		const SZQDialog& Dialog = *Shown->GetDialog();
		TArray<FString> Parts;
		for (const FTavroDialogButton& Button : Dialog.GetButtons())
		{
			Parts.Add(FString::Printf(TEXT("%s:%s/%d"), *Button.Id.ToString().ToLower(), *Button.Label.ToString(), int32(Button.Style)));
		}
		return PlayersTest::U8(FString::Printf(TEXT("%s [%s] cancel=%s timeout=%s"), *Dialog.GetTitle().ToString(), *FString::Join(Parts, TEXT(" ")),
			*Dialog.GetCancelButton().ToString().ToLower(), *Dialog.GetTimeoutButton().ToString().ToLower()));
	}

	// The messages of the player's toasts, shown and waiting.
	std::string DescribeToasts(int32 PlayerIndex = 0) const
	{
		const TSharedPtr<SZQScreenHost> Host = Screens(PlayerIndex).GetHost();
		const SZQToastStack* Stack = Host ? Host->GetToastStack() : nullptr;
		if (!Stack)
		{
			return "";
		}
		TArray<FString> Parts;
		for (const TSharedPtr<FZQToastEntry>& Toast : Stack->GetLive())
		{
			Parts.Add(Toast->Message.ToString());
		}
		for (const TSharedPtr<FZQToastEntry>& Toast : Stack->GetQueue())
		{
			Parts.Add(Toast->Message.ToString());
		}
		return PlayersTest::U8(FString::Join(Parts, TEXT(", ")));
	}

	// A Confirm change from a UMG-like caller, after the previous one was kept.
	void ChangeSize(FZQRuntime& Runtime, double To)
	{
		ASSERT_TRUE(ZQUI::SetValueWithConfirmation(&Runtime, TEXT("disp.size"), GlueNumber(To), GetLocalPlayer(0)));
	}
};

TEST_F(FGlueDialogsTest, TheKeepDisplayDialogAsksAndItsAnswersKeepOrRevertOnce)
{
	struct FCase
	{
		const char* Name;
		TFunction<void(FZQRuntime&)> Answer;
		double SizeAfter;
	};
	const FCase Cases[] = {
		{"Keep", [this](FZQRuntime&) { ShownDialog()->GetDialog()->PressButton(0); }, 0.75},
		{"Revert", [this](FZQRuntime&) { ShownDialog()->GetDialog()->PressButton(1); }, 0.25},
		{"Escape", [this](FZQRuntime&) { Screens().HandleBack(-1); }, 0.25},
		// The runtime's own countdown reverts; the dialog then closes without a second revert.
		{"the countdown", [this](FZQRuntime& Runtime) { AdvanceTime(Runtime.GetDisplayConfirmation().SecondsLeft + 1.5); }, 0.25},
		// Keep pressed in the settings menu: the dialog goes, nothing is reverted.
		{"Keep in the menu", [](FZQRuntime& Runtime) { Runtime.KeepDisplayChanges(); }, 0.75},
		// The library closes the player's dialogs: the cancel answer reverts.
		{"CloseDialogs", [this](FZQRuntime&) { UTavroSettingsLibrary::CloseDialogs(GetLocalPlayer(0), GetPlayerController(0)); }, 0.25},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FZQRuntime& Runtime = StartGameWithRecipe(1, GlueRecipe);
		ChangeSize(Runtime, 0.75);
		ASSERT_TRUE(IsWaiting(Runtime));
		EXPECT_EQ(DescribeDialog(), "Keep these display settings? [keep:Keep/1 revert:Revert/0] cancel=revert timeout=revert");
		const FZQKeepDisplayState& State = ZQUI::GetKeepDisplayState();
		ASSERT_NE(State.DialogId, -1);
		EXPECT_TRUE(Subsystem().IsDialogOpen(State.DialogId));
		EXPECT_NEAR(ShownDialog()->GetDialog()->GetShownSeconds(), FMath::Max(Runtime.GetDisplayConfirmation().SecondsLeft, 1.0f), 0.05f);

		Case.Answer(Runtime);
		Tick();
		EXPECT_FALSE(IsWaiting(Runtime));
		EXPECT_DOUBLE_EQ(Value(Runtime, "disp.size"), Case.SizeAfter);
		EXPECT_EQ(DescribeDialog(), "none");
		EXPECT_EQ(State.DialogId, -1);
		// Nothing answers twice: a later value stays.
		ASSERT_TRUE(ZQUI::SetValueWithConfirmation(&Runtime, TEXT("disp.gamma"), GlueNumber(0.875), GetLocalPlayer(0)));
		TickFrames(120);
		EXPECT_DOUBLE_EQ(Value(Runtime, "disp.size"), Case.SizeAfter);
		EXPECT_DOUBLE_EQ(Value(Runtime, "disp.gamma"), 0.875);
		StopGame();
	}
}

TEST_F(FGlueDialogsTest, ADialogAnsweredBeforeItIsRecordedDoesNotBlockTheNextChange)
{
	GetMutableDefault<UTavroSettingsProjectSettings>()->ScreenPresenterClass = UPlayersTestPresenter::StaticClass();
	FZQRuntime& Runtime = StartGameWithRecipe(1, GlueRecipe);
	// The project's presenter answers Keep as it is handed the dialog, inside ShowDialog.
	UPlayersTestPresenter::OnPresent = [this]() {
		const TArray<FZQOpenDialog>& Open = Subsystem().GetDialogQueue()->GetOpen();
		ASSERT_EQ(Open.Num(), 1);
		Subsystem().FinishDialog(Open[0].Id, TEXT("keep"));
	};
	ChangeSize(Runtime, 0.75);
	EXPECT_FALSE(IsWaiting(Runtime));
	EXPECT_DOUBLE_EQ(Value(Runtime, "disp.size"), 0.75);
	EXPECT_EQ(ZQUI::GetKeepDisplayState().DialogId, -1);
	EXPECT_FALSE(ZQUI::GetKeepDisplayState().ValuesChangedHandle.IsValid());

	// The next Confirm change asks again, now through a dialog that stays.
	UPlayersTestPresenter::OnPresent = nullptr;
	ChangeSize(Runtime, 0.5);
	ASSERT_TRUE(IsWaiting(Runtime));
	const int32 Recorded = ZQUI::GetKeepDisplayState().DialogId;
	ASSERT_NE(Recorded, -1);
	EXPECT_TRUE(Subsystem().IsDialogOpen(Recorded));
	// A record whose dialog the queue no longer holds does not block either.
	Subsystem().GetDialogQueue()->Finish(Recorded, NAME_None, ETavroScreenCloseReason::Code);
	Runtime.RevertDisplayChanges();
	ChangeSize(Runtime, 0.625);
	EXPECT_NE(ZQUI::GetKeepDisplayState().DialogId, Recorded);
	EXPECT_TRUE(Subsystem().IsDialogOpen(ZQUI::GetKeepDisplayState().DialogId));
	UPlayersTestPresenter::Widgets.Reset();
}

TEST_F(FGlueDialogsTest, ActionsAskTheirConfirmationAndShowTheirResultToast)
{
	struct FCase
	{
		const char* Name;
		const TCHAR* Setting;
		// -1: no dialog; else the button pressed.
		int32 Press;
		const char* Dialog;
		double GammaAfter;
		const char* Toasts;
	};
	const FCase Cases[] = {
		{"reset_page confirmed", TEXT("disp.wipe"), 0, "Reset this page? [confirm:Confirm/2 cancel:Cancel/0] cancel=cancel timeout=cancel", 0.5, "Defaults restored"},
		{"reset_page cancelled", TEXT("disp.wipe"), 1, "Reset this page? [confirm:Confirm/2 cancel:Cancel/0] cancel=cancel timeout=cancel", 0.875, ""},
		{"apply at once", TEXT("disp.apply_now"), -1, "none", 0.875, "Settings applied"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FZQRuntime& Runtime = StartGameWithRecipe(1, GlueRecipe);
		ASSERT_TRUE(ZQUI::SetValueWithConfirmation(&Runtime, TEXT("disp.gamma"), GlueNumber(0.875), GetLocalPlayer(0)));
		ZQUI::RunActionWithConfirmation(&Runtime, Case.Setting, GetLocalPlayer(0));
		EXPECT_EQ(DescribeDialog(), Case.Dialog);
		if (Case.Press >= 0)
		{
			ASSERT_NE(ShownDialog(), nullptr);
			// The safe answer is the one focused first.
			EXPECT_EQ(ShownDialog()->GetDialog()->GetFocusedButton(), 1);
			EXPECT_DOUBLE_EQ(Value(Runtime, "disp.gamma"), 0.875) << "nothing runs before the answer";
			ShownDialog()->GetDialog()->PressButton(Case.Press);
			Tick();
		}
		EXPECT_EQ(DescribeDialog(), "none");
		EXPECT_DOUBLE_EQ(Value(Runtime, "disp.gamma"), Case.GammaAfter);
		EXPECT_EQ(DescribeToasts(), Case.Toasts);
		StopGame();
	}
}

TEST_F(FGlueDialogsTest, TheLibrarysToastsReachThePlayersToastStack)
{
	StartGameWithRecipe(2, GlueRecipe);
	struct FCase
	{
		int32 Player;
		const TCHAR* Message;
		float Duration;
		float Expected;
	};
	// A negative duration is the stack's default.
	const FCase Cases[] = {{0, TEXT("Saved"), 2.5f, 2.5f}, {1, TEXT("Second"), -3.0f, 0.0f}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Player);
		UTavroSettingsLibrary::ShowToast(GetLocalPlayer(Case.Player), FText::FromString(Case.Message), ETavroToastKind::Warning, Case.Duration, GetPlayerController(Case.Player));
		EXPECT_EQ(DescribeToasts(Case.Player), PlayersTest::U8(Case.Message));
		const SZQToastStack* Stack = Screens(Case.Player).GetHost()->GetToastStack();
		const TSharedPtr<FZQToastEntry>& Toast = Stack->GetLive().Num() > 0 ? Stack->GetLive()[0] : Stack->GetQueue()[0];
		EXPECT_EQ(Toast->Kind, uint8(ETavroToastKind::Warning));
		EXPECT_EQ(Toast->Duration, Case.Expected);
	}
	EXPECT_EQ(DescribeToasts(0), "Saved") << "each player's toast stays its own";
}

TEST_F(FGlueDialogsTest, CloseSettingsMenuClosesTheNewestSettingsScreenAndTheScreensAboveItButNotDialogs)
{
	StartGameWithRecipe(2, GlueRecipe);
	Push(0, ETavroScreen::MainMenu, TEXT("main"));
	Push(0, ETavroScreen::Settings, TEXT("settings"));
	Push(0, ETavroScreen::PauseMenu, TEXT("above"));
	Push(0, ETavroScreen::Dialog, TEXT("ask"));
	Push(1, ETavroScreen::Settings, TEXT("other"));
	UPlayersTestRecorder* First = RecordScreens(0);
	UPlayersTestRecorder* Second = RecordScreens(1);
	struct FStep
	{
		const char* Name;
		TFunction<void()> Call;
		const char* FirstStack;
		const char* SecondStack;
		const char* FirstClosed;
		const char* SecondClosed;
	};
	const FStep Steps[] = {
		{"the second player's", [this] { UTavroSettingsLibrary::CloseSettingsMenu(GetLocalPlayer(1), GetPlayerController(1)); }, "main settings above ask", "", "", "closed Settings Code"},
		{"the first player's", [this] { UTavroSettingsLibrary::CloseSettingsMenu(GetLocalPlayer(0), GetPlayerController(0)); }, "main ask", "",
			"closed PauseMenu Code, closed Settings Code", ""},
		{"none open", [this] { UTavroSettingsLibrary::CloseSettingsMenu(GetLocalPlayer(0), GetPlayerController(0)); }, "main ask", "", "", ""},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		Step.Call();
		EXPECT_EQ(DescribeNames(0), Step.FirstStack);
		EXPECT_EQ(DescribeNames(1), Step.SecondStack);
		EXPECT_EQ(Take(First->Lines), Step.FirstClosed);
		EXPECT_EQ(Take(Second->Lines), Step.SecondClosed);
	}
	// Before any world there is nothing to close.
	StopGame();
	UTavroSettingsLibrary::CloseSettingsMenu(nullptr, nullptr);
}

TEST_F(FGlueDialogsTest, TheKeepDisplayDialogOpenedThroughTheGlueDrawsItsCountdownAndItsFocusedRevert)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, GlueRecipe);
	// A test frame under the dialog: the game's own screen of one colour.
	const FLinearColor Frame(0.18f, 0.32f, 0.24f, 1.0f);
	ASSERT_TRUE(Push(0, ETavroScreen::PauseMenu, TEXT("frame"), false, Frame).IsValid());
	ChangeSize(Runtime, 0.75);
	ASSERT_NE(ShownDialog(), nullptr);
	TickFrames(30);
	const TSharedPtr<SWindow> Window = GetViewportClient()->GetWindow();
	ASSERT_TRUE(Window.IsValid());
	const FVector2D Size(960.0, 540.0);
	FSlateWindowElementList Elements;
	StandIn::LayOutAndPaint(*Window, Size, 1.0f, Elements);
	StandIn::FRenderOptions Options;
	Options.ClearColor = FLinearColor::Black;
	StandIn::FRenderedImage Image;
	ASSERT_TRUE(StandIn::RenderFrame(Elements, int32(Size.X), int32(Size.Y), Options, Image));
	const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "players";
	std::filesystem::create_directories(Folder);
	EXPECT_TRUE(StandIn::WritePng(FString(UTF8_TO_TCHAR((Folder / "keep-display-dialog.png").string().c_str())), Image.Width, Image.Height, Image.Pixels));

	const SZQDialog& Dialog = *ShownDialog()->GetDialog();
	// The pixels of a painted box's rectangle: their spread of brightness and their mean colour.
	struct FArea
	{
		int32 Darkest = 255;
		int32 Brightest = 0;
		FLinearColor Mean = FLinearColor::Transparent;
	};
	const FVector2D Origin = Window->GetPositionInScreen();
	const auto Sample = [&Image, &Origin](const FGeometry& Geometry, const FVector2f& TopLeft, const FVector2f& BottomRight) {
		const FVector2D A = Geometry.LocalToAbsolute(FVector2D(TopLeft)) - Origin;
		const FVector2D B = Geometry.LocalToAbsolute(FVector2D(BottomRight)) - Origin;
		FArea Area;
		int32 Count = 0;
		for (int32 Y = FMath::CeilToInt(A.Y) + 1; Y < FMath::FloorToInt(B.Y) - 1; ++Y)
		{
			for (int32 X = FMath::CeilToInt(A.X) + 1; X < FMath::FloorToInt(B.X) - 1; ++X)
			{
				const FColor Pixel = Image.GetPixel(FMath::Clamp(X, 0, Image.Width - 1), FMath::Clamp(Y, 0, Image.Height - 1));
				Area.Darkest = FMath::Min(Area.Darkest, int32(Pixel.G));
				Area.Brightest = FMath::Max(Area.Brightest, int32(Pixel.G));
				Area.Mean += FLinearColor(Pixel.R, Pixel.G, Pixel.B, 0.0f);
				++Count;
			}
		}
		Area.Mean = Area.Mean * (1.0f / float(FMath::Max(Count, 1)));
		return Area;
	};
	// The countdown ring's box holds its seconds as text: bright pixels over a darker ground.
	ASSERT_TRUE(Dialog.HasIndicator());
	const TSharedPtr<SZQPaintBox> Indicator = Dialog.GetIndicatorPaint();
	ASSERT_TRUE(Indicator && Indicator->HasPainted());
	// The middle of the ring, inside its stroke, holds only the seconds.
	const FVector2f RingSize(Indicator->GetPaintedGeometry().GetLocalSize());
	const FArea Countdown = Sample(Indicator->GetPaintedGeometry(), RingSize * 0.3f, RingSize * 0.7f);
	EXPECT_GT(Countdown.Brightest - Countdown.Darkest, 100) << Countdown.Darkest << " .. " << Countdown.Brightest;
	// Revert, focused, looks unlike Keep.
	ASSERT_EQ(Dialog.GetFocusedButton(), 1);
	const TArray<FZQDialogButtonRect>& Rects = Dialog.GetButtonRects();
	ASSERT_EQ(Rects.Num(), 2);
	ASSERT_TRUE(Rects[0].bValid && Rects[1].bValid);
	const FGeometry& Row = Dialog.GetButtonRowPaint()->GetPaintedGeometry();
	const FArea Keep = Sample(Row, FVector2f(Rects[0].Left, Rects[0].Top), FVector2f(Rects[0].Right, Rects[0].Bottom));
	const FArea Revert = Sample(Row, FVector2f(Rects[1].Left, Rects[1].Top), FVector2f(Rects[1].Right, Rects[1].Bottom));
	const float Difference = FMath::Abs(Keep.Mean.R - Revert.Mean.R) + FMath::Abs(Keep.Mean.G - Revert.Mean.G) + FMath::Abs(Keep.Mean.B - Revert.Mean.B);
	EXPECT_GT(Difference, 12.0f) << PlayersTest::U8(Keep.Mean.ToString()) << " vs " << PlayersTest::U8(Revert.Mean.ToString());
	// Around the dialog the frame shows, dimmed.
	const FColor Corner = Image.GetPixel(8, 8);
	EXPECT_GT(Corner.G, Corner.R) << PlayersTest::U8(Corner.ToString());
}
