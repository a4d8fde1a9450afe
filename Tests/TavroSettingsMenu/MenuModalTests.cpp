// The settings menu's own questions: the keep-display modal on the runtime's real confirmation, the
// capture and conflict modals, the dialogs it asks in its own host (leaving with pending values,
// the restart notice once, a confirmed row action, a page reset), Back with a dialog open, its own
// toast stack, a refused key's shake, a half-open menu's painted chrome, and pictures of the three
// modal kinds under the build tree's pictures/settings-menu-modals.
#include "SettingsMenuTest.h"
#include "Input/ZQInputService.h"
#include "Rendering/DrawElements.h"
#include "StandIn/AudioMixerStandIn.h"
#include "StandIn/AudioStandIn.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "Players/ZQPlayerScreens.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsProjectSettings.h"
#include "UI/SZQScreenHost.h"
#include "UI/SZQDialog.h"
#include "UI/SZQPaintBox.h"
#include "UI/SZQToastStack.h"
#include "UI/ZQMenuSounds.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

#include <cmath>
#include <filesystem>

namespace
{
	// Every row serves one kind of question: window asks to keep the display, gamma leaves a
	// pending value, detail needs a restart and wipe has a confirm text. The fills differ from
	// each other so that a single pixel tells a focused button, a primary button and the panel
	// apart; change a colour here and the picture tests need the same change.
	const char* const ModalRecipe = R"(zqset 1
theme modals "Modals" {
  palette { accent #20C0FF; raised #202020; ink #FFFFFF; plain #404040; focusbg #E0A000; primary #2040A0; slab #3060C0 }
  style panel { bg slab }
  style modal { bg raised; pad 36 40; width 680; ring_size 64; ring_width 6; ring_color accent }
  style modal.dim { bg #00000099 }
  style modal.title { size 30; color ink }
  style modal.body { size 20; color ink }
  style button { bg plain; height 52; min_width 136; pad 10 24; size 19; color ink; focus { bg focusbg } }
  style button.primary { bg primary; height 52; min_width 136; pad 10 24; size 19; color ink; focus { bg focusbg } }
  style keycap { bg plain; height 40; color ink; size 18 }
  style focus { kind outline; width 1; color ink }
}
page display "Display" {
  choice window "Window" {
    bind driver display.window_mode
    apply confirm
    options {
      fullscreen "Fullscreen"
      borderless "Borderless"
      windowed "Windowed"
    }
    default windowed
  }
  slider gamma "Gamma" {
    range 0 .. 1
    default 0.5
    apply pending
  }
  slider detail "Detail" {
    range 0 .. 1
    default 0.5
    apply restart
  }
  button wipe "Wipe" {
    action reset_all
    confirm "Wipe everything?"
  }
}
)";

	bool WriteModalPicture(const StandIn::FRenderedImage& Image, const char* Name)
	{
		const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "settings-menu-modals";
		// With an error code the folder call does not throw; a folder that could not be made shows
		// up in the result of writing the picture.
		std::error_code Error;
		std::filesystem::create_directories(Folder, Error);
		const std::string File = (Folder / (std::string(Name) + ".png")).string();
		return StandIn::WritePng(FString(UTF8_TO_TCHAR(File.c_str())), Image.Width, Image.Height, Image.Pixels);
	}

	// Joins the inline modal's labels with spaces and marks the focused one with a star, as in
	// "Keep Revert*". Without buttons the text is empty, which the capture test relies on.
	std::string ButtonsOf(const FZQMenuCore& Core)
	{
		std::string Text;
		for (int32 Index = 0; Index < Core.ModalButtons.Num(); ++Index)
		{
			Text += (Text.empty() ? "" : " ") + MenuTest::U8(Core.ModalButtons[Index].Label.ToString()) + (Index == Core.ModalFocusedButton ? "*" : "");
		}
		return Text;
	}

	// The same for a dialog, with "!" on a destructive button ahead of the focus star: "Apply
	// Discard! Stay*" means that Discard is destructive and Stay has the focus.
	std::string DialogButtonsOf(const SZQDialog& Dialog)
	{
		std::string Text;
		for (int32 Index = 0; Index < Dialog.GetButtons().Num(); ++Index)
		{
			const FTavroDialogButton& Button = Dialog.GetButtons()[Index];
			Text += (Text.empty() ? "" : " ") + MenuTest::U8(Button.Label.ToString()) + (Button.Style == ETavroDialogButtonStyle::Destructive ? "!" : "") +
				(Index == Dialog.GetFocusedButton() ? "*" : "");
		}
		return Text;
	}
}

class FMenuModalTest : public FSettingsMenuTest
{
protected:
	void SetUp() override
	{
		FSettingsMenuTest::SetUp();
		// Ten seconds instead of fifteen; the countdown texts and the waits in the display test
		// are worked out from this number.
		GetMutableDefault<UTavroSettingsProjectSettings>()->DisplayConfirmSeconds = 10.0f;
	}

	void TearDown() override
	{
		// Writes a fixed 15 and not a remembered value. The object is shared by the process, so if
		// the project's default changes, this number has to follow.
		GetMutableDefault<UTavroSettingsProjectSettings>()->DisplayConfirmSeconds = 15.0f;
		FSettingsMenuTest::TearDown();
	}

	// Starts the audio before the game and loads the modal recipe. Tests that start one game per
	// case end it with StopGame before the next pass.
	FZQRuntime& StartModalGame(int32 Players = 1)
	{
		StandIn::StartAudio();
		FZQRuntime& Runtime = StartGameWithRecipe(Players, ModalRecipe);
		Runtime.GetRecipes().ResetStyleSet();
		return Runtime;
	}

