// The project's own widgets for the framework's screens: the classes the project settings name,
// kept when usable, and the widgets made of them for a screen context's player.
#pragma once

#include "CoreMinimal.h"
#include "Screens/ZQScreen.h"

class UClass;
class UUserWidget;

namespace ZQScreens
{
	// The loaded class when it is of the base class and not abstract; else null. Nothing is logged:
	// the framework's own screen stands in.
	UClass* KeepUsableClass(UClass* Loaded, UClass* Base);

	// A widget of the class for the context's player: owned by the player's controller, else by its
	// game instance with the player as owning local player. Null without a player or class, or when
	// the widget made is not of the base class.
	UUserWidget* CreateProjectWidget(const FZQScreenContext& Context, UClass* Class, UClass* Base);

	// The user's focus to the project widget's desired focus target, else to the widget itself, when
	// Slate runs and that widget has a Slate widget.
	void FocusProjectWidget(UUserWidget* Widget, int32 UserIndex);
}
