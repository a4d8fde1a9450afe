// What the UMG setting widgets' tests share: a game whose runtime compiles a page of every row
// kind, stand-in Widget Blueprints of the setting widgets, key cells and lists with their named
// controls, shown for a player in the game viewport, and the player's keys sent through Slate.
#pragma once

#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/Button.h"
#include "Components/CheckBox.h"
#include "Components/ComboBoxString.h"
#include "Components/HorizontalBox.h"
#include "Components/Image.h"
#include "Components/Slider.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "StandIn/SlateStandIn.h"
#include "StandIn/UMGStandIn.h"
#include "TavroKeyBindingWidget.h"
#include "TavroSectionHeaderWidget.h"
#include "TavroSettingWidget.h"
#include "TavroSettingsList.h"
#include "WidgetTestSupport.h"
#include "Widgets/SWindow.h"

namespace UmgTest
{
	// Page "umg": a toggle that a second toggle's visibility follows, a slider without a step, a
	// choice held on a disabled option, a choice of three, a button that opens page "other", and
	// an advanced-only section; page "conf": a slider kept only once the player confirms it and a
	// button that asks first. Two looks with different ink for a style switch.
	inline const char* const Recipe = R"(zqset 1
theme plain "Plain" {
  palette { bg #101418; line #2A3038; ink #FFFFFF }
  style row.label { color #D0E0F0 }
}
theme warm "Warm" {
  palette { bg #2A1408; line #6A3A18; ink #FFC060 }
  style row.label { color #FFC060 }
}
page umg "UMG" {
  section main "Main" {
    toggle master "Master" {
      default true
    }
    toggle gated "Gated" {
      visible when umg.master
    }
    slider level "Level" {
      range 0 .. 10
      default 5
    }
    choice mode "Mode" {
      options {
        low "Low"
        mid "Mid" {
          enabled when game.never else "Needs more."
        }
        high "High" {
          enabled when game.never else "Needs more."
        }
      }
      default mid
    }
    choice size "Size" {
      options {
        s "Small"
        m "Medium"
        l "Large"
      }
      default m
    }
    button go "Go" {
      action open_page other
    }
  }
  section deep "Deep" {
    toggle buried "Buried" {
      advanced
    }
  }
}
page other "Other" {
  section only "Only" {
    toggle alone "Alone"
  }
}
page conf "Confirmed" {
  section main "Main" {
    slider scale "Scale" {
      range 0 .. 1
      default 0.25
      apply confirm
    }
    button wipe "Wipe" {
      action reset_all
      confirm "Reset everything?"
    }
  }
}
)";

	struct FControl
	{
		const TCHAR* Name;
		UClass* Class;
	};

	// Counts each widget's OnRefresh and OnKeyRefresh events.
	inline TMap<const UObject*, int32>& RefreshCounts()
	{
		static TMap<const UObject*, int32> Counts;
		return Counts;
	}

	inline int32 RefreshesOf(const UObject* Widget)
	{
		return RefreshCounts().FindRef(Widget);
	}

	// A Widget Blueprint of the parent class whose tree is a horizontal box of the named controls;
	// its OnRefresh (or OnKeyRefresh) counts.
	inline UClass* MakeBlueprint(UClass* Parent, const FString& Name, TArray<FControl> Controls)
	{
		const FName Event(Parent->IsChildOf(UTavroKeyBindingWidget::StaticClass()) ? TEXT("OnKeyRefresh")
				: Parent->IsChildOf(UTavroSettingWidget::StaticClass())                ? TEXT("OnRefresh")
																					   : TEXT("OnSection"));
		return StandIn::FWidgetBlueprintBuilder(Parent, Name)
			.Override(Event, [](UObject* Self, const StandIn::FScriptCallParms&) { ++RefreshCounts().FindOrAdd(Self); })
			.WidgetTree([Controls](UWidgetTree& Tree) {
				UHorizontalBox* Box = Tree.ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), TEXT("Root"));
				for (const FControl& Control : Controls)
				{
					Box->AddChild(Tree.ConstructWidget<UWidget>(Control.Class, FName(Control.Name)));
				}
				Tree.RootWidget = Box;
			})
			.Build();
	}

	inline UClass* ToggleBlueprint()
	{
		return MakeBlueprint(UTavroToggleSettingWidget::StaticClass(), TEXT("WBP_Toggle"),
			{{TEXT("LabelText"), UTextBlock::StaticClass()}, {TEXT("CheckBox"), UCheckBox::StaticClass()}, {TEXT("ValueText"), UTextBlock::StaticClass()},
				{TEXT("ReasonText"), UTextBlock::StaticClass()}});
	}

	inline UClass* SliderBlueprint()
	{
		return MakeBlueprint(UTavroSliderSettingWidget::StaticClass(), TEXT("WBP_Slider"),
			{{TEXT("LabelText"), UTextBlock::StaticClass()}, {TEXT("Slider"), USlider::StaticClass()}, {TEXT("ValueText"), UTextBlock::StaticClass()}});
	}

	inline UClass* ChoiceBlueprint()
	{
		return MakeBlueprint(UTavroChoiceSettingWidget::StaticClass(), TEXT("WBP_Choice"),
			{{TEXT("LabelText"), UTextBlock::StaticClass()}, {TEXT("PrevButton"), UButton::StaticClass()}, {TEXT("ComboBox"), UComboBoxString::StaticClass()},
				{TEXT("NextButton"), UButton::StaticClass()}});
	}

	inline UClass* ActionBlueprint()
	{
		return MakeBlueprint(UTavroActionSettingWidget::StaticClass(), TEXT("WBP_Action"),
			{{TEXT("LabelText"), UTextBlock::StaticClass()}, {TEXT("Button"), UButton::StaticClass()}});
	}

	inline UClass* HeaderBlueprint()
	{
		return MakeBlueprint(UTavroSectionHeaderWidget::StaticClass(), TEXT("WBP_Header"), {{TEXT("LabelText"), UTextBlock::StaticClass()}});
	}

	inline UClass* CellBlueprint()
	{
		return MakeBlueprint(UTavroKeyBindingWidget::StaticClass(), TEXT("WBP_KeyCell"),
			{{TEXT("LabelText"), UTextBlock::StaticClass()}, {TEXT("KeyButton"), UButton::StaticClass()}, {TEXT("KeyText"), UTextBlock::StaticClass()},
				{TEXT("KeyImage"), UImage::StaticClass()}, {TEXT("PlateImage"), UImage::StaticClass()}});
	}

	// A list Blueprint whose rows go into a vertical box named "Rows".
	inline UClass* ListBlueprint()
	{
		return StandIn::FWidgetBlueprintBuilder(UTavroSettingsList::StaticClass(), TEXT("WBP_List"))
			.WidgetTree([](UWidgetTree& Tree) { Tree.RootWidget = Tree.ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("Rows")); })
			.Build();
	}