	// A laid-out menu whose sounds are recorded and whose back requests are counted.
	TSharedRef<SZQMenu> MakeModalMenu(FZQRuntime& Runtime, ULocalPlayer* Player = nullptr, bool bBackdrop = true)
	{
		// Empties the remembered page, so that a page left by an earlier menu does not decide
		// where this one starts.
		Runtime.SetFactValue(TEXT("menu.last_page"), zq::Value());
		SZQMenu::FArguments Args;
		// The menu is built muted so that construction makes no sounds of its own. The lambda
		// holds the fixture, so the menu must not outlive the test.
		Args.Runtime(Runtime.AsShared()).ThemeId(TEXT("modals")).bShowBackdrop(bBackdrop).bMuteSounds(true).OnScreenBack(FSimpleDelegate::CreateLambda([this] { ++Backs; }));
		if (Player)
		{
			Args.Player(Player);
		}
		const TSharedRef<SZQMenu> Menu = MakeShared<SZQMenu>();
		Menu->Construct(Args);
		Frame(*Menu);
		Frame(*Menu);
		FZQMenuSounds& Sounds = CoreOf(*Menu).Sounds;
		// Unmuting after construction and giving every event a bare entry lets plays be noted in
		// LastPlayed, where TakeSounds finds them.
		Sounds.bMuted = false;
		for (const FName Event : FZQMenuSounds::GetEvents())
		{
			Sounds.Sounds.Add(Event).Event = Event;
		}
		return Menu;
	}

	// Returns what has played since the last call and forgets it. The names come in the order of
	// the event list, not the order of playing, and each appears once however often it played.
	static std::string TakeSounds(FZQMenuCore& Core)
	{
		std::string Played;
		for (const FName Event : FZQMenuSounds::GetEvents())
		{
			if (Core.Sounds.LastPlayed.Contains(Event))
			{
				Played += (Played.empty() ? "" : " ") + MenuTest::U8(Event.ToString().ToLower());
			}
		}
		Core.Sounds.LastPlayed.Empty();
		return Played.empty() ? "none" : Played;
	}

	// An unknown id gives INDEX_NONE, which the callers pass on unchecked, so the ids used must
	// match the recipe's rows.
	static int32 RowOf(const FZQMenuCore& Core, const TCHAR* Id)
	{
		return Core.Rows.IndexOfByPredicate([Id](const FZQMenuRow& Row) { return Row.Id == Id; });
	}

	// Frames that also paint, so that Slate ticks the dialog in the menu's host.
	void Run(SZQMenu& Menu, float Seconds)
	{
		// The small slack absorbs the rounding of repeated 0.05 steps: 0.5 s takes ten steps,
		// never an eleventh from a sum just under 0.5. The countdown checks depend on that.
		for (float Done = 0.0f; Done < Seconds - 1e-4f; Done += 0.05f)
		{
			Frame(Menu, FVector2D(1920.0, 1080.0), 1.0f, 0.05f);
			FSlateWindowElementList Elements;
			StandIn::LayOutAndPaint(Menu, FVector2D(1920.0, 1080.0), 1.0f, Elements);
		}
	}

	StandIn::FRenderedImage Render(SZQMenu& Menu, FVector2D Pixels = FVector2D(1280.0, 720.0))
	{
		Frame(Menu, Pixels, 1.0f, 0.05f);
		FSlateWindowElementList Elements;
		StandIn::LayOutAndPaint(Menu, Pixels, 1.0f, Elements);
		// A second frame of zero seconds and a second paint work on geometry that has been painted
		// once already, while countdowns and fades stand still.
		Frame(Menu, Pixels, 1.0f, 0.0f);
		StandIn::LayOutAndPaint(Menu, Pixels, 1.0f, Elements);
		StandIn::FRenderOptions Options;
		// An opaque black ground makes blended colours easy to predict: a channel at opacity a
		// comes out as a times its value.
		Options.ClearColor = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);
		StandIn::FRenderedImage Image;
		EXPECT_TRUE(StandIn::RenderFrame(Elements, int32(Pixels.X), int32(Pixels.Y), Options, Image));
		return Image;
	}

	static FString Text(const TSharedPtr<STextBlock>& Block) { return Block ? Block->GetText().ToString() : FString(TEXT("<none>")); }

	// Hit regions are local to their paint box. The conversion uses the geometry of the last
	// paint, so the box must have been painted before this is called.
	static FVector2D RegionCentre(const SZQPaintBox& Box, const FZQHitRegion& Region)
	{
		return Box.GetPaintedGeometry().LocalToAbsolute(FVector2D(Region.X + Region.W * 0.5f, Region.Y + Region.H * 0.5f));
	}

	int32 Backs = 0;
};

