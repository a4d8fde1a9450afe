// What the menus' look reads of the settings runtime: its themes, scale, folders, flags and the
// event that tells a look to follow a recompile. Every read of the runtime by the skin goes here.
#pragma once

#include "CoreMinimal.h"
#include "Misc/Optional.h"
#include "Templates/Function.h"

class FZQReadRoots;
class FZQRuntime;

namespace zq
{
	struct Theme;
	struct Value;
}

namespace ZQRuntimeLook
{
	// Set when the engine runs a commandlet: only the menus of such a runtime cross-fade looks.
	bool IsHosted(const FZQRuntime& Runtime);
	// Grows with every compile of the runtime's recipes.
	uint32 GetCompileGeneration(const FZQRuntime& Runtime);
	// The theme of that id (empty: the project's Theme), else noir, base or the first compiled
	// theme; null without themes.
	const zq::Theme* FindTheme(const FZQRuntime& Runtime, const FString& ThemeId);
	float GetUiScale(const FZQRuntime& Runtime);
	FString GetPluginFolder(const FZQRuntime& Runtime);
	// The folders whose files the runtime reads for recipes, which bound the files a theme names.
	TSharedRef<const FZQReadRoots> GetReadRoots(const FZQRuntime& Runtime);
	TWeakPtr<FZQRuntime> GetWeak(FZQRuntime& Runtime);

	// Runs the handler after each reload of the runtime's recipes, until removed by its handle.
	FDelegateHandle AddRecipesReloadedHandler(FZQRuntime& Runtime, TFunction<void()> Handler);
	void RemoveRecipesReloadedHandler(FZQRuntime& Runtime, FDelegateHandle Handle);

	// The fact as the runtime's conditions see it.
	zq::Value ResolveFact(FZQRuntime& Runtime, const FString& Name);
	// The value in effect of the first setting bound to the driver key; unset when none is.
	TOptional<zq::Value> FindBoundSettingValue(const FZQRuntime& Runtime, const FString& DriverKey);
}
