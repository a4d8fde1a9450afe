// The settings menu's keyboard and gamepad input: the row list's key map with and without full
// screen, repeats, Alt, the console keys and other users; held keys and the stick repeating through
// the menu's own navigation repeat; the input-method tracker and the input facts it publishes; and
// the keyboard focus Slate refused, retried each frame until cancelled.
#include "SettingsMenuTest.h"
#include "StandIn/AudioMixerStandIn.h"
#include "UI/ZQInputDeviceTracker.h"
#include "UI/ZQMenuSounds.h"
#include "Widgets/SWindow.h"

#include <sstream>

namespace
{
	// Three pages; the first one's rows are a heading and four settings.
	const char* const KeysRecipe = R"(zqset 1
theme keys "Keys" {
  layout tabs { }
}
page video "Video" {
  section basics "Basics" {
    toggle vsync "Vertical Sync"
    slider bright "Brightness" {
      range 0 .. 1
      step 0.1
      default 0.5
    }
    choice mode "Mode" {
      options {
        a "A"
        b "B"
      }
      default a
    }
    toggle grain "Grain"
  }
}
page audio "Audio" {
  slider volume "Volume" {
    range 0 .. 1
    default 0.5
  }
}
page hud "HUD" {
  toggle hints "Hints"
}
)";

	FModifierKeysState AltHeld()
	{
		return FModifierKeysState(false, false, false, false, true, false, false, false, false);
	}

	FKeyEvent KeyEvent(const FKey& Key, bool bRepeat = false, uint32 User = 0, const FModifierKeysState& Modifiers = FModifierKeysState())
	{
		return FKeyEvent(Key, Modifiers, User, bRepeat, 0, 0);
	}

	FAnalogInputEvent AxisEvent(const FKey& Key, float Value, uint32 User = 0)
	{
		return FAnalogInputEvent(Key, FModifierKeysState(), User, false, 0, 0, Value);
	}
}

class FMenuInputTest : public FSettingsMenuTest
{
protected:
	FZQRuntime& StartKeysGame(int32 Players = 1)
	{
		StandIn::StartAudio();
		FZQRuntime& Runtime = StartGameWithRecipe(Players, KeysRecipe);
		Runtime.GetRecipes().ResetStyleSet();
		return Runtime;
	}

	// A laid-out menu on its first page whose sounds are recorded.
	TSharedRef<SZQMenu> MakeKeysMenu(FZQRuntime& Runtime, bool bFullScreen = true, int32 ControllerId = -1)
	{
		Runtime.SetFactValue(TEXT("menu.last_page"), zq::Value());
		MenuTest::FMenuOptions Options;
		Options.ThemeId = TEXT("keys");
		Options.bFullScreen = bFullScreen;
		Options.ControllerId = ControllerId;
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, nullptr, Options);
		Frame(*Menu);
		Frame(*Menu);
		FZQMenuSounds& Sounds = CoreOf(*Menu).Sounds;
		Sounds.bMuted = false;
		for (const FName Event : FZQMenuSounds::GetEvents())
		{
			Sounds.Sounds.Add(Event).Event = Event;
		}
		return Menu;
	}

	static std::string TakeSounds(FZQMenuCore& Core)
	{
		std::string Played;
		for (const FName Event : FZQMenuSounds::GetEvents())
		{
			if (Core.Sounds.LastPlayed.Contains(Event))
			{
				// Names compare without case; "tab" shows as the key's spelling otherwise.
				Played += (Played.empty() ? "" : " ") + MenuTest::U8(Event.ToString().ToLower());
			}
		}
		Core.Sounds.LastPlayed.Empty();
		return Played.empty() ? "none" : Played;
	}

	// The page, the focused row and the toggle's value.
	static std::string DescribeState(FZQRuntime& Runtime, const FZQMenuCore& Core)
	{
		const TOptional<zq::Value> Vsync = Runtime.GetSettingValue(TEXT("video.vsync"));
		return MenuTest::U8(Core.CurrentPageId + TEXT(" ") + Core.FocusedRowId) + (Vsync && Vsync->IsTruthy() ? " vsync on" : " vsync off");
	}
};