TEST_F(FMenuModalTest, ADisplayChangeAsksToKeepItAndKeepRevertOrTheDeadlineEndIt)
{
	struct FCase
	{
		const char* Name;
		// 0 Keep, 1 Revert, -1 the deadline.
		int32 Button;
		const char* Window;
	};
	// Only Keep holds on to the new mode. Revert and the deadline both bring back windowed, the
	// value from before the change.
	const FCase Cases[] = {{"keep", 0, "fullscreen"}, {"revert", 1, "windowed"}, {"the deadline", -1, "windowed"}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FZQRuntime& Runtime = StartModalGame();
		const TSharedRef<SZQMenu> Menu = MakeModalMenu(Runtime);
		FZQMenuCore& Core = CoreOf(*Menu);
		// The default, windowed, is the third option, so two steps back land on fullscreen. The
		// row's "apply confirm" is what raises the question.
		Core.AdjustValue(RowOf(Core, TEXT("display.window")), -2, false);
		Frame(*Menu);
		ASSERT_EQ(Core.ModalKind, 1);
		EXPECT_EQ(MenuTest::U8(Text(Core.ModalTitle)), "Keep these display settings?");
		EXPECT_EQ(ButtonsOf(Core), "Keep Revert*");
		EXPECT_EQ(MenuTest::U8(Text(Core.ModalBody)), "Reverting in 10 s");
		// The text follows the whole seconds: still 10 at 9.2 s left, 9 at 9.
		Run(*Menu, 0.8f);
		EXPECT_EQ(MenuTest::U8(Text(Core.ModalBody)), "Reverting in 10 s");
		// Together with the 0.8 s above this makes 1.05 s, which leaves a little under 9 s; the
		// text rounds up, so it reads 9.
		Run(*Menu, 0.25f);
		EXPECT_EQ(MenuTest::U8(Text(Core.ModalBody)), "Reverting in 9 s");
		if (Case.Button >= 0)
		{
			Core.PressInlineModalButton(Case.Button);
		}
		else
		{
			// Less than 9 s are left at this point, so 9.5 s surely passes the deadline without a
			// button being pressed.
			Run(*Menu, 9.5f);
		}
		Frame(*Menu);
		EXPECT_EQ(Core.ModalKind, 0);
		EXPECT_FALSE(Runtime.GetDisplayConfirmation().bWaiting);
		const zq::Value Window = Runtime.GetSettingValue(FString(TEXT("display.window"))).Get(zq::Value());
		EXPECT_EQ(Window.text, Case.Window);
		StopGame();
	}
}

TEST_F(FMenuModalTest, TheModalTitleWrapsAtItsBalancedWidthMeasuredAgainWhenItMoves)
{
	FZQRuntime& Runtime = StartModalGame();
	const TSharedRef<SZQMenu> Menu = MakeModalMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	Core.AdjustValue(RowOf(Core, TEXT("display.window")), -2, false);
	Frame(*Menu);
	ASSERT_EQ(Core.ModalKind, 1);
	// The upper bound: a balanced title may be narrower than this room but never wider.
	const float Max = Core.GetModalTitleWrapWidth(true);
	EXPECT_GT(Core.ModalTitleWrapWidth, 0.0f);
	EXPECT_LE(Core.ModalTitleWrapWidth, Max);
	EXPECT_FALSE(Core.bModalTitleRemeasure);
	// A title of two lines wraps at its balanced width, shorter than the room, on the next frame.
	Core.ModalTitle->SetText(FText::FromString(TEXT("Keep these display settings on every monitor of this machine from now on and at every start?")));
	Frame(*Menu);
	EXPECT_LT(Core.ModalTitleWrapWidth, Max - 1.0f);
	// The width in use must agree with a fresh measurement to within half a unit, which shows that
	// the frame picked up the new text and did not keep the old width.
	EXPECT_NEAR(Core.ModalTitleWrapWidth, Core.MeasureModalTitleWrapWidth(), 0.5f);
	StopGame();
}

TEST_F(FMenuModalTest, APlayerWhoMayNotChangeSharedValuesSeesNoKeepDisplayQuestion)
{
	FZQRuntime& Runtime = StartModalGame(2);
	ULocalPlayer* const Second = GetLocalPlayer(1);
	ASSERT_FALSE(Runtime.CanPlayerEditSharedValues(Second));
	const TSharedRef<SZQMenu> Menu = MakeModalMenu(Runtime, Second);
	// The wait is started on the runtime directly, not through a row of this menu. It must still
	// be waiting after a second, so that the missing modal cannot be explained by a question that
	// already ended.
	Runtime.StartDisplayConfirmation({"display.window"});
	Run(*Menu, 1.0f);
	EXPECT_TRUE(Runtime.GetDisplayConfirmation().bWaiting);
	EXPECT_EQ(CoreOf(*Menu).ModalKind, 0);
}

TEST_F(FMenuModalTest, ACaptureAsksForAKeyAndAKeyInUseAsksWhatToDo)
{
	FZQRuntime& Runtime = StartModalGame();
	const TSharedRef<SZQMenu> Menu = MakeModalMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	FZQKeyCapture& Capture = Runtime.GetInputService().Bridge.FindOrAddPlayer(nullptr).KeyCapture;
	// The capture is driven by writing its fields: state 1 waits for a key and state 2 reports a
	// key in use. The menu reads them on the next frame, and the null player matches a menu made
	// without one.
	Capture.CaptureState = 1;
	Capture.RowId = TEXT("display.gamma");
	Frame(*Menu);
	ASSERT_EQ(Core.ModalKind, 2);
	EXPECT_EQ(MenuTest::U8(Text(Core.ModalTitle)), "Press a Key");
	EXPECT_EQ(MenuTest::U8(Text(Core.ModalBody)), "Choose the new key for Gamma.");
	EXPECT_EQ(ButtonsOf(Core), "");
	Capture.Message = FText::FromString(TEXT("That key cannot be bound."));
	Frame(*Menu);
	EXPECT_EQ(MenuTest::U8(Text(Core.ModalBody)), "Choose the new key for Gamma.\nThat key cannot be bound.");
	// Only the device kind turns the title from a key to a button; the row and the state stay the
	// same.
	Capture.DeviceKind = 1;
	Capture.Message = FText::GetEmpty();
	Frame(*Menu);
	EXPECT_EQ(MenuTest::U8(Text(Core.ModalTitle)), "Press a Button") << "a gamepad capture";

	// Empties the record first, so that the "error" found later belongs to the conflict and not to
	// an earlier step.
	TakeSounds(Core);
	Capture.CaptureState = 2;
	Capture.DeviceKind = 0;
	Capture.CapturedKey = EKeys::H;
	Capture.Conflicts.Reset();
	// Two conflicts show that the labels are joined with a comma in the body.
	for (const TCHAR* Label : {TEXT("Horn"), TEXT("Honk")})
	{
		FZQKeyConflict& Conflict = Capture.Conflicts.AddDefaulted_GetRef();
		Conflict.Label = FText::FromString(Label);
	}
	Frame(*Menu);
	ASSERT_EQ(Core.ModalKind, 3);
	EXPECT_EQ(MenuTest::U8(Text(Core.ModalTitle)), "Already in Use");
	EXPECT_EQ(MenuTest::U8(Text(Core.ModalBody)), "H is already used by Horn, Honk.");
	EXPECT_EQ(ButtonsOf(Core), "Swap* Replace Cancel");
	EXPECT_EQ(TakeSounds(Core), "error");
	EXPECT_GT(Core.GetModalIndicatorSize().X, 0.0) << "the key shows left of the title";

	// Escape backs out with Cancel; the capture ends and the modal with it.
	EXPECT_TRUE(Core.HandleKeyDown(FKeyEvent(EKeys::Escape, FModifierKeysState(), 0, false, 0, 0)).IsEventHandled());
	Frame(*Menu);
	EXPECT_EQ(Core.ModalKind, 0);
	EXPECT_FALSE(Runtime.GetInputService().IsCapturing(nullptr));
}

