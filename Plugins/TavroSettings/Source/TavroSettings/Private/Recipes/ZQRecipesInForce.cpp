// The recipes in force: the compiled set and its model, the project style compiled over it, the
// translation catalogs with the diagnostics they join, the text cache that follows the culture, and
// the texts of the model and of the framework's own keys.
#include "Recipes/ZQRecipesInForce.h"

#include "Internationalization/Internationalization.h"
#include "Misc/Paths.h"
#include "Project/ZQProjectStyle.h"
#include "Project/ZQProjectTexts.h"
#include "Recipes/ZQRecipeCache.h"
#include "Recipes/ZQRecipeSources.h"
#include "Runtime/ZQRuntimeOptions.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQCulture.h"
#include "ZQModel.h"
#include "ZQPoCatalog.h"
#include "ZQText.h"
#include "ZQTheme.h"

#include <string_view>

// Holds what one runtime currently uses of its recipes and turns model texts into displayed ones.
// TakeCompiled installs a compiled set, CompileProjectStyle then layers the project's style over
// it, and LoadCatalogs reads translations and joins the diagnostics of all three. Texts are made
// on request, cached, and made again after ClearTextCache. The translation table is created at
// once, so that GetTranslations can dereference it before any catalog is loaded.
FZQRecipesInForce::FZQRecipesInForce() : Translations(MakeUnique<zq::TranslationTable>())
{
}

// Defined here because the header only forward-declares the translation table, whose full type the
// unique pointer needs to delete it.
FZQRecipesInForce::~FZQRecipesInForce() = default;

// Copies only the model. Themes stay in the shared set and diagnostics are joined by
// RebuildDiagnostics, so GetThemesInForce is empty until CompileProjectStyle has run. Dropping
// StyleSet also forces that compile, even when the style text is the same as before.
void FZQRecipesInForce::TakeCompiled(const TSharedRef<const FZQCompiledRecipes>& Compiled)
{
	CompiledRecipes = Compiled;
	Compilation = zq::Compilation();
	Compilation.model = Compiled->Compilation.model;
	FrameworkTexts.Empty();
	StyleSet.Reset();
	LastStyleText.Empty();
}

// The model is replaced in place, so anything referring to it, such as the runtime's value store,
// must be gone before this call.
void FZQRecipesInForce::UseCompilation(zq::Compilation&& InCompilation)
{
	Compilation = MoveTemp(InCompilation);
	FrameworkTexts.Empty();
	// Themes of the handed compilation are the ones in force: a style compiled earlier over other
	// themes would hide them. Without themes of its own it keeps the style it had.
	if (!Compilation.themes.empty())
	{
		StyleSet.Reset();
		LastStyleText.Empty();
	}
}

void FZQRecipesInForce::LoadCatalogs(const FString& ResourcesFolder, const FZQRuntimeOptions& Options)
{
	// Starting from a new table and an empty list keeps a repeated load from piling up catalogs or
	// findings. Files are added in the order plugin, project, host.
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
		// A catalog that names no language takes it from its file name: "loc/de.po" counts as
		// "de".
		if (Catalog.Language.empty())
		{
			Catalog.Language = ZQText::ToStdString(FPaths::GetBaseFilename(File.Get<0>()));
		}
		Translations->AddCatalog(Catalog);
		CatalogDiagnostics.Append(Findings);
	}
	RebuildDiagnostics();
}

void FZQRecipesInForce::RebuildDiagnostics()
{
	// Assembled from the three separate parts each time instead of appended to, so that calling it
	// again does not repeat entries.
	Compilation.diagnostics = CompiledRecipes ? CompiledRecipes->Compilation.diagnostics : zq::Diagnostics();
	if (StyleSet)
	{
		Compilation.diagnostics.Append(StyleSet->Diagnostics);
	}
	Compilation.diagnostics.Append(CatalogDiagnostics);
}

namespace
{
	constexpr std::string_view DefaultNamespace = "TavroSettings";

	bool IsProjectNamespace(std::string_view Namespace)
	{
		return ZQText::EqualsIgnoringAsciiCase(Namespace, "TavroSettings.Project");
	}
}

void FZQRecipesInForce::CacheText(const FString& Key, const FText& Text)
{
	TextCache.Add(ZQText::ToStdString(Key), Text);
	// Tells holders of made texts to fetch them again, since this may replace one they already
	// show.
	++TextRevision;
}

FText FZQRecipesInForce::MakeText(const zq::Text& Text) const
{
	if (Text.source.empty())
	{
		return FText::GetEmpty();
	}
	if (Text.key.empty())
	{
		return FText::FromString(ZQText::ToFString(Text.source));
	}
	// The key holds views into Text or the constant default namespace, so nothing is copied for a
	// lookup. A text without a namespace shares its entry with the same key under "TavroSettings".
	const FZQTextCache::FKey CacheKey{Text.ns.empty() ? DefaultNamespace : Text.ns.View(), Text.key.View()};
	if (const FText* Cached = TextCache.Find(CacheKey))
	{
		return *Cached;
	}
	FText Made;
	// Only the project namespace asks the project's own texts first; a key not found there is
	// translated like the others.
	if (!IsProjectNamespace(CacheKey.Namespace) || !ZQText::FindProjectText(ZQText::ToFString(Text.key), Made))
	{
		Made = TranslateText(Text);
	}
	// TextRevision stays as it is: a text made for the first time changes nothing already shown.
	TextCache.Add(CacheKey, Made);
	return Made;
}

