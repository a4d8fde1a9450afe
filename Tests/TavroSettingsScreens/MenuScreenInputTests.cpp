// The menu screen's input: keys, the left stick and the mouse move, activate and step items with
// their sounds, other users are left alone when the screen belongs to one, and a closing screen
// answers nothing.
#include "GameFramework/InputSettings.h"
#include "ScreensTest.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleKey.h"
#include "ZQValue.h"

// Sends key, stick and mouse events straight to a menu screen's handlers and checks what comes
// out: the focused index, the journal of callbacks and the recorded sounds. Taking the journal or
// the sounds starts the next check afresh, so leftovers are taken and dropped between steps. The
// number from GetInputMethod matters throughout: 2 stands for the gamepad, 1 for the keyboard, and
// it decides whether a small mouse move may change the focus.
class FMenuScreenInputTest : public FScreensTest
{
protected:
	// Presses the keys in order (a trailing "+" marks a repeat); returns the journal and sounds.
	std::string Press(SZQMenuScreen& Screen, std::initializer_list<const char*> Keys)
	{
		for (const char* Name : Keys)
		{
			std::string Text = Name;
			// The repeat mark is removed before the Shift prefix is looked for, so "Shift+Tab" is
			// no repeat, because only a plus at the very end counts.
			const bool bRepeat = !Text.empty() && Text.back() == '+';
			if (bRepeat)
			{
				Text.pop_back();
			}
			const bool bShift = Text.rfind("Shift+", 0) == 0;
			if (bShift)
			{
				Text = Text.substr(6);
			}
			const FReply Reply = Screen.OnKeyDown(RootGeometry(), ScreensTest::Key(FKey(FName(UTF8_TO_TCHAR(Text.c_str()))), 0, bRepeat, bShift));
			// Keys without an effect must be handled too, so that they do not fall through to the
			// game; "A" is such a key.
			EXPECT_TRUE(Reply.IsEventHandled()) << Name;
		}
		const std::string Journal = TakeJournal();
		const std::string Sounds = TakeSounds(Screen);
		// Empty parts are left out with their separators, so "focus 0" alone means no callback and
		// no sound.
		return "focus " + std::to_string(Screen.GetFocusIndex()) + (Journal.empty() ? "" : "; " + Journal) + (Sounds.empty() ? "" : "; " + Sounds);
	}
};

TEST_F(FMenuScreenInputTest, KeysMoveActivateAndStepItemsWithTheirSounds)
{
	FZQRuntime& Runtime = StartScreensGame();
	struct FCase
	{
		std::initializer_list<const char*> Keys;
		const char* Expected;
	};
	// Items: Play, Difficulty (arrows), Online (disabled), Quit (destructive); focus starts on Play.
	const FCase Cases[] = {
		{{"Down", "Down+", "Down+", "Down+"}, "focus 0; move 0.8, move 0.8, move 0.8, move 0.8"},
		{{"Up"}, "focus 3; move 0.8"},
		{{"Shift+Tab", "Tab"}, "focus 0; move 0.8, move 0.8"},
		{{"Enter", "Enter+", "Enter+"}, "focus 0; activate main.play; confirm 1.0"},
		{{"Gamepad_FaceButton_Bottom"}, "focus 0; activate main.play; confirm 1.0"},
		{{"Right"}, "focus 0"},
		{{"Gamepad_DPad_Down", "Right", "Right+", "Left"}, "focus 1; step main.difficulty 1, step main.difficulty -1; move 0.8, tick 1.0, tick 1.0"},
		{{"Down", "Down", "Enter"}, "focus 2; move 0.8, move 0.8, error 1.0"},
		{{"Escape", "Gamepad_FaceButton_Right"}, "focus 0; back, back; back 1.0, back 1.0"},
		{{"Escape+", "A"}, "focus 0"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Expected);
		// A new screen per case starts with the focus on item 0 and no recorded sounds. With four
		// items, four Downs wrap back to 0 and one Up goes to 3. Repeats move the focus but do not
		// activate, step or go back again: Right, Right+, Left gives one step of 1 and one of -1.
		const TSharedRef<SZQMenuScreen> Screen = MakeScreen(&Runtime);
		EXPECT_EQ(Press(*Screen, Case.Keys), Case.Expected);
	}
}