TEST_F(FMenuModalTest, LeavingWithPendingValuesAsksToApplyDiscardOrStay)
{
	struct FCase
	{
		const char* Name;
		int32 Button;
		bool bRestart;
		// Pending after, back requests, the dialog kind left open.
		bool bPending;
		int32 Backs;
		// Dialog kinds as these tests meet them: 0 is none, 1 a row action's question, 2 a page
		// reset, 3 leaving with pending values and 4 the restart notice.
		uint8 Kind;
	};
	// Stay keeps both the value and the menu. Apply and Discard clear the pending value and let
	// Back through once. With a restart needed, Apply leads to the notice first, so the count is
	// still 0 until its OK.
	const FCase Cases[] = {
		{"stay", 2, false, true, 0, 0},
		{"apply", 0, false, false, 1, 0},
		{"discard", 1, false, false, 1, 0},
		{"apply with a restart needed", 0, true, false, 0, 4},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FZQRuntime& Runtime = StartModalGame();
		// The counter belongs to the fixture and outlasts each case's game, so it starts again
		// from 0 here.
		Backs = 0;
		const TSharedRef<SZQMenu> Menu = MakeModalMenu(Runtime);
		FZQMenuCore& Core = CoreOf(*Menu);
		if (Case.bRestart)
		{
			// A restart value does not count as pending by itself, so gamma is still changed below
			// to bring up the leave question.
			Core.AdjustValue(RowOf(Core, TEXT("display.detail")), 1, false);
		}
		Core.AdjustValue(RowOf(Core, TEXT("display.gamma")), 1, false);
		ASSERT_TRUE(Runtime.HasPending(nullptr));
		EXPECT_TRUE(Core.Back());
		ASSERT_EQ(Core.DialogKind, 3);
		ASSERT_TRUE(Core.Dialog.IsValid());
		EXPECT_EQ(MenuTest::U8(Core.Dialog->GetTitle().ToString()), "Apply your changes?");
		EXPECT_EQ(MenuTest::U8(Core.Dialog->GetMessage().ToString()), "Some changes are waiting to be applied.");
		EXPECT_EQ(DialogButtonsOf(*Core.Dialog), "Apply Discard! Stay*");
		Core.Dialog->PressButton(Case.Button);
		// Gives the dialog time to close after its answer; the host's children are counted further
		// down.
		Run(*Menu, 0.5f);
		EXPECT_EQ(Runtime.HasPending(nullptr), Case.bPending);
		EXPECT_EQ(Backs, Case.Backs);
		EXPECT_EQ(Core.DialogKind, Case.Kind);
		if (Case.Kind == 4)
		{
			EXPECT_EQ(MenuTest::U8(Core.Dialog->GetTitle().ToString()), "Restart Required");
			EXPECT_EQ(DialogButtonsOf(*Core.Dialog), "OK*");
			Core.Dialog->PressButton(0);
			Run(*Menu, 0.5f);
			EXPECT_EQ(Backs, 1) << "closed after the notice";
		}
		EXPECT_EQ(Core.ModalHost->GetChildren()->Num(), Core.Dialog ? 1 : 0) << "a dialog that closed leaves the host";
		StopGame();
	}
}

TEST_F(FMenuModalTest, TheRestartNoticeShowsOncePerMenu)
{
	FZQRuntime& Runtime = StartModalGame();
	{
		const TSharedRef<SZQMenu> Menu = MakeModalMenu(Runtime);
		FZQMenuCore& Core = CoreOf(*Menu);
		Core.AdjustValue(RowOf(Core, TEXT("display.detail")), 1, false);
		ASSERT_TRUE(Runtime.IsRestartRequired());
		// With nothing pending, Back skips the question about applying and goes straight to the
		// restart notice.
		ASSERT_FALSE(Runtime.HasPending(nullptr));
		Core.Back();
		ASSERT_EQ(Core.DialogKind, 4);
		EXPECT_EQ(Backs, 0);
		// Dismissing the notice counts as having read it: the delayed back request goes out, and
		// the count rises from 0 to 1.
		Core.Dialog->Cancel();
		Run(*Menu, 0.5f);
		EXPECT_EQ(Backs, 1);
		// The screen-back handler here merely counts, so the same menu is still there and can be
		// asked to go back again.
		Core.Back();
		EXPECT_EQ(Core.DialogKind, 0) << "not twice in one menu";
		EXPECT_EQ(Backs, 2);
	}
	const TSharedRef<SZQMenu> Again = MakeModalMenu(Runtime);
	CoreOf(*Again).Back();
	EXPECT_EQ(CoreOf(*Again).DialogKind, 4) << "a new menu tells again";
}

