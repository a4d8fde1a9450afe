// The runtime's texts: the translation catalogs, the diagnostics list they join, the text cache
// that follows the culture, and the texts of the model and of the framework's own keys.
#include "Runtime/ZQRuntime.h"

#include "Internationalization/Internationalization.h"
#include "Misc/Paths.h"
#include "Recipes/ZQRecipeCache.h"
#include "Recipes/ZQRecipeSources.h"
#include "ZQCulture.h"
#include "ZQModel.h"
#include "ZQPoCatalog.h"
#include "ZQText.h"

// Loads translation catalogs, joins their findings to the runtime's diagnostics and turns recipe
// texts into FText. LoadCatalogs fills the table that TranslateText searches; MakeText keeps a
// cache in front of TranslateText, while GetText bypasses that cache. Cached texts carry no
// culture and survive a reload of the catalogs, so ClearTextCache has to run before MakeText can
// return anything new for them.
void FZQRuntime::LoadCatalogs()
{
	Translations = MakeUnique<zq::TranslationTable>();
	CatalogDiagnostics.clear();

	FZQRecipeSources Files;
	if (!ResourcesFolder.IsEmpty())
	{
		ZQFiles::ReadFolder(FPaths::Combine(ResourcesFolder, TEXT("loc")), TEXT("po"), Files);
	}
	if (!Options.bIgnoreProject)
	{
		ZQFiles::ReadFolder(FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("TavroSettings/loc")), TEXT("po"), Files);
	}
	if (!Options.RecipeFolder.IsEmpty())
	{
		ZQFiles::ReadFolder(FPaths::Combine(Options.RecipeFolder, TEXT("loc")), TEXT("po"), Files);
	}
	for (const TTuple<FString, FString>& File : Files)
	{
		zq::PoCatalog Catalog;
		zq::Diagnostics Findings;
		zq::PoCatalog::Parse(ZQText::ToStdString(File.Get<1>()), ZQText::ToStdString(File.Get<0>()), Catalog, Findings);
		// A catalog that names no language takes it from its file name: de.po counts as "de".
		if (Catalog.Language.empty())
		{
			Catalog.Language = ZQText::ToStdString(FPaths::GetBaseFilename(File.Get<0>()));
		}
		Translations->AddCatalog(Catalog);
		CatalogDiagnostics.Append(Findings);
	}
	RebuildDiagnostics();
}

void FZQRuntime::RebuildDiagnostics()
{
	// The assignment starts the list over, so repeated rebuilds do not pile up the style and
	// catalog findings.
	Compilation.diagnostics = CompiledRecipes ? CompiledRecipes->Compilation.diagnostics : zq::Diagnostics();
	if (StyleSet)
	{
		Compilation.diagnostics.Append(StyleSet->Diagnostics);
	}
	Compilation.diagnostics.Append(CatalogDiagnostics);
}

void FZQRuntime::ClearTextCache()
{
	// Emptied before the broadcast, so a listener that asks for its texts during the event gets
	// them made anew.
	TextCache.Empty();
	OnValuesChanged().Broadcast();
}

FText FZQRuntime::MakeText(const zq::Text& Text)
{
	if (Text.source.empty())
	{
		return FText::GetEmpty();
	}
	if (Text.key.empty())
	{
		return FText::FromString(ZQText::ToFString(Text.source));
	}
	// Key "menu.title" without a namespace is cached as "TavroSettings:menu.title". The source is
	// not part of the key, so texts that share namespace and key share the first result.
	const FString CacheKey = (Text.ns.empty() ? FString(TEXT("TavroSettings")) : ZQText::ToFString(Text.ns)) + TEXT(":") + ZQText::ToFString(Text.key);
	if (const FText* Cached = TextCache.Find(CacheKey))
	{
		return *Cached;
	}
	FText Made;
	if (!Text.ns.empty() && ZQText::ToFString(Text.ns).Equals(TEXT("TavroSettings.Project"), ESearchCase::IgnoreCase) && ZQText::FindProjectText(ZQText::ToFString(Text.key), Made))
	{
		TextCache.Add(CacheKey, Made);
		return Made;
	}
	Made = TranslateText(Text);
	TextCache.Add(CacheKey, Made);
	return Made;
}

FText FZQRuntime::TranslateText(const zq::Text& Text) const
{
	const FString Namespace = Text.ns.empty() ? FString(TEXT("TavroSettings")) : ZQText::ToFString(Text.ns);
	const FString Key = ZQText::ToFString(Text.key);
	const FString Source = ZQText::ToFString(Text.source);
	// The engine's own compiled translations come first, then the catalogs of the recipes.
	const FText Localizable = FText::AsLocalizable_Advanced(*Namespace, *Key, *Source);
	// A result that differs from the source proves an engine translation. One that reads the same
	// as the source looks untranslated here and goes on to the catalogs.
	if (Localizable.ToString() != Source || !Translations)
	{
		return Localizable;
	}
	const std::string Culture = ZQText::ToStdString(FInternationalization::Get().GetCurrentCulture()->GetName());
	zq::Text Keyed = Text;
	Keyed.ns = ZQText::ToStdString(Namespace);
	const std::string* Translation = Translations->Translate(Culture, Keyed);
	return Translation && !Translation->empty() ? FText::FromString(ZQText::ToFString(*Translation)) : Localizable;
}

FText FZQRuntime::GetText(const FString& Key, const FString& Default) const
{
	if (const zq::Text* RecipeText = Compilation.model.FindString(ZQText::ToStdString(Key)))
	{
		const FText Text = RecipeText->source.empty() ? FText::GetEmpty() : RecipeText->key.empty() ? FText::FromString(ZQText::ToFString(RecipeText->source)) : TranslateText(*RecipeText);
		if (!Text.IsEmpty())
		{
			return Text;
		}
	}
	// Reached when the recipes lack the key or their text is empty; without a default the key
	// itself is shown.
	return FText::FromString(Default.IsEmpty() ? Key : Default);
}
