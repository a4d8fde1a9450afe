// What the menus' look reads of the settings runtime: its themes, scale, folders, flags and the
// event that tells a look to follow a recompile.
#include "UI/ZQRuntimeLook.h"

#include "Recipes/ZQRecipeSources.h"
#include "Runtime/ZQRuntime.h"
#include "ZQText.h"

namespace ZQRuntimeLook
{
	bool IsHosted(const FZQRuntime& Runtime)
	{
		return Runtime.GetOptions().bCommandlet;
	}

	uint32 GetCompileGeneration(const FZQRuntime& Runtime)
	{
		return Runtime.GetRecipeRevision();
	}

	const zq::Theme* FindTheme(const FZQRuntime& Runtime, const FString& ThemeId)
	{
		// The runtime also reports which id it settled on. It is dropped here, since a caller can
		// read the Id of the theme it gets.
		FString UsedId;
		return Runtime.FindTheme(ThemeId, UsedId);
	}

	float GetUiScale(const FZQRuntime& Runtime)
	{
		return Runtime.GetUiScale();
	}

	FString GetPluginFolder(const FZQRuntime& Runtime)
	{
		return Runtime.GetPluginFolder();
	}

	TSharedRef<const FZQReadRoots> GetReadRoots(const FZQRuntime& Runtime)
	{
		// Each call makes a new shared object, so a caller that needs the roots often should keep
		// the one it got.
		return MakeShared<const FZQReadRoots>(Runtime.GetReadRoots());
	}

	TWeakPtr<FZQRuntime> GetWeak(FZQRuntime& Runtime)
	{
		// The result does not keep the runtime alive and must be pinned before use.
		return Runtime.AsWeak();
	}

	FDelegateHandle AddRecipesReloadedHandler(FZQRuntime& Runtime, TFunction<void()> Handler)
	{
		// A plain lambda is tied to no object, so the event cannot tell when something the handler
		// captured is gone. The caller must keep the handle and remove it in time, or capture
		// weakly.
		return Runtime.OnRecipesReloaded().AddLambda(MoveTemp(Handler));
	}

	void RemoveRecipesReloadedHandler(FZQRuntime& Runtime, FDelegateHandle Handle)
	{
		Runtime.OnRecipesReloaded().Remove(Handle);
	}

	zq::Value ResolveFact(FZQRuntime& Runtime, const FString& Name)
	{
		return Runtime.ResolveFact(ZQText::ToStdString(Name));
	}

	TOptional<zq::Value> FindBoundSettingValue(const FZQRuntime& Runtime, const FString& DriverKey)
	{
		const TArray<const zq::Setting*> Bound = Runtime.FindSettingsBoundToDriver(FName(*DriverKey));
		// The array can be empty, so its length is tested before the first element is read.
		return Bound.Num() > 0 ? Runtime.GetSettingValue(std::string(Bound[0]->id)) : TOptional<zq::Value>();
	}
}