TEST_F(FMenuScreenInputTest, EscapeOnTheMainMenuIsHandledAndSilentAndADisabledArrowItemRefusesSteps)
{
	FZQRuntime& Runtime = StartScreensGame();
	FScreenOptions Options;
	// Without a back action Escape is still handled, as Press checks, but it plays no sound and
	// Back reports false.
	Options.bBack = false;
	const TSharedRef<SZQMenuScreen> Main = MakeScreen(&Runtime, Options);
	EXPECT_EQ(Press(*Main, {"Escape"}), "focus 0");
	EXPECT_FALSE(Main->Back());

	// The fact disables the arrow item. It can still take the focus, but both a step and an
	// activation are refused with the error sound.
	Runtime.SetFactValue(TEXT("game.locked"), zq::Value::FromBool(true));
	const TSharedRef<SZQMenuScreen> Locked = MakeScreen(&Runtime);
	EXPECT_EQ(Press(*Locked, {"Down", "Left", "Enter"}), "focus 1; move 0.8, error 1.0, error 1.0");
}

TEST_F(FMenuScreenInputTest, ThePassingKeysAndOtherUsersAreLeftToTheGame)
{
	FZQRuntime& Runtime = StartScreensGame();
	UInputSettings* Settings = UInputSettings::GetInputSettings();
	// The console key has to reach the engine, so the screen must pass on whatever key is
	// configured here.
	Settings->ConsoleKeys.AddUnique(EKeys::Tilde);
	struct FCase
	{
		int32 ControllerId;
		int32 User;
		FKey Key;
		bool bAlt;
		bool bHandled;
	};
	// A controller id of -1 accepts any user, so user 3 moves the focus; a screen of user 1
	// ignores user 0. Alt+F4 and the console key pass through even for an accepted user.
	const FCase Cases[] = {
		{-1, 0, EKeys::Down, false, true},
		{-1, 3, EKeys::Down, false, true},
		{1, 1, EKeys::Down, false, true},
		{1, 0, EKeys::Down, false, false},
		{-1, 0, EKeys::F4, true, false},
		{-1, 0, EKeys::Tilde, false, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(ScreensTest::U8(Case.Key.ToString()) + " user " + std::to_string(Case.User));
		FScreenOptions Options;
		Options.ControllerId = Case.ControllerId;
		const TSharedRef<SZQMenuScreen> Screen = MakeScreen(&Runtime, Options);
		const FKeyEvent Event = ScreensTest::Key(Case.Key, Case.User, false, false, Case.bAlt);
		EXPECT_EQ(Screen->OnKeyDown(RootGeometry(), Event).IsEventHandled(), Case.bHandled);
		EXPECT_EQ(Screen->GetFocusIndex(), Case.bHandled ? 1 : 0);
		// The release follows the same rule as the press, so the game never gets one half of a key
		// stroke.
		EXPECT_EQ(Screen->OnKeyUp(RootGeometry(), Event).IsEventHandled(), Case.bHandled);
		// For the stick only the user counts; the key of the case plays no part.
		const bool bOwnUser = Case.ControllerId == -1 || Case.User == Case.ControllerId;
		EXPECT_EQ(Screen->OnAnalogValueChanged(RootGeometry(), ScreensTest::Stick(EKeys::Gamepad_LeftY, 0.9f, Case.User)).IsEventHandled(), bOwnUser);
	}

	// A closing screen answers nothing.
	const TSharedRef<SZQMenuScreen> Closing = MakeScreen(&Runtime);
	Closing->Close(nullptr);
	// No frame has run since Close, so input stops at once and not when the closing animation
	// ends.
	EXPECT_FALSE(Closing->OnKeyDown(RootGeometry(), ScreensTest::Key(EKeys::Down)).IsEventHandled());
	EXPECT_FALSE(Closing->OnMouseButtonDown(RootGeometry(), ScreensTest::Mouse(FVector2D(10.0, 10.0))).IsEventHandled());
}

TEST_F(FMenuScreenInputTest, TheStickActsOncePerPush)
{
	FZQRuntime& Runtime = StartScreensGame();
	const TSharedRef<SZQMenuScreen> Screen = MakeScreen(&Runtime);
	struct FStep
	{
		FKey Axis;
		float Value;
		const char* Expected;
	};
	// A push acts once and is over only near the centre: -0.6 moves down, and -0.7 after -0.4 is
	// still the same push. After -0.2 the stick is free again, so 0.8 moves up. The d-pad does
	// nothing as an axis, since its key event already moves the focus, and sideways has no effect
	// on Play, which has no arrows.
	const FStep Steps[] = {
		{EKeys::Gamepad_LeftY, -0.6f, "focus 1; move 0.8"},
		{EKeys::Gamepad_LeftY, -0.9f, "focus 1"},
		{EKeys::Gamepad_LeftY, -0.4f, "focus 1"},
		{EKeys::Gamepad_LeftY, -0.7f, "focus 1"},
		{EKeys::Gamepad_LeftY, -0.2f, "focus 1"},
		{EKeys::Gamepad_LeftY, 0.8f, "focus 0; move 0.8"},
		{EKeys::Gamepad_LeftY, 0.0f, "focus 0"},
		{EKeys::Gamepad_DPad_Down, 1.0f, "focus 0"},
		{EKeys::Gamepad_LeftX, 0.9f, "focus 0"},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Value);
		EXPECT_TRUE(Screen->OnAnalogValueChanged(RootGeometry(), ScreensTest::Stick(Step.Axis, Step.Value)).IsEventHandled());
		const std::string Journal = TakeJournal();
		const std::string Sounds = TakeSounds(*Screen);
		EXPECT_EQ("focus " + std::to_string(Screen->GetFocusIndex()) + (Journal.empty() ? "" : "; " + Journal) + (Sounds.empty() ? "" : "; " + Sounds), Step.Expected);
	}
	// Sideways on the arrow item steps it.
	Screen->MoveFocus(1);
	TakeSounds(*Screen);
	// The last step left this axis at 0.9; returning it to 0 ends that push so that -0.8 counts as
	// a new one.
	Screen->OnAnalogValueChanged(RootGeometry(), ScreensTest::Stick(EKeys::Gamepad_LeftX, 0.0f));
	Screen->OnAnalogValueChanged(RootGeometry(), ScreensTest::Stick(EKeys::Gamepad_LeftX, -0.8f));
	EXPECT_EQ(TakeJournal(), "step main.difficulty -1");
	EXPECT_EQ(Screen->GetInputMethod(), 2);
}

