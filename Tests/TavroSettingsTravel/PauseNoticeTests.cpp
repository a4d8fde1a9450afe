// Who the paused-by notices name in a split-screen game, their text, the test-pause chip's text and
// the project flag that lets Escape open the pause menu in the editor.
#include "EngineTestHarness.h"
#include "Flow/ZQMenus.h"
#include "Flow/ZQPauseNotices.h"
#include "InputCoreTypes.h"
#include "TavroSettingsProjectSettings.h"
#include "TravelTest.h"

using TravelTest::U8;

namespace
{
	using FPlayerPause = ZQPauseNotices::FPlayerPause;

	// A player's pause written as a word: "-" no screens, "menu" a pause menu that paused the game,
	// "wants" a pause menu that wants the pause another player owns, "settings" a settings screen
	// that paused the game, "" nothing open.
	FPlayerPause Player(const FString& Word)
	{
		FPlayerPause Pause;
		Pause.bHasScreens = Word != TEXT("-");
		Pause.bPauseWanted = Word == TEXT("menu") || Word == TEXT("wants") || Word == TEXT("settings");
		Pause.bPauseOwned = Word == TEXT("menu") || Word == TEXT("settings");
		Pause.bHasPauseMenu = Word == TEXT("menu") || Word == TEXT("wants");
		return Pause;
	}

	// Each player's notice: "skip", "none" or the number it names.
	FString Describe(const TArray<int32>& Notices)
	{
		TArray<FString> Words;
		for (const int32 Notice : Notices)
		{
			Words.Add(Notice == ZQPauseNotices::Skip ? FString(TEXT("skip")) : Notice == ZQPauseNotices::Remove ? FString(TEXT("none")) : FString::FromInt(Notice));
		}
		return FString::Join(Words, TEXT(" "));
	}
}

class FPauseNoticeTest : public FEngineTest
{
};

TEST_F(FPauseNoticeTest, TheNoticesNameTheLowestNumberedPlayerWithAPauseMenuToTheOthers)
{
	const struct
	{
		const char* Name;
		TArray<FString> Players;
		const TCHAR* Notices;
	} Cases[] = {
		{"one player never sees a notice", {TEXT("menu")}, TEXT("skip")},
		{"player 2 pauses", {TEXT(""), TEXT("menu"), TEXT(""), TEXT("")}, TEXT("2 none 2 2")},
		{"players 1 and 2 both in the pause menu, 2 paused first", {TEXT("wants"), TEXT("menu"), TEXT(""), TEXT("")}, TEXT("none none 1 1")},
		{"player 2 closed, the pause passed to player 1", {TEXT("menu"), TEXT(""), TEXT(""), TEXT("")}, TEXT("none 1 1 1")},
		{"the last pause menu closed", {TEXT(""), TEXT(""), TEXT(""), TEXT("")}, TEXT("none none none none")},
		{"a settings screen pauses and names nobody", {TEXT(""), TEXT("settings"), TEXT("")}, TEXT("none none none")},
		{"a pause menu that does not pause the game (networked)", {TEXT("wants"), TEXT("")}, TEXT("none none")},
		{"a player without screens is skipped", {TEXT("-"), TEXT("menu"), TEXT("")}, TEXT("skip none 2")},
		{"a player without screens cannot be the one named", {TEXT("-"), TEXT(""), TEXT("menu")}, TEXT("skip 3 none")},
	};
	for (const auto& Case : Cases)
	{
		TArray<FPlayerPause> Players;
		for (const FString& Word : Case.Players)
		{
			Players.Add(Player(Word));
		}
		EXPECT_FSTREQ(Describe(ZQPauseNotices::Decide(Players)), Case.Notices) << Case.Name;
	}
}

TEST_F(FPauseNoticeTest, TheNoticeAndTheChipSayWhoPausedAndWhichKeyOpensTheMenu)
{
	EXPECT_FSTREQ(ZQPauseNotices::FormatPausedBy(nullptr, 2).ToString(), TEXT("Paused by Player 2"));
	EXPECT_EQ(ZQPauseNotices::GetNoticeKey(), FName(TEXT("TavroSettings.PausedBy")));
	const struct
	{
		TArray<FKey> Keys;
		bool bGamepad;
		const TCHAR* Chip;
	} Cases[] = {
		{{EKeys::Escape}, false, TEXT("Esc \u00B7 Settings (test pause)")},
		{{EKeys::Gamepad_Special_Right}, true, TEXT("Start \u00B7 Settings (test pause)")},
		{{EKeys::P}, false, TEXT("P \u00B7 Settings (test pause)")},
		{{EKeys::Escape, EKeys::Gamepad_Special_Right}, true, TEXT("Start \u00B7 Settings (test pause)")},
		{{EKeys::Escape, EKeys::Gamepad_Special_Right}, false, TEXT("Esc \u00B7 Settings (test pause)")},
		// No key of the player's kind: the first valid key; no valid key at all reads Esc.
		{{EKeys::Invalid, EKeys::Gamepad_Special_Right}, false, TEXT("Start \u00B7 Settings (test pause)")},
		{{EKeys::Invalid}, true, TEXT("Esc \u00B7 Settings (test pause)")},
		{{}, false, TEXT("Esc \u00B7 Settings (test pause)")},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_FSTREQ(ZQMenus::MakeTestPauseChipText(Case.Keys, Case.bGamepad).ToString(), Case.Chip) << U8(Case.Chip);
	}
}

TEST_F(FPauseNoticeTest, EscapeOpensThePauseMenuInTheEditorOnlyWithThePauseMenuOn)
{
	const struct
	{
		bool bPauseMenu;
		bool bEscape;
		bool bExpected;
	} Cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
	UTavroSettingsProjectSettings* Project = GetMutableDefault<UTavroSettingsProjectSettings>();
	for (const auto& Case : Cases)
	{
		Project->bPauseMenu = Case.bPauseMenu;
		Project->bEscapeOpensPauseMenuInEditor = Case.bEscape;
		EXPECT_EQ(UTavroSettingsProjectSettings::EscapeOpensPauseMenuInEditor(), Case.bExpected) << Case.bPauseMenu << Case.bEscape;
	}
	Project->bPauseMenu = true;
	Project->bEscapeOpensPauseMenuInEditor = true;
}
