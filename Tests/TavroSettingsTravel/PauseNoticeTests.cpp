// Who the paused-by notices name in a split-screen game, their text, the test-pause chip's text and
// the project flag that lets Escape open the pause menu in the editor.
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "EngineTestHarness.h"
#include "Framework/Application/SlateApplication.h"
#include "Flow/ZQMenus.h"
#include "Flow/ZQPauseNotices.h"
#include "InputCoreTypes.h"
#include "Players/ZQPlayerScreens.h"
#include "Rendering/DrawElements.h"
#include "RuntimeTestFixtures.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsProjectSettings.h"
#include "TravelTest.h"
#include "UI/SZQScreenHost.h"
#include "UI/SZQToastStack.h"
#include "Widgets/SWindow.h"

#include <filesystem>

using TravelTest::U8;

namespace
{
	using FPlayerPause = ZQPauseNotices::FPlayerPause;

	// A player's pause written as a word: "-" no screens, "menu" a pause menu that paused the game,
	// "wants" a pause menu that wants the pause another player owns, "settings" a settings screen
	// that paused the game, "" nothing open.
	FPlayerPause Player(const FString& Word)
	{
		// A word outside the documented set behaves like "", so a misspelt word in a table would
		// quietly mean a player with screens and nothing open.
		FPlayerPause Pause;
		Pause.bHasScreens = Word != TEXT("-");
		Pause.bPauseWanted = Word == TEXT("menu") || Word == TEXT("wants") || Word == TEXT("settings");
		// Wanting and owning the pause are separate: "wants" differs from "menu" only here, which
		// lets a table put two pause menus side by side with one owner.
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
			// Skip and Remove are sentinel values that share the int32 with player numbers, so
			// they are tested first. Any other value prints as a number, which counts players from
			// 1.
			Words.Add(Notice == ZQPauseNotices::Skip ? FString(TEXT("skip")) : Notice == ZQPauseNotices::Remove ? FString(TEXT("none")) : FString::FromInt(Notice));
		}
		return FString::Join(Words, TEXT(" "));
	}
}

// An empty fixture: its tests call static functions on plain data and start no game, unlike those
// of FPauseNoticeGameTest below.
class FPauseNoticeTest : public FEngineTest
{
};

// Checks the decision on its own. In the row "wants", "menu", "", "" player 2 owns the pause, yet
// player 1 is named because the lowest number with a pause menu wins, and both menu holders get
// "none". With "wants" alone nobody owns the pause, so no notice appears.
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
		// Position in the array is the player: index 0 is player 1, and the result lists its
		// notices in the same order.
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
	// The number goes into the text as it stands, so callers pass the player number counted from
	// 1, as Decide returns it, and not an index.
	EXPECT_FSTREQ(ZQPauseNotices::FormatPausedBy(nullptr, 2).ToString(), TEXT("Paused by Player 2"));
	EXPECT_EQ(ZQPauseNotices::GetNoticeKey(), FName(TEXT("TavroSettings.PausedBy")));
	// With both keys bound, bGamepad picks the one shown: the same pair reads "Start" for true and
	// "Esc" for false. Order in the array matters only when no key is of the player's kind.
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
	// The whole truth table of the two flags: the result is true only when both are, so the editor
	// flag alone cannot open a pause menu that the project has turned off.
	const struct
	{
		bool bPauseMenu;
		bool bEscape;
		bool bExpected;
	} Cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
	// The function under test takes no object and answers from these shared defaults, so the flags
	// are written here before each call.
	UTavroSettingsProjectSettings* Project = GetMutableDefault<UTavroSettingsProjectSettings>();
	for (const auto& Case : Cases)
	{
		Project->bPauseMenu = Case.bPauseMenu;
		Project->bEscapeOpensPauseMenuInEditor = Case.bEscape;
		EXPECT_EQ(UTavroSettingsProjectSettings::EscapeOpensPauseMenuInEditor(), Case.bExpected) << Case.bPauseMenu << Case.bEscape;
	}
	// The last row leaves both flags false on the shared defaults object. They are set to true
	// again so that nothing run later in this process inherits that.
	Project->bPauseMenu = true;
	Project->bEscapeOpensPauseMenuInEditor = true;
}