TEST_F(FMenuScreenInputTest, TheMouseHoversPressesAndReleasesOnTheSameItemOrArrow)
{
	FZQRuntime& Runtime = StartScreensGame();
	const TSharedRef<SZQMenuScreen> Screen = MakeScreen(&Runtime);
	// The item places and arrow zones used below come from layout and paint, so frames must run
	// before they are read.
	Frames(*Screen, 2);
	const FGeometry Root = RootGeometry();
	// Returns only the journal; sounds pile up until they are taken further down.
	const auto Click = [&](const FVector2D& Down, const FVector2D& Up) {
		Screen->OnMouseButtonDown(Root, ScreensTest::Mouse(Down));
		Screen->OnMouseButtonUp(Root, ScreensTest::Mouse(Up));
		return TakeJournal();
	};
	const SZQMenuScreen::FArrowZones& Zones = Screen->GetArrowZones()[1];
	ASSERT_TRUE(Zones.bHasLeft && Zones.bHasRight);
	const FGeometry& Painted = Screen->GetItemsPainter()->GetPaintedGeometry();
	// A zone is held as left, top, right, bottom in the painter's own space. The mean of 0 and 2
	// and of 1 and 3 is its centre, which is then turned into the absolute position mouse events
	// carry.
	const FVector2D LeftArrow = Painted.LocalToAbsolute(FVector2D((Zones.Left[0] + Zones.Left[2]) * 0.5f, (Zones.Left[1] + Zones.Left[3]) * 0.5f));
	const FVector2D RightArrow = Painted.LocalToAbsolute(FVector2D((Zones.Right[0] + Zones.Right[2]) * 0.5f, (Zones.Right[1] + Zones.Right[3]) * 0.5f));
	// The left zone never reaches left of the row.
	EXPECT_GE(Zones.Left[0], Screen->GetItemRects()[1].X0);

	EXPECT_EQ(Click(ItemCentre(*Screen, 0), ItemCentre(*Screen, 0)), "activate main.play");
	EXPECT_EQ(Click(LeftArrow, LeftArrow), "step main.difficulty -1");
	EXPECT_EQ(Click(RightArrow, RightArrow), "step main.difficulty 1");
	EXPECT_EQ(Click(LeftArrow, RightArrow), "") << "dragged from one arrow to the other";
	EXPECT_EQ(Click(ItemCentre(*Screen, 0), ItemCentre(*Screen, 3)), "") << "dragged off the item";
	EXPECT_EQ(Click(FVector2D(1200.0, 20.0), FVector2D(1200.0, 20.0)), "") << "beside every item";
	// The last press on an item was the drag that began on item 0. Its release over item 3 and the
	// click beside the items left the focus there.
	EXPECT_EQ(Screen->GetFocusIndex(), 0) << "a press focuses the item it lands on";
	TakeSounds(*Screen);

	// Hover moves the focus in mouse mode, not while a gamepad is in use.
	Screen->OnMouseMove(Root, ScreensTest::Mouse(ItemCentre(*Screen, 3), EKeys::Invalid, 0, ItemCentre(*Screen, 3) - FVector2D(20.0, 0.0)));
	EXPECT_EQ(Screen->GetFocusIndex(), 3);
	EXPECT_EQ(TakeSounds(*Screen), "hover 0.7");
	// Goes up from item 3 to 2 and switches to the gamepad, which the next mouse move is tested
	// against.
	Screen->OnKeyDown(Root, ScreensTest::Key(EKeys::Gamepad_DPad_Up));
	TakeSounds(*Screen);
	EXPECT_EQ(Screen->GetInputMethod(), 2);
	// The pointer moves by one unit here, against 20 in the hover above, so it counts as a nudge
	// and does not take over from the gamepad.
	Screen->OnMouseMove(Root, ScreensTest::Mouse(ItemCentre(*Screen, 0), EKeys::Invalid, 0, ItemCentre(*Screen, 0) - FVector2D(1.0, 0.0)));
	EXPECT_EQ(Screen->GetFocusIndex(), 2) << "a nudge of the mouse leaves the gamepad's focus";
	EXPECT_EQ(Screen->OnCursorQuery(Root, ScreensTest::Mouse(ItemCentre(*Screen, 0))).GetCursorType(), EMouseCursor::None);

	// The thumb button goes back; the wheel is swallowed.
	Screen->OnMouseButtonDown(Root, ScreensTest::Mouse(FVector2D(5.0, 5.0), EKeys::ThumbMouseButton));
	EXPECT_EQ(TakeJournal(), "back");
	EXPECT_TRUE(Screen->OnMouseWheel(Root, ScreensTest::Mouse(FVector2D(5.0, 5.0), EKeys::Invalid)).IsEventHandled());
}

