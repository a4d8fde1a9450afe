// What the UMG setting widgets share: the skin and text styles of their text controls, and the
// action behind key-binding rows with its label.
#pragma once

#include "CoreMinimal.h"

class FZQMenuSkin;
class FZQRuntime;
class UInputAction;
class ULocalPlayer;
class UTextBlock;

namespace ZQUI
{
	// The started runtime's skin of its default theme; empty without a runtime or theme.
	TSharedPtr<FZQMenuSkin> GetWidgetSkin();

	// The text control takes the font, colour and letter case of that part of the skin.
	void ApplyTextStyle(UTextBlock* Text, const FZQMenuSkin& Skin, FName Part);

	// How many key-binding rows of the device kind resolve to each action, for the player.
	TMap<UInputAction*, int32> CountBindingRowsByAction(FZQRuntime* Runtime, bool bGamepad, ULocalPlayer* Player);

	// The label of an action: its binding row's, else its description, else its name made readable.
	FText GetActionLabel(FZQRuntime* Runtime, const UInputAction* Action, bool bGamepad, ULocalPlayer* Player);
}
