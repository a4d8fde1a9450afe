// The settings menu's prompts bar: the prompts each state calls for in the keys of the input method
// in use, labels and prompts dropped in their order as the bar narrows (Back stays), a left-aligned
// bar's Back first, the modal's prompt row during a capture, and pictures of the bar at three
// widths under the build tree's pictures/settings-menu-modals.
#include "SettingsMenuTest.h"
#include "Input/ZQInputService.h"
#include "Rendering/DrawElements.h"
#include "StandIn/AudioMixerStandIn.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "UI/ZQMenuSkin.h"

#include <filesystem>

namespace
{
	// A rail layout, so the bar shows Tabs; the "lefty" look aligns its prompts left.
	const char* const PromptsRecipe = R"(zqset 1
theme prompting "Prompting" {
  layout rail { }
  palette { ink #FFFFFF; bar #183048 }
  style prompts { bg bar; pad 14 24; height 64; gap 28; align right }
  style prompt { size 18; color ink }
}
theme lefty "Lefty" extends prompting {
  style prompts { align left }
}
page video "Video" {
  toggle vsync "Vertical Sync" {
    desc "Waits for the display."
  }
  slider gamma "Gamma" {
    range 0 .. 1
    default 0.5
    apply pending
  }
  info build "Build"
}
page audio "Audio" {
  toggle mute "Mute"
}
)";

	// "keys label" per prompt, "-" for a hidden label.
	std::string DescribePrompts(const TArray<FZQPrompt>& List)
	{
		// A separator is added once the text has something in it, so a prompt with two keys reads
		// "Left+Right Adjust" and an empty list gives an empty string.
		std::string Text;
		for (const FZQPrompt& Prompt : List)
		{
			std::string Keys;
			for (const FKey& Key : Prompt.Keys)
			{
				// The key's FName is used, not its display name, so the expected strings hold
				// identifiers such as Gamepad_FaceButton_Bottom.
				Keys += (Keys.empty() ? "" : "+") + MenuTest::U8(Key.GetFName().ToString());
			}
			Text += (Text.empty() ? "" : ", ") + Keys + " " + (Prompt.bShowLabel ? MenuTest::U8(Prompt.Label.ToString()) : std::string("-"));
		}
		return Text;
	}

	// Returns what WritePng reports. The error_code overload keeps create_directories from
	// throwing, and its error is not looked at, so an existing folder is fine and a missing one
	// has to show up as a failed write.
	bool WritePromptsPicture(const StandIn::FRenderedImage& Image, const char* Name)
	{
		const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "settings-menu-modals";
		std::error_code Error;
		std::filesystem::create_directories(Folder, Error);
		const std::string File = (Folder / (std::string(Name) + ".png")).string();
		return StandIn::WritePng(FString(UTF8_TO_TCHAR(File.c_str())), Image.Width, Image.Height, Image.Pixels);
	}
}

// Fixture for the bar's tests. They call StartPromptsGame once, then MakePromptsMenu for each menu
// they need, and work on the menu's core directly: GetPrompts gives the full list, FitPrompts
// shortens it to a width and BuildPromptBar gives the list as the bar shows it.
class FMenuPromptsTest : public FSettingsMenuTest
{
protected:
	// Audio is started before the game, and the style set is reset once the recipe is in and
	// before a menu asks for a theme.
	FZQRuntime& StartPromptsGame()
	{
		StandIn::StartAudio();
		FZQRuntime& Runtime = StartGameWithRecipe(1, PromptsRecipe);
		Runtime.GetRecipes().ResetStyleSet();
		return Runtime;
	}