TEST_F(FMenuScreenInputTest, TheInputMethodStartsFromTheFactsAndAUserWithoutKeyboardOrMouseIsOnAGamepad)
{
	FZQRuntime& Runtime = StartScreensGame();
	struct FCase
	{
		const char* Facts;
		int32 ControllerId;
		uint8 Method;
	};
	const FCase Cases[] = {
		{"", -1, 0},
		{"keyboard", -1, 1},
		{"gamepad", -1, 2},
		{"keyboard", 0, 1},
		// User 2 owns neither the keyboard nor the mouse, whatever the facts say.
		{"keyboard", 2, 2},
		{"", 2, 2},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(std::string(Case.Facts) + " user " + std::to_string(Case.ControllerId));
		const std::string Facts = Case.Facts;
		// Both facts are written for each case, so a true from the case before cannot remain.
		Runtime.SetFactValue(TEXT("input.keyboard"), zq::Value::FromBool(Facts == "keyboard"));
		Runtime.SetFactValue(TEXT("input.gamepad"), zq::Value::FromBool(Facts == "gamepad"));
		FScreenOptions Options;
		Options.ControllerId = Case.ControllerId;
		// The screen is made after the facts are set, because the starting method is what is
		// tested.
		EXPECT_EQ(MakeScreen(&Runtime, Options)->GetInputMethod(), Case.Method);
	}
}

TEST_F(FMenuScreenInputTest, AFocusedDestructiveItemTurnsToTheFocusedTextColourWhereRedCannotBeRead)
{
	FZQRuntime& Runtime = StartScreensGame();
	const TSharedRef<SZQMenuScreen> Screen = MakeScreen(&Runtime);
	// Red on the tabs look's bright blue focus fill does not reach a contrast of 4.5.
	EXPECT_FALSE(Screen->IsDangerReadable());
	const FLinearColor Danger = Screen->GetSkin()->GetColor("danger", FLinearColor::Red);
	const FLinearColor Focused = Screen->GetSkin()->GetTextStyle(Screen->GetItemPart(), EZQStyleState::Focus).Color;
	// Item 3 is Quit, the destructive one. The third argument is the focus amount: 0 gives the
	// danger colour, 1 the focused text colour, and 0.5 the point halfway, so a channel going from
	// 0.2 to 1.0 would be 0.6.
	EXPECT_TRUE(Screen->GetItemTextStyle(3, 0.0f, 0.0f, 0.0f).Color.Equals(Danger, 1e-4f));
	EXPECT_TRUE(Screen->GetItemTextStyle(3, 0.0f, 1.0f, 0.0f).Color.Equals(Focused, 1e-4f));
	EXPECT_TRUE(Screen->GetItemTextStyle(3, 0.0f, 0.5f, 0.0f).Color.Equals(Danger + (Focused - Danger) * 0.5f, 1e-4f));
}