class FPauseNoticeGameTest : public FTavroRuntimeTest
{
protected:
	void SetUp() override
	{
		FTavroRuntimeTest::SetUp();
		FSlateApplication::Create();
	}

	// Dereferences the subsystem and its screens without a check, so call it only while a game
	// with that player is running.
	static FZQPlayerScreens& Screens(ULocalPlayer* Player) { return *UTavroSettingsPlayerSubsystem::Get(Player)->GetScreens(); }

	// Puts a screen of that kind on the player's stack; returns its entry id.
	int32 Open(int32 PlayerIndex, ETavroScreen Kind, bool bPause)
	{
		FZQPlayerScreens& Stack = Screens(GetLocalPlayer(PlayerIndex));
		const TSharedRef<FZQScreenEntry> Entry = MakeShared<FZQScreenEntry>();
		// The id comes from the player's own stack and is what RemoveAt takes later, so tests that
		// close a screen must keep the returned value.
		Entry->Id = Stack.TakeNextId();
		Entry->Kind = Kind;
		Entry->bPauseGame = bPause;
		Entry->Screen = MakeShared<TravelTest::FPlainScreen>(Kind);
		// A refused push is recorded as a failure but does not stop the test, and the id is
		// returned all the same.
		EXPECT_TRUE(Stack.Push(Entry));
		return Entry->Id;
	}

	// Each player's paused-by notices, "-" for none, players joined by " | ".
	FString DescribeNotices(int32 NumPlayers) const
	{
		TArray<FString> Players;
		for (int32 Index = 0; Index < NumPlayers; ++Index)
		{
			TArray<FString> Messages;
			// The host may be null, in which case the player reads "-", the same as a host with no
			// toasts. Toasts are not filtered by key, so an unrelated one would show up in the
			// text too.
			const TSharedPtr<SZQScreenHost>& Host = Screens(GetLocalPlayer(Index)).GetHost();
			if (const SZQToastStack* Stack = Host ? Host->GetToastStack() : nullptr)
			{
				for (const TSharedPtr<FZQToastEntry>& Toast : Stack->GetLive())
				{
					// A dismissed toast can still be in the live list, so it is left out here.
					if (!Toast->bDismissed)
					{
						// The suffix makes a plain text comparison check stickiness as well: a
						// notice that would time out reads "Paused by Player 2 (expires)" and
						// fails to match.
						Messages.Add(Toast->Message.ToString() + (Toast->bSticky ? TEXT("") : TEXT(" (expires)")));
					}
				}
			}
			Players.Add(Messages.IsEmpty() ? FString(TEXT("-")) : FString::Join(Messages, TEXT(", ")));
		}
		return FString::Join(Players, TEXT(" | "));
	}
};

