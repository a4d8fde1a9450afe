// The recipes in force for one runtime: the compiled set and its model, the project style compiled
// over it, the translation catalogs with the diagnostics they join, and the text cache.
#pragma once

#include "CoreMinimal.h"
#include "Recipes/ZQTextCache.h"
#include "ZQCompile.h"
#include "ZQDiagnostics.h"

#include <vector>

class FZQCompiledRecipes;
class FZQReadRoots;
struct FZQProjectStyleSet;
struct FZQRuntimeOptions;

namespace zq
{
	struct Text;
	struct Theme;
	struct TranslationTable;
}

class FZQRecipesInForce
{
public:
	FZQRecipesInForce();
	~FZQRecipesInForce();
	FZQRecipesInForce(const FZQRecipesInForce&) = delete;
	FZQRecipesInForce& operator=(const FZQRecipesInForce&) = delete;

	// The compilation in force: the model, the themes and the diagnostics of recipes, style and
	// catalogs together.
	const zq::Compilation& GetCompilation() const { return Compilation; }
	// The framework texts made from the model are made again after a change through it.
	zq::Compilation& GetMutableCompilation()
	{
		FrameworkTexts.Empty();
		return Compilation;
	}
	const zq::Model& GetModel() const { return Compilation.model; }
	// Grows with every compile, so that what was made from an older model is made anew.
	uint32 GetRevision() const { return Revision; }
	const TSharedPtr<const FZQCompiledRecipes>& GetCompiledRecipes() const { return CompiledRecipes; }
	// Recipe assets are compiled only once the engine runs; until then they wait.
	bool AreAssetsDeferred() const { return bAssetsDeferred; }
	void SetAssetsDeferred(bool bDeferred) { bAssetsDeferred = bDeferred; }

	// A new compiled set becomes the one in force; its style is compiled anew.
	void TakeCompiled(const TSharedRef<const FZQCompiledRecipes>& Compiled);
	// A compilation made elsewhere becomes the one in force, as it is; its themes, when it has any,
	// replace the project style compiled before.
	void UseCompilation(zq::Compilation&& InCompilation);
	void NextRevision() { ++Revision; }

	// The project's style over the set in force, through the process-wide cache; false when the
	// text is the one compiled last.
	bool CompileProjectStyle(const FZQRuntimeOptions& Options, const FZQReadRoots& Roots);
	const TSharedPtr<FZQProjectStyleSet>& GetStyleSet() const { return StyleSet; }
	void ResetStyleSet() { StyleSet.Reset(); }
	const FString& GetLastStyleText() const { return LastStyleText; }
	const std::vector<zq::Theme>& GetThemesInForce() const;
	// The theme of that id (empty: the project's Theme), else noir, base or the first theme; null
	// without themes. OutUsedId receives the id asked for.
	const zq::Theme* FindTheme(const FString& ThemeId, FString& OutUsedId) const;
	// False, saying so, when the project's Theme is not a style of the recipes.
	bool CheckProjectTheme() const;

	// The .po catalogs of the plugin's, the project's and the host's loc folders; then the
	// diagnostics list again.
	void LoadCatalogs(const FString& ResourcesFolder, const FZQRuntimeOptions& Options);
	void RebuildDiagnostics();
	const zq::Diagnostics& GetCatalogDiagnostics() const { return CatalogDiagnostics; }
	zq::TranslationTable& GetTranslations() { return *Translations; }
	const zq::TranslationTable& GetTranslations() const { return *Translations; }

	// The text of a model text: empty without a source, the source itself without a key, else the
	// project's text, the engine's translation or the catalogs' for the current culture, cached.
	FText MakeText(const zq::Text& Text) const;
	// A keyed model text as the engine's translations or the catalogs give it, uncached.
	FText TranslateText(const zq::Text& Text) const;
	// The text of a framework text key: the recipe's text when it makes one, else the default (when
	// given), else the key.
	FText GetText(const FString& Key, const FString& Default) const;
	// Made texts by "namespace:key" (letter case ignored) for the current culture, and the
	// framework texts made from them.
	void ClearTextCache()
	{
		TextCache.Empty();
		FrameworkTexts.Empty();
		++TextRevision;
	}
	void CacheText(const FString& Key, const FText& Text);
	// Grows whenever a made text may read otherwise: the cache emptied or a text put in it.
	uint32 GetTextRevision() const { return TextRevision; }
	int32 NumCachedTexts() const { return TextCache.Num(); }

private:
	zq::Compilation Compilation;
	TSharedPtr<const FZQCompiledRecipes> CompiledRecipes;
	TSharedPtr<FZQProjectStyleSet> StyleSet;
	FString LastStyleText;
	// Made on lookup, so that a const reader fills it too.
	mutable FZQTextCache TextCache;
	// A framework text as GetText last made it, with the key and default it was made for.
	struct FZQFrameworkText
	{
		FString Key;
		FString Default;
		FText Text;
	};
	mutable TMap<FString, FZQFrameworkText> FrameworkTexts;
	uint32 Revision = 0;
	uint32 TextRevision = 0;
	zq::Diagnostics CatalogDiagnostics;
	TUniquePtr<zq::TranslationTable> Translations;
	bool bAssetsDeferred = false;
};