TEST_F(FMenuInputTest, TheRowListsKeysMapToTheirActions)
{
	FZQRuntime& Runtime = StartKeysGame();
	struct FCase
	{
		FKey Key;
		bool bRepeat;
		bool bAlt;
		bool bFullScreen;
		// The event's Slate user, against a menu that answers user 0 when this is 1.
		uint32 User;
		// Handled or not; page, focus and toggle after; the sounds.
		const char* Expected;
	};
	const FCase Cases[] = {
		{EKeys::Down, false, false, true, 0, "handled, video video.bright vsync off, move"},
		{EKeys::Gamepad_DPad_Down, false, false, true, 0, "handled, video video.bright vsync off, move"},
		{EKeys::Up, false, false, true, 0, "handled, video video.vsync vsync off, none"},
		{EKeys::Right, false, false, true, 0, "handled, video video.vsync vsync on, toggle_on"},
		{EKeys::Gamepad_DPad_Left, false, false, true, 0, "handled, video video.vsync vsync off, none"},
		{EKeys::Enter, false, false, true, 0, "handled, video video.vsync vsync on, toggle_on"},
		{EKeys::SpaceBar, false, false, true, 0, "handled, video video.vsync vsync on, toggle_on"},
		{EKeys::Gamepad_FaceButton_Bottom, false, false, true, 0, "handled, video video.vsync vsync on, toggle_on"},
		{EKeys::E, false, false, true, 0, "handled, audio audio.volume vsync off, tab"},
		{EKeys::Gamepad_RightShoulder, false, false, true, 0, "handled, audio audio.volume vsync off, tab"},
		{EKeys::Q, false, false, true, 0, "handled, hud hud.hints vsync off, tab"},
		{EKeys::Gamepad_LeftShoulder, false, false, true, 0, "handled, hud hud.hints vsync off, tab"},
		{EKeys::End, false, false, true, 0, "handled, video video.grain vsync off, move"},
		{EKeys::Home, false, false, true, 0, "handled, video video.vsync vsync off, none"},
		{EKeys::PageDown, false, false, true, 0, "handled, video video.grain vsync off, move"},
		{EKeys::Gamepad_RightTrigger, false, false, true, 0, "handled, video video.grain vsync off, move"},
		{EKeys::PageUp, false, false, true, 0, "handled, video video.vsync vsync off, none"},
		{EKeys::Delete, false, false, true, 0, "handled, video video.vsync vsync off, reset"},
		{EKeys::Gamepad_FaceButton_Left, false, false, true, 0, "handled, video video.vsync vsync off, reset"},
		// Nothing is pending, so nothing is applied.
		{EKeys::Tab, false, false, true, 0, "handled, video video.vsync vsync off, none"},
		// Nothing pending and no restart needed: the menu leaves at once.
		{EKeys::Escape, false, false, true, 0, "handled, video video.vsync vsync off, back"},
		{EKeys::F, false, false, true, 0, "handled, video video.vsync vsync off, none"},
		// An embedded menu passes on the keys it has no use for, but swallows analog keys.
		{EKeys::F, false, false, false, 0, "unhandled, video video.vsync vsync off, none"},
		{EKeys::Gamepad_LeftStick_Up, false, false, false, 0, "handled, video video.vsync vsync off, none"},
		{EKeys::Gamepad_LeftTrigger, false, false, false, 0, "handled, video video.vsync vsync off, none"},
		{EKeys::Down, false, false, false, 0, "handled, video video.bright vsync off, move"},
		// The engine's own repeats are ignored: the menu repeats by itself.
		{EKeys::Down, true, false, true, 0, "handled, video video.vsync vsync off, none"},
		{EKeys::Down, false, true, true, 0, "unhandled, video video.vsync vsync off, none"},
		{EKeys::LeftAlt, false, false, true, 0, "unhandled, video video.vsync vsync off, none"},
		{EKeys::Tilde, false, false, true, 0, "unhandled, video video.vsync vsync off, none"},
		{EKeys::Down, false, false, true, 1, "unhandled, video video.vsync vsync off, none"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(MenuTest::U8(Case.Key.ToString()) + (Case.bRepeat ? " repeated" : "") + (Case.bAlt ? " with Alt" : "") + (Case.bFullScreen ? "" : " embedded")
			+ (Case.User ? " of another user" : ""));
		Runtime.SetSettingValue(TEXT("video.vsync"), zq::Value::FromBool(false), true, nullptr);
		const TSharedRef<SZQMenu> Menu = MakeKeysMenu(Runtime, Case.bFullScreen, Case.User ? 0 : -1);
		FZQMenuCore& Core = CoreOf(*Menu);
		ASSERT_EQ(Core.FocusedRowId, TEXT("video.vsync"));
		TakeSounds(Core);
		const FReply Reply = Core.HandleKeyDown(KeyEvent(Case.Key, Case.bRepeat, Case.User, Case.bAlt ? AltHeld() : FModifierKeysState()));
		EXPECT_EQ(std::string(Reply.IsEventHandled() ? "handled, " : "unhandled, ") + DescribeState(Runtime, Core) + ", " + TakeSounds(Core), Case.Expected);
	}
}

TEST_F(FMenuInputTest, AHeldKeyRepeatsFromAThirdOfASecondUntilItIsReleased)
{
	FZQRuntime& Runtime = StartKeysGame();
	const TSharedRef<SZQMenu> Menu = MakeKeysMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	std::ostringstream Trail;
	const auto Note = [&](const char* Step) { Trail << Step << ": " << MenuTest::U8(Core.FocusedRowId) << (Core.bNavRepeat ? " repeating" : "") << "\n"; };

	EXPECT_TRUE(Core.HandleKeyDown(KeyEvent(EKeys::Down)).IsEventHandled());
	Note("down");
	Frame(*Menu, FVector2D(1920.0, 1080.0), 1.0f, 0.3);
	Note("0.3 s");
	// The engine's own repeat moves nothing.
	Core.HandleKeyDown(KeyEvent(EKeys::Down, true));
	Note("engine repeat");
	Frame(*Menu, FVector2D(1920.0, 1080.0), 1.0f, 0.1);
	Note("0.4 s");
	EXPECT_TRUE(Core.HandleKeyUp(KeyEvent(EKeys::Down)).IsEventHandled());
	Note("released");
	Frame(*Menu, FVector2D(1920.0, 1080.0), 1.0f, 0.5);
	Note("0.9 s");
	// Another key's release leaves the repeat of a held key running.
	Core.HandleKeyDown(KeyEvent(EKeys::Up));
	Core.HandleKeyUp(KeyEvent(EKeys::Down));
	Note("up held, down released");
	EXPECT_EQ(Trail.str(), "down: video.bright repeating\n"
						   "0.3 s: video.bright repeating\n"
						   "engine repeat: video.bright repeating\n"
						   "0.4 s: video.mode repeating\n"
						   "released: video.mode\n"
						   "0.9 s: video.mode\n"
						   "up held, down released: video.bright repeating\n");
}

TEST_F(FMenuInputTest, TheStickArmsBelowAThirdAndMovesOncePastAHalfThenRepeats)
{
	FZQRuntime& Runtime = StartKeysGame();
	const TSharedRef<SZQMenu> Menu = MakeKeysMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	struct FStep
	{
		FKey Axis;
		float Value;
		// Focus after, whether the repeat runs and the stick is armed.
		const char* Expected;
	};
	// Y up is positive: down the list is a negative Y.
	const FStep Steps[] = {
		{EKeys::Gamepad_LeftY, -0.45f, "video.vsync, still, armed"},
		{EKeys::Gamepad_LeftY, -0.7f, "video.bright, repeating, disarmed"},
		{EKeys::Gamepad_LeftY, -0.4f, "video.bright, repeating, disarmed"},
		{EKeys::Gamepad_LeftY, -0.9f, "video.bright, repeating, disarmed"},
		{EKeys::Gamepad_LeftY, -0.3f, "video.bright, still, armed"},
		{EKeys::Gamepad_LeftY, -0.5f, "video.mode, repeating, disarmed"},
		{EKeys::Gamepad_LeftY, 0.0f, "video.mode, still, armed"},
		{EKeys::Gamepad_LeftY, 0.6f, "video.bright, repeating, disarmed"},
		{EKeys::Gamepad_LeftY, 0.1f, "video.bright, still, armed"},
		// Sideways steps the focused value: the slider moves, the focus stays.
		{EKeys::Gamepad_LeftX, 0.8f, "video.bright, repeating, disarmed"},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(testing::Message() << MenuTest::U8(Step.Axis.ToString()) << " " << Step.Value);
		EXPECT_TRUE(Core.HandleAnalog(AxisEvent(Step.Axis, Step.Value)).IsEventHandled());
		EXPECT_EQ(MenuTest::U8(Core.FocusedRowId) + (Core.bNavRepeat ? ", repeating" : ", still") + (Core.bStickArmed ? ", armed" : ", disarmed"), Step.Expected);
	}
	EXPECT_EQ(zq::FormatNumber(Runtime.GetSettingValue(TEXT("video.bright"))->number), "0.6");

	// Other analog keys are the game's on an embedded menu, and another user's stick is not read.
	const TSharedRef<SZQMenu> Embedded = MakeKeysMenu(Runtime, false, 0);
	EXPECT_FALSE(CoreOf(*Embedded).HandleAnalog(AxisEvent(EKeys::Gamepad_RightX, 0.9f)).IsEventHandled());
	EXPECT_TRUE(Core.HandleAnalog(AxisEvent(EKeys::Gamepad_RightX, 0.9f)).IsEventHandled());
	EXPECT_FALSE(CoreOf(*Embedded).HandleAnalog(AxisEvent(EKeys::Gamepad_LeftY, -0.9f, 1)).IsEventHandled());
	EXPECT_EQ(CoreOf(*Embedded).FocusedRowId, TEXT("video.vsync"));
}

TEST_F(FMenuInputTest, TheTrackerSwitchesMethodsOnlyOnDeliberateInput)
{
	// Each program runs on a fresh tracker that starts on the keyboard; a step's method follows it,
	// with "*" when the step changed it. Steps: "key K", "repeat K", "axis K V", "click",
	// "move D at T" (D units of travel at T seconds), "scaled D at T" (at a scale of one half).
	struct FCase
	{
		const char* Name;
		const char* Program;
		const char* Expected;
	};
	const FCase Cases[] = {
		{"a trigger pulled as a key", "key Gamepad_LeftTrigger|key Gamepad_RightStick_Up|key Gamepad_FaceButton_Bottom", "1 1 2*"},
		{"keys, repeats and modifiers", "key Gamepad_FaceButton_Right|repeat A|key LeftShift|key A|key B", "2* 2 2 1* 1"},
		{"mouse buttons", "click|click|key A", "0* 0 1*"},
		{"a stick resting under one half", "axis Gamepad_LeftX 0.45|axis Gamepad_LeftX 0.49|axis Gamepad_LeftX 0.5", "1 1 2*"},
		{"a stick switches again only after falling under 0.35", "axis Gamepad_LeftY -0.7|key A|axis Gamepad_LeftY -0.6|axis Gamepad_LeftY 0.34|axis Gamepad_LeftY -0.5",
			"2* 1* 1 1 2*"},
		{"each axis is armed on its own", "axis Gamepad_LeftX 0.9|key A|axis Gamepad_LeftX 0.9|axis Gamepad_LeftY 0.9", "2* 1* 1 2*"},
		{"a twitch of the mouse", "move 10 at 0|move 5 at 0.1|move 1 at 0.2", "1 1 0*"},
		{"travel older than a quarter second", "move 10 at 0|move 10 at 0.3", "1 1"},
		{"a key press empties the travel", "move 10 at 0|key A|move 10 at 0.05", "1 1 1"},
		{"travel at half scale counts double", "scaled 8 at 0", "0*"},
		{"moves on the mouse method", "click|move 100 at 0", "0* 0"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FZQInputDeviceTracker Tracker;
		Tracker.Init(1);
		std::string Result;
		TArray<FString> Steps;
		FString(UTF8_TO_TCHAR(Case.Program)).ParseIntoArray(Steps, TEXT("|"));
		for (const FString& Step : Steps)
		{
			TArray<FString> Words;
			Step.ParseIntoArrayWS(Words);
			bool bChanged = false;
			if (Words[0] == TEXT("key") || Words[0] == TEXT("repeat"))
			{
				bChanged = Tracker.HandleKeyDown(KeyEvent(FKey(*Words[1]), Words[0] == TEXT("repeat")));
			}
			else if (Words[0] == TEXT("axis"))
			{
				bChanged = Tracker.HandleAnalog(AxisEvent(FKey(*Words[1]), FCString::Atof(*Words[2])));
			}
			else if (Words[0] == TEXT("click"))
			{
				bChanged = Tracker.HandleMouseButton();
			}
			else
			{
				const double Travel = FCString::Atod(*Words[1]);
				const FPointerEvent Move(0, 0, FVector2D(100.0 + Travel, 100.0), FVector2D(100.0, 100.0), TSet<FKey>(), FKey(), 0.0f, FModifierKeysState());
				bChanged = Tracker.HandleMouseMove(Move, 1000.0 + FCString::Atod(*Words[3]), Words[0] == TEXT("scaled") ? 0.5f : 1.0f);
			}
			Result += (Result.empty() ? "" : " ") + std::to_string(Tracker.Method) + (bChanged ? "*" : "");
		}
		EXPECT_EQ(Result, Case.Expected);
	}
	EXPECT_TRUE(FZQInputDeviceTracker::IsNavigationGamepadKey(EKeys::Gamepad_LeftTrigger));
	EXPECT_TRUE(FZQInputDeviceTracker::IsNavigationGamepadKey(EKeys::Gamepad_LeftX));
	EXPECT_FALSE(FZQInputDeviceTracker::IsNavigationGamepadKey(EKeys::Gamepad_FaceButton_Bottom));
}

TEST_F(FMenuInputTest, TheMenuPublishesTheInputFactsOncePerChangeOfMethod)
{
	FZQRuntime& Runtime = StartKeysGame();
	const TSharedRef<SZQMenu> Menu = MakeKeysMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	const auto Facts = [&Core] {
		std::string Text;
		for (const char* Name : {"input.gamepad", "input.keyboard", "input.mouse"})
		{
			const zq::Value Value = Core.ReadFact(Name);
			Text += std::string(Text.empty() ? "" : ", ") + Name + " " + (Value.kind == zq::ValueKind::String ? Value.text : Value.IsTruthy() ? "on" : "off");
		}
		return Text;
	};
	struct FStep
	{
		FKey Key;
		// A mark written over the facts before the key: a key that changes nothing leaves it.
		bool bMark;
		const char* Expected;
	};
	const FStep Steps[] = {
		{EKeys::Gamepad_FaceButton_Top, false, "input.gamepad on, input.keyboard off, input.mouse off"},
		{EKeys::Gamepad_DPad_Down, true, "input.gamepad mark, input.keyboard mark, input.mouse mark"},
		{EKeys::Down, true, "input.gamepad off, input.keyboard on, input.mouse off"},
		{EKeys::Up, true, "input.gamepad mark, input.keyboard mark, input.mouse mark"},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(MenuTest::U8(Step.Key.ToString()));
		if (Step.bMark)
		{
			for (const TCHAR* Name : {TEXT("input.gamepad"), TEXT("input.keyboard"), TEXT("input.mouse")})
			{
				Core.SetMenuFact(Name, zq::Value::FromString("mark"));
			}
		}
		Core.HandleKeyDown(KeyEvent(Step.Key));
		EXPECT_EQ(Facts(), Step.Expected);
	}
	// A move of the gamepad method drops the mouse's hover.
	Core.HoverRow = 2;
	Core.HandleKeyDown(KeyEvent(EKeys::Gamepad_DPad_Up));
	EXPECT_EQ(Core.HoverRow, -1);
}

TEST_F(FMenuInputTest, FocusThatSlateRefusesIsAskedForEachFrameUntilCancelled)
{
	FZQRuntime& Runtime = StartKeysGame();
	FSlateApplication& Slate = FSlateApplication::Get();
	for (const bool bCancel : {false, true})
	{
		SCOPED_TRACE(bCancel ? "cancelled" : "retried");
		const TSharedRef<SZQMenu> Menu = MakeKeysMenu(Runtime);
		// Outside a window the menu cannot take focus.
		Menu->FocusForUser(0);
		EXPECT_TRUE(CoreOf(*Menu).bFocusPending);
		Frame(*Menu);
		EXPECT_TRUE(CoreOf(*Menu).bFocusPending);
		if (bCancel)
		{
			Menu->CancelPendingFocus();
		}
		const TSharedRef<SWindow> Window = SNew(SWindow).ClientSize(FVector2D(1920.0, 1080.0))[Menu];
		Slate.AddWindow(Window);
		Frame(*Menu);
		EXPECT_EQ(CoreOf(*Menu).bFocusPending, false);
		EXPECT_EQ(Slate.GetUserFocusedWidget(0) == TSharedPtr<SWidget>(Menu), !bCancel);
		Slate.ClearUserFocus(0);
		Slate.DestroyWindowImmediately(Window);
	}
}

TEST_F(FMenuInputTest, APadsKeysAndStrongAxesNoteTheDeviceThatSentThem)
{
	FZQRuntime& Runtime = StartKeysGame();
	const TSharedRef<SZQMenu> Menu = MakeKeysMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	const FInputDeviceId Pad = FInputDeviceId::CreateFromInternalId(3);
	const FInputDeviceId Other = FInputDeviceId::CreateFromInternalId(5);
	struct FStep
	{
		const char* Name;
		TFunction<void()> Feed;
		int32 Device;
	};
	const FStep Steps[] = {
		{"a keyboard key", [&] { Core.HandleKeyDown(FKeyEvent(EKeys::Down, FModifierKeysState(), Pad, false, 0, 0)); }, -1},
		{"a pad button", [&] { Core.HandleKeyDown(FKeyEvent(EKeys::Gamepad_FaceButton_Right, FModifierKeysState(), Pad, false, 0, 0)); }, 3},
		{"a weak axis of another pad", [&] { Core.HandleAnalog(FAnalogInputEvent(EKeys::Gamepad_RightX, FModifierKeysState(), Other, false, 0, 0, 0.3f)); }, 3},
		{"a strong axis of another pad", [&] { Core.HandleAnalog(FAnalogInputEvent(EKeys::Gamepad_RightX, FModifierKeysState(), Other, false, 0, 0, 0.8f)); }, 5},
	};
	Core.ControllerIndex = -1;
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		Core.NextGlyphCheckTime = 0.0;
		Step.Feed();
		EXPECT_EQ(Core.ControllerIndex, Step.Device);
	}
	EXPECT_DOUBLE_EQ(Core.NextGlyphCheckTime, Core.Now + 1.0) << "the glyph family is looked at again a second later";
}
