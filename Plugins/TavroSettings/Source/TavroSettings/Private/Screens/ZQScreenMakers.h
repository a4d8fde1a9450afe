// The makers of the screens that the players' stacks build but do not draw themselves: installed
// by the module that owns the screen, so that the stacks reach no widget of it.
#pragma once

#include "CoreMinimal.h"
#include "Screens/ZQScreen.h"
#include "Templates/Function.h"

namespace ZQScreens
{
	using FSettingsScreenMaker = TFunction<TSharedPtr<IZQScreen>(const FZQScreenContext&, const FTavroSettingsOpenOptions&)>;

	// Null uninstalls; without a maker no settings screen is built.
	void SetSettingsScreenMaker(FSettingsScreenMaker Maker);
	TSharedPtr<IZQScreen> MakeSettingsScreen(const FZQScreenContext& Context, const FTavroSettingsOpenOptions& Options);
}