FText FZQRecipesInForce::TranslateText(const zq::Text& Text) const
{
	const FString Namespace = ZQText::ToFString(Text.ns.empty() ? std::string(DefaultNamespace) : Text.ns.str());
	const FString Key = ZQText::ToFString(Text.key);
	const FString Source = ZQText::ToFString(Text.source);
	// The engine's own compiled translations come first, then the catalogs of the recipes.
	const FText Localizable = FText::AsLocalizable_Advanced(*Namespace, *Key, *Source);
	// A result equal to the source, letter case included, is taken as untranslated, and only then
	// are the catalogs asked.
	if (!Localizable.ToString().Equals(Source, ESearchCase::CaseSensitive) || !Translations)
	{
		return Localizable;
	}
	const std::string Culture = ZQText::ToStdString(FInternationalization::Get().GetCurrentCulture()->GetName());
	zq::Text Keyed = Text;
	// The catalogs are asked with the filled-in namespace, so that both lookups use the same
	// identity.
	Keyed.ns = ZQText::ToStdString(Namespace);
	const std::string* Translation = Translations->Translate(Culture, Keyed);
	// An empty translation counts as none, so an unfinished catalog entry shows the source text
	// rather than a blank.
	return Translation && !Translation->empty() ? FText::FromString(ZQText::ToFString(*Translation)) : Localizable;
}

FText FZQRecipesInForce::GetText(const FString& Key, const FString& Default) const
{
	// Rows ask for the same few texts again and again; what the model gives them changes only
	// with a compile or the culture, which empty this memo.
	if (const FZQFrameworkText* Made = FrameworkTexts.Find(Key))
	{
		// The map ignores letter case, so "Apply" and "apply" share one slot. The exact comparison
		// stops one from getting the other's text; a mismatch makes the text anew and overwrites
		// the slot.
		if (Made->Key.Equals(Key, ESearchCase::CaseSensitive) && Made->Default.Equals(Default, ESearchCase::CaseSensitive))
		{
			return Made->Text;
		}
	}
	FText Text;
	if (const zq::Text* RecipeText = Compilation.model.FindString(ZQText::ToStdString(Key)))
	{
		Text = MakeText(*RecipeText);
	}
	// Covers both a key the model lacks and one whose text came out empty, so a row shows at least
	// its key.
	if (Text.IsEmpty())
	{
		Text = FText::FromString(Default.IsEmpty() ? Key : Default);
	}
	FrameworkTexts.Add(Key, FZQFrameworkText{Key, Default, Text});
	return Text;
}

bool FZQRecipesInForce::CompileProjectStyle(const FZQRuntimeOptions& Options, const FZQReadRoots& Roots)
{
	if (!CompiledRecipes)
	{
		return false;
	}
	const UTavroSettingsProjectSettings* Settings = GetDefault<UTavroSettingsProjectSettings>();
	const ZQLookOverride& Override = ZQLookOverride::Get();
	// Without settings the text is empty, which makes the style set a plain pointer to the base
	// themes. The look override takes part only when the options allow it and it is set.
	const FString Text = Settings
		? ZQProjectStyle::WriteThemeText(*Settings, CompiledRecipes->Compilation.themes, Options.bUseLookOverride && Override.bSet ? &Override : nullptr)
		: FString();
	if (StyleSet && Text.Equals(LastStyleText, ESearchCase::IgnoreCase))
	{
		return false;
	}
	LastStyleText = Text;
	FString SourceName = FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("TavroSettings")));
	SourceName.ReplaceInline(TEXT("\\"), TEXT("/"));
	SourceName += TEXT("/<Project Settings: style>");
	StyleSet = FZQRecipeCache::Get().FindOrCompileStyle(CompiledRecipes.ToSharedRef(), SourceName, Text, ZQRuntimePrivate::MakeCompileOptions(Roots));
	return true;
}

// Without a style set the compilation's own themes apply, as after UseCompilation with themes. An
// unstyled set refers on to its base, and a styled one has its own list. The reference lasts only
// until the style or compilation changes.
const std::vector<zq::Theme>& FZQRecipesInForce::GetThemesInForce() const
{
	if (!StyleSet)
	{
		return Compilation.themes;
	}
	return StyleSet->Base ? StyleSet->Base->Compilation.themes : StyleSet->Themes;
}

// Also true when there is nothing to check: no settings, no theme chosen or no themes at all.
bool FZQRecipesInForce::CheckProjectTheme() const
{
	const UTavroSettingsProjectSettings* Settings = GetDefault<UTavroSettingsProjectSettings>();
	const std::vector<zq::Theme>& Themes = GetThemesInForce();
	if (!Settings || Settings->Theme.IsEmpty() || Themes.empty() || zq::ThemeSet::Find(Themes, ZQText::ToStdString(Settings->Theme)))
	{
		return true;
	}
	UE_LOG(LogTavroSettings, Warning, TEXT("Theme '%s' is not a style of the recipes; the menu uses Noir."), *Settings->Theme);
	return false;
}

const zq::Theme* FZQRecipesInForce::FindTheme(const FString& ThemeId, FString& OutUsedId) const
{
	FString Id = ThemeId;
	const UTavroSettingsProjectSettings* Settings = GetDefault<UTavroSettingsProjectSettings>();
	if (Id.IsEmpty() && Settings)
	{
		Id = Settings->Theme;
	}
	// Set before the search, so it names the id asked for even when a fallback is returned: an
	// unknown "x" gives "x" along with the noir theme.
	OutUsedId = Id;
	const std::vector<zq::Theme>& Themes = GetThemesInForce();
	if (!Id.IsEmpty())
	{
		if (const zq::Theme* Theme = zq::ThemeSet::Find(Themes, ZQText::ToStdString(Id)))
		{
			return Theme;
		}
	}
	for (const char* Fallback : {"noir", "base"})
	{
		if (const zq::Theme* Theme = zq::ThemeSet::Find(Themes, Fallback))
		{
			return Theme;
		}
	}
	return Themes.empty() ? nullptr : &Themes.front();
}