TEST_F(FPauseNoticeGameTest, TheOtherPlayersSeeWhoPausedForAsLongAsThePauseLasts)
{
	StartGameWithRecipe(4, "zqset 1\npage p \"P\" {\n  toggle t \"T\" {\n    default true\n  }\n}\n");
	// Indexed by player from 0. The opening steps fill it and the closing steps read it, so those
	// steps cannot be reordered freely.
	int32 Ids[4] = {};
	struct FStep
	{
		const char* Name;
		TFunction<void()> Act;
		const TCHAR* Notices;
	};
	// The steps build on each other in one game. When player 1 joins in, players 3 and 4 go from
	// "Paused by Player 2" to a single "Paused by Player 1", which shows that the old notice is
	// replaced and not stacked.
	const FStep Steps[] = {
		{"player 2 pauses", [&] { Ids[1] = Open(1, ETavroScreen::PauseMenu, true); }, TEXT("Paused by Player 2 | - | Paused by Player 2 | Paused by Player 2")},
		{"player 1 opens a pause menu too", [&] { Ids[0] = Open(0, ETavroScreen::PauseMenu, true); }, TEXT("- | - | Paused by Player 1 | Paused by Player 1")},
		{"player 2 closes: the pause passes to player 1", [&] { Screens(GetLocalPlayer(1)).RemoveAt(Ids[1], ETavroScreenCloseReason::Player); },
			TEXT("- | Paused by Player 1 | Paused by Player 1 | Paused by Player 1")},
		{"the last pause menu closes", [&] { Screens(GetLocalPlayer(0)).RemoveAt(Ids[0], ETavroScreenCloseReason::Player); }, TEXT("- | - | - | -")},
		{"a settings screen that pauses names nobody", [&] { Ids[2] = Open(2, ETavroScreen::Settings, true); }, TEXT("- | - | - | -")},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		Step.Act();
		// The notices are read one frame after the act, so they must have caught up with the
		// screens by then.
		Tick();
		EXPECT_FSTREQ(DescribeNotices(4), Step.Notices);
	}
}

TEST_F(FPauseNoticeGameTest, OnePlayerNeverSeesANotice)
{
	StartGameWithRecipe(1, "zqset 1\npage p \"P\" {\n  toggle t \"T\" {\n    default true\n  }\n}\n");
	// The menu does ask for the pause, so the "-" below comes from there being no other player to
	// tell.
	Open(0, ETavroScreen::PauseMenu, true);
	Tick();
	EXPECT_FSTREQ(DescribeNotices(1), TEXT("-"));
}

TEST_F(FPauseNoticeGameTest, PictureOfPlayerOnesHalfWhilePlayerTwoPauses)
{
	StartGameWithRecipe(2, "zqset 1\npage p \"P\" {\n  toggle t \"T\" {\n    default true\n  }\n}\n");
	Open(1, ETavroScreen::PauseMenu, true);
	TickFrames(60);
	const TSharedPtr<SWindow> Window = GetViewportClient()->GetWindow();
	ASSERT_TRUE(Window.IsValid());
	// Window size and picture size are the same and the layout scale is 1, so element positions
	// can be used directly as pixel coordinates below.
	const FVector2D Size(960.0, 540.0);
	FSlateWindowElementList Elements;
	StandIn::LayOutAndPaint(*Window, Size, 1.0f, Elements);
	StandIn::FRenderOptions Options;
	Options.ClearColor = FLinearColor(0.25f, 0.3f, 0.35f, 1.0f);
	StandIn::FRenderedImage Image;
	ASSERT_TRUE(StandIn::RenderFrame(Elements, int32(Size.X), int32(Size.Y), Options, Image));
	const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "travel";
	// An existing folder is not an error for this call, so repeated runs overwrite the same
	// picture.
	std::filesystem::create_directories(Folder);
	EXPECT_TRUE(StandIn::WritePng(FString(UTF8_TO_TCHAR((Folder / "paused-by-player-2.png").string().c_str())), Image.Width, Image.Height, Image.Pixels));

	// The notice's text is drawn once, in player 1's (top) half, and its area holds ink.
	const FSlateDrawElement* Notice = nullptr;
	// Runs through all elements without stopping at the first match, since a second one must be
	// reported.
	for (int32 Index = 0; Index < Elements.Num(); ++Index)
	{
		const FSlateDrawElement& Element = Elements.GetElement(Index);
		if (Element.Text == TEXT("Paused by Player 2"))
		{
			EXPECT_EQ(Notice, nullptr) << "drawn twice";
			Notice = &Element;
		}
	}
	ASSERT_NE(Notice, nullptr);
	const FVector2D Position = Notice->GetPosition();
	const FVector2D Extent = Notice->GetLocalSize() * Notice->GetScale();
	// The bottom edge must lie above 270, half of 540, so the whole notice is inside the upper
	// player's view and not just its top.
	EXPECT_LT(Position.Y + Extent.Y, Size.Y / 2.0) << Position.Y;
	// The extremes start the wrong way round: if the area covers no pixel, the difference below is
	// 0 - 255 = -255 and the check fails instead of passing on nothing.
	int32 Darkest = 255;
	int32 Brightest = 0;
	// Both loops are clamped to the picture so that GetPixel is not asked for a pixel outside it.
	for (int32 Y = FMath::Max(0, int32(Position.Y)); Y < FMath::Min(int32(Size.Y), int32(Position.Y + Extent.Y)); ++Y)
	{
		for (int32 X = FMath::Max(0, int32(Position.X)); X < FMath::Min(int32(Size.X), int32(Position.X + Extent.X)); ++X)
		{
			const FColor Pixel = Image.GetPixel(X, Y);
			// Integer weights 3, 6 and 1 out of 10 keep the result within 0 to 255: white gives
			// 2550 / 10 = 255, pure green 153.
			const int32 Luma = (Pixel.R * 3 + Pixel.G * 6 + Pixel.B) / 10;
			Darkest = FMath::Min(Darkest, Luma);
			Brightest = FMath::Max(Brightest, Luma);
		}
	}
	// An area of one flat colour gives 0, so a spread above 80 means that something contrasting
	// was drawn there.
	EXPECT_GT(Brightest - Darkest, 80) << Darkest << " .. " << Brightest;
}