TEST_F(FMenuModalTest, ARowActionWithAConfirmTextAsksFirstAndBackCancelsTheQuestion)
{
	FZQRuntime& Runtime = StartModalGame();
	const TSharedRef<SZQMenu> Menu = MakeModalMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	// Moves gamma off its default of 0.5, which gives the reset something to undo and makes a
	// reset that was wrongly run visible.
	Core.AdjustValue(RowOf(Core, TEXT("display.gamma")), 1, false);
	const int32 Wipe = RowOf(Core, TEXT("display.wipe"));
	Core.Confirm(Wipe, false);
	ASSERT_EQ(Core.DialogKind, 1);
	EXPECT_EQ(MenuTest::U8(Core.Dialog->GetTitle().ToString()), "Wipe everything?");
	EXPECT_EQ(DialogButtonsOf(*Core.Dialog), "Confirm! Cancel*") << "a reset is destructive and the safe answer has the focus";

	// Back answers with the cancel button; an older answer is ignored.
	const int32 Serial = Core.DialogSerial;
	EXPECT_TRUE(Core.Back());
	EXPECT_EQ(Core.DialogKind, 0);
	Core.HandleDialogAnswer(Serial, TEXT("confirm"));
	EXPECT_TRUE(Runtime.HasPending(nullptr)) << "a stale answer runs nothing";
	// The kind drops to 0 at once, but the widget may still be closing, so time passes before the
	// host is checked for leftovers.
	Run(*Menu, 0.5f);
	EXPECT_EQ(Core.ModalHost->GetChildren()->Num(), 0);

	Core.Confirm(Wipe, false);
	ASSERT_TRUE(Core.Dialog.IsValid());
	Core.Dialog->PressButton(0);
	EXPECT_EQ(Core.DialogKind, 0);
	EXPECT_EQ(Runtime.GetSettingValue(FString(TEXT("display.gamma"))).Get(zq::Value()).number, 0.5) << "the reset ran";
	// This menu was made without a player, so it keeps a toast stack of its own; a menu of a
	// player has none, as the next test shows.
	ASSERT_TRUE(Core.ToastStack.IsValid());
	EXPECT_EQ(Core.ToastStack->GetLive().Num(), 1) << "the action's success toast";
	EXPECT_EQ(Core.ToastStack->GetThemeId(), TEXT("modals")) << "the menu's own stack takes the menu's look";

	Core.AskResetPage();
	ASSERT_EQ(Core.DialogKind, 2);
	EXPECT_EQ(MenuTest::U8(Core.Dialog->GetTitle().ToString()), "Restore the default settings of this page?");
	EXPECT_EQ(MenuTest::U8(Core.Dialog->GetMessage().ToString()), "Display");
	EXPECT_EQ(DialogButtonsOf(*Core.Dialog), "Reset! Cancel*");
}

TEST_F(FMenuModalTest, AMenuOfAPlayerHasNoToastStackOfItsOwnAndShowsItsDialogsInItsHost)
{
	FZQRuntime& Runtime = StartModalGame();
	const TSharedRef<SZQMenu> Menu = MakeModalMenu(Runtime, GetLocalPlayer(0));
	FZQMenuCore& Core = CoreOf(*Menu);
	EXPECT_FALSE(Core.ToastStack.IsValid());
	Core.AskResetPage();
	EXPECT_EQ(Core.DialogKind, 2);
	UTavroSettingsPlayerSubsystem* Player = UTavroSettingsPlayerSubsystem::Get(GetLocalPlayer(0));
	ASSERT_NE(Player, nullptr);
	// -1 means that no dialog is queued with the player. Any other id names a dialog in the
	// player's own screens, and then the menu's Dialog pointer stays empty.
	ASSERT_NE(Core.DialogScreenId, -1) << "the player's queue shows the dialog";
	EXPECT_TRUE(Player->IsDialogOpen(Core.DialogScreenId));
	EXPECT_TRUE(Player->IsScreenOpen(ETavroScreen::Dialog));
	EXPECT_FALSE(Core.Dialog.IsValid()) << "the menu draws none of its own";

	// Back closes the queued dialog with its cancel answer: nothing is reset, nothing stays open.
	const int32 DialogId = Core.DialogScreenId;
	Core.Back();
	EXPECT_EQ(Core.DialogKind, 0);
	EXPECT_FALSE(Player->IsDialogOpen(DialogId));
	EXPECT_FALSE(Player->IsScreenOpen(ETavroScreen::Dialog));

	// The menu's toasts reach the player's host stack.
	Core.ShowToast(FText::FromString(TEXT("Hello")), 1);
	ASSERT_TRUE(Player->GetScreens()->GetHost().IsValid());
	const SZQToastStack* Stack = Player->GetScreens()->GetHost()->GetToastStack();
	ASSERT_NE(Stack, nullptr);
	// No frame has run since the toast was sent, so it may be showing or still be queued; the sum
	// covers both.
	EXPECT_EQ(Stack->GetLive().Num() + Stack->GetQueue().Num(), 1);
}

