// What every menu shares: the keys that confirm, go back or pass to the game, the frame step of
// animations, and the FPS counter's mode names.
#include "EngineTestHarness.h"
#include "Framework/Application/NavigationConfig.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/InputSettings.h"
#include "Input/Events.h"
#include "Misc/App.h"
#include "UI/ZQAnim.h"
#include "UI/ZQFpsDisplay.h"
#include "UI/ZQMenuKeys.h"

namespace
{
	// Alt held on the left or the right, as the platform reports it.
	const FModifierKeysState NoModifiers;
	const FModifierKeysState LeftAltHeld(false, false, false, false, true, false, false, false, false);
	const FModifierKeysState RightAltHeld(false, false, false, false, false, true, false, false, false);

	// "a" accept, "b" back, "i" ignored, "-" none of them.
	std::string Answers(const FKey& Key, const FModifierKeysState& Modifiers)
	{
		const FKeyEvent Event(Key, Modifiers, 0, false, 0, 0);
		std::string Text;
		Text += ZQKeys::IsAcceptKey(Event) ? "a" : "-";
		Text += ZQKeys::IsBackKey(Event) ? "b" : "-";
		Text += ZQKeys::IsIgnoredKey(Event) ? "i" : "-";
		return Text;
	}

	// The default keys, with the left face button accepting and the top one going back.
	class FGameNavigationConfig : public FNavigationConfig
	{
	public:
		FGameNavigationConfig()
		{
			KeyActionRules.Add(EKeys::Gamepad_FaceButton_Left, EUINavigationAction::Accept);
			KeyActionRules.Add(EKeys::Gamepad_FaceButton_Top, EUINavigationAction::Back);
		}
	};
}

class FPresentationFunctionTest : public FEngineTest
{
};

TEST_F(FPresentationFunctionTest, WhichKeysConfirmGoBackOrPassToTheGame)
{
	UInputSettings* Settings = UInputSettings::GetInputSettings();
	const TArray<FKey> ConsoleKeys = Settings->ConsoleKeys;
	Settings->ConsoleKeys.Add(EKeys::F1);
	struct FCase
	{
		const char* Name;
		FKey Key;
		FModifierKeysState Modifiers;
		// Without a Slate application, under its default navigation config, under the game's own.
		const char* Answers[3];
	};
	const FCase Cases[] = {
		{"Enter", EKeys::Enter, NoModifiers, {"a--", "a--", "a--"}},
		{"SpaceBar", EKeys::SpaceBar, NoModifiers, {"a--", "a--", "a--"}},
		{"bottom face button", EKeys::Gamepad_FaceButton_Bottom, NoModifiers, {"a--", "a--", "a--"}},
		{"Escape", EKeys::Escape, NoModifiers, {"-b-", "-b-", "-b-"}},
		{"right special button", EKeys::Gamepad_Special_Right, NoModifiers, {"-b-", "-b-", "-b-"}},
		{"right face button", EKeys::Gamepad_FaceButton_Right, NoModifiers, {"-b-", "-b-", "-b-"}},
		{"Alt+Enter", EKeys::Enter, LeftAltHeld, {"a-i", "a-i", "a-i"}},
		{"right Alt+F4", EKeys::F4, RightAltHeld, {"--i", "--i", "--i"}},
		{"LeftAlt", EKeys::LeftAlt, NoModifiers, {"--i", "--i", "--i"}},
		{"RightAlt", EKeys::RightAlt, NoModifiers, {"--i", "--i", "--i"}},
		{"the console key", EKeys::Tilde, NoModifiers, {"--i", "--i", "--i"}},
		{"a console key the project adds", EKeys::F1, NoModifiers, {"--i", "--i", "--i"}},
		{"Virtual_Accept", EKeys::Virtual_Accept, NoModifiers, {"---", "a--", "a--"}},
		{"left face button", EKeys::Gamepad_FaceButton_Left, NoModifiers, {"---", "---", "a--"}},
		{"top face button", EKeys::Gamepad_FaceButton_Top, NoModifiers, {"---", "---", "-b-"}},
		{"K", EKeys::K, NoModifiers, {"---", "---", "---"}},
	};
	for (int32 Config = 0; Config < 3; ++Config)
	{
		if (Config == 1)
		{
			FSlateApplication::Create();
		}
		if (Config == 2)
		{
			FSlateApplication::Get().SetNavigationConfig(MakeShared<FGameNavigationConfig>());
		}
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(std::string(Case.Name) + " under config " + std::to_string(Config));
			EXPECT_EQ(Answers(Case.Key, Case.Modifiers), Case.Answers[Config]);
		}
	}
	// A config under which no key accepts or goes back leaves the fixed keys as they are.
	FSlateApplication::Get().SetNavigationConfig(MakeShared<FNullNavigationConfig>());
	EXPECT_EQ(Answers(EKeys::Virtual_Accept, NoModifiers), "---");
	EXPECT_EQ(Answers(EKeys::Escape, NoModifiers), "-b-");
	Settings->ConsoleKeys = ConsoleKeys;
}