	// The menu belongs to no local player (nullptr), which is why the capture test looks up its
	// key capture with nullptr too. Two frames are run so that callers find rows and layout in
	// place.
	TSharedRef<SZQMenu> MakePromptsMenu(FZQRuntime& Runtime, const TCHAR* Theme = TEXT("prompting"))
	{
		// An empty value forgets the last page, so the menu opens on the first page, Video, whose
		// rows these tests focus.
		Runtime.SetFactValue(TEXT("menu.last_page"), zq::Value());
		MenuTest::FMenuOptions Options;
		Options.ThemeId = Theme;
		Options.bShowBackdrop = false;
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, nullptr, Options);
		Frame(*Menu);
		Frame(*Menu);
		return Menu;
	}

	// Gives INDEX_NONE for an id that is not among the current rows, so pass the full
	// "page.setting" id of a row on the open page.
	static int32 RowOf(const FZQMenuCore& Core, const TCHAR* Id)
	{
		return Core.Rows.IndexOfByPredicate([Id](const FZQMenuRow& Row) { return Row.Id == Id; });
	}
};

// The cases share one menu and run in order. What a case changes stays changed, so the gamepad and
// info-row cases also see pending values, and the untouched toggle has to come first.
TEST_F(FMenuPromptsTest, ThePromptsFollowTheRowThePageAndTheInputMethod)
{
	FZQRuntime& Runtime = StartPromptsGame();
	const TSharedRef<SZQMenu> Menu = MakePromptsMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	ASSERT_FALSE(Core.Layout.bTabs) << "a rail";
	struct FCase
	{
		const char* Name;
		const TCHAR* Row;
		bool bChange;
		// 1 gives the keyboard's keys and 2 the gamepad's.
		uint8 Method;
		const char* Expected;
	};
	// The info row has no value to work on, so Change, Adjust and Reset go, while Defaults, Apply,
	// Tabs and Back stay.
	const FCase Cases[] = {
		{"a toggle on the keyboard", TEXT("video.vsync"), false, 1, "Enter Change, Left+Right Adjust, Q+E Tabs, Escape Back"},
		{"changed, with values pending", TEXT("video.vsync"), true, 1,
			"Enter Change, Left+Right Adjust, BackSpace Reset, R Defaults, Tab Apply, Q+E Tabs, Escape Back"},
		{"the same on a gamepad", TEXT("video.vsync"), true, 2,
			"Gamepad_FaceButton_Bottom Change, Gamepad_DPad_Left+Gamepad_DPad_Right Adjust, Gamepad_FaceButton_Left Reset, Gamepad_Special_Left Defaults, "
			"Gamepad_FaceButton_Top Apply, Gamepad_LeftShoulder+Gamepad_RightShoulder Tabs, Gamepad_FaceButton_Right Back"},
		{"an info row", TEXT("video.build"), true, 1, "R Defaults, Tab Apply, Q+E Tabs, Escape Back"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		if (Case.bChange)
		{
			// Switching on the focused toggle brings in Reset. Gamma is declared "apply pending",
			// so its 0.8 against the default 0.5 waits to be applied and brings in Apply.
			Runtime.SetSettingValue(TEXT("video.vsync"), zq::Value::FromBool(true), false, nullptr);
			Runtime.SetSettingValue(TEXT("video.gamma"), zq::Value::FromNumber(0.8), false, nullptr);
		}
		// The frame comes after the new values and before the prompts are read, so the menu has
		// had a chance to take the values in.
		Frame(*Menu);
		Core.FocusRow(RowOf(Core, Case.Row), true, false, true, false);
		Core.DeviceTracker.Method = Case.Method;
		TArray<FZQPrompt> List;
		Core.GetPrompts(List);
		EXPECT_EQ(DescribePrompts(List), Case.Expected);
	}
}

// Labels go first, in the order Adjust, Tabs, Defaults, Reset, Apply, Change. Then whole prompts
// go: Adjust and Tabs in one step, then Defaults, Reset, Apply and Change. Back keeps both its
// place and its label to the end.
TEST_F(FMenuPromptsTest, ANarrowingBarDropsLabelsThenPromptsInItsOrderAndKeepsBack)
{
	FZQRuntime& Runtime = StartPromptsGame();
	const TSharedRef<SZQMenu> Menu = MakePromptsMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	Runtime.SetSettingValue(TEXT("video.vsync"), zq::Value::FromBool(true), false, nullptr);
	Runtime.SetSettingValue(TEXT("video.gamma"), zq::Value::FromNumber(0.8), false, nullptr);
	Frame(*Menu);
	Core.FocusRow(RowOf(Core, TEXT("video.vsync")), true, false, true, false);
	Core.DeviceTracker.Method = 1;
	TArray<FZQPrompt> Full;
	Core.GetPrompts(Full);
	float Height = 0.0f;
	// The width of the whole row with its labels. Fitting to exactly this width must drop nothing,
	// which pins the limit as inclusive.
	const float Natural = Core.MeasurePrompts(Full, Height);
	// Each step's width is the previous step's row, measured, less a little: one more thing goes.
	const char* const Steps[] = {
		"Enter Change, Left+Right -, BackSpace Reset, R Defaults, Tab Apply, Q+E Tabs, Escape Back",
		"Enter Change, Left+Right -, BackSpace Reset, R Defaults, Tab Apply, Q+E -, Escape Back",
		"Enter Change, Left+Right -, BackSpace Reset, R -, Tab Apply, Q+E -, Escape Back",
		"Enter Change, Left+Right -, BackSpace -, R -, Tab Apply, Q+E -, Escape Back",
		"Enter Change, Left+Right -, BackSpace -, R -, Tab -, Q+E -, Escape Back",
		"Enter -, Left+Right -, BackSpace -, R -, Tab -, Q+E -, Escape Back",
		"Enter -, BackSpace -, R -, Tab -, Escape Back",
		"Enter -, BackSpace -, Tab -, Escape Back",
		"Enter -, Tab -, Escape Back",
		"Enter -, Escape Back",
		"Escape Back",
		"Escape Back",
	};
	TArray<FZQPrompt> List = Full;
	float Width = Natural;
	Core.FitPrompts(List, Width);
	EXPECT_EQ(DescribePrompts(List), "Enter Change, Left+Right Adjust, BackSpace Reset, R Defaults, Tab Apply, Q+E Tabs, Escape Back") << "it fits as it is";
	for (const char* Expected : Steps)
	{
		// The width has to be read from the shortened list before that list is replaced.
		// FitPrompts then starts again from the full row, because it changes the list it is given.
		// In the last step the width is 1 less than Back alone needs, and Back still stays.
		Width = Core.MeasurePrompts(List, Height) - 1.0f;
		List = Full;
		Core.FitPrompts(List, Width);
		EXPECT_EQ(DescribePrompts(List), Expected) << Width;
	}
}

// Alignment 0 is left and 2 is right. The same Back prompt is first in a left-aligned bar and last
// in a right-aligned one.
TEST_F(FMenuPromptsTest, ALeftAlignedBarShowsBackFirstAndACaptureShowsOnlyCancel)
{
	FZQRuntime& Runtime = StartPromptsGame();
	const TSharedRef<SZQMenu> Menu = MakePromptsMenu(Runtime, TEXT("lefty"));
	FZQMenuCore& Core = CoreOf(*Menu);
	EXPECT_EQ(Core.GetPromptAlignment(), 0);
	TArray<FZQPrompt> List;
	Core.BuildPromptBar(List);
	ASSERT_FALSE(List.IsEmpty());
	EXPECT_EQ(List[0].Id, FName(TEXT("back")));

	// The alignment kept from one look gives way to the next look's.
	for (const TCHAR* Theme : {TEXT("prompting"), TEXT("lefty")})
	{
		FString Used;
		const zq::Theme* Look = Runtime.FindTheme(Theme, Used);
		ASSERT_NE(Look, nullptr);
		FZQMenuSkin& Skin = *Core.Skin;
		// The theme is changed on the live skin without making a new menu. The menu opened with
		// "lefty", so starting with "prompting" makes both passes a real change, and an alignment
		// held over from the look before would fail.
		Skin.SetTheme(*Look, false, {}, Skin.GetPluginFolder(), 1.0f);
		const bool bLeft = FString(Theme) == TEXT("lefty");
		EXPECT_EQ(Core.GetPromptAlignment(), bLeft ? 0 : 2) << MenuTest::U8(Theme);
		Core.BuildPromptBar(List);
		ASSERT_FALSE(List.IsEmpty());
		EXPECT_EQ((bLeft ? List[0] : List.Last()).Id, FName(TEXT("back"))) << MenuTest::U8(Theme);
	}

	// The capture is put into its waiting state by hand, and the next frame turns it into the
	// modal of kind 2.
	FZQKeyCapture& Capture = Runtime.GetInputService().Bridge.FindOrAddPlayer(nullptr).KeyCapture;
	Capture.CaptureState = 1;
	Capture.RowId = TEXT("video.vsync");
	Frame(*Menu);
	ASSERT_EQ(Core.ModalKind, 2);
	Core.DeviceTracker.Method = 1;
	Core.GetModalPrompts(List);
	EXPECT_EQ(DescribePrompts(List), "Escape Cancel");
	// The cancel key follows the device being captured for: the input method is still 1, the
	// keyboard, yet the prompt changes to a gamepad key.
	Capture.DeviceKind = 1;
	Core.GetModalPrompts(List);
	EXPECT_EQ(DescribePrompts(List), "Gamepad_Special_Right Cancel") << "a gamepad capture";
	// The capture is ended and a frame run before the modal of kind 3 is opened by hand, so its
	// prompts are read without a capture waiting.
	Runtime.GetInputService().CancelKeyCapture(nullptr);
	Frame(*Menu);
	Core.OpenInlineModal(3, FString());
	Core.GetModalPrompts(List);
	EXPECT_EQ(DescribePrompts(List), "Enter Select, Escape Back");
}

TEST_F(FMenuPromptsTest, PicturesOfTheBarAtThreeWidths)
{
	FZQRuntime& Runtime = StartPromptsGame();
	const TSharedRef<SZQMenu> Menu = MakePromptsMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	Runtime.SetSettingValue(TEXT("video.vsync"), zq::Value::FromBool(true), false, nullptr);
	Runtime.SetSettingValue(TEXT("video.gamma"), zq::Value::FromNumber(0.8), false, nullptr);
	struct FCase
	{
		double Width;
		const char* Name;
	};
	const FCase Cases[] = {{1920.0, "prompts-wide"}, {1000.0, "prompts-middle"}, {560.0, "prompts-narrow"}};
	// Starts above any count the bar can reach. The widths go from wide to narrow, so each count
	// may at most equal the one before; another order of cases would break this check.
	int32 LastCount = 100;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FVector2D Pixels(Case.Width, 540.0);
		Frame(*Menu, Pixels);
		Core.FocusRow(RowOf(Core, TEXT("video.vsync")), true, false, true, false);
		Core.DeviceTracker.Method = 1;
		// A second frame at the same size, so the row focused above and the input method are in
		// the bar before it is painted.
		Frame(*Menu, Pixels);
		FSlateWindowElementList Elements;
		StandIn::LayOutAndPaint(*Menu, Pixels, 1.0f, Elements);
		StandIn::FRenderOptions Options;
		Options.ClearColor = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);
		StandIn::FRenderedImage Image;
		ASSERT_TRUE(StandIn::RenderFrame(Elements, int32(Pixels.X), int32(Pixels.Y), Options, Image));
		EXPECT_TRUE(WritePromptsPicture(Image, Case.Name));
		const FZQMenuRect& Bar = Core.Layout.Prompts;
		ASSERT_GT(Bar.W, 0.0f);
		// The sample lies 4 in from the left edge, within the side padding of 24, where no prompt
		// covers the bar's #183048.
		EXPECT_EQ(Image.GetPixel(int32(Bar.X + 4.0f), int32(Bar.Y + Bar.H * 0.5f)), FColor(0x18, 0x30, 0x48)) << "the bar's colour";
		TArray<FZQPrompt> List;
		Core.BuildPromptBar(List);
		float Height = 0.0f;
		// 48 is the padding of 24 on both sides, from "pad 14 24"; the half is for rounding.
		EXPECT_LE(Core.MeasurePrompts(List, Height), Bar.W - 48.0f + 0.5f) << "the row fits inside the padding";
		EXPECT_EQ(List.Last().Id, FName(TEXT("back")));
		EXPECT_TRUE(List.Last().bShowLabel);
		EXPECT_LE(List.Num(), LastCount);
		LastCount = List.Num();
		// The Back prompt ends at the right padding, short by the 4 each shown label is measured
		// wider than it is drawn.
		const int32 Labels = List.FilterByPredicate([](const FZQPrompt& Prompt) { return Prompt.bShowLabel; }).Num();
		// A right-aligned bar has Back at its end, so its pointer region is the last one added.
		const FZQHitRegion& Back = Core.HitRegions.Last();
		EXPECT_EQ(Back.Tag, FName(TEXT("back")));
		// The region reaches 8 past the prompt, hence the 8 taken off. With three labels shown,
		// the prompt ends 24 + 3 x 4 = 36 before the bar's right edge.
		EXPECT_NEAR(Back.X + Back.W - 8.0f, Bar.X + Bar.W - 24.0f - 4.0f * float(Labels), 1.0f);
	}
}

