// What the standalone widgets' tests share: a game on the stand-in whose runtime compiles a recipe
// with an FPS counter setting and three looks, the overlay behind the counter, painting a widget
// at a size, and the pictures folder.
#pragma once

#include "CoreMinimal.h"
#include "Drivers/ZQDriversOverlay.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/FileManager.h"
#include "Rendering/DrawElements.h"
#include "RuntimeTestFixtures.h"
#include "Runtime/ZQRuntime.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/TextureStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "UObject/UObjectGlobals.h"
#include "ZQText.h"

#include <string>

namespace WidgetTest
{
	// The counter setting, a page of rows for the UI glue, and three looks: "dark" leaves the counter to the overlay's defaults,
	// "pale" gives it a pale box with white text, "faint" a nearly clear box.
	inline const char* const Recipe = R"(zqset 1
theme dark "Dark" {
  palette { bg #101418; line #2A3038; ink #FFFFFF }
}
theme pale "Pale" {
  palette { bg #F4F1E8; line #B8AE98; ink #FFFFFF }
  style fps { bg #F4F1E8; color #FFFFFF }
}
theme faint "Faint" {
  palette { bg #101418; ink #FFFFFF }
  style fps { bg #00000010; color #FFFFFF }
}
page v "Video" {
  choice counter "FPS counter" {
    bind driver display.fps_counter
    options {
      off "Off"
      fps "FPS"
      fps_ms "FPS and frame time"
    }
    default off
  }
}
page glue "Glue" {
  toggle shown "Shown" {
    default true
  }
  toggle gated "Gated" {
    visible when foo.bar
  }
  slider volume "Volume" {
    range 0 .. 1
    default 0.5
  }
  button reset "Reset" {
    action reset_page
  }
  button wipe "Wipe" {
    action reset_all
    confirm "Reset everything?"
  }
  button video "Video" {
    action open_page v
  }
  info about "About"
}
)";

	inline std::string U8(const FString& Text)
	{
		return ZQText::ToStdString(Text);
	}

	inline FString PictureFile(const TCHAR* Name)
	{
		const FString Folder = FString(TEXT(TAVRO_PICTURES_DIR)) / TEXT("standalone-widgets");
		IFileManager::Get().MakeDirectory(*Folder, true);
		return Folder / Name;
	}

	// The pictures of the widgets a game places in its own layouts.
	inline FString ProjectWidgetPicture(const TCHAR* Name)
	{
		const FString Folder = FString(TEXT(TAVRO_PICTURES_DIR)) / TEXT("project-widgets");
		IFileManager::Get().MakeDirectory(*Folder, true);
		return Folder / Name;
	}

	inline FColor SRGB(const FLinearColor& Color)
	{
		return Color.ToFColor(true);
	}
}

class FWidgetTest : public FTavroRuntimeTest
{
protected:
	void SetUp() override
	{
		FTavroRuntimeTest::SetUp();
		FSlateApplication::Create();
		const UTavroSettingsProjectSettings& Settings = ProjectSettings();
		SavedTheme = Settings.Theme;
		SavedCorner = Settings.FpsCounterCorner;
	}
	void TearDown() override
	{
		ProjectSettings().Theme = SavedTheme;
		ProjectSettings().FpsCounterCorner = SavedCorner;
		FTavroRuntimeTest::TearDown();
	}

	static UTavroSettingsProjectSettings& ProjectSettings() { return *GetMutableDefault<UTavroSettingsProjectSettings>(); }

	// A game of one player whose runtime compiles the test recipe among the project's, in that
	// theme, the counter in that mode.
	FZQRuntime& StartCounter(const char* Mode, const TCHAR* Theme = TEXT("dark"))
	{
		FZQRuntime& Runtime = StartRecipeGame(1, Theme);
		EXPECT_TRUE(ApplySetting(Runtime, "v.counter", zq::Value::FromString(Mode))) << Mode;
		return Runtime;
	}

	// A game of that many players whose runtime compiles the test recipe among the project's.
	FZQRuntime& StartRecipeGame(int32 NumPlayers, const TCHAR* Theme = TEXT("dark"))
	{
		ProjectSettings().Theme = Theme;
		WriteProjectFile(TEXT("Config/TavroSettings/widgets.zqset"), UTF8_TO_TCHAR(WidgetTest::Recipe));
		StartGame(NumPlayers);
		return RequireEngineRuntime();
	}

	static FZQDriversOverlay& OverlayOf(FZQRuntime& Runtime)
	{
		return static_cast<TZQCategoryDriver<FZQDriversOverlay>&>(*Runtime.FindDriverByName(FName(TEXT("display.fps_counter")))).GetCategory();
	}

	// The screen record with that safe margin and menu scale (0: none), as the screen adapter
	// would publish it.
	static void SetScreen(FZQRuntime& Runtime, const FMargin& SafeMargin, float MenuScale = 0.0f)
	{
		FTavroScreenInfo Info = Runtime.GetScreen();
		Info.SafeMargin = SafeMargin;
		Info.MenuScale = MenuScale;
		Info.Revision += 1;
		Runtime.ApplyScreenInfo(Info);
	}

	// Lays the widget out over Size (layout units at that scale) and paints it.
	static void Paint(SWidget& Widget, FSlateWindowElementList& Elements, FVector2D Size = FVector2D(1920.0, 1080.0), float Scale = 1.0f)
	{
		StandIn::LayOutAndPaint(Widget, Size * double(Scale), Scale, Elements);
	}

private:
	FString SavedTheme;
	ETavroScreenCorner SavedCorner = ETavroScreenCorner::TopRight;
};