TEST_F(FMenuModalTest, AHalfOpenMenuBlendsItsPaintedPanel)
{
	FZQRuntime& Runtime = StartModalGame();
	const TSharedRef<SZQMenu> Menu = MakeModalMenu(Runtime, nullptr, false);
	const StandIn::FRenderedImage Open = Render(*Menu);
	FZQMenuCore& Core = CoreOf(*Menu);
	// The middle of the panel must show bare slab colour, so a row laid out over that point would
	// break this test.
	const FZQMenuRect Panel = Core.Layout.Panel;
	const int32 X = int32(Panel.X + Panel.W * 0.5f);
	const int32 Y = int32(Panel.Y + Panel.H * 0.5f);
	const FColor Full = Open.GetPixel(X, Y);
	EXPECT_EQ(Full, FColor(0x30, 0x60, 0xC0)) << "the panel's colour";
	// Starts the opening again, and one step of 0.05 s catches it part of the way. The bounds on
	// the amount below make sure it is neither closed nor done.
	Menu->Open();
	Frame(*Menu, FVector2D(1280.0, 720.0), 1.0f, 0.05f);
	FSlateWindowElementList Elements;
	StandIn::LayOutAndPaint(*Menu, FVector2D(1280.0, 720.0), 1.0f, Elements);
	StandIn::FRenderOptions Options;
	Options.ClearColor = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);
	StandIn::FRenderedImage Half;
	ASSERT_TRUE(StandIn::RenderFrame(Elements, 1280, 720, Options, Half));
	const float Amount = Core.OpenAmount;
	ASSERT_GT(Amount, 0.1f);
	ASSERT_LT(Amount, 0.99f);
	const FColor Blended = Half.GetPixel(X, Y);
	// On black the blue channel is 192 times the amount: half open gives about 96. The tolerance
	// of 4 covers rounding.
	EXPECT_NEAR(Blended.B, 0xC0 * Amount, 4.0) << "the panel fades with the body's opacity";
	EXPECT_LT(Blended.B, Full.B - 8);
}

TEST_F(FMenuModalTest, PicturesOfTheThreeModalKinds)
{
	FZQRuntime& Runtime = StartModalGame();
	const TSharedRef<SZQMenu> Menu = MakeModalMenu(Runtime, nullptr, false);
	FZQMenuCore& Core = CoreOf(*Menu);
	const StandIn::FRenderedImage Plain = Render(*Menu);

	// Kind 1: the focused Revert holds the focus colour, the ring covers the time left, the scrim
	// darkens the menu by the dim's alpha of 0.6, and the title lies in the box's title row.
	Core.AdjustValue(RowOf(Core, TEXT("display.window")), -2, false);
	// Runs off about a quarter of the ten seconds, so that the ring has both a filled part and a
	// gap to sample.
	Run(*Menu, 2.5f);
	ASSERT_EQ(Core.ModalKind, 1);
	const StandIn::FRenderedImage Keep = Render(*Menu);
	EXPECT_TRUE(WriteModalPicture(Keep, "modal-keep-display"));
	ASSERT_EQ(Core.ModalButtonRegions.Num(), 2);
	const FZQHitRegion& Revert = Core.ModalButtonRegions[1];
	// Six units in from the corner lies on the button's fill and clear of its label, so the pixel
	// shows the background colour alone.
	const FVector2D RevertEdge = Core.ModalButtonRow->GetPaintedGeometry().LocalToAbsolute(FVector2D(Revert.X + 6.0f, Revert.Y + 6.0f));
	EXPECT_EQ(Keep.GetPixel(int32(RevertEdge.X), int32(RevertEdge.Y)), FColor(0xE0, 0xA0, 0x00));
	const FZQHitRegion& KeepButton = Core.ModalButtonRegions[0];
	const FVector2D KeepEdge = Core.ModalButtonRow->GetPaintedGeometry().LocalToAbsolute(FVector2D(KeepButton.X + 6.0f, KeepButton.Y + 6.0f));
	EXPECT_EQ(Keep.GetPixel(int32(KeepEdge.X), int32(KeepEdge.Y)), FColor(0x20, 0x40, 0xA0));

	// Read after the picture with no time passing between, so the fraction matches the arc that
	// was drawn.
	const FTavroDisplayConfirmation Confirmation = Runtime.GetDisplayConfirmation();
	const float Fraction = Confirmation.SecondsLeft / Confirmation.SecondsTotal;
	const FGeometry& Cell = Core.ModalIndicator->GetPaintedGeometry();
	const FVector2D Centre = Cell.LocalToAbsolute(Cell.GetLocalSize() * 0.5);
	// Four units in from the cell's edge puts the samples on the ring's stroke and not on its
	// outer rim.
	const float Radius = float(FMath::Min(Cell.GetLocalSize().X, Cell.GetLocalSize().Y)) * 0.5f - 4.0f;
	// Turn 0 is the top and turns run clockwise: 0.25 gives a sine of 1 and a cosine of 0, the
	// point on the right. The cosine is negated because Y grows downwards.
	const auto ArcPixel = [&](float Turn) {
		const float Angle = 2.0f * PI * Turn;
		const FVector2D At = Centre + FVector2D(FMath::Sin(Angle), -FMath::Cos(Angle)) * Radius;
		return Keep.GetPixel(int32(std::lround(At.X)), int32(std::lround(At.Y)));
	};
	const FColor Accent(0x20, 0xC0, 0xFF);
	// Sampled two sixty-fourths of a turn to either side of the arc's end. With 0.75 left, the
	// point at about 0.72 must be lit and the one at about 0.78 must not.
	EXPECT_EQ(ArcPixel(Fraction - 2.0f / 64.0f), Accent);
	EXPECT_NE(ArcPixel(Fraction + 2.0f / 64.0f), Accent);

	// The same point in the pictures without and with the modal, near the panel's corner and
	// outside the modal's box. A blue of 192 under a scrim of 0.6 leaves about 77.
	const FColor Before = Plain.GetPixel(int32(Core.Layout.Panel.X + 20.0f), int32(Core.Layout.Panel.Y + 8.0f));
	const FColor Dimmed = Keep.GetPixel(int32(Core.Layout.Panel.X + 20.0f), int32(Core.Layout.Panel.Y + 8.0f));
	EXPECT_NEAR(Dimmed.B, Before.B * 0.4, 4.0) << "the scrim's alpha of 0.6";

	// From here on this local hides the fixture's Frame helper, so the steps below advance the
	// menu through Run and Render.
	const FGeometry& Frame = Core.ModalTitle->GetPaintSpaceGeometry();
	const FGeometry& Box = Core.ModalFrame->GetPaintedGeometry();
	// 36 is the top padding in the recipe's modal style, with one pixel allowed for rounding.
	EXPECT_GE(Frame.GetAbsolutePosition().Y, Box.GetAbsolutePosition().Y + 36.0 - 1.0) << "the title below the top padding";
	EXPECT_LE(Frame.GetAbsolutePosition().Y + Frame.GetAbsoluteSize().Y, Cell.GetAbsolutePosition().Y + Cell.GetAbsoluteSize().Y + 40.0);
	// Keep ends the display question first; the capture modal is checked only after that one has
	// closed.
	Core.PressInlineModalButton(0);
	Run(*Menu, 0.5f);

	FZQKeyCapture& Capture = Runtime.GetInputService().Bridge.FindOrAddPlayer(nullptr).KeyCapture;
	Capture.CaptureState = 1;
	Capture.RowId = TEXT("display.gamma");
	Run(*Menu, 0.5f);
	ASSERT_EQ(Core.ModalKind, 2);
	const StandIn::FRenderedImage Press = Render(*Menu);
	EXPECT_TRUE(WriteModalPicture(Press, "modal-press-a-key"));
	EXPECT_FALSE(Core.ModalButtonRow->GetVisibility().IsVisible()) << "no buttons while waiting for a key";

	Capture.CaptureState = 2;
	Capture.CapturedKey = EKeys::H;
	FZQKeyConflict& Conflict = Capture.Conflicts.AddDefaulted_GetRef();
	Conflict.Label = FText::FromString(TEXT("Horn"));
	Run(*Menu, 0.5f);
	ASSERT_EQ(Core.ModalKind, 3);
	const StandIn::FRenderedImage InUse = Render(*Menu);
	EXPECT_TRUE(WriteModalPicture(InUse, "modal-already-in-use"));
	ASSERT_EQ(Core.ModalButtonRegions.Num(), 3);
	const FVector2D Swap = RegionCentre(*Core.ModalButtonRow, Core.ModalButtonRegions[0]);
	// Forty pixels left of the centre and twelve above it, to land on the fill beside the label
	// and not on a letter.
	EXPECT_EQ(InUse.GetPixel(int32(Swap.X) - 40, int32(Swap.Y) - 12), FColor(0xE0, 0xA0, 0x00)) << "Swap has the focus";
	Runtime.GetInputService().CancelKeyCapture(nullptr);
}

