// What the rows of settings are made of beside the runtime: the binding a missing driver is named
// by, the lines that tell why options cannot be chosen, and where a preview image lies.
#pragma once

#include "CoreMinimal.h"

struct FZQOptionView;

namespace zq
{
	struct Setting;
}

namespace ZQSettingViews
{
	// A toggle, slider or choice: a row that holds a value.
	bool IsValueKind(const zq::Setting& Setting);
	// Bound to a driver, a console variable or a reflected property; a `driver` line needs a name.
	bool HasDriverBinding(const zq::Setting& Setting);
	// The driver name a missing-driver message names: the `driver` line's, else "cvar" or "reflect".
	FString GetBindingName(const zq::Setting& Setting);

	// One line per reason shared by options that cannot be chosen (fallback options left out), in
	// the order of their first option: the names joined by ", " in the unavailable pattern ("{0}:
	// {1}"). A provider whose modes are all in the group is named alone, else with the group's modes
	// in the modes pattern ("{0} {1}"); names are listed once, letter case ignored.
	TArray<FText> DescribeUnavailableOptions(const TArray<FZQOptionView>& Options, const FText& UnavailablePattern, const FText& ModesPattern);
	// The text joined to the description: the text alone when the description is empty.
	void AppendToDescription(FText& Description, const FText& Line);

	// The image path a preview names: empty stays empty and an absolute path is kept; a relative one
	// joins the plugin resources folder when the recipe file lies under it, else the recipe file's
	// folder, else stays as it is.
	FString JoinPreviewPath(const FString& ImagePath, const FString& RecipeFile, const FString& ResourcesFolder);
}
