// The runtime's project style and texts, as the recipes in force give them.
#include "Runtime/ZQRuntime.h"

#include "Recipes/ZQRecipeSources.h"

bool FZQRuntime::CompileProjectStyle()
{
	return Recipes.CompileProjectStyle(Options, GetReadRoots());
}

const std::vector<zq::Theme>& FZQRuntime::GetThemesInForce() const
{
	return Recipes.GetThemesInForce();
}

void FZQRuntime::CheckProjectTheme()
{
	if (!Recipes.CheckProjectTheme())
	{
		NoteMissingAdapter(TEXT("unknown_theme"));
	}
}

const zq::Theme* FZQRuntime::FindTheme(const FString& ThemeId, FString& OutUsedId) const
{
	return Recipes.FindTheme(ThemeId, OutUsedId);
}

void FZQRuntime::LoadCatalogs()
{
	Recipes.LoadCatalogs(ResourcesFolder, Options);
}

void FZQRuntime::ClearTextCache()
{
	Recipes.ClearTextCache();
	OnValuesChanged().Broadcast();
}

FText FZQRuntime::MakeText(const zq::Text& Text)
{
	return Recipes.MakeText(Text);
}

FText FZQRuntime::GetText(const FString& Key, const FString& Default) const
{
	return Recipes.GetText(Key, Default);
}