TEST_F(FMenuModalTest, KeysGoToTheCaptureWhileItWaitsAndToTheDialogsBackWhileOneIsOpen)
{
	FZQRuntime& Runtime = StartModalGame();
	const TSharedRef<SZQMenu> Menu = MakeModalMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	FZQInputService& Input = Runtime.GetInputService();
	const auto Press = [&Core](const FKey& Key) { return Core.HandleKeyDown(FKeyEvent(Key, FModifierKeysState(), 0, false, 0, 0)).IsEventHandled(); };
	// The capture's row is not a binding of this game, so any key offered ends it: the menu itself
	// neither switches pages nor changes the focused row.
	for (const FKey& Key : {EKeys::Enter, EKeys::E, EKeys::Escape, EKeys::Gamepad_Special_Right})
	{
		SCOPED_TRACE(MenuTest::U8(Key.GetFName().ToString()));
		// Each key offered ends the capture, so it is set up again on every pass.
		FZQKeyCapture& Capture = Input.Bridge.FindOrAddPlayer(nullptr).KeyCapture;
		Capture.CaptureState = 1;
		Capture.RowId = TEXT("display.gamma");
		Frame(*Menu);
		ASSERT_EQ(Core.ModalKind, 2);
		const FString Page = Core.CurrentPageId;
		const FString Window = Runtime.GetSettingValue(FString(TEXT("display.window"))).Get(zq::Value()).text.c_str();
		EXPECT_TRUE(Press(Key));
		EXPECT_FALSE(Input.IsCapturing(nullptr));
		EXPECT_EQ(Core.CurrentPageId, Page);
		EXPECT_EQ(FString(Runtime.GetSettingValue(FString(TEXT("display.window"))).Get(zq::Value()).text.c_str()), Window);
		Frame(*Menu);
		EXPECT_EQ(Core.ModalKind, 0);
	}

	Core.AskResetPage();
	ASSERT_EQ(Core.DialogKind, 2);
	const int32 Focused = Core.FocusedRow;
	// The key is reported as handled although no row moves, so it does not travel on to something
	// behind the menu.
	EXPECT_TRUE(Press(EKeys::Down));
	EXPECT_EQ(Core.FocusedRow, Focused) << "the dialog has the arrows";
	EXPECT_EQ(Core.DialogKind, 2);
	EXPECT_TRUE(Press(EKeys::Escape));
	EXPECT_EQ(Core.DialogKind, 0) << "Escape reaches Back, which cancels the dialog";
	// Escape was spent on the dialog: the menu itself must not ask to leave.
	EXPECT_EQ(Backs, 0);
}