TEST_F(FPresentationFunctionTest, StepDeltaAdvancesOncePerFrameAndNeverByAGap)
{
	double Last = -1.0;
	struct FStep
	{
		const char* Name;
		double Seconds;
		const char* Step;
	};
	// Seconds: how long the clock runs before the call (frames of 1/60 s), 0 for the same frame.
	const FStep Steps[] = {
		{"first use: the frame's delta", 0.5, "0.01667"},
		{"the same frame again", 0.0, "0"},
		{"the next frame", 1.0 / 60.0, "0.01667"},
		{"two frames", 2.0 / 60.0, "0.03333"},
		{"after a 5 s pause: the frame's delta", 5.0, "0.01667"},
		{"the same frame again", 0.0, "0"},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		if (Step.Seconds > 0.0)
		{
			AdvanceTime(Step.Seconds);
		}
		char Text[32];
		std::snprintf(Text, sizeof(Text), "%.4g", double(ZQAnim::StepDelta(Last, 0.1f)));
		EXPECT_EQ(std::string(Text), Step.Step);
		EXPECT_EQ(Last, FApp::GetCurrentTime());
	}
	// A frame longer than the step's limit gives the limit.
	Tick(0.5f);
	Last = -1.0;
	EXPECT_FLOAT_EQ(ZQAnim::StepDelta(Last, 0.1f), 0.1f);
}

TEST_F(FPresentationFunctionTest, FpsModeNames)
{
	struct FNameCase
	{
		EZQFpsMode Mode;
		const TCHAR* Name;
	};
	const FNameCase Names[] = {
		{EZQFpsMode::Off, TEXT("off")},
		{EZQFpsMode::Fps, TEXT("fps")},
		{EZQFpsMode::FpsMs, TEXT("fps_ms")},
		{static_cast<EZQFpsMode>(3), TEXT("off")},
		{static_cast<EZQFpsMode>(255), TEXT("off")},
	};
	for (const FNameCase& Case : Names)
	{
		EXPECT_FSTREQ(FString(ZQFpsDisplay::ToName(Case.Mode)), Case.Name) << int32(Case.Mode);
	}
	struct FParseCase
	{
		const TCHAR* Name;
		bool bParsed;
		EZQFpsMode Mode;
	};
	const FParseCase Parses[] = {
		{TEXT("FPS_MS"), true, EZQFpsMode::FpsMs},
		{TEXT("Fps"), true, EZQFpsMode::Fps},
		{TEXT("off"), true, EZQFpsMode::Off},
		{TEXT("on"), false, EZQFpsMode::Fps},
		{TEXT(""), false, EZQFpsMode::Fps},
	};
	for (const FParseCase& Case : Parses)
	{
		EZQFpsMode Mode = EZQFpsMode::Fps;
		EXPECT_EQ(ZQFpsDisplay::Parse(Case.Name, Mode), Case.bParsed) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_EQ(Mode, Case.Mode) << TCHAR_TO_UTF8(Case.Name);
	}
}
