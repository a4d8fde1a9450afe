// The stand-in's own test harness; no engine header.
#pragma once

// The fixture for tests of UMG widgets in a running game: stand-in Widget Blueprints, widgets
// shown for a player, and the player's mouse and keys sent through the Slate application's entry
// points after a painted frame, so that focus, routing and capture are Slate's own.
//
//   class FMyTest : public FUMGGameTest {};
//   TEST_F(FMyTest, Something)
//   {
//       StartGame();
//       UClass* Row = DefineWidgetBlueprint(UTestRowWidget::StaticClass(), TEXT("WBP_Row"), [](UWidgetTree& Tree) {
//           Tree.RootWidget = Tree.ConstructWidget<UCheckBox>(UCheckBox::StaticClass(), TEXT("CheckBox"));
//       });
//       UTestRowWidget* Widget = ShowForPlayer<UTestRowWidget>(Row);
//       Click(Widget->CheckBox);
//   }

#include "Blueprint/UserWidget.h"
#include "EngineGameTest.h"
#include "InputCoreTypes.h"
#include "StandIn/UMGStandIn.h"

class UWidget;

class FUMGGameTest : public FEngineGameTest
{
protected:
	// A game with a Slate application, a Slate user for each local player and the game
	// viewport's window among the windows Slate paints.
	UGameInstance* StartGame(int32 NumLocalPlayers = 1);

	// A stand-in Widget Blueprint of the class whose widget tree the function builds.
	static UClass* DefineWidgetBlueprint(UClass* ParentClass, const FString& Name, StandIn::FWidgetBlueprintBuilder::FTreeBuilder BuildTree);

	// Made for the player's controller, added to the viewport and painted.
	template <class WidgetType>
	WidgetType* ShowForPlayer(UClass* Class, int32 PlayerIndex = 0)
	{
		return Cast<WidgetType>(ShowUserWidget(Class, PlayerIndex));
	}
	UUserWidget* ShowUserWidget(UClass* Class, int32 PlayerIndex);

	// One Slate frame: every window laid out and painted.
	void PaintFrame();

	// A point of the control as last painted, at fractions of its size, in desktop coordinates.
	FVector2D PointOf(const UWidget* Control, const FVector2D& Fraction = FVector2D(0.5, 0.5)) const;

	// The left mouse button pressed over a point of the control, the pointer moved to another
	// point of it or anywhere, the button released; each paints a frame first.
	void Press(const UWidget* Control, const FVector2D& Fraction = FVector2D(0.5, 0.5));
	void MoveTo(const FVector2D& ScreenPosition);
	void Release(const FVector2D& ScreenPosition);
	// A press and release over the same point of the control.
	void Click(const UWidget* Control, const FVector2D& Fraction = FVector2D(0.5, 0.5));

	// A key of the keyboard pressed and released (or only pressed again as a repeat).
	void TapKey(const FKey& Key);
	void RepeatKey(const FKey& Key);
};
