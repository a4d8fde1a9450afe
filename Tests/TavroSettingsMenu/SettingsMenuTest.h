// What the settings menu's tests share: a game on the stand-in whose engine runtime uses a test
// recipe, menus built for it, frames that move the clock and tick a menu, and the menu's rows as text.
#pragma once

#include "CoreMinimal.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "Layout/Geometry.h"
#include "Misc/App.h"
#include "RuntimeTestFixtures.h"
#include "Runtime/ZQRuntime.h"
#include "UI/SZQMenu.h"
#include "UI/ZQMenuCore.h"
#include "ZQText.h"

#include <string>

namespace MenuTest
{
	// Three pages; "video" has a labelled section with an advanced setting and a section without a
	// label. The theme dims the backdrop to one colour and writes detail titles in another.
	inline const char* const Recipe = R"(zqset 1
theme menu "Menu" {
  palette { ground #203040; ink #FFD040 }
  backdrop { dim ground }
  style detail.title { color ink; size 40 }
}
page video "Video" {
  section basics "Basics" {
    toggle vsync "Vertical Sync" {
      desc "Waits for the display."
    }
    slider bright "Brightness" {
      range 0 .. 1
      default 0.5
    }
    choice mode "Mode" {
      options {
        a "A"
        b "B"
      }
      default a
    }
    toggle hdr "HDR" {
      advanced
    }
  }
  section plain {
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

	// What a test menu is built with besides its runtime and player.
	struct FMenuOptions
	{
		FString InitialPage;
		FString ThemeId;
		bool bFixedDesign = false;
		bool bFullScreen = true;
		bool bShowBackdrop = true;
		int32 ControllerId = -1;
	};

	// The backdrop's dim colour and the detail title's, as the renderer writes them.
	inline const FColor Ground(0x20, 0x30, 0x40, 255);
	inline const FColor Ink(0xFF, 0xD0, 0x40, 255);

	inline std::string U8(const FString& Text)
	{
		return ZQText::ToStdString(Text);
	}
}

class FSettingsMenuTest : public FTavroRuntimeTest
{
protected:
	void SetUp() override
	{
		FTavroRuntimeTest::SetUp();
		FSlateApplication::Create();
	}

	using FMenuOptions = MenuTest::FMenuOptions;

	// A menu of the runtime (null: none) for the player (null: none given).
	static TSharedRef<SZQMenu> MakeMenu(FZQRuntime* Runtime, ULocalPlayer* Player, const FMenuOptions& Options = FMenuOptions())
	{
		SZQMenu::FArguments Args;
		Args.Runtime(Runtime ? TSharedPtr<FZQRuntime>(Runtime->AsShared()) : TSharedPtr<FZQRuntime>())
			.InitialPage(Options.InitialPage)
			.ThemeId(Options.ThemeId)
			.bFixedDesign(Options.bFixedDesign)
			.bFullScreen(Options.bFullScreen)
			.bShowBackdrop(Options.bShowBackdrop)
			.ControllerId(Options.ControllerId)
			.bMuteSounds(true);
		if (Player)
		{
			Args.Player(Player);
		}
		const TSharedRef<SZQMenu> Menu = MakeShared<SZQMenu>();
		Menu->Construct(Args);
		return Menu;
	}

	// One frame: the world's clock moves (the core ticker runs), then the menu ticks at that size in
	// window pixels and that scale.
	void Frame(SZQMenu& Menu, FVector2D Pixels = FVector2D(1920.0, 1080.0), float Scale = 1.0f, float Seconds = 1.0f / 60.0f)
	{
		Tick(Seconds);
		const FGeometry Geometry = FGeometry::MakeRoot(Pixels / double(Scale), FSlateLayoutTransform(Scale));
		Menu.Tick(Geometry, FApp::GetCurrentTime(), Seconds);
	}

	static FZQMenuCore& CoreOf(const SZQMenu& Menu) { return *Menu.GetCore(); }

	// The row ids in order, the focused one marked with "*", an expanded advanced row with "+".
	static std::string DescribeRows(const FZQMenuCore& Core)
	{
		TArray<FString> Ids;
		for (int32 Index = 0; Index < Core.Rows.Num(); ++Index)
		{
			const FZQMenuRow& Row = Core.Rows[Index];
			Ids.Add(Row.Id + (Row.bExpanded ? TEXT("+") : TEXT("")) + (Index == Core.FocusedRow ? TEXT("*") : TEXT("")));
		}
		return MenuTest::U8(FString::Join(Ids, TEXT(" ")));
	}
};