	inline FString TextOf(const UTextBlock* Text)
	{
		return Text ? Text->GetText().ToString() : FString(TEXT("<none>"));
	}
}

class FUmgWidgetTest : public FWidgetTest
{
protected:
	// A game of that many players, each a Slate user, whose runtime compiles the test recipe.
	FZQRuntime& StartUmgGame(int32 NumPlayers = 1, const TCHAR* Theme = TEXT("plain"))
	{
		ProjectSettings().Theme = Theme;
		WriteProjectFile(TEXT("Config/TavroSettings/umg.zqset"), UTF8_TO_TCHAR(UmgTest::Recipe));
		StartGame(NumPlayers);
		for (int32 Index = 0; Index < NumPlayers; ++Index)
		{
			FSlateApplication::Get().RegisterNewUser(GetLocalPlayer(Index)->GetControllerId());
		}
		if (const TSharedPtr<SWindow> Window = GetViewportClient() ? GetViewportClient()->GetWindow() : nullptr)
		{
			if (!FSlateApplication::Get().GetTopLevelWindows().Contains(Window.ToSharedRef()))
			{
				FSlateApplication::Get().AddWindow(Window.ToSharedRef());
			}
		}
		return RequireEngineRuntime();
	}

	// Made for the player's controller, with the setting id when it is a setting widget, then
	// shown in the viewport and painted.
	template <class WidgetType>
	WidgetType* Show(UClass* Class, const TCHAR* SettingId = TEXT(""), int32 PlayerIndex = 0)
	{
		WidgetType* Widget = CreateWidget<WidgetType>(GetPlayerController(PlayerIndex), Class);
		if (!Widget)
		{
			ADD_FAILURE() << "no widget of that class";
			return nullptr;
		}
		if (UTavroSettingWidget* Setting = Cast<UTavroSettingWidget>(Widget))
		{
			Setting->SettingId = SettingId;
		}
		Widget->AddToViewport();
		PaintFrame();
		return Widget;
	}

	static void PaintFrame() { FSlateApplication::Get().Tick(ESlateTickType::Widgets); }

	// The left button pressed and released over the middle of the control.
	static void Click(const UWidget* Control)
	{
		PaintFrame();
		const TSharedPtr<SWidget> Widget = Control ? Control->GetCachedWidget() : nullptr;
		ASSERT_TRUE(Widget.IsValid());
		const FGeometry& Geometry = Widget->GetPaintSpaceGeometry();
		StandIn::SendMouseMove(Geometry.LocalToAbsolute(Geometry.GetLocalSize() * 0.5));
		StandIn::SendMouseButtonDown(EKeys::LeftMouseButton);
		StandIn::SendMouseButtonUp(EKeys::LeftMouseButton);
	}

	// The control takes the player's focus; the key goes to it and bubbles up to its row.
	bool SendKey(UWidget* FocusedControl, const FKey& Key, bool bRepeat = false, int32 PlayerIndex = 0)
	{
		FocusedControl->SetUserFocus(GetPlayerController(PlayerIndex));
		PaintFrame();
		const bool bHandled = StandIn::SendKeyDown(Key, FModifierKeysState(), bRepeat);
		if (!bRepeat)
		{
			StandIn::SendKeyUp(Key);
		}
		return bHandled;
	}

	// A key straight to the row widget itself, as Slate gives it a key that bubbles up; true when
	// the row handled it.
	static bool SendRowKey(UUserWidget* Row, const FKey& Key, bool bRepeat = false)
	{
		PaintFrame();
		const TSharedPtr<SWidget> Widget = Row->GetCachedWidget();
		if (!Widget)
		{
			ADD_FAILURE() << "the row has no Slate widget";
			return false;
		}
		return Widget->OnKeyDown(Widget->GetPaintSpaceGeometry(), FKeyEvent(Key, FModifierKeysState(), 0, bRepeat, 0, 0)).IsEventHandled();
	}

	void TearDown() override
	{
		UmgTest::RefreshCounts().Reset();
		FWidgetTest::TearDown();
	}
};