TEST_F(FMenuModalTest, ARefusedKeyShakesTheCaptureAndPlaysErrorAtSixTenths)
{
	// Started here and not through StartModalGame, because the device id is needed to look up the
	// sounds playing on it.
	const Audio::FDeviceId Device = StandIn::StartAudio();
	FZQRuntime& Runtime = StartGameWithRecipe(1, ModalRecipe);
	Runtime.GetRecipes().ResetStyleSet();
	FZQInputService& Input = Runtime.GetInputService();
	const TSharedRef<SZQMenu> Menu = MakeModalMenu(Runtime);
	// A keyboard binding row of the game for the capture, and a key the project keeps for itself.
	FZQBindingRowDef& Row = Input.Bridge.RowDefs.AddDefaulted_GetRef();
	Row.Id = TEXT("display.gamma");
	Row.Label = FText::FromString(TEXT("Gamma"));
	Row.DefaultKeys = {EKeys::SpaceBar};
	// The index must point at the row just added, the last one, so no other row may be added
	// between the two steps.
	Input.Bridge.RowIndex.Add(Row.Id, Input.Bridge.RowDefs.Num() - 1);
	Input.Bridge.ReservedKeys.Add(EKeys::F1.GetFName());
	Input.Bridge.ReservedKeys.Add(EKeys::MiddleMouseButton.GetFName());
	FZQMenuCore& Core = CoreOf(*Menu);
	// "error" is a sound of samples, so that its play reaches the audio device with its volume.
	FZQMenuSound& Error = Core.Sounds.Sounds.FindChecked(TEXT("error"));
	// Marking the load as tried keeps these samples in place. They are silent, which is enough,
	// since only the play and its volume are looked at.
	Error.bLoadTried = true;
	Error.Pcm.SetNumZeroed(4800 * 2);
	// A live view of the device's sounds, not a copy: its count goes up by one with each refused
	// key.
	const TArray<FActiveSound>& Played = StandIn::GetActiveSounds(*StandIn::GetMixerDevice(Device));

	struct FCase
	{
		const char* Name;
		FKey Key;
		// The capture modal's body after the key.
		const char* Body;
		// Clicked on the modal, not pressed.
		bool bClick = false;
	};
	// Input of the wrong kind is refused without a word and leaves the body as it was. A reserved
	// key or mouse button adds a line that names it.
	const FCase Cases[] = {
		{"a gamepad button offered to a keyboard capture", EKeys::Gamepad_FaceButton_Bottom, "Choose the new key for Gamma."},
		{"a touch", EKeys::Touch1, "Choose the new key for Gamma."},
		{"a mouse axis, for a slot of buttons and keys", EKeys::MouseX, "Choose the new key for Gamma."},
		{"a reserved key", EKeys::F1, "Choose the new key for Gamma.\nF1 cannot be bound."},
		{"a reserved mouse button, clicked", EKeys::MiddleMouseButton, "Choose the new key for Gamma.\nMiddle Mouse Button cannot be bound.", true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Input.BeginCapture(TEXT("display.gamma"), 0, nullptr);
		ASSERT_TRUE(Input.IsCapturing(nullptr));
		Run(*Menu, 0.5f);
		ASSERT_EQ(Core.ModalKind, 2);
		ASSERT_EQ(Core.ModalShakeSeconds, 0.0f);
		// Sets the refusals of neighbouring cases at least a second apart on the clock.
		StandIn::AdvanceClock(1.0);
		const int32 Before = Played.Num();
		if (Case.bClick)
		{
			// The click's position and the empty geometry play no part in the check; what counts
			// is the button, which goes to the capture as a key would.
			const FPointerEvent Click(0, 0, FVector2D(100.0, 100.0), FVector2D(100.0, 100.0), TSet<FKey>(), Case.Key, 0.0f, FModifierKeysState());
			EXPECT_TRUE(Core.HandleMouseButtonDown(FGeometry(), Click).IsEventHandled());
		}
		else
		{
			EXPECT_TRUE(Core.HandleKeyDown(FKeyEvent(Case.Key, FModifierKeysState(), 0, false, 0, 0)).IsEventHandled());
		}
		EXPECT_EQ(Input.GetCapture(nullptr).CaptureState, 1) << "the capture goes on waiting";
		EXPECT_GT(Core.ModalShakeSeconds, 0.0f) << "the modal shakes";
		ASSERT_EQ(Played.Num(), Before + 1);
		EXPECT_NEAR(Played.Last().VolumeMultiplier, 0.6f, 1e-5f) << "\"error\" at 0.6";
		EXPECT_EQ(TakeSounds(Core), "error");
		Frame(*Menu);
		EXPECT_EQ(MenuTest::U8(Text(Core.ModalBody)), Case.Body);
		// The shake dies down within a second and the modal still waits.
		Run(*Menu, 1.0f);
		EXPECT_EQ(Core.ModalShakeSeconds, 0.0f);
		EXPECT_EQ(Core.ModalKind, 2);
		// A refused key leaves the capture waiting, so it is cancelled here and the modal closes
		// before the next case begins its own.
		Input.CancelKeyCapture(nullptr);
		Run(*Menu, 0.5f);
		EXPECT_EQ(Core.ModalKind, 0);
	}
}
