// The makers of the screens that the players' stacks build but do not draw themselves: installed
// by the module that owns the screen, so that the stacks reach no widget of it.
#pragma once

#include "CoreMinimal.h"
#include "Screens/ZQScreen.h"
#include "Templates/Function.h"

namespace ZQScreens
{
	using FSettingsScreenMaker = TFunction<TSharedPtr<IZQScreen>(const FZQScreenContext&, const FTavroSettingsOpenOptions&)>;
	using FDialogScreenMaker = TFunction<TSharedPtr<IZQScreen>(const FZQScreenContext&, int32 DialogId, const FTavroDialogSpec&, const TFunction<void(FName)>& OnAnswer)>;

	// Null uninstalls; without a maker no settings screen is built.
	void SetSettingsScreenMaker(FSettingsScreenMaker Maker);
	TSharedPtr<IZQScreen> MakeSettingsScreen(const FZQScreenContext& Context, const FTavroSettingsOpenOptions& Options);

	// The project's own dialog screen, which draws the dialog with the project's widget; null
	// uninstalls. Without a maker, or when it gives none, the framework draws the dialog.
	void SetProjectDialogScreenMaker(FDialogScreenMaker Maker);
	TSharedPtr<IZQScreen> MakeProjectDialogScreen(const FZQScreenContext& Context, int32 DialogId, const FTavroDialogSpec& Spec, const TFunction<void(FName)>& OnAnswer);
}
