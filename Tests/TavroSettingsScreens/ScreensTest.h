// What the menu screens' tests share: a game on the stand-in whose runtime uses a recipe with a main
// and a pause menu and a theme of each layout kind, screens and hosts built for it, frames that move
// the clock and paint them, and input events.
#pragma once

#include "CoreMinimal.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "Input/Events.h"
#include "Misc/App.h"
#include "Recipes/ZQRecipesInForce.h"
#include "Rendering/DrawElements.h"
#include "RuntimeTestFixtures.h"
#include "Runtime/ZQRuntime.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "UI/SZQMenuScreen.h"
#include "UI/SZQPaintBox.h"
#include "ZQText.h"

#include <filesystem>
#include <string>

namespace ScreensTest
{
	// Three looks, one per layout kind, each with its own focus colour; a main menu with an arrow
	// item (disabled by game.locked), an item disabled until game.online, one shown only with game.extra and a destructive
	// one; a pause menu.
	inline const char* const Recipe = R"(zqset 1
theme tabs_look "Tabs" {
  palette { bg #0C1420; surface #16202E; ink #F4ECD8; text #C8C8C8; muted #5A6068; accent #3CB4FF; danger #FF4A3A }
  layout tabs { margin 72; margin_min 24 }
  backdrop { dim #0C1420 }
  style mainmenu { align left; valign center; bg none; pad 40; width 560 }
  style mainmenu.title { size 72; color ink; rule 2 accent; rule_width 96; gap 28 }
  style mainmenu.item {
    height 56; pad 0 20; size 26; color text
    hover { color ink }
    focus { bg #3CB4FF; color #0C1420; offset_x 10 }
    disabled { color muted }
  }
  style pause { align center; valign center; bg surface; pad 40; width 520 }
  style pause.title { size 44; color ink; align center }
  style pause.item {
    height 52; pad 0 20; size 22; color text
    focus { bg #3CB4FF; color #0C1420 }
    disabled { color muted }
  }
}
theme frame_look "Frame" {
  palette { bg #1A1008; surface #2A1C10; ink #FFE8C0; text #E0C8A0; muted #6A5A48; accent #E8A030; danger #FF6040 }
  layout frame { margin 72; margin_min 24 }
  backdrop { dim #1A1008 }
  style ornament { color accent; corners bracket }
  style mainmenu { align center; valign center; bg surface; border 2 accent; pad 48; width 600 }
  style mainmenu.title { size 64; color ink; align center; rule 2 accent; rule_width 200; rule_mark diamond }
  style mainmenu.item {
    height 56; pad 0 24; size 26; color text; index true
    focus { bg #E8A030; color #1A1008 }
    disabled { color muted }
  }
}
theme rail_look "Rail" {
  palette { bg #081810; surface #0E2418; ink #D8FFE8; text #A8D8B8; muted #4A6A58; accent #30E090; danger #FF5050 }
  layout rail { margin 72; margin_min 24 }
  backdrop { dim #081810 }
  style mainmenu { align right; valign bottom; bg surface; pad 32; width 520 }
  style mainmenu.title { size 56; color ink; align right }
  style mainmenu.item {
    height 52; pad 0 20; size 24; color text
    focus { bg #30E090; color #081810 }
    disabled { color muted }
  }
}
menu main {
  title "Tavro Test"
  item play "Play" {
    action play
    order 10
  }
  item difficulty "Difficulty" {
    action event "difficulty"
    arrows "easier" "harder"
    enabled when not game.locked else "Finish the tutorial first."
    order 20
  }
  item online "Online" {
    action event "online"
    enabled when game.online else "Sign in to play online."
    order 30
  }
  item extra "Extra" {
    action event "extra"
    visible when game.extra
    order 35
  }
  item quit "Quit" {
    action quit
    destructive
    order 40
  }
}
menu pause {
  title "Paused"
  item resume "Resume" {
    action resume
    order 10
  }
  item settings "Settings" {
    action settings
    order 20
  }
  item main_menu "Main Menu" {
    action main_menu
    destructive
    order 30
  }
}
)";

	// What a test screen is built with besides its runtime.
	struct FScreenOptions
	{
		ETavroScreen Kind = ETavroScreen::MainMenu;
		FString ThemeId = TEXT("tabs_look");
		int32 ControllerId = -1;
		bool bTestPause = false;
		bool bBack = true;
		float TitleScale = 1.0f;
		int32 PlayerIndex = 0;
	};

	inline std::string U8(const FString& Text)
	{
		return ZQText::ToStdString(Text);
	}

	inline bool WritePicture(const StandIn::FRenderedImage& Image, const char* Name)
	{
		const std::filesystem::path Folder = std::filesystem::path(TAVRO_PICTURES_DIR) / "menu-screens";
		std::error_code Error;
		std::filesystem::create_directories(Folder, Error);
		const std::string File = (Folder / (std::string(Name) + ".png")).string();
		return StandIn::WritePng(FString(UTF8_TO_TCHAR(File.c_str())), Image.Width, Image.Height, Image.Pixels);
	}

	inline FKeyEvent Key(const FKey& InKey, int32 UserIndex = 0, bool bRepeat = false, bool bShift = false, bool bAlt = false)
	{
		const FModifierKeysState Modifiers(bShift, false, false, false, bAlt, false, false, false, false);
		return FKeyEvent(InKey, Modifiers, uint32(UserIndex), bRepeat, 0, 0);
	}

	inline FAnalogInputEvent Stick(const FKey& Axis, float Value, int32 UserIndex = 0)
	{
		return FAnalogInputEvent(Axis, FModifierKeysState(), uint32(UserIndex), false, 0, 0, Value);
	}

	inline FPointerEvent Mouse(const FVector2D& Position, const FKey& Button = EKeys::LeftMouseButton, int32 UserIndex = 0, const FVector2D& From = FVector2D(-1.0, -1.0))
	{
		TSet<FKey> Pressed;
		return FPointerEvent(uint32(UserIndex), 10, Position, From.X < 0.0 ? Position : From, Pressed, Button, 0.0f, FModifierKeysState());
	}
}

class FScreensTest : public FTavroRuntimeTest
{
protected:
	void SetUp() override
	{
		FTavroRuntimeTest::SetUp();
		FSlateApplication::Create();
	}

	// The game with the test recipe's menus and themes in force (not the plugin's own style set).
	FZQRuntime& StartScreensGame(int32 NumPlayers = 1)
	{
		FZQRuntime& Runtime = StartGameWithRecipe(NumPlayers, ScreensTest::Recipe);
		Runtime.GetRecipes().ResetStyleSet();
		return Runtime;
	}

	// Another recipe in force, as a recompile leaves it: its own looks, no cached texts.
	static bool UseScreensRecipe(FZQRuntime& Runtime, const std::string& Text)
	{
		const bool bCompiled = UseRecipe(Runtime, Text);
		Runtime.GetRecipes().ResetStyleSet();
		Runtime.ClearTextCache();
		return bCompiled;
	}

	using FScreenOptions = ScreensTest::FScreenOptions;

	// A screen whose delegates write "activate <id>", "step <id> <direction>" and "back" to Journal.
	TSharedRef<SZQMenuScreen> MakeScreen(FZQRuntime* Runtime, const FScreenOptions& Options = FScreenOptions())
	{
		const TSharedRef<SZQMenuScreen> Screen = SNew(SZQMenuScreen)
			.Runtime(Runtime ? TSharedPtr<FZQRuntime>(Runtime->AsShared()) : TSharedPtr<FZQRuntime>())
			.Kind(Options.Kind)
			.ThemeId(Options.ThemeId)
			.Player(Runtime ? GetLocalPlayer(Options.PlayerIndex) : nullptr)
			.ControllerId(Options.ControllerId)
			.bTestPause(Options.bTestPause)
			.bMuteSounds(true)
			.TitleScale(Options.TitleScale)
			.OnItemActivated(FZQOnMenuItemActivated::CreateLambda([this](FName Id) { Journal.Add(TEXT("activate ") + Id.ToString()); }))
			.OnItemStepped(FZQOnMenuItemStepped::CreateLambda([this](FName Id, int32 Direction) { Journal.Add(FString::Printf(TEXT("step %s %d"), *Id.ToString(), Direction)); }))
			.OnBack(Options.bBack ? FSimpleDelegate::CreateLambda([this]() { Journal.Add(TEXT("back")); }) : FSimpleDelegate());
		Screen->SetRecordSounds(true);
		return Screen;
	}

	// Frames of the world's clock, each laying the screen out and painting it at Pixels (which ticks it).
	void Frames(SZQMenuScreen& Screen, int32 Count = 1, float Seconds = 1.0f / 60.0f)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Tick(Seconds);
			StandIn::LayOutAndPaint(Screen, Pixels, 1.0f, Elements);
		}
	}

	StandIn::FRenderedImage Render(const char* Picture)
	{
		StandIn::FRenderOptions Options;
		Options.ClearColor = FLinearColor(0.3f, 0.3f, 0.3f, 1.0f);
		StandIn::FRenderedImage Image;
		EXPECT_TRUE(StandIn::RenderFrame(Elements, int32(Pixels.X), int32(Pixels.Y), Options, Image));
		if (Picture)
		{
			EXPECT_TRUE(ScreensTest::WritePicture(Image, Picture));
		}
		return Image;
	}

	FGeometry RootGeometry() const { return FGeometry::MakeRoot(Pixels, FSlateLayoutTransform(1.0f)); }

	// The centre of item Index in desktop space, from the last paint.
	static FVector2D ItemCentre(const SZQMenuScreen& Screen, int32 Index)
	{
		const SZQMenuScreen::FItemRect& Rect = Screen.GetItemRects()[Index];
		return Screen.GetItemsPainter()->GetPaintedGeometry().LocalToAbsolute(FVector2D((Rect.X0 + Rect.X1) * 0.5f, (Rect.Y0 + Rect.Y1) * 0.5f));
	}

	static std::string DescribeItems(const SZQMenuScreen& Screen)
	{
		TArray<FString> Parts;
		for (int32 Index = 0; Index < Screen.GetItems().Num(); ++Index)
		{
			const FTavroMenuItemView& Item = Screen.GetItems()[Index];
			Parts.Add(Item.Id.ToString() + (Item.bEnabled ? TEXT("") : TEXT("(off)")) + (Index == Screen.GetFocusIndex() ? TEXT("*") : TEXT("")));
		}
		return ScreensTest::U8(FString::Join(Parts, TEXT(" ")));
	}

	std::string TakeJournal()
	{
		const std::string Text = ScreensTest::U8(FString::Join(Journal, TEXT(", ")));
		Journal.Reset();
		return Text;
	}

	static std::string TakeSounds(SZQMenuScreen& Screen)
	{
		const std::string Text = ScreensTest::U8(FString::Join(Screen.GetRecordedSounds(), TEXT(", ")));
		Screen.GetRecordedSounds().Reset();
		return Text;
	}

	TArray<FString> Journal;
	FVector2D Pixels = FVector2D(1280.0, 720.0);
	FSlateWindowElementList Elements;
};