TEST_F(FMenuPromptsTest, AKeptRowMeasureFollowsItsKeysLabelsAndShownLabels)
{
	FZQRuntime& Runtime = StartPromptsGame();
	const TSharedRef<SZQMenu> Menu = MakePromptsMenu(Runtime);
	// A second menu with the same theme, which is never given the original row, so its measures
	// serve as the reference.
	const TSharedRef<SZQMenu> Fresh = MakePromptsMenu(Runtime);
	FZQMenuCore& Core = CoreOf(*Menu);
	TArray<FZQPrompt> Original;
	Core.GetPrompts(Original);
	ASSERT_GE(Original.Num(), 2);
	const struct
	{
		const char* What;
		TFunction<void(TArray<FZQPrompt>&)> Change;
		// Whether the width must differ from the original's. The label made afresh has equal text
		// in a new FText, so its width must not.
		bool bWidthChanges;
	} Cases[] = {
		{"a longer label", [](TArray<FZQPrompt>& List) { List.Last().Label = FText::FromString(TEXT("Back to the game")); }, true},
		{"another key", [](TArray<FZQPrompt>& List) { List.Last().Keys[0] = EKeys::SpaceBar; }, true},
		{"a label hidden", [](TArray<FZQPrompt>& List) { List.Last().bShowLabel = false; }, true},
		{"a prompt fewer", [](TArray<FZQPrompt>& List) { List.RemoveAt(0); }, true},
		{"the same label made afresh", [](TArray<FZQPrompt>& List) { List.Last().Label = FText::FromString(List.Last().Label.ToString()); }, false},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		float Height = 0.0f;
		// The original is measured again in each pass, so the measure being kept is the original's
		// when the changed row comes, not that of the case before.
		const float Before = Core.MeasurePrompts(Original, Height);
		TArray<FZQPrompt> Changed = Original;
		Case.Change(Changed);
		const float Kept = Core.MeasurePrompts(Changed, Height);
		float FreshHeight = 0.0f;
		// Compared exactly: both menus measure the same row in the same way, so any difference
		// means an old measure was reused.
		EXPECT_EQ(Kept, CoreOf(*Fresh).MeasurePrompts(Changed, FreshHeight)) << "as a menu that never measured the row before";
		EXPECT_EQ(Height, FreshHeight);
		EXPECT_EQ(Kept != Before, Case.bWidthChanges);
	}
}