TEST_F(FPauseNoticeGameTest, TheTestPauseChipShowsOnlyDuringPlayInTheEditor)
{
	// Toasts are written as kind, seconds and message. Each of the last two rows changes one
	// condition of the first, the flag or the world type, and either change is enough to lose the
	// chip.
	const struct
	{
		const char* Name;
		EWorldType::Type WorldType;
		bool bTestPause;
		const TCHAR* Toasts;
	} Cases[] = {
		{"play in the editor", EWorldType::PIE, true, TEXT("Info 4.0 Esc \u00B7 Settings (test pause)")},
		{"play in the editor without the test pause", EWorldType::PIE, false, TEXT("")},
		{"a game", EWorldType::Game, true, TEXT("")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		StandIn::ResetWorld();
		FSlateApplication::Create();
		// The world's reset makes the project settings anew.
		UTavroSettingsProjectSettings* Project = GetMutableDefault<UTavroSettingsProjectSettings>();
		// Set after the reset, which would discard them, and before the game starts. Escape and
		// the gamepad key are both bound, so "Esc" in the chip also shows that the player counts
		// as a keyboard user here.
		Project->PauseKeys = {EKeys::Escape, EKeys::Gamepad_Special_Right};
		Project->bTestPauseInEditor = Case.bTestPause;
		StartGame(1, Case.WorldType);
		Tick();
		TArray<FString> Toasts;
		const TSharedPtr<SZQScreenHost>& Host = Screens(GetLocalPlayer(0)).GetHost();
		if (const SZQToastStack* Stack = Host ? Host->GetToastStack() : nullptr)
		{
			// Waiting toasts count as well as visible ones, so an empty result means that no chip
			// was even queued.
			for (const TArray<TSharedPtr<FZQToastEntry>>* List : {&Stack->GetLive(), &Stack->GetQueue()})
			{
				for (const TSharedPtr<FZQToastEntry>& Toast : *List)
				{
					Toasts.Add(FString::Printf(TEXT("%s %.1f %s"), Toast->Kind == uint8(ETavroToastKind::Info) ? TEXT("Info") : TEXT("other"), Toast->Duration,
						*Toast->Message.ToString()));
				}
			}
		}
		EXPECT_FSTREQ(FString::Join(Toasts, TEXT(", ")), Case.Toasts);
		StopGame();
	}
	// Fetched again because the pointer in the loop belonged to one pass, whose settings object
	// the next reset replaces.
	GetMutableDefault<UTavroSettingsProjectSettings>()->PauseKeys.Reset();
	GetMutableDefault<UTavroSettingsProjectSettings>()->bTestPauseInEditor = true;
}
